// Images from GDI bitmaps.
#include "ximage.h"
#include <string.h>

// Reads a plain 24/32-bit DIB section straight from its bits: the way out when GetDIBits
// refuses a bitmap that is selected into a DC.
static bool CopyDibSectionBits(CxImage& img, const DIBSECTION& ds)
{
    // Only BI_RGB, or 32-bit BI_BITFIELDS whose masks give the same blue, green, red byte order,
    // is read; img must already be a 24-bit image of the bitmap's size.
    const BITMAPINFOHEADER& bih = ds.dsBmih;
    const WORD bpp = bih.biBitCount;
    bool plain = bih.biCompression == BI_RGB ||
                 (bih.biCompression == BI_BITFIELDS && bpp == 32 && ds.dsBitfields[0] == 0xFF0000 &&
                  ds.dsBitfields[1] == 0xFF00 && ds.dsBitfields[2] == 0xFF);
    if (!ds.dsBm.bmBits || !plain || (bpp != 24 && bpp != 32)) return false;
    // Lets pending GDI drawing reach the bits before they are read.
    GdiFlush();
    const DWORD w = img.GetWidth(), h = img.GetHeight();
    // Rows are padded to whole 4-byte units: 5 pixels at 24 bits take 16 bytes.
    const size_t stride = ((size_t)w * bpp + 31) / 32 * 4;
    const bool topdown = bih.biHeight < 0;
    const BYTE* bits = (const BYTE*)ds.dsBm.bmBits;
    const DWORD step = bpp / 8;
    for (DWORD y = 0; y < h; y++) {
        // A negative height means top-down rows, so image row y reads source row h - 1 - y.
        const BYTE* in = bits + (size_t)(topdown ? h - 1 - y : y) * stride;
        BYTE* out = img.GetBits(y);
        if (step == 3) {
            memcpy(out, in, (size_t)w * 3);
        } else {
            // 32-bit pixels lose their fourth byte.
            for (DWORD x = 0; x < w; x++, in += 4, out += 3) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            }
        }
    }
    return true;
}

// GetObject fills the whole DIBSECTION only for a DIB section and at least a BITMAP for any
// bitmap, so the size it returns tells which it was.
bool CxImage::CreateFromHBITMAP(HBITMAP hbmp, HPALETTE hpal)
{
    Destroy();
    if (!hbmp) {
        SetError("no bitmap");
        return false;
    }
    DIBSECTION ds;
    memset(&ds, 0, sizeof(ds));
    int got = GetObject(hbmp, sizeof(ds), &ds);
    if (got < (int)sizeof(BITMAP)) {
        SetError("not a bitmap");
        return false;
    }
    LONG bw = ds.dsBm.bmWidth, bh = ds.dsBm.bmHeight;
    if (bh < 0) bh = -bh;
    if (bw <= 0 || bh <= 0 || !IsSizeAllowed((DWORD)bw, (DWORD)bh)) {
        SetError("bitmap too large or empty");
        return false;
    }
    if (!CreateUnset((DWORD)bw, (DWORD)bh, 24, info.dwType)) return false;  // every row is read in

    BITMAPINFO bi;
    memset(&bi, 0, sizeof(bi));
    // GetDIBits is asked for the layout described by head, taken from this image.
    bi.bmiHeader = head;
    HDC hdc = GetDC(NULL);
    HPALETTE oldpal = NULL;
    if (hpal) {
        // A paletted bitmap's colours map through hpal while it is realised on the screen DC; the
        // old palette goes back afterwards.
        oldpal = SelectPalette(hdc, hpal, FALSE);
        RealizePalette(hdc);
    }
    int lines = GetDIBits(hdc, hbmp, 0, (UINT)bh, GetBits(), &bi, DIB_RGB_COLORS);
    if (hpal) SelectPalette(hdc, oldpal, FALSE);
    ReleaseDC(NULL, hdc);
    // Success needs every row; otherwise a DIB section's own bits are tried before giving up.
    if (lines == bh) return true;
    if (got == (int)sizeof(DIBSECTION) && CopyDibSectionBits(*this, ds)) return true;
    Destroy();
    SetError("cannot read the bitmap's pixels");
    return false;
}

// A W x H 24-bit bottom-up DIB section; returns NULL, with *ppBits NULL, when either the bitmap or
// its bits are not obtained.
HBITMAP CreateImageRowsDib(int W, int H, void** ppBits)
{
    BITMAPINFO bi;
    ZeroMemory(&bi, sizeof(bi));
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = W;
    bi.bmiHeader.biHeight = H;  // bottom-up
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    *ppBits = NULL;
    HBITMAP bmp = ::CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, ppBits, NULL, 0);
    if (bmp && !*ppBits) {
        ::DeleteObject(bmp);
        bmp = NULL;
    }
    return bmp;
}
