/*
 * Test helpers that locate and read fixture files, hand bytes to CPictureEx through a global
 * memory block, read pixels top-down as 0xRRGGBB and free extracted frame records.
 */
#include "gif_test_util.h"
#include <string.h>

CString DataFile(LPCWSTR name)
{
    // GIF_TEST_DATA uses forward slashes, so they are turned into backslashes before the drive
    // prefix is added.
    CString dir(GIF_TEST_DATA);
    dir.Replace(L'/', L'\\');
    return L"Z:" + dir + L"\\" + name;
}

std::string ReadData(LPCWSTR name)
{
    std::string out;
    HANDLE h = ::CreateFileW(DataFile(name), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    // A file that cannot be opened yields an empty string.
    if (h == INVALID_HANDLE_VALUE) return out;
    char buf[65536];
    DWORD got = 0;
    while (::ReadFile(h, buf, sizeof(buf), &got, NULL) && got > 0) out.append(buf, got);
    ::CloseHandle(h);
    return out;
}

BOOL LoadBytes(CPictureEx& pic, const std::string& bytes)
{
    // At least one byte is allocated, so empty input still gets a valid block.
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
    if (!h) return FALSE;
    memcpy(::GlobalLock(h), bytes.data(), bytes.size());
    ::GlobalUnlock(h);
    BOOL ok = pic.LoadFromMemory(h, (DWORD)bytes.size());
    ::GlobalFree(h);
    return ok;
}

uint32_t Rgb(const CxImage& img, int x, int y)
{
    // Rows are flipped because CxImage stores row 0 at the bottom.
    RGBQUAD c = img.GetPixelColor(x, (long)img.GetHeight() - 1 - y, false);
    return ((uint32_t)c.rgbRed << 16) | ((uint32_t)c.rgbGreen << 8) | c.rgbBlue;
}

void FreeFrames(CxFrameArray& frames)
{
    for (INT_PTR i = 0; i < frames.GetSize(); i++) {
        // Each record owns its image, which is deleted before the record itself.
        delete frames[i]->image;
        delete frames[i];
    }
    frames.RemoveAll();
}
