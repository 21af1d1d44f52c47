// Round knob slider: a trackbar clipped to a circle and painted as a dial with a small knob
// on its rim. Dragging, keys and the wheel change the position, which wraps around; the
// parent hears of every change by WM_HSCROLL.
#pragma once
#include <afxcmn.h>

// Colour between first (upper left, angle -2.356) and second (lower right) for an angle in radians.
COLORREF GetShadeColor(double dAngle, COLORREF crFirst, COLORREF crSecond);
// A one-pixel circle, each pixel shaded by its angle.
void DrawShadedCircle(CDC* pDC, int cx, int cy, int nRadius, COLORREF crFirst, COLORREF crSecond);
// A one-pixel circle in one colour; dotted plots every other step.
void DrawCircle(CDC* pDC, int cx, int cy, int nRadius, COLORREF crColor, BOOL bDotted);

class CRoundSliderCtrl : public CSliderCtrl {
    DECLARE_DYNAMIC(CRoundSliderCtrl)
public:
    CRoundSliderCtrl();
    ~CRoundSliderCtrl() override;

    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;

    virtual void SetText(const CString& strFormat);
    virtual CString GetText() const;
    virtual CRoundSliderCtrl* SetKnobRadius(int nRadius);  // used from the next Init
    virtual int GetKnobRadius() const;
    virtual CRoundSliderCtrl* SetDragByKnobOnly(bool bOnly);
    virtual bool GetDragByKnobOnly() const;
    virtual CRoundSliderCtrl* SetZero(int nDegrees);
    virtual int GetZero() const;
    virtual CRoundSliderCtrl* SetInverted(bool bInverted);
    virtual bool GetInverted() const;
    virtual CRoundSliderCtrl* SetRadioKnob(bool bRadio);
    virtual bool GetRadioKnob() const;
    virtual HBRUSH SetDialColor(COLORREF crColor);
    virtual HBRUSH SetKnobColor(COLORREF crColor);
    virtual CRoundSliderCtrl* SetFontColor(COLORREF crColor);
    virtual void SetFontBold(bool bBold);
    virtual void SetFontUnderline(bool bUnderline);
    virtual void SetFontItalic(bool bItalic);
    virtual void SetFontSize(int nPixels);
    virtual void SetFontName(const CString& strFace);
    // The text format applied to the current position.
    virtual CString GetFormattedText();
    virtual void ReconstructFont();
    // Square, centre, radius and the round window region, from the client area.
    virtual void Init();
    // Moves the position to the angle of a client point; true when it changed.
    virtual bool SetKnobPosition(CPoint point);
    // Posts the parent WM_HSCROLL with the code and the position; FALSE without a parent.
    virtual BOOL PostMessageToParent(int nCode);

    // Angle of the current position in whole degrees, clockwise from straight up
    // (0 while the range is empty).
    int GetKnobAngle() const;
    // max + 1 - min: the number of positions around the circle (0 or less when empty).
    int GetSpan() const;

    CPoint m_ptCenter;
    CPoint m_ptKnob;
    int m_nRadius;
    CRgn m_rgn;
    int m_nZero;
    bool m_bInverted;
    CString m_strText;
    int m_nKnobRadius;
    bool m_bDragging;
    bool m_bDragByKnobOnly;
    bool m_bDragChanged;
    bool m_bRadioKnob;
    LOGFONTW m_lf;
    CFont m_font;
    COLORREF m_crText;
    HBRUSH m_hKnobBrush;
    HBRUSH m_hDialBrush;
    HICON m_hIcon;

protected:
    void PreSubclassWindow() override;
    void RedrawNow();
    // Ends a drag: a changed position is told as final, the knob is painted raised again.
    void FinishDrag();

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()
};
