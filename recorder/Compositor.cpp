// The second output road's first half: the included frames with the lookup-table filter, the
// captions and the watermarks burnt in, at the output size, rows top first.
#include "CompositeFeed.h"
#include "Caption.h"
#include "FilterTable.h"
#include "TovrelUtil.h"
#include "WatermarkImage.h"
#include <new>
#include <stdarg.h>
#include <stdio.h>

BOOL CGifThread::LoadFilterTable(int nIndex) { return ::LoadFilterTable(nIndex, &m_pFilterTable); }

void CGifThread::ApplyFilterTable(CxImage* pImage) { ::ApplyFilterTable(pImage, m_pFilterTable); }

void CGifThread::DrawCaptions(CxImage* pImage, int nFrame)
{
    for (POSITION pos = theCaptionList.GetHeadPosition(); pos;) {
        const CAPTION* c = (const CAPTION*)theCaptionList.GetNext(pos);
        if (c && c->Covers(nFrame)) c->DrawOnImage(pImage);
    }
}

void CGifThread::MeasureTextLogo(int* pWidth, int* pHeight)
{
    if (!m_bTxtLogo) return;
    HDC screen = ::GetDC(NULL);
    HDC dc = screen ? ::CreateCompatibleDC(screen) : NULL;
    if (!dc) {
        if (screen) ::ReleaseDC(NULL, screen);
        return;
    }
    HFONT font = ::CreateFontIndirectW(&m_txtLogo.lfont);
    HGDIOBJ old = font ? ::SelectObject(dc, font) : NULL;
    m_txtLogo.align = 1;
    RECT r = {0, 0, 0, 0};
    ::DrawTextW(dc, m_txtLogo.text, -1, &r, DT_CALCRECT | DT_NOPREFIX);
    if (old) ::SelectObject(dc, old);
    if (font) ::DeleteObject(font);
    ::DeleteDC(dc);
    ::ReleaseDC(NULL, screen);
    if (pWidth) *pWidth = r.right - r.left;
    if (pHeight) *pHeight = r.bottom - r.top;
}

// The image watermark at its width, or NULL (switched off, missing, unreadable or of a size
// the kit cannot hold).
static CxImage* LoadLogo(LPCWSTR pszFile, int nWidth)
{
    CxImage* picture = LoadWatermarkImage(pszFile);
    CxImage* logo = picture ? FitWatermarkImage(*picture, nWidth) : NULL;
    delete picture;
    return logo;
}

void CGifThread::BeginComposite(int& w, int& h)
{
    delete m_pLogoImage;
    m_pLogoImage = m_bImgLogo ? LoadLogo(m_szImgLogoFile, m_nImgLogoSize) : NULL;
    // The text watermark is measured here and drawn onto each finished frame.
    int txtWidth = 20, txtHeight = 15;
    if (m_bTxtLogo) MeasureTextLogo(&txtWidth, &txtHeight);
    // Every frame goes to the output size as the first road's frames do.
    GetOutputSize(m_fScale, w, h);
}

void CGifThread::EndComposite()
{
    delete m_pLogoImage;
    m_pLogoImage = NULL;
}

CxImage* CGifThread::CompositeFrame(INT_PTR i, int w, int h)
{
    // A side below 4 pixels leaves nothing once cut to a multiple of 4.
    const CxFrame* f = i >= 0 && i < m_frames.GetSize() ? m_frames[i] : NULL;
    if (w < 4 || h < 4 || !f || !f->image || f->image->GetFlags() == 0) return NULL;
    CxImage* img = new (std::nothrow) CxImage(*f->image, true, true, true);
    bool ok = img && img->IsValid();
    if (ok) {
        ApplyFilterTable(img);
        DrawCaptions(img, (int)i + 1);
        ok = FitToOutputSize(img);
    }
    // Flush in the corner the watermark dialog shows (a stored corner outside 0..3 is top left
    // there too).
    if (ok && m_pLogoImage) MixWatermark(img, *m_pLogoImage, m_nImgLogoPos);
    if (ok) DrawTextLogo(img);
    if (ok) ok = img->Flip(false, true);
    if (!ok) {
        delete img;
        return NULL;
    }
    img->SetTransIndex(-1);
    return img;
}

CCompositeFeed::CCompositeFeed(CGifThread& thread, bool bProgress)
    : m_thread(thread), m_bProgress(bProgress), m_nPass(1), m_i(0), m_w(0), m_h(0), m_nCount(0)
{
    m_frame.image = NULL;
    m_frame.delay = 0;
    for (INT_PTR i = 0; i < thread.m_frames.GetSize(); i++)
        if (thread.m_frames[i] && thread.m_frames[i]->image && thread.m_frames[i]->image->GetFlags()) m_nCount++;
    thread.BeginComposite(m_w, m_h);
}

CCompositeFeed::~CCompositeFeed()
{
    Drop();
    m_thread.EndComposite();
}

void CCompositeFeed::Rewind()
{
    Drop();
    // A writer rewinds before its first reading too: that one is still the first.
    if (m_i > 0) m_nPass++;
    m_i = 0;
}

BOOL CCompositeFeed::Next(const CxFrame** ppFrame)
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

void CCompositeFeed::Drop()
{
    delete m_frame.image;
    m_frame.image = NULL;
}

int WriteDebugLog(const char* pszFormat, ...)
{
    HANDLE h = ::CreateFileA("C:\\MyProjects\\unicode_glimbrook\\pindrel.log", FILE_APPEND_DATA, FILE_SHARE_READ, NULL,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) return 0;
    char msg[96];
    va_list ap;
    va_start(ap, pszFormat);
    vsnprintf(msg, sizeof(msg), pszFormat ? pszFormat : "", ap);
    va_end(ap);
    char line[128];
    const int len = snprintf(line, sizeof(line), "%s\n", msg);
    DWORD done = 0;
    ::WriteFile(h, line, (DWORD)len, &done, NULL);
    return ::CloseHandle(h) ? 0 : -1;
}
