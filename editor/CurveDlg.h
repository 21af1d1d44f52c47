// Colour adjustment: a tone curve of 256 samples drawn in a 256 x 256 box, replaced on OK by a
// natural cubic spline through the control points.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>
#include "DialogFontScaler.h"
#include "resource.h"

class CCurveDlg : public CDialog {
    DECLARE_DYNAMIC(CCurveDlg)
public:
    enum { IDD = IDD_CURVE_DIALOG };
    explicit CCurveDlg(CWnd* pParent = NULL);
    ~CCurveDlg() override;

    double m_x[256];  // client x of sample i: 10 + i
    double m_y[256];  // client y of sample i; output level 266 - y
    CList<CPoint, const CPoint&> m_points;
    CDialogFontScaler m_fontScaler;

    // z[j] = natural cubic spline through the n points (xs, ys) at t[j]; n >= 3, xs increasing.
    static void Spline(const double* xs, const double* ys, int n, const double* t, int m, double* z);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnBnClickedOk();
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
