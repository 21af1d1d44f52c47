// A static text that looks like a web link: coloured, underlined while the pointer is over it,
// a hand cursor, another colour once visited, and a window sized to its text.
// CHyperLink and CLinkButton add what happens on a click.
#pragma once
#include <afxwin.h>

class CLinkStatic : public CStatic {
    DECLARE_DYNAMIC(CLinkStatic)
public:
    CLinkStatic(COLORREF crLink, COLORREF crVisited, COLORREF crHover);
    ~CLinkStatic() override;

    // A hover colour of -1 stands for the system highlight colour.
    void SetColors(COLORREF crLinkColour, COLORREF crVisitedColour, COLORREF crHoverColour = (COLORREF)-1);
    COLORREF GetLinkColor() const { return m_clrLink; }
    COLORREF GetVisitedColor() const { return m_clrVisited; }
    COLORREF GetHoverColor() const { return m_clrHover; }
    void SetVisited(BOOL bVisited = TRUE);
    BOOL GetVisited() const { return m_bVisited; }
    // NULL picks the system hand cursor.
    void SetLinkCursor(HCURSOR hCursor);
    HCURSOR GetLinkCursor() const { return m_hLinkCursor; }
    // 1 always underlined, 0 never, -1 only while the pointer is over the link.
    void SetUnderline(int nUnderline);
    int GetUnderline() const { return m_nUnderline; }
    void SetAutoSize(BOOL bAutoSize = TRUE);
    BOOL GetAutoSize() const { return m_bAutoSize; }

    // Fits the window to its text, keeping the edge or centre its alignment names.
    void PositionWindow();
    void SetDefaultCursor();

    BOOL DestroyWindow() override;

protected:
    void PreSubclassWindow() override;
    // The URL or link text this control keeps.
    virtual CString& LinkString() = 0;

    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg virtual void OnClicked() = 0;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    COLORREF m_clrLink;
    COLORREF m_clrVisited;
    COLORREF m_clrHover;
    BOOL m_bOver;
    BOOL m_bVisited;
    int m_nUnderline;
    BOOL m_bAutoSize;
    CFont m_fontUnderline;
    CFont m_fontNormal;
    HCURSOR m_hLinkCursor;
    UINT m_nTimerId;

    DECLARE_MESSAGE_MAP()
};
