/*
 * Copies a rectangle of a DC into a top-down 32-bit DIB section and reads it back as COLORREFs.
 * DifferentPixels compares two such reads. MissingGlyphText builds one U+FDD0 per character of the
 * text.
 */
#include "GlyphPixels.h"
#include <algorithm>

std::vector<COLORREF> ReadPixels(HDC hdc, const CRect& r)
{
    const int W = r.Width(), H = r.Height();
    std::vector<COLORREF> out;
    // An empty or inverted rectangle gives an empty vector without touching GDI.
    if (W <= 0 || H <= 0) return out;
    BITMAPINFO bi;
    ZeroMemory(&bi, sizeof(bi));
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = W;
    bi.bmiHeader.biHeight = -H;  // rows from the top
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = NULL;
    HBITMAP bmp = ::CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    HDC mem = ::CreateCompatibleDC(hdc);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, W, H, hdc, r.left, r.top, SRCCOPY);
    ::GdiFlush();
    const DWORD* p = (const DWORD*)bits;
    // Each 32-bit pixel is 0x00RRGGBB, so 0x00FF8000 becomes RGB(255, 128, 0).
    for (int i = 0; i < W * H; i++) out.push_back(RGB((p[i] >> 16) & 255, (p[i] >> 8) & 255, p[i] & 255));
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::DeleteObject(bmp);
    return out;
}

int DifferentPixels(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b)
{
    // When the sizes differ, the larger size is returned, so 100 against 64 pixels gives 100.
    if (a.size() != b.size()) return (int)std::max(a.size(), b.size());
    int n = 0;
    for (size_t i = 0; i < a.size(); i++) n += a[i] != b[i];
    return n;
}

CString MissingGlyphText(const CString& text)
{
    CString s;
    // Only the length of text matters; its characters are never looked at.
    for (int i = 0; i < text.GetLength(); i++) s += (WCHAR)0xFDD0;
    return s;
}
