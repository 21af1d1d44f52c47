#include "recording_fixture.h"
#include "Pump.h"
#include "BorderPanels.h"
#include "Caption.h"
#include "DialogAnswerer.h"
#include "FileCopy.h"
#include "TempDir.h"
#include "TovrelApp.h"
#include "TovrelDlg.h"
#include "TovrelUtil.h"
#include "cef_app.h"
#include "PreviewWebpDlg.h"
#include "XStacking.h"
#include <vector>
#include <webp/demux.h>

namespace {

struct LayoutCase { int expand; float scale; };

TEST_F(RecordingWindowTest, LayoutAtEveryTextSize)
{
    for (LayoutCase c : {LayoutCase{1, 1.0f}, LayoutCase{2, 1.5f}, LayoutCase{3, 2.0f}}) {
        CString v;
        v.Format(L"%d", c.expand);
        Ini(L"Param", L"ExpandFont", v);
        Open();
        EXPECT_FLOAT_EQ(c.scale, theUIScale);
        CRect W = Rect(m_dlg);
        EXPECT_EQ(200, W.left);
        EXPECT_EQ(100, W.top);
        EXPECT_EQ(DefaultWidth() + 10, W.Width());
        EXPECT_EQ((int)(60 * c.scale), W.Height());
        CRect L = Rect(m_dlg->m_pLeftDlg), R = Rect(m_dlg->m_pRightDlg), B = Rect(m_dlg->m_pBottomDlg);
        EXPECT_EQ(CRect(W.left, W.bottom, W.left + 5, W.bottom + 250), L);
        EXPECT_EQ(CRect(W.right - 5, W.bottom, W.right, W.bottom + 250), R);
        EXPECT_EQ(CRect(W.left, W.bottom + 250, W.right, W.bottom + 250 + (int)(40 * c.scale)), B);
        EXPECT_EQ(CRect(W.left + 5, W.bottom, W.right - 5, W.bottom + 250), m_dlg->m_rcCaptureArea);
        EXPECT_TRUE(m_dlg->m_pBottomDlg->IsWindowVisible());
        // buttons: caption buttons from the right at the top, text buttons from the left
        CRect client;
        m_dlg->GetClientRect(&client);
        CRect rcC = ClientRectIn(m_dlg->m_btnClose, *m_dlg), rcA = ClientRectIn(m_dlg->m_btnA, *m_dlg);
        EXPECT_EQ(0, rcC.top);
        EXPECT_EQ(client.Width() - rcC.Width() - 3, rcC.left);
        EXPECT_EQ(client.Width() - rcC.Width() - rcA.Width() - 4, rcA.left);
        EXPECT_EQ((int)(24 * c.scale), rcC.Width());
        EXPECT_EQ((int)(20 * c.scale), rcC.Height());
        CRect rcS = ClientRectIn(m_dlg->m_btnStart, *m_dlg), rcE = ClientRectIn(m_dlg->m_btnEdit, *m_dlg);
        EXPECT_EQ((int)(28 * c.scale), rcS.top);
        EXPECT_EQ(5, rcS.left);
        EXPECT_EQ(rcS.Width() + 6, rcE.left);
        Close();
    }
}

TEST_F(RecordingWindowTest, StoredPositionOffScreenFallsBack)
{
    Ini(L"POS", L"WndPosLeft", L"1200");
    Ini(L"POS", L"WndPosEmptyWidth", L"400");
    Ini(L"POS", L"WndPosEmptyHeight", L"120");
    Open();
    CRect W = Rect(m_dlg);
    EXPECT_EQ(CPoint(100, 100), W.TopLeft());
    EXPECT_EQ(410, W.Width());
    EXPECT_EQ(120, m_dlg->m_rcCaptureArea.Height());
}

// A plain top-level window of another thread, shown and activated over a rectangle.
class COtherThreadWindow {
public:
    explicit COtherThreadWindow(const CRect& rc) : m_rc(rc)
    {
        m_hReady = ::CreateEventW(NULL, TRUE, FALSE, NULL);
        m_hThread = ::CreateThread(NULL, 0, Run, this, 0, &m_nThreadId);
        ::WaitForSingleObject(m_hReady, 5000);
    }
    ~COtherThreadWindow()
    {
        ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
        ::PostThreadMessageW(m_nThreadId, WM_QUIT, 0, 0);
        ::WaitForSingleObject(m_hThread, 5000);
        ::CloseHandle(m_hThread);
        ::CloseHandle(m_hReady);
    }
    HWND m_hWnd = NULL;
private:
    static DWORD WINAPI Run(void* p)
    {
        COtherThreadWindow* self = (COtherThreadWindow*)p;
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(NULL);
        wc.hbrBackground = (HBRUSH)::GetStockObject(GRAY_BRUSH);
        wc.lpszClassName = L"MirelantTestOther";
        ::RegisterClassW(&wc);
        const CRect& r = self->m_rc;
        self->m_hWnd = ::CreateWindowExW(0, wc.lpszClassName, L"other", WS_POPUP | WS_VISIBLE, r.left, r.top, r.Width(),
                                         r.Height(), NULL, NULL, wc.hInstance, NULL);
        ::SetForegroundWindow(self->m_hWnd);
        ::SetActiveWindow(self->m_hWnd);
        ::SetEvent(self->m_hReady);
        MSG msg;
        while (::GetMessageW(&msg, NULL, 0, 0) > 0) ::DispatchMessageW(&msg);
        if (::IsWindow(self->m_hWnd)) ::DestroyWindow(self->m_hWnd);
        return 0;
    }
    CRect m_rc;
    HANDLE m_hReady, m_hThread;
    DWORD m_nThreadId = 0;
};

HWND TopLevelAt(int x, int y) { return ::GetAncestor(::WindowFromPoint(CPoint(x, y)), GA_ROOT); }

// With TopWnd set, the bar and its panels stay above a window that another program shows and
// activates over them; without it they do not. Start puts the frame on top for the recording.
TEST_F(RecordingWindowTest, StaysOnTopByZOrder)
{
    for (int top : {1, 0}) {
        SCOPED_TRACE(top);
        Ini(L"Param", L"TopWnd", top ? L"1" : L"0");
        Open();
        CRect W = Rect(m_dlg);
        CRect all(W.left - 10, W.top - 10, W.right + 10, W.bottom + 300);
        CPoint bar(W.left + 40, W.top + 10), panel(W.left + 2, W.bottom + 100);
        {
            COtherThreadWindow other(all);
            PumpFor(300);
            HWND expected = top ? m_dlg->m_hWnd : other.m_hWnd;
            EXPECT_EQ(expected, TopLevelAt(bar.x, bar.y));
            EXPECT_EQ(top ? m_dlg->m_pLeftDlg->m_hWnd : other.m_hWnd, TopLevelAt(panel.x, panel.y));
        }
        if (!top) {
            // Recording puts the frame on top; stopping takes it out again.
            m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
            {
                COtherThreadWindow other(all);
                PumpFor(300);
                EXPECT_EQ(m_dlg->m_hWnd, TopLevelAt(bar.x, bar.y));
                EXPECT_EQ(m_dlg->m_pLeftDlg->m_hWnd, TopLevelAt(panel.x, panel.y));
            }
            m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
            ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nState == 2; }, 5000));
            COtherThreadWindow other(all);
            PumpFor(300);
            EXPECT_EQ(other.m_hWnd, TopLevelAt(bar.x, bar.y));
        }
        Close();
    }
}

// A real click (mouse input) at a screen point.
void ClickAt(CPoint p)
{
    ::SetCursorPos(p.x, p.y);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, in, sizeof(INPUT));
}

// Places on the display of the top bar and its three panels, topmost first; -1 for one that is
// not a child of the root (as under a window manager).
std::vector<int> FramePlaces(CTovrelDlg* dlg)
{
    std::vector<int> places;
    for (CWnd* w : {(CWnd*)dlg, (CWnd*)dlg->m_pLeftDlg, (CWnd*)dlg->m_pRightDlg, (CWnd*)dlg->m_pBottomDlg})
        places.push_back(XStackPlace(XWindowOf(w->m_hWnd)));
    return places;
}

// With "置顶显示" ticked and no window manager, a window opened after the program (an X client of
// its own, or another program's window) covers the frame on the display; a click on the top bar,
// or a click that activates the window behind the hole, puts all of the frame back above it,
// without taking the activation from the window clicked. Read from the X stacking order.
TEST_F(RecordingWindowTest, StaysOnTopOfTheDisplayWithoutAWindowManager)
{
    Ini(L"Param", L"TopWnd", L"1");
    Open();
    const CRect W = Rect(m_dlg), B = Rect(m_dlg->m_pBottomDlg);
    if (FramePlaces(m_dlg)[0] < 0) GTEST_SKIP() << "the windows are not children of the root window";
    const CPoint bar(W.left + 150, W.top + 8);  // the title band
    const CPoint hole(W.left + W.Width() / 2, W.bottom + 100);
    auto allAbove = [&](int place) {
        for (int p : FramePlaces(m_dlg))
            if (p < 0 || p >= place) return false;
        return true;
    };
    auto expectAbove = [&](int place, const char* what) {
        const std::vector<int> frame = FramePlaces(m_dlg);
        const char* names[] = {"top bar", "left panel", "right panel", "bottom panel"};
        for (int i = 0; i < 4; i++) {
            EXPECT_GE(frame[i], 0) << names[i];
            EXPECT_LT(frame[i], place) << names[i] << " below " << what;
        }
    };
    {
        // Over everything but the top bar's title band.
        CForeignXWindow cover(W.left - 10, W.top + 20, W.Width() + 20, B.bottom - W.top);
        ASSERT_NE(0ul, cover.Window());
        PumpFor(100);
        ASSERT_LT(XStackPlace(cover.Window()), FramePlaces(m_dlg)[3]);  // it does cover the frame
        ClickAt(bar);
        PumpUntil([&] { return allAbove(XStackPlace(cover.Window())); }, 3000);
        expectAbove(XStackPlace(cover.Window()), "the X window");
    }
    {
        // Another program's window, shown after the frame, behind the hole; a click into it
        // activates it.
        COtherThreadWindow other(CRect(W.left - 10, W.top - 10, W.right + 10, B.bottom + 10));
        PumpFor(200);
        ClickAt(hole);
        ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == other.m_hWnd; }, 3000));
        PumpUntil([&] { return allAbove(XStackPlace(XWindowOf(other.m_hWnd))); }, 3000);
        PumpFor(500);  // and it stays so once the other window is done with its activation
        expectAbove(XStackPlace(XWindowOf(other.m_hWnd)), "the other window");
        EXPECT_EQ(other.m_hWnd, ::GetForegroundWindow());
    }
}

struct StoredCase { LPCWSTR left, top, width, height; int x, y, w, h; };
const int kToolbar = -1;  // a width: as wide as the toolbar's buttons need
const int kDefault = -2;  // the stored 310, or that where the toolbar needs more

// A stored width too small for the toolbar restores one that shows every button, at every text
// size; the user can still drag the frame narrower.
TEST_F(RecordingWindowTest, RestoredFrameShowsEveryToolbarButton)
{
    for (LPCWSTR expand : {L"1", L"2", L"3"})
        for (LPCWSTR width : {L"0", L"-500"}) {
            SCOPED_TRACE(U8(width) + " at text size " + U8(expand));
            Ini(L"Param", L"ExpandFont", expand);
            Ini(L"POS", L"WndPosEmptyWidth", width);
            Open();
            CRect client;
            m_dlg->GetClientRect(&client);
            CWnd* buttons[] = {&m_dlg->m_btnStart, &m_dlg->m_btnEdit, &m_dlg->m_btnGenerate, &m_dlg->m_btnMore,
                               &m_dlg->m_btnOpen, &m_dlg->m_btnMinimize, &m_dlg->m_btnA, &m_dlg->m_btnClose};
            CRect previous(0, 0, 0, 0);
            for (CWnd* b : buttons) {
                CRect r = ClientRectIn(*b, *m_dlg);
                EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
                    << b->GetDlgCtrlID() << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom
                    << " in " << client.Width() << "x" << client.Height();
                CRect overlap;
                EXPECT_FALSE(overlap.IntersectRect(&r, &previous)) << b->GetDlgCtrlID();
                previous = r;
            }
            // the text buttons stay clear of the green strip at the right
            EXPECT_LE(ClientRectIn(m_dlg->m_btnMore, *m_dlg).right, client.right - 5);
            // dragging the right edge still makes the frame as narrow as the drags allow
            CRect W = Rect(m_dlg);
            Drag(m_dlg->m_pRightDlg, CPoint(2, 50), CPoint(W.left + 60, W.bottom + 50));
            EXPECT_EQ(60, Rect(m_dlg).Width());
            Close();
        }
}

// Stored sizes and positions that cannot be used as they are: the capture thread gets the fitted
// rectangle, the whole top bar lies on the screen, and the fitted values are written back.
TEST_F(RecordingWindowTest, StoredSizesAreFittedToTheScreen)
{
    const CRect screen = GetVirtualScreenRect();
    ASSERT_EQ(CRect(0, 0, 1280, 1024), screen);  // the test display
    const StoredCase cases[] = {
        {L"200", L"100", L"-500", L"250", 200, 100, kToolbar, 250},
        {L"200", L"100", L"0", L"0", 200, 100, kToolbar, 60},
        {L"200", L"100", L"310", L"-300", 200, 100, kDefault, 60},
        {L"200", L"100", L"99999999", L"99999999", 0, 100, 1270, 924},  // bar 60 + hole + panel 40
        {L"1000", L"700", L"1200", L"300", 70, 700, 1200, 300},          // the bar would run off the right
        {L"1200", L"100", L"400", L"120", 100, 100, 400, 120},           // the old fall-back still holds
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(U8(c.left) + "," + U8(c.top) + " " + U8(c.width) + "x" + U8(c.height));
        Ini(L"POS", L"WndPosLeft", c.left);
        Ini(L"POS", L"WndPosTop", c.top);
        Ini(L"POS", L"WndPosEmptyWidth", c.width);
        Ini(L"POS", L"WndPosEmptyHeight", c.height);
        Open();
        const int w = c.w == kToolbar ? m_dlg->ToolbarWidth() - 10 : c.w == kDefault ? DefaultWidth() : c.w;
        CRect W = Rect(m_dlg);
        EXPECT_EQ(CPoint(c.x, c.y), W.TopLeft());
        EXPECT_TRUE(W.left >= screen.left && W.top >= screen.top && W.right <= screen.right && W.bottom <= screen.bottom)
            << W.left << "," << W.top << "," << W.right << "," << W.bottom;
        m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
        RECT rc = m_dlg->m_gifThread.m_rcCapture;
        EXPECT_EQ(CRect(c.x + 5, c.y + 60, c.x + 5 + w, c.y + 60 + c.h), CRect(rc));
        m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nState == 2; }, 5000));
        Close();
        CString ws, h;
        ws.Format(L"%d", w);
        h.Format(L"%d", c.h);
        EXPECT_EQ(U8(ws), U8(IniValue(L"POS", L"WndPosEmptyWidth")));
        EXPECT_EQ(U8(h), U8(IniValue(L"POS", L"WndPosEmptyHeight")));
    }
}

struct FitCase { int x, y, w, h; int ex, ey, ew, eh; };

// The same rules on a smaller screen, where a stored position inside 0..1000 x 0..700 is off it.
TEST(RecorderUtil, FitStoredFrameOnASmallScreen)
{
    const CRect screen(0, 0, 800, 600);
    const FitCase cases[] = {
        {100, 100, 310, 250, 100, 100, 310, 250},
        {900, 650, 310, 250, 480, 560, 310, 250},
        {100, 100, 2000, 2000, 0, 100, 790, 500},
        {-30, 100, 20, 20, 0, 100, 50, 60},
    };
    for (const FitCase& c : cases) {
        int x = c.x, y = c.y, w = c.w, h = c.h;
        FitStoredFrame(x, y, w, h, 50, 40, 60, screen, screen);
        EXPECT_EQ(c.ex, x) << c.x << "," << c.y;
        EXPECT_EQ(c.ey, y);
        EXPECT_EQ(c.ew, w);
        EXPECT_EQ(c.eh, h);
    }
}

struct ScaleCase { RECT in; BOOL win10; float s; RECT out; };

TEST(DisplayScale, ConversionTable)
{
    const ScaleCase cases[] = {
        {{100, 200, 500, 400}, TRUE, 1.25f, {126, 251, 624, 499}},
        {{100, 200, 500, 400}, TRUE, 1.0f, {100, 200, 500, 400}},
        {{100, 200, 500, 400}, TRUE, 1.000001f, {100, 200, 500, 400}},
        {{100, 200, 500, 400}, FALSE, 1.25f, {100, 200, 500, 400}},
        {{100, 200, 500, 400}, TRUE, 0.0f, {100, 200, 500, 400}},   // unreadable display mode
        {{100, 200, 500, 400}, TRUE, -2.0f, {100, 200, 500, 400}},
        {{0, 0, 10, 10}, TRUE, 2.0f, {1, 1, 19, 19}},
    };
    for (const ScaleCase& c : cases) {
        CRect r = ScaleCaptureRect(c.in, c.win10, c.s);
        EXPECT_EQ(CRect(c.out), r) << c.s;
    }
}

TEST(RecorderUtil, FileHelpers)
{
    EXPECT_EQ("webp", U8(GetFileExtension(L"C:\\a.b\\x.webp")));
    EXPECT_EQ("", U8(GetFileExtension(L"C:\\noext")));
    EXPECT_EQ("", U8(GetFileExtension(L"trailing.")));
    EXPECT_EQ("gz", U8(GetFileExtension(L"a.tar.gz")));
    CTempDir dir(L"util");
    EXPECT_FLOAT_EQ(0.0f, GetFileSizeKB(dir.File(L"missing.bin")));
    HANDLE h = ::CreateFileW(dir.File(L"x.bin"), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    char buf[1536] = {0};
    DWORD n;
    ::WriteFile(h, buf, sizeof(buf), &n, NULL);
    ::CloseHandle(h);
    EXPECT_FLOAT_EQ(1.5f, GetFileSizeKB(dir.File(L"x.bin")));
}

// A new recording drops the captions of the frames it replaces once it has stopped.
TEST_F(RecordingWindowTest, CaptionsAreEmptiedWhenARecordingStops)
{
    Open();
    EmptyCaptionList();
    for (int i = 0; i < 2; i++) {
        CAPTION* c = new CAPTION;
        c->SetText(L"字幕");
        AddCaption(c);
    }
    m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nFrameCount >= 1; }, 5000));
    EXPECT_EQ(2, (int)theCaptionList.GetCount());  // kept while recording
    m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nState == 2; }, 5000));
    EXPECT_EQ(0, (int)theCaptionList.GetCount());
}

TEST_F(RecordingWindowTest, BlinkPhasesFollowRecordedTime)
{
    Ini(L"Param", L"Rate1", L"20");
    Open();
    m_dlg->m_nState = 1;
    for (int n = 1; n <= 17; n++) {
        m_dlg->SendMessage(UM_FRAME_CAPTURED, 0, n);
        bool on = (n >= 1 && n <= 5) || (n >= 12 && n <= 17);
        EXPECT_EQ(on ? 1 : 0, m_dlg->m_bBlink) << n;
        EXPECT_EQ(n, m_dlg->m_nFrameCount);
    }
    m_dlg->m_nState = 0;
}

// A frame report repaints the bottom panel's counts; the frame and its side panels only when the
// blink turns (20 fps: on from frame 1 to 5, off from 6).
TEST_F(RecordingWindowTest, FrameReportRepaintsOnlyWhatChanged)
{
    Ini(L"Param", L"Rate1", L"20");
    Open();
    m_dlg->m_nState = 1;
    CWnd* const windows[] = {m_dlg, m_dlg->m_pLeftDlg, m_dlg->m_pRightDlg, m_dlg->m_pBottomDlg};
    auto painted = [&] {
        for (CWnd* w : windows) w->UpdateWindow();
    };
    auto invalid = [&](CWnd* w) { return ::GetUpdateRect(w->m_hWnd, NULL, FALSE) != FALSE; };
    const struct {
        int frame;
        bool all;  // the blink turned
    } cases[] = {{1, true}, {2, false}, {5, false}, {6, true}, {7, false}};
    for (const auto& c : cases) {
        painted();
        m_dlg->SendMessage(UM_FRAME_CAPTURED, 0, c.frame);
        EXPECT_EQ(c.all, invalid(m_dlg)) << c.frame;
        EXPECT_EQ(c.all, invalid(m_dlg->m_pLeftDlg)) << c.frame;
        EXPECT_EQ(c.all, invalid(m_dlg->m_pRightDlg)) << c.frame;
        CRect rc, all;
        ASSERT_TRUE(::GetUpdateRect(m_dlg->m_pBottomDlg->m_hWnd, &rc, FALSE)) << c.frame;
        m_dlg->m_pBottomDlg->GetClientRect(&all);
        if (!c.all) EXPECT_LT(rc.Width(), all.Width() / 2) << c.frame << ": the counts, not the panel";
    }
    painted();
    m_dlg->m_nState = 0;
}

TEST_F(RecordingWindowTest, StartAndStopRecordTheHole)
{
    Ini(L"Param", L"Rate1", L"10");
    Open();
    CString text;
    m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
    EXPECT_EQ(1, m_dlg->m_nState);
    m_dlg->m_btnStart.GetWindowText(text);
    EXPECT_EQ("停止", U8(text));
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nFrameCount >= 3; }, 5000));
    m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
    m_dlg->m_btnStart.GetWindowText(text);
    EXPECT_EQ("开始", U8(text));
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nState == 2; }, 5000));
    EXPECT_GE(m_dlg->m_gifThread.GetFrameCount(), 3);
    CxImage* img = m_dlg->m_gifThread.GetFrameImage(1);
    ASSERT_TRUE(img != NULL);
    EXPECT_EQ((DWORD)m_dlg->m_rcCaptureArea.Width(), img->GetWidth());
    EXPECT_EQ((DWORD)m_dlg->m_rcCaptureArea.Height(), img->GetHeight());
    // each frame lasts until the next one was taken, the last one a period; together they
    // make the length the panel shows
    const int n = m_dlg->m_gifThread.GetFrameCount();
    EXPECT_EQ(10, m_dlg->m_gifThread.GetFrame(n)->delay);
    int total = 0;
    for (int i = 1; i <= n; i++) total += m_dlg->m_gifThread.GetFrame(i)->delay;
    EXPECT_EQ(m_dlg->m_nFramesLength, total);
}

// A window that changes colour on every timer tick, to be recorded through the hole.
class CBlinkingWnd : public CWnd {
public:
    BOOL Open(const CRect& rc)
    {
        if (!CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"behind", WS_POPUP | WS_VISIBLE, rc.left, rc.top,
                      rc.Width(), rc.Height(), NULL, NULL))
            return FALSE;
        SetTimer(1, 30, NULL);
        return TRUE;
    }
protected:
    int m_n = 0;
    void OnTimer(UINT_PTR) { m_n++; Invalidate(FALSE); }
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint()
    {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB((m_n * 40) & 255, (m_n * 90) & 255, 128));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBlinkingWnd, CWnd)
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

// Record, Generate during the recording, accept the size dialog: the result is written and previewed.
TEST_F(RecordingWindowTest, GenerateDuringARecordingEncodesOnceStopped)
{
    Ini(L"Param", L"Rate1", L"10");
    Open();
    theApp.m_fOutputScale = 1.0f;
    CBlinkingWnd behind;
    ASSERT_TRUE(behind.Open(m_dlg->m_rcCaptureArea));
    m_dlg->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nFrameCount >= 3; }, 5000));
    CDialogAnswerer answer(IDOK);
    m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_GENERATE, BN_CLICKED), 0);
    EXPECT_EQ(0, answer.Count());  // the size dialog waits for the stop report
    ASSERT_TRUE(PumpUntil([&] { return answer.Count() == 1 && m_dlg->m_nState == 2 && !m_dlg->m_strResultFile.IsEmpty(); }, 20000));
    EXPECT_EQ("调整输出尺寸（建议800x800以内）", answer.Dialogs()[0].title);
    CString result = m_dlg->m_strResultFile;
    CString name = result.Mid(result.ReverseFind('\\') + 1);
    EXPECT_EQ(13, name.GetLength());  // eight digits and ".webp"
    std::string bytes = ReadFileBytes(result);
    ASSERT_FALSE(bytes.empty());
    WebPData data = {(const uint8_t*)bytes.data(), bytes.size()};
    WebPDemuxer* demux = WebPDemux(&data);
    ASSERT_TRUE(demux != NULL);
    int w = m_dlg->m_rcCaptureArea.Width() & ~3, h = m_dlg->m_rcCaptureArea.Height() & ~3;
    EXPECT_EQ((uint32_t)w, WebPDemuxGetI(demux, WEBP_FF_CANVAS_WIDTH));
    EXPECT_EQ((uint32_t)h, WebPDemuxGetI(demux, WEBP_FF_CANVAS_HEIGHT));
    // identical frames may be merged by the encoder, but the play time is every frame's delay
    int total = 0, expected = 0;
    WebPIterator it;
    if (WebPDemuxGetFrame(demux, 1, &it)) {
        do total += it.duration; while (WebPDemuxNextFrame(&it));
        WebPDemuxReleaseIterator(&it);
    }
    for (int i = 1; i <= m_dlg->m_gifThread.GetFrameCount(); i++) expected += m_dlg->m_gifThread.GetFrame(i)->delay * 10;
    if (WebPDemuxGetI(demux, WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG) {
        EXPECT_EQ(expected, total);
    } else {
        // A busy machine may not have repainted the window behind between the captures: frames
        // all alike are written as one still picture.
        const CxImage* first = m_dlg->m_gifThread.GetFrameImage(1);
        for (int i = 2; i <= m_dlg->m_gifThread.GetFrameCount(); i++) {
            const CxImage* img = m_dlg->m_gifThread.GetFrameImage(i);
            ASSERT_EQ(first->GetSize(), img->GetSize());
            EXPECT_EQ(0, memcmp(first->GetBits(), img->GetBits(), first->GetEffWidth() * first->GetHeight())) << i;
        }
    }
    WebPDemuxDelete(demux);
    EXPECT_TRUE(m_dlg->m_pPreviewDlg->IsWindowVisible());
    CString title;
    m_dlg->m_pPreviewDlg->GetWindowText(title);
    CString dims;
    dims.Format(L"%dX%d", w, h);
    EXPECT_NE(std::string::npos, U8(title).find(U8(dims)));
    // A new recording hides the preview; closing deletes the result.
    m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
    EXPECT_FALSE(m_dlg->m_pPreviewDlg->IsWindowVisible());
    m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nState == 2; }, 5000));
    m_dlg->OnCancel();
    EXPECT_FALSE(FileExists(result));
}

TEST_F(RecordingWindowTest, FailedEncodeKeepsTheFramesAndSaysSo)
{
    Open();
    // frames that all are excluded: nothing to encode
    for (int i = 0; i < 3; i++) {
        CxFrame* f = new CxFrame;
        f->image = new CxImage;
        f->image->Create(40, 40, 24);
        f->image->SetFlags(0, false);
        f->delay = 5;
        m_dlg->m_gifThread.m_frames.Add(f);
    }
    m_dlg->m_nState = 2;
    CDialogAnswerer answer(IDOK);
    m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_GENERATE, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return answer.Count() == 2; }, 20000));
    EXPECT_EQ("生成WebP失败：没有可输出的帧，或无法写入临时文件。", answer.Dialogs()[1].text);
    EXPECT_EQ(2, m_dlg->m_nState);
    EXPECT_EQ(3, m_dlg->m_gifThread.GetFrameCount());
    EXPECT_TRUE(m_dlg->m_strResultFile.IsEmpty());
    EXPECT_FALSE(m_dlg->m_pPreviewDlg->IsWindowVisible());
}

TEST_F(RecordingWindowTest, GenerateNeedsFrames)
{
    Open();
    m_dlg->m_nState = 2;  // says it has frames, but the store is empty
    CDialogAnswerer answer(IDOK);
    m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_GENERATE, BN_CLICKED), 0);
    PumpFor(200);
    EXPECT_EQ(0, answer.Count());
    EXPECT_EQ(2, m_dlg->m_nState);
}

TEST_F(RecordingWindowTest, CloseIsRefusedWhileEncoding)
{
    CefMainArgs args(::GetModuleHandleW(NULL));
    CefSettings settings;
    ASSERT_TRUE(CefInitialize(args, settings, NULL, NULL));
    int shutdowns = CefShutdownCount();
    Open();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_pPreviewDlg->m_client->GetBrowser() != NULL; }, 5000));
    m_dlg->m_nState = 3;
    {
        CDialogAnswerer answer(IDOK);
        m_dlg->SendMessage(WM_CLOSE);
        PumpFor(200);
        ASSERT_EQ(1, answer.Count());
        EXPECT_EQ("正在生成GIF，请稍等..", answer.Dialogs()[0].text);
    }
    EXPECT_TRUE(m_dlg->IsWindowVisible());
    EXPECT_TRUE(CefIsInitialized());  // the preview still needs the browser
    EXPECT_EQ("", U8(IniValue(L"POS", L"WndPosEmptyWidth")));  // nothing written
    m_dlg->m_nState = 2;
    m_dlg->SendMessage(WM_CLOSE);
    PumpFor(100);
    EXPECT_FALSE(m_dlg->IsWindowVisible());
    EXPECT_EQ(std::to_string(DefaultWidth()), U8(IniValue(L"POS", L"WndPosEmptyWidth")));
    // The library goes once, when the windows are destroyed and the preview's browser is closed.
    EXPECT_TRUE(CefIsInitialized());
    m_dlg->DestroyWindow();
    EXPECT_FALSE(CefIsInitialized());
    EXPECT_EQ(shutdowns + 1, CefShutdownCount());
    CefShutdown();  // as the application's exit does: nothing more happens
    EXPECT_EQ(shutdowns + 1, CefShutdownCount());
}

TEST_F(RecordingWindowTest, TopBarDrags)
{
    Open();
    CRect W = Rect(m_dlg);
    CRect C = m_dlg->m_rcCaptureArea;
    // top edge up by 40: the hole grows at the top, its bottom stays
    Drag(m_dlg, CPoint(W.Width() / 2, 1), CPoint(W.left + W.Width() / 2, W.top - 40));
    CRect W2 = Rect(m_dlg);
    EXPECT_EQ(W.top - 40, W2.top);
    EXPECT_EQ(W.Height(), W2.Height());
    EXPECT_EQ(C.bottom, m_dlg->m_rcCaptureArea.bottom);
    EXPECT_EQ(C.Height() + 40, m_dlg->m_rcCaptureArea.Height());
    // left edge to a 59-pixel bar: refused
    W = Rect(m_dlg);
    Drag(m_dlg, CPoint(1, W.Height() / 2), CPoint(W.right - 59, W.top + W.Height() / 2));
    EXPECT_EQ(W, Rect(m_dlg));
    // to exactly 60: accepted
    Drag(m_dlg, CPoint(1, W.Height() / 2), CPoint(W.right - 60, W.top + W.Height() / 2));
    EXPECT_EQ(60, Rect(m_dlg).Width());
    EXPECT_EQ(50, m_dlg->m_rcCaptureArea.Width());
    // a plain drag moves everything by the pointer's offset
    W = Rect(m_dlg);
    CRect B = Rect(m_dlg->m_pBottomDlg);
    Drag(m_dlg, CPoint(20, 10), CPoint(W.left + 20 + 33, W.top + 10 + 17));
    EXPECT_EQ(W.left + 33, Rect(m_dlg).left);
    EXPECT_EQ(W.top + 17, Rect(m_dlg).top);
    EXPECT_EQ(B.left + 33, Rect(m_dlg->m_pBottomDlg).left);
    EXPECT_EQ(B.top + 17, Rect(m_dlg->m_pBottomDlg).top);
    // no drags while recording
    m_dlg->m_nState = 1;
    W = Rect(m_dlg);
    Drag(m_dlg, CPoint(20, 10), CPoint(W.left + 80, W.top + 60));
    EXPECT_EQ(W, Rect(m_dlg));
    m_dlg->m_nState = 0;
}

// A drag of the top bar in posted moves, on the screen and past its left edge: after each move the
// three panels frame the hole under the bar at once, and moving them activates none of them.
TEST_F(RecordingWindowTest, PanelsFollowAPostedDragPastTheLeftEdge)
{
    Open();
    m_dlg->SetActiveWindow();
    PumpFor(50);
    ASSERT_EQ(m_dlg->m_hWnd, ::GetActiveWindow());
    const CRect W0 = Rect(m_dlg);
    const CPoint anchor(150, 10);
    CPoint s = anchor;
    m_dlg->ClientToScreen(&s);
    ::SetCursorPos(s.x, s.y);
    m_dlg->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(anchor.x, anchor.y));
    const int h = m_dlg->m_rcCaptureArea.Height();
    for (int x : {s.x - 40, s.x - 120, 100, 30, 0, 60}) {
        SCOPED_TRACE(x);
        ::SetCursorPos(x, s.y);
        CPoint c(x, s.y);
        m_dlg->ScreenToClient(&c);
        m_dlg->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.x, c.y));
        PumpUntil([&] { return Rect(m_dlg).left == x - anchor.x; }, 2000);
        const CRect W = Rect(m_dlg);
        EXPECT_EQ(CRect(x - anchor.x, W0.top, x - anchor.x + W0.Width(), W0.bottom), W);
        EXPECT_EQ(CRect(W.left, W.bottom, W.left + 5, W.bottom + h), Rect(m_dlg->m_pLeftDlg));
        EXPECT_EQ(CRect(W.right - 5, W.bottom, W.right, W.bottom + h), Rect(m_dlg->m_pRightDlg));
        EXPECT_EQ(CRect(W.left, W.bottom + h, W.right, W.bottom + h + 40), Rect(m_dlg->m_pBottomDlg));
        EXPECT_EQ(CRect(W.left + 5, W.bottom, W.right - 5, W.bottom + h), m_dlg->m_rcCaptureArea);
        EXPECT_EQ(m_dlg->m_hWnd, ::GetActiveWindow());
    }
    m_dlg->PostMessage(WM_LBUTTONUP, 0, 0);
    PumpFor(50);
}

TEST_F(RecordingWindowTest, PanelDrags)
{
    Open();
    CRect W = Rect(m_dlg);
    CBottomDialog* bottom = m_dlg->m_pBottomDlg;
    CRect B = Rect(bottom);
    // bottom edge to 50 below the top bar (h = 10 after the fixed 40): refused
    Drag(bottom, CPoint(B.Width() / 2, B.Height() - 1), CPoint(W.left + 100, W.bottom + 50));
    EXPECT_EQ(250, m_dlg->m_rcCaptureArea.Height());
    // bottom edge lower: the hole's height is the pointer's distance minus 40
    Drag(bottom, CPoint(B.Width() / 2, B.Height() - 1), CPoint(W.left + 100, W.bottom + 300));
    EXPECT_EQ(260, m_dlg->m_rcCaptureArea.Height());
    EXPECT_EQ(W, Rect(m_dlg));  // the top bar keeps its place
    // bottom-right corner widens the bar
    B = Rect(bottom);
    Drag(bottom, CPoint(B.Width() - 2, B.Height() - 2), CPoint(W.right + 50, W.bottom + 200));
    EXPECT_EQ(W.Width() + 50, Rect(m_dlg).Width());
    EXPECT_EQ(160, m_dlg->m_rcCaptureArea.Height());
    // a press outside every zone captures nothing
    B = Rect(bottom);
    bottom->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(B.Width() / 2, 5));
    EXPECT_NE(bottom->m_hWnd, ::GetCapture());
    bottom->SendMessage(WM_LBUTTONUP, 0, 0);
    // the right panel moves the right edge
    W = Rect(m_dlg);
    Drag(m_dlg->m_pRightDlg, CPoint(2, 50), CPoint(W.right - 30, W.bottom + 50));
    EXPECT_EQ(W.Width() - 30, Rect(m_dlg).Width());
    EXPECT_EQ(Rect(m_dlg).right - 5, Rect(m_dlg->m_pRightDlg).left);
}

TEST_F(RecordingWindowTest, BottomPanelTexts)
{
    Ini(L"Param", L"Rate1", L"20");
    Open();
    CBottomDialog::Text t[4];
    CBottomDialog* b = m_dlg->m_pBottomDlg;
    CRect C = m_dlg->m_rcCaptureArea;
    m_dlg->m_nState = 0;
    ASSERT_EQ(2, b->GetTexts(t, 320, 40));
    CString pos;
    pos.Format(L"Top Left: %d, %d", C.top, C.left);
    EXPECT_EQ(U8(pos), U8(t[0].text));
    EXPECT_EQ("Size: " + std::to_string(DefaultWidth()) + "*250", U8(t[1].text));
    EXPECT_EQ(CRect(200, 0, 320, 20), t[0].rc);
    EXPECT_EQ(CRect(200, 20, 320, 40), t[1].rc);

    m_dlg->m_nState = 1;
    m_dlg->m_nFrameCount = 57;
    m_dlg->m_nFramesLength = 431;  // 57 frames that took 4.31 s, not the 2.85 s of 20 a second
    ASSERT_EQ(2, b->GetTexts(t, 320, 40));
    EXPECT_EQ("57 Frames", U8(t[0].text));
    EXPECT_EQ("4.3 Secs ", U8(t[1].text));
    EXPECT_EQ(0x00630000u, t[0].clr);

    m_dlg->m_nState = 2;
    EXPECT_EQ(4, b->GetTexts(t, 320, 40));
    EXPECT_EQ("57 Frames", U8(t[2].text));
    EXPECT_EQ(0u, t[2].clr);
    EXPECT_EQ(2, b->GetTexts(t, 200, 40));  // 200 pixels or less: no frame texts

    m_dlg->m_nState = 3;
    b->m_nPercent = 40;
    ASSERT_EQ(1, b->GetTexts(t, 320, 40));
    EXPECT_EQ("Creating: 40%", U8(t[0].text));
    EXPECT_EQ(700, t[0].weight);
    EXPECT_EQ(7, t[0].rc.left);
    m_dlg->m_nState = 2;
}

// What goes through the program's file-writing seams: the bytes, and the files written out.
struct WriteCount {
    ULONGLONG bytes;
    int files;
};
WriteCount g_written;

BOOL WINAPI CountedWrite(HANDLE h, LPCVOID p, DWORD n, LPDWORD done, LPOVERLAPPED o)
{
    const BOOL ok = ::WriteFile(h, p, n, done, o);
    if (ok && done) g_written.bytes += *done;
    return ok;
}

BOOL WINAPI CountedFlush(HANDLE h)
{
    g_written.files++;
    return ::FlushFileBuffers(h);
}

// The writes counted when each of two windows was first hidden (files -1: not hidden yet).
HWND g_hHideWatched[2];
WriteCount g_writtenAtHide[2];

LRESULT CALLBACK NoteHide(int code, WPARAM w, LPARAM l)
{
    const CWPSTRUCT* m = (const CWPSTRUCT*)l;
    if (code == HC_ACTION && m->message == WM_WINDOWPOSCHANGED &&
        (((const WINDOWPOS*)m->lParam)->flags & SWP_HIDEWINDOW))
        for (int i = 0; i < 2; i++)
            if (m->hwnd == g_hHideWatched[i] && g_writtenAtHide[i].files < 0) g_writtenAtHide[i] = g_written;
    return ::CallNextHookEx(NULL, code, w, l);
}

// A 10 MB settings file, most of it others' sections, with numbers the program cannot use as they
// are: closing writes it in one go, keeps every foreign line and writes each key as used.
TEST_F(RecordingWindowTest, ClosingWithAHugeHostileSettingsFile)
{
    struct Key { const char* name; const char* stored; const char* written; };
    const Key param[] = {
        {"Rate1", "4294967276", "1"}, {"Rate2", "99999", "100"}, {"Mouse", "4294967276", "1"},
        {"ExpandFont", "99", "3"}, {"DEFAULT_FONTSIZE", "4294967276", "1"}, {"DEFAULT_FONT_BK_STYLE", "7", "2"},
        {"TxtLogoPos", "-1", "0"}, {"ImgLogoPos", "4", "0"}, {"LogoFont", "0", "1"}, {"ImgLogoSize", "-5", "20"},
        {"TopWnd", "0", "0"}, {"Last10", "77", "1"}, {"DEFAULT_FONTCOLOR", "#ffff00", "#FFFF00"},
    };
    std::string head = "; kept by another program\r\n[Param]\r\nForeign=kept\r\n";
    for (const Key& k : param) head += std::string(k.name) + "=" + k.stored + "\r\n";
    head += "[POS]\r\nWndPosLeft=4294967276\r\nWndPosTop=-20\r\nWndPosEmptyWidth=4294967276\r\nWndPosEmptyHeight=-20\r\n";
    std::string foreign;
    const std::string value(600, 'v');
    for (int i = 0; foreign.size() < 10 * 1024 * 1024; i++) {
        foreign += "[Foreign" + std::to_string(i) + "]\r\n";
        for (int k = 0; k < 4; k++) foreign += "k" + std::to_string(k) + "=" + value + "\r\n";
    }
    {
        HANDLE h = ::CreateFileW(m_dir.File(L"brislowe.ini"), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD done = 0;
        const std::string all = head + foreign;
        ASSERT_TRUE(::WriteFile(h, all.data(), (DWORD)all.size(), &done, NULL));
        ::CloseHandle(h);
    }
    Open();
    EXPECT_FLOAT_EQ(2.0f, theUIScale);  // ExpandFont 3
    const int width = m_dlg->m_rcCaptureArea.Width();
    g_written = WriteCount{0, 0};
    g_hHideWatched[0] = m_dlg->m_hWnd;
    g_hHideWatched[1] = m_dlg->m_pBottomDlg->m_hWnd;
    g_writtenAtHide[0] = g_writtenAtHide[1] = WriteCount{0, -1};
    g_pfnWriteFileBytes = CountedWrite;
    g_pfnFlushFileBytes = CountedFlush;
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, NoteHide, NULL, ::GetCurrentThreadId());
    LARGE_INTEGER f, t0, t1;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&t0);
    m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_CLOSE, BN_CLICKED), (LPARAM)m_dlg->m_btnClose.m_hWnd);
    const bool closed = PumpUntil([&] { return m_dlg->m_gifThread.GetThreadId() == 0; }, 120000);
    ::QueryPerformanceCounter(&t1);
    ::UnhookWindowsHookEx(hook);
    g_pfnWriteFileBytes = ::WriteFile;
    g_pfnFlushFileBytes = ::FlushFileBuffers;
    ASSERT_TRUE(closed);
    printf("closing with a %u-byte settings file: %.0f ms\n", (unsigned)(head.size() + foreign.size()),
           (double)(t1.QuadPart - t0.QuadPart) * 1000.0 / f.QuadPart);

    const std::string raw = ReadFileBytes(m_dir.File(L"brislowe.ini"));
    // Written in one go: one file written out, its bytes once (each key written on its own
    // wrote the whole file again, half a minute for this one).
    EXPECT_EQ(1, g_written.files);
    EXPECT_EQ(raw.size(), g_written.bytes);
    // The frame and its panel went before the settings were written.
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i ? "the bottom panel" : "the frame");
        EXPECT_EQ(0, g_writtenAtHide[i].files);
        EXPECT_EQ(0u, g_writtenAtHide[i].bytes);
    }
    EXPECT_EQ(0, raw.find("; kept by another program\r\n[Param]\r\nForeign=kept\r\n"));
    EXPECT_EQ(raw.size() - foreign.size(), raw.rfind(foreign)) << "the foreign sections, byte for byte, at the end";
    for (const Key& k : param) {
        CString name(k.name);
        EXPECT_EQ(k.written, U8(IniValue(L"Param", name))) << k.name;
    }
    CString w;
    w.Format(L"%d", width);
    EXPECT_EQ("100", U8(IniValue(L"POS", L"WndPosLeft")));  // where the window was: the fall-back place
    EXPECT_EQ("100", U8(IniValue(L"POS", L"WndPosTop")));
    EXPECT_EQ(U8(w), U8(IniValue(L"POS", L"WndPosEmptyWidth")));
    EXPECT_EQ("60", U8(IniValue(L"POS", L"WndPosEmptyHeight")));
    EXPECT_EQ("Verdana", U8(IniValue(L"Param", L"DEFAULT_FONTNAME")));  // keys it lacked are added
}

// At every text size the panel's texts keep apart and each is drawn whole inside its rectangle
// and between the panel's green strips, in every state, for frames from the narrowest a drag
// leaves (60 pixels) up, with long numbers; a text with room to spare is shown.
TEST_F(RecordingWindowTest, BottomPanelTextsKeepApartAndWholeAtEveryTextSize)
{
    const int kStrip = 5;
    Ini(L"Param", L"Rate1", L"20");
    for (int expand : {1, 2, 3}) {
        CString v;
        v.Format(L"%d", expand);
        Ini(L"Param", L"ExpandFont", v);
        Open();
        CBottomDialog* b = m_dlg->m_pBottomDlg;
        const int ch = (int)(40 * theUIScale);
        const CRect area = m_dlg->m_rcCaptureArea;
        SeedFrames({123456});  // the frames play 1234.6 seconds
        for (int cw : {60, 80, 100, 120, 160, 200, 201, 260, 320, 420, 640}) {
            m_dlg->m_rcCaptureArea = CRect(1005, 705, 1005 + cw - 10, 705 + 1000);
            m_dlg->m_nFrameCount = 1234;
            m_dlg->m_nFramesLength = 123456;  // and so long the recording, while it runs
            b->m_nPercent = 100;
            for (int state : {0, 1, 2, 3}) {
                SCOPED_TRACE(testing::Message() << "scale " << theUIScale << ", width " << cw << ", state " << state);
                m_dlg->m_nState = state;
                CBottomDialog::Text t[4], wide[4];
                const int n = b->GetTexts(t, cw, ch);
                const int nWide = b->GetTexts(wide, 2000, ch);
                for (int i = 0; i < nWide; i++) {
                    // Room to spare: its width, both strips and a margin.
                    if (CBottomDialog::TextBox(wide[i]).Width() + 2 * kStrip + 8 > cw) continue;
                    if (state == 2 && i >= 2) continue;  // the frame texts, beside the position ones
                    bool shown = false;
                    for (int j = 0; j < n; j++) shown = shown || t[j].text == wide[i].text;
                    EXPECT_TRUE(shown) << U8(wide[i].text) << " is left out";
                }
                CRect box[4];
                for (int i = 0; i < n; i++) {
                    box[i] = CBottomDialog::TextBox(t[i]);
                    EXPECT_GT(box[i].Width(), 0) << U8(t[i].text);
                    CRect in;
                    in.IntersectRect(&box[i], &t[i].rc);
                    EXPECT_EQ(box[i], in) << U8(t[i].text) << " is cut by its rectangle";
                    EXPECT_LE(box[i].right, cw - kStrip) << U8(t[i].text);
                    EXPECT_LE(box[i].bottom, ch) << U8(t[i].text);
                    EXPECT_GE(box[i].left, kStrip) << U8(t[i].text);
                }
                for (int i = 0; i < n; i++)
                    for (int j = i + 1; j < n; j++) {
                        CRect both;
                        EXPECT_FALSE(both.IntersectRect(&box[i], &box[j]))
                            << U8(t[i].text) << " over " << U8(t[j].text);
                    }
                // The frame texts are shown beside the position texts where they fit.
                if (state == 2 && cw >= 640) EXPECT_EQ(4, n);
            }
        }
        m_dlg->m_nState = 2;
        m_dlg->m_rcCaptureArea = area;
        Close();
    }
}

TEST_F(RecordingWindowTest, CloseStoresPositionAndSize)
{
    Open();
    m_dlg->MoveWindow(150, 120, 400, Rect(m_dlg).Height());
    m_dlg->SendMessage(UM_LAYOUT_BORDERS, 200, 0);
    m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_CLOSE, BN_CLICKED), (LPARAM)m_dlg->m_btnClose.m_hWnd);
    EXPECT_FALSE(m_dlg->IsWindowVisible());
    EXPECT_EQ("150", U8(IniValue(L"POS", L"WndPosLeft")));
    EXPECT_EQ("120", U8(IniValue(L"POS", L"WndPosTop")));
    EXPECT_EQ("390", U8(IniValue(L"POS", L"WndPosEmptyWidth")));
    EXPECT_EQ("200", U8(IniValue(L"POS", L"WndPosEmptyHeight")));
    EXPECT_EQ(0u, m_dlg->m_gifThread.GetThreadId());  // the capture thread ended
}

}  // namespace
