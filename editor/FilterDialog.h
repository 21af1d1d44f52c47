// The filter panel: the current frame through each of the fifteen tables, next to the strip.
#pragma once
#include <afxwin.h>
#include "ximage.h"
#include "resource.h"

class CAddTextDlg;
class FilterListView;

#ifndef UM_FILTER_CHANGED
#define UM_FILTER_CHANGED (WM_USER + 112)  // to the editor; lParam filter index 0 to 15
#endif

class CFilterDialog : public CDialog {
public:
    enum { IDD = IDD_FILTER_DIALOG };
    static const int kEntries = 16;  // the original and the fifteen filters
    static const int kWidth = 160, kHeight = 640, kListWidth = 150;

    CFilterDialog(CWnd* pParent, CAddTextDlg* pEditor, int nFrame, int x, int y);
    ~CFilterDialog() override;

    // Picture of entry nIndex: the frame (0) or the frame through table nIndex. FALSE when the
    // frame or the table is missing: the entry then shows a placeholder.
    BOOL MakeThumbnail(int nIndex);

    CAddTextDlg* m_pEditor;
    int m_nFrame;  // 1-based
    int m_nPosX, m_nPosY;
    FilterListView* m_pList;
    CxImage* m_thumbs[kEntries];

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}  // Enter does nothing
    afx_msg LRESULT OnFilterClicked(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSizing(UINT fwSide, LPRECT pRect);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
