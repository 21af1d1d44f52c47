/*
 * Binds C++ window objects to window handles and routes each message to its object. AfxMapWindow
 * registers a permanent object and AfxLookupPermanent finds it. Creation arms a per-thread CBT
 * hook that attaches the object and subclasses the window onto AfxWndProc before the window's
 * first message, keeping the old procedure in m_pfnSuper for default processing. AfxCallWndProc
 * records each message in the thread state's m_lastSentMsg, which Default, GetCurrentMessage and
 * reflection read back, then dispatches through WindowProc and OnWndMsg to message-map entries.
 * OnNcDestroy puts the old procedure back, detaches and calls PostNcDestroy; the remaining methods
 * help with modal loops, pretranslation, text, styles and placement.
 */
#include "afximpl.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

UINT AfxCurrentMessageId() { return AfxGetThreadState()->m_lastSentMsg.message; }

// A null m_pfnSuper sends default processing to DefWindowProcW.
CWnd::CWnd() : m_hWnd(NULL), m_pfnSuper(NULL), m_nFlags(0), m_nModalResult(0) {}
// Wraps a special handle value without registering it, so the four constants below can be passed
// as insert-after windows.
CWnd::CWnd(HWND hWndPseudo) : m_hWnd(hWndPseudo), m_pfnSuper(NULL), m_nFlags(0), m_nModalResult(0) {}

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::~CWnd()
{
    // Only the object registered for the handle destroys the window; temporary wrappers leave it
    // alone.
    if (m_hWnd && AfxLookupPermanent(m_hWnd) == this) {
        // An object destroyed before its window: the window goes too.
        HWND h = m_hWnd;
        DestroyWindow();
        // If destruction did not detach the object, it is detached here so no map entry points at
        // a dead object.
        if (m_hWnd == h) Detach();
    }
}

BOOL CWnd::Attach(HWND hWndNew)
{
    if (!hWndNew) return FALSE;
    m_hWnd = hWndNew;
    AfxMapWindow(hWndNew, this);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    // The entry is removed only when this object is the registered one, so a temporary wrapper
    // cannot remove another object's entry.
    if (h && AfxLookupPermanent(h) == this) AfxUnmapWindow(h);
    m_hWnd = NULL;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // Attached before the procedure is swapped, so AfxWndProc finds the object for the very first
    // message it gets.
    if (!hWnd || !Attach(hWnd)) return FALSE;
    PreSubclassWindow();
    WNDPROC old = (WNDPROC)::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    // The old procedure is kept unless it is already AfxWndProc; otherwise DefWindowProc would
    // call AfxWndProc again without end.
    if (old != AfxWndProc) *GetSuperWndProcAddr() = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    // nID is the control id of a child of pParent.
    HWND h = ::GetDlgItem(pParent->GetSafeHwnd(), nID);
    return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    // The old procedure is put back before the object lets go of the handle.
    if (m_pfnSuper) ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = NULL;
    return Detach();
}

// Window creation: the CBT hook attaches the object before the window gets its first message.
static LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    AFX_THREAD_STATE* st = AfxGetThreadState();
    // The hook sees every window the thread creates, but only the first one after
    // AfxHookWindowCreate takes m_pWndInit, so windows created during WM_CREATE are not attached
    // to this object.
    if (code == HCBT_CREATEWND && st->m_pWndInit) {
        CWnd* pWnd = st->m_pWndInit;
        st->m_pWndInit = NULL;
        HWND hWnd = (HWND)wParam;
        pWnd->Attach(hWnd);
        pWnd->PreSubclassWindow();
        // The same procedure swap as SubclassWindow, done before the window gets WM_NCCREATE.
        WNDPROC old = (WNDPROC)::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
        if (old != AfxWndProc) pWnd->m_pfnSuper = old;
    }
    // The hook always passes the event on.
    return CallNextHookEx(st->m_hHookCbt, code, wParam, lParam);
}

void AfxHookWindowCreate(CWnd* pWnd)
{
    AFX_THREAD_STATE* st = AfxGetThreadState();
    // The hook is installed the first time on each thread; AfxUnhookWindowCreate only clears
    // m_pWndInit.
    if (!st->m_hHookCbt)
        st->m_hHookCbt = ::SetWindowsHookExW(WH_CBT, AfxCbtFilterHook, NULL, ::GetCurrentThreadId());
    st->m_pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate()
{
    AFX_THREAD_STATE* st = AfxGetThreadState();
    // Still set means the hook never saw a window from this call; clearing it keeps the next
    // unrelated window from being attached to this object.
    if (st->m_pWndInit) {
        st->m_pWndInit = NULL;
        return FALSE;  // the hook never saw the window
    }
    return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    // Without a class from the caller, a default class with double clicks and the arrow cursor is
    // used.
    if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(NULL, (LPCWSTR)IDC_ARROW));
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    // Everything goes into a CREATESTRUCTW so PreCreateWindow overrides can change the class,
    // styles or size.
    CREATESTRUCTW cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x; cs.y = y; cs.cx = nWidth; cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        // A refused creation still calls PostNcDestroy, so self-deleting objects are cleaned up as
        // after a destroyed window.
        PostNcDestroy();
        return FALSE;
    }
    // The hook is armed just before CreateWindowExW and cleared just after, so only this call's
    // window is attached.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    AfxUnhookWindowCreate();
    // On success the hook has already attached the object to hWnd.
    if (!hWnd) return FALSE;
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // The rectangle becomes position and size, and nID travels in the menu slot as the child id.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void* pContext)
{
    // Create always adds WS_CHILD and passes pContext as the create parameter.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID, pContext);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    HWND h = m_hWnd;
    // Checked before destroying, because the object may be deleted while ::DestroyWindow runs.
    BOOL bPermanent = AfxLookupPermanent(h) == this;
    BOOL ok = ::DestroyWindow(h);
    // A temporary or unsubclassed wrapper never sees WM_NCDESTROY: detach it here.
    // (A permanent object may already be deleted by PostNcDestroy, so it is not touched.)
    if (!bPermanent) m_hWnd = NULL;
    return ok;
}

// The window procedure of every subclassed window.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // A handle with no object gets plain default processing.
    CWnd* pWnd = AfxLookupPermanent(hWnd);
    if (!pWnd) return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    AFX_THREAD_STATE* st = AfxGetThreadState();
    // The previous message is saved and restored, so a nested SendMessage leaves the outer
    // handler's Default and GetCurrentMessage intact.
    MSG old = st->m_lastSentMsg;
    st->m_lastSentMsg.hwnd = hWnd;
    st->m_lastSentMsg.message = nMsg;
    st->m_lastSentMsg.wParam = wParam;
    st->m_lastSentMsg.lParam = lParam;
    LRESULT r = 0;
    try {
        r = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* e) {
        // Never let an exception unwind into the system's frames.
        e->Delete();
        r = 0;
    } catch (...) {
        // Any other exception is swallowed as well, and the result is 0.
        r = 0;
    }
    // pWnd may be gone now (PostNcDestroy): only the thread state is touched.
    st->m_lastSentMsg = old;
    return r;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT r = 0;
    // Messages with no map entry get default processing.
    if (!OnWndMsg(message, wParam, lParam, &r)) r = DefWindowProc(message, wParam, lParam);
    return r;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed window's old procedure gets the message; otherwise DefWindowProcW does.
    if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Replays the current message with its original parameters, whatever arguments the handler
    // received.
    const MSG& m = AfxGetThreadState()->m_lastSentMsg;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

const MSG* CWnd::GetCurrentMessage() { return &AfxGetThreadState()->m_lastSentMsg; }

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT r = 0;
    // A handled command returns 1.
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        r = 1;
    } else if (message == WM_NOTIFY) {
        // A null NMHDR is not dispatched.
        NMHDR* p = (NMHDR*)lParam;
        if (!p || !OnNotify(wParam, lParam, &r)) return FALSE;
    } else if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        if (!DispatchEntries(WM_CTLCOLOR, 0, 0, wParam, lParam, &r)) return FALSE;
    } else if (message >= 0xC000 && message <= 0xFFFF) {
        if (message == AfxControlEventMessage() && lParam) {
            // an event of a hosted child control, for the event sink map
            AFX_CONTROL_EVENT* e = (AFX_CONTROL_EVENT*)lParam;
            if (AfxDispatchControlEvent(this, (UINT)::GetDlgCtrlID(e->hWndCtl), e->dispid, e->pParams)) {
                // A handled control event returns 1 and skips the message map.
                if (pResult) *pResult = 1;
                return TRUE;
            }
        }
        if (!DispatchEntries(0xC000, 0, 0, wParam, lParam, &r)) return FALSE;
    } else {
        if (!DispatchEntries(message, 0, 0, wParam, lParam, &r)) return FALSE;
    }
    // pResult may be null.
    if (pResult) *pResult = r;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    // Control notifications go back to the control first; if the control handles one, the parent's
    // map never sees it.
    if (!hWndCtrl) {
        nCode = 0;  // menus and accelerators
    } else {
        if (ReflectLastMsg(hWndCtrl)) return TRUE;  // the control handled it
    }
    // The command is then routed by its id and notification code.
    return OnCmdMsg(nID, nCode, NULL, NULL);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* p = (NMHDR*)lParam;
    // Reflected first, then dispatched with the notification code in the low word and WM_NOTIFY in
    // the high word; extra carries the NMHDR and the result pointer.
    if (ReflectLastMsg(p->hwndFrom, pResult)) return TRUE;
    void* extra[2] = {p, pResult};
    return OnCmdMsg((UINT)p->idFrom, MAKELONG(p->code, WM_NOTIFY), extra, NULL);
}

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    // Only a child with a permanent object can take a reflected message.
    CWnd* pWnd = AfxLookupPermanent(hWndChild);
    if (!pWnd) return FALSE;
    return pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    // Reads the parent's current message, so it only works while that message is being handled.
    const MSG& m = AfxGetThreadState()->m_lastSentMsg;
    return OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The listed messages are dispatched to WM_REFLECT_BASE plus the message number.
    switch (message) {
    case WM_HSCROLL: case WM_VSCROLL: case WM_PARENTNOTIFY: case WM_DRAWITEM: case WM_MEASUREITEM:
    case WM_DELETEITEM: case WM_VKEYTOITEM: case WM_CHARTOITEM: case WM_COMPAREITEM:
        return DispatchEntries(WM_REFLECT_BASE + message, 0, 0, wParam, lParam, pResult);
    case WM_COMMAND:
        // A reflected command uses id 0 and carries its notification code from the high word of
        // wParam; handled means result 1.
        if (OnCmdMsg(0, MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND), NULL, NULL)) {
            if (pResult) *pResult = 1;
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        NMHDR* p = (NMHDR*)lParam;
        void* extra[2] = {p, pResult};
        return OnCmdMsg(0, MAKELONG(p->code, WM_REFLECT_BASE + WM_NOTIFY), extra, NULL);
    }
    default:
        // nCtlType is the offset from WM_CTLCOLORMSGBOX, e.g. WM_CTLCOLORMSGBOX itself gives 0;
        // the handler receives the DC and window in an AFX_CTLCOLOR.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            AFX_CTLCOLOR ctl;
            ctl.hDC = (HDC)wParam;
            ctl.hWnd = (HWND)lParam;
            ctl.nCtlType = message - WM_CTLCOLORMSGBOX;
            return DispatchEntries(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, (LPARAM)&ctl, pResult);
        }
        return FALSE;
    }
}

// The base class leaves every message untranslated.
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::PreTranslateInput(MSG* pMsg)
{
    // Only keyboard and mouse messages go to IsDialogMessageW, which handles Tab and mnemonic keys
    // for dialog-like windows.
    if ((pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) &&
        (pMsg->message < WM_MOUSEFIRST || pMsg->message > WM_MOUSELAST))
        return FALSE;
    return ::IsDialogMessageW(m_hWnd, pMsg);
}

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    // Walks from the target window up through its parents, including hWndStop, so the main window
    // sees its descendants' input; a null hWndStop walks to the top.
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        CWnd* p = AfxLookupPermanent(h);
        if (p && p->PreTranslateMessage(pMsg)) return TRUE;
        if (h == hWndStop) break;
    }
    return FALSE;
}

BOOL AfxPreTranslateMessage(MSG* pMsg)
{
    CWnd* pMain = AfxGetMainWnd();
    return CWnd::WalkPreTranslateTree(pMain ? pMain->GetSafeHwnd() : NULL, pMsg);
}

void CWnd::SendMessageToDescendants(UINT m, WPARAM w, LPARAM l, BOOL bDeep, BOOL bOnlyPerm)
{
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CWnd* p = AfxLookupPermanent(h);
        // With bOnlyPerm set, windows without an object get no message.
        if (!bOnlyPerm || p) ::SendMessageW(h, m, w, l);
        if (bDeep) {
            // A stack wrapper recurses into children that may have no object; clearing the handle
            // before it goes out of scope keeps the wrapper from touching the window.
            CWnd tmp;
            tmp.m_hWnd = h;
            tmp.SendMessageToDescendants(m, w, l, bDeep, bOnlyPerm);
            tmp.m_hWnd = NULL;
        }
    }
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    // A CUserException from the exchange means validation failed and gives FALSE; other exceptions
    // pass through.
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

INT_PTR CWnd::RunModalLoop(DWORD dwFlags)
{
    // A hidden window with MLF_SHOWONIDLE is shown the first time the queue runs empty.
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
    MSG msg;
    while (m_nFlags & WF_CONTINUEMODAL) {
        if (!::PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // Idle time is used to delete temporary objects.
            AfxDeleteTempObjects();
        }
        // Rechecked after the idle work, which may have ended the loop.
        if (!(m_nFlags & WF_CONTINUEMODAL)) break;
        BOOL got = ::GetMessageW(&msg, NULL, 0, 0);
        if (got == 0) {
            // The quit is posted again so the outer message loop also ends.
            AfxPostQuitMessage((int)msg.wParam);  // leave the quit for the outer loop
            break;
        }
        // GetMessageW returns -1 on error, which ends the loop.
        if (got < 0) break;
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    // The result comes from EndModalLoop, or is the earlier value if the loop ended for another
    // reason.
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

void CWnd::EndModalLoop(int nResult)
{
    // The result is stored before the flag is cleared, so the loop returns it.
    m_nModalResult = nResult;
    // WM_NULL wakes a GetMessageW that is waiting, so the loop notices the cleared flag.
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
    }
}

void CWnd::GetWindowText(CString& s) const
{
    // The length excludes the terminator, hence n+1 for GetWindowTextW; ReleaseBuffer trims to
    // what was copied.
    int n = ::GetWindowTextLengthW(m_hWnd);
    LPWSTR p = s.GetBufferSetLength(n);
    ::GetWindowTextW(m_hWnd, p, n + 1);
    s.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int nID, CString& s) const
{
    // Emptied first, so a missing control gives an empty string and 0.
    s.Empty();
    HWND h = ::GetDlgItem(m_hWnd, nID);
    if (!h) return 0;
    int n = ::GetWindowTextLengthW(h);
    LPWSTR p = s.GetBufferSetLength(n);
    ::GetWindowTextW(h, p, n + 1);
    s.ReleaseBuffer();
    return s.GetLength();
}

int CWnd::GetCheckedRadioButton(int first, int last) const
{
    // The range is inclusive and the first checked id wins; 0 means none is checked, so 0 should
    // not be a button id.
    for (int id = first; id <= last; id++)
        if (::IsDlgButtonChecked(m_hWnd, id)) return id;
    return 0;
}

BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD style = (DWORD)::GetWindowLongW(hWnd, GWL_STYLE);
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    // An unchanged style is not written back and returns FALSE.
    if (style == newStyle) return FALSE;
    ::SetWindowLongW(hWnd, GWL_STYLE, (LONG)newStyle);
    // nFlags, e.g. SWP_FRAMECHANGED, makes the system redo the frame without moving, sizing,
    // reordering or activating.
    if (nFlags) ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD style = (DWORD)::GetWindowLongW(hWnd, GWL_EXSTYLE);
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle) return FALSE;
    ::SetWindowLongW(hWnd, GWL_EXSTYLE, (LONG)newStyle);
    if (nFlags) ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags); }
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags); }

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    // pWndInsertAfter may be one of wndTop and the other constants, whose handles are special
    // values.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter->GetSafeHwnd(), x, y, cx, cy, nFlags);
}

// The RECT is treated as two POINTs.
void CWnd::ClientToScreen(LPRECT r) const { ::MapWindowPoints(m_hWnd, NULL, (LPPOINT)r, 2); }
void CWnd::ScreenToClient(LPRECT r) const { ::MapWindowPoints(NULL, m_hWnd, (LPPOINT)r, 2); }

CWnd* CWnd::GetTopLevelParent() const
{
    // Climbs parents while WS_CHILD is set; the first window without it is the top-level parent.
    HWND h = m_hWnd;
    while (h && (::GetWindowLongW(h, GWL_STYLE) & WS_CHILD)) h = ::GetParent(h);
    return FromHandle(h);
}

CWnd* CWnd::GetParentOwner() const { return GetTopLevelParent(); }

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    DWORD style = GetStyle();
    HWND hCenter = pAlternateOwner ? pAlternateOwner->m_hWnd : NULL;
    // Centres on the alternate owner if given, otherwise on the parent for a child or on the owner
    // for a popup.
    if (!hCenter) hCenter = (style & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    CRect rcArea, rcCenter, rcDlg;
    GetWindowRect(&rcDlg);
    // Top-level: limited to the work area of the monitor nearest the owner, or of the window
    // itself; a hidden or minimised owner means centring on the work area instead.
    if (!(style & WS_CHILD)) {
        MONITORINFO mi;
        mi.cbSize = sizeof(mi);
        HMONITOR mon = ::MonitorFromWindow(hCenter ? hCenter : m_hWnd, MONITOR_DEFAULTTOPRIMARY);
        ::GetMonitorInfoW(mon, &mi);
        rcArea = mi.rcWork;
        if (hCenter && ::IsWindowVisible(hCenter) && !::IsIconic(hCenter)) ::GetWindowRect(hCenter, &rcCenter);
        else rcCenter = rcArea;
    } else {
        // Child: limited to the parent's client area, with the centre rectangle mapped into parent
        // coordinates.
        HWND hParent = ::GetParent(m_hWnd);
        ::GetClientRect(hParent, &rcArea);
        ::GetClientRect(hCenter, &rcCenter);
        ::MapWindowPoints(hCenter, hParent, (LPPOINT)&rcCenter, 2);
    }
    // For example, a centre from 0 to 800 and a 300-wide window give x = 250.
    int x = (rcCenter.left + rcCenter.right) / 2 - rcDlg.Width() / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - rcDlg.Height() / 2;
    // Clamped into the area; left and top are applied last, so they win when the window is larger
    // than the area.
    if (x + rcDlg.Width() > rcArea.right) x = rcArea.right - rcDlg.Width();
    if (x < rcArea.left) x = rcArea.left;
    if (y + rcDlg.Height() > rcArea.bottom) y = rcArea.bottom - rcDlg.Height();
    if (y < rcArea.top) y = rcArea.top;
    ::SetWindowPos(m_hWnd, NULL, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CWnd::MessageBox(LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nType)
{
    // A null caption becomes the application name.
    if (!lpszCaption) lpszCaption = AfxGetAppName();
    return ::MessageBoxW(m_hWnd, lpszText, lpszCaption, nType);
}

// Default handlers: the window's own default processing.
int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnMoving(UINT, LPRECT) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
UINT CWnd::OnGetDlgCode() { return (UINT)Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return (HCURSOR)Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnSettingChange(UINT, LPCWSTR) { Default(); }

// Messages that a control may handle itself: ask the control first.
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDIS)
{
    // Owner-draw for controls goes to the control first; menus have no control window to reflect
    // to.
    if (lpDIS && lpDIS->CtlType != ODT_MENU && ReflectLastMsg(lpDIS->hwndItem)) return;
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMIS)
{
    if (lpMIS && lpMIS->CtlType != ODT_MENU) {
        // WM_MEASUREITEM carries no window handle, so the control is found by its id.
        HWND h = ::GetDlgItem(m_hWnd, lpMIS->CtlID);
        if (h && ReflectLastMsg(h)) return;
    }
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT r = 0;
    // A reflected result is used as the brush.
    if (pWnd && pWnd->m_hWnd && ReflectLastMsg(pWnd->m_hWnd, &r)) return (HBRUSH)r;
    return (HBRUSH)Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar && ReflectLastMsg(((CWnd*)pScrollBar)->m_hWnd)) return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar && ReflectLastMsg(((CWnd*)pScrollBar)->m_hWnd)) return;
    Default();
}

void CWnd::OnNcDestroy()
{
    // Default runs first, so the old procedure also sees WM_NCDESTROY.
    Default();
    // Put the original procedure back, forget the handle, then let the object delete itself.
    WNDPROC cur = (WNDPROC)::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC);
    // Restored only while AfxWndProc is still installed, so a procedure set later by other code is
    // not replaced.
    if (m_pfnSuper && cur == AfxWndProc) ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = NULL;
    Detach();
    // PostNcDestroy comes last because it may delete the object, e.g. CView's delete this.
    PostNcDestroy();
}
