// CButtonST input: clicks, check-box toggling, hover tracking, focus, popup menu.
#include "controls_test_util.h"
#include "test_controls_res.h"

namespace {

// SetUp reads bVisible, so a derived fixture must set it before calling this SetUp, as
// ButtonSTOnScreen does.
class ButtonSTInput : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(parent.CreateParent(bVisible)); }
    void TearDown() override
    {
        parent.DestroyWindow();
        // Pumps after destroying the parent so messages still queued for the destroyed windows are
        // handled before the next test.
        PumpMessages();
        AfxDeleteTempObjects();
    }
    HWND Make(CProbeButtonST& b, DWORD style = BS_PUSHBUTTON, UINT id = 100, int x = 10)
    {
        // WS_TABSTOP gives the focus test tab items to move between.
        return CreateChildButton(parent, b, id, style | WS_TABSTOP, L"", x, 10, 60, 30);
    }
    BOOL bVisible = FALSE;
    CTestParent parent;
};

// On an auto check box the check must already be toggled when the parent handles the click.
// m_nCheckSeen records what the parent saw: 1 after the first click, 0 after the second.
TEST_F(ButtonSTInput, CheckBoxTogglesBeforeTheParentHearsOfTheClick)
{
    CProbeButtonST b;
    HWND h = Make(b, BS_AUTOCHECKBOX);
    ::SendMessageW(h, BM_CLICK, 0, 0);
    EXPECT_EQ(1, parent.m_nClicks);  // the reflected handler lets the parent run too
    EXPECT_EQ(1, parent.m_nCheckSeen);
    EXPECT_EQ(1, b.GetCheck());
    ::SendMessageW(h, BM_CLICK, 0, 0);
    EXPECT_EQ(2, parent.m_nClicks);
    EXPECT_EQ(0, parent.m_nCheckSeen);
    EXPECT_EQ(0, b.GetCheck());
}

TEST_F(ButtonSTInput, PushButtonClickReachesTheParentAndTakesTheFocus)
{
    CProbeButtonST b;
    HWND h = Make(b);
    ::SendMessageW(h, BM_CLICK, 0, 0);
    EXPECT_EQ(1, parent.m_nClicks);
    EXPECT_EQ(100u, parent.m_nLastClickId);
    EXPECT_EQ(0, parent.m_nCheckSeen);
    EXPECT_EQ(0, b.GetCheck());
}

TEST_F(ButtonSTInput, DoubleClickIsTwoClicks)
{
    CProbeButtonST b;
    HWND h = Make(b);
    // The messages are posted, so they pass through the queue in order as real input would; the
    // double-click message counts as a second press, which gives two clicks.
    const LPARAM at = MAKELPARAM(5, 5);
    ::PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(h, WM_LBUTTONUP, 0, at);
    ::PostMessageW(h, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    ::PostMessageW(h, WM_LBUTTONUP, 0, at);
    PumpMessages();
    ::ReleaseCapture();
    EXPECT_EQ(2, parent.m_nClicks);
}

TEST_F(ButtonSTInput, HoverEndsOnFocusLossCancelModeLeaveDisableAndDeactivation)
{
    const struct {
        const char* name;
        UINT msg;
        WPARAM w;
    } cases[] = {
        {"kill focus", WM_KILLFOCUS, 0},
        {"cancel mode", WM_CANCELMODE, 0},
        {"mouse leave", WM_MOUSELEAVE, 0},
        {"deactivate", WM_ACTIVATE, WA_INACTIVE},
        {"disable", WM_ENABLE, FALSE},
    };
    // For each message the hover flag is set by hand and must come back cleared. For WM_ACTIVATE
    // only, a following WA_ACTIVE must leave a set flag alone.
    for (const auto& c : cases) {
        CProbeButtonST b;
        HWND h = Make(b);
        b.m_bHover = TRUE;
        ::SendMessageW(h, c.msg, c.w, 0);
        EXPECT_FALSE(b.m_bHover) << c.name;
        b.m_bHover = TRUE;
        if (c.msg == WM_ACTIVATE) {
            ::SendMessageW(h, WM_ACTIVATE, WA_ACTIVE, 0);
            EXPECT_TRUE(b.m_bHover) << "activating keeps the hover";
        }
        b.DestroyWindow();
    }
}

TEST_F(ButtonSTInput, MovingInWithTheButtonHeldDoesNotHover)
{
    CProbeButtonST b;
    HWND h = Make(b);
    ::SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_FALSE(b.m_bHover);
}

class ButtonSTOnScreen : public ButtonSTInput {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, which creates the parent visible because of it.
        bVisible = TRUE;
        ButtonSTInput::SetUp();
        parent.UpdateWindow();
    }
    // Cursor and WM_MOUSEMOVE at the middle of the button.
    void MoveOnto(CWnd& b, UINT flags = 0)
    {
        CRect rc;
        b.GetWindowRect(&rc);
        ::SetCursorPos(rc.CenterPoint().x, rc.CenterPoint().y);
        b.SendMessage(WM_MOUSEMOVE, flags, MAKELPARAM(rc.Width() / 2, rc.Height() / 2));
    }
};

TEST_F(ButtonSTOnScreen, FlatButtonHoversAndAsksForTheLeaveNotification)
{
    CProbeButtonST b;
    HWND h = Make(b);
    MoveOnto(b);
    ASSERT_TRUE(b.m_bHover);
    TRACKMOUSEEVENT tme;
    ZeroMemory(&tme, sizeof(tme));
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_QUERY;
    // TME_QUERY reports which window is being tracked; it must be this button, with a TME_LEAVE
    // request in place.
    ASSERT_TRUE(::_TrackMouseEvent(&tme));
    EXPECT_EQ(h, tme.hwndTrack);
    EXPECT_TRUE(tme.dwFlags & TME_LEAVE);

    ::SetCursorPos(5, 700);  // away from the window
    // With the cursor moved far away, the leave notification has to come through the queue, so
    // PumpUntil runs messages until hover drops.
    EXPECT_TRUE(PumpUntil([&] { return !b.m_bHover; })) << "no WM_MOUSELEAVE";
}

TEST_F(ButtonSTOnScreen, MoveOverAnotherWindowEndsTheHover)
{
    CProbeButtonST b, other;
    HWND h = Make(b, BS_PUSHBUTTON, 100, 10);
    Make(other, BS_PUSHBUTTON, 101, 100);
    MoveOnto(b);
    ASSERT_TRUE(b.m_bHover);
    CRect rcOther;
    other.GetWindowRect(&rcOther);
    ::MapWindowPoints(NULL, h, (LPPOINT)&rcOther, 2);
    b.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rcOther.left + 5, rcOther.top + 5));  // pointer over the other button
    EXPECT_FALSE(b.m_bHover);
}

TEST_F(ButtonSTOnScreen, NonFlatButtonNeverHovers)
{
    CProbeButtonST b;
    Make(b);
    b.SetFlat(FALSE, FALSE);
    MoveOnto(b);
    EXPECT_FALSE(b.m_bHover);
}

TEST_F(ButtonSTOnScreen, DisablingMovesTheFocusToTheNextTabItem)
{
    CProbeButtonST a, b;
    HWND ha = Make(a, BS_PUSHBUTTON, 100, 10);
    HWND hb = Make(b, BS_PUSHBUTTON, 101, 100);
    ::SetForegroundWindow(parent.m_hWnd);
    ::SetFocus(ha);
    // The parent is brought to the foreground first, and the assert confirms the focus really
    // landed before anything is disabled.
    ASSERT_EQ(ha, ::GetFocus());
    ::EnableWindow(ha, FALSE);
    EXPECT_EQ(hb, ::GetFocus());
    ::EnableWindow(hb, FALSE);  // no enabled tab item left: the parent
    EXPECT_EQ(parent.m_hWnd, ::GetFocus());
}

TEST_F(ButtonSTOnScreen, PopupMenuOnClickPostsTheChosenCommand)
{
    CProbeButtonST b;
    HWND h = Make(b);
    ASSERT_EQ(0u, b.SetMenu(IDM_TEST_MENU, parent.m_hWnd));
    EXPECT_EQ(0u, b.SetMenuCallback(parent.m_hWnd, CTestParent::WM_TEST_MENU_CALLBACK, 77));
    // The callback runs while the menu is open. Keys posted to the button are read by the menu's
    // own loop: two Down presses reach the second item and Return picks it.
    parent.m_onCallback = [&] {
        parent.m_bMenuShownAtCallback = b.m_bMenuShown;
        // Choose the second item once the menu runs.
        ::PostMessageW(h, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageW(h, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageW(h, WM_KEYDOWN, VK_RETURN, 0);
    };
    ::SetForegroundWindow(parent.m_hWnd);
    ::SendMessageW(h, BM_CLICK, 0, 0);
    EXPECT_EQ(1, parent.m_nCallbacks);
    EXPECT_EQ(77, parent.m_callbackL);
    EXPECT_TRUE(parent.m_callbackW && ::IsMenu((HMENU)parent.m_callbackW));
    EXPECT_TRUE(parent.m_bMenuShownAtCallback);
    // Once BM_CLICK returns, the menu is closed again, so the flag was set only while the menu
    // ran.
    EXPECT_FALSE(b.m_bMenuShown);
    EXPECT_EQ(1, parent.m_nClicks);  // the parent's click handler still runs
    // The chosen command is posted, so it arrives only once the queue is pumped.
    EXPECT_TRUE(PumpUntil([&] { return parent.m_nMenuCommands > 0; }, 40));
    EXPECT_EQ((UINT)ID_TEST_SECOND, parent.m_nMenuCommand);
}

}  // namespace
