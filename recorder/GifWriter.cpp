// Animated GIF of the composited frames: one octree palette for all frames, libgd's
// in-memory encoder, runs of identical frames merged.
#include "GifThread.h"
#include "OutputFile.h"
#include "Quantizer.h"
#include <algorithm>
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

// The frame's picture as a libgd palette image on table: upright, mapped onto the table with
// the kit and handed over as a GIF. NULL when a step fails.
gdImagePtr MakePaletteFrame(const CxImage& src, RGBQUAD* table, bool bErrorDiffusion)
{
    CxImage copy(src, true, false, false);
    if (!copy.IsValid() || !copy.Flip(false, false) || !copy.DecreaseBpp(8, bErrorDiffusion, table, 0)) return NULL;
    BYTE* gif = NULL;
    int32_t size = 0;
    if (!copy.Encode(gif, size, CXIMAGE_FORMAT_GIF)) return NULL;
    gdImagePtr im = gdImageCreateFromGifPtr(size, gif);
    CxImage::FreeMemory(gif);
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
    gdImagePtr pal = gdImageCreate(1, 1);
    RGBQUAD* table = (RGBQUAD*)calloc(256, sizeof(RGBQUAD));  // unused entries stay black
    // One palette for the whole animation, from a first reading of the frames.
    int w = -1, h = -1;
    bool ok = pal && table && nCount > 0 && MakeGifPalette(feed, table, &w, &h);
    if (ok)
        for (int i = 0; i < 256; i++) gdImageColorAllocate(pal, table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue);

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
        // libgd writes only what changed since the previous frame, and fails on a frame where
        // nothing did: a repeat goes whole.
        block = gdImageGifAnimAddPtr(pending.image, &size, 0, 0, 0, pending.delay, gdDisposalNone,
                                     written.image && !pending.bRepeat ? written.image : NULL);
        gif.Take(block, size);
        if (written.image) gdImageDestroy(written.image);
        written = pending;
        pending.image = NULL;
    };
    const float step = nCount ? (95.0f - (float)feed.m_nFirstPercent) / nCount : 0.0f;
    if (ok) feed.Rewind();
    const CxFrame* f = NULL;
    for (UINT k = 0; ok && feed.Next(&f); k++) {
        ok = IsOutputFrame(f, w, h) != FALSE;
        FRAME cur = {ok ? MakePaletteFrame(*f->image, table, bErrorDiffusion != 0) : NULL, ok ? ClampDelay(f->delay) : 0,
                     false};
        ok = cur.image != NULL;
        if (ok) {
            gdImagePaletteCopy(cur.image, pal);
            if (!pending.image) {
                pending = cur;
            } else if (gdImageCompare(pending.image, cur.image) != 0) {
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
    if (ok) Notify(UM_ENCODE_PROGRESS, 95);
    if (ok && pending.image) emit();
    if (ok) {
        int size = 0;
        void* end = gdImageGifAnimEndPtr(&size);
        gif.Take(end, size);
        ok = gif.m_bOk && WriteNewFile(pszPath, gif.m_data.data(), gif.m_data.size());
    }
    if (pal) gdImageDestroy(pal);
    if (written.image) gdImageDestroy(written.image);
    if (pending.image) gdImageDestroy(pending.image);
    Notify(UM_ENCODE_PROGRESS, 100);
    return ok ? 1 : 0;
}
