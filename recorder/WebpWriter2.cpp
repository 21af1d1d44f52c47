// Lossy animated WebP of the composited frames (already at the output size, rows top first).
#include "GifThread.h"
#include "OutputFile.h"
#include <webp/encode.h>
#include <webp/mux.h>

// Frames that IsUniformFrameSet rejects are handed to the feed with a count of zero.
int CGifThread::WriteWebPFrames(LPCWSTR pszPath, CxFrame* const* ppFrames, UINT nCount)
{
    CFrameArrayFeed feed(ppFrames, IsUniformFrameSet(ppFrames, nCount) ? nCount : 0);
    return WriteWebPFrames(pszPath, feed);
}

int CGifThread::WriteWebPFrames(LPCWSTR pszPath, CFrameFeed& feed)
{
    WebPData output;
    WebPDataInit(&output);
    WebPAnimEncoderOptions options;
    WebPConfig config;
    WebPPicture picture;
    // An initialisation failure returns 0 before any progress is sent.
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config) || !WebPPictureInit(&picture)) return 0;
    options.allow_mixed = 1;
    config.thread_level = 0;
    config.lossless = 0;

    const UINT nCount = feed.Count();
    bool ok = nCount > 0;
    WebPAnimEncoder* enc = NULL;
    int timestamp = 0, w = -1, h = -1;
    // Progress runs from m_nFirstPercent toward 95. For example, a first percent of 15 and 40
    // frames give a step of (95 - 15) / 40 = 2, so frame i reports 15 + 2i.
    const float step = nCount ? (95.0f - (float)feed.m_nFirstPercent) / nCount : 0.0f;
    feed.Rewind();
    const CxFrame* f = NULL;
    for (UINT i = 0; ok && feed.Next(&f); i++) {
        // The first frame with an image fixes w and h, and IsOutputFrame checks every frame
        // against them.
        if (w < 0 && f && f->image) {
            w = (int)f->image->GetWidth();
            h = (int)f->image->GetHeight();
        }
        ok = IsOutputFrame(f, w, h) != FALSE;
        if (!ok) break;
        CxImage* img = f->image;
        picture.use_argb = 1;
        picture.width = (int)img->GetWidth();
        picture.height = (int)img->GetHeight();
        ok = WebPPictureImportBGR(&picture, img->GetBits(0), (int)img->GetEffWidth()) != 0;
        // The encoder is created on the first frame, at that frame's size.
        if (ok && !enc) ok = (enc = WebPAnimEncoderNew(picture.width, picture.height, &options)) != NULL;
        if (ok) ok = WebPAnimEncoderAdd(enc, &picture, timestamp, &config) != 0;
        // The delay is multiplied by 10 to give the encoder's millisecond timestamps. A negative
        // delay counts as zero.
        timestamp += (f->delay > 0 ? f->delay : 0) * 10;
        // The same picture struct is filled and freed again for each frame.
        WebPPictureFree(&picture);
        const int p = (int)((float)i * step + (float)feed.m_nFirstPercent);
        if (p < 95) Notify(UM_ENCODE_PROGRESS, p);
    }
    // The final Add with no picture gives the last frame its end time. When no frame was added,
    // enc is NULL and nothing is assembled.
    ok = ok && enc && WebPAnimEncoderAdd(enc, NULL, timestamp, NULL) && WebPAnimEncoderAssemble(enc, &output);
    WebPAnimEncoderDelete(enc);
    if (ok) ok = WriteNewFile(pszPath, output.bytes, output.size) != FALSE;
    WebPDataClear(&output);
    // Progress 100 is sent even when encoding or writing failed.
    Notify(UM_ENCODE_PROGRESS, 100);
    return ok ? 1 : 0;
}
