// CButtonST: masks and the automatic grey and darker out images.
#include "ButtonST.h"
#include <vector>

namespace {

// 32-bit top-down description of a w x h picture.
BITMAPINFO Info32(int w, int h)
{
    // Negative height makes rows top-down, so pixel (x, y) sits at index y * w + x; 32 bits with
    // BI_RGB needs no colour table.
    BITMAPINFO bi;
    ZeroMemory(&bi, sizeof(bi));
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

// The bitmap's pixels as 0xAARRGGBB, rows from the top.
bool ReadPixels(HBITMAP hbm, int w, int h, std::vector<DWORD>& px)
{
    // GetDIBits converts whatever format the bitmap has into this 32-bit layout; success only when
    // all h rows arrived.
    if (!hbm || w <= 0 || h <= 0) return false;
    px.assign((size_t)w * h, 0);
    BITMAPINFO bi = Info32(w, h);
    HDC hdc = ::GetDC(NULL);
    int rows = ::GetDIBits(hdc, hbm, 0, (UINT)h, px.data(), &bi, DIB_RGB_COLORS);
    ::ReleaseDC(NULL, hdc);
    return rows == h;
}

bool WritePixels(HBITMAP hbm, int w, int h, const std::vector<DWORD>& px)
{
    BITMAPINFO bi = Info32(w, h);
    HDC hdc = ::GetDC(NULL);
    int rows = ::SetDIBits(hdc, hbm, 0, (UINT)h, px.data(), &bi, DIB_RGB_COLORS);
    ::ReleaseDC(NULL, hdc);
    return rows == h;
}

// A 32-bit DIB pixel holds red in bits 16-23 and blue in the low byte, COLORREF the reverse: pixel
// 0x00FF0000 becomes RGB(255, 0, 0).
COLORREF PixelToColor(DWORD p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }
// Only the top byte of alpha is kept, so passing the old pixel carries its fourth byte over.
DWORD ColorToPixel(COLORREF c, DWORD alpha) { return (alpha & 0xFF000000) | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

COLORREF GrayOf(COLORREF c)
{
    BYTE g = CButtonST::GrayLevel(c);
    return RGB(g, g, g);
}
// Each channel loses a quarter, truncated: 200 becomes 150.
COLORREF DarkerOf(COLORREF c) { return CButtonST::DarkenColor(c, 0.25); }

// Every pixel but those of colour `keep` goes through fn; alpha is kept.
void MapPixels(std::vector<DWORD>& px, COLORREF keep, COLORREF (*fn)(COLORREF))
{
    // The comparison ignores the fourth byte, since PixelToColor drops it.
    for (DWORD& p : px) {
        COLORREF c = PixelToColor(p);
        if (c != keep) p = ColorToPixel(fn(c), p);
    }
}

// A screen-compatible copy of the bitmap with its pixels mapped.
HBITMAP MappedBitmap(HBITMAP hSrc, DWORD w, DWORD h, COLORREF keep, COLORREF (*fn)(COLORREF))
{
    // The source is only read. Any failed step returns NULL and deletes a half-made bitmap; the
    // caller owns the result.
    std::vector<DWORD> px;
    if (!ReadPixels(hSrc, (int)w, (int)h, px)) return NULL;
    MapPixels(px, keep, fn);
    HDC hdc = ::GetDC(NULL);
    HBITMAP hNew = hdc ? ::CreateCompatibleBitmap(hdc, (int)w, (int)h) : NULL;
    if (hdc) ::ReleaseDC(NULL, hdc);
    if (!hNew) return NULL;
    if (!WritePixels(hNew, (int)w, (int)h, px)) {
        ::DeleteObject(hNew);
        return NULL;
    }
    return hNew;
}

// The icon rebuilt with its colour pixels mapped (black stays black) and the same mask.
HICON MappedIcon(HICON hIcon, COLORREF (*fn)(COLORREF))
{
    ICONINFO ii;
    ZeroMemory(&ii, sizeof(ii));
    if (!hIcon || !::GetIconInfo(hIcon, &ii)) return NULL;
    HICON hNew = NULL;
    BITMAP bm;
    ZeroMemory(&bm, sizeof(bm));
    // The size is taken as twice the hotspot: hotspot (16, 16) reads a 32x32 picture.
    const int w = (int)ii.xHotspot * 2, h = (int)ii.yHotspot * 2;
    std::vector<DWORD> px;
    // An icon with no colour bitmap gives NULL.
    if (ii.hbmColor && ::GetObjectW(ii.hbmColor, sizeof(bm), &bm) && ReadPixels(ii.hbmColor, w, h, px)) {
        MapPixels(px, RGB(0, 0, 0), fn);
        HBITMAP hColor = ::CreateBitmap(w, h, bm.bmPlanes, bm.bmBitsPixel, NULL);
        if (hColor && WritePixels(hColor, w, h, px)) {
            ICONINFO ni;
            ZeroMemory(&ni, sizeof(ni));
            ni.fIcon = TRUE;
            ni.hbmMask = ii.hbmMask;
            ni.hbmColor = hColor;
            // The original mask is reused; hColor is deleted right after, as are both bitmaps
            // GetIconInfo handed back.
            hNew = ::CreateIconIndirect(&ni);
        }
        if (hColor) ::DeleteObject(hColor);
    }
    if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
    if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
    return hNew;
}

}  // namespace

COLORREF CButtonST::DarkenColor(COLORREF crColor, double dFactor)
{
    // A factor outside (0, 1] changes nothing; otherwise each channel is scaled by 1 - factor and
    // truncated: 0.25 on (100, 50, 3) gives (75, 37, 2).
    if (dFactor <= 0.0 || dFactor > 1.0) return crColor;
    BYTE r = GetRValue(crColor), g = GetGValue(crColor), b = GetBValue(crColor);
    return RGB((BYTE)(int)(r - r * dFactor), (BYTE)(int)(g - g * dFactor), (BYTE)(int)(b - b * dFactor));
}

BYTE CButtonST::GrayLevel(COLORREF crColor)
{
    // Weighted sum, truncated: pure red (255, 0, 0) gives 76.
    return (BYTE)(int)(0.299 * GetRValue(crColor) + 0.587 * GetGValue(crColor) + 0.114 * GetBValue(crColor));
}

// The source is changed as well: its transparent pixels become black.
HBITMAP CButtonST::BuildBitmapMask(HBITMAP hSourceBitmap, DWORD dwWidth, DWORD dwHeight, COLORREF crTransColor)
{
    // Worked on the pixels' colours, so a bitmap whose fourth byte is not zero masks the same.
    const int w = (int)dwWidth, h = (int)dwHeight;
    std::vector<DWORD> px;
    if (!ReadPixels(hSourceBitmap, w, h, px)) return NULL;
    HBITMAP hMask = ::CreateBitmap(w, h, 1, 1, NULL);
    if (!hMask) return NULL;
    // Monochrome rows: transparent pixels 1 (white), the picture 0 (black).
    const size_t stride = ((size_t)w + 31) / 32 * 4;
    std::vector<BYTE> mono(stride * h, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            DWORD& p = px[(size_t)y * w + x];
            if (PixelToColor(p) != crTransColor) continue;
            // Bits run from the high bit: x = 10 lands in byte 1 under 0x20.
            mono[y * stride + x / 8] |= (BYTE)(0x80 >> (x % 8));
            p = 0;  // the source's transparent pixels turn black, so SRCPAINT leaves the background
        }
    struct {
        BITMAPINFOHEADER head;
        RGBQUAD colors[2];
    } bi;
    ZeroMemory(&bi, sizeof(bi));
    bi.head.biSize = sizeof(BITMAPINFOHEADER);
    bi.head.biWidth = w;
    bi.head.biHeight = -h;
    bi.head.biPlanes = 1;
    bi.head.biBitCount = 1;
    // Colour table: index 0 black, index 1 white.
    bi.colors[1].rgbRed = bi.colors[1].rgbGreen = bi.colors[1].rgbBlue = 255;
    HDC hdc = ::GetDC(NULL);
    int rows = ::SetDIBits(hdc, hMask, 0, (UINT)h, mono.data(), (BITMAPINFO*)&bi, DIB_RGB_COLORS);
    ::ReleaseDC(NULL, hdc);
    // The source is rewritten only once the mask is complete; any failure deletes the mask and
    // returns NULL.
    if (rows != h || !WritePixels(hSourceBitmap, w, h, px)) {
        ::DeleteObject(hMask);
        return NULL;
    }
    return hMask;
}

HBITMAP CButtonST::BuildDarkerBitmap(HBITMAP hBitmap, DWORD dwWidth, DWORD dwHeight, COLORREF crTrans)
{
    // Pixels of crTrans keep their colour, so a mask taken with the same colour still finds them.
    return MappedBitmap(hBitmap, dwWidth, dwHeight, crTrans, DarkerOf);
}

HBITMAP CButtonST::BuildGrayBitmap(HBITMAP hBitmap, DWORD dwWidth, DWORD dwHeight, COLORREF crTrans)
{
    return MappedBitmap(hBitmap, dwWidth, dwHeight, crTrans, GrayOf);
}

// A new icon the caller owns, or NULL when the icon has no colour bitmap or a step fails.
HICON CButtonST::BuildDarkerIcon(HICON hIcon) { return MappedIcon(hIcon, DarkerOf); }

HICON CButtonST::BuildGrayIcon(HICON hIcon) { return MappedIcon(hIcon, GrayOf); }
