// Quarter turns, mirroring and bit-depth increase. Each keeps the image's settings (flags,
// type, frame delay); only the pixels and the size change.
#include "ximage.h"
#include <new>
#include <string.h>

namespace {

const DWORD kTile = 64;  // pixels per side of the blocks a turn copies

// Rows counted from the bottom. Left: dst(row x, col h-1-r) = src(row r, col x);
// right: dst(row w-1-x, col r) = src(row r, col x). Copied in square blocks, so the rows written
// stay in the cache while a block is read.
template <int N, bool LEFT>
void TurnPixels(const CxImage& src, CxImage& dst)
{
    const DWORD w = src.GetWidth(), h = src.GetHeight();
    const size_t sstride = src.GetEffWidth(), dstride = dst.GetEffWidth();
    const BYTE* s0 = src.GetBits(0);
    BYTE* d0 = dst.GetBits(0);
    const ptrdiff_t step = LEFT ? (ptrdiff_t)dstride : -(ptrdiff_t)dstride;
    for (DWORD r0 = 0; r0 < h; r0 += kTile) {
        const DWORD r1 = r0 + kTile < h ? r0 + kTile : h;
        for (DWORD x0 = 0; x0 < w; x0 += kTile) {
            const DWORD x1 = x0 + kTile < w ? x0 + kTile : w;
            for (DWORD r = r0; r < r1; r++) {
                const BYTE* s = s0 + r * sstride + (size_t)x0 * N;
                BYTE* d = LEFT ? d0 + x0 * dstride + (size_t)(h - 1 - r) * N : d0 + (w - 1 - x0) * dstride + (size_t)r * N;
                for (DWORD x = x0; x < x1; x++, s += N, d += step) {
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
    if (!turned.Create(GetHeight(), GetWidth(), bpp, info.dwType)) {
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
    if (!wide.Create(GetWidth(), GetHeight(), nbit, info.dwType)) {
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
