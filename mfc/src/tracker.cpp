/*
 * Implements a rectangle tracker for rubber-banding, moving and resizing. m_rect is in client
 * coordinates, m_nStyle bits choose the outline, hatching and handles, and the eight handles are
 * indexed 0 to 7, with hitMiddle for the body. Draw and HitTest both use GetHandleMask and
 * GetHandleRect, so the handles that are painted are the ones that can be clicked. Track and
 * TrackRubberBand enter the capture loop in TrackHandle, which moves the edges chosen by
 * kHandleEdges, limits the size through AdjustRect, calls OnChangedRect and shows an XOR focus
 * rectangle. A cancelled drag restores the rectangle from before tracking, and a finished drag
 * leaves it normalised.
 */
#include "afxtracker.h"

namespace {
// Default side length of a handle, in pixels.
const int kDefaultHandleSize = 7;

// Which edges of the rectangle a handle drags: 1 left, 2 right, 4 top, 8 bottom.
const UINT kHandleEdges[] = {1 | 4, 2 | 4, 2 | 8, 1 | 8, 4, 2, 8, 1};

// A normalised copy.
CRect Normal(const CRect& r)
{
    // Swaps left/right and top/bottom where they are inverted, so Width and Height are never
    // negative; the caller's rectangle is left as it was.
    CRect n(r);
    n.NormalizeRect();
    return n;
}
}  // namespace

// m_sizeMin of 4 by 4 is the smallest size AdjustRect lets a drag produce; m_bAllowInvert FALSE
// stops a drag from flipping the rectangle over.
CRectTracker::CRectTracker()
    : m_nStyle(0), m_sizeMin(4, 4), m_nHandleSize(kDefaultHandleSize), m_bAllowInvert(FALSE)
{
}

CRectTracker::CRectTracker(LPCRECT lpSrcRect, UINT nStyle)
    : m_nStyle(nStyle), m_rect(lpSrcRect), m_sizeMin(4, 4), m_nHandleSize(kDefaultHandleSize), m_bAllowInvert(FALSE)
{
}

CRectTracker::~CRectTracker() {}

int CRectTracker::GetHandleSize(LPCRECT lpRect) const
{
    int size = m_nHandleSize;
    if (lpRect && (m_nStyle & resizeInside)) {
        // Inside handles never cover more than half a side.
        const CRect r = Normal(CRect(lpRect));
        // For example, a 10 by 30 rectangle has room 5, so a 7-pixel handle shrinks to 5.
        const int room = (r.Width() < r.Height() ? r.Width() : r.Height()) / 2;
        if (room < size) size = room;
    }
    // Never below 1, so even a zero-width rectangle gets 1-pixel handles.
    return size < 1 ? 1 : size;
}

UINT CRectTracker::GetHandleMask() const
{
    UINT mask = 0x0F;  // the corners
    const CRect r = Normal(m_rect);
    // Side handles appear only on a side longer than two handles, e.g. a width of 15 exceeds 14
    // with the default size, so the top and bottom handles show.
    const int size = m_nHandleSize + m_nHandleSize;
    if (r.Width() > size) mask |= 0x50;   // top and bottom
    if (r.Height() > size) mask |= 0xA0;  // right and left
    return mask;
}

void CRectTracker::GetHandleRect(int nHandle, CRect* pHandleRect) const
{
    const CRect r = Normal(m_rect);
    // Working on the normalised rectangle gives the same handles whether m_rect is inverted or
    // not.
    const int s = GetHandleSize(&r);
    // Offset of the handle from the edge it sits on: outside, inside or centred on it.
    int lo, hi;
    // lo offsets handles on the left and top edges, and hi offsets handles on the right and bottom
    // edges.
    if (m_nStyle & resizeOutside) {
        lo = -s;
        hi = 0;
    } else if (m_nStyle & resizeInside) {
        lo = 0;
        hi = s;
    } else {
        // With s = 7, lo = -3 and hi = 4, so a left handle spans left-3 to left+4 and a right
        // handle spans right-4 to right+3.
        lo = -s / 2;
        hi = s - s / 2;
    }
    const CPoint c = r.CenterPoint();
    int x0, y0;  // top-left corner of the handle
    switch (nHandle) {
    case hitTopLeft: x0 = r.left + lo; y0 = r.top + lo; break;
    case hitTopRight: x0 = r.right - hi; y0 = r.top + lo; break;
    case hitBottomRight: x0 = r.right - hi; y0 = r.bottom - hi; break;
    case hitBottomLeft: x0 = r.left + lo; y0 = r.bottom - hi; break;
    // Side handles are centred on the midpoint of their edge.
    case hitTop: x0 = c.x - s / 2; y0 = r.top + lo; break;
    case hitRight: x0 = r.right - hi; y0 = c.y - s / 2; break;
    case hitBottom: x0 = c.x - s / 2; y0 = r.bottom - hi; break;
    // hitLeft and any index not matched above take the left-side position.
    default: x0 = r.left + lo; y0 = c.y - s / 2; break;  // hitLeft
    }
    // Every handle is a square of side s.
    pHandleRect->SetRect(x0, y0, x0 + s, y0 + s);
}

void CRectTracker::GetTrueRect(LPRECT lpTrueRect) const
{
    CRect r = Normal(m_rect);
    // Covers everything Draw can paint outside m_rect, growing it by the handle size on each side,
    // e.g. 100 by 50 becomes 114 by 64 when s is 7.
    if (m_nStyle & (resizeOutside | hatchedBorder)) {
        const int s = GetHandleSize(&r);
        r.InflateRect(s, s);
    }
    *lpTrueRect = r;
}

void CRectTracker::Draw(CDC* pDC) const
{
    const CRect r = Normal(m_rect);
    // SaveDC and RestoreDC undo the pen, brush, background and ROP changes made below, so the
    // caller's DC comes back as it was.
    const int saved = pDC->SaveDC();
    HDC hdc = pDC->GetSafeHdc();
    if (m_nStyle & (solidLine | dottedLine)) {
        // One-pixel black pen, dotted or solid; NULL_BRUSH leaves the inside unpainted, and the
        // opaque white background fills the gaps between dots. A stock pen is selected back in
        // before the created pen is deleted.
        HPEN pen = ::CreatePen((m_nStyle & dottedLine) ? PS_DOT : PS_SOLID, 1, RGB(0, 0, 0));
        ::SelectObject(hdc, pen);
        ::SelectObject(hdc, ::GetStockObject(NULL_BRUSH));
        ::SetBkMode(hdc, OPAQUE);
        ::SetBkColor(hdc, RGB(255, 255, 255));
        ::SetROP2(hdc, R2_COPYPEN);
        ::Rectangle(hdc, r.left, r.top, r.right, r.bottom);
        ::SelectObject(hdc, ::GetStockObject(BLACK_PEN));
        ::DeleteObject(pen);
    }
    if (m_nStyle & (hatchInside | hatchedBorder)) {
        // Hatch fill with NULL_PEN; without a pen, Rectangle fills one pixel short on the right
        // and bottom, which the +1 on those coordinates makes up for.
        HBRUSH hatch = ::CreateHatchBrush(HS_BDIAGONAL, RGB(0, 0, 0));
        ::SetBkMode(hdc, TRANSPARENT);
        ::SelectObject(hdc, ::GetStockObject(NULL_PEN));
        ::SelectObject(hdc, hatch);
        // Starts one pixel inside, so the hatching does not cover the outline.
        if (m_nStyle & hatchInside) ::Rectangle(hdc, r.left + 1, r.top + 1, r.right, r.bottom);
        // The border is four strips between r and r grown by s: the top and bottom strips span the
        // full outer width, and the left and right strips fill the gap between them.
        if (m_nStyle & hatchedBorder) {
            const int s = GetHandleSize(&r);
            CRect o(r);
            o.InflateRect(s, s);
            ::Rectangle(hdc, o.left, o.top, o.right + 1, r.top + 1);
            ::Rectangle(hdc, o.left, r.bottom, o.right + 1, o.bottom + 1);
            ::Rectangle(hdc, o.left, r.top, r.left + 1, r.bottom + 1);
            ::Rectangle(hdc, r.right, r.top, o.right + 1, r.bottom + 1);
        }
        ::SelectObject(hdc, ::GetStockObject(WHITE_BRUSH));
        ::DeleteObject(hatch);
    }
    if (m_nStyle & (resizeInside | resizeOutside)) {
        const UINT mask = GetHandleMask();
        HBRUSH black = (HBRUSH)::GetStockObject(BLACK_BRUSH);
        // Bit i of the mask decides whether handle i is filled in solid black.
        for (int i = 0; i < 8; i++)
            if (mask & (1u << i)) {
                CRect h;
                GetHandleRect(i, &h);
                ::FillRect(hdc, &h, black);
            }
    }
    pDC->RestoreDC(saved);
}

int CRectTracker::HitTest(CPoint point) const
{
    // Handles are tested before the body, in index order, so where a corner and a side handle
    // overlap, the corner wins.
    const UINT mask = GetHandleMask();
    if (m_nStyle & (resizeInside | resizeOutside))
        for (int i = 0; i < 8; i++)
            if (mask & (1u << i)) {
                CRect h;
                GetHandleRect(i, &h);
                if (h.PtInRect(point)) return i;
            }
    // Otherwise the rectangle, grown by the hatched border if there is one, counts as hitMiddle,
    // and any other point is hitNothing.
    CRect r = Normal(m_rect);
    if (m_nStyle & hatchedBorder) {
        const int s = GetHandleSize(&r);
        r.InflateRect(s, s);
    }
    return r.PtInRect(point) ? hitMiddle : hitNothing;
}

int CRectTracker::NormalizeHit(int nHandle) const
{
    // Negative results and hitMiddle have no edge to mirror.
    if (nHandle < 0 || nHandle == hitMiddle) return nHandle;
    // swapX mirrors each handle left to right, e.g. top-left to top-right and left to right; swapY
    // mirrors each handle top to bottom.
    static const int swapX[] = {hitTopRight, hitTopLeft, hitBottomLeft, hitBottomRight, hitTop, hitLeft, hitBottom, hitRight};
    static const int swapY[] = {hitBottomLeft, hitBottomRight, hitTopRight, hitTopLeft, hitBottom, hitRight, hitTop, hitLeft};
    // Maps a handle on the normalised rectangle to the edge it moves in the inverted m_rect; when
    // both axes are inverted both swaps apply, e.g. hitTopLeft becomes hitTopRight, then
    // hitBottomRight.
    if (m_rect.right < m_rect.left) nHandle = swapX[nHandle];
    if (m_rect.bottom < m_rect.top) nHandle = swapY[nHandle];
    return nHandle;
}

BOOL CRectTracker::SetCursor(CWnd* pWnd, UINT nHitTest) const
{
    // Only the client area is handled; other hit codes return FALSE to the caller.
    if (nHitTest != HTCLIENT) return FALSE;
    CPoint pt;
    ::GetCursorPos(&pt);
    // Cursor position in client coordinates, the same space as m_rect.
    pWnd->ScreenToClient(&pt);
    const int hit = NormalizeHit(HitTest(pt));
    // Off the tracker: FALSE, so the caller keeps its usual cursor.
    if (hit < 0) return FALSE;
    LPCWSTR id;
    // Opposite handles share a cursor, e.g. top-left and bottom-right both take the NW-SE arrow,
    // and the body takes the four-way move cursor.
    switch (hit) {
    case hitTopLeft:
    case hitBottomRight: id = IDC_SIZENWSE; break;
    case hitTopRight:
    case hitBottomLeft: id = IDC_SIZENESW; break;
    case hitTop:
    case hitBottom: id = IDC_SIZENS; break;
    case hitLeft:
    case hitRight: id = IDC_SIZEWE; break;
    default: id = IDC_SIZEALL; break;
    }
    ::SetCursor(::LoadCursorW(NULL, id));
    return TRUE;
}

void CRectTracker::DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd)
{
    CRect r = Normal(CRect(lpRect));
    // The DC belongs to pWndClipTo when one is given, so the rectangle is mapped from pWnd's
    // client coordinates into that window's.
    if (pWndClipTo && pWnd) pWnd->MapWindowPoints(pWndClipTo, &r);
    ::DrawFocusRect(pDC->GetSafeHdc(), &r);
}

void CRectTracker::AdjustRect(int nHandle, LPRECT lpRect)
{
    // Only handles 0 to 7 have edges to limit; a move keeps the size it started with.
    if (nHandle < 0 || nHandle >= hitMiddle) return;
    const UINT edges = kHandleEdges[nHandle];
    // Bits 1 and 2 mean the handle moves the left or right edge.
    if (edges & 3) {
        int w = lpRect->right - lpRect->left;
        // Without inversion, a negative width counts as 0 and is pushed back out to the minimum.
        if (!m_bAllowInvert && w < 0) w = 0;
        // sign keeps an allowed inverted rectangle inverted while growing it to the minimum.
        const int sign = w < 0 ? -1 : 1;
        if (w * sign < m_sizeMin.cx) {
            // The dragged edge gives way and the opposite edge stays put, e.g. left 98 and right
            // 100 with a minimum of 4 gives left 96; inverted with left 102 gives left 104.
            if (edges & 1) lpRect->left = lpRect->right - sign * m_sizeMin.cx;
            else lpRect->right = lpRect->left + sign * m_sizeMin.cx;
        }
    }
    if (edges & 12) {
        int h = lpRect->bottom - lpRect->top;
        if (!m_bAllowInvert && h < 0) h = 0;
        const int sign = h < 0 ? -1 : 1;
        if (h * sign < m_sizeMin.cy) {
            if (edges & 4) lpRect->top = lpRect->bottom - sign * m_sizeMin.cy;
            else lpRect->bottom = lpRect->top + sign * m_sizeMin.cy;
        }
    }
}

// Hook called with the previous rectangle each time a drag changes m_rect; it does nothing here.
void CRectTracker::OnChangedRect(const CRect&) {}

BOOL CRectTracker::Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert, CWnd* pWndClipTo)
{
    const int hit = HitTest(point);
    // A point on neither a handle nor the body starts no tracking and takes no capture.
    if (hit < 0) return FALSE;
    m_bAllowInvert = bAllowInvert;
    return TrackHandle(hit, pWnd, point, pWndClipTo);
}

BOOL CRectTracker::TrackRubberBand(CWnd* pWnd, CPoint point, BOOL bAllowInvert)
{
    m_bAllowInvert = bAllowInvert;
    // Starts empty at the click and drags the bottom-right corner, so the band grows from that
    // point.
    m_rect.SetRect(point.x, point.y, point.x, point.y);
    return TrackHandle(hitBottomRight, pWnd, point, NULL);
}

BOOL CRectTracker::TrackHandle(int nHandle, CWnd* pWnd, CPoint point, CWnd* pWndClipTo)
{
    // Refuses when any window already holds the mouse capture, since the loop depends on keeping
    // the capture.
    if (!pWnd || !pWnd->m_hWnd || ::GetCapture() != NULL) return FALSE;
    // Pending paint is done first, so a later repaint cannot wipe out the XOR rectangles.
    pWnd->UpdateWindow();
    // Normalising makes the edge pointers below grab the edges the user sees; an all-zero
    // rectangle dragged by its bottom-right corner is left as it is.
    if (nHandle != hitBottomRight || !m_rect.IsRectNull()) m_rect.NormalizeRect();
    // Restored if tracking is cancelled.
    const CRect rectSave = m_rect;
    const UINT edges = nHandle == hitMiddle ? 0 : kHandleEdges[nHandle];
    // px and py point at the m_rect edges this handle moves; a side handle leaves the other axis
    // null.
    LONG* px = (edges & 1) ? &m_rect.left : (edges & 2) ? &m_rect.right : NULL;
    LONG* py = (edges & 4) ? &m_rect.top : (edges & 8) ? &m_rect.bottom : NULL;
    const int w = m_rect.Width(), h = m_rect.Height();
    // The offset from the click to the grabbed edge keeps that spot under the cursor, e.g. a click
    // at x 105 on a left edge at 100 gives 5, so the cursor at 125 puts the edge at 120.
    const int xDiff = nHandle == hitMiddle ? point.x - m_rect.left : px ? point.x - *px : 0;
    const int yDiff = nHandle == hitMiddle ? point.y - m_rect.top : py ? point.y - *py : 0;

    // With the capture, mouse messages keep arriving even when the cursor leaves the window.
    pWnd->SetCapture();
    CWnd* pDrawWnd = pWndClipTo ? pWndClipTo : pWnd;
    // Drawing through the clip window's DC keeps the band inside that window.
    HDC hdc = ::GetDC(pDrawWnd->m_hWnd);
    CDC* pDC = CDC::FromHandle(hdc);
    CRect drawn;
    BOOL bDrawn = FALSE, bCancel = FALSE;
    for (;;) {
        MSG msg;
        // WM_QUIT ends tracking as a cancel and is posted again so the outer loop still sees it.
        if (!::GetMessageW(&msg, NULL, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            bCancel = TRUE;
            break;
        }
        // Capture taken by something else: the message is dispatched and tracking is cancelled.
        if (::GetCapture() != pWnd->m_hWnd) {
            ::DispatchMessageW(&msg);
            bCancel = TRUE;
            break;
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            // The signed 16-bit casts keep negative coordinates when the cursor is left of or
            // above the window.
            CPoint pt((short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam));
            if (msg.hwnd != pWnd->m_hWnd) ::MapWindowPoints(msg.hwnd, pWnd->m_hWnd, &pt, 1);
            const CRect rectOld = m_rect;
            if (nHandle == hitMiddle) {
                // A move keeps the width and height the rectangle had at the start.
                m_rect.SetRect(pt.x - xDiff, pt.y - yDiff, pt.x - xDiff + w, pt.y - yDiff + h);
            } else {
                if (px) *px = pt.x - xDiff;
                if (py) *py = pt.y - yDiff;
            }
            // The minimum size is applied after every step.
            AdjustRect(nHandle, &m_rect);
            if (m_rect != rectOld) OnChangedRect(rectOld);
            // On button-up the loop ends after the last update, without drawing the band again.
            if (msg.message == WM_LBUTTONUP) break;
            // Only a changed rectangle is redrawn: drawing the old XOR rectangle a second time
            // erases it, then the new one is drawn.
            if (!bDrawn || drawn != m_rect) {
                if (bDrawn) DrawTrackerRect(&drawn, pWndClipTo, pDC, pWnd);
                DrawTrackerRect(&m_rect, pWndClipTo, pDC, pWnd);
                drawn = m_rect;
                bDrawn = TRUE;
            }
            continue;
        }
        // Escape or a right-button press cancels the drag.
        if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_RBUTTONDOWN) {
            bCancel = TRUE;
            break;
        }
        // Other key-downs are swallowed so keys do nothing while tracking; every other message,
        // such as paint, is dispatched.
        if (msg.message != WM_KEYDOWN) ::DispatchMessageW(&msg);
    }
    // Erases the last band before the DC is released.
    if (bDrawn) DrawTrackerRect(&drawn, pWndClipTo, pDC, pWnd);
    ::ReleaseDC(pDrawWnd->m_hWnd, hdc);
    // Released only if this window still holds the capture.
    if (::GetCapture() == pWnd->m_hWnd) ::ReleaseCapture();
    if (bCancel) {
        m_rect = rectSave;
        return FALSE;
    }
    // A finished drag always leaves a normalised rectangle.
    m_rect.NormalizeRect();
    return TRUE;
}
