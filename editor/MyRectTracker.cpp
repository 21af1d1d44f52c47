#include "MyRectTracker.h"
#include <algorithm>

CMyRectTracker::CMyRectTracker() {}

CMyRectTracker::CMyRectTracker(LPCRECT lpSrcRect, UINT nStyle) : CRectTracker(lpSrcRect, nStyle) {}

void CMyRectTracker::OnChangedRect(const CRect& rectOld)
{
    if (m_rcBound.IsRectEmpty()) return;
    CRect& r = m_rect;
    if (r.left > r.right || r.top > r.bottom) {
        // Dragged inside out: each edge stays within the bound.
        r.left = std::max(m_rcBound.left, std::min((int)r.left, (int)m_rcBound.right));
        r.right = std::max(m_rcBound.left, std::min((int)r.right, (int)m_rcBound.right));
        r.top = std::max(m_rcBound.top, std::min((int)r.top, (int)m_rcBound.bottom));
        r.bottom = std::max(m_rcBound.top, std::min((int)r.bottom, (int)m_rcBound.bottom));
        return;
    }
    if (r.IsRectEmpty()) return;
    CRect prev(rectOld);
    prev.NormalizeRect();
    const int w = prev.Width(), h = prev.Height();
    if (r.left < m_rcBound.left) {
        r.left = m_rcBound.left;
        r.right = r.left + w;
    }
    if (r.top < m_rcBound.top) {
        r.top = m_rcBound.top;
        r.bottom = r.top + h;
    }
    if (r.right > m_rcBound.right) {
        r.right = m_rcBound.right;
        r.left = r.right - w;
    }
    if (r.bottom > m_rcBound.bottom) {
        r.bottom = m_rcBound.bottom;
        r.top = r.bottom - h;
    }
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
