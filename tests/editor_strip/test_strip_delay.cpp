// Editing a delay in place: the delay editor over the delay line and what the strip does with it.
#include "strip_fixture.h"
#include "NumEdit.h"

namespace {

// Lists of 1-based frame numbers, compared with Selection() and TakeGotos().
typedef std::vector<int> Frames_;

struct ParseCase {
    const char* text;
    int value;
};

class DelayText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DelayText, IsClampedTo1To999)
{
    WCHAR w[64];
    ::MultiByteToWideChar(CP_UTF8, 0, GetParam().text, -1, w, 64);
    // Leading blanks and a plus sign are skipped, digits are read up to the first other character,
    // and the result is clamped. "12ab" gives 12, "ab12" has no digits and gives 1, and an
    // overflowing number gives 999 or 1 by its sign.
    EXPECT_EQ(GetParam().value, CNumEdit::ParseDelay(w)) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, DelayText,
                         ::testing::Values(ParseCase{"", 1}, ParseCase{"0", 1}, ParseCase{"-3", 1},
                                           ParseCase{"1000", 999}, ParseCase{"12ab", 12}, ParseCase{"  5", 5},
                                           ParseCase{"999", 999}, ParseCase{"998", 998}, ParseCase{"1", 1},
                                           ParseCase{"+7", 7}, ParseCase{"\t 42", 42}, ParseCase{"ab12", 1},
                                           ParseCase{"99999999999999999999999", 999},
                                           ParseCase{"-99999999999999999999999", 1}));

class StripDelay : public StripTest {
protected:
    // Clicks slide n's delay line; the edit it opens.
    HWND OpenEditor(int n)
    {
        // The click lands 30 pixels in and 5 pixels below the top of the delay line.
        Click(WM_LBUTTONDOWN, n, 30, m_pStrip->m_slides[n - 1]->m_rcDelay.top -
                                         m_pStrip->m_slides[n - 1]->m_rcItem.top + 5);
        // The editor is found as the strip's child with id 1.
        return ::GetDlgItem(m_pStrip->m_hWnd, 1);
    }
    CString Text(HWND h)
    {
        WCHAR buf[64] = {0};
        ::GetWindowTextW(h, buf, 64);
        return buf;
    }
    void PressKey(HWND h, WPARAM vk)
    {
        ::PostMessageW(h, WM_KEYDOWN, vk, 1);
        Pump();
    }
    int Delay(int n) { return Frames()[n - 1]->delay; }
};

TEST_F(StripDelay, OpensOverTheDelayWithTheDelaySelected)
{
    AddFrames(3);
    CreateStrip();
    HWND h = OpenEditor(2);
    ASSERT_TRUE(::IsWindow(h));
    EXPECT_EQ(h, ::GetFocus());
    EXPECT_EQ("  6", U8(Text(h)));  // frame 2 has delay 6, right-aligned in three places
    DWORD start = 0, end = 0;
    ::SendMessageW(h, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    // The whole text, characters 0 to 3, is selected.
    EXPECT_EQ(0u, start);
    EXPECT_EQ(3u, end);
    CRect rc;
    ::GetWindowRect(h, &rc);
    m_pStrip->ScreenToClient(&rc);
    const CRect& d = m_pStrip->m_slides[1]->m_rcDelay;
    // The editor starts at the delay line's left edge, spans its height and is 23 pixels wide.
    EXPECT_EQ(CRect(d.left, d.top, d.left + 23, d.bottom), rc);
    const DWORD ex = (DWORD)::GetWindowLongW(h, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_RIGHT);
    EXPECT_TRUE(ex & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(ex & WS_EX_NOPARENTNOTIFY);
    // the font: Verdana, 12 pixels at scale 1
    LOGFONTW lf = {};
    ::GetObjectW((HFONT)::SendMessageW(h, WM_GETFONT, 0, 0), sizeof(lf), &lf);
    EXPECT_EQ(12, lf.lfHeight);
    EXPECT_EQ("Verdana", U8(lf.lfFaceName));
    // unchanged text committed gives the delay back
    PressKey(h, VK_RETURN);
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(6, Delay(2));
}

TEST_F(StripDelay, FontFollowsTheScale)
{
    theUIScale = 1.5f;
    AddFrames(2);
    CreateStrip();
    HWND h = OpenEditor(1);
    LOGFONTW lf = {};
    ::GetObjectW((HFONT)::SendMessageW(h, WM_GETFONT, 0, 0), sizeof(lf), &lf);
    // 12 pixels at scale 1, times 1.5, gives 18.
    EXPECT_EQ(18, lf.lfHeight);
    PressKey(h, VK_ESCAPE);
}

TEST_F(StripDelay, OnlyDigitsAndBackspaceAreTyped)
{
    AddFrames(2);
    CreateStrip();
    HWND h = OpenEditor(1);
    // Typing '5' replaces the selected text. The letters, signs, control characters and space are
    // refused, '0' and '7' are taken, and backspace removes the '7', leaving "50".
    for (WPARAM c : {(WPARAM)'5', (WPARAM)'a', (WPARAM)'.', (WPARAM)'-', (WPARAM)1 /* ctrl+A */, (WPARAM)0x16 /* ctrl+V */,
                     (WPARAM)' ', (WPARAM)'0', (WPARAM)'7', (WPARAM)8 /* backspace */})
        ::SendMessageW(h, WM_CHAR, c, 1);
    EXPECT_EQ("50", U8(Text(h)));
    PressKey(h, VK_ESCAPE);  // Esc commits like Enter
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(50, Delay(1));
}

struct EditCase {
    const char* text;  // pasted over the delay
    int delay;
};

class StripDelayClamp : public StripDelay, public ::testing::WithParamInterface<EditCase> {};

TEST_P(StripDelayClamp, FocusLossCommitsTheClampedValue)
{
    AddFrames(3);
    CreateStrip();
    HWND h = OpenEditor(2);
    WCHAR w[32];
    ::MultiByteToWideChar(CP_UTF8, 0, GetParam().text, -1, w, 32);
    ::SetWindowTextW(h, w);
    // Moving the focus to the host ends the edit.
    m_host.SetFocus();
    Pump();
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(GetParam().delay, Delay(2)) << GetParam().text;
    // Frames 1 and 3 keep their delays of 5 and 7.
    EXPECT_EQ(5, Delay(1));
    EXPECT_EQ(7, Delay(3));
}

INSTANTIATE_TEST_SUITE_P(Table, StripDelayClamp,
                         ::testing::Values(EditCase{"", 1}, EditCase{"0", 1}, EditCase{"-3", 1},
                                           EditCase{"1000", 999}, EditCase{"12ab", 12}, EditCase{"250", 250}));

TEST_F(StripDelay, SelectedFrameSetsTheDelayOfEverySelectedFrame)
{
    AddFrames(5);
    CreateStrip();
    Select({1, 2, 4});
    // The current frame is set so that it can be seen to stay 1.
    m_pStrip->m_nCurFrame = 1;
    // a click in the delay line opens the editor and leaves the selection alone
    HWND h = OpenEditor(2);
    EXPECT_EQ(Frames_({1, 2, 4}), Selection());
    ::SetWindowTextW(h, L"40");
    PressKey(h, VK_RETURN);
    // The selected frames 1, 2 and 4 take 40 while 3 and 5 keep 7 and 9; the selection and current
    // frame stay, and no goto is posted.
    EXPECT_EQ(40, Delay(1));
    EXPECT_EQ(40, Delay(2));
    EXPECT_EQ(7, Delay(3));
    EXPECT_EQ(40, Delay(4));
    EXPECT_EQ(9, Delay(5));
    EXPECT_EQ(Frames_({1, 2, 4}), Selection());
    EXPECT_EQ(1, m_pStrip->m_nCurFrame);
    EXPECT_TRUE(TakeGotos().empty());
}

TEST_F(StripDelay, UnselectedFrameIsSelectedAloneAndBecomesCurrent)
{
    AddFrames(5);
    CreateStrip();
    Select({1, 2});
    m_pStrip->m_nCurFrame = 1;
    HWND h = OpenEditor(4);
    ::SetWindowTextW(h, L"77");
    PressKey(h, VK_RETURN);
    EXPECT_EQ(77, Delay(4));
    EXPECT_EQ(5, Delay(1));
    EXPECT_EQ(6, Delay(2));
    // The edited frame is selected alone, becomes current and is sent to the host as one goto.
    EXPECT_EQ(Frames_({4}), Selection());
    EXPECT_EQ(4, m_pStrip->m_nCurFrame);
    EXPECT_EQ(Frames_({4}), TakeGotos());
}

TEST_F(StripDelay, ClickingAnotherDelayEndsTheFirstEdit)
{
    AddFrames(3);
    CreateStrip();
    HWND h1 = OpenEditor(1);
    ::SetWindowTextW(h1, L"33");
    HWND h2 = OpenEditor(3);
    // The second click ends the first edit, which commits 33, and the pump runs what that end left
    // queued.
    Pump();
    EXPECT_FALSE(::IsWindow(h1));
    ASSERT_TRUE(::IsWindow(h2));
    EXPECT_EQ(33, Delay(1));
    EXPECT_EQ(h2, ::GetFocus());
    ::SendMessageW(h2, WM_CHAR, '9', 1);
    ::SendMessageW(h2, WM_CHAR, 13, 1);  // a carriage-return character ends it too
    EXPECT_FALSE(::IsWindow(h2));
    EXPECT_EQ(9, Delay(3));
}

TEST_F(StripDelay, DelayCallsOutOfRangeAreIgnored)
{
    AddFrames(2);
    CreateStrip();
    // With two frames, 0 and 3 both fall outside 1 to 2, so no delay, current frame or goto
    // changes.
    m_pStrip->SetFrameDelay(0, 50);
    m_pStrip->SetFrameDelay(3, 50);
    EXPECT_EQ(5, Delay(1));
    EXPECT_EQ(6, Delay(2));
    EXPECT_EQ(0, m_pStrip->m_nCurFrame);
    EXPECT_TRUE(TakeGotos().empty());
}

}  // namespace
