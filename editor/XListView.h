// The frame strip: the editor's scrolling column of frame thumbnails, one slide per frame.
#pragma once
#include <afxwin.h>
#include "GifThread.h"
#include "NumEdit.h"
#include "Slide.h"

#ifndef UM_GOTO_FRAME
#define UM_GOTO_FRAME (WM_USER + 198)  // to the editor; lParam 1-based frame number
#endif

class XListView : public CScrollView, public INumEditHost {
    DECLARE_DYNCREATE(XListView)
public:
    XListView();
    ~XListView() override;

    // Appends an unselected slide for the frame (nothing for NULL).
    void AddSlide(CxFrame* pFrame);
    // The editor's entry to OnInitialUpdate.
    void Initialize();
    // Scroll layout for the current client width (after the strip was moved).
    void RecalcLayout();
    int GetItemHeight() const { return m_nItemHeight; }
    int GetTopIndex() const;
    // Deletes the slides; the frames stay.
    void DeleteAllSlides();
    // From the delay editor: nDelay for every selected frame when frame nFrame is selected,
    // else frame nFrame alone becomes selected and current and gets it.
    void SetFrameDelay(int nFrame, int nDelay) override;
    // The include box of frame nFrame (1-based).
    void ToggleIncludeAt(int nFrame);
    void SelectNext();
    void SelectPrevious();
    // The context menu's save command for frame nFrame: asks for a path, saves the full-size image.
    void SaveFrameAs(int nFrame);
    // Writes the frame's image to pszPath in the format of the path's extension. FALSE when the
    // extension names no format (nothing is written) or the image could not be saved (the
    // message says why; a file already there is left as it was).
    static BOOL SaveFrameImage(const CxFrame* pFrame, LPCWSTR pszPath);
    // Editing the frame list through the strip; slide i keeps pointing to record i.
    // The include mark of every selected frame becomes the opposite of the first one's.
    void ToggleIncludeSelected();
    // After confirmation removes the selected frames for good (never all of them).
    void DeleteSelectedFrames();
    // Asks for an image or GIF and inserts its frames at nIndex (0-based, clamped to the count).
    void InsertImages(int nIndex);
    // Puts the record into the frame list and a selected slide for it at nIndex (clamped to
    // 0..count). The list takes the record; without a frame list it is freed.
    void InsertFrameAt(int nIndex, CxFrame* pFrame);
    // Every delay one step down (to 1 at least) or up (to 999 at most).
    void DecreaseAllDelays();
    void IncreaseAllDelays();
    // The frame list of the recording window, or NULL without one.
    static CxFrameArray* GetFrameList();

    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnInitialUpdate() override;

    int m_nCurFrame;     // 1-based; 0 none
    int m_nItemHeight;   // never below 1
    CArray<CSlide*, CSlide* const&> m_slides;

protected:
    void OnDraw(CDC* pDC) override;
    // Item height and scroll sizes for a strip width.
    void LayoutScroll(int width);
    // 1-based number of the slide under a client point (may be past the last one).
    int HitFrame(CPoint point) const;
    // Items drawn in the client area: those that fit, plus a partly visible one, at most the count.
    int VisibleCount() const;
    void SelectOnly(int nFrame);
    void ScrollIntoView(int nIndex);
    void SelectStep(int nStep);
    void PostGotoFrame();

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
