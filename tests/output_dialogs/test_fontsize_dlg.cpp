/*
 * Tests the text-size dialog under a CDialogScript that reads the slider, moves it with posted
 * arrow keys, then leaves with Esc or the close box. Each Case gives the value before, the slider
 * position expected at start, the move, the way out and the value expected after. The dialog
 * always returns IDCANCEL. m_nExpandFont is reset to 1 after each test.
 */
#include "win_gtest.h"
#include "dialog_script.h"
#include "FontSizeDlg.h"
#include "TovrelApp.h"
#include "TovrelDlg.h"

namespace {

HWND Slider(HWND hDlg) { return ::GetDlgItem(hDlg, IDC_FONTSIZE_SLIDER); }
int SliderPos(HWND hDlg) { return (int)::SendMessageW(Slider(hDlg), TBM_GETPOS, 0, 0); }
// A user's move: the thumb goes to pos by keys posted to the slider.
void MoveSliderTo(HWND hDlg, int pos)
{
    ::SetFocus(Slider(hDlg));
    int now = SliderPos(hDlg);
    // The keys are only posted and take effect after the script returns; now just counts how many
    // to send.
    for (; now < pos; now++) PostKey(Slider(hDlg), VK_RIGHT);
    for (; now > pos; now--) PostKey(Slider(hDlg), VK_LEFT);
}

struct Case {
    int start;       // ExpandFont before
    int shown;       // slider position at start
    int moveTo;      // 0: no move
    const char* how; // "esc", "close"
    int stored;      // ExpandFont after
};

class FontSizeDlgTest : public ::testing::TestWithParam<Case> {};

TEST_P(FontSizeDlgTest, OnlyTheCloseBoxStores)
{
    const Case c = GetParam();
    theApp.m_nExpandFont = c.start;
    int shown = -1, range[2] = {0, 0};
    bool closed = false;
    CDialogScript script([&](HWND hDlg) {
        shown = SliderPos(hDlg);
        range[0] = (int)::SendMessageW(Slider(hDlg), TBM_GETRANGEMIN, 0, 0);
        range[1] = (int)::SendMessageW(Slider(hDlg), TBM_GETRANGEMAX, 0, 0);
        if (c.moveTo) MoveSliderTo(hDlg, c.moveTo);
        if (!strcmp(c.how, "esc")) PostKey(Slider(hDlg), VK_ESCAPE);
        else ::PostMessageW(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
        closed = true;
    });
    CFontSizeDlg dlg(NULL);
    INT_PTR r = dlg.DoModal();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(script.TimedOut());
    EXPECT_EQ(IDCANCEL, r);
    EXPECT_EQ(c.shown, shown);
    EXPECT_EQ(1, range[0]);
    EXPECT_EQ(3, range[1]);
    EXPECT_EQ(c.stored, theApp.m_nExpandFont);
    theApp.m_nExpandFont = 1;
}

INSTANTIATE_TEST_SUITE_P(Cases, FontSizeDlgTest,
                         ::testing::Values(Case{2, 2, 3, "esc", 2}, Case{2, 2, 3, "close", 3}, Case{5, 3, 0, "close", 3},
                                           Case{1, 1, 0, "close", 1}, Case{3, 3, 1, "close", 1}));

TEST(FontSizeDlg, EnterLeavesItOpen)
{
    theApp.m_nExpandFont = 2;
    bool openAfterEnter = false;
    CFontSizeDlg dlg(NULL);
    CDialogScript script([&](HWND hDlg) {
        PostKey(Slider(hDlg), VK_RETURN);
        // Still running once the key has been handled.
        WaitFor([] { return false; }, 200);
        openAfterEnter = ::IsWindow(hDlg) && (dlg.m_nFlags & WF_CONTINUEMODAL);
        PostKey(Slider(hDlg), VK_ESCAPE);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(2, theApp.m_nExpandFont);
    theApp.m_nExpandFont = 1;
}

}  // namespace
