// The in-place delay editor of the frame strip: digits only, ends on Enter, Esc or focus loss.
#pragma once
#include <afxwin.h>

// The window the edit is put on takes the typed delay through this (a parent without it gets
// nothing).
class INumEditHost {
public:
    virtual void SetFrameDelay(int nFrame, int nDelay) = 0;

protected:
    ~INumEditHost() = default;
};

class CNumEdit : public CEdit {
    DECLARE_DYNAMIC(CNumEdit)
public:
    CNumEdit();
    ~CNumEdit() override;

    void SetFrame(int nFrame) { m_nFrame = nFrame; }
    // Creates the edit as child 1 of pParent over the left of a delay box, shows nDelay selected
    // and takes the focus. Call on an object made with new; it deletes itself when it ends.
    BOOL BeginEdit(CWnd* pParent, const RECT& rcDelayBox, int nFrame, int nDelay);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Two black frames around the control (nothing calls it).
    void DrawFrame();

    // The number at the start of the text (blanks skipped, optional sign; none gives 0),
    // clamped to 1..999.
    static int ParseDelay(LPCWSTR pszText);
    // The window text through ParseDelay.
    int GetDelay() const;

    CFont* m_pFont;
    int m_nFrame;  // 1-based frame whose delay is typed

protected:
    // Hands the value to the parent, an INumEditHost. Runs once per edit, whichever way it ends.
    virtual void CommitDelay(int nDelay);
    // The edit is made with new and goes with its window.
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnEndMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Commits (once) and destroys the window (once), now or at the posted EndMessage.
    // The object may be gone on return.
    void End(int nDelay, BOOL bDestroyNow);
    static UINT EndMessage();
    BYTE m_bCommitted;
    BYTE m_bEnding;
};
