// The output-size dialog: width and height of the animation, in the first frame's aspect ratio.
#pragma once
#include <afxcmn.h>
#include "resource.h"

class CSizeDlg : public CDialog {
    DECLARE_DYNAMIC(CSizeDlg)
public:
    enum { IDD = IDD_SIZE_DIALOG };
    // x, y: screen position of the dialog's top-left corner.
    CSizeDlg(CWnd* pParent, int x, int y);
    ~CSizeDlg() override;

    int m_bWidthFocus;
    int m_bHeightFocus;
    int m_nPosX;
    int m_nPosY;
    CSliderCtrl m_sliderScale;

    // Smallest output width and height OK accepts: the encoder crops to multiples of 4.
    static const int kMinWidth = 4;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnBnClickedOk();
    afx_msg void OnChangeWidth();
    afx_msg void OnChangeHeight();
    afx_msg void OnSetFocusWidth() { m_bWidthFocus = 1; }
    afx_msg void OnKillFocusWidth() { m_bWidthFocus = 0; }
    afx_msg void OnSetFocusHeight() { m_bHeightFocus = 1; }
    afx_msg void OnKillFocusHeight() { m_bHeightFocus = 0; }
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    // Source size from frame 1; FALSE when there is no frame.
    BOOL GetSourceSize(int& w, int& h) const;
    int ReadNumber(int nID) const;
    void FollowEdit(int nID, int nOtherID, BOOL bWidth);
    void WriteNumber(int nID, int v);
    DECLARE_MESSAGE_MAP()
};
