// The border panels around the capture area: left and right strips and the bottom status bar.
#pragma once
#include <afxwin.h>
#include "DialogFontScaler.h"
#include "resource.h"

class CTovrelDlg;

// What the two side strips share: painting, the sizing cursor and the mouse capture.
class CSidePanel : public CDialog {
public:
    explicit CSidePanel(UINT nIDTemplate) : CDialog(nIDTemplate) {}
    CDialogFontScaler m_fontScaler;
protected:
    void OnOK() override {}
    void OnCancel() override {}
    // Moves the recording window's edge for pointer P; W is its window rectangle.
    virtual void DragEdge(CTovrelDlg* dlg, const CRect& W, CPoint P) = 0;
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CLeftDialog : public CSidePanel {
public:
    enum { IDD = IDD_LEFT_PANEL };
    CLeftDialog() : CSidePanel(IDD) {}
protected:
    void DragEdge(CTovrelDlg* dlg, const CRect& W, CPoint P) override;
};

class CRightDialog : public CSidePanel {
public:
    enum { IDD = IDD_RIGHT_PANEL };
    CRightDialog() : CSidePanel(IDD) {}
protected:
    void DragEdge(CTovrelDlg* dlg, const CRect& W, CPoint P) override;
};

class CBottomDialog : public CDialog {
public:
    enum { IDD = IDD_BOTTOM_PANEL };
    CBottomDialog();

    BYTE m_bSizeLeft;
    CDialogFontScaler m_fontScaler;
    BYTE m_bSizeRight;
    BYTE m_bSizeBottom;
    BYTE m_bSizeBottomLeft;
    BYTE m_bSizeBottomRight;
    int m_nPercent;

    // One text the panel draws.
    struct Text {
        CString text;
        CRect rc;
        COLORREF clr;
        UINT format;  // DrawText flags
        int height;   // font height in pixels
        int weight;
    };
    // The texts for the recording window's current state on a cw x ch panel; returns how many.
    // The position texts move left as far as they need to be shown whole; the frame texts beside
    // them are left out when they would not keep apart from them. A text that does not fit whole
    // between the panel's green strips is left out. pBoxes, when given, gets the union of the
    // kept texts' TextBox.
    int GetTexts(Text out[4], int cw, int ch, CRect* pBoxes = NULL) const;
    // Where a text's letters stand when it is drawn: its measured size placed in its rectangle.
    static CRect TextBox(const Text& t);
    // Its font: "Verdana" at its height and weight.
    static BOOL MakeFont(CFont& font, const Text& t);
    // Repaints only where the texts stand now or stood at the last call (a recording's counts
    // change every frame; the rest of the panel does not).
    void InvalidateTexts();

protected:
    CRect m_rcTexts;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    DECLARE_MESSAGE_MAP()
};
