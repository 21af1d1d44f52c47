// The recording window's output roads: the WebP straight from the frames, or through the
// compositor when something is drawn into them; the GIF always through the compositor.
#include "TovrelDlg.h"
#include "TovrelApp.h"
#include "BorderPanels.h"
#include "Caption.h"
#include "PreviewDlg.h"
#include "TovrelUtil.h"
#include "ximamemory.h"
#include "WatermarkImage.h"

BOOL CTovrelDlg::NeedsCompositing() const
{
    if (theApp.m_nFilterIndex > 0) return TRUE;
    if (theApp.m_bImgLogo && IsWatermarkImageReadable(theApp.m_szImgLogoFile)) return TRUE;
    if (theApp.m_bTxtLogo && theApp.m_szLogoText[0]) return TRUE;
    const int n = m_gifThread.GetFrameCount();
    for (POSITION pos = theCaptionList.GetHeadPosition(); pos;) {
        const CAPTION* c = (const CAPTION*)theCaptionList.GetNext(pos);
        if (!c) continue;
        const int last = c->nEndFrame < n ? c->nEndFrame : n;
        for (int i = c->nStartFrame < 1 ? 1 : c->nStartFrame; i <= last; i++) {
            const CxImage* img = m_gifThread.GetFrameImage(i);
            if (img && img->GetFlags()) return TRUE;
        }
    }
    return FALSE;
}

BOOL CTovrelDlg::StartOutput(LPCWSTR pszPath, int nRoad, BOOL bComposite)
{
    m_gifThread.SetOutput(theApp.m_fOutputScale, pszPath, theApp.m_nOutputOption, theApp.m_bWhiteBk);
    m_gifThread.SetImageWatermark(theApp.m_bImgLogo, theApp.m_nImgLogoPos, theApp.m_nImgLogoSize, theApp.m_szImgLogoFile);
    CDC* pDC = GetDC();
    int height = -::MulDiv(theApp.m_nLogoFontSize, pDC ? pDC->GetDeviceCaps(LOGPIXELSY) : 96, 72);
    if (pDC) ReleaseDC(pDC);
    m_gifThread.SetTextWatermark(theApp.m_bTxtLogo, theApp.m_nTxtLogoPos, theApp.m_clrLogo, theApp.m_clrLogoBk, height,
                                 theApp.m_bLogoBold, theApp.m_bLogoItalic, theApp.m_bLogoBk, theApp.m_szLogoText,
                                 theApp.m_szLogoFontName);
    const BOOL bPlain = nRoad == OUTPUT_WEBP && !bComposite;
    const BOOL bPosted = bPlain ? m_gifThread.PostCommand(UM_ENCODE, theApp.m_nFilterIndex, theApp.m_bLossless)
                                : m_gifThread.PostCommand(UM_ENCODE_OUTPUT, theApp.m_nFilterIndex, nRoad);
    if (!bPosted) return FALSE;
    m_nRoad = nRoad;
    m_nState = 3;
    // The bottom panel shows this encode's progress from 0, not where the last one ended.
    if (m_pBottomDlg) {
        m_pBottomDlg->m_nPercent = 0;
        m_pBottomDlg->Invalidate();
    }
    return TRUE;
}

BOOL CTovrelDlg::OutputFits(int nRoad, BOOL bComposite)
{
    const unsigned long long need = m_gifThread.OutputNeedBytes(theApp.m_fOutputScale, nRoad, bComposite);
    const unsigned long long budget = CxMemoryBudget();
    if (need <= budget) return TRUE;
    ShowMemoryMessage(IDS_NO_MEMORY_GENERATE, need, budget);
    return FALSE;
}

void CTovrelDlg::GenerateGif()
{
    if (IsBusy() || !m_pGifPreviewDlg || !m_pGifPreviewDlg->m_hWnd) return;
    if (!OutputFits(OUTPUT_GIF, TRUE)) return;
    // The shown GIF is given up for the new one.
    m_pGifPreviewDlg->ShowWindow(SW_HIDE);
    if (!m_pGifPreviewDlg->NewTempName()) {
        AfxMessageBox(IDS_GIF_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    StartOutput(m_pGifPreviewDlg->m_strPath, OUTPUT_GIF, TRUE);
}

void CTovrelDlg::OnGifDone(BOOL bWritten)
{
    if (!m_pGifPreviewDlg || !m_pGifPreviewDlg->m_hWnd) return;
    if (!bWritten) {
        // Nothing usable was written; the frames are untouched and the command can be tried again.
        m_pGifPreviewDlg->DeleteOwnFile();
        AfxMessageBox(IDS_GIF_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    int w = 0, h = 0;
    m_gifThread.GetOutputSize(m_gifThread.m_fScale, w, h);
    m_pGifPreviewDlg->ShowGif(w, h);
    PostFrameOnTop();  // over the panels, whichever window the display activates
}
