// The editor's lookup-table filter: the selected table, the preview through it, the panel.
#include "AddTextDlg.h"
#include "FilterDialog.h"
#include "FilterTable.h"
#include "TovrelApp.h"
#include "XListView.h"

// The shared loader fills m_pFilterTable. The caption stays "none" both when loading fails and
// when it succeeds without a table. A failure also resets the app-wide filter index to 0.
BOOL CAddTextDlg::LoadFilterTable(int nIndex)
{
    const BOOL ok = ::LoadFilterTable(nIndex, &m_pFilterTable);
    CString text(L"滤镜: 无");
    if (!ok) theApp.m_nFilterIndex = 0;
    else if (m_pFilterTable) text.Format(L"滤镜: %d", nIndex);
    // The button may not be created yet when this runs, so its caption is set only once it has a
    // window.
    if (m_btnFilter.GetSafeHwnd()) m_btnFilter.SetWindowText(text);
    return ok;
}

void CAddTextDlg::ApplyFilterTable(CxImage* pImage) { ::ApplyFilterTable(pImage, m_pFilterTable); }

LRESULT CAddTextDlg::OnFilterChanged(WPARAM, LPARAM lParam)
{
    LoadFilterTable((int)lParam);
    // Only the shown image is repainted, and without erasing, because the hatch around it does not
    // change.
    InvalidateRect(&m_rcImage, FALSE);
    return 0;
}

void CAddTextDlg::OnBnClickedFilter()
{
    CRect rcWindow, rcStrip;
    GetWindowRect(&rcWindow);
    if (m_pFrameStrip) m_pFrameStrip->GetClientRect(&rcStrip);
    CFilterDialog panel(NULL, this, m_nCurFrame, rcWindow.left + rcStrip.Width(), rcWindow.top);
    panel.DoModal();
}
