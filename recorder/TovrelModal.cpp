// Modal dialogs and menus of the recording window: while one is open (the editor among them),
// nothing outside it imports, replaces or opens the frames.
#include "TovrelDlg.h"

namespace {

struct DisabledSearch {
    HWND hMain;
    BOOL bFound;
};

// A disabled top-level window that the recording window owns, directly or through its owners:
// a modal dialog or message box runs over it.
BOOL CALLBACK FindDisabledOwned(HWND hWnd, LPARAM lParam)
{
    DisabledSearch* s = (DisabledSearch*)lParam;
    for (HWND h = hWnd; h; h = ::GetWindow(h, GW_OWNER)) {
        if (h != s->hMain) continue;
        if (!::IsWindowEnabled(hWnd)) {
            s->bFound = TRUE;
            return FALSE;
        }
        break;
    }
    return TRUE;
}

}  // namespace

CTovrelDlg::CModalScope::CModalScope(CTovrelDlg* pDlg) : m_pDlg(pDlg)
{
    if (m_pDlg) m_pDlg->m_nModal++;
}

CTovrelDlg::CModalScope::~CModalScope()
{
    if (m_pDlg) m_pDlg->m_nModal--;
}

BOOL CTovrelDlg::ModalOpen() const
{
    if (m_nModal > 0) return TRUE;
    if (!m_hWnd || !::IsWindow(m_hWnd)) return FALSE;
    // A modal dialog without a parent is owned by the recording window's last active popup
    // (a panel, a preview), which it disables instead of the recording window.
    DisabledSearch s = {m_hWnd, FALSE};
    ::EnumThreadWindows(::GetWindowThreadProcessId(m_hWnd, NULL), FindDisabledOwned, (LPARAM)&s);
    return s.bFound;
}

BOOL CTovrelDlg::FramesInModal()
{
    CTovrelDlg* dlg = GetRecordingWindow();
    return dlg && dlg->ModalOpen();
}
