/*
 * Scroll handling for the item lists. The line and page sizes are set to whole items before the
 * base handler runs, and a dragged thumb is snapped to an item when the drag ends.
 */
#include "StripScroll.h"
#include <algorithm>

void StripVScroll(CScrollView* pView, int nItemHeight, CSize& lineDev, CSize& pageDev, UINT nSBCode, UINT nPos,
                  CScrollBar* pScrollBar, const std::function<void(UINT, UINT, CScrollBar*)>& base)
{
    const int h = nItemHeight;
    switch (nSBCode) {
    case SB_LINEUP:
    case SB_LINEDOWN:
        // Set before the base call, which scrolls by lineDev.
        lineDev.cy = h;
        base(nSBCode, nPos, pScrollBar);
        break;
    case SB_PAGEUP:
    case SB_PAGEDOWN: {
        CRect rc;
        pView->GetClientRect(&rc);
        // Whole items per page. Example: a client 400 high with items 149 high gives 298, two
        // items.
        pageDev.cy = rc.Height() / h * h;
        base(nSBCode, nPos, pScrollBar);
        break;
    }
    case SB_THUMBTRACK: {
        // A separate scroll bar control goes straight to the base handler.
        if (pScrollBar) {
            base(nSBCode, nPos, pScrollBar);
            break;
        }
        SCROLLINFO si;
        // On the view's own bar only the thumb moves, limited to the scroll limit; the content
        // follows at SB_ENDSCROLL.
        if (!pView->GetScrollInfo(SB_VERT, &si, SIF_TRACKPOS)) break;
        const int pos = std::min(si.nTrackPos, pView->GetScrollLimit(SB_VERT));
        if (pos != pView->GetScrollPos(SB_VERT)) pView->SetScrollPos(SB_VERT, pos);
        break;
    }
    case SB_ENDSCROLL: {
        // More than half an item rounds up.
        const int pos = pView->GetScrollPos(SB_VERT);
        int k = pos / h;
        // Example: position 230 with items 149 high gives 81 / 149 = 0.54, so it snaps to 298.
        if ((double)(pos % h) / h > 0.5) k++;
        pView->SetScrollPos(SB_VERT, k * h, TRUE);
        pView->InvalidateRect(NULL, TRUE);
        base(nSBCode, nPos, pScrollBar);
        break;
    }
    default:
        base(nSBCode, nPos, pScrollBar);
        break;
    }
}

void StripSetScrollSizes(CScrollView* pView, int nCount, int nItemHeight)
{
    CRect rc;
    pView->GetClientRect(&rc);
    const int total = StripScrollTotal(nCount, nItemHeight, rc.Height());
    if (rc.Height() < total) {
        pView->SetScrollSizes(MM_TEXT, CSize(1, total));
        pView->EnableScrollBar(SB_BOTH, ESB_ENABLE_BOTH);
    } else {
        pView->SetScrollSizes(MM_TEXT, CSize(1, 2000));
        pView->EnableScrollBar(SB_BOTH, ESB_DISABLE_BOTH);
    }
}
