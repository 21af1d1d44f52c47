// The second output road on the capture thread: the frames composited (filter, captions,
// watermarks) and written as an animated GIF or WebP.
#include "GifThread.h"
#include "LogoPreview.h"
#include <string.h>

void CGifThread::DrawTextLogo(CxImage* pImage)
{
    if (!m_bTxtLogo || !m_txtLogo.text[0] || !pImage || !pImage->IsValid() || pImage->GetBpp() != 24) return;
    const int W = (int)pImage->GetWidth(), H = (int)pImage->GetHeight();
    BITMAPINFO bi;
    ZeroMemory(&bi, sizeof(bi));
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = W;
    bi.bmiHeader.biHeight = H;  // bottom-up, 24 bits: the image's own rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    if ((((DWORD)W * 3 + 3) & ~3u) != pImage->GetEffWidth()) return;
    // Drawn into a 24-bit DIB section that holds the frame's own rows: whatever the screen's
    // depth, every byte the text does not touch stays as it was.
    void* bits = NULL;
    HBITMAP bmp = ::CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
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
    ClearOutFrames();
    LoadFilterTable(nFilterIndex);
    CompositeFrames();
    const UINT n = (UINT)m_outFrames.GetSize();
    const int ok = nRoad == OUTPUT_GIF ? WriteGif(m_szOutFile, m_outFrames.GetData(), n, GIF_ERROR_DIFFUSION, 0)
                                       : WriteWebPFrames(m_szOutFile, m_outFrames.GetData(), n);
    // The writers leave nothing the next run needs.
    ClearOutFrames();
    return ok;
}
