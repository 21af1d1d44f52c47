// The recording window: the frame around the capture area, and the program's command centre.
#pragma once
#include <afxwin.h>
#include "GifThread.h"
#include "resource.h"

#define UM_LAYOUT_BORDERS (WM_USER + 101)

// Process-wide interface scale: ExpandFont / 2 + 0.5.
extern float theUIScale;

class CTovrelDlg : public CDialog {
public:
    enum { IDD = IDD_TOVREL_DIALOG };
    explicit CTovrelDlg(CWnd* pParent = NULL);

    HICON m_hIcon;
    CRect m_rcCaptureArea;
    CGifThread m_gifThread;
    int m_nState;  // 0 empty, 1 recording, 2 has frames, 3 encoding
    int m_nFrameCount;
    CString m_strResultFile;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    afx_msg void OnClose();
    afx_msg HCURSOR OnQueryDragIcon();
    DECLARE_MESSAGE_MAP()
};
