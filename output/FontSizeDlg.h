// Chooses the size of the program's own interface text (100, 150 or 200 percent), used from
// the next start on.
#pragma once
#include <afxcmn.h>
#include "resource.h"

class CFontSizeDlg : public CDialog {
    DECLARE_DYNAMIC(CFontSizeDlg)
public:
    enum { IDD = IDD_FONTSIZE_DIALOG };
    explicit CFontSizeDlg(CWnd* pParent = NULL);
    ~CFontSizeDlg() override;

    CSliderCtrl m_sliderSize;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnBnClickedOk();
    afx_msg void OnBnClickedCancel();
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};
