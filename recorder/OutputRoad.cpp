// The second output road on the capture thread: the frames composited (filter, captions,
// watermarks) and written as an animated GIF or WebP.
#include "GifThread.h"
#include "LogoPreview.h"
#include "ximamemory.h"
#include <string.h>

void CGifThread::DrawTextLogo(CxImage* pImage)
{
    if (!m_bTxtLogo || !m_txtLogo.text[0] || !pImage || !pImage->IsValid() || pImage->GetBpp() != 24) return;
    const int W = (int)pImage->GetWidth(), H = (int)pImage->GetHeight();
    if ((((DWORD)W * 3 + 3) & ~3u) != pImage->GetEffWidth()) return;
    // Drawn into a 24-bit DIB section that holds the frame's own rows: whatever the screen's
    // depth, every byte the text does not touch stays as it was.
    void* bits = NULL;
    HBITMAP bmp = CreateImageRowsDib(W, H, &bits);
    HDC dc = bmp && bits ? ::CreateCompatibleDC(NULL) : NULL;
    if (dc) {
        const size_t size = (size_t)pImage->GetEffWidth() * (size_t)H;
        memcpy(bits, pImage->GetBits(0), size);
        HGDIOBJ old = ::SelectObject(dc, bmp);
        LOGFONTW lf = m_txtLogo.lfont;
        lf.lfCharSet = DEFAULT_CHARSET;
        ::DrawTextLogo(dc, lf, m_txtLogo.text, m_txtLogo.fcolor, m_txtLogo.opaque, m_txtLogo.bcolor, m_nTxtLogoPos, W,
                       H);
        ::GdiFlush();
        ::SelectObject(dc, old);
        memcpy(pImage->GetBits(0), bits, size);
        ::DeleteDC(dc);
    }
    if (bmp) ::DeleteObject(bmp);
}

void CGifThread::CompositeForOutput(int nFilterIndex)
{
    ClearOutFrames();
    LoadFilterTable(nFilterIndex);
    CompositeFrames();
}

namespace {

// The included frames composited one at a time: each copy is dropped when the next is asked
// for, so a road holds one finished frame, not all of them. The compositor's progress (0-59)
// is posted on the first pass when asked for.
class CCompositeFeed : public CFrameFeed {
public:
    CCompositeFeed(CGifThread& thread, bool bProgress)
        : m_thread(thread), m_bProgress(bProgress), m_nPass(0), m_i(0), m_w(0), m_h(0), m_w0(0), m_h0(0), m_nCount(0)
    {
        m_frame.image = NULL;
        m_frame.delay = 0;
        for (INT_PTR i = 0; i < thread.m_frames.GetSize(); i++)
            if (thread.m_frames[i] && thread.m_frames[i]->image && thread.m_frames[i]->image->GetFlags()) m_nCount++;
        thread.BeginComposite(m_w0, m_h0);
        Rewind();
    }
    ~CCompositeFeed() override
    {
        Drop();
        m_thread.EndComposite();
    }
    UINT Count() const override { return m_nCount; }
    void Rewind() override
    {
        Drop();
        m_nPass++;
        m_i = 0;
        m_w = m_w0;
        m_h = m_h0;
    }
    BOOL Next(const CxFrame** ppFrame) override
    {
        Drop();
        const INT_PTR n = m_thread.m_frames.GetSize();
        const float step = n > 0 ? 60.0f / (float)n : 0.0f;
        while (m_i < n && m_w >= 4 && m_h >= 4) {
            const INT_PTR i = m_i++;
            const CxFrame* f = m_thread.m_frames[i];
            const bool included = f && f->image && f->image->GetFlags();
            CxImage* img = included ? m_thread.CompositeFrame(i, m_w, m_h) : NULL;
            const int p = (int)((float)i * step);
            if (m_bProgress && m_nPass == 1 && p < 60) m_thread.Notify(UM_ENCODE_PROGRESS, p);
            if (!included) continue;
            m_frame.image = img;
            m_frame.delay = f->delay;
            *ppFrame = img ? &m_frame : NULL;
            return TRUE;
        }
        return FALSE;
    }

private:
    void Drop()
    {
        delete m_frame.image;
        m_frame.image = NULL;
    }
    CGifThread& m_thread;
    bool m_bProgress;
    int m_nPass;
    INT_PTR m_i;
    int m_w, m_h, m_w0, m_h0;
    UINT m_nCount;
    CxFrame m_frame;
};

}  // namespace

int CGifThread::RunOutputRoad(int nFilterIndex, int nRoad)
{
    ClearOutFrames();
    LoadFilterTable(nFilterIndex);
    // The GIF reads its frames twice (the palette, then the file): the compositor's progress
    // comes with the first reading. The WebP reads them once, its progress from the start.
    CCompositeFeed feed(*this, nRoad == OUTPUT_GIF);
    if (nRoad != OUTPUT_GIF) feed.m_nFirstPercent = 0;
    return nRoad == OUTPUT_GIF ? WriteGif(m_szOutFile, feed, GIF_ERROR_DIFFUSION, 0) : WriteWebPFrames(m_szOutFile, feed);
}

unsigned long long CGifThread::OutputNeedBytes(float fScale, int nRoad, BOOL bComposite) const
{
    int w = 0, h = 0;
    GetOutputSize(fScale, w, h);
    unsigned long long n = 0;
    for (INT_PTR i = 0; i < m_frames.GetSize(); i++)
        if (m_frames[i]->image && m_frames[i]->image->GetFlags()) n++;
    const unsigned long long canvas = (unsigned long long)w * h * 4;
    // The encoder's canvases and one frame on its way (a full-size copy, then the output size).
    unsigned long long need = canvas * OUTPUT_ENCODER_CANVASES +
                              FrameStoreBytes(m_rcCapture.right - m_rcCapture.left, m_rcCapture.bottom - m_rcCapture.top);
    // The compositor's finished frame; the GIF writer's three palette pictures (the frame
    // written last, the one waiting for its time, the new one) and the file it assembles.
    if (bComposite) need += FrameStoreBytes(w, h);
    if (nRoad == OUTPUT_GIF) need += 3 * (unsigned long long)w * h + n * (unsigned long long)w * h;
    return need;
}
