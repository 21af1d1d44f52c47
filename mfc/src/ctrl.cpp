/*
 * Registers runtime class information for the standard control wrappers and fills in a few small
 * members on them. Owner-draw buttons and statics receive WM_DRAWITEM through OnChildNotify and
 * send it to their own DrawItem. The text getters first ask for a length, size a CString buffer
 * from it, and then have the control fill that buffer. The menu lookups wrap raw HMENU handles in
 * temporary CMenu objects.
 */
#include "afximpl.h"
#include "afxctrl.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only WM_DRAWITEM is handled here; every other notification goes to the base class, so other
    // notifications sent back to the control still work.
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem((LPDRAWITEMSTRUCT)lParam);
    // pResult may be null, so it is written only when supplied; TRUE tells the sender the item was
    // drawn.
    if (pResult) *pResult = TRUE;
    return TRUE;
}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem((LPDRAWITEMSTRUCT)lParam);
    if (pResult) *pResult = TRUE;
    return TRUE;
}

int CListBox::GetText(int n, CString& s) const
{
    int len = GetTextLen(n);
    // A negative length (LB_ERR, for example for an index past the end) clears the string and
    // skips LB_GETTEXT entirely.
    if (len < 0) { s.Empty(); return LB_ERR; }
    // GetBufferSetLength(len) makes room for len characters plus the terminator that LB_GETTEXT
    // writes.
    int r = (int)SendMessage(LB_GETTEXT, n, (LPARAM)s.GetBufferSetLength(len));
    s.ReleaseBuffer();
    return r;
}

void CComboBox::GetLBText(int n, CString& s) const
{
    int len = GetLBTextLen(n);
    if (len < 0) { s.Empty(); return; }
    SendMessage(CB_GETLBTEXT, n, (LPARAM)s.GetBufferSetLength(len));
    s.ReleaseBuffer();
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // Passing a null buffer only asks for the item's length in characters, without the terminator.
    int n = ::GetMenuStringW(m_hMenu, nIDItem, NULL, 0, nFlags);
    if (n <= 0) { rString.Empty(); return 0; }
    // The size passed counts the terminator, so a four-character item such as "Open" gets room for
    // five.
    n = ::GetMenuStringW(m_hMenu, nIDItem, rString.GetBufferSetLength(n), n + 1, nFlags);
    rString.ReleaseBuffer();
    return n;
}

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu)
{
    // A null handle gives a null pointer, so GetMenu on a window with no menu returns NULL.
    if (!hMenu) return NULL;
    // Temporary wrappers, freed with the other temporary objects.
    CMenu* p = (CMenu*)AfxTempMenu(hMenu);
    return p;
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

#include "afxcmn.h"
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
