#include "MyRectTracker.h"
#include <algorithm>

CMyRectTracker::CMyRectTracker() {}

CMyRectTracker::CMyRectTracker(LPCRECT lpSrcRect, UINT nStyle) : CRectTracker(lpSrcRect, nStyle) {}

namespace {
// One axis of the rectangle (edges a, b; before the change a0, b0) kept inside lo..hi.
// Upright: a move or a resize past an edge falls back to the previous size against that edge.
// Inside out: the dragged edge stays inside and at least nMin from the other one, on the far
// side when there is room, else back on the near side; only a bound too narrow for that moves
// the other edge.
void FitAxis(LONG& a, LONG& b, LONG a0, LONG b0, LONG lo, LONG hi, int nMin)
{
    if (a <= b) {
        const LONG w = a0 <= b0 ? b0 - a0 : a0 - b0;
        if (a < lo) {
            a = lo;
            b = a + w;
        }
        if (b > hi) {
            b = hi;
            a = b - w;
        }
        return;
    }
    const bool bDragA = b == b0;  // the edge that moved; a when both or neither did
    LONG& d = bDragA ? a : b;
    LONG& f = bDragA ? b : a;
    const LONG m = std::min((LONG)nMin, hi - lo);
    f = std::max(lo, std::min(f, hi));
    const LONG s = d > f ? 1 : -1;  // the side of the fixed edge the dragged one crossed to
    d = std::max(lo, std::min(d, hi));
    if ((d - f) * s >= m) return;
    if (f + s * m >= lo && f + s * m <= hi) {
        d = f + s * m;
    } else if (f - s * m >= lo && f - s * m <= hi) {
        d = f - s * m;
    } else {
        d = s > 0 ? hi : lo;
        f = d - s * m;
    }
}
}  // namespace

void CMyRectTracker::OnChangedRect(const CRect& rectOld)
{
    if (m_rcBound.IsRectEmpty()) return;
    FitAxis(m_rect.left, m_rect.right, rectOld.left, rectOld.right, m_rcBound.left, m_rcBound.right, m_sizeMin.cx);
    FitAxis(m_rect.top, m_rect.bottom, rectOld.top, rectOld.bottom, m_rcBound.top, m_rcBound.bottom, m_sizeMin.cy);
}

void CMyRectTracker::DrawSizeLabel(CDC* pDC, float fScale)
{
    int w = m_rect.Width(), h = m_rect.Height();
    if (fScale > 1) {
        w = (int)(fScale * w);
        h = (int)(fScale * h);
    }
    CString text;
    text.Format(L"%d*%d", w, h);
    CRect rc(0, 0, 5000, 5000);
    pDC->DrawText(text, &rc, DT_CALCRECT | DT_NOPREFIX);
    rc.OffsetRect(m_rect.left, m_rect.top);
    pDC->FillSolidRect(&rc, RGB(0, 0, 0));
    // Opaque text on the black box: white figures on black.
    pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(RGB(0, 0, 0));
    pDC->SetTextColor(RGB(255, 255, 255));
    pDC->DrawText(text, &rc, DT_SINGLELINE | DT_VCENTER);
}

CRect CMyRectTracker::FrameRect(const CRect& rcTrack, const CRect& rcImage, float fScale)
{
    int x0 = rcTrack.left - rcImage.left, y0 = rcTrack.top - rcImage.top;
    int x1 = x0 + rcTrack.Width(), y1 = y0 + rcTrack.Height();
    if (fScale > 1) {
        x0 = (int)(fScale * x0);
        y0 = (int)(y0 * fScale);
        x1 = (int)(rcTrack.Width() * fScale + x0);
        y1 = (int)(rcTrack.Height() * fScale + y0);
    }
    return CRect(x0, y0, x1, y1);
}
