// Views: child windows that paint through OnDraw; the scrolling view.
#pragma once
#include "afxwin.h"

class CDocument;
class CDocTemplate;
class CFrameWnd;
class CView;
class CPrintInfo;

// What a frame hands to the views it creates (there are no documents here: only passed along).
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass;
    CDocument* m_pCurrentDoc;
    CDocTemplate* m_pNewDocTemplate;
    CView* m_pLastView;
    CFrameWnd* m_pCurrentFrame;
    CCreateContext()
        : m_pNewViewClass(NULL), m_pCurrentDoc(NULL), m_pNewDocTemplate(NULL), m_pLastView(NULL),
          m_pCurrentFrame(NULL) {}
};

// A view lives on the heap: it deletes itself once its window is gone.
class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() {}
    ~CView() override {}

    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = NULL);
    virtual void OnDraw(CDC* pDC) = 0;

protected:
    void PostNcDestroy() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

#define MM_NONE 0
#define MM_SCALETOFIT (-1)

// Scrolls its contents with the window's own scroll bars. Positions are device pixels for MM_TEXT.
class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView();
    ~CScrollView() override {}

    static const SIZE sizeDefault;  // (0, 0): page = total / 10, line = page / 10

    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CPoint GetScrollPosition() const;        // logical units
    CPoint GetDeviceScrollPosition() const;  // the scroll bars' positions
    // Scrolls so that the logical point pt is at the top-left corner, within the scroll limits.
    void ScrollToPosition(POINT pt);
    CSize GetTotalSize() const { return m_totalLog; }
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    // Largest position the bar can take (0 without a bar).
    int GetScrollLimit(int nBar);

    // Map mode and the viewport origin at minus the scroll position.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = NULL) override;
    // nScrollCode: LOBYTE horizontal, HIBYTE vertical bar code (0xFF for none).
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

protected:
    int m_nMapMode;
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    BOOL m_bInsideUpdate;

    // Shows, hides and sizes the bars for the client size and the total size.
    void UpdateBars();
    void ScrollToDevicePosition(POINT ptDev);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()
};
