/*
 * Shows the filter thumbnails as a scrolling column of equal-height slides. Every slide's
 * rectangles come from one scratch layout for the current width, stepped down by the item height
 * as slides are drawn. Clicks and keys map a row to a slide through that same height. One click
 * selects a slide and shows its apply button. A click on that button posts UM_FILTER_CLICKED to
 * the parent with the 0-based index.
 */
#include "FilterListView.h"
#include <algorithm>
#include "Slide.h"
#include "StripScroll.h"

namespace {
// Display names in slide order, one per filter entry; Name returns an empty string outside this
// range.
const WCHAR* const kNames[] = {
    L"原图",          L"滤镜1: 阿宝色", L"滤镜2: 哥特风", L"滤镜3: 复古lomo", L"滤镜4: 复古",  L"滤镜5: 古铜",
    L"滤镜6: 粉红佳人", L"滤镜7: 淡雅",   L"滤镜8: 暖化",   L"滤镜9: 青阶",     L"滤镜10: 艳丽", L"滤镜11: 金黄",
    L"滤镜12: 蓝调",  L"滤镜13: 日系",  L"滤镜14: 新日系", L"滤镜15: 经典影楼",
};
}  // namespace

CFilterSlide::CFilterSlide() : m_bSelected(FALSE), m_pImage(NULL) {}

LPCWSTR CFilterSlide::Name(int nIndex)
{
    return nIndex >= 0 && nIndex < (int)(sizeof(kNames) / sizeof(kNames[0])) ? kNames[nIndex] : L"";
}

// For width 150: side 140, image (5, 5, 145, 145), item 150 x 172, apply button (85, 125, 145,
// 145). The returned 172 is width + 22, the item's height.
int CFilterSlide::Layout(int width, int yOffset)
{
    const int side = width - 10;
    m_rcImage.SetRect(5, 5, width - 5, 5 + side);
    m_rcItem.SetRect(0, 0, width, side + 32);
    m_rcApply.SetRect(m_rcImage.right - 60, m_rcImage.bottom - 20, m_rcImage.right, m_rcImage.bottom);
    if (yOffset) Offset(yOffset);
    return width + 22;
}

void CFilterSlide::Offset(int dy)
{
    m_rcItem.OffsetRect(0, dy);
    m_rcImage.OffsetRect(0, dy);
    m_rcApply.OffsetRect(0, dy);
}

void CFilterSlide::CopyRects(const CFilterSlide& from)
{
    m_rcItem = from.m_rcItem;
    m_rcImage = from.m_rcImage;
    m_rcApply = from.m_rcApply;
}

void CFilterSlide::DrawImage(CDC* pDC)
{
    if (m_pImage) DrawFittedThumbnail(pDC, m_rcImage, m_bSelected, m_pImage);
}

void CFilterSlide::Draw(CDC* pDC, int number)
{
    DrawImage(pDC);
    CFont font;
    font.CreateFont(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, L"Verdana");
    CFont* pOldFont = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    CRect rcName(m_rcImage.left, m_rcImage.bottom + 3, m_rcImage.right, m_rcImage.bottom + 23);
    // number is 1-based, so slide 1 takes name 0.
    pDC->DrawText(CString(Name(number - 1)), &rcName, DT_BOTTOM);
    if (m_bSelected) {
        pDC->FillSolidRect(&m_rcApply, RGB(0, 0, 0));
        pDC->SetTextColor(RGB(255, 255, 0));
        CRect rc(m_rcApply);
        pDC->DrawText(CString(L"应用 >>"), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    pDC->SelectObject(pOldFont);
    font.DeleteObject();
}

IMPLEMENT_DYNCREATE(FilterListView, CScrollView)

BEGIN_MESSAGE_MAP(FilterListView, CScrollView)
    ON_WM_LBUTTONDOWN()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

FilterListView::FilterListView() : m_nItemHeight(1000) {}

// The slides are the list's; their pictures are the panel's.
FilterListView::~FilterListView()
{
    for (INT_PTR i = 0; i < m_slides.GetSize(); i++) delete m_slides[i];
    m_slides.RemoveAll();
}

void FilterListView::AddSlide(CxImage* pImage)
{
    if (!pImage) return;
    CFilterSlide* pSlide = new CFilterSlide;
    pSlide->m_pImage = pImage;
    m_slides.Add(pSlide);
}

void FilterListView::Initialize() { OnInitialUpdate(); }

void FilterListView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    CRect rc;
    GetClientRect(&rc);
    // Leaves room for the vertical scroll bar; RecalcLayout uses the full client width.
    LayoutScroll(rc.Width() - ::GetSystemMetrics(SM_CXVSCROLL));
}

void FilterListView::RecalcLayout()
{
    CRect rc;
    GetClientRect(&rc);
    LayoutScroll(rc.Width());
}

void FilterListView::LayoutScroll(int width)
{
    CFilterSlide scratch;
    // The floor of 1 keeps GetTopIndex and OnLButtonDown from dividing by zero.
    m_nItemHeight = std::max(scratch.Layout(width, 0), 1);
    StripSetScrollSizes(this, (int)m_slides.GetSize(), m_nItemHeight);
}

int FilterListView::GetTopIndex() const { return GetScrollPosition().y / (unsigned)m_nItemHeight; }

int FilterListView::VisibleCount() const
{
    CRect rc;
    GetClientRect(&rc);
    return StripVisibleCount(rc.Height(), m_nItemHeight, (int)m_slides.GetSize());
}

void FilterListView::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CFilterSlide scratch;
    m_nItemHeight = std::max(scratch.Layout(rc.Width(), 0), 1);
    const int h = m_nItemHeight, count = (int)m_slides.GetSize(), n = VisibleCount();
    // At least the client's height, so the fill covers the whole view when few slides show.
    const int bufHeight = std::max(n * h, (int)rc.Height());
    const CPoint pos = GetScrollPosition();
    const int top = pos.y / h;
    if (rc.Width() <= 0 || bufHeight <= 0) return;
    CDC mem;
    CBitmap bmp;
    if (!mem.CreateCompatibleDC(NULL) || !bmp.CreateCompatibleBitmap(pDC, rc.Width(), bufHeight)) return;
    CBitmap* pOld = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, rc.Width(), bufHeight, ::GetSysColor(COLOR_WINDOW));
    // Slide top goes at buffer row 0 and each next one h lower. Each slide keeps the rectangles it
    // was drawn at, which OnLButtonDown tests against the click's client point.
    for (int k = 0, i = top; k < n && i < count; k++, i++) {
        if (k > 0) scratch.Offset(h);
        m_slides[i]->CopyRects(scratch);
        m_slides[i]->Draw(&mem, i + 1);
    }
    pDC->BitBlt(0, pos.y, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(pOld);
}

BOOL FilterListView::OnEraseBkgnd(CDC*) { return TRUE; }

void FilterListView::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    const int y = GetScrollPosition().y + point.y;
    // The 1-based slide under the point. Item height 172, scroll 344 and click y 50 give 394 / 172
    // = 2, so n = 3.
    const int n = y < 0 ? 0 : (int)((unsigned)y / (unsigned)m_nItemHeight) + 1;
    if (n < 1 || n > (int)m_slides.GetSize()) return;
    CFilterSlide* pSlide = m_slides[n - 1];
    // A click on the apply button of the slide already selected applies it; any other click only
    // moves the selection.
    if (pSlide->m_bSelected && pSlide->m_rcApply.PtInRect(point)) {
        HWND hParent = ::GetParent(m_hWnd);
        if (hParent) ::PostMessageW(hParent, UM_FILTER_CLICKED, 0, n - 1);
    } else {
        for (int i = 0; i < (int)m_slides.GetSize(); i++) m_slides[i]->m_bSelected = i + 1 == n;
        InvalidateRect(NULL, TRUE);
    }
    CScrollView::OnLButtonDown(nFlags, point);
}

void FilterListView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    SetFocus();
    StripVScroll(this, m_nItemHeight, m_lineDev, m_pageDev, nSBCode, nPos, pScrollBar,
                 [this](UINT c, UINT p, CScrollBar* b) { CScrollView::OnVScroll(c, p, b); });
}

BOOL FilterListView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    CRect rc;
    GetClientRect(&rc);
    // Scrolls only when the slides are taller than the view, one line per wheel message whatever
    // the size of zDelta.
    if ((int)m_slides.GetSize() * m_nItemHeight > rc.Height())
        SendMessage(WM_VSCROLL, zDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return TRUE;
}

BOOL FilterListView::PreTranslateMessage(MSG* pMsg)
{
    // Only keys sent to this view itself. Page Up and Page Down step one slide, like the arrows.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
        switch (pMsg->wParam) {
        case VK_DOWN:
        case VK_NEXT:
            SelectNext();
            return TRUE;
        case VK_UP:
        case VK_PRIOR:
            SelectPrevious();
            return TRUE;
        }
    }
    return CScrollView::PreTranslateMessage(pMsg);
}

void FilterListView::SelectNext() { SelectStep(1); }
void FilterListView::SelectPrevious() { SelectStep(-1); }

void FilterListView::SelectStep(int nStep)
{
    const int count = (int)m_slides.GetSize();
    if (count == 0) return;
    // The last selected slide is the anchor, or slide 0 when none is selected, so Down with no
    // selection selects slide 1.
    int anchor = 0;
    for (int i = 0; i < count; i++)
        if (m_slides[i]->m_bSelected) anchor = i;
    int target = anchor + nStep;
    // A step past either end keeps the anchor selected.
    if (target < 0 || target >= count) target = anchor;
    for (int i = 0; i < count; i++) m_slides[i]->m_bSelected = i == target;
    const int top = GetTopIndex();
    // A target outside the visible rows is scrolled to the top of the view.
    if (target < top || target > top + VisibleCount() - 1) ScrollToPosition(CPoint(0, target * m_nItemHeight));
    InvalidateRect(NULL, TRUE);
}
