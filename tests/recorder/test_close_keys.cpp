// Esc on the recording window closes nothing: with frames, posted Escs and real ones (also the
// third of a user who closes the More menu and its submenu first) leave the window, its frames,
// the result file and the settings as they were. The close box, Alt+F4 and the system menu's
// close still close it.
#include "recording_fixture.h"
#include "BorderPanels.h"
#include "MenuKeys.h"
#include "XClicks.h"
#include "XStacking.h"
#include <X11/keysym.h>
#include <atomic>
#include <memory>

namespace {

// Keys this thread takes from its queue, as the windows get them.
class CKeyWatch {
public:
    CKeyWatch() { s_pWatch = this; m_hHook = ::SetWindowsHookExW(WH_GETMESSAGE, Hook, NULL, ::GetCurrentThreadId()); }
    ~CKeyWatch()
    {
        if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
        s_pWatch = nullptr;
    }
    bool Hooked() const { return m_hHook != NULL; }
    int EscDowns() const { return m_nEscDowns; }
    int EscDownsElsewhere() const { return m_nEscElsewhere; }
    HWND m_hExpected = NULL;  // the window whose Escs are counted as its own

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const MSG* m = (const MSG*)lParam;
        if (code == HC_ACTION && wParam == PM_REMOVE && s_pWatch && m->wParam == VK_ESCAPE) {
            if (m->message == WM_KEYDOWN) s_pWatch->m_nEscDowns++;
            // Menus take keys through their own windows; the rest must be the recording window's.
            WCHAR cls[16] = {0};
            ::GetClassNameW(m->hwnd, cls, 16);
            if (m->message == WM_KEYDOWN && lstrcmpW(cls, L"#32768") != 0 && m->hwnd != s_pWatch->m_hExpected &&
                !::IsChild(s_pWatch->m_hExpected, m->hwnd))
                s_pWatch->m_nEscElsewhere++;
        }
        return ::CallNextHookEx(NULL, code, wParam, lParam);
    }
    static CKeyWatch* s_pWatch;
    HHOOK m_hHook = NULL;
    int m_nEscDowns = 0;
    int m_nEscElsewhere = 0;
};
CKeyWatch* CKeyWatch::s_pWatch = nullptr;

BOOL CALLBACK CountMenu(HWND h, LPARAM p)
{
    WCHAR cls[16] = {0};
    ::GetClassNameW(h, cls, 16);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    if (!lstrcmpW(cls, L"#32768") && ::IsWindowVisible(h) && pid == ::GetCurrentProcessId()) ++*(int*)p;
    return TRUE;
}

// The popup menus this process shows.
int VisibleMenus()
{
    int n = 0;
    ::EnumWindows(CountMenu, (LPARAM)&n);
    return n;
}

CPoint CentreOf(CWnd& w)
{
    CRect rc;
    w.GetWindowRect(&rc);
    return rc.CenterPoint();
}

class CloseKeysTest : public RecordingWindowTest {
protected:
    // The window with frames and a result file, active, the pointer over its title band (where
    // a display whose focus follows the pointer sends the keys too).
    void OpenWithFrames()
    {
        Open();
        SeedFrames({5, 5, 5});
        m_result = m_dir.File(L"result.webp");
        HANDLE h = ::CreateFileW(m_result, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        DWORD n = 0;
        ::WriteFile(h, "RIFF", 4, &n, NULL);
        ::CloseHandle(h);
        m_dlg->m_strResultFile = m_result;
        m_dlg->SetForegroundWindow();
        ASSERT_TRUE(SettleActivation(m_dlg->m_hWnd)) << ActivationState(m_dlg->m_hWnd, "recording window", NULL, "");
        const CRect W = Rect(m_dlg);
        ASSERT_TRUE(XMovePointer(W.left + 60, W.top + 8)) << "no XTest on the display";
    }
    // Nothing of the recording is gone: no close ran.
    void ExpectStillOpen(const char* after)
    {
        EXPECT_TRUE(m_dlg->IsWindowVisible()) << after;
        EXPECT_TRUE(m_dlg->m_pBottomDlg->IsWindowVisible()) << after;
        EXPECT_EQ(3, m_dlg->m_gifThread.GetFrameCount()) << after;
        EXPECT_EQ(2, m_dlg->m_nState) << after;
        EXPECT_TRUE(FileExists(m_result)) << after;
        EXPECT_EQ("", U8(IniValue(L"POS", L"WndPosEmptyWidth"))) << after << ": the settings of a close were written";
    }
    // Closed as the close box closes it: hidden, the settings written, the result file deleted.
    void ExpectClosed(const char* by)
    {
        EXPECT_FALSE(m_dlg->IsWindowVisible()) << by;
        EXPECT_FALSE(FileExists(m_result)) << by;
        EXPECT_NE("", U8(IniValue(L"POS", L"WndPosEmptyWidth"))) << by;
    }
    CString m_result;
};

TEST_F(CloseKeysTest, PostedEscOnTheWindowOrAButtonClosesNothing)
{
    OpenWithFrames();
    for (HWND target : {m_dlg->m_hWnd, m_dlg->m_btnStart.m_hWnd, m_dlg->m_btnClose.m_hWnd}) {
        CKeyWatch keys;
        ASSERT_TRUE(keys.Hooked());
        ::SetFocus(target);
        ::PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        ::PostMessageW(target, WM_KEYUP, VK_ESCAPE, 0xC0010001);
        ASSERT_TRUE(PumpUntil([&] { return keys.EscDowns() == 1; }));
        PumpFor(50);  // whatever the key led to, posted behind it
        ExpectStillOpen(target == m_dlg->m_hWnd ? "an Esc on the window" : "an Esc on a button");
        if (HasFailure()) break;
    }
}

TEST_F(CloseKeysTest, RealEscAfterTheMoreMenuAndItsSubmenuClosesNothing)
{
    OpenWithFrames();
    CKeyWatch keys;
    ASSERT_TRUE(keys.Hooked());
    keys.m_hExpected = m_dlg->m_hWnd;

    // One real Esc on the window.
    ASSERT_TRUE(XTapKey(XK_Escape));
    ASSERT_TRUE(PumpUntil([&] { return keys.EscDowns() == 1; })) << "the key did not arrive; "
                                                              << ActivationState(m_dlg->m_hWnd, "recording window", NULL, "");
    PumpFor(50);
    ExpectStillOpen("a real Esc");
    if (HasFailure()) return;

    // The More menu opened by a real click, its first submenu by keys, then three Escs: the
    // submenu, the menu, and the one a user presses out of habit.
    std::atomic<bool> menusSeen(false), done(false);
    const HWND hDlg = m_dlg->m_hWnd;
    CTestThread user([&] {
        auto waitFor = [](int n) {
            for (int i = 0; i < 1000; i++) {
                if (VisibleMenus() == n) return true;
                ::Sleep(10);
            }
            return false;
        };
        bool ok = waitFor(1) && XTapKey(XK_Down) && XTapKey(XK_Right) && waitFor(2);
        menusSeen = ok;
        ok = ok && XTapKey(XK_Escape) && waitFor(1) && XTapKey(XK_Escape) && waitFor(0);
        if (ok) XTapKey(XK_Escape);
        else if (FindVisibleMenu()) ::PostMessageW(hDlg, WM_CANCELMODE, 0, 0);  // never left in the menu
        done = true;
    });
    const CPoint more = CentreOf(m_dlg->m_btnMore);
    ASSERT_TRUE(XClickAt(more.x, more.y));
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }, 20000));
    user.Join();
    ASSERT_TRUE(menusSeen.load()) << "the More menu and its submenu did not open";
    ASSERT_TRUE(PumpUntil([&] { return keys.EscDowns() == 4; })) << keys.EscDowns();
    PumpFor(50);
    EXPECT_EQ(0, keys.EscDownsElsewhere()) << "an Esc went to another window";
    ExpectStillOpen("the third Esc after the menus");
}

enum CloseRoad { CloseBox, AltF4, SystemMenuClose };

TEST_F(CloseKeysTest, CloseBoxAltF4AndSystemCloseStillClose)
{
    for (CloseRoad road : {CloseBox, AltF4, SystemMenuClose}) {
        const char* name = road == CloseBox ? "the close box" : road == AltF4 ? "Alt+F4" : "the system menu's close";
        SCOPED_TRACE(name);
        OpenWithFrames();
        if (road == CloseBox) {
            const CPoint box = CentreOf(m_dlg->m_btnClose);
            ASSERT_TRUE(XClickAt(box.x, box.y));
        } else if (road == AltF4) {
            ASSERT_TRUE(XKey(XK_Alt_L, true) && XTapKey(XK_F4) && XKey(XK_Alt_L, false));
        } else {
            m_dlg->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        EXPECT_TRUE(PumpUntil([&] { return !m_dlg->IsWindowVisible(); })) << name << " did not close the window";
        ExpectClosed(name);
        Close();
        ::DeleteFileW(m_dir.File(L"brislowe.ini"));
        Ini(L"POS", L"WndPosLeft", L"200");
        Ini(L"POS", L"WndPosTop", L"100");
        Ini(L"Param", L"TopWnd", L"0");
    }
}

}  // namespace
