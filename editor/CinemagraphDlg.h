// The cinemagraph palette: help, the still frame, apply, brush or eraser and the pen size. A
// topmost tool window owned by the main window; the editor that opened it holds the mask.
#pragma once
#include <afxwin.h>
#include <afxcmn.h>
#include "ButtonST.h"
#include "resource.h"

class CAddTextDlg;

class CCinemagraphDlg : public CDialog {
    DECLARE_DYNAMIC(CCinemagraphDlg)
public:
    enum { IDD = IDD_CINEMAGRAPH };
    explicit CCinemagraphDlg(CAddTextDlg* pEditor);
    ~CCinemagraphDlg() override;

    // Leaves the editor: the palette hides now and is destroyed (the object deleted) from the
    // message loop once none of its own handlers is running.
    void Dismiss();
    // Puts the palette back on top of the display once the messages waiting now are handled.
    void KeepOnTop();

    CAddTextDlg* m_pEditor;  // NULL once dismissed
    CButtonST m_btnHelp;
    CButtonST m_btnApply;
    CButtonST m_btnStill;
    CButtonST m_btnBrush;
    CButtonST m_btnEraser;
    CSliderCtrl m_sliderSize;
    int m_nStillFrame;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    void ShowStillFrame();
    // The editor's pen: the slider's size, negative for the eraser.
    void StoreBrushSize();
    // Handlers that may run a message loop hold the palette alive meanwhile.
    void EnterHandler() { m_nBusy++; }
    void LeaveHandler();

    afx_msg void OnBnClickedOk() {}
    afx_msg void OnBnClickedCancel() {}
    afx_msg void OnBnClickedApply();
    afx_msg void OnBnClickedHelp();
    afx_msg void OnBnClickedStill();
    afx_msg void OnBnClickedBrush();
    afx_msg void OnBnClickedEraser();
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnPaint();
    afx_msg void OnClose();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg LRESULT OnDismiss(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeepOnTop(WPARAM wParam, LPARAM lParam);

    int m_nBusy;
    BOOL m_bDismissed;
    DECLARE_MESSAGE_MAP()
};
