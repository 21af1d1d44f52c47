// The second output road on the capture thread: the frames composited (filter, captions,
// watermarks) and written as an animated GIF or WebP.
#include "GifThread.h"
#include "LogoPreview.h"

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
    // Drawn on a bitmap of the screen, as the dialog's preview is, so the text has its size
    // and look there.
    HDC screen = ::GetDC(NULL);
    HDC dc = screen ? ::CreateCompatibleDC(screen) : NULL;
    HBITMAP bmp = dc ? ::CreateCompatibleBitmap(screen, W, H) : NULL;
    if (bmp && ::SetDIBits(screen, bmp, 0, H, pImage->GetBits(0), &bi, DIB_RGB_COLORS) == H) {
        HGDIOBJ old = ::SelectObject(dc, bmp);
        LOGFONTW lf = m_txtLogo.lfont;
        lf.lfCharSet = DEFAULT_CHARSET;
        ::DrawTextLogo(dc, lf, m_txtLogo.text, m_txtLogo.fcolor, m_txtLogo.opaque, m_txtLogo.bcolor, m_nTxtLogoPos, W,
                       H);
        ::SelectObject(dc, old);
        ::GetDIBits(screen, bmp, 0, H, pImage->GetBits(0), &bi, DIB_RGB_COLORS);
    }
    if (bmp) ::DeleteObject(bmp);
    if (dc) ::DeleteDC(dc);
    if (screen) ::ReleaseDC(NULL, screen);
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
