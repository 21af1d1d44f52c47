/*
 * CView paints by preparing the DC and calling OnDraw, treats every update as a full invalidation
 * and deletes itself once its window is gone. CScrollView stores its total, page and line sizes in
 * device pixels, and UpdateBars works out from them and the client area which bars show and what
 * their ranges are. Scroll bars, the wheel and programmatic scrolling all end in OnScrollBy or
 * ScrollToDevicePosition, which limit the position, shift the pixels with ScrollWindow and set the
 * bar positions. OnPrepareDC offsets the viewport origin by the scroll position, so OnDraw can
 * draw in document coordinates. m_bInsideUpdate stops UpdateBars from running again while showing
 * or hiding a bar resizes the window.
 */
#include "afximpl.h"
#include "afxview.h"
#include <limits.h>

// ---- CView

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CView::PreCreateWindow(CREATESTRUCTW& cs)
{
    // Default class: redraws on any resize, takes double clicks, shows the arrow cursor and fills
    // with the window colour.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(NULL, (LPCWSTR)IDC_ARROW),
                                           (HBRUSH)(COLOR_WINDOW + 1));
    // A bordered view gets the sunken edge instead of the thin line.
    if (cs.style & WS_BORDER) {
        cs.style &= ~WS_BORDER;
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
    return TRUE;
}

// The first update is an OnUpdate with no sender and no hint, so overriding OnUpdate covers both
// cases.
void CView::OnInitialUpdate() { OnUpdate(NULL, 0, NULL); }

// The default redraws the whole view, erasing the background.
void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

// The object deletes itself after its window is destroyed, so a view must be allocated with new.
void CView::PostNcDestroy() { delete this; }

void CView::OnPaint()
{
    // OnPrepareDC runs before OnDraw, so the map mode and origin are already set when drawing
    // starts.
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

// ---- CScrollView

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

// MM_NONE until SetScrollSizes is called; OnSize does not touch the bars until then.
CScrollView::CScrollView() : m_nMapMode(MM_NONE), m_bInsideUpdate(FALSE) {}

namespace {
// Logical size to device pixels in a map mode, through a screen DC.
CSize LogicalToDevice(int nMapMode, SIZE size)
{
    // Text mode is already in pixels, so no conversion is needed.
    if (nMapMode == MM_TEXT || nMapMode == MM_NONE) return size;
    HDC hdc = ::GetDC(NULL);
    ::SetMapMode(hdc, nMapMode);
    ::LPtoDP(hdc, (LPPOINT)&size, 1);
    ::ReleaseDC(NULL, hdc);
    // In the metric modes y grows upwards and converted values can come out negative, so sizes are
    // made positive.
    if (size.cx < 0) size.cx = -size.cx;
    if (size.cy < 0) size.cy = -size.cy;
    return size;
}
}  // namespace

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    // The old mode is kept so the view can be repainted when the units of the picture change.
    int nOldMapMode = m_nMapMode;
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    // m_totalLog stays in logical units; all the other sizes are stored in device pixels.
    m_totalDev = LogicalToDevice(nMapMode, sizeTotal);
    m_pageDev = LogicalToDevice(nMapMode, sizePage);
    m_lineDev = LogicalToDevice(nMapMode, sizeLine);
    // A zero page is a tenth of the total and a zero line is a tenth of the page, e.g. a total of
    // 2000 pixels gives a page of 200 and a line of 20.
    if (m_pageDev.cx == 0) m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0) m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0) m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0) m_lineDev.cy = m_pageDev.cy / 10;
    // Before the window exists the sizes are only stored; the first WM_SIZE applies them.
    if (m_hWnd) {
        UpdateBars();
        if (nOldMapMode != m_nMapMode) Invalidate(TRUE);
    }
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const
{
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    // The device scroll position is simply the two bar positions.
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

CPoint CScrollView::GetScrollPosition() const
{
    CPoint pt = GetDeviceScrollPosition();
    // Converted back to logical units; in the metric modes y comes back negative because y grows
    // upwards there.
    if (m_nMapMode != MM_TEXT && m_nMapMode != MM_NONE) {
        HDC hdc = ::GetDC(NULL);
        ::SetMapMode(hdc, m_nMapMode);
        ::DPtoLP(hdc, &pt, 1);
        ::ReleaseDC(NULL, hdc);
    }
    return pt;
}

int CScrollView::GetScrollLimit(int nBar)
{
    // Highest position the thumb can reach: the range maximum less the page size plus one, e.g.
    // 1999 with a page of 500 gives 1500.
    int nMin = 0, nMax = 0;
    ::GetScrollRange(m_hWnd, nBar, &nMin, &nMax);
    SCROLLINFO info;
    if (GetScrollInfo(nBar, &info, SIF_PAGE)) {
        int page = (int)info.nPage - 1;
        nMax -= page > 0 ? page : 0;
    }
    return nMax;
}

void CScrollView::ScrollToPosition(POINT pt)
{
    if (m_nMapMode != MM_TEXT && m_nMapMode != MM_NONE) {
        HDC hdc = ::GetDC(NULL);
        ::SetMapMode(hdc, m_nMapMode);
        ::LPtoDP(hdc, &pt, 1);
        ::ReleaseDC(NULL, hdc);
        if (pt.y < 0) pt.y = -pt.y;  // y grows upwards in the metric modes
    }
    // The position is kept between 0 and the limit of each bar.
    int xMax = GetScrollLimit(SB_HORZ);
    int yMax = GetScrollLimit(SB_VERT);
    if (pt.x < 0) pt.x = 0;
    else if (pt.x > xMax) pt.x = xMax;
    if (pt.y < 0) pt.y = 0;
    else if (pt.y > yMax) pt.y = yMax;
    ScrollToDevicePosition(pt);
}

void CScrollView::ScrollToDevicePosition(POINT ptDev)
{
    // Positions are read before and after setting, so dx and dy are what the bars actually took.
    int xOrig = GetScrollPos(SB_HORZ);
    SetScrollPos(SB_HORZ, ptDev.x);
    int yOrig = GetScrollPos(SB_VERT);
    SetScrollPos(SB_VERT, ptDev.y);
    // the bars may have clamped the position
    int dx = xOrig - GetScrollPos(SB_HORZ);
    int dy = yOrig - GetScrollPos(SB_VERT);
    // A positive delta moves the content right or down, e.g. going from 300 back to 100 scrolls by
    // +200.
    if (dx || dy) ScrollWindow(dx, dy);
}

void CScrollView::UpdateBars()
{
    // Skipped when called again from inside itself, or before the window exists.
    if (m_bInsideUpdate || !m_hWnd) return;
    m_bInsideUpdate = TRUE;

    // The client size the window would have without any bar.
    CRect rc;
    GetClientRect(&rc);
    CSize sizeClient = rc.Size();
    CSize sizeSb(::GetSystemMetrics(SM_CXVSCROLL), ::GetSystemMetrics(SM_CYHSCROLL));
    DWORD style = GetStyle();
    // Adding back the width of any bar now shown gives the client size with no bars.
    if (style & WS_VSCROLL) sizeClient.cx += sizeSb.cx;
    if (style & WS_HSCROLL) sizeClient.cy += sizeSb.cy;

    // A bar is needed when the total is larger than the space it gets.
    BOOL needV = m_totalDev.cy > sizeClient.cy;
    BOOL needH = m_totalDev.cx > sizeClient.cx;
    // one bar takes room that may make the other one needed
    if (needH && !needV) needV = m_totalDev.cy > sizeClient.cy - sizeSb.cy;
    // For example, a client of 500 by 400, bars 17 wide and a total of 490 by 450: the vertical
    // bar is needed, which leaves 483, so the horizontal bar is needed too.
    if (needV && !needH) needH = m_totalDev.cx > sizeClient.cx - sizeSb.cx;
    if (needH) sizeClient.cy -= sizeSb.cy;
    if (needV) sizeClient.cx -= sizeSb.cx;
    // A window smaller than its bars leaves no negative client size.
    if (sizeClient.cx < 0) sizeClient.cx = 0;
    if (sizeClient.cy < 0) sizeClient.cy = 0;

    // The range is the part of the document that does not fit; an axis without a bar gets none.
    CSize range(m_totalDev.cx - sizeClient.cx, m_totalDev.cy - sizeClient.cy);
    if (range.cx < 0 || !needH) range.cx = 0;
    if (range.cy < 0 || !needV) range.cy = 0;
    CPoint ptMove = GetDeviceScrollPosition();
    // The position is cut back before the new ranges are set, so a larger window shows no blank
    // space past the end.
    if (ptMove.x > range.cx) ptMove.x = range.cx;
    if (ptMove.y > range.cy) ptMove.y = range.cy;
    ScrollToDevicePosition(ptMove);

    SCROLLINFO info;
    info.cbSize = sizeof(info);
    // With nMax at total-1 and the page at the client size, positions run from 0 to total minus
    // client.
    info.fMask = SIF_PAGE | SIF_RANGE;
    info.nMin = 0;
    // Showing or hiding a bar can resize the client area and send WM_SIZE, which the guard above
    // ignores.
    ShowScrollBar(SB_HORZ, needH);
    if (needH) {
        info.nPage = (UINT)sizeClient.cx;
        info.nMax = m_totalDev.cx - 1;
        ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
    }
    ShowScrollBar(SB_VERT, needV);
    if (needV) {
        info.nPage = (UINT)sizeClient.cy;
        info.nMax = m_totalDev.cy - 1;
        ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
    }
    m_bInsideUpdate = FALSE;
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    // MM_SCALETOFIT and MM_NONE draw as MM_TEXT here.
    pDC->SetMapMode(m_nMapMode == MM_NONE || m_nMapMode == MM_SCALETOFIT ? MM_TEXT : m_nMapMode);
    CPoint pt = GetDeviceScrollPosition();
    // The negative origin shifts drawing so the scrolled-to point appears at the top left; the
    // offset is in device units even in the metric modes.
    pDC->SetViewportOrg(-pt.x, -pt.y);
    CView::OnPrepareDC(pDC, pInfo);
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    (void)nPos;  // 16 bits only: the 32-bit track position is read from the bar
    // nScrollCode holds the horizontal code in its low byte and the vertical code in its high
    // byte; 0xFF matches no case, so that axis stays where it is.
    int x = GetScrollPos(SB_HORZ), xOrig = x;
    switch (LOBYTE(nScrollCode)) {
    case SB_TOP: x = 0; break;
    // INT_MAX stands for as far as possible; OnScrollBy cuts it down to the limit.
    case SB_BOTTOM: x = INT_MAX; break;
    case SB_LINEUP: x -= m_lineDev.cx; break;
    case SB_LINEDOWN: x += m_lineDev.cx; break;
    case SB_PAGEUP: x -= m_pageDev.cx; break;
    case SB_PAGEDOWN: x += m_pageDev.cx; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO si;
        // SIF_TRACKPOS gives the full 32-bit thumb position.
        if (GetScrollInfo(SB_HORZ, &si, SIF_TRACKPOS)) x = si.nTrackPos;
        break;
    }
    }
    int y = GetScrollPos(SB_VERT), yOrig = y;
    switch (HIBYTE(nScrollCode)) {
    case SB_TOP: y = 0; break;
    case SB_BOTTOM: y = INT_MAX; break;
    case SB_LINEUP: y -= m_lineDev.cy; break;
    case SB_LINEDOWN: y += m_lineDev.cy; break;
    case SB_PAGEUP: y -= m_pageDev.cy; break;
    case SB_PAGEDOWN: y += m_pageDev.cy; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO si;
        if (GetScrollInfo(SB_VERT, &si, SIF_TRACKPOS)) y = si.nTrackPos;
        break;
    }
    }
    // the distance without overflowing at INT_MAX
    CSize by((int)((long long)x - xOrig > INT_MAX ? INT_MAX : (long long)x - xOrig),
             (int)((long long)y - yOrig > INT_MAX ? INT_MAX : (long long)y - yOrig));
    // With bDoScroll FALSE this only reports whether a scroll would happen.
    BOOL bResult = OnScrollBy(by, bDoScroll);
    // Repaints the uncovered strip at once instead of waiting for WM_PAINT.
    if (bResult && bDoScroll) UpdateWindow();
    return bResult;
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    DWORD style = GetStyle();
    // An axis without its bar never scrolls.
    if (!(style & WS_VSCROLL)) sizeScroll.cy = 0;
    if (!(style & WS_HSCROLL)) sizeScroll.cx = 0;
    int xOrig = GetScrollPos(SB_HORZ), x = xOrig;
    int xMax = GetScrollLimit(SB_HORZ);
    // The sum is done in 64 bits, so an INT_MAX delta cannot overflow before being clamped, e.g.
    // 1200 plus INT_MAX becomes xMax.
    long long nx = (long long)x + sizeScroll.cx;
    x = nx < 0 ? 0 : nx > xMax ? xMax : (int)nx;
    int yOrig = GetScrollPos(SB_VERT), y = yOrig;
    int yMax = GetScrollLimit(SB_VERT);
    long long ny = (long long)y + sizeScroll.cy;
    y = ny < 0 ? 0 : ny > yMax ? yMax : (int)ny;
    // FALSE when already at the limit, so callers skip the repaint.
    if (x == xOrig && y == yOrig) return FALSE;
    if (bDoScroll) {
        // The window moves opposite to the position, e.g. a position 40 lower moves the content 40
        // pixels up.
        ScrollWindow(-(x - xOrig), -(y - yOrig));
        if (x != xOrig) SetScrollPos(SB_HORZ, x);
        if (y != yOrig) SetScrollPos(SB_VERT, y);
    }
    return TRUE;
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // The bars are recalculated on every resize once scroll sizes have been set.
    if (m_nMapMode != MM_NONE) UpdateBars();
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // a child scroll bar's notification is the child's business
    if (pScrollBar) {
        // A child scroll bar's notification goes to that control instead of scrolling the view.
        ReflectLastMsg(((CWnd*)pScrollBar)->m_hWnd);
        return;
    }
    // The horizontal code goes in the low byte, and 0xFF marks no vertical action.
    OnScroll(MAKEWORD(nSBCode, 0xFF), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar) {
        ReflectLastMsg(((CWnd*)pScrollBar)->m_hWnd);
        return;
    }
    OnScroll(MAKEWORD(0xFF, nSBCode), nPos);
}

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // Without a vertical bar the wheel is left unhandled.
    if (!(GetStyle() & WS_VSCROLL)) return FALSE;
    // 3 lines is kept when the system setting cannot be read.
    UINT nLines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    int nDisplacement;
    // WHEEL_PAGESCROLL means one page per notch.
    if (nLines == WHEEL_PAGESCROLL) {
        nDisplacement = zDelta > 0 ? -m_pageDev.cy : m_pageDev.cy;
    } else {
        // For example, zDelta 120, 3 lines and a line of 20 give MulDiv -3, so the view scrolls up
        // 60 pixels; the result is capped at one page either way.
        nDisplacement = ::MulDiv(-zDelta, (int)nLines, WHEEL_DELTA) * m_lineDev.cy;
        if (nDisplacement > m_pageDev.cy) nDisplacement = m_pageDev.cy;
        if (nDisplacement < -m_pageDev.cy) nDisplacement = -m_pageDev.cy;
    }
    BOOL bResult = OnScrollBy(CSize(0, nDisplacement), TRUE);
    if (bResult) UpdateWindow();
    return bResult;
}
