// A rectangle the user moves and resizes with the mouse, with handles on its frame.
#pragma once
#include "afxwin.h"

class CRectTracker {
public:
    enum StyleFlags {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32,
    };
    enum TrackerHit {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };

    CRectTracker();
    CRectTracker(LPCRECT lpSrcRect, UINT nStyle);

    UINT m_nStyle;
    CRect m_rect;       // client coordinates of the tracked window
    CSize m_sizeMin;    // smallest width and height a resize leaves
    int m_nHandleSize;  // side of a resize handle, pixels

    // The frame and the handles of m_rect (normalised) in the DC.
    void Draw(CDC* pDC) const;
    // m_rect normalised and grown by what Draw paints outside it.
    void GetTrueRect(LPRECT lpTrueRect) const;
    // The sizing cursor of the handle under the mouse; FALSE when not over the tracker.
    BOOL SetCursor(CWnd* pWnd, UINT nHitTest) const;
    // Moves or resizes m_rect by the mouse from point (the button just pressed) until it is
    // released. TRUE when the change is kept; Esc or the right button put m_rect back (FALSE).
    // Nothing (FALSE) when point is not on the tracker.
    BOOL Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert = FALSE, CWnd* pWndClipTo = NULL);
    // A new rectangle dragged out from point.
    BOOL TrackRubberBand(CWnd* pWnd, CPoint point, BOOL bAllowInvert = TRUE);
    int HitTest(CPoint point) const;
    // The handle the hit stands for once an inverted m_rect is normalised.
    int NormalizeHit(int nHandle) const;

    // Feedback while tracking (drawn and erased by XOR).
    virtual void DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd);
    // Keeps a resized rectangle at least m_sizeMin, and upright unless inverting is allowed.
    virtual void AdjustRect(int nHandle, LPRECT lpRect);
    // Called during tracking each time m_rect changed; rectOld is the one before.
    virtual void OnChangedRect(const CRect& rectOld);
    // Bits 0-3 corner handles, 4-7 side handles (top, right, bottom, left).
    virtual UINT GetHandleMask() const;
    virtual ~CRectTracker();

protected:
    virtual int GetHandleSize(LPCRECT lpRect = NULL) const;
    // Rectangle of a handle, for the normalised m_rect.
    void GetHandleRect(int nHandle, CRect* pHandleRect) const;
    BOOL TrackHandle(int nHandle, CWnd* pWnd, CPoint point, CWnd* pWndClipTo);

    BOOL m_bAllowInvert;
};
