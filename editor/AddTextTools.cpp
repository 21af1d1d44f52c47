// The editor's hidden tools: their commands arrive here; each does its work once built.
#include "AddTextDlg.h"

void CAddTextDlg::OnBnClickedCrop() {}
void CAddTextDlg::OnBnClickedCinemagraph() {}
void CAddTextDlg::OnBnClickedFilter() {}

BOOL CAddTextDlg::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

void CAddTextDlg::CloseCinemagraph()
{
    if (!m_pCinemagraphDlg) {
        InvalidateRect(&m_rcPreview, TRUE);
        EnableControls(TRUE);
    }
}

// No crop tracker is made yet, so there is none to delete, track or draw.
void CAddTextDlg::DeleteTracker() { m_pTracker = NULL; }
void CAddTextDlg::TrackCrop(CPoint) {}
void CAddTextDlg::DrawTracker(CDC*) {}
void CAddTextDlg::MaskStroke(CPoint, CPoint) {}
