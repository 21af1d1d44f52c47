/*
 * Popup progress window with a text line, a bar and a Cancel button. Create builds the window and
 * its children hidden, sizes them from the message font, restores the saved position and shows the
 * window. SetRange, SetPos and the stepping methods move the bar and put the percentage into the
 * caption, while SetPosAtPace skips most repaints. GoModal disables an owner window until
 * DestroyWindow enables it again and saves the position. PumpProgress combines a paced step with a
 * message pump, so a long loop can call it once per item and stop when it returns FALSE.
 */
#include "ProgressWnd.h"
#include "MessagePump.h"
#include <stddef.h>

namespace {
const int IDC_PROGRESS_CANCEL = 10;
const int IDC_PROGRESS_TEXT = 11;
const int IDC_PROGRESS_BAR = 12;
const int PROGRESS_WIDTH = 390;
const int PROGRESS_HEIGHT = 130;
// SetText keeps at most TEXT_BUFFER - 1 = 511 characters.
const int TEXT_BUFFER = 512;
// The profile section under which SavePosition writes the X and Y of the window's top-left corner.
const WCHAR SETTINGS_SECTION[] = L"ProgressWndSettings";
}  // namespace

DWORD CProgressWnd::s_nPaceMs = 30;

BEGIN_MESSAGE_MAP(CProgressWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_BN_CLICKED(IDC_PROGRESS_CANCEL, OnCancel)
END_MESSAGE_MAP()

CProgressWnd::CProgressWnd()
    : m_hDisabledWnd(NULL), m_bCancelled(FALSE), m_bModal(FALSE), m_bSavePosition(TRUE), m_nPos(0),
      m_nPercent(0), m_nStep(1), m_nUpper(100), m_nLower(0), m_nTextLines(4), m_bPaceShown(FALSE), m_dwPaceShown(0),
      m_strTitle(L"Progress"),
      m_strCancelLabel(L" Cancel ")
{
}

// The title is stored before Create, so the caption percentages that SetPos writes use this title
// and not the default "Progress".
CProgressWnd::CProgressWnd(CWnd* pParent, LPCTSTR pszTitle, BOOL bSmooth) : CProgressWnd()
{
    m_strTitle = pszTitle;
    Create(pParent, pszTitle, bSmooth);
}

// Calls CProgressWnd::DestroyWindow, so a destroyed object also saves its position and enables
// again any window GoModal disabled.
CProgressWnd::~CProgressWnd() { DestroyWindow(); }

BOOL CProgressWnd::Create(CWnd* pParent, LPCTSTR pszTitle, BOOL bSmooth)
{
    if (::IsWindow(m_hWnd)) return FALSE;  // one window per object
    LPCWSTR cls = AfxRegisterWndClass(CS_OWNDC | CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(NULL, (LPCWSTR)IDC_APPSTARTING));

    // The message font; the structure size without the padded border suits every version.
    NONCLIENTMETRICSW ncm;
    ZeroMemory(&ncm, sizeof(ncm));
    ncm.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
    // The font is created only once per object, so a window made again after a destroy reuses it.
    // If SystemParametersInfo fails, the children keep their default font.
    if (!m_font.GetSafeHandle() && ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0))
        m_font.CreateFontIndirect(&ncm.lfMessageFont);

    // When there is also no main window, GetSafeHwnd gives NULL and the popup has no owner.
    if (!pParent) pParent = AfxGetMainWnd();
    // Created without WS_VISIBLE; Show at the end of Create makes it visible once it is sized and
    // placed.
    if (!CreateEx(WS_EX_DLGMODALFRAME, cls, pszTitle, WS_POPUP | WS_CAPTION, 0, 0, PROGRESS_WIDTH, PROGRESS_HEIGHT,
                  pParent->GetSafeHwnd(), NULL))
        return FALSE;

    // A placeholder rectangle: SetWindowSize gives every child its real place.
    CRect rc(0, 0, 10, 10);
    if (!m_wndText.Create(L"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, rc, this, IDC_PROGRESS_TEXT))
        return FALSE;
    if (!m_wndProgress.Create(WS_CHILD | WS_VISIBLE | (bSmooth ? PBS_SMOOTH : 0), rc, this, IDC_PROGRESS_BAR))
        return FALSE;
    if (!m_btnCancel.Create(m_strCancelLabel, WS_CHILD | WS_VISIBLE | WS_TABSTOP, rc, this, IDC_PROGRESS_CANCEL))
        return FALSE;

    if (m_font.GetSafeHandle()) {
        m_btnCancel.SetFont(&m_font, TRUE);
        m_wndText.SetFont(&m_font, TRUE);
    }
    m_btnCancel.EnableWindow(FALSE);

    SetWindowSize(m_nTextLines, PROGRESS_WIDTH);
    RestorePosition();
    Show();
    return TRUE;
}

BOOL CProgressWnd::GoModal(LPCTSTR pszTitle, BOOL bSmooth)
{
    if (!::IsWindow(m_hWnd) && !Create(AfxGetMainWnd(), pszTitle, bSmooth)) return FALSE;
    if (m_bModal) return TRUE;  // a second call would lose the window disabled by the first
    // Up the owner chain while the next window is enabled; the last one reached is disabled.
    HWND hWnd = m_hWnd;
    // Climbs while the next owner is enabled. With this window -> A (enabled) -> B (disabled), the
    // loop stops at A and A is disabled. With no enabled owner, hWnd stays this window.
    for (HWND hNext = ::GetParent(hWnd); hNext && ::IsWindowEnabled(hNext); hNext = ::GetParent(hWnd)) hWnd = hNext;
    m_hDisabledWnd = hWnd;
    ::EnableWindow(hWnd, FALSE);
    // Re-enables this window, which the line above disabled when the climb stopped on it.
    EnableWindow(TRUE);
    m_bModal = TRUE;
    return TRUE;
}

BOOL CProgressWnd::DestroyWindow()
{
    // The position is saved on every destroy while m_bSavePosition is set; SavePosition does
    // nothing once the window is gone.
    if (m_bSavePosition) SavePosition();
    if (m_bModal) {
        m_bModal = FALSE;
        if (m_hDisabledWnd) {
            ::EnableWindow(m_hDisabledWnd, TRUE);
            m_hDisabledWnd = NULL;
        }
    }
    return CWnd::DestroyWindow();
}

void CProgressWnd::SetWindowSize(int nNumTextLines, int nWindowWidth)
{
    // With the default width 390 and the margin 10, the text starts at (10, 10) and ends at x =
    // 400, so the client area is 410 wide.
    const int m = 10;
    int ex = ::GetSystemMetrics(SM_CXEDGE), ey = ::GetSystemMetrics(SM_CYEDGE);
    CRect rcText(m, m, nWindowWidth - 2 * m, 2 * m + 100);
    CSize szButton(0, 0);

    if (CDC* pDC = GetDC()) {
        CFont* pOld = m_font.GetSafeHandle() ? pDC->SelectObject(&m_font) : NULL;
        CString lines(L"M");
        for (int i = 1; i < nNumTextLines; i++) lines += L"\nM";
        // DT_CALCRECT draws nothing: it moves the bottom (and right) of rcText so that
        // nNumTextLines lines of "M" fit.
        pDC->DrawText(lines, &rcText, DT_CALCRECT | DT_NOCLIP | DT_NOPREFIX);
        // The width from the measurement is dropped: the text always spans nWindowWidth.
        rcText.right = rcText.left + nWindowWidth;
        szButton = pDC->GetTextExtent(m_strCancelLabel + L"  ");
        szButton.cx += 4 * ex;
        szButton.cy += 3 * ey;
        if (pOld) pDC->SelectObject(pOld);
        ReleaseDC(pDC);
    }

    // The button sits right-aligned one margin below the text. The bar fills the rest of that row,
    // ending one margin short of the button and inset by one edge height at the top and bottom.
    CRect rcCancel(rcText.right - szButton.cx, rcText.bottom + m, rcText.right, rcText.bottom + m + szButton.cy);
    CRect rcBar(rcText.left, rcCancel.top + ey, rcCancel.left - m, rcCancel.bottom - ey);

    CSize szClient(rcText.Width() + 2 * m, rcText.Height() + rcCancel.Height() + 3 * m);
    CRect rcWnd, rcClient;
    GetWindowRect(&rcWnd);
    GetClientRect(&rcClient);
    // The window size is the wanted client size plus the current difference between window and
    // client, so the frame and caption are allowed for; the top-left corner stays put.
    MoveWindow(rcWnd.left, rcWnd.top, szClient.cx + rcWnd.Width() - rcClient.Width(),
               szClient.cy + rcWnd.Height() - rcClient.Height(), TRUE);

    m_wndProgress.MoveWindow(&rcBar, TRUE);
    m_btnCancel.MoveWindow(&rcCancel, TRUE);
    m_wndText.MoveWindow(&rcText, TRUE);
}

void CProgressWnd::RestorePosition()
{
    CWinApp* pApp = AfxGetApp();
    int x = pApp ? (int)pApp->GetProfileInt(SETTINGS_SECTION, L"X", -1) : -1;
    int y = pApp ? (int)pApp->GetProfileInt(SETTINGS_SECTION, L"Y", -1) : -1;
    // A missing value reads as -1 and centres the window. So does a saved point outside the
    // primary screen, for example after a display change.
    if (x < 0 || x >= ::GetSystemMetrics(SM_CXSCREEN) || y < 0 || y >= ::GetSystemMetrics(SM_CYSCREEN))
        CenterWindow();
    else
        SetWindowPos(NULL, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

void CProgressWnd::SavePosition()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp || !::IsWindow(m_hWnd)) return;
    CRect rc;
    GetWindowRect(&rc);
    pApp->WriteProfileInt(SETTINGS_SECTION, L"X", rc.left);
    pApp->WriteProfileInt(SETTINGS_SECTION, L"Y", rc.top);
}

void CProgressWnd::SetRange(int nLower, int nUpper, int nStep)
{
    if (!::IsWindow(m_hWnd)) return;
    m_wndProgress.SendMessage(PBM_SETRANGE32, (WPARAM)nLower, (LPARAM)nUpper);
    m_nLower = nLower;
    m_nUpper = nUpper;
    m_nStep = nStep;
    m_wndProgress.SendMessage(PBM_SETSTEP, (WPARAM)nStep);
    m_bPaceShown = FALSE;
}

int CProgressWnd::PercentOf(int nPos) const
{
    if (m_nLower >= m_nUpper) return 0;
    // Rounds half up. With range 0..200, position 51 gives 25.5 + 0.5 = 26.
    double d = ((double)nPos - m_nLower) * 100.0 / ((double)m_nUpper - m_nLower) + 0.5;
    if (d > 2147483647.0) d = 2147483647.0;  // not clamped to 100, only kept an int
    if (d < -2147483647.0) d = -2147483647.0;
    return (int)d;
}

int CProgressWnd::SetPos(int nPos)
{
    // Without a window nothing changes and the stored position is returned.
    if (!::IsWindow(m_hWnd)) return m_nPos;
    Show();
    m_nPos = nPos;
    const int nPercent = PercentOf(nPos);
    // The caption is rewritten only when the rounded percentage changes, not on every position.
    if (nPercent != m_nPercent) {
        m_nPercent = nPercent;
        CString s;
        s.Format(L"%s [%d%%]", (LPCWSTR)m_strTitle, nPercent);
        SetWindowText(s);
    }
    // PBM_SETPOS returns the bar's previous position.
    return (int)m_wndProgress.SendMessage(PBM_SETPOS, (WPARAM)nPos);
}

int CProgressWnd::OffsetPos(int nPos)
{
    if (!::IsWindow(m_hWnd)) return m_nPos;
    Show();
    // The offset is from m_nPos, which SetPosAtPace may have advanced past the position the bar
    // shows.
    return SetPos(m_nPos + nPos);
}

int CProgressWnd::StepIt()
{
    if (!::IsWindow(m_hWnd)) return m_nPos;
    Show();
    return SetPos(m_nPos + m_nStep);
}

int CProgressWnd::StepAtPace() { return SetPosAtPace(m_nPos + m_nStep); }

int CProgressWnd::SetPosAtPace(int nPos)
{
    if (!::IsWindow(m_hWnd)) return m_nPos;
    Show();
    const DWORD now = ::GetTickCount();
    // True only for the step that crosses from below m_nUpper to it or beyond; later steps past
    // the top are paced again.
    const BOOL bTop = m_nPos < m_nUpper && nPos >= m_nUpper;
    // Example with s_nPaceMs 30: a step 10 ms after the last shown one, or one that keeps the same
    // percentage, only stores the position. The bar and caption catch up at the next step that is
    // shown.
    if (m_bPaceShown && !bTop && (PercentOf(nPos) == m_nPercent || now - m_dwPaceShown < s_nPaceMs)) {
        const int nOld = m_nPos;
        m_nPos = nPos;
        return nOld;
    }
    m_bPaceShown = TRUE;
    m_dwPaceShown = now;
    return SetPos(nPos);
}

int CProgressWnd::SetStep(int nStep)
{
    int nOld = m_nStep;
    m_nStep = nStep;
    if (!::IsWindow(m_hWnd)) return nOld;
    // With a window the old step comes from the control; without one it is the stored value.
    return (int)m_wndProgress.SendMessage(PBM_SETSTEP, (WPARAM)nStep);
}

void CProgressWnd::SetText(LPCTSTR fmt, ...)
{
    if (!::IsWindow(m_hWnd)) return;
    CString s;
    va_list ap;
    va_start(ap, fmt);
    s.FormatV(fmt, ap);
    va_end(ap);
    // Longer text is cut rather than refused.
    if (s.GetLength() > TEXT_BUFFER - 1) s = s.Left(TEXT_BUFFER - 1);
    m_wndText.SetWindowText(s);
}

BOOL CProgressWnd::Clear()
{
    SetText(L"");
    // SetPos does nothing without a window, so m_nPos is reset separately, as is the cancel flag.
    SetPos(0);
    m_bCancelled = FALSE;
    m_nPos = 0;
    if (!::IsWindow(m_hWnd)) return FALSE;
    return ::UpdateWindow(m_hWnd);
}

void CProgressWnd::Show()
{
    if (!::IsWindow(m_hWnd) || IsWindowVisible()) return;
    // ShowWindow itself sets WS_VISIBLE (a style set beforehand would make it do nothing).
    ShowWindow(SW_SHOWNA);
    // Also sets the style itself. The repaint below includes the frame and happens at once, so the
    // window is complete even when no messages are pumped.
    ModifyStyle(0, WS_VISIBLE);
    RedrawWindow(NULL, NULL, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CProgressWnd::Hide()
{
    if (!::IsWindow(m_hWnd) || !IsWindowVisible()) return;
    ShowWindow(SW_HIDE);
    ModifyStyle(WS_VISIBLE, 0);
}

void CProgressWnd::TakeFocus()
{
    // Outside modal mode the window never takes the focus from the caller.
    if (m_bModal && ::IsWindow(m_hWnd) && ::GetFocus() != m_hWnd) SetFocus();
}

void CProgressWnd::PeekAndPump()
{
    TakeFocus();
    // The pump stops early once the Cancel button has set m_bCancelled.
    PumpWaitingMessages(INFINITE, [this] { return m_bCancelled != FALSE; });
}

void CProgressWnd::OnCancel()
{
    // The position is saved before Hide, while the window still has its place.
    if (m_bSavePosition) SavePosition();
    m_bCancelled = TRUE;
    Hide();
    // Only the modal window closes itself; a modeless one stays hidden until its owner destroys
    // it.
    if (m_bModal) PostMessage(WM_CLOSE);
    CWnd* pMain = AfxGetMainWnd();
    // Brings the main window forward, since the popup that had the focus is now hidden.
    if (pMain && ::IsWindow(pMain->m_hWnd)) ::SetForegroundWindow(pMain->m_hWnd);
}

BOOL CProgressWnd::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    pDC->GetClipBox(&rc);
    // The whole clip box is painted in the button face colour; returning TRUE tells Windows the
    // background is done.
    CBrush brush(::GetSysColor(COLOR_BTNFACE));
    CBrush* pOld = pDC->SelectObject(&brush);
    pDC->PatBlt(rc.left, rc.top, rc.Width(), rc.Height(), PATCOPY);
    pDC->SelectObject(pOld);
    return TRUE;
}

BOOL PumpProgress(CProgressWnd* pProgress)
{
    // A NULL pointer or a destroyed window ends the loop of the caller.
    if (!pProgress || !::IsWindow(pProgress->GetSafeHwnd())) return FALSE;
    pProgress->StepAtPace();
    pProgress->PeekAndPump();
    return !pProgress->Cancelled();
}
