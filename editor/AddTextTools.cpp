// The editor's hidden tools: their commands arrive here; each does its work once built.
#include "AddTextDlg.h"

void CAddTextDlg::OnBnClickedCinemagraph() {}

void CAddTextDlg::CloseCinemagraph()
{
    if (!m_pCinemagraphDlg) {
        InvalidateRect(&m_rcPreview, TRUE);
        EnableControls(TRUE);
    }
}

void CAddTextDlg::MaskStroke(CPoint, CPoint) {}
