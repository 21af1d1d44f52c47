// Selection and current frame: clicks, right clicks, keys, include boxes.
#include "strip_fixture.h"

namespace {

// Frame numbers counted from 1, as Selection() and TakeGotos() report them.
typedef std::vector<int> Frames_;

// One left press: the strip's state before it, where and with which keys it lands, and the
// selection, current frame and posted gotos expected after it.
struct ClickCase {
    const char* name;
    Frames_ selected;  // before the click
    // The current frame number; 0 means none, as in the shift case that then does nothing.
    int current;
    // A number above 5 presses below the last slide instead.
    int frame;         // clicked in its thumbnail
    // MK_ key flags, sent as the message's wParam.
    UINT flags;
    Frames_ expSelected;
    int expCurrent;
    // Frames announced to the editor, in order, as TakeGotos() drains them.
    Frames_ expGotos;
};

// Lets gtest print the row's name in failures instead of its raw bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class StripClick : public StripTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(StripClick, SelectionRules)
{
    const ClickCase& c = GetParam();
    AddFrames(5);
    CreateStrip(150, 700);  // 5 items of 121 leave room below the last one
    // m_slides is indexed from 0, hence n - 1.
    for (int n : c.selected) m_pStrip->m_slides[n - 1]->m_bSelected = TRUE;
    m_pStrip->m_nCurFrame = c.current;
    // A press at (60, 40) inside item n; frames above 5 press at 5 * 121 + 30, below the fifth
    // item.
    if (c.frame <= 5) Click(WM_LBUTTONDOWN, c.frame, 60, 40, c.flags);
    else m_pStrip->SendMessage(WM_LBUTTONDOWN, c.flags, MAKELPARAM(60, 5 * 121 + 30));  // below the last
    EXPECT_EQ(c.expSelected, Selection());
    EXPECT_EQ(c.expCurrent, m_pStrip->m_nCurFrame);
    EXPECT_EQ(c.expGotos, TakeGotos());
    // Every press, ignored ones included, leaves the focus on the strip.
    EXPECT_EQ(m_pStrip->m_hWnd, ::GetFocus());
}

// Instances are named by index, since the row names hold spaces that gtest names cannot.
INSTANTIATE_TEST_SUITE_P(
    Table, StripClick,
    ::testing::Values(
        ClickCase{"plain click selects one", {1, 2}, 1, 3, 0, {3}, 3, {3}},
        ClickCase{"plain click on the current", {2, 3}, 3, 3, 0, {3}, 3, {3}},
        ClickCase{"shift extends down from the current", {2}, 2, 4, MK_SHIFT, {2, 3, 4}, 2, {}},
        ClickCase{"shift extends up and drops the rest", {5}, 3, 1, MK_SHIFT, {1, 2, 3}, 3, {}},
        ClickCase{"shift before any current does nothing", {2}, 0, 4, MK_SHIFT, {2}, 0, {}},
        ClickCase{"shift on the current keeps the selection", {1, 4}, 4, 4, MK_SHIFT, {1, 4}, 4, {}},
        ClickCase{"ctrl adds and makes current", {1}, 1, 3, MK_CONTROL, {1, 3}, 3, {3}},
        ClickCase{"ctrl removes, current stays and is posted", {1, 3}, 1, 1, MK_CONTROL, {3}, 1, {1}},
        ClickCase{"shift wins over ctrl", {2}, 2, 4, MK_SHIFT | MK_CONTROL, {2, 3, 4}, 2, {}},
        ClickCase{"below the last slide is ignored", {2}, 2, 6, 0, {2}, 2, {}},
        ClickCase{"ctrl below the last slide is ignored", {2}, 2, 6, MK_CONTROL, {2}, 2, {}}),
    [](const ::testing::TestParamInfo<ClickCase>& i) { return "case" + std::to_string(i.index); });

class StripSelect : public StripTest {};

TEST_F(StripSelect, ClickOnAScrolledStripHitsTheSlideUnderThePoint)
{
    AddFrames(20);
    CreateStrip(150, 700);
    const int h = m_pStrip->GetItemHeight();
    // Seven items scroll off the top, so a press at h + 40 falls in the second visible item, index
    // 8, which is frame 9.
    m_pStrip->ScrollToPosition(CPoint(0, 7 * h));
    Paint();
    m_pStrip->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(60, h + 40));
    EXPECT_EQ(Frames_({9}), Selection());
    EXPECT_EQ(Frames_({9}), TakeGotos());
}

TEST_F(StripSelect, RightPressSelectsOnlyTheFrameUnderIt)
{
    AddFrames(5);
    CreateStrip();
    Select({1, 3, 4});
    m_pStrip->m_nCurFrame = 1;
    Click(WM_RBUTTONDOWN, 3, 60, 40);
    EXPECT_EQ(Frames_({3}), Selection());
    EXPECT_EQ(3, m_pStrip->m_nCurFrame);
    EXPECT_EQ(Frames_({3}), TakeGotos());
    // below the last: nothing
    m_pStrip->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(60, 5 * 121 + 30));
    EXPECT_EQ(Frames_({3}), Selection());
    EXPECT_TRUE(TakeGotos().empty());
}

// Keys arrive as the program's loop hands them over: pre-translated for the strip or its children.
class StripKeys : public StripTest {
protected:
    // Builds the key message as the program's loop would and offers it to PreTranslateMessage;
    // TRUE means the strip took it. The lParam 1 is a repeat count of one.
    BOOL Key(WPARAM vk, HWND hwnd = NULL)
    {
        MSG msg = {hwnd ? hwnd : m_pStrip->m_hWnd, WM_KEYDOWN, vk, 1};
        return m_pStrip->PreTranslateMessage(&msg);
    }
};

TEST_F(StripKeys, DownAndUpMoveOneFrame)
{
    AddFrames(5);
    CreateStrip();
    Select({2});
    EXPECT_TRUE(Key(VK_DOWN));
    EXPECT_EQ(Frames_({3}), Selection());
    EXPECT_EQ(3, m_pStrip->m_nCurFrame);
    EXPECT_TRUE(Key(VK_NEXT));  // page keys move one frame too
    EXPECT_EQ(Frames_({4}), Selection());
    EXPECT_TRUE(Key(VK_UP));
    EXPECT_TRUE(Key(VK_PRIOR));
    EXPECT_EQ(Frames_({2}), Selection());
    EXPECT_EQ(2, m_pStrip->m_nCurFrame);
    // Each move posts one goto, in the order the keys came.
    EXPECT_EQ(Frames_({3, 4, 3, 2}), TakeGotos());
}

// At either end the selection stays, yet the frame is still posted again, as {5, 1} shows.
TEST_F(StripKeys, EndsStayPut)
{
    AddFrames(5);
    CreateStrip();
    Select({5});
    Key(VK_DOWN);
    EXPECT_EQ(Frames_({5}), Selection());
    EXPECT_EQ(5, m_pStrip->m_nCurFrame);
    Select({1});
    Key(VK_UP);
    EXPECT_EQ(Frames_({1}), Selection());
    EXPECT_EQ(1, m_pStrip->m_nCurFrame);
    EXPECT_EQ(Frames_({5, 1}), TakeGotos());
}

// From {2, 4} Down goes to 5 and Up to 3: both steps count from frame 4.
TEST_F(StripKeys, MultipleSelectionContinuesFromTheHighest)
{
    AddFrames(6);
    CreateStrip();
    Select({2, 4});
    Key(VK_DOWN);
    EXPECT_EQ(Frames_({5}), Selection());
    Select({2, 4});
    Key(VK_UP);
    EXPECT_EQ(Frames_({3}), Selection());
    EXPECT_EQ(3, m_pStrip->m_nCurFrame);
}

// With nothing selected Down goes from frame 1 to 2, and Up stays on frame 1.
TEST_F(StripKeys, WithoutSelectionTheAnchorIsTheFirstSlide)
{
    AddFrames(4);
    CreateStrip();
    Key(VK_DOWN);
    EXPECT_EQ(Frames_({2}), Selection());
    Select({});
    Key(VK_UP);
    EXPECT_EQ(Frames_({1}), Selection());
}

TEST_F(StripKeys, DownBelowTheVisibleItemsScrollsTheTargetToTheTop)
{
    AddFrames(20);
    CreateStrip(150, 700);
    const int h = m_pStrip->GetItemHeight();
    // With the 121-pixel items this strip has, n = 700 / 121 + 1 = 6; Down from frame 6 scrolls
    // frame 7, index 6, to the top at 6 * 121.
    const int n = 700 / h + 1;  // visible items, the partly visible one included
    Select({n});                // the last visible one: index n - 1
    Key(VK_DOWN);
    EXPECT_EQ(n * h, m_pStrip->GetScrollPosition().y);
    EXPECT_EQ(n, m_pStrip->GetTopIndex());
    Key(VK_UP);  // index n - 1 lies above the top now
    EXPECT_EQ((n - 1) * h, m_pStrip->GetScrollPosition().y);
    // near the end the scroll limit holds the last page
    Select({20});
    Key(VK_DOWN);
    EXPECT_EQ(m_pStrip->GetScrollLimit(SB_VERT), m_pStrip->GetScrollPosition().y);
}

TEST_F(StripKeys, KeysOfTheDelayEditorGoToTheStrip)
{
    AddFrames(5);
    CreateStrip();
    Select({2});
    CWnd child;
    ASSERT_TRUE(child.Create(L"STATIC", L"", WS_CHILD, CRect(0, 0, 5, 5), m_pStrip, 77));
    // A key of a child window of the strip is handled as the strip's own.
    EXPECT_TRUE(Key(VK_DOWN, child.m_hWnd));
    EXPECT_EQ(Frames_({3}), Selection());
    // keys of other windows are not the strip's
    EXPECT_FALSE(Key(VK_DOWN, m_host.m_hWnd));
    EXPECT_EQ(Frames_({3}), Selection());
    child.DestroyWindow();
}

TEST_F(StripKeys, CtrlASelectsAllAndKeepsTheCurrent)
{
    AddFrames(4);
    CreateStrip();
    Select({2});
    m_pStrip->m_nCurFrame = 2;
    EXPECT_FALSE(Key('A'));  // without Ctrl the key goes on
    EXPECT_EQ(Frames_({2}), Selection());
    // Ctrl is faked down only for this one key and released right after, so it reaches no other
    // key or test.
    SetKeyDown(VK_CONTROL, true);
    EXPECT_TRUE(Key('A'));
    SetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(Frames_({1, 2, 3, 4}), Selection());
    EXPECT_EQ(2, m_pStrip->m_nCurFrame);
    // Select-all posts no goto.
    EXPECT_TRUE(TakeGotos().empty());
}

TEST_F(StripKeys, WithoutSlidesKeysChangeNothing)
{
    CreateStrip();
    SetKeyDown(VK_CONTROL, true);
    for (WPARAM vk : std::initializer_list<WPARAM>{VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR, (WPARAM)'A'}) Key(vk);
    SetKeyDown(VK_CONTROL, false);
    // Called directly on an empty strip, both also leave the current frame at 0 and scroll
    // nothing.
    m_pStrip->SelectNext();
    m_pStrip->SelectPrevious();
    EXPECT_EQ(0, m_pStrip->m_nCurFrame);
    EXPECT_TRUE(TakeGotos().empty());
    EXPECT_EQ(0, m_pStrip->GetScrollPosition().y);
}

// The include box: (5, 15)-(17, 27) of the item at scale 1.
class StripInclude : public StripTest {
protected:
    // The flags of frame n's image, where 1 marks the frame included and 0 excluded.
    DWORD Mark(int n) { return Frames()[n - 1]->image->GetFlags(); }
};

TEST_F(StripInclude, UnselectedFrameTogglesAloneAndBecomesCurrent)
{
    AddFrames(4);
    CreateStrip();
    Select({1, 3});
    m_pStrip->m_nCurFrame = 1;
    // (10, 20) lies inside the include box; frame 2 was not selected, so only its own mark flips
    // and frames 1 and 3 keep theirs.
    Click(WM_LBUTTONDOWN, 2, 10, 20);
    EXPECT_EQ(0u, Mark(2));
    EXPECT_EQ(1u, Mark(1));
    EXPECT_EQ(1u, Mark(3));
    EXPECT_EQ(Frames_({2}), Selection());
    EXPECT_EQ(2, m_pStrip->m_nCurFrame);
    EXPECT_EQ(Frames_({2}), TakeGotos());
    Click(WM_LBUTTONDOWN, 2, 10, 20);  // and back
    EXPECT_EQ(1u, Mark(2));
}

TEST_F(StripInclude, SelectedFrameGivesEverySelectedFrameTheInverseOfItsMark)
{
    AddFrames(5);
    Frames()[2]->image->SetFlags(0, false);  // frame 3 excluded
    Frames()[3]->image->SetFlags(0, false);  // frame 4 excluded
    Frames()[4]->image->SetFlags(0, false);  // frame 5 excluded, not selected
    CreateStrip();
    Select({1, 3, 4});
    m_pStrip->m_nCurFrame = 1;
    // Frame 3's mark is 0, so every selected frame is set to 1; frame 5, excluded but not
    // selected, is left alone.
    Click(WM_LBUTTONDOWN, 3, 10, 20);
    EXPECT_EQ(1u, Mark(1));  // already included: stays
    EXPECT_EQ(1u, Mark(3));
    EXPECT_EQ(1u, Mark(4));
    EXPECT_EQ(0u, Mark(5));  // not selected
    EXPECT_EQ(Frames_({1, 3, 4}), Selection());
    EXPECT_EQ(3, m_pStrip->m_nCurFrame);
    EXPECT_EQ(Frames_({3}), TakeGotos());
    // Frame 1's mark is now 1, so every selected frame goes to 0, and frame 2, never selected,
    // keeps its 1.
    Click(WM_LBUTTONDOWN, 1, 10, 20);  // now every selected one goes out
    EXPECT_EQ(0u, Mark(1));
    EXPECT_EQ(0u, Mark(3));
    EXPECT_EQ(0u, Mark(4));
    EXPECT_EQ(1u, Mark(2));
}

TEST_F(StripInclude, OtherFlagBitsDoNotSurviveTheToggle)
{
    AddFrames(2);
    // 0x00010004 has bit 0 clear, yet one toggle leaves exactly 0 and the next exactly 1, so the
    // other bits are gone.
    Frames()[0]->image->SetFlags(0x00010004, false);
    CreateStrip();
    // The argument is a frame number from 1; 0 and 3, outside the two frames, change nothing.
    m_pStrip->ToggleIncludeAt(1);
    EXPECT_EQ(0u, Mark(1));
    m_pStrip->ToggleIncludeAt(1);
    EXPECT_EQ(1u, Mark(1));
    m_pStrip->ToggleIncludeAt(0);  // out of range: nothing
    m_pStrip->ToggleIncludeAt(3);
    EXPECT_EQ(1u, Mark(2));
}

}  // namespace
