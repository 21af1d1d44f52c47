/*
 * Shows a tone curve sampled at 256 x positions and, on OK, replaces the samples with a spline
 * through the control points in m_points. OnPaint draws the samples as a polyline and each control
 * point as a small black square. OnMouseMove reads the samples to pick a cursor.
 */
#include "CurveDlg.h"
#include <vector>

IMPLEMENT_DYNAMIC(CCurveDlg, CDialog)

BEGIN_MESSAGE_MAP(CCurveDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_BN_CLICKED(IDC_CURVE_OK, OnBnClickedOk)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CCurveDlg::CCurveDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    // Sample i sits at (10 + i, 266 - i), so level 0 is at (10, 266) and level 255 at (265, 11): a
    // straight diagonal.
    for (int i = 0; i < 256; i++) {
        m_x[i] = 10 + i;
        m_y[i] = 266 - i;
    }
}

CCurveDlg::~CCurveDlg() {}

void CCurveDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CCurveDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < 256; i++) {
        m_x[i] = 10 + i;
        m_y[i] = 266 - i;
    }
    m_points.RemoveAll();
    // The first and last points are the diagonal's two ends, so the spline starts and ends on it.
    m_points.AddTail(CPoint(10, 266));
    m_points.AddTail(CPoint(50, 70));
    m_points.AddTail(CPoint(150, 100));
    m_points.AddTail(CPoint(200, 30));
    m_points.AddTail(CPoint(265, 11));
    return TRUE;
}

void CCurveDlg::OnPaint()
{
    CPaintDC dc(this);
    dc.MoveTo((int)m_x[0], (int)m_y[0]);
    for (int i = 0; i < 256; i++) dc.LineTo((int)m_x[i], (int)m_y[i]);
    for (POSITION pos = m_points.GetHeadPosition(); pos;) {
        const CPoint& p = m_points.GetNext(pos);
        dc.FillSolidRect(CRect(p.x - 2, p.y - 2, p.x + 2, p.y + 2), RGB(0, 0, 0));
    }
}

void CCurveDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (m_x[0] <= point.x && point.x <= m_x[255]) {
        // m_x[i] is 10 + i, so x - 10 is the sample index: x 60 reads sample 50. The move cursor
        // shows only when the pointer's y equals that sample exactly.
        int k = (int)(point.x - m_x[0]);
        ::SetCursor(::LoadCursorW(NULL, m_y[k] == point.y ? IDC_SIZEALL : IDC_ARROW));
    }
    Default();
}

void CCurveDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    Default();
}

void CCurveDlg::OnBnClickedOk()
{
    double xs[256], ys[256];
    int n = 0;
    for (POSITION pos = m_points.GetHeadPosition(); pos && n < 256; n++) {
        const CPoint& p = m_points.GetNext(pos);
        xs[n] = p.x;
        ys[n] = p.y;
    }
    // With the five initial points the spline is evaluated at every sample x, 10 to 265, and
    // written over m_y in place.
    if (n >= 3) Spline(xs, ys, n, m_x, 256, m_y);
    Invalidate(TRUE);
}

void CCurveDlg::OnClose()
{
    m_points.RemoveAll();
    Default();
}

void CCurveDlg::OnDestroy() { CDialog::OnDestroy(); }

void CCurveDlg::Spline(const double* X, const double* Y, int n, const double* t, int m, double* z)
{
    if (n < 2) return;
    std::vector<double> h(n), d(n), s(n), slope(n);
    h[0] = X[1] - X[0];
    // Natural end: 2·slope[0] + slope[1] = 3·(Y1 − Y0)/h0, so slope[0] = -0.5·slope[1] + s[0]. The
    // sweep keeps slope[i] = d[i]·slope[i+1] + s[i] for every i.
    d[0] = -0.5;
    s[0] = 3 * (Y[1] - Y[0]) / (2 * h[0]);
    for (int i = 1; i <= n - 2; i++) {
        h[i] = X[i + 1] - X[i];
        double a = h[i - 1] / (h[i - 1] + h[i]);
        double b = 3 * (a * (Y[i + 1] - Y[i]) / h[i] + (1 - a) * (Y[i] - Y[i - 1]) / h[i - 1]);
        double q = 2 + (1 - a) * d[i - 1];
        d[i] = -a / q;
        s[i] = (b - (1 - a) * s[i - 1]) / q;
    }
    // The same end rule at the last point, solved through slope[n-2] = d[n-2]·slope[n-1] + s[n-2];
    // the next loop substitutes backward.
    slope[n - 1] = (3 * (Y[n - 1] - Y[n - 2]) / h[n - 2] - s[n - 2]) / (2 + d[n - 2]);
    for (int i = n - 2; i >= 0; i--) slope[i] = d[i] * slope[i + 1] + s[i];
    for (int j = 0; j < m; j++) {
        double tj = t[j];
        // k is the interval holding tj. A t below X[0] uses the first interval and one at or above
        // X[n-1] the last, so the curve is extended past the points.
        int k = n - 2;
        if (tj < X[n - 1])
            for (k = 0; k < n - 2 && tj > X[k + 1]; k++) {
            }
        double hk = X[k + 1] - X[k];
        double u = (X[k + 1] - tj) / hk, v = (tj - X[k]) / hk;
        z[j] = (3 * u * u - 2 * u * u * u) * Y[k] + hk * (u * u - u * u * u) * slope[k] +
               (3 * v * v - 2 * v * v * v) * Y[k + 1] - hk * (v * v - v * v * v) * slope[k + 1];
    }
}
