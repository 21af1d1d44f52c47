// Drawing images into device contexts.
#include "ximage.h"
#include <string.h>

namespace {
// The header of the kit's own fields, with the palette of 8-bit images.
struct DibHeader {
    BITMAPINFOHEADER head;
    RGBQUAD palette[256];
};

void FillHeader(DibHeader& bi, const BITMAPINFOHEADER& head, const RGBQUAD* pal)
{
    memset(&bi, 0, sizeof(bi));
    bi.head = head;
    // At most 256 palette entries are copied; a table of 0 copies none.
    DWORD n = head.biClrUsed > 256 ? 256 : head.biClrUsed;
    if (pal && n) memcpy(bi.palette, pal, n * sizeof(RGBQUAD));
}
}  // namespace

// A negative cx or cy draws at the picture's own width or height; returns 1 when any line was
// drawn.
long CxImage::Draw(HDC hdc, long x, long y, long cx, long cy, RECT* pClipRect, bool bSmooth)
{
    if (!pDib || !hdc) return 0;
    if (cx < 0) cx = (long)GetWidth();
    if (cy < 0) cy = (long)GetHeight();
    int saved = 0;
    // The clip is narrowed in a saved state that is restored after drawing, so the caller's clip
    // region is left as it was.
    if (pClipRect) {
        saved = SaveDC(hdc);
        IntersectClipRect(hdc, pClipRect->left, pClipRect->top, pClipRect->right, pClipRect->bottom);
    }
    DibHeader bi;
    FillHeader(bi, head, GetPalette());
    int oldMode = SetStretchBltMode(hdc, bSmooth ? HALFTONE : COLORONCOLOR);
    // HALFTONE stretching needs the brush origin set after the mode changes.
    if (bSmooth) SetBrushOrgEx(hdc, 0, 0, NULL);
    int lines = StretchDIBits(hdc, (int)x, (int)y, (int)cx, (int)cy, 0, 0, (int)GetWidth(), (int)GetHeight(),
                              info.pImage, (const BITMAPINFO*)&bi, DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(hdc, oldMode);
    if (saved) RestoreDC(hdc, saved);
    return lines > 0 ? 1 : 0;
}

// Like Draw without clipping, always in COLORONCOLOR mode, and with the caller's raster operation.
long CxImage::Stretch(HDC hdc, long xoffset, long yoffset, long xsize, long ysize, DWORD dwRop)
{
    if (!pDib || !hdc) return 0;
    DibHeader bi;
    FillHeader(bi, head, GetPalette());
    int oldMode = SetStretchBltMode(hdc, COLORONCOLOR);
    int lines = StretchDIBits(hdc, (int)xoffset, (int)yoffset, (int)xsize, (int)ysize, 0, 0, (int)GetWidth(),
                              (int)GetHeight(), info.pImage, (const BITMAPINFO*)&bi, DIB_RGB_COLORS, dwRop);
    SetStretchBltMode(hdc, oldMode);
    return lines > 0 ? 1 : 0;
}
