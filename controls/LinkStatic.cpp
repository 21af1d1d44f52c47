/*
 * Gives a static control link behaviour. PreSubclassWindow adds SS_NOTIFY, copies text between the
 * window and the link string, and builds a normal and an underlined font. It also fits the window
 * to the text and picks a cursor. Reflected WM_CTLCOLOR picks the text colour from the hover and
 * visited state. The first mouse move starts a timer that polls the pointer until it leaves the
 * client area. Reflected STN_CLICKED goes to the subclass's OnClicked.
 */
#include "LinkStatic.h"

IMPLEMENT_DYNAMIC(CLinkStatic, CStatic)

BEGIN_MESSAGE_MAP(CLinkStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// Cursor resource of the help viewer, used when the system has no hand cursor.
static const int kHelpHandCursorId = 106;
// Interval of the hover poll in OnTimer.
static const UINT kHoverPeriodMs = 100;

// The underline mode starts at -1, meaning underlined only while hovered.
CLinkStatic::CLinkStatic(COLORREF crLink, COLORREF crVisited, COLORREF crHover)
    : m_clrLink(crLink), m_clrVisited(crVisited), m_clrHover(crHover), m_bOver(FALSE), m_bVisited(FALSE),
      m_nUnderline(-1), m_bAutoSize(TRUE), m_hLinkCursor(NULL), m_nTimerId(100)
{
}

// In a destructor, the DestroyWindow call resolves to this class's override, which also kills the
// hover timer. The handle check limits this to a window that this object owns.
CLinkStatic::~CLinkStatic()
{
    // The window goes before the fonts it draws with.
    if (m_hWnd && CWnd::FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

void CLinkStatic::SetColors(COLORREF crLinkColour, COLORREF crVisitedColour, COLORREF crHoverColour)
{
    m_clrLink = crLinkColour;
    m_clrVisited = crVisitedColour;
    // (COLORREF)-1 is not a valid RGB value, so it marks the system highlight colour. That colour
    // is read once here; later system changes are not followed.
    m_clrHover = crHoverColour == (COLORREF)-1 ? ::GetSysColor(COLOR_HIGHLIGHT) : crHoverColour;
    if (::IsWindow(m_hWnd)) Invalidate();
}

void CLinkStatic::SetVisited(BOOL bVisited)
{
    m_bVisited = bVisited;
    if (::IsWindow(m_hWnd)) Invalidate();
}

void CLinkStatic::SetLinkCursor(HCURSOR hCursor)
{
    m_hLinkCursor = hCursor;
    if (!m_hLinkCursor) SetDefaultCursor();
}

void CLinkStatic::SetUnderline(int nUnderline)
{
    // The font is swapped only once the fonts exist; before PreSubclassWindow, only the mode is
    // stored.
    if (nUnderline == m_nUnderline) return;
    if (::IsWindow(m_hWnd) && m_fontNormal.GetSafeHandle()) {
        // Modes 0 and -1 both show the normal font now; mode -1 switches to the underlined font on
        // the next hover.
        SetFont(nUnderline == 1 ? &m_fontUnderline : &m_fontNormal);
        Invalidate();
    }
    m_nUnderline = nUnderline;
}

void CLinkStatic::SetAutoSize(BOOL bAutoSize)
{
    m_bAutoSize = bAutoSize;
    if (::IsWindow(m_hWnd)) PositionWindow();
}

void CLinkStatic::PositionWindow()
{
    if (!::IsWindow(m_hWnd) || !m_bAutoSize) return;

    CRect rcWnd, rcClient;
    GetWindowRect(rcWnd);
    GetClientRect(rcClient);
    if (CWnd* pParent = GetParent()) pParent->ScreenToClient(rcWnd);

    CString strText;
    GetWindowText(strText);
    CDC* pDC = GetDC();
    if (!pDC) return;
    // The text is measured with the underlined font, which is built from the same LOGFONT as the
    // normal one; if it is not made yet, the DC's current font is used.
    HGDIOBJ hOld = m_fontUnderline.GetSafeHandle() ? pDC->SelectObject(m_fontUnderline.GetSafeHandle()) : NULL;
    CSize extent = pDC->GetTextExtent(strText);
    if (hOld) pDC->SelectObject(hOld);
    ReleaseDC(pDC);

    // Border sizes are added back: text 80 wide in a window with 2-pixel borders on each side
    // gives a window 84 wide.
    extent.cx += rcWnd.Width() - rcClient.Width();
    extent.cy += rcWnd.Height() - rcClient.Height();

    DWORD dwStyle = GetStyle();
    // SS_CENTERIMAGE keeps the vertical centre: a 30-high window with 20-high text loses 5 pixels
    // at the top and 5 at the bottom. Otherwise the top edge stays.
    if (dwStyle & SS_CENTERIMAGE) rcWnd.DeflateRect(0, (rcWnd.Height() - extent.cy) / 2);
    else rcWnd.bottom = rcWnd.top + extent.cy;

    DWORD dwType = dwStyle & SS_TYPEMASK;
    // SS_CENTER keeps the horizontal centre, SS_RIGHT keeps the right edge, and any other type
    // keeps the left edge.
    if (dwType == SS_CENTER) rcWnd.DeflateRect((rcWnd.Width() - extent.cx) / 2, 0);
    else if (dwType == SS_RIGHT) rcWnd.left = rcWnd.right - extent.cx;
    else rcWnd.right = rcWnd.left + extent.cx;

    // The rectangle is already in the parent's client coordinates from the earlier ScreenToClient.
    SetWindowPos(NULL, rcWnd.left, rcWnd.top, rcWnd.Width(), rcWnd.Height(), SWP_NOZORDER);
}

void CLinkStatic::SetDefaultCursor()
{
    if (m_hLinkCursor) return;
    m_hLinkCursor = ::LoadCursorW(NULL, (LPCWSTR)IDC_HAND);
    if (m_hLinkCursor) return;

    // No hand in the system: borrow the one of the help viewer.
    static const WCHAR kViewer[] = L"\\winhlp32.exe";
    WCHAR szPath[MAX_PATH];
    UINT nLen = ::GetWindowsDirectoryW(szPath, MAX_PATH);
    // If the Windows path is too long for the appended name, the cursor stays NULL and OnSetCursor
    // leaves the cursor to default handling.
    if (nLen == 0 || nLen + lstrlenW(kViewer) >= MAX_PATH) return;
    lstrcpynW(szPath + nLen, kViewer, MAX_PATH - nLen);
    // The module is loaded as a data file only, for its resources.
    HMODULE hModule = ::LoadLibraryExW(szPath, NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (!hModule) return;
    HCURSOR hHand = ::LoadCursorW(hModule, MAKEINTRESOURCEW(kHelpHandCursorId));
    // The copy outlives FreeLibrary, while the cursor loaded from the module goes away with the
    // module.
    if (hHand) m_hLinkCursor = (HCURSOR)::CopyIcon((HICON)hHand);
    ::FreeLibrary(hModule);
}

BOOL CLinkStatic::DestroyWindow()
{
    // The hover timer is killed while the handle still exists.
    if (m_hWnd) KillTimer(m_nTimerId);
    return CStatic::DestroyWindow();
}

void CLinkStatic::PreSubclassWindow()
{
    // Statics report clicks only with SS_NOTIFY.
    ModifyStyle(0, SS_NOTIFY);

    CString strText;
    GetWindowText(strText);
    // An empty link string takes the window text, and an empty window text takes the link string,
    // so whichever was set shows in both.
    CString& strLink = LinkString();
    if (strLink.IsEmpty()) strLink = strText;
    if (strText.IsEmpty()) SetWindowText(strLink);

    // The control's font, else the GUI font, else the variable-pitch system font.
    HGDIOBJ fonts[3] = {(HGDIOBJ)SendMessage(WM_GETFONT), ::GetStockObject(DEFAULT_GUI_FONT),
                        ::GetStockObject(ANSI_VAR_FONT)};
    LOGFONTW lf;
    ZeroMemory(&lf, sizeof(lf));
    // The first source that yields a full LOGFONTW wins; if none does, lf stays zeroed apart from
    // the underline flag.
    for (HGDIOBJ hFont : fonts)
        if (hFont && ::GetObjectW(hFont, sizeof(lf), &lf) == (int)sizeof(lf)) break;
    lf.lfUnderline = FALSE;
    m_fontNormal.CreateFontIndirect(&lf);
    lf.lfUnderline = TRUE;
    m_fontUnderline.CreateFontIndirect(&lf);

    // Sizing measures with the fonts made above, so it must come after them.
    PositionWindow();
    SetDefaultCursor();
    // The mode is already -1 here, so this call returns at once, and the window keeps its original
    // font until the first hover.
    SetUnderline(-1);

    CStatic::PreSubclassWindow();
}

HBRUSH CLinkStatic::CtlColor(CDC* pDC, UINT nCtlColor)
{
    (void)nCtlColor;
    // Hover outranks visited, and visited outranks the plain link colour.
    if (m_bOver) pDC->SetTextColor(m_clrHover);
    else if (m_bVisited) pDC->SetTextColor(m_clrVisited);
    else pDC->SetTextColor(m_clrLink);
    pDC->SetBkMode(TRANSPARENT);
    // A hollow brush with transparent mode lets the button-face fill from OnEraseBkgnd show under
    // the text.
    return (HBRUSH)::GetStockObject(NULL_BRUSH);
}

BOOL CLinkStatic::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    (void)pWnd; (void)nHitTest; (void)message;
    // Returning FALSE leaves the cursor to default handling.
    if (!m_hLinkCursor) return FALSE;
    ::SetCursor(m_hLinkCursor);
    return TRUE;
}

void CLinkStatic::OnMouseMove(UINT nFlags, CPoint point)
{
    // Only the first move after the pointer leaves does any work; later moves just pass through.
    if (!m_bOver) {
        m_bOver = TRUE;
        // Mode 1 already uses the underlined font, and mode 0 keeps the normal one.
        if (m_nUnderline == -1) SetFont(&m_fontUnderline);
        Invalidate();
        SetTimer(m_nTimerId, kHoverPeriodMs);
    }
    CStatic::OnMouseMove(nFlags, point);
}

void CLinkStatic::OnTimer(UINT_PTR nIDEvent)
{
    // The pointer's place at the last message taken from the queue.
    DWORD dwPos = ::GetMessagePos();
    // The coordinates are cast to short so positions left of or above the primary monitor stay
    // negative.
    CPoint pt((short)LOWORD(dwPos), (short)HIWORD(dwPos));
    ScreenToClient(&pt);
    CRect rc;
    GetClientRect(rc);
    if (!rc.PtInRect(pt)) {
        m_bOver = FALSE;
        KillTimer(m_nTimerId);
        // Modes -1 and 0 return to the normal font; mode 1 keeps the underline.
        if (m_nUnderline != 1) SetFont(&m_fontNormal);
        rc.bottom += 10;
        InvalidateRect(rc);
    }
    CStatic::OnTimer(nIDEvent);
}

BOOL CLinkStatic::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(rc);
    pDC->FillSolidRect(rc, ::GetSysColor(COLOR_BTNFACE));
    return TRUE;
}
