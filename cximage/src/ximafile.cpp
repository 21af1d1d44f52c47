// Loading and saving: files through Win32 into memory, and format dispatch.
#include "ximacodec.h"
#include <new>
#include <stdlib.h>
#include <string.h>

XMemBuf::~XMemBuf() { free(data); }

bool XMemBuf::Append(const void* p, size_t n)
{
    if (n == 0) return true;
    // Keeps the total within INT32_MAX, as Encode gives the size as an int32_t.
    if (n > (size_t)INT32_MAX - size) return false;
    if (size + n > cap) {
        size_t ncap = cap ? cap : 4096;
        while (ncap < size + n) ncap *= 2;
        BYTE* nd = (BYTE*)realloc(data, ncap);
        if (!nd) return false;
        data = nd;
        cap = ncap;
    }
    memcpy(data + size, p, n);
    size += n;
    return true;
}

BYTE* XMemBuf::Release()
{
    BYTE* p = data;
    data = NULL;
    size = cap = 0;
    return p;
}

DWORD DetectImageType(const BYTE* d, DWORD n)
{
    static const BYTE png_sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n >= 8 && memcmp(d, png_sig, 8) == 0) return CXIMAGE_FORMAT_PNG;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return CXIMAGE_FORMAT_JPG;
    if (n >= 6 && (memcmp(d, "GIF87a", 6) == 0 || memcmp(d, "GIF89a", 6) == 0)) return CXIMAGE_FORMAT_GIF;
    if (n >= 2 && d[0] == 'B' && d[1] == 'M') return CXIMAGE_FORMAT_BMP;
    return CXIMAGE_FORMAT_UNKNOWN;
}

DWORD CxImage::GetTypeIdFromName(const TCHAR* ext)
{
    static const struct {
        const char* name;
        DWORD type;
    } names[] = {
        {"bmp", CXIMAGE_FORMAT_BMP}, {"jpg", CXIMAGE_FORMAT_JPG}, {"jpe", CXIMAGE_FORMAT_JPG},
        {"jfi", CXIMAGE_FORMAT_JPG}, {"png", CXIMAGE_FORMAT_PNG}, {"gif", CXIMAGE_FORMAT_GIF},
    };
    if (!ext) return CXIMAGE_FORMAT_UNKNOWN;
    for (const auto& n : names) {
        int i = 0;
        // Only the first three characters are compared, case folded: "JPEG" matches "jpe", and
        // "bmpx" matches "bmp".
        for (; i < 3; i++) {
            TCHAR c = ext[i];
            if (c >= 'A' && c <= 'Z') c = (TCHAR)(c - 'A' + 'a');
            if (c != (TCHAR)n.name[i]) break;
        }
        if (i == 3) return n.type;
    }
    return CXIMAGE_FORMAT_UNKNOWN;
}

void CxImage::FreeMemory(void* memblock) { free(memblock); }

// Reads a whole file; the caller frees *data.
static bool ReadWholeFile(const TCHAR* filename, BYTE** data, DWORD* size, const char** why)
{
    *data = NULL;
    *size = 0;
    // Others may keep the file open for reading or writing while it is read.
    HANDLE h = CreateFile(filename, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) {
        *why = "cannot open the file";
        return false;
    }
    LARGE_INTEGER len;
    bool ok = false;
    if (!GetFileSizeEx(h, &len)) {
        *why = "cannot read the file size";
    } else if (len.QuadPart == 0) {
        *why = "empty file";
    } else if (len.QuadPart > (LONGLONG)CXIMAGE_MAX_FILE_SIZE) {
        *why = "file too large";
    } else {
        DWORD n = (DWORD)len.QuadPart, got = 0;
        BYTE* p = (BYTE*)malloc(n);
        if (!p) {
            *why = "out of memory";
        } else {
            while (got < n) {
                DWORD chunk = 0;
                // A read of zero bytes ends the loop, so a file that shrank while being read is
                // refused, not waited on.
                if (!ReadFile(h, p + got, n - got, &chunk, NULL) || chunk == 0) break;
                got += chunk;
            }
            if (got == n) {
                *data = p;
                *size = n;
                ok = true;
            } else {
                free(p);
                *why = "cannot read the file";
            }
        }
    }
    CloseHandle(h);
    return ok;
}

static bool WriteWholeFile(const TCHAR* filename, const BYTE* data, DWORD size)
{
    // The file is replaced; one that could not be written in full is deleted, so no partial file
    // is left.
    HANDLE h = CreateFile(filename, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    while (put < size) {
        DWORD chunk = 0;
        if (!WriteFile(h, data + put, size - put, &chunk, NULL) || chunk == 0) break;
        put += chunk;
    }
    CloseHandle(h);
    if (put != size) {
        DeleteFile(filename);
        return false;
    }
    return true;
}

bool CxImage::Load(const TCHAR* filename, DWORD imagetype)
{
    // Emptied first, so any failure leaves no image behind.
    Destroy();
    if (!filename) {
        SetError("no file name");
        return false;
    }
    BYTE* data;
    DWORD size;
    const char* why = "";
    if (!ReadWholeFile(filename, &data, &size, &why)) {
        SetError("%s", why);
        info.nLoadFault = CXLOAD_UNREADABLE;
        return false;
    }
    // The decoder works from the buffer, and the buffer is freed here whatever the result.
    bool ok = Decode(data, size, imagetype);
    free(data);
    return ok;
}

bool CxImage::Decode(BYTE* buffer, DWORD size, DWORD imagetype)
{
    Destroy();
    info.szLastError[0] = 0;
    info.nNumFrames = 0;
    info.nLoadFault = CXLOAD_OK;
    info.ullMemoryNeeded = 0;
    // Empty input counts as an unreadable file, not a damaged image.
    if (!buffer || size == 0) {
        SetError("empty data");
        info.nLoadFault = CXLOAD_UNREADABLE;
        return false;
    }
    const DWORD detected = DetectImageType(buffer, size);
    // With no type asked for, the bytes decide.
    DWORD type = imagetype == CXIMAGE_FORMAT_UNKNOWN ? detected : imagetype;
    // Info-only: the decoders stop after the header; bytes of another type are not read as it.
    if (info.bInfoOnly && type != CXIMAGE_FORMAT_UNKNOWN && type != detected) {
        SetError("not a file of the type asked for");
        info.nLoadFault = CXLOAD_NOT_IMAGE;
        return false;
    }
    bool ok = false;
    try {
        switch (type) {
        case CXIMAGE_FORMAT_BMP: ok = DecodeBmp(*this, buffer, size); break;
        case CXIMAGE_FORMAT_PNG: ok = DecodePng(*this, buffer, size); break;
        case CXIMAGE_FORMAT_JPG: ok = DecodeJpg(*this, buffer, size); break;
        case CXIMAGE_FORMAT_GIF: ok = DecodeGif(*this, buffer, size); break;
        default:
            SetError(imagetype ? "unsupported image type" : "unknown image format");
            info.nLoadFault = CXLOAD_NOT_IMAGE;
            return false;
        }
    } catch (const std::bad_alloc&) {
        // An allocation that throws becomes a memory error, and ok stays false.
        SetNoMemory(0);
    }
    if (!ok) {
        Destroy();
        if (!info.szLastError[0]) SetError("cannot decode the image");
        // Bytes of another format than the one asked for are not a damaged file of that one.
        if (info.nLoadFault == CXLOAD_OK) info.nLoadFault = detected == type ? CXLOAD_DAMAGED : CXLOAD_NOT_IMAGE;
        return false;
    }
    info.dwType = type;
    info.dwFlags = 0;
    return true;
}

bool CxImage::Encode(BYTE*& buffer, int32_t& size, DWORD imagetype)
{
    buffer = NULL;
    size = 0;
    info.szLastError[0] = 0;
    if (!IsValid()) {
        SetError("no image to encode");
        return false;
    }
    CxImage rgb;
    CxImage* src = this;
    // BMP writes any depth and GIF also takes 8 bits; every other case goes through a 24-bit copy.
    if (imagetype != CXIMAGE_FORMAT_BMP && GetBpp() != 24 && !(imagetype == CXIMAGE_FORMAT_GIF && GetBpp() == 8)) {
        if (!ConvertTo24(rgb)) {
            SetError("%s", rgb.GetLastError());
            return false;
        }
        src = &rgb;
    }
    XMemBuf out;
    bool ok = false;
    try {
        switch (imagetype) {
        case CXIMAGE_FORMAT_BMP: ok = EncodeBmp(*src, out); break;
        case CXIMAGE_FORMAT_PNG: ok = EncodePng(*src, out); break;
        case CXIMAGE_FORMAT_JPG: ok = EncodeJpg(*src, out); break;
        case CXIMAGE_FORMAT_GIF: ok = EncodeGif(*src, out); break;
        default:
            SetError("unsupported image type");
            return false;
        }
    } catch (const std::bad_alloc&) {
        src->SetError("out of memory");
    }
    if (!ok) {
        // Errors from the 24-bit copy are carried back onto this image.
        if (src != this) SetError("%s", src->GetLastError());
        if (!info.szLastError[0]) SetError("cannot encode the image");
        return false;
    }
    size = (int32_t)out.size;
    // The caller owns the buffer and frees it with FreeMemory, which uses free, as XMemBuf's bytes
    // come from realloc.
    buffer = out.Release();
    return true;
}

bool CxImage::Save(const TCHAR* filename, DWORD imagetype)
{
    if (!filename) {
        SetError("no file name");
        return false;
    }
    BYTE* data = NULL;
    int32_t size = 0;
    if (!Encode(data, size, imagetype)) return false;
    // The encoded buffer is freed whether or not the write succeeds.
    bool ok = WriteWholeFile(filename, data, (DWORD)size);
    FreeMemory(data);
    if (!ok) SetError("cannot write the file");
    return ok;
}
