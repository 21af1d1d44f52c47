// Scrolling shared by the editor's item lists (frame strip, filter list): whole items only.
#pragma once
#include <afxwin.h>
#include <functional>

// Scroll height: every item plus the client remainder, so the last position is a whole item.
inline int StripScrollTotal(int nCount, int nItemHeight, int nClientHeight)
{
    return nCount * nItemHeight + nClientHeight % nItemHeight;
}
// Items drawn in the client area: those that fit plus a partly shown one, at most nCount.
inline int StripVisibleCount(int nClientHeight, int nItemHeight, int nCount)
{
    const int n = nClientHeight / nItemHeight + (nClientHeight % nItemHeight ? 1 : 0);
    return n < nCount ? n : nCount;
}
// Scroll range for nCount items in the view's client area. When everything fits the bar stays,
// disabled, so the client width does not change.
void StripSetScrollSizes(CScrollView* pView, int nCount, int nItemHeight);
// WM_VSCROLL of such a list: line = one item, page = whole items, the thumb moves alone while
// dragged and snaps to an item at the end. base is the view's CScrollView::OnVScroll.
void StripVScroll(CScrollView* pView, int nItemHeight, CSize& lineDev, CSize& pageDev, UINT nSBCode, UINT nPos,
                  CScrollBar* pScrollBar, const std::function<void(UINT, UINT, CScrollBar*)>& base);
