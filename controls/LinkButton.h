// A link static that works as a command: a click posts a message of the owner's choice
// to the parent window.
#pragma once
#include "LinkStatic.h"

// Click message of the WebP preview's "save as" link (wParam 0, lParam 0).
#ifndef UM_SAVE_AS
#define UM_SAVE_AS (WM_USER + 189)
#endif

class CLinkButton : public CLinkStatic {
    DECLARE_DYNAMIC(CLinkButton)
public:
    CLinkButton();
    ~CLinkButton() override;

    // Stores the text; the window text itself is left alone.
    void SetLinkText(CString strText);
    CString GetLinkText() const { return m_strText; }
    void SetClickMessage(UINT nMessage) { m_nClickMessage = nMessage; }

protected:
    CString& LinkString() override { return m_strText; }
    void OnClicked() override;

    CString m_strText;
    UINT m_nClickMessage;
};
