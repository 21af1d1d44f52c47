/*
 * Draws a trackbar as a round dial and runs its mouse and keyboard handling itself. The window
 * region is cut to a circle, and the default range is 0..359 with line size 1 and page size 10.
 * OnPaint turns the position into a knob angle through GetKnobAngle (with the zero offset and the
 * inverted flag) and stores the knob centre in m_ptKnob, which the button-down hit test reads.
 * Dragging maps the pointer angle back to a position in SetKnobPosition, and the arrow and page
 * keys wrap around the range. Every change reaches the parent as a posted WM_HSCROLL carrying an
 * SB_ code.
 */
#include "RoundSliderCtrl.h"
#include "resource.h"
#include <math.h>

namespace {

const double kPi = 3.141592653589793;

// Midpoint circle of one octant: plot(x, y, step) for each point, the other octants mirrored by the caller.
template <class Plot>
void StepCircle(int nRadius, Plot plot)
{
    // Traced for radius 3: it plots (3,0), (3,1) and (2,2) with steps 0, 1 and 2, then stops at y
    // 3 > x 1. The first octant runs from the x axis to the diagonal.
    int x = nRadius, y = 0, d = -nRadius;
    int step = 0;
    do {
        plot(x, y, step++);
        int t = d + 2 * y + 1;
        y++;
        if (t < 0) {
            d = t;
        } else {
            x--;
            d = t - 2 * x;
        }
    } while (y <= x);
}

// Moves p into min..max by whole turns of span positions.
long long WrapPosition(long long p, int nMin, int nMax, int nSpan)
{
    // Whole turns are added or taken away. With 0..359 and span 360, -10 becomes 350 and 365
    // becomes 5.
    if (p < nMin) p += ((nMin - p + nSpan - 1) / nSpan) * nSpan;
    if (p > nMax) p -= ((p - nMax + nSpan - 1) / nSpan) * nSpan;
    return p;
}

}  // namespace

COLORREF GetShadeColor(double dAngle, COLORREF crFirst, COLORREF crSecond)
{
    // The weight w below is 1 (all crFirst) when dAngle is -2.356, up and to the left on screen
    // where y grows downward, and 0 (all crSecond) on the opposite side.
    double c = -2.356 - dAngle;
    if (c < -3.1415)
        c = c + 6.293;
    else if (c > 3.1415)
        c = 6.293 - c;
    // w runs from 0 to 1, so each channel stays between the two colours' channels.
    double w = (cos(c) + 1) * 0.5;
    int r = (int)(w * GetRValue(crFirst) + (1 - w) * GetRValue(crSecond));
    int g = (int)(w * GetGValue(crFirst) + (1 - w) * GetGValue(crSecond));
    int b = (int)(w * GetBValue(crFirst) + (1 - w) * GetBValue(crSecond));
    return RGB(r, g, b);
}

void DrawShadedCircle(CDC* pDC, int cx, int cy, int nRadius, COLORREF crFirst, COLORREF crSecond)
{
    const double p = 3.141592654, h = p / 2;
    // Each point of the octant gives eight pixels. The angle passed for each mirrored pixel is the
    // matching mirror of t, so the shading turns once around the whole circle.
    StepCircle(nRadius, [&](int x, int y, int) {
        double t = atan2f((float)y, (float)x);
        pDC->SetPixelV(cx + x, cy + y, GetShadeColor(t, crFirst, crSecond));
        pDC->SetPixelV(cx + y, cy + x, GetShadeColor(h - t, crFirst, crSecond));
        pDC->SetPixelV(cx - y, cy + x, GetShadeColor(t + h, crFirst, crSecond));
        pDC->SetPixelV(cx - x, cy + y, GetShadeColor(p - t, crFirst, crSecond));
        pDC->SetPixelV(cx - x, cy - y, GetShadeColor(t - p, crFirst, crSecond));
        pDC->SetPixelV(cx - y, cy - x, GetShadeColor(-t - h, crFirst, crSecond));
        pDC->SetPixelV(cx + y, cy - x, GetShadeColor(t - h, crFirst, crSecond));
        pDC->SetPixelV(cx + x, cy - y, GetShadeColor(-t, crFirst, crSecond));
    });
}

void DrawCircle(CDC* pDC, int cx, int cy, int nRadius, COLORREF crColor, BOOL bDotted)
{
    StepCircle(nRadius, [&](int x, int y, int step) {
        // A dotted circle draws only the even steps, leaving every second point of each octant
        // out.
        if (bDotted && (step & 1)) return;
        pDC->SetPixelV(cx + x, cy + y, crColor);
        pDC->SetPixelV(cx + y, cy + x, crColor);
        pDC->SetPixelV(cx - y, cy + x, crColor);
        pDC->SetPixelV(cx - x, cy + y, crColor);
        pDC->SetPixelV(cx - x, cy - y, crColor);
        pDC->SetPixelV(cx - y, cy - x, crColor);
        pDC->SetPixelV(cx + y, cy - x, crColor);
        pDC->SetPixelV(cx + x, cy - y, crColor);
    });
}

IMPLEMENT_DYNAMIC(CRoundSliderCtrl, CSliderCtrl)

BEGIN_MESSAGE_MAP(CRoundSliderCtrl, CSliderCtrl)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CRoundSliderCtrl::CRoundSliderCtrl()
    : m_nRadius(0), m_nZero(0), m_bInverted(false), m_strText(L"%ld"), m_nKnobRadius(7), m_bDragging(false),
      m_bDragByKnobOnly(false), m_bDragChanged(false), m_bRadioKnob(false)
{
    // Starts from the stock GUI font; the SetFont calls change this LOGFONT and rebuild m_font
    // from it.
    ZeroMemory(&m_lf, sizeof(m_lf));
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(m_lf), &m_lf);
    m_font.CreateFontIndirect(&m_lf);
    m_crText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_hKnobBrush = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    m_hDialBrush = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    // A 24x24 icon drawn at the centre of the dial. If it does not load, m_hIcon is NULL and the
    // dial is drawn without it.
    m_hIcon = (HICON)::LoadImageW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDI_KNOB), IMAGE_ICON, 24, 24, 0);
}

CRoundSliderCtrl::~CRoundSliderCtrl()
{
    ::DeleteObject(m_hKnobBrush);
    ::DeleteObject(m_hDialBrush);
    if (m_hIcon) ::DestroyIcon(m_hIcon);
}

BOOL CRoundSliderCtrl::PreCreateWindow(CREATESTRUCTW& cs) { return CSliderCtrl::PreCreateWindow(cs); }

void CRoundSliderCtrl::PreSubclassWindow()
{
    CSliderCtrl::PreSubclassWindow();
    // The dial's default range is one position per degree.
    SetRange(0, 359, FALSE);
    SetLineSize(1);
    SetPageSize(10);
    Init();
}

void CRoundSliderCtrl::SetText(const CString& strFormat) { m_strText = strFormat; }
CString CRoundSliderCtrl::GetText() const { return m_strText; }

CRoundSliderCtrl* CRoundSliderCtrl::SetKnobRadius(int nRadius)
{
    m_nKnobRadius = nRadius;
    return this;
}
int CRoundSliderCtrl::GetKnobRadius() const { return m_nKnobRadius; }

CRoundSliderCtrl* CRoundSliderCtrl::SetDragByKnobOnly(bool bOnly)
{
    m_bDragByKnobOnly = bOnly;
    return this;
}
bool CRoundSliderCtrl::GetDragByKnobOnly() const { return m_bDragByKnobOnly; }

CRoundSliderCtrl* CRoundSliderCtrl::SetZero(int nDegrees)
{
    m_nZero = nDegrees;
    return this;
}
int CRoundSliderCtrl::GetZero() const { return m_nZero; }

CRoundSliderCtrl* CRoundSliderCtrl::SetInverted(bool bInverted)
{
    m_bInverted = bInverted;
    return this;
}
bool CRoundSliderCtrl::GetInverted() const { return m_bInverted; }

CRoundSliderCtrl* CRoundSliderCtrl::SetRadioKnob(bool bRadio)
{
    m_bRadioKnob = bRadio;
    return this;
}
bool CRoundSliderCtrl::GetRadioKnob() const { return m_bRadioKnob; }

HBRUSH CRoundSliderCtrl::SetDialColor(COLORREF crColor)
{
    ::DeleteObject(m_hDialBrush);
    return m_hDialBrush = ::CreateSolidBrush(crColor);
}

HBRUSH CRoundSliderCtrl::SetKnobColor(COLORREF crColor)
{
    ::DeleteObject(m_hKnobBrush);
    return m_hKnobBrush = ::CreateSolidBrush(crColor);
}

CRoundSliderCtrl* CRoundSliderCtrl::SetFontColor(COLORREF crColor)
{
    m_crText = crColor;
    return this;
}

void CRoundSliderCtrl::SetFontBold(bool bBold)
{
    m_lf.lfWeight = bBold ? FW_BOLD : FW_NORMAL;
    ReconstructFont();
}

void CRoundSliderCtrl::SetFontUnderline(bool bUnderline)
{
    m_lf.lfUnderline = bUnderline;
    ReconstructFont();
}

void CRoundSliderCtrl::SetFontItalic(bool bItalic)
{
    m_lf.lfItalic = bItalic;
    ReconstructFont();
}

void CRoundSliderCtrl::SetFontSize(int nPixels)
{
    m_lf.lfHeight = -nPixels;
    ReconstructFont();
}

void CRoundSliderCtrl::SetFontName(const CString& strFace)
{
    lstrcpynW(m_lf.lfFaceName, strFace, LF_FACESIZE);
    ReconstructFont();
}

CString CRoundSliderCtrl::GetFormattedText()
{
    CString s;
    // The stored text is the format, and the position is its one argument, as with the default
    // "%ld".
    s.Format(GetText(), GetPos());
    return s;
}

void CRoundSliderCtrl::ReconstructFont()
{
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&m_lf);
}

void CRoundSliderCtrl::Init()
{
    CRect rc;
    GetClientRect(&rc);
    // The dial uses the largest square at the top-left of the client area. For a 60x80 client with
    // knob radius 7: centre (30,30) and radius 30 - 7 - 1 = 22, which leaves room for the knob at
    // the rim.
    int side = rc.Width() < rc.Height() ? rc.Width() : rc.Height();
    rc.SetRect(0, 0, side, side);
    m_ptCenter = rc.CenterPoint();
    m_nRadius = side / 2 - m_nKnobRadius - 1;
    // The old region is removed before the new one is made, so resizing replaces it.
    SetWindowRgn(NULL, FALSE);
    // The window owns the region it is given: it is not deleted here.
    if (m_rgn.CreateEllipticRgnIndirect(&rc)) {
        SetWindowRgn((HRGN)m_rgn.m_hObject, TRUE);
        // Detach keeps the CRgn from deleting the handle the window now owns, and leaves m_rgn
        // empty for the next Init.
        m_rgn.Detach();
    }
}

// The range is inclusive: 0..359 gives 360 and 0..99 gives 100. An empty or reversed range gives 0
// or less, which the callers treat as nothing to do.
int CRoundSliderCtrl::GetSpan() const { return GetRangeMax() + 1 - GetRangeMin(); }

int CRoundSliderCtrl::GetKnobAngle() const
{
    int span = GetSpan();
    if (span <= 0) return 0;
    // With range 0..99, position 25 and zero 0, the angle is 25 * 360 / 100 = 90 (pointing right).
    // The zero offset in degrees is added before wrapping into 0..359.
    long long a = (long long)(GetPos() - GetRangeMin()) * 360 / span + m_nZero;
    a = (a % 360 + 360) % 360;
    // Inverted runs counter-clockwise: 90 becomes 270.
    if (m_bInverted) a = (360 - a) % 360;
    return (int)a;
}

bool CRoundSliderCtrl::SetKnobPosition(CPoint point)
{
    int span = GetSpan();
    if (span <= 0) return false;
    double dx = point.x - m_ptCenter.x, dy = point.y - m_ptCenter.y;
    if (m_bInverted) dx = -dx;
    // clockwise angle from straight up, in degrees
    double c = 0;
    // Screen y grows downward. A point to the right gives 90 and one straight above gives 0.
    if (dx != 0) c = 90 - atan(-dy / dx) * 180 / kPi;
    // The left half and the point straight below get 180 added: below gives 180, and left gives 90
    // + 180 = 270.
    if ((dx == 0 && dy >= 0) || dx < 0) c += 180;
    double e = fmod(c - m_nZero, 360.0);
    if (e < 0) e += 360;
    if (e >= 360) e -= 360;
    // The angle truncates to a position. With span 100, 90 degrees gives position 25, and 359.9
    // degrees gives 99, never 100.
    int nPos = GetRangeMin() + (int)(e * span / 360);
    // An unchanged position returns false, so the callers neither post a notification nor repaint.
    if (nPos == GetPos()) return false;
    // TBM_SETPOS with TRUE lets the trackbar redraw as well.
    SendMessage(TBM_SETPOS, TRUE, nPos);
    return true;
}

BOOL CRoundSliderCtrl::PostMessageToParent(int nCode)
{
    HWND hParent = ::GetParent(m_hWnd);
    if (!hParent) return FALSE;
    // Posted, so the parent reads it after this handler returns. The high word holds the position
    // cut to 16 bits, as in standard WM_HSCROLL; the lParam identifies this control.
    return ::PostMessageW(hParent, WM_HSCROLL, MAKEWPARAM(nCode, (WORD)GetPos()), (LPARAM)m_hWnd);
}

void CRoundSliderCtrl::RedrawNow() { RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

void CRoundSliderCtrl::OnSize(UINT nType, int cx, int cy)
{
    CSliderCtrl::OnSize(nType, cx, cy);
    Init();
}

// OnPaint fills the whole client area, so erasing first would only flicker.
BOOL CRoundSliderCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CRoundSliderCtrl::OnPaint()
{
    CPaintDC dc(this);
    const int R = m_nRadius, cx = m_ptCenter.x, cy = m_ptCenter.y;
    HGDIOBJ oldBrush = dc.SelectObject(::GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = dc.SelectObject(::GetStockObject(NULL_PEN));
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));

    if (!m_bRadioKnob) {
        // sunken rim, dark at the upper left
        DrawShadedCircle(&dc, cx, cy, R, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawShadedCircle(&dc, cx, cy, R - 1, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_3DLIGHT));
    }

    double a = GetKnobAngle() * kPi / 180;
    // A radio knob sits inside the dial; the other kind rides on the rim.
    int d = m_bRadioKnob ? R - m_nKnobRadius : R - 1;
    m_ptKnob.x = (int)(cx + sin(a) * d);
    m_ptKnob.y = (int)(cy - cos(a) * d);

    // The disc is larger than the rim for a radio knob (no rim is drawn) and smaller for the other
    // kind.
    int r = m_bRadioKnob ? R + 2 : R - 3;
    BOOL bEnabled = IsWindowEnabled();
    if (bEnabled) {
        dc.SelectObject(m_hDialBrush);
        // The fill is offset one pixel down and right; a disabled dial shows only its edges on the
        // button face.
        dc.Ellipse(cx - r + 1, cy - r + 1, cx + r + 1, cy + r + 1);
        dc.SelectObject(::GetStockObject(NULL_BRUSH));
    }
    // raised edge of the disc, light at the upper left
    DrawShadedCircle(&dc, cx, cy, r, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
    DrawShadedCircle(&dc, cx, cy, r - 1, ::GetSysColor(COLOR_3DLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    if (m_hIcon) ::DrawIconEx(dc, cx - 12, cy - 12, m_hIcon, 24, 24, 0, NULL, DI_NORMAL);

    // A radio knob is drawn at four fifths of the knob radius. With radius 7 that is 7 * 4 / 5 =
    // 5.
    int k = m_bRadioKnob ? m_nKnobRadius * 4 / 5 : m_nKnobRadius;
    const int kx = m_ptKnob.x, ky = m_ptKnob.y;
    CRgn knob;
    if (knob.CreateEllipticRgn(kx - k + 2, ky - k + 2, kx + k, ky + k))
        ::FillRgn(dc, knob, bEnabled ? m_hKnobBrush : ::GetSysColorBrush(COLOR_BTNFACE));
    // Sunken (dark at the upper left) while dragged or as a radio knob, raised otherwise.
    if (m_bRadioKnob || m_bDragging) {
        DrawShadedCircle(&dc, kx, ky, k - 1, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawShadedCircle(&dc, kx, ky, k - 2, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_3DLIGHT));
    } else {
        DrawShadedCircle(&dc, kx, ky, k - 1, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
        DrawShadedCircle(&dc, kx, ky, k - 2, ::GetSysColor(COLOR_3DLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void CRoundSliderCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_bDragByKnobOnly) {
        int dx = point.x - m_ptKnob.x, dy = point.y - m_ptKnob.y;
        // The knob centre comes from the last paint. A click outside the knob's circle is dropped
        // entirely, and even the trackbar never sees it.
        if (m_nKnobRadius * m_nKnobRadius < dx * dx + dy * dy) return;
    }
    // A second button-down during a drag goes to the trackbar rather than starting a new drag.
    if (m_bDragging) {
        CSliderCtrl::OnLButtonDown(nFlags, point);
        return;
    }
    m_bDragging = true;
    m_bDragChanged = false;
    // The capture keeps moves and the release coming here when the pointer leaves the round
    // window.
    SetCapture();
    SetFocus();
    if (SetKnobPosition(point)) {
        m_bDragChanged = true;
        // Jumping to the clicked angle already counts as a change of the drag.
        PostMessageToParent(SB_THUMBTRACK);
    }
    RedrawNow();
}

void CRoundSliderCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // Without a drag the trackbar handles the move itself.
    if (!m_bDragging) {
        CSliderCtrl::OnMouseMove(nFlags, point);
        return;
    }
    if (SetKnobPosition(point)) {
        m_bDragChanged = true;
        PostMessageToParent(SB_THUMBTRACK);
        RedrawNow();
    }
}

void CRoundSliderCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        CSliderCtrl::OnLButtonUp(nFlags, point);
        return;
    }
    if (SetKnobPosition(point)) {
        PostMessageToParent(SB_THUMBTRACK);
        m_bDragChanged = true;
    }
    ::ReleaseCapture();  // WM_CAPTURECHANGED finishes the drag
    // ReleaseCapture sends WM_CAPTURECHANGED, whose handler normally finishes the drag. This check
    // finishes it here only if that did not happen, so FinishDrag runs once per drag.
    if (m_bDragging) FinishDrag();
}

void CRoundSliderCtrl::OnCaptureChanged(CWnd*)
{
    // The drag is ours, not the trackbar's: it has nothing to end (and would tell the parent so).
    if (m_bDragging)
        FinishDrag();
    else
        Default();
}

void CRoundSliderCtrl::FinishDrag()
{
    m_bDragging = false;
    // The final SB_THUMBPOSITION is posted only when the drag moved the knob, so a click on the
    // current angle sends nothing.
    if (m_bDragChanged) {
        PostMessageToParent(SB_THUMBPOSITION);
        m_bDragChanged = false;
    }
    RedrawNow();
}

void CRoundSliderCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // VK_PRIOR..VK_DOWN are Page Up, Page Down, End, Home and the four arrows; every other key
    // goes to the trackbar.
    if (nChar < VK_PRIOR || nChar > VK_DOWN) {
        CSliderCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    int span = GetSpan();
    if (span <= 0) return;  // an empty range has nowhere to go
    long long p;
    int code;
    switch (nChar) {
    case VK_PRIOR:
        p = (long long)GetPos() - GetPageSize();
        code = SB_PAGEUP;
        break;
    case VK_NEXT:
        p = (long long)GetPos() + GetPageSize();
        code = SB_PAGEDOWN;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        p = (long long)GetPos() + GetLineSize();
        code = SB_LINEDOWN;
        break;
    case VK_LEFT:
    case VK_UP:
        p = (long long)GetPos() - GetLineSize();
        code = SB_LINEUP;
        break;
    default:  // VK_END, VK_HOME
        return;
    }
    // Wraps instead of stopping at the ends: on 0..359 with line size 1, Up at 0 gives 359.
    SetPos((int)WrapPosition(p, GetRangeMin(), GetRangeMax(), span));
    RedrawNow();
    PostMessageToParent(code);
}

void CRoundSliderCtrl::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // End and Home are ignored on key-down and go to the trackbar here, so only the keys that
    // moved the dial end a scroll.
    if (nChar < VK_PRIOR || nChar > VK_DOWN || nChar == VK_END || nChar == VK_HOME) {
        CSliderCtrl::OnKeyUp(nChar, nRepCnt, nFlags);
        return;
    }
    // Pairs with the code posted on key-down; with an empty range neither is sent.
    if (GetSpan() > 0) PostMessageToParent(SB_ENDSCROLL);
}

BOOL CRoundSliderCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    CPoint client = pt;
    ScreenToClient(&client);
    // A wheel turn with the pointer outside this window is swallowed: TRUE stops it from going
    // further, and the position stays.
    if (::ChildWindowFromPoint(m_hWnd, client) != m_hWnd) return TRUE;
    BOOL r = CSliderCtrl::OnMouseWheel(nFlags, zDelta, pt);
    RedrawNow();
    return r;
}
