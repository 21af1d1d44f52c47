/*
 * Wraps the common-control tooltip window. Create registers the common control classes and makes a
 * topmost popup. Each tool operation fills a TOOLINFOW through FillInToolInfo and sends the
 * matching TTM_ message. A tool is keyed by an owner window and an id, and id 0 keys it by the
 * window handle itself, with the parent as owner. The string-resource overloads load the text and
 * forward to the text overloads, and RelayEvent passes mouse messages on so the control can see
 * the pointer.
 */
#include "afximpl.h"
#include "afxcmn.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    // ICC_WIN95_CLASSES covers the tooltip class; without it CreateEx could not find
    // TOOLTIPS_CLASSW.
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    // Position and size are CW_USEDEFAULT because the control places the tip itself when it shows;
    // WS_EX_TOPMOST keeps the tip above other windows.
    return CWnd::CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSW, NULL, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd->GetSafeHwnd(), NULL, NULL);
}

void CToolTipCtrl::FillInToolInfo(TOOLINFOW& ti, CWnd* pWnd, UINT_PTR nIDTool) const
{
    // Zeroing clears rect, hinst, lpszText and flags, so each caller sets only what its message
    // needs.
    ZeroMemory(&ti, sizeof(ti));
    ti.cbSize = sizeof(ti);
    HWND hWnd = pWnd->GetSafeHwnd();
    if (nIDTool == 0) {
        // Tool id 0 names the window itself.
        ti.hwnd = ::GetParent(hWnd);
        ti.uFlags = TTF_IDISHWND;
        ti.uId = (UINT_PTR)hWnd;
    } else {
        // Otherwise pWnd owns the tool and uId is the caller's id, so one window can carry several
        // tips, e.g. ids 1 and 2 over different rectangles.
        ti.hwnd = hWnd;
        ti.uId = nIDTool;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCWSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TOOLINFOW ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // An explicit rect wins; a numbered tool without one covers the whole client area; a window
    // tool (id 0) needs no rect because the control uses the window itself.
    if (lpRectTool) ti.rect = *lpRectTool;
    else if (nIDTool != 0) ::GetClientRect(pWnd->GetSafeHwnd(), &ti.rect);
    // TTF_SUBCLASS makes the control watch the tool window's mouse messages itself, so such a tool
    // needs no RelayEvent.
    if (nIDTool == 0) ti.uFlags |= TTF_SUBCLASS;
    // With hinst set, the control can also take lpszText as a string resource id.
    ti.hinst = AfxGetResourceHandle();
    ti.lpszText = (LPWSTR)lpszText;
    return (BOOL)SendMessage(TTM_ADDTOOLW, 0, (LPARAM)&ti);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    CString s;
    // A string that fails to load adds no tool and returns FALSE.
    if (!s.LoadString(nIDText)) return FALSE;
    return AddTool(pWnd, (LPCWSTR)s, lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFOW ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // Only hwnd and uId are needed to find the tool to remove.
    SendMessage(TTM_DELTOOLW, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(LPCWSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFOW ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.hinst = AfxGetResourceHandle();
    ti.lpszText = (LPWSTR)lpszText;
    SendMessage(TTM_UPDATETIPTEXTW, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool)
{
    CString s;
    // A string that fails to load leaves the tip text as it was.
    if (s.LoadString(nIDText)) UpdateTipText((LPCWSTR)s, pWnd, nIDTool);
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    TOOLINFOW ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // Room for the longest text a tool keeps.
    const int kMax = 1024;
    // GetBufferSetLength gives kMax writable characters, and kMax goes in wParam as the buffer
    // size.
    ti.lpszText = str.GetBufferSetLength(kMax);
    // Emptied first, so a tool the control does not know yields an empty string.
    ti.lpszText[0] = 0;
    SendMessage(TTM_GETTEXTW, kMax, (LPARAM)&ti);
    // ReleaseBuffer with no length scans for the terminator and trims the string to the text
    // actually written.
    str.ReleaseBuffer();
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    TOOLINFOW ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // lpRect must not be null; it replaces the tool's rectangle, e.g. after pWnd has been resized.
    ti.rect = *lpRect;
    SendMessage(TTM_NEWTOOLRECTW, 0, (LPARAM)&ti);
}

void CToolTipCtrl::RelayEvent(LPMSG lpMsg)
{
    // Without a control window or a message there is nothing to relay.
    if (!m_hWnd || !lpMsg) return;
    switch (lpMsg->message) {
    // Only mouse messages are relayed; keyboard and all other messages never reach the control.
    case WM_MOUSEMOVE: case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_NCMOUSEMOVE: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN: case WM_NCRBUTTONUP: case WM_NCMBUTTONDOWN: case WM_NCMBUTTONUP:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK: {
        // The control gets a copy, so nothing it does can change the caller's MSG.
        MSG m = *lpMsg;
        SendMessage(TTM_RELAYEVENT, 0, (LPARAM)&m);
        break;
    }
    default:
        break;
    }
}
