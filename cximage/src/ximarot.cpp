// Quarter turns, mirroring and bit-depth increase. Each keeps the image's settings (flags,
// type, frame delay); only the pixels and the size change.
#include "ximage.h"
#include <new>
#include <string.h>

namespace {

const DWORD kRun = 256;  // destination pixels a row gets at a time

// Rows counted from the bottom. Left: dst(row x, col h-1-r) = src(row r, col x);
// right: dst(row w-1-x, col r) = src(row r, col x). The destination rows are written in order,
// a run of kRun pixels each while the same kRun source rows are read (they stay in the cache
// from one destination row to the next).
template <int N, bool LEFT>
void TurnPixels(const CxImage& src, CxImage& dst)
{
    const DWORD w = src.GetWidth(), h = src.GetHeight();
    const ptrdiff_t step = LEFT ? -(ptrdiff_t)src.GetEffWidth() : (ptrdiff_t)src.GetEffWidth();
    const BYTE* first = src.GetBits(LEFT ? h - 1 : 0);
    for (DWORD j0 = 0; j0 < h; j0 += kRun) {
        const DWORD j1 = h - j0 < kRun ? h : j0 + kRun;
        const BYTE* top = first + (ptrdiff_t)j0 * step;
        for (DWORD y = 0; y < w; y++) {
            BYTE* d = dst.GetBits(y) + (size_t)j0 * N;
            const BYTE* s = top + (size_t)(LEFT ? y : w - 1 - y) * N;
            for (DWORD j = j0; j < j1; j++, d += N, s += step) {
                d[0] = s[0];
                if (N > 1) {
                    d[1] = s[1];
                    d[2] = s[2];
                }
                if (N > 3) d[3] = s[3];
            }
        }
    }
}

template <int N>
void TurnPixels(const CxImage& src, CxImage& dst, bool bLeft)
{
    if (bLeft) TurnPixels<N, true>(src, dst);
    else TurnPixels<N, false>(src, dst);
}

}  // namespace

void CxImage::AdoptPixels(CxImage& from)
{
    CXIMAGEINFO keep = info;
    Transfer(from);
    const DWORD eff = info.dwEffWidth;
    BYTE* bits = info.pImage;
    info = keep;
    info.dwEffWidth = eff;
    info.pImage = bits;
}

bool CxImage::TurnQuarter(bool bLeft, CxImage* iDst)
{
    if (!IsValid()) {
        SetError("no image to rotate");
        return false;
    }
    const WORD bpp = GetBpp();
    CxImage turned;
    if (!turned.CreateUnset(GetHeight(), GetWidth(), bpp, info.dwType)) {
        SetError("%s", turned.GetLastError());
        return false;
    }
    if (bpp == 8) turned.SetPalette(GetPalette(), GetNumColors());
    switch (bpp) {
    case 8: TurnPixels<1>(*this, turned, bLeft); break;
    case 24: TurnPixels<3>(*this, turned, bLeft); break;
    default: TurnPixels<4>(*this, turned, bLeft); break;
    }
    if (iDst && iDst != this) {
        iDst->Destroy();
        iDst->info = info;
        iDst->AdoptPixels(turned);
    } else {
        AdoptPixels(turned);
    }
    return true;
}

bool CxImage::RotateLeft(CxImage* iDst) { return TurnQuarter(true, iDst); }

bool CxImage::RotateRight(CxImage* iDst) { return TurnQuarter(false, iDst); }

bool CxImage::Mirror(bool bMirrorSelection, bool bMirrorAlpha)
{
    (void)bMirrorSelection;  // no selection or separate alpha plane is kept
    (void)bMirrorAlpha;
    if (!IsValid()) {
        SetError("no image to mirror");
        return false;
    }
    const DWORD w = GetWidth(), h = GetHeight(), n = GetBpp() / 8;
    for (DWORD y = 0; y < h; y++) {
        BYTE* a = GetBits(y);
        BYTE* b = a + (size_t)(w - 1) * n;
        for (; a < b; a += n, b -= n)
            for (DWORD k = 0; k < n; k++) {
                BYTE t = a[k];
                a[k] = b[k];
                b[k] = t;
            }
    }
    return true;
}

bool CxImage::IncreaseBpp(DWORD nbit)
{
    if (nbit != 24 && nbit != 32) {
        SetError("unsupported bit depth %u", (unsigned)nbit);
        return false;
    }
    if (!IsValid()) {
        SetError("no image to convert");
        return false;
    }
    if (GetBpp() >= nbit) return true;
    CxImage wide;
    if (!wide.CreateUnset(GetWidth(), GetHeight(), nbit, info.dwType)) {
        SetError("%s", wide.GetLastError());
        return false;
    }
    for (DWORD y = 0; y < GetHeight(); y++) {
        BYTE* out = wide.GetBits(y);
        for (DWORD x = 0; x < GetWidth(); x++, out += nbit / 8) {
            RGBQUAD c = GetPixelColor((long)x, (long)y, false);
            out[0] = c.rgbBlue;
            out[1] = c.rgbGreen;
            out[2] = c.rgbRed;
            if (nbit == 32) out[3] = 255;
        }
    }
    AdoptPixels(wide);
    return true;
}
