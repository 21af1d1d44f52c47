// The second output road on the capture thread: the frames composited (filter, captions,
// watermarks) and written as an animated GIF or WebP.
#include "CompositeFeed.h"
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

int CGifThread::RunOutputRoad(int nFilterIndex, int nRoad)
{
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
    const unsigned long long canvas = (unsigned long long)w * h * 4;
    // The encoder's canvases and one frame on its way (a full-size copy, then the output size).
    unsigned long long need = canvas * OUTPUT_ENCODER_CANVASES +
                              FrameStoreBytes(m_rcCapture.right - m_rcCapture.left, m_rcCapture.bottom - m_rcCapture.top);
    // The compositor's finished frame; the GIF writer's three palette pictures (the frame
    // written last, the one waiting for its time, the new one) and the file it assembles.
    if (bComposite) need += FrameStoreBytes(w, h);
    if (nRoad != OUTPUT_GIF) return need;
    unsigned long long n = 0;  // the included frames
    for (INT_PTR i = 0; i < m_frames.GetSize(); i++)
        if (m_frames[i]->image && m_frames[i]->image->GetFlags()) n++;
    return need + (3 + n) * (unsigned long long)w * h;
}
