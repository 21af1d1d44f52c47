// The editor's cinemagraph: the palette, the mask painted over the preview and the apply.
#include "AddTextDlg.h"
#include "CinemagraphDlg.h"
#include "ProgressWnd.h"
#include "StillMask.h"
#include "XListView.h"

namespace {
const COLORREF kBrushColour = RGB(228, 0, 127);
const COLORREF kUnpainted = RGB(255, 255, 255);
}  // namespace

void CAddTextDlg::OnBnClickedCinemagraph() { OpenCinemagraph(); }

void CAddTextDlg::OpenCinemagraph()
{
    EnableControls(FALSE);
    if (!m_pCinemagraphDlg) {
        CCinemagraphDlg* pDlg = new CCinemagraphDlg(this);
        if (!pDlg->Create(CCinemagraphDlg::IDD, NULL)) {  // owned by the main window
            delete pDlg;
            EnableControls(TRUE);
            return;
        }
        m_pCinemagraphDlg = pDlg;
    }
    CRect rc;
    GetWindowRect(&rc);
    m_pCinemagraphDlg->ShowWindow(SW_SHOWNORMAL);
    ::SetWindowPos(m_pCinemagraphDlg->m_hWnd, HWND_TOPMOST, rc.left + m_rcPreview.left,
                   rc.top + m_rcPreview.top + ::GetSystemMetrics(SM_CYCAPTION), 0, 0, SWP_NOSIZE);

    if (m_pMaskDC) return;  // a second open keeps what was painted
    m_pMaskDC = new CDC;
    m_pMaskDC->CreateCompatibleDC(NULL);
    m_pMaskBitmap = new CBitmap;
    CClientDC dc(this);
    m_pMaskBitmap->CreateCompatibleBitmap(&dc, m_rcImage.Width(), m_rcImage.Height());
    m_pMaskDC->SelectObject(m_pMaskBitmap);
    m_pMaskDC->FillSolidRect(0, 0, m_rcImage.Width(), m_rcImage.Height(), kUnpainted);
}

void CAddTextDlg::DropCinemagraph()
{
    if (CCinemagraphDlg* pDlg = m_pCinemagraphDlg) {
        m_pCinemagraphDlg = NULL;
        pDlg->Dismiss();
    }
    delete m_pMaskDC;  // deleting the DC lets go of the bitmap
    m_pMaskDC = NULL;
    delete m_pMaskBitmap;
    m_pMaskBitmap = NULL;
}

void CAddTextDlg::CloseCinemagraph()
{
    DropCinemagraph();
    InvalidateRect(&m_rcImage, FALSE);
    EnableControls(TRUE);
}

CSize CAddTextDlg::MaskSize() const
{
    BITMAP bm;
    if (!m_pMaskBitmap || !m_pMaskBitmap->GetBitmap(&bm)) return CSize(0, 0);
    return CSize(bm.bmWidth, bm.bmHeight);
}

CPoint CAddTextDlg::ToMask(CPoint point) const
{
    const CSize mask = MaskSize();
    const int w = m_rcImage.Width(), h = m_rcImage.Height();
    if (w <= 0 || h <= 0) return CPoint(0, 0);
    return CPoint(::MulDiv(point.x - m_rcImage.left, mask.cx, w), ::MulDiv(point.y - m_rcImage.top, mask.cy, h));
}

void CAddTextDlg::MaskStroke(CPoint from, CPoint to)
{
    if (!m_pMaskDC || m_rcImage.IsRectEmpty()) return;
    // The mask keeps the size it was made at; a resized preview maps onto it, pen width too.
    const BOOL bBrush = m_nBrushSize > 0;
    int width = ::MulDiv(bBrush ? m_nBrushSize : -m_nBrushSize, MaskSize().cx, m_rcImage.Width());
    if (width < 1) width = 1;
    CPen pen(PS_SOLID, width, bBrush ? kBrushColour : kUnpainted);
    CPen* pOld = m_pMaskDC->SelectObject(&pen);
    const CPoint a = ToMask(from), b = ToMask(to);
    m_pMaskDC->MoveTo(a.x, a.y);
    m_pMaskDC->LineTo(b.x, b.y);
    m_pMaskDC->SelectObject(pOld);
}

void CAddTextDlg::ApplyCinemagraph(int nStillFrame)
{
    CxImage mask;
    if (m_pMaskBitmap) mask.CreateFromHBITMAP((HBITMAP)m_pMaskBitmap->GetSafeHandle());
    CloseCinemagraph();

    // Frames may have gone while the palette was open: without the still frame nothing happens.
    CGifThread* pStore = FrameStore();
    CxImage* pStill = pStore ? pStore->GetFrameImage(nStillFrame) : NULL;
    if (!pStill || !pStill->IsValid() || !mask.IsValid()) return;
    const long w = (long)pStill->GetWidth(), h = (long)pStill->GetHeight();
    if ((long)mask.GetWidth() != w || (long)mask.GetHeight() != h) {
        // Blending makes the painted edges off-white: they count as painted.
        if (!mask.Resample2(w, h, CxImage::IM_BICUBIC2, CxImage::OM_REPEAT, NULL, false)) return;
    }
    CStillMask still;
    still.Collect(mask);
    mask.Destroy();

    // The frame list is used as it stands after each pump; the editor takes no input meanwhile.
    EnableWindow(FALSE);
    {
        CProgressWnd progress(AfxGetMainWnd(), L"Progress", FALSE);
        progress.GoModal(L"Progress", FALSE);
        progress.SetRange(0, pStore->GetFrameCount() + 1, 1);
        progress.SetText(L"Cinemagraph...");
        PumpProgress(&progress);
        for (int i = 1; i <= pStore->GetFrameCount() && pStore->GetFrameImage(nStillFrame) == pStill; i++) {
            if (CxImage* pImage = pStore->GetFrameImage(i)) still.Apply(*pStill, *pImage);
            PumpProgress(&progress);
        }
    }
    EnableWindow(TRUE);
    SetActiveWindow();
    InvalidateRect(&m_rcImage, FALSE);
    if (m_pFrameStrip) m_pFrameStrip->Invalidate(TRUE);
}
