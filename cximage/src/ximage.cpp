// CxImage core: the DIB block, copying, pixel access and settings.
#include "ximage.h"
#include "ximamemory.h"
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Default construction sets up an empty image whose type is not yet known.
CxImage::CxImage() { Startup(CXIMAGE_FORMAT_UNKNOWN); }

CxImage::CxImage(DWORD imagetype) { Startup(imagetype); }

CxImage::CxImage(const CxImage& src, bool copypixels, bool copyselection, bool copyalpha)
{
    // Startup must run first: Copy begins with Destroy, which frees pDib, pAlpha and the frames,
    // so those pointers have to be null rather than indeterminate.
    Startup(CXIMAGE_FORMAT_UNKNOWN);
    Copy(src, copypixels, copyselection, copyalpha);
}

CxImage::CxImage(const TCHAR* filename, DWORD imagetype)
{
    Startup(imagetype);
    Load(filename, imagetype);
}

CxImage::~CxImage() { Destroy(); }

CxImage& CxImage::operator=(const CxImage& src)
{
    Copy(src);
    return *this;
}

void CxImage::Startup(DWORD imagetype)
{
    // Every owned pointer starts null and head and info start zeroed, so Destroy can run on an
    // image that never held a block.
    pDib = NULL;
    pAlpha = NULL;
    ppFrames = NULL;
    nFrames = 0;
    pfnLoadProgress = NULL;
    pLoadProgressContext = NULL;
    memset(&head, 0, sizeof(head));
    memset(&info, 0, sizeof(info));
    info.dwType = imagetype;
    info.nJpegQuality = CXIMAGE_DEFAULT_JPEG_QUALITY;
    info.nBkgndIndex = -1;
}

bool CxImage::IsSizeAllowed(DWORD width, DWORD height)
{
    if (width == 0 || height == 0) return false;
    if (width > CXIMAGE_MAX_DIMENSION || height > CXIMAGE_MAX_DIMENSION) return false;
    // The area is multiplied in 64 bits, so a product past 32 bits, such as 70000 by 70000 (4.9
    // billion), is compared whole rather than wrapped.
    return (uint64_t)width * height <= CXIMAGE_MAX_PIXELS;
}

void* CxImage::Create(DWORD width, DWORD height, DWORD bpp, DWORD imagetype)
{
    // Create zero-fills the whole block, while CreateUnset leaves the pixel bytes unset and clears
    // only each row's padding, for callers that overwrite every pixel.
    return CreateBlock(width, height, bpp, imagetype, true);
}

void* CxImage::CreateUnset(DWORD width, DWORD height, DWORD bpp, DWORD imagetype)
{
    return CreateBlock(width, height, bpp, imagetype, false);
}

bool CxImage::CreateFromArray(const BYTE* pArray, DWORD dwWidth, DWORD dwHeight, DWORD dwBitsperpixel,
                              DWORD dwBytesperline, bool bFlipImage)
{
    const DWORD step = dwBitsperpixel / 8;
    // Only 24- or 32-bit BGR input is accepted, and the stride must hold a whole row (the product
    // is taken in size_t). On refusal the image is emptied and the reason is stored.
    if (!pArray || (dwBitsperpixel != 24 && dwBitsperpixel != 32) || (size_t)dwBytesperline < (size_t)dwWidth * step) {
        Destroy();
        SetError("unsupported pixel array");
        return false;
    }
    // The result is always 24 bits, whatever the input depth, and a failure here has already
    // stored its reason.
    if (!CreateUnset(dwWidth, dwHeight, 24, info.dwType)) return false;  // every row is copied in
    // A single memcpy is used only when the input stride equals this image's padded row. Width 10
    // at 24 bits gives ((240+31)/32)*4 = 32, so only a 32-byte stride qualifies, and its padding
    // bytes are copied too.
    if (step == 3 && !bFlipImage && dwBytesperline == info.dwEffWidth) {  // this image's own layout
        memcpy(GetBits(0), pArray, (size_t)dwBytesperline * dwHeight);
        return true;
    }
    for (DWORD y = 0; y < dwHeight; y++) {
        // With bFlipImage the input is read last row first, so output row y comes from input row
        // dwHeight-1-y.
        const BYTE* in = pArray + (size_t)(bFlipImage ? dwHeight - 1 - y : y) * dwBytesperline;
        BYTE* out = GetBits(y);
        if (step == 3) {
            memcpy(out, in, (size_t)dwWidth * 3);
            continue;
        }
        // For 32-bit input the first three bytes of each pixel are kept and the fourth is dropped.
        for (DWORD x = 0; x < dwWidth; x++, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
    return true;
}

size_t CxImage::BlockBytes(DWORD width, DWORD height, DWORD bpp)
{
    // Rows are padded to a multiple of four bytes and 8-bit images carry a 256-entry palette.
    // Width 10 and height 5 at 24 bits give 32-byte rows and 40 + 160 = 200 bytes.
    const size_t effwidth = (((size_t)width * bpp + 31) / 32) * 4;
    return sizeof(BITMAPINFOHEADER) + (bpp == 8 ? 256 : 0) * sizeof(RGBQUAD) + effwidth * height;
}

void* CxImage::CreateBlock(DWORD width, DWORD height, DWORD bpp, DWORD imagetype, bool zero)
{
    // The old block is freed first, so every failure below leaves the image empty with its reason
    // in info.szLastError.
    Destroy();
    info.dwType = imagetype;
    info.dwFlags = 0;
    info.nBkgndIndex = -1;
    info.szLastError[0] = 0;
    if (bpp != 8 && bpp != 24 && bpp != 32) {
        SetError("unsupported bit depth %u", (unsigned)bpp);
        return NULL;
    }
    if (!IsSizeAllowed(width, height)) {
        SetError("image too large or empty (%ux%u)", (unsigned)width, (unsigned)height);
        return NULL;
    }
    DWORD effwidth = ((width * bpp + 31) / 32) * 4;
    DWORD ncolors = bpp == 8 ? 256 : 0;
    size_t bits = (size_t)effwidth * height;
    size_t total = BlockBytes(width, height, bpp);
    // Only blocks at or above the threshold are weighed against the memory budget.
    if (total >= CXIMAGE_BUDGET_CHECK_BYTES && !CheckMemory(total)) return NULL;
    BYTE* p = (BYTE*)(zero ? CxCalloc(total) : CxMalloc(total));
    if (!p) {
        SetNoMemory(total);
        return NULL;
    }
    head.biSize = sizeof(BITMAPINFOHEADER);
    head.biWidth = (LONG)width;
    head.biHeight = (LONG)height;
    head.biPlanes = 1;
    head.biBitCount = (WORD)bpp;
    head.biCompression = BI_RGB;
    head.biSizeImage = (DWORD)bits;
    head.biClrUsed = ncolors;
    // The header is written into the block itself, so pDib holds a whole packed DIB: header,
    // palette, then pixels.
    memcpy(p, &head, sizeof(head));
    RGBQUAD* pal = (RGBQUAD*)(p + sizeof(BITMAPINFOHEADER));
    // An 8-bit image starts with a grey ramp in which entry i is (i, i, i).
    for (DWORD i = 0; i < ncolors; i++) {
        pal[i].rgbBlue = pal[i].rgbGreen = pal[i].rgbRed = (BYTE)i;
        pal[i].rgbReserved = 0;
    }
    pDib = p;
    info.dwEffWidth = effwidth;
    info.pImage = p + sizeof(BITMAPINFOHEADER) + ncolors * sizeof(RGBQUAD);
    const DWORD used = (width * bpp + 7) / 8;
    // Unset blocks still get each row's padding cleared. Width 10 at 24 bits uses 30 of 32 bytes,
    // so 2 bytes per row are zeroed and whole-row copies carry no unset bytes.
    if (!zero && used < effwidth)
        for (DWORD y = 0; y < height; y++) memset(info.pImage + (size_t)y * effwidth + used, 0, effwidth - used);
    return pDib;
}

void CxImage::Destroy()
{
    // Frames, DIB and alpha are freed, but info keeps its type, flags and error text, so a caller
    // can still read why a step failed.
    DestroyFrames();
    CxFree(pDib);
    pDib = NULL;
    CxFree(pAlpha);
    pAlpha = NULL;
    memset(&head, 0, sizeof(head));
    info.dwEffWidth = 0;
    info.pImage = NULL;
}

void CxImage::Copy(const CxImage& src, bool copypixels, bool copyselection, bool copyalpha)
{
    (void)copyselection;  // no selection is kept
    // A self-copy returns before Destroy, which would otherwise free the source's own block.
    if (&src == this) return;
    Destroy();
    // All of src.info is taken, error text included. Its pixel pointer and stride are cleared
    // until a block exists, so an invalid source yields an empty image with the source's settings.
    info = src.info;
    info.pImage = NULL;
    info.dwEffWidth = 0;
    if (!src.IsValid()) return;
    size_t total = (size_t)src.GetSize();
    if (total >= CXIMAGE_BUDGET_CHECK_BYTES && !CheckMemory(total)) return;
    BYTE* p = (BYTE*)CxMalloc(total);
    if (!p) {
        SetNoMemory(total);
        return;
    }
    // offbits is the size of the header plus the palette. Without copypixels only these are copied
    // and the pixels are zeroed.
    size_t offbits = src.info.pImage - (BYTE*)src.pDib;
    if (copypixels) {
        memcpy(p, src.pDib, total);
    } else {
        memcpy(p, src.pDib, offbits);
        memset(p + offbits, 0, total - offbits);
    }
    pDib = p;
    head = src.head;
    info.dwEffWidth = src.info.dwEffWidth;
    info.pImage = p + offbits;
    // The alpha plane is one byte per pixel. Frames are never copied, so the copy has none.
    if (copyalpha && src.pAlpha) {
        const size_t n = (size_t)GetWidth() * GetHeight();
        pAlpha = (BYTE*)CxMalloc(n);
        if (pAlpha) {
            memcpy(pAlpha, src.pAlpha, n);
        } else {
            Destroy();  // a copy without its alpha would show what should be hidden
            SetNoMemory(n);
        }
    }
}

void CxImage::Transfer(CxImage& src)
{
    if (&src == this) return;
    Destroy();
    // Ownership moves here. src's pointers are nulled before its Destroy so the moved blocks are
    // not freed.
    pDib = src.pDib;
    pAlpha = src.pAlpha;
    head = src.head;
    info = src.info;
    ppFrames = src.ppFrames;
    nFrames = src.nFrames;
    src.pDib = NULL;
    src.pAlpha = NULL;
    src.ppFrames = NULL;
    src.nFrames = 0;
    src.Destroy();
}

BYTE* CxImage::GetBits(DWORD row)
{
    // Row 0 is the first row in memory, which the GIF code treats as the bottom. A missing block
    // or a row past the height gives NULL.
    if (!pDib || row >= GetHeight()) return NULL;
    return info.pImage + (size_t)row * info.dwEffWidth;
}

const BYTE* CxImage::GetBits(DWORD row) const
{
    if (!pDib || row >= GetHeight()) return NULL;
    return info.pImage + (size_t)row * info.dwEffWidth;
}

long CxImage::GetSize() const
{
    if (!pDib) return 0;
    // The size is the header, palette and pixel bytes, the same total BlockBytes gave at creation,
    // or 0 with no block.
    return (long)(head.biSize + head.biClrUsed * sizeof(RGBQUAD) + head.biSizeImage);
}

RGBQUAD* CxImage::GetPalette() const
{
    if (!pDib || head.biClrUsed == 0) return NULL;
    return (RGBQUAD*)((BYTE*)pDib + head.biSize);
}

void CxImage::SetPalette(const RGBQUAD* colors, DWORD count)
{
    RGBQUAD* pal = GetPalette();
    if (!pal || !colors) return;
    // Colours past the palette's length are ignored, and a shorter list leaves the remaining
    // entries unchanged.
    if (count > head.biClrUsed) count = head.biClrUsed;
    memcpy(pal, colors, count * sizeof(RGBQUAD));
}

// Picks by squared RGB distance; the lowest index wins ties and an exact match ends the search.
// With the grey ramp, colour (10, 20, 30) scores (i-10)^2+(i-20)^2+(i-30)^2, which is least at i =
// 20 with 200.
BYTE CxImage::NearestIndex(RGBQUAD c) const
{
    const RGBQUAD* pal = GetPalette();
    if (!pal) return 0;
    long best = 0, bestd = 0x7fffffff;
    for (DWORD i = 0; i < head.biClrUsed; i++) {
        long db = (long)pal[i].rgbBlue - c.rgbBlue;
        long dg = (long)pal[i].rgbGreen - c.rgbGreen;
        long dr = (long)pal[i].rgbRed - c.rgbRed;
        long d = db * db + dg * dg + dr * dr;
        if (d < bestd) {
            bestd = d;
            best = (long)i;
            if (d == 0) break;
        }
    }
    return (BYTE)best;
}

RGBQUAD CxImage::GetPixelColor(long x, long y, bool bGetAlpha) const
{
    RGBQUAD c = {0, 0, 0, 0};
    if (!pDib || x < 0 || y < 0 || x >= (long)GetWidth() || y >= (long)GetHeight()) return c;
    const BYTE* row = GetBits((DWORD)y);
    switch (head.biBitCount) {
    case 8: {
        const RGBQUAD* pal = GetPalette();
        // 8-bit pixels are palette indices, and the palette's reserved byte is cleared.
        c = pal[row[x]];
        c.rgbReserved = 0;
        break;
    }
    case 24:
        c.rgbBlue = row[x * 3];
        c.rgbGreen = row[x * 3 + 1];
        c.rgbRed = row[x * 3 + 2];
        break;
    case 32:
        c.rgbBlue = row[x * 4];
        c.rgbGreen = row[x * 4 + 1];
        c.rgbRed = row[x * 4 + 2];
        if (bGetAlpha) c.rgbReserved = row[x * 4 + 3];
        break;
    }
    // A separate alpha plane, when present and asked for, overrides the fourth byte of a 32-bit
    // pixel.
    if (bGetAlpha && pAlpha) c.rgbReserved = pAlpha[(size_t)y * GetWidth() + x];
    return c;
}

void CxImage::SetPixelColor(long x, long y, RGBQUAD c, bool bSetAlpha)
{
    if (!pDib || x < 0 || y < 0 || x >= (long)GetWidth() || y >= (long)GetHeight()) return;
    BYTE* row = GetBits((DWORD)y);
    switch (head.biBitCount) {
    case 8:
        // 8-bit images store the nearest palette index, so the stored colour can differ from c.
        row[x] = NearestIndex(c);
        break;
    case 24:
        row[x * 3] = c.rgbBlue;
        row[x * 3 + 1] = c.rgbGreen;
        row[x * 3 + 2] = c.rgbRed;
        break;
    case 32:
        row[x * 4] = c.rgbBlue;
        row[x * 4 + 1] = c.rgbGreen;
        row[x * 4 + 2] = c.rgbRed;
        if (bSetAlpha) row[x * 4 + 3] = c.rgbReserved;
        break;
    }
    if (bSetAlpha && pAlpha) pAlpha[(size_t)y * GetWidth() + x] = c.rgbReserved;
}

void CxImage::SetPixelColor(long x, long y, COLORREF cr)
{
    RGBQUAD c;
    c.rgbRed = GetRValue(cr);
    c.rgbGreen = GetGValue(cr);
    c.rgbBlue = GetBValue(cr);
    c.rgbReserved = 0;
    // A COLORREF carries no alpha, so alpha is never written.
    SetPixelColor(x, y, c, false);
}

bool CxImage::ConvertTo24(CxImage& dst) const
{
    if (!IsValid()) return false;
    // dst is made zero-filled at 24 bits and filled through GetPixelColor. So 8-bit pixels go
    // through the palette, the fourth byte of 32-bit pixels is dropped, and no alpha plane is
    // carried.
    if (!dst.Create(GetWidth(), GetHeight(), 24, info.dwType)) return false;
    for (DWORD y = 0; y < GetHeight(); y++) {
        BYTE* out = dst.GetBits(y);
        for (DWORD x = 0; x < GetWidth(); x++) {
            RGBQUAD c = GetPixelColor((long)x, (long)y, false);
            out[x * 3] = c.rgbBlue;
            out[x * 3 + 1] = c.rgbGreen;
            out[x * 3 + 2] = c.rgbRed;
        }
    }
    dst.info.dwFlags = info.dwFlags;
    dst.info.nJpegQuality = info.nJpegQuality;
    return true;
}

void CxImage::SetFlags(DWORD flags, bool bLockReservedFlags)
{
    // With the lock, the reserved bits keep their current values and only the other bits come from
    // flags.
    if (bLockReservedFlags)
        info.dwFlags = (flags & ~CXIMAGE_RESERVED_FLAGS) | (info.dwFlags & CXIMAGE_RESERVED_FLAGS);
    else
        info.dwFlags = flags;
}

void CxImage::SetJpegQuality(BYTE q)
{
    // The value is clamped to 1..100, so 0 becomes 1 and 150 becomes 100.
    if (q < 1) q = 1;
    if (q > 100) q = 100;
    info.nJpegQuality = q;
}

bool CxImage::CheckMemory(uint64_t bytes)
{
    const uint64_t budget = CxMemoryBudget();
    // On refusal the fault kind and the bytes needed are recorded beside the message.
    if (bytes <= budget) return true;
    info.nLoadFault = CXLOAD_NO_MEMORY;
    info.ullMemoryNeeded = bytes;
    SetError("not enough memory: needs %u MB, %u MB free", CxMegabytes(bytes), CxMegabytes(budget));
    return false;
}

void CxImage::SetNoMemory(uint64_t bytes)
{
    info.nLoadFault = CXLOAD_NO_MEMORY;
    // A byte count of 0 keeps any earlier figure for the memory needed.
    if (bytes) info.ullMemoryNeeded = bytes;
    SetError("out of memory (%u MB)", CxMegabytes(bytes));
}

void CxImage::TakeError(const CxImage& from)
{
    if (&from == this) return;
    SetError("%s", from.GetLastError());
    // The message is always taken. The fault kind and bytes needed are taken only when the source
    // ran out of memory; otherwise this image's fault is left as is.
    if (from.info.nLoadFault != CXLOAD_NO_MEMORY) return;
    info.nLoadFault = CXLOAD_NO_MEMORY;
    info.ullMemoryNeeded = from.info.ullMemoryNeeded;
}

void CxImage::SetError(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    // vsnprintf cuts an over-long message to the buffer and still terminates it.
    vsnprintf(info.szLastError, sizeof(info.szLastError), fmt, ap);
    va_end(ap);
}
