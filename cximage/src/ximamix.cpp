// Combining one image into another at an offset, leaving out the source's transparent colour.
#include "ximage.h"
#include <string.h>

// Any negative index is stored as -1, so -1 is the only value that marks "no transparent index"; a
// value of zero or more is stored unchanged.
void CxImage::SetTransIndex(long idx) { info.nBkgndIndex = idx < 0 ? -1 : idx; }

// The reserved byte is zeroed before storing, so the stored colour carries only blue, green and
// red.
void CxImage::SetTransColor(RGBQUAD rgb)
{
    rgb.rgbReserved = 0;
    info.nBkgndColor = rgb;
}

// Only OpDstCopy is accepted. It writes source pixels onto this image where the two overlap at the
// offset, skips the source's transparent pixels, and returns true even when nothing overlaps.
bool CxImage::Mix(const CxImage& imgsrc2, ImageOpType op, long lXOffset, long lYOffset, bool bMixAlpha)
{
    (void)bMixAlpha;  // no alpha plane is kept
    if (!IsValid() || !imgsrc2.IsValid()) {
        SetError("no image to mix");
        return false;
    }
    if (op != OpDstCopy) {
        SetError("unsupported mix operation %d", (int)op);
        return false;
    }
    const long w = (long)GetWidth(), h = (long)GetHeight();
    const long sw = (long)imgsrc2.GetWidth(), sh = (long)imgsrc2.GetHeight();
    // Our pixels that have a source pixel: x + lXOffset in [0, sw), the same for y.
    long x0 = lXOffset < 0 ? -lXOffset : 0, x1 = sw - lXOffset;
    long y0 = lYOffset < 0 ? -lYOffset : 0, y1 = sh - lYOffset;
    // Example: w=100, sw=50, lXOffset=-10 gives x0=10 and x1=60, so our pixel 10 takes source
    // pixel 0 and our pixel 59 takes source pixel 49.
    if (x1 > w) x1 = w;
    if (y1 > h) y1 = h;
    if (x0 >= x1 || y0 >= y1) return true;

    const bool trans = imgsrc2.IsTransparent();
    const bool src8 = imgsrc2.GetBpp() == 8;
    const RGBQUAD tc = imgsrc2.GetTransColor();
    const long tindex = imgsrc2.GetTransIndex();
    // With no transparency and the same non-8-bit depth on both images, each overlapping row is
    // copied in one memcpy.
    const bool plain = !trans && GetBpp() == imgsrc2.GetBpp() && GetBpp() != 8;
    const int dstep = GetBpp() / 8;
    for (long y = y0; y < y1; y++) {
        BYTE* out = GetBits((DWORD)y);
        const BYTE* in = imgsrc2.GetBits((DWORD)(y + lYOffset));
        if (plain) {
            memcpy(out + (size_t)x0 * dstep, in + (size_t)(x0 + lXOffset) * dstep, (size_t)(x1 - x0) * dstep);
            continue;
        }
        for (long x = x0; x < x1; x++) {
            const long sx = x + lXOffset;
            RGBQUAD c;
            if (src8) {
                const BYTE index = in[sx];
                // A transparent index of -1 never equals a byte, so such a source skips nothing
                // here.
                if (trans && index == tindex) continue;
                c = imgsrc2.GetPixelColor(sx, y + lYOffset, false);
            } else {
                const BYTE* p = in + (size_t)sx * (imgsrc2.GetBpp() / 8);
                // Only blue, green and red are compared, so a fourth byte in the source pixel
                // plays no part in the match.
                if (trans && p[0] == tc.rgbBlue && p[1] == tc.rgbGreen && p[2] == tc.rgbRed) continue;
                c.rgbBlue = p[0];
                c.rgbGreen = p[1];
                c.rgbRed = p[2];
                c.rgbReserved = 0;
            }
            SetPixelColor(x, y, c);
        }
    }
    return true;
}
