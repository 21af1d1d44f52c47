// Hover: a mouse move starts the hover and its timer, a timer tick with the pointer outside
// ends it. Messages are sent by hand; the pointer is placed where the tick looks for it.
#include "link_fixture.h"

namespace {

// A fresh host and link for each test. Inside is the link's centre in screen coordinates, and
// outside is 40 pixels beyond its bottom-right corner.
struct Hover : ::testing::Test {
    CLinkHost host;
    TestHyperLink link;
    CPoint inside, outside;

    void SetUp() override
    {
        ASSERT_TRUE(host.AddStatic(link, L"Example link", SS_LEFT, CRect(10, 10, 300, 60)));
        CRect rc;
        link.GetWindowRect(rc);
        inside = rc.CenterPoint();
        outside = CPoint(rc.right + 40, rc.bottom + 40);
    }
    void Tick(CPoint pointer)
    {
        // The pointer is placed before the tick, because the tick reads the last message position.
        // A failed ASSERT only leaves Tick.
        ASSERT_TRUE(PointerTo(host.m_wnd.m_hWnd, pointer));
        // The timer id from the link itself is used, so the tick reaches its hover check.
        link.SendMessage(WM_TIMER, link.m_nTimerId);
    }
    HFONT Font() { return (HFONT)link.SendMessage(WM_GETFONT); }
    // The timer runs while KillTimer finds it (which also stops it).
    BOOL TimerWasRunning() { return ::KillTimer(link.m_hWnd, link.m_nTimerId); }
};

}  // namespace

TEST_F(Hover, MouseMoveStartsHoverUnderlineAndTimer)
{
    EXPECT_FALSE(link.m_bOver);
    // Client (3,3) lies inside the link, whatever size it fitted to.
    link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_TRUE(link.m_bOver);
    EXPECT_EQ((HFONT)link.m_fontUnderline, Font());
    EXPECT_TRUE(TimerWasRunning());
}

TEST_F(Hover, TickWithThePointerInsideKeepsTheHover)
{
    link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    Tick(inside);
    EXPECT_TRUE(link.m_bOver);
    EXPECT_EQ((HFONT)link.m_fontUnderline, Font());
    EXPECT_TRUE(TimerWasRunning());
}

TEST_F(Hover, TickWithThePointerOutsideEndsHoverAndTimer)
{
    link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    Tick(outside);
    EXPECT_FALSE(link.m_bOver);
    EXPECT_EQ((HFONT)link.m_fontNormal, Font());
    EXPECT_FALSE(TimerWasRunning());
    CPainted p = PaintControl(link.m_hWnd);
    EXPECT_GT(p.Count(RGB(0, 0, 238)), 0);
    EXPECT_EQ(0, p.Count(RGB(255, 0, 0)));
    // Without the underline, no blue run reaches half the width, so only glyph pixels are blue.
    EXPECT_LT(p.LongestRun(RGB(0, 0, 238)), p.w / 2);
}

TEST_F(Hover, UnderlineModeDecidesTheFontDuringAndAfterHover)
{
    struct Case {
        int mode;
        bool underDuring;
        bool underAfter;
    } cases[] = {{-1, true, false}, {1, true, true}, {0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        link.SetUnderline(c.mode);
        link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
        EXPECT_EQ(c.underDuring, WindowFont(link.m_hWnd).lfUnderline != 0);
        Tick(outside);
        EXPECT_EQ(c.underAfter, WindowFont(link.m_hWnd).lfUnderline != 0);
        EXPECT_FALSE(link.m_bOver);
    }
}

TEST_F(Hover, VisitedColourShowsOnceThePointerHasLeft)
{
    // Hover red replaces visited purple while the pointer is over the link, and purple returns
    // once it leaves.
    link.SetVisited(TRUE);
    link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    CPainted over = PaintControl(link.m_hWnd);
    EXPECT_GT(over.Count(RGB(255, 0, 0)), 0);
    EXPECT_EQ(0, over.Count(RGB(85, 26, 139)));
    Tick(outside);
    CPainted left = PaintControl(link.m_hWnd);
    EXPECT_GT(left.Count(RGB(85, 26, 139)), 0);
    EXPECT_EQ(0, left.Count(RGB(255, 0, 0)));
}

TEST_F(Hover, LinkButtonHoversTheSameWay)
{
    TestLinkButton button;
    // A second static with its own id and a rect below the link.
    ASSERT_TRUE(host.AddStatic(button, L"Save as", SS_LEFT, CRect(10, 100, 300, 150), 1002));
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(button.m_bOver);
    EXPECT_EQ((HFONT)button.m_fontUnderline, (HFONT)button.SendMessage(WM_GETFONT));
    ASSERT_TRUE(PointerTo(host.m_wnd.m_hWnd, outside));
    button.SendMessage(WM_TIMER, button.m_nTimerId);
    EXPECT_FALSE(button.m_bOver);
    EXPECT_EQ((HFONT)button.m_fontNormal, (HFONT)button.SendMessage(WM_GETFONT));
    // KillTimer fails, because the tick already stopped the button's timer.
    EXPECT_FALSE(::KillTimer(button.m_hWnd, button.m_nTimerId));
}
