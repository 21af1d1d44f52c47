#include "GifJudge.h"
#include "GifThread.h"
#include "PictureEx.h"
#include "TovrelUtil.h"
#include "WebpReader.h"
#include "ximamemory.h"
#include <webp/decode.h>

namespace {

// What each frame costs beside its pixels while it is read: its record, its one-image GIF's
// header, a slide of the strip.
const unsigned long long kFrameOverhead = 1024;

}  // namespace

GifJudgement JudgeGif(const BYTE* pData, DWORD nSize, BOOL bAnimation, int nWidth, int nHeight)
{
    GifJudgement j = {};
    const GifVerdict verdict = GifReadLayout(pData, nSize, &j.layout);
    if (verdict == GIFREAD_NOT_GIF) {
        j.answer = GIFANSWER_NOT_GIF;
        return j;
    }
    const GifLayout& l = j.layout;
    // Every frame whole, its codes all known and giving all of its pixels: what no reader could
    // draw alike is refused before anything else is said of the file.
    if (verdict != GIFREAD_WHOLE || !GifFramesDecodeWhole(pData, nSize, l)) {
        j.answer = GIFANSWER_DAMAGED;
        return j;
    }
    if (!IsFrameSizeAllowed(l.width, l.height)) {
        j.answer = GIFANSWER_TOO_LARGE;
        return j;
    }
    if (bAnimation && l.frames < 2) {
        j.answer = GIFANSWER_ONE_FRAME;
        return j;
    }
    // Frames are played on a screen of at most CPictureEx::kMaxScreenPixels; a still is read whole.
    const SIZE played = l.frames > 1 ? CPictureEx::FrameSizeFor((int)l.width, (int)l.height)
                                     : SIZE{(LONG)l.width, (LONG)l.height};
    j.frame = nWidth > 0 && nHeight > 0 ? SIZE{nWidth, nHeight} : played;
    // The frames kept; the readers' working pictures (the screen, the canvas, a copy of it and the
    // picture being taken); one frame decoded whole, as a picture decoder holds it; the file's
    // bytes as read and as cut into frames.
    j.need = (unsigned long long)l.frames * (CGifThread::FrameStoreBytes(j.frame.cx, j.frame.cy) + kFrameOverhead +
                                             GifFirstBlock(l.header.gctSize)) +
             4 * CGifThread::FrameStoreBytes(played.cx, played.cy) + 4 * l.largestFrame + 2ull * nSize;
    j.answer = CxFitsMemoryBudget(j.need) ? GIFANSWER_TAKEN : GIFANSWER_NO_MEMORY;
    return j;
}

GifJudgement JudgeGifFile(LPCTSTR pszPath, BOOL bAnimation, int nWidth, int nHeight)
{
    const uint8_t* data = NULL;
    size_t size = 0;
    if (!ReadWholeFile(pszPath, &data, &size) || size > CXIMAGE_MAX_FILE_SIZE) {
        WebPFree((void*)data);
        GifJudgement j = {};
        j.answer = GIFANSWER_DAMAGED;
        return j;
    }
    const GifJudgement j = JudgeGif(data, (DWORD)size, bAnimation, nWidth, nHeight);
    WebPFree((void*)data);
    return j;
}
