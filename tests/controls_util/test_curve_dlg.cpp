/*
 * Tests for CCurveDlg, a curve editor whose five control points are joined by a natural cubic
 * spline when OK is pressed. A reference spline written here is compared with the dialog's 256
 * computed values and with its static Spline function. The fixture creates the dialog modeless at
 * the screen origin and reads painted pixels back to check the drawn line and point squares.
 */
#include "win_gtest.h"
#include "CurveDlg.h"
#include "Pump.h"
#include <vector>

namespace {

// The textbook natural spline: second derivatives from the tridiagonal system, then the
// cubic on each segment.
std::vector<double> NaturalSpline(const std::vector<double>& x, const std::vector<double>& y,
                                  const double* t, int m)
{
    // Needs at least two knots with strictly increasing x, since h[i] is used as a divisor.
    int n = (int)x.size();
    std::vector<double> h(n - 1), M(n, 0.0), a(n), b(n), c(n), r(n);
    for (int i = 0; i < n - 1; i++) h[i] = x[i + 1] - x[i];
    // Natural end conditions: both end rows force the second derivative to 0.
    a[0] = 0, b[0] = 1, c[0] = 0, r[0] = 0;
    a[n - 1] = 0, b[n - 1] = 1, c[n - 1] = 0, r[n - 1] = 0;
    for (int i = 1; i < n - 1; i++) {
        a[i] = h[i - 1];
        b[i] = 2 * (h[i - 1] + h[i]);
        c[i] = h[i];
        // Right-hand side of each inner row, six times the change in slope around knot i.
        r[i] = 6 * ((y[i + 1] - y[i]) / h[i] - (y[i] - y[i - 1]) / h[i - 1]);
    }
    for (int i = 1; i < n; i++) {  // Thomas algorithm
        double w = a[i] / b[i - 1];
        b[i] -= w * c[i - 1];
        r[i] -= w * r[i - 1];
    }
    // Back substitution after the forward sweep gives the second derivative at each knot.
    M[n - 1] = r[n - 1] / b[n - 1];
    for (int i = n - 2; i >= 0; i--) M[i] = (r[i] - c[i] * M[i + 1]) / b[i];
    std::vector<double> z(m);
    for (int j = 0; j < m; j++) {
        // Picks the segment whose right knot is the first one at or beyond t. It never goes past
        // the last segment, so values beyond either end use the end cubics.
        int k = 0;
        while (k < n - 2 && t[j] > x[k + 1]) k++;
        double A = (x[k + 1] - t[j]) / h[k], B = (t[j] - x[k]) / h[k];
        // A and B are the linear weights. The cubic correction vanishes at both knots, so z equals
        // y exactly at each knot.
        z[j] = A * y[k] + B * y[k + 1] + ((A * A * A - A) * M[k] + (B * B * B - B) * M[k + 1]) * h[k] * h[k] / 6;
    }
    return z;
}

class CurveDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dlg = new CCurveDlg;
        ASSERT_TRUE(m_dlg->Create(CCurveDlg::IDD, NULL));
        // Placed at the screen origin so the client-coordinate checks below do not depend on where
        // the dialog opens.
        m_dlg->SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        m_dlg->ShowWindow(SW_SHOW);
        m_dlg->UpdateWindow();
        // Gives the dialog time to paint before the first pixel read.
        PumpFor(50);
    }
    void TearDown() override
    {
        if (m_dlg->GetSafeHwnd()) m_dlg->DestroyWindow();
        delete m_dlg;
    }
    COLORREF Pixel(int x, int y)
    {
        // Forces a synchronous repaint so the pixel read reflects the current curve.
        m_dlg->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        HDC dc = ::GetDC(m_dlg->GetSafeHwnd());
        COLORREF c = ::GetPixel(dc, x, y);
        ::ReleaseDC(m_dlg->GetSafeHwnd(), dc);
        return c;
    }
    void ClickOk()
    {
        // posted, as a real click on the button arrives
        ::PostMessageW(m_dlg->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_CURVE_OK, BN_CLICKED),
                       (LPARAM)::GetDlgItem(m_dlg->GetSafeHwnd(), IDC_CURVE_OK));
        // The posted command only runs once messages are pumped.
        PumpFor(30);
    }
    CCurveDlg* m_dlg = nullptr;
};

TEST_F(CurveDlgTest, OpensWithTheIdentityAndFivePoints)
{
    for (int i = 0; i < 256; i++) {
        // Screen coordinates: x runs 10..265 and y is flipped, so value i is drawn at y 266 − i,
        // giving a diagonal.
        ASSERT_EQ(m_dlg->m_x[i], 10 + i);
        ASSERT_EQ(m_dlg->m_y[i], 266 - i);
    }
    EXPECT_EQ(m_dlg->m_points.GetCount(), 5);
    EXPECT_EQ(m_dlg->m_points.GetHead(), CPoint(10, 266));
    EXPECT_EQ(m_dlg->m_points.GetTail(), CPoint(265, 11));
    // the diagonal and the black squares
    EXPECT_EQ(Pixel(10 + 100, 266 - 100), RGB(0, 0, 0));
    EXPECT_NE(Pixel(10 + 100, 266 - 90), RGB(0, 0, 0));
    // The square around point (50, 70) covers offsets −2 to +1 but not +3.
    EXPECT_EQ(Pixel(50 - 2, 70 - 2), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(50 + 1, 70 + 1), RGB(0, 0, 0));
    EXPECT_NE(Pixel(50 + 3, 70 + 3), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(200, 30), RGB(0, 0, 0));
}

TEST_F(CurveDlgTest, OkReplacesTheCurveByTheSpline)
{
    ClickOk();
    EXPECT_EQ(m_dlg->m_y[40], 70);
    EXPECT_EQ(m_dlg->m_y[140], 100);
    EXPECT_EQ(m_dlg->m_y[190], 30);
    EXPECT_EQ(m_dlg->m_y[0], 266);
    EXPECT_EQ(m_dlg->m_y[255], 11);
    // Knots are the five points in x order. Each dialog x from 10 to 265 is evaluated against
    // them.
    std::vector<double> x = {10, 50, 150, 200, 265}, y = {266, 70, 100, 30, 11};
    std::vector<double> ref = NaturalSpline(x, y, m_dlg->m_x, 256);
    // Values are left as doubles, unrounded, so they must match the reference closely.
    for (int i = 0; i < 256; i++) ASSERT_NEAR(m_dlg->m_y[i], ref[i], 1e-9) << i;
    EXPECT_TRUE(::IsWindowVisible(m_dlg->GetSafeHwnd()));  // the dialog stays open
    // the line now passes through the point (100, y(90))
    EXPECT_EQ(Pixel(100, (int)m_dlg->m_y[90]), RGB(0, 0, 0));
    double copy[256];
    memcpy(copy, m_dlg->m_y, sizeof(copy));
    ClickOk();
    // Pressing OK again gives the same curve, since the points have not changed.
    EXPECT_EQ(memcmp(copy, m_dlg->m_y, sizeof(copy)), 0);
}

TEST_F(CurveDlgTest, CloseBoxEmptiesThePoints)
{
    ::PostMessageW(m_dlg->GetSafeHwnd(), WM_CLOSE, 0, 0);
    PumpFor(30);
    // Closing through the close box empties the point list.
    EXPECT_EQ(m_dlg->m_points.GetCount(), 0);
}

TEST(CurveSpline, SegmentsBeyondTheEnds)
{
    double X[3] = {0, 1, 2}, Y[3] = {0, 1, 0};
    double t[5] = {-1, 0, 0.5, 2, 3}, z[5];
    // Sample points −1 and 3 lie beyond the knots, and 0 and 2 fall exactly on them.
    CCurveDlg::Spline(X, Y, 3, t, 5, z);
    std::vector<double> ref = NaturalSpline({0, 1, 2}, {0, 1, 0}, t, 5);
    for (int j = 0; j < 5; j++) EXPECT_NEAR(z[j], ref[j], 1e-9) << j;
    EXPECT_DOUBLE_EQ(z[1], 0);
    EXPECT_DOUBLE_EQ(z[3], 0);
}

}  // namespace
