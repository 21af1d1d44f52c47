// Fast resize: every output pixel is the source pixel under its centre.
#include "ximage.h"
#include <new>
#include <string.h>
#include <vector>

// Only mode 1 is handled here. Mode 0 goes to Resample2 as bilinear and any other mode as bicubic.
bool CxImage::Resample(long newx, long newy, int mode, CxImage* iDst)
{
    if (mode != 1)
        return Resample2(newx, newy, mode == 0 ? IM_BILINEAR : IM_BICUBIC2, OM_REPEAT, iDst, false);
    if (!IsValid()) {
        SetError("no image to resample");
        return false;
    }
    if (newx <= 0 || newy <= 0 || !IsSizeAllowed((DWORD)newx, (DWORD)newy)) {
        SetError("bad resample size");
        return false;
    }
    const long w = (long)GetWidth(), h = (long)GetHeight();
    // At the same size nothing is resampled; a distinct iDst just receives a copy.
    if (newx == w && newy == h) {
        if (iDst && iDst != this) iDst->Copy(*this);
        return true;
    }
    try {
        std::vector<long> sx((size_t)newx);
        for (long x = 0; x < newx; x++) {
            // Samples at pixel centres. Example: w=3, newx=2 gives 0.75→0 and 2.25→2. The clamp
            // guards the result against reaching w.
            long s = (long)(((double)x + 0.5) * w / newx);
            sx[(size_t)x] = s < w ? s : w - 1;
        }
        CxImage out;
        // The output keeps this image's bit depth and type, and gets an alpha plane only when this
        // image has one.
        if (!out.Create((DWORD)newx, (DWORD)newy, GetBpp(), info.dwType) || (pAlpha && !out.AlphaCreate())) {
            SetError("%s", out.GetLastError());
            return false;
        }
        if (GetPalette()) out.SetPalette(GetPalette(), GetNumColors());
        const int bytes = GetBpp() / 8;
        for (long y = 0; y < newy; y++) {
            long s = (long)(((double)y + 0.5) * h / newy);
            if (s >= h) s = h - 1;
            const BYTE* in = GetBits((DWORD)s);
            BYTE* o = out.GetBits((DWORD)y);
            for (long x = 0; x < newx; x++) memcpy(o + x * bytes, in + sx[(size_t)x] * bytes, (size_t)bytes);
            if (pAlpha) {
                const BYTE* ain = AlphaGetPointer(0, s);
                BYTE* ao = out.AlphaGetPointer(0, y);
                for (long x = 0; x < newx; x++) ao[x] = ain[sx[(size_t)x]];
            }
        }
        // The flags, quality and transparency settings are carried over before the result moves
        // into iDst, or into this image when iDst is null.
        out.info.dwFlags = info.dwFlags;
        out.info.nJpegQuality = info.nJpegQuality;
        out.info.nBkgndIndex = info.nBkgndIndex;
        out.info.nBkgndColor = info.nBkgndColor;
        (iDst ? iDst : this)->Transfer(out);
        return true;
    } catch (const std::bad_alloc&) {
        SetError("out of memory");
        return false;
    }
}
