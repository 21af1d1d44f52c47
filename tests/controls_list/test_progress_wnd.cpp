/*
 * Tests for the progress window, covering its caption percentage, stepping, layout, saved screen
 * position, modal owner disabling, message pumping and cancelling. Each test creates a
 * CProgressWnd owned by a shared test host window (or by no window) and checks its controls,
 * fields and captions. Some tests also check the profile keys that the window writes. A
 * thread-local WH_CALLWNDPROC hook records every PBM_SETPOS sent to the bar, so the pump test can
 * count how often the bar really moves. The fixture clears the saved-position section before and
 * after each test, so a centred first position never depends on an earlier run.
 */
#include "list_test_util.h"
#include "ProgressWnd.h"
#include "TovrelApp.h"
#include "MsgHook.h"

namespace {

const WCHAR kSection[] = L"ProgressWndSettings";

CString WindowText(HWND h)
{
    WCHAR buf[1024];
    ::GetWindowTextW(h, buf, 1024);
    return buf;
}

CRect ChildRect(CWnd& parent, int id)
{
    CRect r;
    ::GetWindowRect(::GetDlgItem(parent, id), &r);
    parent.ScreenToClient(&r);
    return r;
}

// The positions given to one progress bar.
std::vector<int>* g_barPositions = nullptr;
// Both globals must be set before the hook is installed, because the hook procedure gets no
// context of its own and reads them on every message.
HWND g_bar = NULL;

// Runs before each message sent on this thread reaches its window procedure. It keeps only
// PBM_SETPOS messages aimed at the recorded bar and always passes the message on down the hook
// chain.
LRESULT CALLBACK NoteBarPosition(int code, WPARAM w, LPARAM l)
{
    const CWPSTRUCT* m = (const CWPSTRUCT*)l;
    if (code == HC_ACTION && m->message == PBM_SETPOS && m->hwnd == g_bar) g_barPositions->push_back((int)m->wParam);
    return ::CallNextHookEx(NULL, code, w, l);
}

// Fixture that clears the saved position around each test and gives every test the same host
// window as owner.
class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        theApp.WriteProfileString(kSection, NULL, NULL);  // no saved position
    }
    void TearDown() override
    {
        // Clears the main window pointer first, so later code does not treat the reset host as the
        // application's main window.
        theApp.m_pMainWnd = NULL;
        m_owner.Reset();
        // Lets posted destruction and idle work run before the section is cleared, so a window
        // that saves its position on close cannot write the keys back afterwards.
        PumpAndIdle();
        theApp.WriteProfileString(kSection, NULL, NULL);
    }
    ProgressTest() : m_owner(Host(0)) {}
    CTestHost& m_owner;
};

TEST_F(ProgressTest, CaptionShowsTheTitleAndTheRoundedPercentage)
{
    struct Step { int pos; const char* caption; };
    // Expected captions round to the nearest percent. For example, 2 of 3 is 66.7% and shows 67%,
    // and 1 of 200 is 0.5% and shows 1%. An empty range (0..0) or an inverted one (5..2) keeps the
    // bare title, and positions outside the range are not clamped in the caption (15 of 10 gives
    // 150%).
    struct Case { int lower, upper; std::vector<Step> steps; } cases[] = {
        {0, 4, {{1, "Progress [25%]"}, {2, "Progress [50%]"}, {3, "Progress [75%]"}, {4, "Progress [100%]"}}},
        {0, 3, {{1, "Progress [33%]"}, {2, "Progress [67%]"}, {3, "Progress [100%]"}}},
        {0, 0, {{1, "Progress"}, {5, "Progress"}}},
        {5, 2, {{3, "Progress"}, {9, "Progress"}}},
        {0, 200, {{1, "Progress [1%]"}, {0, "Progress [0%]"}}},
        {0, 10, {{0, "Progress"}, {15, "Progress [150%]"}, {-5, "Progress [-49%]"}}},
        {10, 20, {{15, "Progress [50%]"}, {10, "Progress [0%]"}}},
    };
    // One window (each one with a caption costs time under a display without a window
    // manager), put back to its state after creation for every range.
    CProgressWnd wnd(&m_owner, L"Progress", FALSE);
    ASSERT_TRUE(::IsWindow(wnd.m_hWnd));
    for (const Case& c : cases) {
        // Resetting the stored percentage and the caption makes each range start as a newly
        // created window would, so no case depends on what the previous range left behind.
        wnd.m_nPercent = 0;
        wnd.SetWindowText(L"Progress");
        wnd.SetRange(c.lower, c.upper, 1);
        for (const Step& s : c.steps) {
            wnd.SetPos(s.pos);
            EXPECT_EQ(s.caption, U8(WindowText(wnd.m_hWnd))) << "range " << c.lower << ".." << c.upper << " pos " << s.pos;
        }
    }
}

TEST_F(ProgressTest, StepItAdvancesByTheStepAndSetPosReturnsTheBarsPosition)
{
    CProgressWnd wnd(&m_owner, L"Progress", FALSE);
    wnd.SetRange(0, 8, 2);
    const char* expected[] = {"Progress [25%]", "Progress [50%]", "Progress [75%]", "Progress [100%]"};
    for (const char* caption : expected) {
        wnd.StepIt();
        EXPECT_EQ(caption, U8(WindowText(wnd.m_hWnd)));
    }
    EXPECT_EQ(8, wnd.m_nPos);
    EXPECT_EQ(8, (int)wnd.m_wndProgress.SendMessage(PBM_GETPOS));
    wnd.SetPos(12);                 // the bar keeps itself in range
    EXPECT_EQ(8, wnd.SetPos(3));
    EXPECT_EQ(3, wnd.OffsetPos(2));
    EXPECT_EQ(5, wnd.m_nPos);
    EXPECT_EQ(2, wnd.SetStep(1));
    EXPECT_EQ(1, wnd.m_nStep);
}

// Pump steps move the bar and the caption once a percentage at most, no more often than the
// pace, and always at the first step and at the top; the position itself is every step's.
TEST_F(ProgressTest, PumpStepsShowAtMostEveryPercentageAtThePace)
{
    // With 201 steps, the percentage runs through every value from 0 to 100, so a pace of zero
    // should move the bar 101 or 102 times.
    const int kUpper = 201;  // the import of 200 frames
    const struct {
        DWORD pace;
        // Bounds on how many PBM_SETPOS messages the hook may record for that pace.
        size_t least, most;
    } cases[] = {{0, 101, 102}, {24 * 3600 * 1000, 2, 2}};  // each percentage, the first and the top
    for (const auto& c : cases) {
        // The pace is a static shared by all windows, so it is saved here and put back before any
        // assertion can leave the loop.
        const DWORD old = CProgressWnd::s_nPaceMs;
        CProgressWnd::s_nPaceMs = c.pace;
        CProgressWnd wnd(&m_owner, L"Progress", FALSE);
        wnd.GoModal(L"Progress", FALSE);
        wnd.SetRange(0, kUpper, 1);
        std::vector<int> positions;
        g_barPositions = &positions;
        g_bar = wnd.m_wndProgress.m_hWnd;
        // The hook is limited to this thread. It sees the bar updates because they are sent
        // synchronously from the pump.
        HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, NoteBarPosition, NULL, ::GetCurrentThreadId());
        ASSERT_TRUE(hook);
        std::vector<std::string> captions;
        // Each PumpProgress call advances the position by one step, whether or not the bar is
        // redrawn.
        for (int i = 1; i <= kUpper; i++) {
            ASSERT_TRUE(PumpProgress(&wnd));
            EXPECT_EQ(i, wnd.m_nPos);
            // Only records a caption when it differs from the last one, so the list counts caption
            // changes rather than steps.
            if (captions.empty() || captions.back() != U8(WindowText(wnd.m_hWnd))) captions.push_back(U8(WindowText(wnd.m_hWnd)));
        }
        ::UnhookWindowsHookEx(hook);
        CProgressWnd::s_nPaceMs = old;
        SCOPED_TRACE("pace " + std::to_string(c.pace));
        // The trace is set after the loop so that these checks report which pace failed.
        EXPECT_GE(positions.size(), c.least);
        EXPECT_LE(positions.size(), c.most);
        ASSERT_FALSE(positions.empty());
        EXPECT_EQ(1, positions.front());
        EXPECT_EQ(kUpper, positions.back());
        for (size_t i = 1; i < positions.size(); i++) EXPECT_LT(positions[i - 1], positions[i]);
        EXPECT_EQ(kUpper, (int)wnd.m_wndProgress.SendMessage(PBM_GETPOS));
        EXPECT_EQ("Progress [100%]", captions.back());
        EXPECT_LE(captions.size(), positions.size());  // the caption moves with the bar only
        // The caption may change one time fewer than the bar, as at the first step, where the bar
        // moves but the rounded percentage can still read the same.
        EXPECT_GE(captions.size(), positions.size() - 1);
    }
}

TEST_F(ProgressTest, TheWindowAndItsChildren)
{
    // Created with TRUE as the last argument, so the window is expected to be visible straight
    // away.
    CProgressWnd wnd(&m_owner, L"Progress", TRUE);
    DWORD style = wnd.GetStyle();
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_FALSE(style & WS_SYSMENU);  // no close box
    EXPECT_TRUE(wnd.GetExStyle() & WS_EX_DLGMODALFRAME);
    EXPECT_TRUE(wnd.IsWindowVisible());
    EXPECT_EQ(m_owner.m_hWnd, ::GetParent(wnd.m_hWnd));
    EXPECT_EQ("Progress", U8(WindowText(wnd.m_hWnd)));

    // Child ids 10, 11 and 12 are the Cancel button, the message text and the progress bar. Class
    // names are compared without regard to case.
    struct Child { int id; const char* cls; } children[] = {{10, "Button"}, {11, "Static"}, {12, "msctls_progress32"}};
    for (const Child& c : children) {
        HWND h = ::GetDlgItem(wnd, c.id);
        ASSERT_TRUE(h) << c.id;
        WCHAR cls[64];
        ::GetClassNameW(h, cls, 64);
        EXPECT_EQ(0, lstrcmpiW(cls, CString(c.cls))) << c.id;
    }
    // The Cancel button is created disabled. A later test can only cancel by sending its command
    // directly.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(wnd, 10)));
    EXPECT_EQ(" Cancel ", U8(WindowText(::GetDlgItem(wnd, 10))));
    EXPECT_TRUE(wnd.m_wndProgress.GetStyle() & PBS_SMOOTH);
    ASSERT_TRUE(wnd.m_font.GetSafeHandle());
    // The text and the button both use the window's own font object rather than the system
    // default.
    EXPECT_EQ(wnd.m_font.GetSafeHandle(), (HGDIOBJ)wnd.m_wndText.SendMessage(WM_GETFONT));
    EXPECT_EQ(wnd.m_font.GetSafeHandle(), (HGDIOBJ)wnd.m_btnCancel.SendMessage(WM_GETFONT));

    // The background is the dialog face colour.
    HDC hScreen = ::GetDC(NULL);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, 20, 20);
    HGDIOBJ old = ::SelectObject(hMem, hBmp);
    ::PatBlt(hMem, 0, 0, 20, 20, BLACKNESS);
    // The bitmap is first filled black, so finding the button face colour afterwards proves that
    // the erase handler painted it and reported TRUE.
    EXPECT_TRUE(wnd.SendMessage(WM_ERASEBKGND, (WPARAM)hMem));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), ::GetPixel(hMem, 5, 5));
    ::SelectObject(hMem, old);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
    ::ReleaseDC(NULL, hScreen);
}

TEST_F(ProgressTest, LayoutPutsTheButtonUnderTheTextAndTheBarBesideIt)
{
    CProgressWnd wnd(&m_owner, L"Progress", FALSE);
    CRect client;
    wnd.GetClientRect(&client);
    // The client width is fixed. 410 leaves a 10-pixel margin on both sides of the 390-pixel text.
    EXPECT_EQ(410, client.Width());

    // Four lines of the message font.
    HDC hdc = ::GetDC(wnd);
    HGDIOBJ old = ::SelectObject(hdc, wnd.m_font.GetSafeHandle());
    TEXTMETRICW tm;
    ::GetTextMetricsW(hdc, &tm);
    ::SelectObject(hdc, old);
    ::ReleaseDC(wnd, hdc);

    CRect text = ChildRect(wnd, 11), bar = ChildRect(wnd, 12), button = ChildRect(wnd, 10);
    // The text spans x 10..400 and is four lines of the message font tall, starting 10 pixels from
    // the top.
    EXPECT_EQ(CRect(10, 10, 400, 10 + 4 * tm.tmHeight), text);
    EXPECT_EQ(400, button.right);
    // The button sits 10 pixels under the text, with its right edge aligned to the text at x 400.
    EXPECT_EQ(text.bottom + 10, button.top);
    EXPECT_GT(button.Width(), 0);
    EXPECT_EQ(10, bar.left);
    EXPECT_EQ(button.left - 10, bar.right);
    // The bar stands 10 pixels left of the button and is inset by one edge thickness above and
    // below, so it lines up inside the button's height.
    EXPECT_EQ(button.top + ::GetSystemMetrics(SM_CYEDGE), bar.top);
    EXPECT_EQ(button.bottom - ::GetSystemMetrics(SM_CYEDGE), bar.bottom);
    // Three margins of 10 (top, between text and button, bottom) make the client height. For
    // example, a 16-pixel font gives 64 + button height + 30.
    EXPECT_EQ(text.Height() + button.Height() + 30, client.Height());
}

TEST_F(ProgressTest, PositionIsCentredWithoutSavedKeysAndRestoredAfterwards)
{
    RECT work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    CRect first;
    {
        CProgressWnd wnd(NULL, L"Progress", FALSE);  // no main window: no owner
        wnd.GetWindowRect(&first);
        // With no saved keys, the window is centred on the work area, using integer halves of both
        // the area and the window size.
        EXPECT_EQ((work.left + work.right) / 2 - first.Width() / 2, first.left);
        EXPECT_EQ((work.top + work.bottom) / 2 - first.Height() / 2, first.top);
        // Moving the window here is what gets written when the object is destroyed at the end of
        // this block.
        wnd.SetWindowPos(NULL, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    // The saved position is the window's top-left corner in screen coordinates, written as profile
    // integers X and Y.
    EXPECT_EQ(123, (int)theApp.GetProfileInt(kSection, L"X", -1));
    EXPECT_EQ(77, (int)theApp.GetProfileInt(kSection, L"Y", -1));
    // The keys live in the application's INI profile.
    WCHAR buf[32] = {0};
    ::GetPrivateProfileStringW(kSection, L"X", L"", buf, 32, theApp.GetProfilePath());
    // GetProfileInt alone could be served from the registry. Reading the INI file directly proves
    // where the value lives.
    EXPECT_EQ("123", U8(buf));
    {
        CProgressWnd wnd(NULL, L"Progress", FALSE);
        CRect r;
        wnd.GetWindowRect(&r);
        EXPECT_EQ(CPoint(123, 77), r.TopLeft());
    }
    // Positions off the primary screen centre the window.
    const int bad[][2] = {{::GetSystemMetrics(SM_CXSCREEN), 40}, {40, ::GetSystemMetrics(SM_CYSCREEN)}, {-1, 40}, {40, -3}};
    // Covers both right and bottom edges (exactly at the screen size) and both negative sides.
    // Each one is expected to fall back to the centred position found above.
    for (const auto& xy : bad) {
        theApp.WriteProfileInt(kSection, L"X", xy[0]);
        theApp.WriteProfileInt(kSection, L"Y", xy[1]);
        CProgressWnd wnd;
        // Turned off so that destroying these windows leaves the keys written in the loop alone.
        wnd.m_bSavePosition = FALSE;
        // Exercises two-step creation through the default constructor and Create, with no owner.
        ASSERT_TRUE(wnd.Create(NULL, L"Progress", FALSE));
        CRect r;
        wnd.GetWindowRect(&r);
        EXPECT_EQ(first.TopLeft(), r.TopLeft()) << xy[0] << "," << xy[1];
    }
}

TEST_F(ProgressTest, GoModalDisablesTheTopmostEnabledOwnerUntilDestroyed)
{
    // A (top level) owns B, B owns the progress window.
    struct Case { BOOL aEnabled, bEnabled; char disabled; } cases[] = {
        {TRUE, TRUE, 'A'},   // the top of the chain
        {FALSE, TRUE, 'B'},  // A is already disabled: the walk stops at B
        {TRUE, FALSE, 'P'},  // the owner is disabled: no other window is touched
    };
    for (const Case& c : cases) {
        CTestHost b;
        ASSERT_TRUE(b.CreateHost(L"B", 80, 80, 200, 150, m_owner, FALSE));
        m_owner.EnableWindow(c.aEnabled);
        b.EnableWindow(c.bEnabled);
        {
            CProgressWnd wnd(&b, L"Progress", FALSE);
            ASSERT_TRUE(wnd.GoModal(L"Progress", FALSE));
            // Maps the case letter to the window expected in m_hDisabledWnd. When the direct owner
            // is already disabled, the progress window records itself.
            HWND expected = c.disabled == 'A' ? m_owner.m_hWnd : c.disabled == 'B' ? b.m_hWnd : wnd.m_hWnd;
            EXPECT_EQ(expected, wnd.m_hDisabledWnd) << c.disabled;
            // Only the recorded window changes state. Windows above or below it in the owner chain
            // keep the enabled state the case gave them.
            EXPECT_EQ(c.disabled == 'A' ? FALSE : c.aEnabled, m_owner.IsWindowEnabled()) << c.disabled;
            EXPECT_EQ(c.disabled == 'B' ? FALSE : c.bEnabled, b.IsWindowEnabled()) << c.disabled;
            EXPECT_TRUE(wnd.IsWindowEnabled());
            EXPECT_TRUE(wnd.m_bModal);
            EXPECT_TRUE(wnd.GoModal(L"Progress", FALSE));  // a second call changes nothing
            EXPECT_EQ(expected, wnd.m_hDisabledWnd);
            // Lets pending messages run while the window is modal, before the block's end destroys
            // it and re-enables the owner.
            PumpAndIdle();
        }
        // After destruction, every window in the chain is back to its starting state, including a
        // window that was already disabled.
        EXPECT_EQ(c.aEnabled, m_owner.IsWindowEnabled()) << c.disabled;
        EXPECT_EQ(c.bEnabled, b.IsWindowEnabled()) << c.disabled;
        b.DestroyWindow();
        m_owner.EnableWindow(TRUE);
    }
}

TEST_F(ProgressTest, OwnerIsEnabledAgainWhenTheWindowWasClosedBefore)
{
    {
        CProgressWnd wnd(&m_owner, L"Progress", FALSE);
        ASSERT_TRUE(wnd.GoModal(L"Progress", FALSE));
        // Making the window modal disables its only owner, the top-level host.
        EXPECT_FALSE(m_owner.IsWindowEnabled());
        wnd.PostMessage(WM_CLOSE);
        PumpAndIdle();  // temporary window objects are gone after this
        EXPECT_FALSE(::IsWindow(wnd.m_hWnd));
        // The window is gone but the C++ object still lives, and the owner stays disabled until
        // that object is destroyed.
        EXPECT_FALSE(m_owner.IsWindowEnabled());
        // Once the window handle is invalid, pumping reports FALSE, so a caller's loop stops.
        EXPECT_FALSE(PumpProgress(&wnd));
    }
    // The destructor re-enables the recorded owner even though the window itself was closed
    // earlier.
    EXPECT_TRUE(m_owner.IsWindowEnabled());
}

TEST_F(ProgressTest, GoModalCreatesTheWindowUnderTheMainWindow)
{
    theApp.m_pMainWnd = &m_owner;
    {
        CProgressWnd wnd;
        EXPECT_FALSE(::IsWindow(wnd.m_hWnd));
        ASSERT_TRUE(wnd.GoModal(L"Working", FALSE));
        // With no window yet, GoModal creates one under the application's main window.
        EXPECT_EQ(m_owner.m_hWnd, ::GetParent(wnd.m_hWnd));
        EXPECT_EQ("Working", U8(WindowText(wnd.m_hWnd)));
        EXPECT_EQ("Progress", U8(wnd.m_strTitle));  // the title is not stored
        EXPECT_FALSE(m_owner.IsWindowEnabled());
    }
    EXPECT_TRUE(m_owner.IsWindowEnabled());
}

TEST_F(ProgressTest, PumpDispatchesWaitingMessagesAndFocusesTheModalWindow)
{
    CProgressWnd wnd(&m_owner, L"Progress", FALSE);
    wnd.GoModal(L"Progress", FALSE);
    wnd.SetRange(0, 3, 1);
    // A message posted to the owner must be dispatched by the progress pump, so other windows keep
    // working during a long task.
    m_owner.PostMessage(UM_HOOK_ENDEDIT, 5, 0);
    EXPECT_TRUE(PumpProgress(&wnd));
    // The host records the wParam of each end-edit message it receives, so this shows exactly one
    // dispatch.
    EXPECT_EQ(std::vector<WPARAM>({5}), m_owner.m_endEdits);
    EXPECT_EQ(1, wnd.m_nPos);
    // The pump moves keyboard focus to the modal progress window.
    EXPECT_EQ(wnd.m_hWnd, ::GetFocus());
    EXPECT_EQ("Progress [33%]", U8(WindowText(wnd.m_hWnd)));
}

TEST_F(ProgressTest, PumpPostsAQuitItTakesAgain)
{
    CProgressWnd wnd(&m_owner, L"Progress", FALSE);
    wnd.GoModal(L"Progress", FALSE);
    // Drains anything already queued, so the only waiting message is the quit posted next.
    PumpMessages();
    ::PostQuitMessage(7);
    // The pump still returns TRUE when it meets WM_QUIT.
    EXPECT_TRUE(PumpProgress(&wnd));
    MSG msg;
    // The quit is posted again with the same exit code, so an outer message loop still sees it and
    // ends.
    ASSERT_TRUE(::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ((UINT)WM_QUIT, msg.message);
    EXPECT_EQ(7u, msg.wParam);
}

TEST_F(ProgressTest, CancelStopsThePumpHidesAndClosesTheModalWindow)
{
    CProgressWnd wnd(&m_owner, L"Progress", FALSE);
    wnd.GoModal(L"Progress", FALSE);
    wnd.SetRange(0, 10, 1);
    wnd.SetWindowPos(NULL, 140, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_TRUE(PumpProgress(&wnd));
    // Command 10 (the Cancel button, which stays disabled).
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(10, BN_CLICKED), (LPARAM)::GetDlgItem(wnd, 10));
    // The command sets the cancelled state, hides the window at once and saves its position (140)
    // before closing.
    EXPECT_TRUE(wnd.Cancelled());
    EXPECT_FALSE(wnd.IsWindowVisible());
    // The position is already saved while the window still exists, before the posted close runs.
    EXPECT_EQ(140, (int)theApp.GetProfileInt(kSection, L"X", -1));
    m_owner.PostMessage(UM_HOOK_ENDEDIT, 1, 0);
    EXPECT_FALSE(PumpProgress(&wnd));      // nothing is pumped any more
    EXPECT_TRUE(m_owner.m_endEdits.empty());
    PumpAndIdle();                         // the posted WM_CLOSE
    EXPECT_FALSE(::IsWindow(wnd.m_hWnd));
    EXPECT_FALSE(PumpProgress(&wnd));
    EXPECT_TRUE(wnd.Cancelled());
}

TEST_F(ProgressTest, WithoutAWindowNothingHappens)
{
    EXPECT_FALSE(PumpProgress(NULL));
    CProgressWnd wnd;
    EXPECT_FALSE(PumpProgress(&wnd));
    // Without a window, the position calls all return 0 and change nothing.
    EXPECT_EQ(0, wnd.SetPos(5));
    EXPECT_EQ(0, wnd.StepIt());
    EXPECT_EQ(0, wnd.OffsetPos(3));
    // SetStep returns the previous step: first the initial 1, then the 3 just set. The step is
    // stored even without a window.
    EXPECT_EQ(1, wnd.SetStep(3));
    EXPECT_EQ(3, wnd.SetStep(4));
    wnd.SetRange(0, 5, 1);
    // SetRange does nothing without a window, leaving the upper bound at its initial 100.
    EXPECT_EQ(100, wnd.m_nUpper);
    wnd.SetText(L"%d", 5);
    // Clear reports FALSE when there is no window to clear.
    EXPECT_FALSE(wnd.Clear());
    EXPECT_FALSE(wnd.Cancelled());
    // Destroying a window that was never created fails instead of throwing.
    EXPECT_FALSE(wnd.DestroyWindow());
}

TEST_F(ProgressTest, TextIsFormattedAndCutAtItsBuffer)
{
    CProgressWnd wnd(&m_owner, L"Progress", FALSE);
    // The text is formatted printf-style with wide arguments, including non-ASCII characters.
    wnd.SetText(L"%d of %d %s", 3, 7, L"帧");
    EXPECT_EQ(U8(L"3 of 7 帧"), U8(WindowText(wnd.m_wndText)));
    CString longText(L'a', 600);
    wnd.SetText(L"%s!", (LPCWSTR)longText);
    // 600 a's plus "!" make 601 characters. The formatted text is cut to 511, one short of a
    // 512-character buffer, leaving room for its terminator.
    EXPECT_EQ(511, wnd.m_wndText.GetWindowTextLength());
}

TEST_F(ProgressTest, ClearResetsTextPositionAndCancel)
{
    CProgressWnd wnd(&m_owner, L"Progress", FALSE);
    wnd.SetRange(0, 10, 1);
    wnd.SetPos(4);
    wnd.SetText(L"Loading...");
    wnd.m_bCancelled = TRUE;
    // Clear returns TRUE once it has emptied the text, reset the bar and both position fields to
    // 0, and reset the cancelled flag.
    EXPECT_TRUE(wnd.Clear());
    EXPECT_EQ(0, wnd.m_wndText.GetWindowTextLength());
    EXPECT_EQ(0, wnd.m_nPos);
    EXPECT_EQ(0, (int)wnd.m_wndProgress.SendMessage(PBM_GETPOS));
    EXPECT_FALSE(wnd.Cancelled());
}

TEST_F(ProgressTest, HiddenWindowIsShownAgainByAStep)
{
    CProgressWnd wnd(&m_owner, L"Progress", FALSE);
    // Hide clears WS_VISIBLE itself, not just the painted image.
    wnd.Hide();
    EXPECT_FALSE(wnd.IsWindowVisible());
    EXPECT_FALSE(wnd.GetStyle() & WS_VISIBLE);
    // Any step makes a hidden window visible again, so a progress update cannot go on unseen.
    wnd.StepIt();
    EXPECT_TRUE(wnd.IsWindowVisible());
}

}  // namespace
