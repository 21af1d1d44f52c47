/*
 * Google Test cases for CRoundSliderCtrl, a round trackbar, and for the free drawing helpers it
 * uses. The fixture creates a trackbar child inside a CControlHost and subclasses it afterwards.
 * The helpers send mouse and key messages straight to the knob, then read the WM_HSCROLL
 * notifications that the host records. Each read first pumps the message queue, so posted
 * notifications are counted. The tests cover geometry, position-to-angle and point-to-position
 * mapping, keyboard wrap, dragging and capture loss, empty ranges, the wheel and disabled
 * painting. Separate windowless tests check GetShadeColor, DrawShadedCircle, DrawCircle and the
 * font setters.
 */
#include <cmath>
#include "win_gtest.h"
#include "ControlHost.h"
#include "RoundSliderCtrl.h"
#include "TestDib.h"
#include <commctrl.h>

namespace {

// Child id passed as the HMENU when the trackbar is created.
const UINT kKnobId = 1060;

// A knob made the way a dialog makes it: a trackbar subclassed after its creation.
class RoundSliderTest : public ::testing::Test {
protected:
    // The host sits at screen (150,150), so the screen point (5,5) used by the wheel test lies
    // outside the knob.
    void SetUp() override
    {
        // Registers the trackbar window class; without it CreateWindowExW with TRACKBAR_CLASSW
        // fails.
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
        ::InitCommonControlsEx(&icc);
        ASSERT_TRUE(m_host.CreateHost(150, 150, 300, 300));
        // Every pixel coordinate in the tests below assumes this 100 x 100 knob, with its centre
        // at (50,50).
        Make(100, 100);
    }
    void TearDown() override
    {
        // Destroying the host takes the child knob with it; releasing capture keeps a drag left
        // over from one test from reaching the next.
        if (m_host.m_hWnd) m_host.DestroyWindow();
        ::ReleaseCapture();
        Pump();
    }
    void Make(int cx, int cy)
    {
        // As a child of the host, the knob sends its WM_HSCROLL notifications to the host, which
        // records them.
        HWND h = ::CreateWindowExW(0, TRACKBAR_CLASSW, NULL, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, cx, cy,
                                   m_host.m_hWnd, (HMENU)(UINT_PTR)kKnobId, AfxGetInstanceHandle(), NULL);
        ASSERT_TRUE(h != NULL);
        ASSERT_TRUE(m_knob.SubclassWindow(h));
        Pump();
    }
    // RDW_UPDATENOW paints at once, so m_ptKnob, which painting sets, is current when the next
    // line reads it.
    void Paint() { m_knob.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW); }
    // Positions told to the parent with one scroll code, in order.
    std::vector<int> Told(int nCode)
    {
        // Notifications may still be queued, so they are pumped before being read.
        Pump();
        std::vector<int> r;
        for (const CControlHost::Note& n : m_host.Notes(WM_HSCROLL, nCode))
            if ((HWND)n.lParam == m_knob.m_hWnd) r.push_back((short)HIWORD(n.wParam));
        return r;
    }
    // Counts WM_HSCROLL notes of every scroll code, so an unexpected extra notification makes a
    // count check fail.
    size_t ToldAnything()
    {
        Pump();
        return m_host.Notes(WM_HSCROLL).size();
    }
    void Forget()
    {
        // Pumping before clearing keeps notes queued by earlier steps out of the next count.
        Pump();
        m_host.m_notes.clear();
    }
    // Mouse points are client coordinates of the knob.
    void Press(CPoint p) { m_knob.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y)); }
    void Drag(CPoint p) { m_knob.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y)); }
    void Release(CPoint p) { m_knob.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y)); }
    void Key(UINT vk)
    {
        // Key-down has repeat count 1; the key-up lParam sets the previous-state and transition
        // bits, as a real release does.
        m_knob.SendMessage(WM_KEYDOWN, vk, 1);
        m_knob.SendMessage(WM_KEYUP, vk, 0xC0000001);
    }
    COLORREF PixelAt(int x, int y)
    {
        // Reads back what was actually painted in the knob's client area.
        HDC hdc = ::GetDC(m_knob.m_hWnd);
        COLORREF c = ::GetPixel(hdc, x, y);
        ::ReleaseDC(m_knob.m_hWnd, hdc);
        return c;
    }

    CControlHost m_host;
    CRoundSliderCtrl m_knob;
};

// Checks the defaults: a 0..359 range, a line step of 1 and a page step of 10. With the "%ld px"
// format, position 90 reads "90 px".
TEST_F(RoundSliderTest, SetUpGivesTheDefaultRangeAndSteps)
{
    EXPECT_EQ(0, m_knob.GetRangeMin());
    EXPECT_EQ(359, m_knob.GetRangeMax());
    EXPECT_EQ(1, m_knob.GetLineSize());
    EXPECT_EQ(10, m_knob.GetPageSize());
    EXPECT_TRUE(m_knob.m_hIcon != NULL);
    m_knob.SetPos(90);
    EXPECT_EQ("90", U8(m_knob.GetFormattedText()));
    m_knob.SetText(L"%ld px");
    EXPECT_EQ("90 px", U8(m_knob.GetFormattedText()));
}

struct GeometryCase {
    int cx, cy;
    // The shorter side of the window, which becomes the side of the round square.
    int side;
    CPoint centre;
    int radius;
};

// The table follows centre = side/2 and radius = side/2 - 8. For example, 60x40 gives side 40,
// centre 20 and radius 12, and 31x80 gives centre 15 and radius 7.
TEST_F(RoundSliderTest, WindowIsARoundSquareOfTheShorterSide)
{
    const GeometryCase cases[] = {
        {60, 40, 40, CPoint(20, 20), 12},
        {100, 120, 100, CPoint(50, 50), 42},
        {31, 80, 31, CPoint(15, 15), 7},
    };
    for (const GeometryCase& c : cases) {
        // The resize sends WM_SIZE, which recomputes the centre, the radius and the window region.
        m_knob.SetWindowPos(NULL, 0, 0, c.cx, c.cy, SWP_NOMOVE | SWP_NOZORDER);  // WM_SIZE
        EXPECT_EQ(c.centre.x, m_knob.m_ptCenter.x) << c.cx << "x" << c.cy;
        EXPECT_EQ(c.centre.y, m_knob.m_ptCenter.y) << c.cx << "x" << c.cy;
        EXPECT_EQ(c.radius, m_knob.m_nRadius) << c.cx << "x" << c.cy;
        HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
        // GetWindowRgn returns ERROR when the window has no region.
        ASSERT_NE(ERROR, ::GetWindowRgn(m_knob.m_hWnd, rgn));
        CRect box;
        ::GetRgnBox(rgn, &box);
        // an elliptic region leaves out the last row and column of its rectangle
        EXPECT_TRUE(box == CRect(0, 0, c.side - 1, c.side - 1))
            << box.left << "," << box.top << "," << box.right << "," << box.bottom << " for " << c.cx << "x" << c.cy;
        EXPECT_TRUE(::PtInRegion(rgn, c.side / 2, c.side / 2));
        // At (1,1), the ellipse has already curved inward, so a corner point is outside.
        EXPECT_FALSE(::PtInRegion(rgn, 1, 1));  // the corners are cut away
        EXPECT_FALSE(::PtInRegion(rgn, c.side - 2, c.side - 2));
        ::DeleteObject(rgn);
    }
}

struct AngleCase {
    int pos;
    int angle;
};

// With the defaults, the angle equals the position: 0 degrees is the top and angles grow
// clockwise.
TEST_F(RoundSliderTest, PositionsMapToAngles)
{
    for (AngleCase c : {AngleCase{0, 0}, AngleCase{90, 90}, AngleCase{180, 180}, AngleCase{270, 270}, AngleCase{359, 359}}) {
        m_knob.SetPos(c.pos);
        EXPECT_EQ(c.angle, m_knob.GetKnobAngle()) << c.pos;
    }
    // the editor's setting: minimum at the left, growing counter-clockwise
    m_knob.SetRange(50, 249);
    // SetZero returns the control, so the call chains into SetInverted.
    m_knob.SetZero(90)->SetInverted(true);
    for (AngleCase c : {AngleCase{50, 270}, AngleCase{100, 180}, AngleCase{150, 90}, AngleCase{200, 0}}) {
        m_knob.SetPos(c.pos);
        EXPECT_EQ(c.angle, m_knob.GetKnobAngle()) << c.pos;
    }
}

struct KnobCase {
    int pos;
    CPoint knob;  // within a pixel
};

// The knob sits at radius 41, so 50 - 41 = 9 and 50 + 41 = 91. The one-pixel tolerance allows for
// rounding.
TEST_F(RoundSliderTest, KnobIsPaintedOnTheRimAtTheAngle)
{
    // 100 x 100: centre (50, 50), dial radius 42, the knob 41 from the centre
    for (KnobCase c : {KnobCase{0, CPoint(50, 9)}, KnobCase{90, CPoint(91, 50)}, KnobCase{180, CPoint(50, 91)},
                       KnobCase{270, CPoint(9, 50)}}) {
        m_knob.SetPos(c.pos);
        Paint();
        EXPECT_NEAR(c.knob.x, m_knob.m_ptKnob.x, 1) << c.pos;
        EXPECT_NEAR(c.knob.y, m_knob.m_ptKnob.y, 1) << c.pos;
    }
}

struct PointCase {
    CPoint point;
    int pos;
};

TEST_F(RoundSliderTest, PointsMapToPositions)
{
    const PointCase plain[] = {
        {CPoint(50, 10), 0}, {CPoint(90, 50), 90}, {CPoint(50, 90), 180}, {CPoint(10, 50), 270},
        {CPoint(90, 10), 45}, {CPoint(50, 50), 180},
    };
    for (const PointCase& c : plain) {
        // The start position always differs from the target, so the first SetKnobPosition call
        // reports a change.
        m_knob.SetPos(c.pos == 100 ? 0 : 100);
        EXPECT_TRUE(m_knob.SetKnobPosition(c.point));
        EXPECT_EQ(c.pos, m_knob.GetPos()) << c.point.x << "," << c.point.y;
        EXPECT_FALSE(m_knob.SetKnobPosition(c.point));  // no change the second time
    }
    m_knob.SetRange(50, 249);
    m_knob.SetZero(90)->SetInverted(true);
    const PointCase editor[] = {
        {CPoint(10, 50), 50}, {CPoint(50, 90), 100}, {CPoint(90, 50), 150}, {CPoint(50, 10), 200},
    };
    for (const PointCase& c : editor) {
        // The start is 120, which is not one of the targets, so each call must change the
        // position.
        m_knob.SetPos(c.pos == 120 ? 130 : 120);
        EXPECT_TRUE(m_knob.SetKnobPosition(c.point));
        EXPECT_EQ(c.pos, m_knob.GetPos()) << c.point.x << "," << c.point.y;
    }
}

struct KeyCase {
    int from;
    UINT vk;
    int to;
    int code;
};

// Steps wrap modulo the 360 positions: 355 + 10 = 365 gives 5, and 3 - 10 = -7 gives 353. Each key
// gives exactly two notes: the step code on key-down and SB_ENDSCROLL with the same position on
// key-up.
TEST_F(RoundSliderTest, KeysStepAndWrapAround)
{
    const KeyCase cases[] = {
        {0, VK_LEFT, 359, SB_LINEUP},    {0, VK_UP, 359, SB_LINEUP},        {359, VK_RIGHT, 0, SB_LINEDOWN},
        {359, VK_DOWN, 0, SB_LINEDOWN},  {100, VK_RIGHT, 101, SB_LINEDOWN}, {355, VK_NEXT, 5, SB_PAGEDOWN},
        {3, VK_PRIOR, 353, SB_PAGEUP},   {100, VK_PRIOR, 90, SB_PAGEUP},
    };
    for (const KeyCase& c : cases) {
        m_knob.SetPos(c.from);
        Forget();
        Key(c.vk);
        EXPECT_EQ(c.to, m_knob.GetPos()) << c.from << " key " << c.vk;
        EXPECT_EQ(std::vector<int>{c.to}, Told(c.code)) << c.from << " key " << c.vk;
        EXPECT_EQ(std::vector<int>{c.to}, Told(SB_ENDSCROLL)) << "release of key " << c.vk;
        EXPECT_EQ(2u, ToldAnything());
    }
    // Home and End do nothing (their release is the trackbar's own business)
    for (UINT vk : {VK_HOME, VK_END}) {
        m_knob.SetPos(100);
        Forget();
        // Only key-down is sent here; the knob neither moves nor notifies.
        m_knob.SendMessage(WM_KEYDOWN, vk, 1);
        EXPECT_EQ(100, m_knob.GetPos());
        EXPECT_EQ(0u, ToldAnything()) << "key " << vk;
    }
}

TEST_F(RoundSliderTest, DraggingTellsTrackAndFinalPosition)
{
    m_knob.SetPos(0);
    Paint();
    Forget();
    // The press at the right-hand side (90 degrees) starts the drag, takes capture and already
    // reports 90 as a track.
    Press(CPoint(90, 50));
    EXPECT_TRUE(m_knob.m_bDragging);
    EXPECT_TRUE(::GetCapture() == m_knob.m_hWnd);
    Drag(CPoint(50, 90));
    Release(CPoint(50, 90));
    EXPECT_FALSE(m_knob.m_bDragging);
    EXPECT_TRUE(::GetCapture() == NULL);
    EXPECT_EQ((std::vector<int>{90, 180}), Told(SB_THUMBTRACK));
    EXPECT_EQ(std::vector<int>{180}, Told(SB_THUMBPOSITION));
    // The three notes are two tracks (90, then 180) and one final position.
    EXPECT_EQ(3u, ToldAnything());
    EXPECT_EQ(180, m_knob.GetPos());

    // a drag that ends where the knob already was tells nothing
    Forget();
    Press(CPoint(50, 90));
    // One pixel lower is still straight below the centre, still 180, so no position changes and no
    // note is sent.
    Drag(CPoint(50, 91));
    Release(CPoint(50, 90));
    EXPECT_EQ(0u, ToldAnything());

    // a change at the release is tracked and finished
    Forget();
    Press(CPoint(50, 90));
    // The press changes nothing; the release at the left sets 270, which is sent both as a track
    // and as the final position.
    Release(CPoint(10, 50));
    EXPECT_EQ(std::vector<int>{270}, Told(SB_THUMBTRACK));
    EXPECT_EQ(std::vector<int>{270}, Told(SB_THUMBPOSITION));
}

TEST_F(RoundSliderTest, LosingTheCaptureEndsADrag)
{
    m_knob.SetPos(0);
    Forget();
    Press(CPoint(90, 50));
    ASSERT_TRUE(m_knob.m_bDragging);
    // Taking capture away ends the drag with SB_THUMBPOSITION at the current position, and no
    // SB_ENDSCROLL follows.
    m_host.SetCapture();  // someone else takes the mouse
    EXPECT_FALSE(m_knob.m_bDragging);
    EXPECT_EQ(std::vector<int>{90}, Told(SB_THUMBPOSITION));
    EXPECT_EQ(1u, Told(SB_THUMBTRACK).size());
    EXPECT_EQ(0u, Told(SB_ENDSCROLL).size());
    ::ReleaseCapture();
    // Drag still sets MK_LBUTTON, but the drag has ended, so the position must stay at 90.
    Drag(CPoint(50, 90));  // no button: no drag any more
    EXPECT_EQ(90, m_knob.GetPos());
}

TEST_F(RoundSliderTest, DragByKnobOnlyNeedsAPressOnTheKnob)
{
    m_knob.SetDragByKnobOnly(true);
    m_knob.SetPos(0);
    Paint();
    CPoint k = m_knob.m_ptKnob;
    // The press counts only within 7 pixels of the painted knob centre. At 8 pixels there is no
    // drag, no capture and no move; exactly 7 is accepted.
    Press(CPoint(k.x + 8, k.y));  // farther than the knob radius
    EXPECT_FALSE(m_knob.m_bDragging);
    EXPECT_TRUE(::GetCapture() != m_knob.m_hWnd);
    EXPECT_EQ(0, m_knob.GetPos());
    Press(CPoint(k.x + 7, k.y));  // exactly on the radius
    EXPECT_TRUE(m_knob.m_bDragging);
    Release(CPoint(k.x + 7, k.y));
    EXPECT_FALSE(m_knob.m_bDragging);
}

// A span of zero or less puts the knob at angle 0, drawn at the top (50,9). Keys, SetKnobPosition
// and mouse input then leave the position unchanged and send no notes.
TEST_F(RoundSliderTest, EmptyRangeDrawsAtZeroAndIgnoresInput)
{
    // a frame narrower than the minimum gives such a range
    m_knob.SetRange(50, 49);
    m_knob.SetZero(90)->SetInverted(true);
    ASSERT_LE(m_knob.GetSpan(), 0);
    int pos = m_knob.GetPos();
    EXPECT_EQ(0, m_knob.GetKnobAngle());
    Paint();
    EXPECT_NEAR(50, m_knob.m_ptKnob.x, 1);
    EXPECT_NEAR(9, m_knob.m_ptKnob.y, 1);
    Forget();
    for (UINT vk : {VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN}) Key(vk);
    EXPECT_EQ(pos, m_knob.GetPos());
    EXPECT_FALSE(m_knob.SetKnobPosition(CPoint(90, 50)));
    Press(CPoint(90, 50));
    Drag(CPoint(50, 90));
    Release(CPoint(10, 50));
    EXPECT_EQ(pos, m_knob.GetPos());
    EXPECT_EQ(0u, ToldAnything());
    // With a single position, every point and every wrapped step maps back to 50, so nothing
    // changes.
    m_knob.SetRange(50, 50);  // one position: every angle is it
    m_knob.SetPos(50);
    EXPECT_FALSE(m_knob.SetKnobPosition(CPoint(90, 50)));
    Key(VK_RIGHT);
    EXPECT_EQ(50, m_knob.GetPos());
}

TEST_F(RoundSliderTest, WheelOutsideTheControlIsSwallowed)
{
    m_knob.SetPos(100);
    CPoint outside(5, 5);  // screen point far from the control
    // WM_MOUSEWHEEL carries screen coordinates. Outside the control, the wheel neither moves the
    // knob nor is passed on to the host.
    m_knob.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(outside.x, outside.y));
    EXPECT_EQ(100, m_knob.GetPos());
    EXPECT_EQ(0u, m_host.Notes(WM_MOUSEWHEEL).size());
    // inside, the trackbar's own handling runs: it moves the position or passes the wheel on
    CPoint inside(50, 50);
    m_knob.ClientToScreen(&inside);
    m_knob.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(inside.x, inside.y));
    // Inside the control, either the trackbar moves the position or the host receives the wheel
    // once.
    EXPECT_TRUE(m_knob.GetPos() != 100 || m_host.Notes(WM_MOUSEWHEEL).size() == 1);
}

TEST_F(RoundSliderTest, DisabledKnobPaintsNoDiscAndAFaceColouredKnob)
{
    m_knob.SetKnobColor(RGB(255, 0, 0));
    m_knob.SetDialColor(RGB(0, 0, 255));
    m_knob.SetPos(0);
    Paint();
    CPoint k = m_knob.m_ptKnob;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // The knob is sampled one pixel off its centre; (50,80) lies on the dial disc, inside the rim.
    EXPECT_EQ(RGB(255, 0, 0), PixelAt(k.x + 1, k.y + 1));
    EXPECT_EQ(RGB(0, 0, 255), PixelAt(50, 80));
    // The rim and edge pixels are recorded while enabled, because disabling must leave them
    // unchanged.
    COLORREF rim = PixelAt(50, 92), edge = PixelAt(50, 50 + 39);
    m_knob.EnableWindow(FALSE);
    Paint();
    EXPECT_EQ(face, PixelAt(k.x + 1, k.y + 1));
    EXPECT_EQ(face, PixelAt(50, 80));
    EXPECT_EQ(rim, PixelAt(50, 92));
    EXPECT_EQ(edge, PixelAt(50, 50 + 39));
}

// Angles are in radians with y growing downward: about -3π/4 is the upper left (first colour) and
// π/4 is the lower right (second colour). Upper right, at -π/4, lies half way, about 127 per
// channel.
TEST(RoundSliderDrawing, ShadeRunsFromFirstAtUpperLeftToSecondAtLowerRight)
{
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    EXPECT_EQ(white, GetShadeColor(-2.356, white, black));
    EXPECT_EQ(black, GetShadeColor(0.785, white, black));
    COLORREF mid = GetShadeColor(-0.785, white, black);  // upper right: half way
    EXPECT_NEAR(127, GetRValue(mid), 1);
    EXPECT_EQ(GetRValue(mid), GetBValue(mid));
    // angles past the half turn come back the same way
    EXPECT_NEAR(GetRValue(GetShadeColor(-2.356 + 1.0, white, black)), GetRValue(GetShadeColor(-2.356 - 1.0, white, black)), 1);
}

// The ring is drawn on a white 41x41 DIB. Every non-white pixel must lie within 0.75 of radius 15,
// and more than 80 pixels must be plotted.
TEST(RoundSliderDrawing, ShadedCircleIsAClosedRingShadedByAngle)
{
    const int size = 41, c = 20, r = 15;
    HDC hdc = ::CreateCompatibleDC(NULL);
    void* bits = NULL;
    HBITMAP hbm = NewTestDib(size, size, &bits);
    HGDIOBJ old = ::SelectObject(hdc, hbm);
    RECT all = {0, 0, size, size};
    ::FillRect(hdc, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    CDC dc;
    // The drawing functions take a CDC, so the HDC is attached here and detached before DeleteDC.
    dc.Attach(hdc);
    DrawShadedCircle(&dc, c, c, r, RGB(255, 0, 0), RGB(0, 0, 255));
    int plotted = 0;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            if (dc.GetPixel(x, y) == RGB(255, 255, 255)) continue;
            plotted++;
            double d = std::sqrt((double)(x - c) * (x - c) + (double)(y - c) * (y - c));
            EXPECT_NEAR(r, d, 0.75) << x << "," << y;
        }
    EXPECT_GT(plotted, 80);
    // closed: every column of the ring has a pixel in each half
    for (int x = c - r; x <= c + r; x++) {
        bool top = false, bottom = false;
        for (int y = 0; y <= c; y++) top = top || dc.GetPixel(x, y) != RGB(255, 255, 255);
        for (int y = c; y < size; y++) bottom = bottom || dc.GetPixel(x, y) != RGB(255, 255, 255);
        EXPECT_TRUE(top && bottom) << "column " << x;
    }
    // (9,10) lies near the upper-left diagonal of the ring and should be almost pure red; (31,30)
    // is near the lower right and should be almost pure blue.
    COLORREF ul = dc.GetPixel(c - 11, c - 10), lr = dc.GetPixel(c + 11, c + 10);
    EXPECT_GT(GetRValue(ul), 240);
    EXPECT_LT(GetBValue(ul), 15);
    EXPECT_GT(GetBValue(lr), 240);
    EXPECT_LT(GetRValue(lr), 15);
    dc.Detach();
    ::SelectObject(hdc, old);
    ::DeleteObject(hbm);
    ::DeleteDC(hdc);
}

TEST(RoundSliderDrawing, DottedCirclePlotsEveryOtherStep)
{
    const int size = 41;
    HDC hScreen = ::GetDC(NULL);
    HDC hdc = ::CreateCompatibleDC(hScreen);
    HBITMAP hbm = ::CreateCompatibleBitmap(hScreen, size, size);
    ::ReleaseDC(NULL, hScreen);
    HGDIOBJ old = ::SelectObject(hdc, hbm);
    CDC dc;
    dc.Attach(hdc);
    // Clears to white, draws a black ring and counts black pixels; dotted = TRUE is expected to
    // give about half of the full ring's count, within 8.
    auto count = [&](BOOL dotted) {
        dc.FillSolidRect(0, 0, size, size, RGB(255, 255, 255));
        DrawCircle(&dc, 20, 20, 15, RGB(0, 0, 0), dotted);
        int n = 0;
        for (int y = 0; y < size; y++)
            for (int x = 0; x < size; x++) n += dc.GetPixel(x, y) == RGB(0, 0, 0);
        return n;
    };
    int full = count(FALSE), dotted = count(TRUE);
    EXPECT_GT(full, 80);
    EXPECT_GT(dotted, full / 2 - 8);
    EXPECT_LT(dotted, full / 2 + 8);
    // (35,20) is the rightmost point of the ring, the first plotted step.
    EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(35, 20));  // the first step is plotted
    dc.Detach();
    ::SelectObject(hdc, old);
    ::DeleteObject(hbm);
    ::DeleteDC(hdc);
}

// Font setters work without a window. A size of 15 is stored as lfHeight -15, and a 36-character
// name is cut to 31 characters to fit LF_FACESIZE with its terminator.
TEST(RoundSliderFont, SettersRebuildTheFont)
{
    CRoundSliderCtrl knob;
    knob.SetFontBold(true);
    EXPECT_EQ(FW_BOLD, knob.m_lf.lfWeight);
    knob.SetFontBold(false);
    EXPECT_EQ(FW_NORMAL, knob.m_lf.lfWeight);
    knob.SetFontSize(15);
    EXPECT_EQ(-15, knob.m_lf.lfHeight);
    knob.SetFontName(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij");
    EXPECT_EQ(31, lstrlenW(knob.m_lf.lfFaceName));
    LOGFONTW lf;
    // m_font is rebuilt from m_lf, so its LOGFONT matches the stored height and face name.
    ASSERT_TRUE(knob.m_font.GetLogFont(&lf));
    EXPECT_EQ(-15, lf.lfHeight);
    EXPECT_EQ(0, lstrcmpW(lf.lfFaceName, knob.m_lf.lfFaceName));
}

}  // namespace
