/*
 * Panels around the recording window (a CTovrelDlg found as the panel's parent) paint green edges
 * and, while it blinks in state 1, gold marks; dragging them resizes that window through
 * MoveTopBar and OnLayoutBorders. A drag runs on mouse capture: button down takes it, moves act
 * while it is held, button up releases it, and nothing resizes in state 1. The bottom panel also
 * shows texts chosen by the window's state (position and size, frames and length, or the creating
 * percent). GetTexts decides which of them fit, and both painting and invalidation use its result.
 */
#include "BorderPanels.h"
#include "TovrelApp.h"
#include "TovrelDlg.h"
#include "TovrelUtil.h"

namespace {

const COLORREF kGreen = 0x00687E21;
const COLORREF kGold = 0x0000D7FF;
const COLORREF kLightGrey = 0x00E3E3E3;
const COLORREF kWhite = 0x00FFFFFF;
const COLORREF kDarkBlue = 0x00630000;

CTovrelDlg* RecordingWindow(const CWnd* panel)
{
    // FromHandlePermanent gives NULL when the parent has no permanent MFC object, and the kind
    // check gives NULL for any other parent; every caller handles NULL.
    CWnd* p = CWnd::FromHandlePermanent(::GetParent(panel->m_hWnd));
    return p && p->IsKindOf(RUNTIME_CLASS(CTovrelDlg)) ? static_cast<CTovrelDlg*>(p) : NULL;
}

// Gold marks only show in state 1 with the blink flag set.
BOOL Blinks(const CTovrelDlg* dlg) { return dlg && dlg->m_nState == 1 && dlg->m_bBlink; }

void ShowCursor(LPCWSTR id) { ::SetCursor(::LoadCursorW(NULL, id)); }

void MoveTopBar(CTovrelDlg* dlg, int x, int y, int w, int h)
{
    dlg->MoveWindow(x, y, w, h);
}

}  // namespace

BEGIN_MESSAGE_MAP(CSidePanel, CDialog)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CSidePanel::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, kGreen);
    if (Blinks(RecordingWindow(this))) {
        dc.FillSolidRect(0, 0, rc.Width(), 20, kGold);
        dc.FillSolidRect(0, rc.Height() - 20, rc.Width(), 20, kGold);
    }
}

// Every move shows the sizing cursor (not while recording); a move with the button drags.
void CSidePanel::OnMouseMove(UINT nFlags, CPoint point)
{
    CTovrelDlg* dlg = RecordingWindow(this);
    // Without the recording window, or in state 1, the move goes to the base class and no sizing
    // cursor or drag happens.
    if (!dlg || dlg->m_nState == 1) { CDialog::OnMouseMove(nFlags, point); return; }
    ShowCursor(IDC_SIZEWE);
    // Resizing only happens with the button down while this panel holds the capture taken in
    // OnLButtonDown.
    if (!(nFlags & MK_LBUTTON) || ::GetCapture() != m_hWnd) return;
    CRect W;
    dlg->GetWindowRect(&W);
    CPoint P;
    ::GetCursorPos(&P);
    DragEdge(dlg, W, P);
}

void CSidePanel::OnLButtonDown(UINT, CPoint)
{
    SetCapture();
    ShowCursor(IDC_SIZEWE);
}

void CSidePanel::OnLButtonUp(UINT, CPoint)
{
    ::ReleaseCapture();
    ShowCursor(IDC_ARROW);
}

void CLeftDialog::DragEdge(CTovrelDlg* dlg, const CRect& W, CPoint P)
{
    // The window is never made narrower than 60 pixels: with its right edge at 500, a cursor at
    // 450 leaves 50 and the drag is ignored.
    if (W.right - P.x < 60) return;
    MoveTopBar(dlg, P.x, W.top, W.right - P.x, W.Height());
    dlg->OnLayoutBorders(0, 0);
}

void CRightDialog::DragEdge(CTovrelDlg* dlg, const CRect& W, CPoint P)
{
    // The mirror of the left panel: the right edge follows the cursor, with the same 60-pixel
    // least width.
    if (P.x - W.left < 60) return;
    MoveTopBar(dlg, W.left, W.top, P.x - W.left, W.Height());
    dlg->OnLayoutBorders(0, 0);
}

BEGIN_MESSAGE_MAP(CBottomDialog, CDialog)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_SIZE()
    ON_WM_MOVE()
END_MESSAGE_MAP()

CBottomDialog::CBottomDialog()
    : CDialog(IDD), m_bSizeLeft(0), m_bSizeRight(0), m_bSizeBottom(0), m_bSizeBottomLeft(0),
      m_bSizeBottomRight(0), m_nPercent(0), m_rcTexts(0, 0, 0, 0) {}

void CBottomDialog::InvalidateTexts()
{
    // This can be called before the window exists; then it does nothing.
    if (!m_hWnd) return;
    CRect rc;
    GetClientRect(&rc);
    Text texts[4];
    CRect now, both;
    GetTexts(texts, rc.Width(), rc.Height(), &now);
    // The old and new boxes together are invalidated, so a text that moved or disappeared is
    // erased too; m_rcTexts keeps the new boxes for the next call.
    both.UnionRect(&now, &m_rcTexts);
    m_rcTexts = now;
    if (!both.IsRectEmpty()) InvalidateRect(&both);
}

BOOL CBottomDialog::MakeFont(CFont& font, const Text& t)
{
    // Every text is drawn in Verdana; only the height and weight come from Text.
    return font.CreateFont(t.height, 0, 0, 0, t.weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Verdana");
}

CRect CBottomDialog::TextBox(const Text& t)
{
    CRect box(0, 0, 0, 0);
    // A screen DC is used only to measure. If it or the font cannot be made, the box stays empty
    // and the text measures 0 by 0.
    HDC dc = ::GetDC(NULL);
    CFont font;
    if (dc && MakeFont(font, t)) {
        HGDIOBJ old = ::SelectObject(dc, font.m_hObject);
        ::DrawTextW(dc, t.text, t.text.GetLength(), &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(dc, old);
    }
    if (dc) ::ReleaseDC(NULL, dc);
    const int w = box.Width(), h = box.Height();
    // Vertical centring mirrors DT_VCENTER: with rc.top 0, a height of 40 and a 16-pixel text, the
    // top is 12. Horizontally the box always starts at rc.left, as DT_LEFT draws.
    const int top = (t.format & DT_VCENTER) ? t.rc.top + (t.rc.Height() - h) / 2 : t.rc.top;
    return CRect(t.rc.left, top, t.rc.left + w, top + h);
}

int CBottomDialog::GetTexts(Text out[4], int cw, int ch, CRect* pBoxes) const
{
    if (pBoxes) pBoxes->SetRectEmpty();
    const CTovrelDlg* dlg = RecordingWindow(this);
    // Without the recording window no text is shown and the boxes stay empty.
    if (!dlg) return 0;
    int n = 0;
    const UINT kTop = DT_SINGLELINE | DT_TOP | DT_LEFT;
    const UINT kMiddle = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    const int kStrip = 5;  // the green edge
    auto add = [&](const CString& t, const CRect& rc, COLORREF clr, UINT fmt, int height, int weight) {
        out[n].text = t;
        out[n].rc = rc;
        out[n].clr = clr;
        out[n].format = fmt;
        out[n].height = height;
        out[n].weight = weight;
        n++;
    };
    // Both lines of a pair start at the same left edge; the width the wider one needs.
    auto pairWidth = [&](int first) {
        const int a = TextBox(out[first]).Width(), b = TextBox(out[first + 1]).Width();
        return a > b ? a : b;
    };
    // posLeft stays at cw when no position texts are placed (state 1), so the frame texts may
    // reach the right edge.
    int posLeft = cw;  // left edge of the position texts, once placed
    auto positionAndSize = [&]() {
        CRect c = ScaleCaptureRect(dlg->m_rcCaptureArea, dlg->m_bWin10, dlg->m_fDisplayScale);
        // Both position lines start 120 UI-scaled pixels from the right: the first centred in the
        // top half, the second at the top of the bottom half.
        CRect rc((int)(cw - 120 * theUIScale), 0, cw, ch / 2);
        CString s;
        s.Format(L"Top Left: %d, %d", c.top, c.left);
        add(s, rc, 0, kMiddle, (int)(12 * theUIScale), 400);
        rc.OffsetRect(0, ch / 2);
        s.Format(L"Size: %d*%d", c.Width(), c.Height());
        add(s, rc, 0, kTop, (int)(12 * theUIScale), 400);
        // Larger text sizes need more than the fixed width: moved left until whole, but never
        // past the panel's left strip (a narrow panel hides what does not fit, below).
        const int need = pairWidth(n - 2);
        int left = out[n - 2].rc.left;
        // With cw 400 and a scale of 1 the start is 280; a need of 150 ends at 430, past 395, so
        // left becomes 245. A need of 400 would give -10, raised to 5.
        if (left + need > cw - kStrip) left = cw - kStrip - need;
        if (left < kStrip) left = kStrip;
        out[n - 2].rc.left = out[n - 1].rc.left = left;
        posLeft = left;
    };
    auto framesAndSeconds = [&](COLORREF clr) {
        CRect rc(8, 0, cw, ch / 2);
        CString s;
        s.Format(L"%d Frames", dlg->m_nFrameCount);
        add(s, rc, clr, kMiddle, (int)(12 * theUIScale), 400);
        rc.OffsetRect(0, ch / 2);
        // FramesLength counts hundredths of a second: 250 shows "2.5 Secs ".
        s.Format(L"%.1f Secs ", dlg->FramesLength() / 100.0);  // as long as the frames play
        add(s, rc, clr, kTop, (int)(12 * theUIScale), 400);
        // Each pair ends where the other begins.
        out[n - 2].rc.right = out[n - 1].rc.right = posLeft < cw ? posLeft : cw;
    };
    switch (dlg->m_nState) {
    // State 3 shows only the creating percent, bold and larger, over the whole panel shifted 7
    // pixels right.
    case 3: {
        CString s;
        s.Format(L"Creating: %d%%", m_nPercent);
        CRect rc(0, 0, cw, ch);
        rc.OffsetRect(7, 0);
        add(s, rc, 0, kMiddle, (int)(13 * theUIScale), 700);
        break;
    }
    case 0:
        positionAndSize();
        break;
    case 1:
        framesAndSeconds(kDarkBlue);
        break;
    case 2:
        positionAndSize();
        // Panels of 200 pixels or less show only the position texts in state 2.
        if (cw > 200) {
            framesAndSeconds(0);
            // Only beside the position texts, with a gap, never over them.
            if (8 + pairWidth(n - 2) + (int)(8 * theUIScale) > posLeft) n -= 2;
        }
        break;
    }
    // A text is shown whole between the green strips or not at all.
    const CRect inside(kStrip, 0, cw - kStrip, ch);
    // Texts that fit are moved to the front in their order, and only their boxes go into pBoxes;
    // the count kept is returned.
    int kept = 0;
    for (int i = 0; i < n; i++) {
        const CRect box = TextBox(out[i]);
        CRect in;
        in.IntersectRect(&box, &inside);
        if (in != box || box.right > out[i].rc.right) continue;
        if (kept != i) out[kept] = out[i];
        kept++;
        if (pBoxes) pBoxes->UnionRect(pBoxes, &box);
    }
    return kept;
}

void CBottomDialog::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    int cw = rc.Width(), ch = rc.Height();
    FillGradientV(&dc, rc, kLightGrey, kWhite);
    // Five-pixel green strips on the left, right and bottom; the top has none.
    dc.FillSolidRect(0, 0, 5, ch, kGreen);
    dc.FillSolidRect(cw - 5, 0, 5, ch, kGreen);
    dc.FillSolidRect(0, ch - 5, cw, 5, kGreen);
    if (Blinks(RecordingWindow(this))) {
        // While blinking, 25-by-5 gold marks sit at both top corners.
        dc.FillSolidRect(0, 0, 25, 5, kGold);
        dc.FillSolidRect(cw - 25, 0, 25, 5, kGold);
    }
    Text texts[4];
    // The same GetTexts that InvalidateTexts uses, so what is painted matches the boxes that were
    // invalidated.
    int n = GetTexts(texts, cw, ch);
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < n; i++) {
        CFont font;
        MakeFont(font, texts[i]);
        // Each text gets its own font, deselected before the font goes out of scope at the end of
        // the loop.
        CFont* old = dc.SelectObject(&font);
        dc.SetTextColor(texts[i].clr);
        dc.DrawText(texts[i].text, &texts[i].rc, texts[i].format);
        dc.SelectObject(old);
    }
}

void CBottomDialog::OnLButtonDown(UINT, CPoint point)
{
    CRect rc;
    GetClientRect(&rc);
    int cw = rc.Width(), ch = rc.Height();
    LPCWSTR cursor = NULL;
    // Corners are tested before the edges they overlap: 3 by 3 at the bottom left, 15 by 15 at the
    // bottom right, then 3-pixel left, right and bottom strips.
    if (CRect(0, ch - 3, 3, ch).PtInRect(point)) { m_bSizeBottomLeft = 1; cursor = IDC_SIZENESW; }
    else if (CRect(cw - 15, ch - 15, cw, ch).PtInRect(point)) { m_bSizeBottomRight = 1; cursor = IDC_SIZENWSE; }
    else if (CRect(0, 0, 3, ch).PtInRect(point)) { m_bSizeLeft = 1; cursor = IDC_SIZEWE; }
    else if (CRect(cw - 3, 0, cw, ch).PtInRect(point)) { m_bSizeRight = 1; cursor = IDC_SIZEWE; }
    else if (CRect(0, ch - 3, cw, ch).PtInRect(point)) { m_bSizeBottom = 1; cursor = IDC_SIZENS; }
    // A click outside every zone takes no capture and sets no flag.
    if (!cursor) return;
    SetCapture();
    ShowCursor(cursor);
}

void CBottomDialog::OnLButtonUp(UINT, CPoint)
{
    // Every sizing flag is cleared, whichever one was set.
    m_bSizeLeft = m_bSizeRight = m_bSizeBottom = m_bSizeBottomLeft = m_bSizeBottomRight = 0;
    ::ReleaseCapture();
    ShowCursor(IDC_ARROW);
}

void CBottomDialog::OnMouseMove(UINT nFlags, CPoint point)
{
    CTovrelDlg* dlg = RecordingWindow(this);
    if (!dlg || dlg->m_nState == 1) { CDialog::OnMouseMove(nFlags, point); return; }
    CRect rc;
    GetClientRect(&rc);
    int cw = rc.Width(), ch = rc.Height();
    // Without a drag in progress only the cursor changes, using the same zones as OnLButtonDown.
    if (!(m_bSizeLeft || m_bSizeRight || m_bSizeBottom || m_bSizeBottomLeft || m_bSizeBottomRight)) {
        if (CRect(0, ch - 3, 3, ch).PtInRect(point)) ShowCursor(IDC_SIZENESW);
        else if (CRect(cw - 15, ch - 15, cw, ch).PtInRect(point)) ShowCursor(IDC_SIZENWSE);
        else if (CRect(0, 0, 3, ch).PtInRect(point) || CRect(cw - 3, 0, cw, ch).PtInRect(point)) ShowCursor(IDC_SIZEWE);
        else if (CRect(0, ch - 3, cw, ch).PtInRect(point)) ShowCursor(IDC_SIZENS);
        return;
    }
    CRect W;
    dlg->GetWindowRect(&W);
    CPoint P;
    ::GetCursorPos(&P);
    // h is how far the cursor is below the window's bottom, less 40: a bottom at 300 and a cursor
    // at 420 give 80. Drags that change the height need at least 60.
    int h = P.y - W.bottom - 40;
    if (m_bSizeBottomLeft) {
        if (W.right - P.x >= 60 && h >= 60) {
            MoveTopBar(dlg, P.x, W.top, W.right - P.x, W.Height());
            dlg->OnLayoutBorders(h, 0);
        }
    } else if (m_bSizeBottomRight) {
        if (P.x - W.left >= 60 && h >= 60) {
            MoveTopBar(dlg, W.left, W.top, P.x - W.left, W.Height());
            dlg->OnLayoutBorders(h, 0);
        }
    } else if (m_bSizeLeft) {
        if (W.right - P.x >= 60) {
            MoveTopBar(dlg, P.x, W.top, W.right - P.x, W.Height());
            dlg->OnLayoutBorders(0, 0);
        }
    } else if (m_bSizeRight) {
        if (P.x - W.left >= 60) {
            MoveTopBar(dlg, W.left, W.top, P.x - W.left, W.Height());
            dlg->OnLayoutBorders(0, 0);
        }
    } else if (m_bSizeBottom) {
        // A bottom drag changes only the height passed to OnLayoutBorders; the window is not
        // moved.
        if (h >= 60) dlg->OnLayoutBorders(h, 0);
    }
}

void CBottomDialog::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // The whole panel is repainted, since where its texts go depends on its width.
    Invalidate();
}

void CBottomDialog::OnMove(int x, int y)
{
    CDialog::OnMove(x, y);
    Invalidate();
}
