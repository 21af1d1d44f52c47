// Popup with a caption, a text line, a progress bar and a Cancel button. In its modal mode it
// disables the topmost enabled window above it until it is destroyed. Its position is kept in
// the application profile.
#pragma once
#include <afxcmn.h>

class CProgressWnd : public CWnd {
public:
    CProgressWnd();
    CProgressWnd(CWnd* pParent, LPCTSTR pszTitle, BOOL bSmooth = FALSE);
    ~CProgressWnd() override;

    // pParent NULL: the main window. The title becomes the window text only.
    BOOL Create(CWnd* pParent, LPCTSTR pszTitle, BOOL bSmooth = FALSE);
    BOOL GoModal(LPCTSTR pszTitle = L"Progress", BOOL bSmooth = FALSE);

    void SetRange(int nLower, int nUpper, int nStep = 1);
    int SetPos(int nPos);
    int OffsetPos(int nPos);
    int StepIt();
    // A step of a long operation to nPos: the position is stored, and the window shows it (as
    // SetPos does) when its percentage changed and s_nPaceMs passed since it last showed one,
    // and always for the first step after SetRange and the step that reaches the top. Moving
    // the bar and the caption repaints them at once, which costs more than a step of most work.
    // Returns the position before.
    int SetPosAtPace(int nPos);
    // SetPosAtPace by the step: the step of PumpProgress.
    int StepAtPace();
    static DWORD s_nPaceMs;  // 30; tests set 0 to see every percentage
    int SetStep(int nStep);
    void SetText(LPCTSTR fmt, ...);
    BOOL Clear();
    void Show();
    void Hide();
    // In modal mode gives the window the focus.
    void TakeFocus();
    // TakeFocus, then dispatches the waiting messages of the thread until a cancel (a quit is
    // left for the outer loop).
    void PeekAndPump();
    BOOL Cancelled() const { return m_bCancelled; }
    BOOL DestroyWindow() override;

    HWND m_hDisabledWnd;  // the window GoModal disabled, enabled again on destruction
    BOOL m_bCancelled;
    BOOL m_bModal;
    BOOL m_bSavePosition;
    int m_nPos;
    int m_nPercent;
    int m_nStep;
    int m_nUpper;
    int m_nLower;
    int m_nTextLines;
    BOOL m_bPaceShown;   // StepAtPace showed a step since SetRange
    DWORD m_dwPaceShown; // when (tick count)
    CStatic m_wndText;
    CProgressCtrl m_wndProgress;
    CButton m_btnCancel;
    CString m_strTitle;
    CString m_strCancelLabel;
    CFont m_font;

protected:
    // The percentage the caption shows for nPos (not clamped to 0..100; 0 for an empty range).
    int PercentOf(int nPos) const;
    void SetWindowSize(int nNumTextLines, int nWindowWidth = 390);
    void RestorePosition();
    void SavePosition();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnCancel();
    DECLARE_MESSAGE_MAP()
};

// One step of a long operation: advances the bar (StepAtPace) and lets waiting messages through.
// FALSE when the window is gone or was cancelled.
BOOL PumpProgress(CProgressWnd* pProgress);
