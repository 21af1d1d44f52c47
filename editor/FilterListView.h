// The filter panel's list: one entry per filter, its picture, its name and an apply strip.
#pragma once
#include <afxwin.h>
#include "ximage.h"

#ifndef UM_FILTER_CLICKED
#define UM_FILTER_CLICKED (WM_USER + 196)  // to the panel; lParam entry index 0 to 15
#endif

class CFilterSlide {
public:
    CFilterSlide();

    // Lays the entry out for a list width; returns the item height (width + 22).
    int Layout(int width, int yOffset);
    void Offset(int dy);
    void CopyRects(const CFilterSlide& from);
    // Picture, name of entry number - 1 and, when selected, the apply strip.
    void Draw(CDC* pDC, int number);
    void DrawImage(CDC* pDC);
    // Name of entry nIndex (0 the original, 1 to 15 the filters).
    static LPCWSTR Name(int nIndex);

    CRect m_rcItem;
    CRect m_rcImage;  // square picture box
    CRect m_rcApply;  // "应用 >>", 60 x 20 at the picture's bottom-right corner
    BYTE m_bSelected;
    CxImage* m_pImage;  // owned by the panel
};

class FilterListView : public CScrollView {
    DECLARE_DYNCREATE(FilterListView)
public:
    FilterListView();
    ~FilterListView() override;

    // Appends an unselected entry showing the picture (nothing for NULL).
    void AddSlide(CxImage* pImage);
    void Initialize();
    void RecalcLayout();
    int GetItemHeight() const { return m_nItemHeight; }
    int GetTopIndex() const;
    // Move the selection one entry; they never apply a filter.
    void SelectNext();
    void SelectPrevious();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnInitialUpdate() override;

    int m_nItemHeight;  // 1000 until the first layout
    CArray<CFilterSlide*, CFilterSlide* const&> m_slides;

protected:
    void OnDraw(CDC* pDC) override;
    void LayoutScroll(int width);
    int VisibleCount() const;
    void SelectStep(int nStep);

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
