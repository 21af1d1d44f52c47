// Animated GIF of the composited frames: one octree palette for all frames, each frame mapped
// straight into a libgd palette picture for libgd's in-memory encoder, runs of identical frames
// merged.
#include "GifThread.h"
#include "OutputFile.h"
#include "Quantizer.h"
#include "ximapalmap.h"
#include <algorithm>
#include <memory>
#include <new>
#include <string.h>
#include <vector>
#include "native_begin.h"
#include <gd.h>
#include "native_end.h"

namespace {

struct FRAME {
    gdImagePtr image;
    int delay;
    bool bRepeat;  // the same picture as the frame before (a run too long to merge)
};

const int kMaxGifDelay = 65535;  // the delay field has 16 bits

int ClampDelay(int d) { return d < 0 ? 0 : (d > kMaxGifDelay ? kMaxGifDelay : d); }

// Collects libgd's blocks; one missing block spoils the whole stream.
class CGifStream {
public:
    void Take(void* block, int size)
    {
        if (!block || size <= 0) {
            m_bOk = false;
        } else if (m_bOk) {
            try {
                m_data.insert(m_data.end(), (const BYTE*)block, (const BYTE*)block + size);
            } catch (const std::bad_alloc&) {
                m_bOk = false;
            }
        }
        if (block) gdFree(block);
    }
    bool m_bOk = true;
    std::vector<BYTE> m_data;
};

// A libgd palette picture of w x h holding the whole table, as the GIF's global map.
gdImagePtr NewPalettePicture(int w, int h, const RGBQUAD* table)
{
    gdImagePtr im = gdImageCreate(w, h);
    if (!im) return NULL;
    for (int i = 0; i < gdMaxColors; i++) {
        im->red[i] = table[i].rgbRed;
        im->green[i] = table[i].rgbGreen;
        im->blue[i] = table[i].rgbBlue;
        im->alpha[i] = gdAlphaOpaque;
        im->open[i] = 0;
    }
    im->colorsTotal = gdMaxColors;
    return im;
}

// The frame (rows top first) mapped onto the table row by row into a palette picture. The
// mapper gives the lowest index of equal entries, as libgd's nearest colour would.
gdImagePtr MakePaletteFrame(const CxImage& src, const RGBQUAD* table, CxPaletteMapper& mapper)
{
    const int w = (int)src.GetWidth(), h = (int)src.GetHeight();
    gdImagePtr im = NewPalettePicture(w, h, table);
    if (!im) return NULL;
    mapper.Restart();
    for (int y = 0; y < h; y++) mapper.MapRow(src.GetBits((DWORD)y), 3, im->pixels[y]);
    return im;
}

// Whether two palette pictures of one size and palette show the same (the mapper never gives
// two indices of one colour, so the same colours are the same indices).
bool SamePixels(gdImagePtr a, gdImagePtr b)
{
    for (int y = 0; y < gdImageSY(a); y++)
        if (memcmp(a->pixels[y], b->pixels[y], (size_t)gdImageSX(a)) != 0) return false;
    return true;
}

// The smallest rectangle (x0, y0)-(x1, y1) holding every pixel where the second picture differs
// from the first: what libgd would cut a frame to against the one before. false when none does.
bool ChangedRect(gdImagePtr a, gdImagePtr b, int& x0, int& y0, int& x1, int& y1)
{
    const int w = gdImageSX(b), h = gdImageSY(b);
    for (y0 = 0; y0 < h && !memcmp(a->pixels[y0], b->pixels[y0], (size_t)w); y0++) {}
    if (y0 == h) return false;
    for (y1 = h - 1; !memcmp(a->pixels[y1], b->pixels[y1], (size_t)w); y1--) {}
    x0 = w;
    x1 = -1;
    for (int y = y0; y <= y1; y++) {
        const unsigned char *p = a->pixels[y], *q = b->pixels[y];
        int l = 0, r = w - 1;
        while (l < x0 && p[l] == q[l]) l++;
        while (r > x1 && p[r] == q[r]) r--;
        x0 = std::min(x0, l);
        x1 = std::max(x1, r);
    }
    return true;
}

// The part (x, y, w, h) of a palette picture as a picture of its own with the same palette.
gdImagePtr CropPicture(gdImagePtr src, int x, int y, int w, int h)
{
    gdImagePtr im = gdImageCreate(w, h);
    if (!im) return NULL;
    memcpy(im->red, src->red, sizeof(im->red));
    memcpy(im->green, src->green, sizeof(im->green));
    memcpy(im->blue, src->blue, sizeof(im->blue));
    memcpy(im->alpha, src->alpha, sizeof(im->alpha));
    memcpy(im->open, src->open, sizeof(im->open));
    im->colorsTotal = src->colorsTotal;
    for (int r = 0; r < h; r++) memcpy(im->pixels[r], src->pixels[y + r] + x, (size_t)w);
    return im;
}

}  // namespace

BOOL CGifThread::IsUniformFrameSet(CxFrame* const* ppFrames, UINT nCount)
{
    if (!ppFrames || nCount == 0) return FALSE;
    const CxImage* first = ppFrames[0] ? ppFrames[0]->image : NULL;
    if (!first) return FALSE;
    for (UINT k = 0; k < nCount; k++)
        if (!IsOutputFrame(ppFrames[k], (int)first->GetWidth(), (int)first->GetHeight())) return FALSE;
    return TRUE;
}

BOOL CGifThread::IsOutputFrame(const CxFrame* f, int w, int h)
{
    return f && f->image && f->image->IsValid() && f->image->GetBpp() == 24 && (int)f->image->GetWidth() == w &&
           (int)f->image->GetHeight() == h;
}

BOOL CGifThread::MakeGifPalette(CxFrame* const* ppFrames, UINT nCount, RGBQUAD* pTable) const
{
    CFrameArrayFeed feed(ppFrames, nCount);
    int w = 0, h = 0;
    return MakeGifPalette(feed, pTable, &w, &h);
}

BOOL CGifThread::MakeGifPalette(CFrameFeed& feed, RGBQUAD* pTable, int* pWidth, int* pHeight) const
{
    CQuantizer q(256, 8);
    int w = -1, h = -1;
    feed.Rewind();
    const CxFrame* f = NULL;
    while (feed.Next(&f)) {
        if (w < 0 && f && f->image) {
            w = (int)f->image->GetWidth();
            h = (int)f->image->GetHeight();
        }
        if (!IsOutputFrame(f, w, h) || !q.AddImage(f->image->GetDIB())) return FALSE;
    }
    if (w < 0) return FALSE;
    q.FillPalette(pTable);
    // White background: the brightest of the first 255 entries becomes pure white.
    if (m_bWhiteBk) {
        int best = -1, bestSum = 0;
        for (int i = 0; i < 255; i++) {
            const int sum = pTable[i].rgbRed + pTable[i].rgbGreen + pTable[i].rgbBlue;
            if (sum > bestSum) {
                bestSum = sum;
                best = i;
            }
        }
        if (best >= 0) pTable[best].rgbRed = pTable[best].rgbGreen = pTable[best].rgbBlue = 255;
    }
    *pWidth = w;
    *pHeight = h;
    return TRUE;
}

int CGifThread::WriteGif(LPCWSTR pszPath, CxFrame* const* ppFrames, UINT nCount, BYTE bErrorDiffusion, int nPlayCount)
{
    if (!IsUniformFrameSet(ppFrames, nCount)) {
        Notify(UM_ENCODE_PROGRESS, 100);
        return 0;
    }
    CFrameArrayFeed feed(ppFrames, nCount);
    return WriteGif(pszPath, feed, bErrorDiffusion, nPlayCount);
}

int CGifThread::WriteGif(LPCWSTR pszPath, CFrameFeed& feed, BYTE bErrorDiffusion, int nPlayCount)
{
    const UINT nCount = feed.Count();
    RGBQUAD* table = (RGBQUAD*)calloc(256, sizeof(RGBQUAD));  // unused entries stay black
    // One palette for the whole animation, from a first reading of the frames.
    int w = -1, h = -1;
    bool ok = table && nCount > 0 && MakeGifPalette(feed, table, &w, &h);
    std::unique_ptr<CxPaletteMapper> mapper;  // one for all frames: the colours it has found stay known
    try {
        if (ok) mapper.reset(new CxPaletteMapper(table, w, bErrorDiffusion != 0));
    } catch (const std::bad_alloc&) {
        ok = false;
    }

    // The second reading: each frame mapped onto the palette and written as soon as the next
    // one shows it is not repeated. A run of identical frames becomes its first frame showing
    // for the run's time, as long as that time fits the delay field.
    CGifStream gif;
    const int loops = nPlayCount == 0 ? 0 : (nPlayCount == 1 || nPlayCount < 0 ? -1 : std::min(nPlayCount - 1, kMaxGifDelay));
    FRAME written = {NULL, 0, false}, pending = {NULL, 0, false};
    auto emit = [&] {
        int size = 0;
        void* block;
        if (!written.image) {
            block = gdImageGifAnimBeginPtr(pending.image, &size, 1, loops);
            gif.Take(block, size);
        }
        // Only the rectangle that changed since the frame before goes in, cut here as libgd
        // would cut it given that frame; a repeat (nothing changed) goes whole.
        gdImagePtr part = NULL;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (written.image && !pending.bRepeat && ChangedRect(written.image, pending.image, x0, y0, x1, y1) &&
            (x0 > 0 || y0 > 0 || x1 < gdImageSX(pending.image) - 1 || y1 < gdImageSY(pending.image) - 1)) {
            part = CropPicture(pending.image, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
            if (!part) gif.m_bOk = false;
        } else {
            x0 = y0 = 0;
        }
        if (gif.m_bOk) {
            block = gdImageGifAnimAddPtr(part ? part : pending.image, &size, 0, x0, y0, pending.delay, gdDisposalNone,
                                         NULL);
            gif.Take(block, size);
        }
        if (part) gdImageDestroy(part);
        if (written.image) gdImageDestroy(written.image);
        written = pending;
        pending.image = NULL;
    };
    const float step = nCount ? (95.0f - (float)feed.m_nFirstPercent) / nCount : 0.0f;
    if (ok) feed.Rewind();
    const CxFrame* f = NULL;
    for (UINT k = 0; ok && feed.Next(&f); k++) {
        ok = IsOutputFrame(f, w, h) != FALSE;
        FRAME cur = {ok ? MakePaletteFrame(*f->image, table, *mapper) : NULL, ok ? ClampDelay(f->delay) : 0,
                     false};
        ok = cur.image != NULL;
        if (ok) {
            if (!pending.image) {
                pending = cur;
            } else if (!SamePixels(pending.image, cur.image)) {
                emit();
                pending = cur;
            } else if (pending.delay + cur.delay > kMaxGifDelay) {
                emit();
                cur.bRepeat = true;
                pending = cur;
            } else {
                pending.delay += cur.delay;
                gdImageDestroy(cur.image);
            }
            ok = gif.m_bOk;
        }
        const int p = (int)((float)k * step + (float)feed.m_nFirstPercent);
        if (p < 95) Notify(UM_ENCODE_PROGRESS, p);
    }
    free(table);
    mapper.reset();
    if (ok) Notify(UM_ENCODE_PROGRESS, 95);
    if (ok && pending.image) emit();
    if (ok) {
        int size = 0;
        void* end = gdImageGifAnimEndPtr(&size);
        gif.Take(end, size);
        ok = gif.m_bOk && WriteNewFile(pszPath, gif.m_data.data(), gif.m_data.size());
    }
    if (written.image) gdImageDestroy(written.image);
    if (pending.image) gdImageDestroy(pending.image);
    Notify(UM_ENCODE_PROGRESS, 100);
    return ok ? 1 : 0;
}
