// Reduction of a true-colour image to 8 bits on a palette.
#include "ximacodec.h"
#include "ximapalmap.h"
#include <algorithm>
#include <new>
#include <string.h>
#include <vector>

bool CxImage::DecreaseBpp(DWORD nbit, bool errordiffusion, RGBQUAD* ppal, DWORD clrimportant)
{
    (void)clrimportant;
    if (!IsValid()) {
        SetError("no image to reduce");
        return false;
    }
    if (nbit != 8) {
        SetError("unsupported bit depth %u", (unsigned)nbit);
        return false;
    }
    // An 8-bit image with no palette given is left as it is.
    if (GetBpp() == 8 && !ppal) return true;
    try {
        CxImage rgb;
        const CxImage* src = this;
        // An 8-bit image mapped onto a given palette is first widened to 24 bits, so each pixel is
        // matched by its colour.
        if (GetBpp() == 8) {
            if (!ConvertTo24(rgb)) {
                SetError("%s", rgb.GetLastError());
                return false;
            }
            src = &rgb;
        }
        // The quantizer may give fewer than 256 entries; the rest stay black.
        std::vector<RGBQUAD> pal(256, RGBQUAD{0, 0, 0, 0});
        if (ppal) {
            memcpy(pal.data(), ppal, 256 * sizeof(RGBQUAD));
        } else {
            std::vector<RGBQUAD> own;
            std::vector<BYTE> unused;
            if (!QuantizeImage(*src, 256, own, unused)) {
                SetError("cannot make a palette");
                return false;
            }
            std::copy(own.begin(), own.end(), pal.begin());
        }
        const long w = (long)GetWidth(), h = (long)GetHeight();
        CxImage out;
        if (!out.Create((DWORD)w, (DWORD)h, 8, info.dwType)) {
            SetError("%s", out.GetLastError());
            return false;
        }
        out.SetPalette(pal.data(), 256);
        CxPaletteMapper mapper(pal.data(), w, errordiffusion);
        const int bytes = src->GetBpp() / 8;
        // The mapper takes rows top first, and row h - 1 is the top here, so the loop runs
        // downward and error diffusion goes down the picture.
        for (long row = h - 1; row >= 0; row--) mapper.MapRow(src->GetBits((DWORD)row), bytes, out.GetBits((DWORD)row));
        // The new image keeps its own row width and pixels but takes every other field of this
        // image's info.
        const DWORD eff = out.info.dwEffWidth;
        BYTE* bits = out.info.pImage;
        out.info = info;
        out.info.dwEffWidth = eff;
        out.info.pImage = bits;
        // The alpha plane is one byte a pixel and does not depend on bit depth, so it moves over
        // as it is.
        out.pAlpha = pAlpha;  // same size: the plane moves over
        pAlpha = NULL;
        Transfer(out);
        return true;
    } catch (const std::bad_alloc&) {
        SetError("out of memory");
        return false;
    }
}
