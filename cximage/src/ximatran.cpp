// Geometry: resampling, cropping and flipping.
#include "ximage.h"
#include <algorithm>
#include <math.h>
#include <new>
#include <string.h>
#include <vector>

namespace {

// For every output index along one axis: the source indices it reads and their weights.
struct Taps {
    // Has ndst + 1 entries, the last being the total tap count, so first[i + 1] bounds the taps of
    // every output, the last one included.
    std::vector<int> first;  // output i uses entries first[i] .. first[i+1]-1
    std::vector<int> index;
    std::vector<float> weight;
};

// Maps a source index outside 0 .. n - 1 back inside; n must be positive. For n = 4, j = -1 wraps
// to 3 and mirrors to 0, j = 4 wraps to 0 and mirrors to 3, and OM_REPEAT clamps both to the
// nearer edge. Any other overflow value behaves as OM_REPEAT.
long MapIndex(long j, long n, int overflow)
{
    if (j >= 0 && j < n) return j;
    switch (overflow) {
    case CxImage::OM_WRAP: return ((j % n) + n) % n;
    case CxImage::OM_MIRROR: {
        long m = ((j % (2 * n)) + 2 * n) % (2 * n);
        return m < n ? m : 2 * n - 1 - m;
    }
    default: return j < 0 ? 0 : n - 1;  // OM_REPEAT
    }
}

// Generalised bicubic kernel with a = -0.5.
double Cubic(double x)
{
    // The kernel is 1 at distance 0 and 0 at distances 1 and 2, and nothing beyond 2 contributes.
    const double a = -0.5;
    x = fabs(x);
    if (x <= 1) return ((a + 2) * x - (a + 3)) * x * x + 1;
    if (x < 2) return ((a * x - 5 * a) * x + 8 * a) * x - 4 * a;
    return 0;
}

// Fills t with one axis's taps; scale is source pixels per output pixel. The box filter weights
// each source pixel by how much of the output's footprint it covers: 5 to 2 gives scale 2.5, and
// output 0, spanning 0 .. 2.5, reads pixels 0, 1 and 2 with weights 0.4, 0.4 and 0.2. Otherwise
// the output's centre (i + 0.5) * scale picks the taps.
void BuildTaps(Taps& t, long nsrc, long ndst, bool average, int method, int overflow)
{
    const double scale = (double)nsrc / ndst;
    t.first.assign((size_t)ndst + 1, 0);
    t.index.clear();
    t.weight.clear();
    auto add = [&](long j, double w) {
        t.index.push_back((int)MapIndex(j, nsrc, overflow));
        t.weight.push_back((float)w);
    };
    for (long i = 0; i < ndst; i++) {
        t.first[i] = (int)t.index.size();
        if (average) {  // box filter over the source footprint
            const double lo = i * scale, hi = (i + 1) * scale;
            for (long j = (long)floor(lo); j < (long)ceil(hi); j++) {
                double cover = (hi < j + 1 ? hi : j + 1) - (lo > j ? lo : j);
                // Drops the slivers that rounding leaves at the footprint's ends, so no tap
                // carries a near-zero weight.
                if (cover > 1e-9) add(j, cover / scale);
            }
        } else if (method == CxImage::IM_NEAREST_NEIGHBOUR) {
            // The nearest source centre: for 4 to 8, outputs 0, 1 and 2 read pixels 0, 0 and 1.
            add((long)floor((i + 0.5) * scale), 1.0);
        } else {
            // The output's centre in source coordinates, where pixel j's centre sits at j: for 2
            // to 4, output 0 lands on -0.25.
            double c = (i + 0.5) * scale - 0.5;
            // Past the outer pixel centres the edge pixel repeats.
            if (overflow == CxImage::OM_REPEAT) c = c < 0 ? 0 : (c > nsrc - 1 ? nsrc - 1 : c);
            const long base = (long)floor(c);
            const double f = c - base;
            if (method == CxImage::IM_BILINEAR) {
                // With the clamp, -0.25 becomes 0 and the weights are 1 and 0; under OM_WRAP the
                // same point reads pixel 1 with 0.25 and pixel 0 with 0.75.
                add(base, 1 - f);
                add(base + 1, f);
            } else {
                double w[4], sum = 0;
                // Four taps at base - 1 .. base + 2, at distances f + 1, f, 1 - f and 2 - f;
                // dividing by their sum makes the weights add up to 1.
                for (int k = 0; k < 4; k++) sum += (w[k] = Cubic(f - (k - 1)));
                for (int k = 0; k < 4; k++) add(base - 1 + k, w[k] / sum);
            }
        }
    }
    t.first[ndst] = (int)t.index.size();
}

// Rounds to nearest and saturates, since the bicubic kernel's negative lobes can push sums below 0
// or above 255.
BYTE Clamp8(float v)
{
    if (v <= 0) return 0;
    if (v >= 255) return 255;
    return (BYTE)(v + 0.5f);
}

}  // namespace

// The checks run in order: sizes, image, size limits, methods. An 8-bit image is filtered as its
// 24-bit conversion, so the result has that depth. The filter is separable: each output row first
// sums its weighted source rows into acc, then each output pixel sums its weighted entries of acc.
// The box filter is used on an axis only when that axis shrinks and averaging is not disabled.
bool CxImage::Resample2(long newx, long newy, int inMethod, int ofMethod, CxImage* const iDst,
                        bool const disableAveraging)
{
    if (newx <= 0 || newy <= 0) {
        SetError("bad resample size");
        return false;
    }
    if (!IsValid()) {
        SetError("no image to resample");
        return false;
    }
    if (newx > (long)CXIMAGE_MAX_DIMENSION || newy > (long)CXIMAGE_MAX_DIMENSION ||
        !IsSizeAllowed((DWORD)newx, (DWORD)newy)) {
        SetError("resample size too large");
        return false;
    }
    if (inMethod != IM_NEAREST_NEIGHBOUR && inMethod != IM_BILINEAR && inMethod != IM_BICUBIC2) {
        SetError("unsupported interpolation method");
        return false;
    }
    if (ofMethod != OM_REPEAT && ofMethod != OM_WRAP && ofMethod != OM_MIRROR) {
        SetError("unsupported overflow method");
        return false;
    }
    const long w = (long)GetWidth(), h = (long)GetHeight();
    if (newx == w && newy == h) {
        // Same size: the pixels stay as they are, and iDst gets a copy unless it is null or this
        // image.
        if (iDst && iDst != this) iDst->Copy(*this);
        return true;
    }
    try {
        CxImage rgb;
        const CxImage* src = this;
        if (GetBpp() == 8) {
            if (!ConvertTo24(rgb)) {
                SetError("%s", rgb.GetLastError());
                return false;
            }
            src = &rgb;
        }
        const int ch = src->GetBpp() / 8;
        Taps tx, ty;
        BuildTaps(tx, w, newx, newx < w && !disableAveraging, inMethod, ofMethod);
        BuildTaps(ty, h, newy, newy < h && !disableAveraging, inMethod, ofMethod);
        CxImage out;
        if (!out.Create((DWORD)newx, (DWORD)newy, src->GetBpp(), info.dwType)) {
            SetError("%s", out.GetLastError());
            return false;
        }
        // Rows first (into one float row of source width), then columns.
        std::vector<float> acc((size_t)w * ch);
        for (long dy = 0; dy < newy; dy++) {
            std::fill(acc.begin(), acc.end(), 0.0f);
            for (int k = ty.first[dy]; k < ty.first[dy + 1]; k++) {
                const BYTE* row = src->GetBits((DWORD)ty.index[k]);
                const float wy = ty.weight[k];
                // acc spans only the w * ch pixel bytes of a row, leaving out any padding of the
                // stride.
                for (size_t i = 0; i < acc.size(); i++) acc[i] += wy * row[i];
            }
            BYTE* o = out.GetBits((DWORD)dy);
            for (long dx = 0; dx < newx; dx++) {
                for (int c = 0; c < ch; c++) {
                    float v = 0;
                    for (int k = tx.first[dx]; k < tx.first[dx + 1]; k++)
                        v += tx.weight[k] * acc[(size_t)tx.index[k] * ch + c];
                    o[dx * ch + c] = Clamp8(v);
                }
            }
        }
        // The alpha plane goes through the same filter; on failure this image is left as it was.
        if (pAlpha && !ResampleAlpha(out, inMethod, ofMethod, disableAveraging)) return false;
        // Only the flags and JPEG quality carry over; Transfer then moves out into iDst, or into
        // this image when iDst is null.
        out.info.dwFlags = info.dwFlags;
        out.info.nJpegQuality = info.nJpegQuality;
        (iDst ? iDst : this)->Transfer(out);
        return true;
    } catch (const std::bad_alloc&) {
        // A failed allocation of the tap or row buffers ends here, with the image untouched.
        SetError("out of memory");
        return false;
    }
}

// Copies the plane, w bytes a row, into an 8-bit image and resamples that to out's size. Resample2
// filters an 8-bit image through its 24-bit conversion, so a can come back wider than one byte a
// pixel; step picks the first byte of each for out's new plane.
bool CxImage::ResampleAlpha(CxImage& out, int inMethod, int ofMethod, bool disableAveraging) const
{
    // The plane as a grey image through the same filter.
    CxImage a;
    const DWORD w = GetWidth(), h = GetHeight();
    if (!a.Create(w, h, 8)) {
        out.SetError("%s", a.GetLastError());
        return false;
    }
    for (DWORD y = 0; y < h; y++) memcpy(a.GetBits(y), pAlpha + (size_t)y * w, w);
    if (!a.Resample2((long)out.GetWidth(), (long)out.GetHeight(), inMethod, ofMethod, NULL, disableAveraging) ||
        !out.AlphaCreate()) {
        out.SetError("out of memory");
        return false;
    }
    const int step = a.GetBpp() / 8;
    for (DWORD y = 0; y < out.GetHeight(); y++) {
        const BYTE* in = a.GetBits(y);
        BYTE* o = out.AlphaGetPointer(0, (long)y);
        for (DWORD x = 0; x < out.GetWidth(); x++) o[x] = in[x * step];
    }
    return true;
}

// The corners may come in either order and are clamped to the image; right and bottom are
// exclusive and y counts from the top. For 100 x 50, (-10, 40, 30, 80) becomes (0, 40, 30, 50), a
// 30 x 10 result.
bool CxImage::Crop(long left, long top, long right, long bottom, CxImage* iDst)
{
    if (!IsValid()) {
        SetError("no image to crop");
        return false;
    }
    const long w = (long)GetWidth(), h = (long)GetHeight();
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    left = left < 0 ? 0 : (left > w ? w : left);
    right = right < 0 ? 0 : (right > w ? w : right);
    top = top < 0 ? 0 : (top > h ? h : top);
    bottom = bottom < 0 ? 0 : (bottom > h ? h : bottom);
    if (right <= left || bottom <= top) {
        SetError("empty crop rectangle");
        return false;
    }
    const long nw = right - left, nh = bottom - top;
    CxImage out;
    if (!out.Create((DWORD)nw, (DWORD)nh, GetBpp(), info.dwType)) {
        SetError("%s", out.GetLastError());
        return false;
    }
    if (GetPalette()) out.SetPalette(GetPalette(), GetNumColors());
    const int bytes = GetBpp() / 8;
    for (long y = 0; y < nh; y++) {
        // Top-counted row top + y of the source is DIB row h - 1 - (top + y).
        const BYTE* in = GetBits((DWORD)(h - 1 - (top + y))) + (size_t)left * bytes;
        // Rows are stored bottom-up: with h = 50 and top = 40, row y = 0 is source row 9 and lands
        // in destination row nh - 1 = 9.
        memcpy(out.GetBits((DWORD)(nh - 1 - y)), in, (size_t)nw * bytes);
    }
    if (pAlpha) {
        if (!out.AlphaCreate()) {
            SetError("out of memory");
            return false;
        }
        // The plane uses the same bottom-up row order, nw bytes copied from column left.
        for (long y = 0; y < nh; y++)
            memcpy(out.AlphaGetPointer(0, nh - 1 - y), AlphaGetPointer(left, h - 1 - (top + y)), (size_t)nw);
    }
    out.info.nBkgndIndex = info.nBkgndIndex;
    out.info.nBkgndColor = info.nBkgndColor;
    out.info.nJpegQuality = info.nJpegQuality;
    (iDst ? iDst : this)->Transfer(out);
    return true;
}

bool CxImage::Crop(const RECT& rect, CxImage* iDst)
{
    return Crop((long)rect.left, (long)rect.top, (long)rect.right, (long)rect.bottom, iDst);
}

// Swaps row y with row h - 1 - y over whole strides, padding included; an odd height leaves the
// middle row in place. The alpha plane, w bytes a row, is swapped the same way only when
// bFlipAlpha is set, and bFlipSelection has no effect.
bool CxImage::Flip(bool bFlipSelection, bool bFlipAlpha)
{
    (void)bFlipSelection;  // no selection is kept
    if (!IsValid()) {
        SetError("no image to flip");
        return false;
    }
    const DWORD h = GetHeight(), stride = GetEffWidth();
    BYTE* tmp = new (std::nothrow) BYTE[stride];
    if (!tmp) {
        SetError("out of memory");
        return false;
    }
    for (DWORD y = 0; y < h / 2; y++) {
        BYTE* a = GetBits(y);
        BYTE* b = GetBits(h - 1 - y);
        memcpy(tmp, a, stride);
        memcpy(a, b, stride);
        memcpy(b, tmp, stride);
    }
    delete[] tmp;
    if (bFlipAlpha && pAlpha) {
        const DWORD w = GetWidth();
        for (DWORD y = 0; y < h / 2; y++)
            std::swap_ranges(pAlpha + (size_t)y * w, pAlpha + (size_t)(y + 1) * w, pAlpha + (size_t)(h - 1 - y) * w);
    }
    return true;
}
