// A 32-bit top-down DIB section for tests that paint and read pixels back.
#pragma once
#include <windows.h>

inline HBITMAP NewTestDib(int width, int height, void** bits)
{
    BITMAPINFO bi;
    ZeroMemory(&bi, sizeof(bi));
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    *bits = NULL;
    return ::CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, bits, NULL, 0);
}
