// Animated GIF of the composited frames: one octree palette for all frames, libgd's
// in-memory encoder, runs of identical frames merged.
#include "GifThread.h"
#include "OutputFile.h"
#include "Quantizer.h"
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
    for (UINT k = 0; k < nCount; k++) {
        const CxFrame* f = ppFrames[k];
        if (!f || !f->image || !f->image->IsValid() || f->image->GetBpp() != 24) return FALSE;
        if (f->image->GetWidth() != ppFrames[0]->image->GetWidth() ||
            f->image->GetHeight() != ppFrames[0]->image->GetHeight())
            return FALSE;
    }
    return TRUE;
}

BOOL CGifThread::MakeGifPalette(CxFrame* const* ppFrames, UINT nCount, RGBQUAD* pTable) const
{
    CQuantizer q(256, 8);
    for (UINT k = 0; k < nCount; k++)
        if (!q.AddImage(ppFrames[k]->image->GetDIB())) return FALSE;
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
    return TRUE;
}

int CGifThread::WriteGif(LPCWSTR pszPath, CxFrame* const* ppFrames, UINT nCount, BYTE bErrorDiffusion, int nPlayCount)
{
    if (!IsUniformFrameSet(ppFrames, nCount)) {
        Notify(UM_ENCODE_PROGRESS, 100);
        return 0;
    }
    gdImagePtr pal = gdImageCreate(1, 1);
    RGBQUAD* table = (RGBQUAD*)calloc(256, sizeof(RGBQUAD));  // unused entries stay black
    bool ok = pal && table && MakeGifPalette(ppFrames, nCount, table);
    if (ok)
        for (int i = 0; i < 256; i++) gdImageColorAllocate(pal, table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue);

    CArray<FRAME, const FRAME&> frames;
    const float step = 35.0f / nCount;
    for (UINT k = 0; k < nCount && ok; k++) {
        FRAME f = {MakePaletteFrame(*ppFrames[k]->image, table, bErrorDiffusion != 0), ClampDelay(ppFrames[k]->delay),
                   false};
        ok = f.image != NULL;
        if (ok) {
            gdImagePaletteCopy(f.image, pal);
            frames.Add(f);
        }
        const int p = (int)((float)k * step + 60.0f);
        if (p < 95) Notify(UM_ENCODE_PROGRESS, p);
    }
    free(table);
    if (pal) gdImageDestroy(pal);
    if (ok) Notify(UM_ENCODE_PROGRESS, 95);

    // A run of identical frames becomes its first frame showing for the run's time, as long as
    // that time fits the delay field.
    for (INT_PTR j = 1; ok && j < frames.GetSize();) {
        FRAME& prev = frames[j - 1];
        if (gdImageCompare(prev.image, frames[j].image) != 0) {
            j++;
        } else if (prev.delay + frames[j].delay > kMaxGifDelay) {
            frames[j++].bRepeat = true;
        } else {
            prev.delay += frames[j].delay;
            gdImageDestroy(frames[j].image);
            frames.RemoveAt(j);
        }
    }

    CGifStream gif;
    if (ok) {
        int loops = nPlayCount == 0 ? 0 : (nPlayCount == 1 || nPlayCount < 0 ? -1 : nPlayCount - 1);
        if (loops > kMaxGifDelay) loops = kMaxGifDelay;
        for (INT_PTR j = 0; j < frames.GetSize() && gif.m_bOk; j++) {
            int size = 0;
            void* block;
            if (j == 0) {
                block = gdImageGifAnimBeginPtr(frames[0].image, &size, 1, loops);
                gif.Take(block, size);
            }
            // libgd writes only what changed since the previous frame, and fails on a frame
            // where nothing did: a repeat goes whole.
            block = gdImageGifAnimAddPtr(frames[j].image, &size, 0, 0, 0, frames[j].delay, gdDisposalNone,
                                         j > 0 && !frames[j].bRepeat ? frames[j - 1].image : NULL);
            gif.Take(block, size);
        }
        int size = 0;
        void* end = gdImageGifAnimEndPtr(&size);
        gif.Take(end, size);
        ok = gif.m_bOk && WriteNewFile(pszPath, gif.m_data.data(), gif.m_data.size());
    }
    for (INT_PTR j = 0; j < frames.GetSize(); j++) gdImageDestroy(frames[j].image);
    Notify(UM_ENCODE_PROGRESS, 100);
    return ok ? 1 : 0;
}
