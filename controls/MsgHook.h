// Tells a list when its in-place editor should close. One thread hook (WH_CALLWNDPROCRET),
// shared by every CMsgHook, watches the messages that window procedures have just processed.
// Only sent messages pass such a hook: posted input (keys, clicks) is seen only when some
// window procedure passes it on with SendMessage.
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

    HWND m_hWndEditor;
    HWND m_hWndOwner;
    HWND m_hWndNotify;
    BOOL m_bDropped;  // a drop-down part of the editor is open

    static HHOOK s_hHook;
    static int s_nRefCount;
    static CMap<HWND, HWND&, CMsgHook*, CMsgHook*&> s_map;

protected:
    // The object registered for the window or the nearest of its parents, or NULL.
    static CMsgHook* FindRegistration(HWND hWnd);
    static CMsgHook* LookupExact(HWND hWnd);
    static void OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void EndOutsideEdits();
    void SendEndEdit(BOOL bCommit) const;

private:
    CMsgHook(const CMsgHook&) = delete;
    void operator=(const CMsgHook&) = delete;
};
