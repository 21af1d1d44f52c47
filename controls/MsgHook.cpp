/*
 * Watches the thread's messages through two hooks to end in-place edits: each CMsgHook object
 * registers one editor window and the windows to tell, in a static map shared by all objects.
 * Messages seen after a window procedure returns and messages taken from the queue both go to
 * OnMessage, which finds the registration for the window or one of its parents. Enter or Esc in an
 * editor ends it, focus leaving an editor commits it, and a click, scroll, wheel or menu selection
 * outside every editor commits all open ones unless their list or calendar is dropped. Endings go
 * out as UM_HOOK_ENDEDIT, 1 to commit and 0 to cancel.
 */
#include "MsgHook.h"

HHOOK CMsgHook::s_hHook = NULL;
HHOOK CMsgHook::s_hInputHook = NULL;
int CMsgHook::s_nRefCount = 0;
CMap<HWND, HWND&, CMsgHook*, CMsgHook*&> CMsgHook::s_map(10);

CMsgHook::CMsgHook() : m_hWndEditor(NULL), m_hWndOwner(NULL), m_hWndNotify(NULL), m_bDropped(FALSE)
{
    // The count is of objects, attached or not.
    s_nRefCount++;
}

CMsgHook::~CMsgHook()
{
    if (m_hWndEditor) Detach();
    // The hooks go only when the last object does.
    if (--s_nRefCount == 0) {
        if (s_hHook) ::UnhookWindowsHookEx(s_hHook);
        if (s_hInputHook) ::UnhookWindowsHookEx(s_hInputHook);
        s_hHook = s_hInputHook = NULL;
    }
}

BOOL CMsgHook::Attach(HWND hWndEditor, HWND hWndOwner, HWND hWndNotify)
{
    // Both windows must exist; a NULL notify window means the owner is told.
    if (!::IsWindow(hWndEditor) || !::IsWindow(hWndOwner)) return FALSE;
    if (m_hWndEditor) Detach();
    // The hooks from the first editor on: each one makes every message of the thread a call to
    // the system's server, and there is nothing for them to do before an editor is there.
    if (!s_hHook) s_hHook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, CallWndRetProc, NULL, ::GetCurrentThreadId());
    if (!s_hInputHook) s_hInputHook = ::SetWindowsHookExW(WH_GETMESSAGE, GetMsgProc, NULL, ::GetCurrentThreadId());
    m_hWndEditor = hWndEditor;
    m_hWndOwner = hWndOwner;
    m_hWndNotify = hWndNotify;
    CMsgHook* self = this;
    // SetAt replaces an earlier entry for the same editor, which is why Detach checks that the
    // entry is still its own.
    s_map.SetAt(hWndEditor, self);
    m_bDropped = FALSE;
    return TRUE;
}

BOOL CMsgHook::Detach()
{
    // Only our own entry: another object may have registered the same editor since.
    if (!m_hWndEditor || LookupExact(m_hWndEditor) != this) return FALSE;
    s_map.RemoveKey(m_hWndEditor);
    m_hWndEditor = m_hWndOwner = m_hWndNotify = NULL;
    m_bDropped = FALSE;
    return TRUE;
}

CMsgHook* CMsgHook::LookupExact(HWND hWnd)
{
    CMsgHook* p = NULL;
    if (!hWnd || !s_map.Lookup(hWnd, p)) return NULL;
    return p;
}

// Walking up the parents lets a child of an editor, such as the edit box inside a combo box, find
// the editor's registration.
CMsgHook* CMsgHook::FindRegistration(HWND hWnd)
{
    for (HWND h = hWnd; h; h = ::GetParent(h))
        if (CMsgHook* p = LookupExact(h)) return p;
    return NULL;
}

void CMsgHook::SendEndEdit(BOOL bCommit) const
{
    ::SendMessageW(m_hWndNotify ? m_hWndNotify : m_hWndOwner, UM_HOOK_ENDEDIT, bCommit ? 1 : 0, 0);
}

void CMsgHook::EndOutsideEdits()
{
    // Ending one edit may end or register others: walk a copy of the editor list and
    // look every editor up again before using its object.
    CArray<HWND, HWND> editors;
    POSITION pos = s_map.GetStartPosition();
    while (pos) {
        HWND h;
        CMsgHook* p;
        s_map.GetNextAssoc(pos, h, p);
        editors.Add(h);
    }
    for (INT_PTR i = 0; i < editors.GetSize(); i++) {
        CMsgHook* p = LookupExact(editors[i]);
        if (!p || !::IsWindow(p->m_hWndEditor) || p->m_bDropped) continue;
        // An editor whose combo list is dropped or whose month calendar is open is left alone.
        if (::SendMessageW(p->m_hWndEditor, CB_GETDROPPEDSTATE, 0, 0)) continue;
        if (::SendMessageW(p->m_hWndEditor, DTM_GETMONTHCAL, 0, 0)) continue;
        p->SendEndEdit(TRUE);
    }
}

// TRUE means the message was used up; only the Enter or Esc path returns it.
BOOL CMsgHook::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            if (CMsgHook* p = FindRegistration(hWnd)) {
                p->SendEndEdit(wParam == VK_RETURN);
                return TRUE;
            }
        }
        break;
    case WM_COMMAND: {
        UINT code = HIWORD(wParam);
        if (code == CBN_DROPDOWN || code == CBN_CLOSEUP) {
            // Combo notifications arrive at the parent with the combo's handle in lParam, so that
            // handle is looked up.
            if (CMsgHook* p = FindRegistration((HWND)lParam)) p->m_bDropped = code == CBN_DROPDOWN;
        }
        break;
    }
    case WM_NOTIFY: {
        const NMHDR* nm = (const NMHDR*)lParam;
        if (nm && (nm->code == (UINT)DTN_DROPDOWN || nm->code == (UINT)DTN_CLOSEUP)) {
            if (CMsgHook* p = FindRegistration(nm->hwndFrom)) p->m_bDropped = nm->code == (UINT)DTN_DROPDOWN;
        }
        break;
    }
    case WM_DESTROY:
        // The editor's own destruction drops its registration so no stale handle stays in the map.
        if (CMsgHook* p = LookupExact(hWnd)) p->Detach();
        break;
    case WM_KILLFOCUS: {
        CMsgHook* p = FindRegistration(hWnd);
        if (!p || p->m_bDropped) break;
        // wParam is the window gaining focus: moving from a combo box to its edit child keeps the
        // edit open.
        for (HWND h = (HWND)wParam; h; h = ::GetParent(h))
            if (h == p->m_hWndEditor) return FALSE;  // the focus stays inside the editor
        p->SendEndEdit(TRUE);
        break;
    }
    case WM_HSCROLL: case WM_VSCROLL: case WM_MENUSELECT:
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: case WM_MOUSEWHEEL:
        // Input in a window outside every editor commits every open edit.
        if (!FindRegistration(hWnd)) EndOutsideEdits();
        break;
    default:
        break;
    }
    return FALSE;
}

LRESULT CALLBACK CMsgHook::CallWndRetProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // After-procedure messages only: the return value of OnMessage is ignored here.
    if (nCode == HC_ACTION && lParam && !s_map.IsEmpty()) {
        const CWPRETSTRUCT* p = (const CWPRETSTRUCT*)lParam;
        // Exceptions are caught so none unwinds through the system's hook call.
        try {
            OnMessage(p->hwnd, p->message, p->wParam, p->lParam);
        } catch (CException* e) {
            e->Delete();
        } catch (...) {
        }
    }
    return ::CallNextHookEx(s_hHook, nCode, wParam, lParam);
}

LRESULT CALLBACK CMsgHook::GetMsgProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // Only messages being removed are handled, so a message merely peeked is not handled twice.
    if (nCode == HC_ACTION && wParam == PM_REMOVE && lParam && !s_map.IsEmpty()) {
        MSG* p = (MSG*)lParam;
        switch (p->message) {
        case WM_KEYDOWN: case WM_HSCROLL: case WM_VSCROLL: case WM_MENUSELECT:
        case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: case WM_MOUSEWHEEL:
            try {
                // An Enter or Esc that ended an edit is used up: nothing dispatches it.
                if (OnMessage(p->hwnd, p->message, p->wParam, p->lParam)) p->message = WM_NULL;
            } catch (CException* e) {
                e->Delete();
            } catch (...) {
            }
            break;
        default:
            break;
        }
    }
    return ::CallNextHookEx(s_hInputHook, nCode, wParam, lParam);
}
