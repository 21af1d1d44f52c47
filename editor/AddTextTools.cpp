// The editor's hidden tools: their commands arrive here; each does its work once built.
#include "AddTextDlg.h"

void CAddTextDlg::OnBnClickedCrop() {}
void CAddTextDlg::OnBnClickedFilter() {}

BOOL CAddTextDlg::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

// No crop tracker is made yet, so there is none to delete, track or draw.
void CAddTextDlg::DeleteTracker() { m_pTracker = NULL; }
void CAddTextDlg::TrackCrop(CPoint) {}
void CAddTextDlg::DrawTracker(CDC*) {}
