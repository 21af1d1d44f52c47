// The alpha plane.
#include "ximage.h"
#include "ximamemory.h"
#include <stdlib.h>
#include <string.h>

// Makes an alpha plane of one byte per pixel, with no row padding, for an image that has pixels;
// all 255 at first, so nothing turns see-through until set; an existing plane is kept as it is.
bool CxImage::AlphaCreate()
{
    if (!pDib) return false;
    if (pAlpha) return true;
    // Widened before multiplying, so width times height cannot wrap in 32 bits.
    const size_t n = (size_t)GetWidth() * GetHeight();
    pAlpha = (BYTE*)CxMalloc(n);
    if (!pAlpha) {
        SetNoMemory(n);
        return false;
    }
    memset(pAlpha, 255, n);
    return true;
}

void CxImage::AlphaDelete()
{
    CxFree(pAlpha);
    pAlpha = NULL;
}

BYTE CxImage::AlphaGet(long x, long y) const
{
    // Outside the picture, or with no plane, reads as 0.
    if (!pAlpha || x < 0 || y < 0 || x >= (long)GetWidth() || y >= (long)GetHeight()) return 0;
    return pAlpha[(size_t)y * GetWidth() + x];
}

void CxImage::AlphaSet(long x, long y, BYTE a)
{
    if (!pAlpha || x < 0 || y < 0 || x >= (long)GetWidth() || y >= (long)GetHeight()) return;
    pAlpha[(size_t)y * GetWidth() + x] = a;
}

BYTE* CxImage::AlphaGetPointer(long x, long y) const
{
    if (!pAlpha || x < 0 || y < 0 || x >= (long)GetWidth() || y >= (long)GetHeight()) return NULL;
    return pAlpha + (size_t)y * GetWidth() + x;
}
