// Scrolling: whole items per line and page, the thumb drag that snaps at its end, the wheel.
#include "strip_fixture.h"

namespace {

class StripScroll : public StripTest {
protected:
    void SetUp() override
    {
        StripTest::SetUp();
        AddFrames(20);
        CreateStrip(151, 700);  // item height 122: an exact half exists
        h = m_pStrip->GetItemHeight();
    }
    int Pos() { return m_pStrip->GetScrollPos(SB_VERT); }
    void Scroll(UINT code) { m_pStrip->SendMessage(WM_VSCROLL, code, 0); }
    int h = 0;
};

TEST_F(StripScroll, LinesAndPagesAreWholeItems)
{
    ASSERT_EQ(122, h);
    Scroll(SB_LINEDOWN);
    EXPECT_EQ(h, Pos());
    Scroll(SB_PAGEDOWN);  // 700 / 122 = 5 whole items
    EXPECT_EQ(6 * h, Pos());
    Scroll(SB_PAGEUP);
    Scroll(SB_LINEUP);
    EXPECT_EQ(0, Pos());
    Scroll(SB_LINEUP);
    EXPECT_EQ(0, Pos());
    for (int i = 0; i < 30; i++) Scroll(SB_PAGEDOWN);
    EXPECT_EQ((20 - 5) * h, Pos());  // the end is a whole item too
}

TEST_F(StripScroll, WheelMovesOneItemPerMessage)
{
    m_pStrip->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(-3 * WHEEL_DELTA)), 0);
    EXPECT_EQ(h, Pos());
    m_pStrip->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(-1)), 0);
    EXPECT_EQ(2 * h, Pos());
    m_pStrip->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(5 * WHEEL_DELTA)), 0);
    EXPECT_EQ(h, Pos());
}

struct SnapCase {
    int items;   // whole items
    int extra;   // pixels past them, as a fraction of the item height in 1/122
    int snapped; // items after the snap
};

class StripSnap : public StripScroll, public ::testing::WithParamInterface<SnapCase> {};

// A thumb drag only moves the thumb; its end snaps to whole items and repaints from there.
TEST_P(StripSnap, EndOfScrollSnapsToWholeItems)
{
    const SnapCase& c = GetParam();
    const int p = c.items * h + c.extra;
    m_pStrip->SetScrollPos(SB_VERT, p);  // where the drag left the thumb
    Scroll(MAKEWPARAM(SB_THUMBTRACK, p));
    EXPECT_EQ(p, Pos());
    Scroll(SB_ENDSCROLL);
    EXPECT_EQ(c.snapped * h, Pos());
    Paint();
    EXPECT_EQ(0, m_pStrip->m_slides[c.snapped]->m_rcItem.top);
    EXPECT_EQ(c.snapped, m_pStrip->GetTopIndex());
}

INSTANTIATE_TEST_SUITE_P(Table, StripSnap,
                         ::testing::Values(SnapCase{3, 0, 3}, SnapCase{3, 1, 3}, SnapCase{3, 60, 3},
                                           SnapCase{3, 61, 3} /* exactly half */, SnapCase{3, 62, 4},
                                           SnapCase{3, 121, 4}, SnapCase{0, 61, 0}, SnapCase{0, 62, 1}));

TEST_F(StripScroll, ThumbTrackMovesOnlyTheThumb)
{
    Paint();
    // outside a real drag the bar reports its own position as the track position
    m_pStrip->SetScrollPos(SB_VERT, 2 * h + 10);
    m_pStrip->ValidateRect(NULL);
    Scroll(MAKEWPARAM(SB_THUMBTRACK, 0));
    EXPECT_EQ(2 * h + 10, Pos());
    CRect upd;
    EXPECT_FALSE(m_pStrip->GetUpdateRect(&upd));  // neither scrolled nor repainted
    Scroll(SB_ENDSCROLL);
    EXPECT_EQ(2 * h, Pos());
    EXPECT_TRUE(m_pStrip->GetUpdateRect(&upd));
    // past the limit the thumb stops at it
    m_pStrip->SetScrollPos(SB_VERT, 100000);
    Scroll(MAKEWPARAM(SB_THUMBTRACK, 0));
    EXPECT_EQ(m_pStrip->GetScrollLimit(SB_VERT), Pos());
}

}  // namespace
