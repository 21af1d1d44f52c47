// Tells a list when its in-place editor should close. Two thread hooks, shared by every CMsgHook,
// installed when the first editor is attached and removed with the last object:
// WH_CALLWNDPROCRET watches the messages that window procedures have just processed (sent
// messages only), WH_GETMESSAGE the posted input (real keys and clicks) as the message loop takes
// it. Enter and Esc for an editor end the edit there and go no further, so the dialog behind the
// editor never sees them as OK or Cancel.
#pragma once
#include <afxwin.h>

// Sent to the owner (or the notify window): wParam 1 commit, 0 cancel; lParam 0.
#define UM_HOOK_ENDEDIT (WM_USER + 10)

class CMsgHook {
public:
    CMsgHook();
    virtual ~CMsgHook();

    // Registers the editor window; FALSE (and nothing changed) unless both windows exist.
    BOOL Attach(HWND hWndEditor, HWND hWndOwner, HWND hWndNotify = NULL);
    // TRUE when this object was registered; it is not afterwards.
    BOOL Detach();

    static LRESULT CALLBACK CallWndRetProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK GetMsgProc(int nCode, WPARAM wParam, LPARAM lParam);

    HWND m_hWndEditor;
    HWND m_hWndOwner;
    HWND m_hWndNotify;
    BOOL m_bDropped;  // a drop-down part of the editor is open

    static HHOOK s_hHook;
    static HHOOK s_hInputHook;  // WH_GETMESSAGE
    static int s_nRefCount;
    static CMap<HWND, HWND&, CMsgHook*, CMsgHook*&> s_map;

protected:
    // The object registered for the window or the nearest of its parents, or NULL.
    static CMsgHook* FindRegistration(HWND hWnd);
    static CMsgHook* LookupExact(HWND hWnd);
    // TRUE when the message ended an edit and must go no further.
    static BOOL OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void EndOutsideEdits();
    void SendEndEdit(BOOL bCommit) const;

private:
    CMsgHook(const CMsgHook&) = delete;
    void operator=(const CMsgHook&) = delete;
};
