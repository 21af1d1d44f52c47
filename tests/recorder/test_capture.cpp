#include "win_gtest.h"
#include "Pump.h"
#include "GifThread.h"
#include "MemoryBudget.h"
#include <vector>

namespace {

// Receives the capture thread's reports.
class CReportSink : public CWnd {
public:
    int m_nCaptured = 0;       // last UM_FRAME_CAPTURED count
    int m_nLength = 0;         // and the recorded hundredths it reported
    int m_nCapturedMsgs = 0;
    int m_nStopped = 0;
    LPARAM m_nStopWhy = -1;    // the last UM_CAPTURE_STOPPED's lParam
    BOOL Open() { return CreateEx(0, AfxRegisterWndClass(0), L"sink", WS_POPUP, 0, 0, 1, 1, NULL, NULL); }
protected:
    LRESULT OnCaptured(WPARAM w, LPARAM l) { m_nCaptured = (int)l; m_nLength = (int)w; m_nCapturedMsgs++; return 0; }
    LRESULT OnStopped(WPARAM, LPARAM l) { m_nStopped++; m_nStopWhy = l; return 0; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReportSink, CWnd)
    ON_MESSAGE(UM_FRAME_CAPTURED, OnCaptured)
    ON_MESSAGE(UM_CAPTURE_STOPPED, OnStopped)
END_MESSAGE_MAP()

// A topmost window painted with a known pattern: a green top band (10 rows), then red on the
// left half and blue on the right half.
class CPatternWnd : public CWnd {
public:
    static const int W = 200, H = 150;
    BOOL Open(int x, int y)
    {
        return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, AfxRegisterWndClass(0, ::LoadCursorW(NULL, (LPCWSTR)IDC_ARROW)),
                        L"pattern", WS_POPUP | WS_VISIBLE, x, y, W, H, NULL, NULL);
    }
protected:
    void OnPaint()
    {
        CPaintDC dc(this);
        dc.FillSolidRect(0, 0, W, 10, RGB(0, 255, 0));
        dc.FillSolidRect(0, 10, W / 2, H - 10, RGB(255, 0, 0));
        dc.FillSolidRect(W / 2, 10, W - W / 2, H - 10, RGB(0, 0, 255));
    }
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPatternWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

const int PX = 300, PY = 200;  // where the pattern window sits

int TotalDelay(const CGifThread& t)
{
    int sum = 0;
    for (int i = 1; i <= t.GetFrameCount(); i++) sum += t.GetFrame(i)->delay;
    return sum;
}

// The pattern has reached the screen (under load the first paint can come late).
bool PatternOnScreen()
{
    HDC dc = ::GetDC(NULL);
    bool ok = ::GetPixel(dc, PX + 5, PY + 2) == RGB(0, 255, 0) && ::GetPixel(dc, PX + 10, PY + 100) == RGB(255, 0, 0) &&
              ::GetPixel(dc, PX + 190, PY + 100) == RGB(0, 0, 255);
    ::ReleaseDC(NULL, dc);
    return ok;
}

class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pattern.Open(PX, PY));
        m_pattern.UpdateWindow();
        PumpFor(300);
        for (int i = 0; i < 60 && !PatternOnScreen(); i++) PumpFor(50);
        ASSERT_TRUE(m_sink.Open());
        m_thread.SetNotifyWnd(m_sink.m_hWnd);
    }
    void TearDown() override
    {
        m_thread.Stop();
        m_sink.DestroyWindow();
        m_pattern.DestroyWindow();
    }
    CPatternWnd m_pattern;
    CReportSink m_sink;
    CGifThread m_thread;
};

RGBQUAD Pixel(CxImage* img, int x, int yFromTop) { return img->GetPixelColor(x, (int)img->GetHeight() - 1 - yFromTop); }

void ExpectColor(RGBQUAD c, int r, int g, int b, int tol = 2)
{
    EXPECT_NEAR(r, c.rgbRed, tol);
    EXPECT_NEAR(g, c.rgbGreen, tol);
    EXPECT_NEAR(b, c.rgbBlue, tol);
}

TEST_F(CaptureTest, OneFrameOfAKnownPattern)
{
    m_thread.SetCaptureRect(PX, PY, PX + CPatternWnd::W, PY + CPatternWnd::H, 0);
    m_thread.m_nFps = 15;
    ASSERT_TRUE(m_thread.CaptureFrame());
    ASSERT_EQ(1, m_thread.GetFrameCount());
    CxFrame* f = m_thread.GetFrame(1);
    ASSERT_TRUE(f && f->image);
    EXPECT_EQ(6, f->delay);  // (int)(100.0 / 15)
    CxImage* img = f->image;
    EXPECT_EQ((DWORD)CPatternWnd::W, img->GetWidth());
    EXPECT_EQ((DWORD)CPatternWnd::H, img->GetHeight());
    EXPECT_EQ(24, img->GetBpp());
    EXPECT_NE(0u, img->GetFlags());  // included
    ExpectColor(Pixel(img, 5, 2), 0, 255, 0);      // top band, counted from the top
    ExpectColor(Pixel(img, 10, 100), 255, 0, 0);   // left half
    ExpectColor(Pixel(img, 190, 100), 0, 0, 255);  // right half
    ExpectColor(Pixel(img, 99, 149), 255, 0, 0);
    ExpectColor(Pixel(img, 100, 149), 0, 0, 255);
}

TEST_F(CaptureTest, FrameStoreAccessorsAndRectRules)
{
    m_thread.SetCaptureRect(PX, PY, PX + 20, PY + 20, 0);
    ASSERT_TRUE(m_thread.CaptureFrame());
    ASSERT_TRUE(m_thread.CaptureFrame());
    EXPECT_EQ(NULL, m_thread.GetFrameImage(0));
    EXPECT_EQ(NULL, m_thread.GetFrameImage(3));
    EXPECT_TRUE(m_thread.GetFrameImage(2) != NULL);
    EXPECT_EQ(NULL, m_thread.GetFrame(-1));

    m_thread.SetCaptureRect(10, 20, 5, 30, 4);  // right < left: ignored, cursor mode too
    EXPECT_EQ(PX, m_thread.m_rcCapture.left);
    EXPECT_EQ(0, m_thread.m_nCursorMode);
    m_thread.SetCaptureRect(10, 20, 10, 20, 2);  // empty is accepted
    EXPECT_EQ(10, m_thread.m_rcCapture.right);
    EXPECT_EQ(2, m_thread.m_nCursorMode);
    // but a capture of nothing adds no frame
    EXPECT_FALSE(m_thread.CaptureFrame());
    EXPECT_EQ(2, m_thread.GetFrameCount());
    m_thread.ClearFrames();
    EXPECT_EQ(0, m_thread.GetFrameCount());
}

TEST_F(CaptureTest, CursorModeDrawsHighlightAndCursor)
{
    const int cx = PX + 150, cy = PY + 80;  // over the blue half
    ::SetCursorPos(cx, cy);
    PumpFor(200);
    m_thread.SetCaptureRect(PX, PY, PX + CPatternWnd::W, PY + CPatternWnd::H, 3);
    ASSERT_TRUE(m_thread.CaptureFrame());
    CxImage* img = m_thread.GetFrameImage(1);
    int x = cx - PX, y = cy - PY;
    // inside the 40x40 square but left of and below the cursor image: blue blended with cyan at 100/255
    RGBQUAD c = Pixel(img, x - 16, y + 16);
    ExpectColor(c, 0, (255 * 100) / 255, 255, 6);
    // outside the square: untouched
    ExpectColor(Pixel(img, x - 30, y + 30), 0, 0, 255);
    ExpectColor(Pixel(img, x + 25, y - 25), 0, 0, 255);

    // mode 1: the cursor alone, no square
    m_thread.SetCaptureRect(PX, PY, PX + CPatternWnd::W, PY + CPatternWnd::H, 1);
    ASSERT_TRUE(m_thread.CaptureFrame());
    ExpectColor(Pixel(m_thread.GetFrameImage(2), x - 16, y + 16), 0, 0, 255);
    // and something drawn near the cursor position
    int changed = 0;
    for (int dy = -10; dy < 20; dy++)
        for (int dx = -10; dx < 20; dx++) {
            RGBQUAD p = Pixel(m_thread.GetFrameImage(2), x + dx, y + dy);
            if (!(p.rgbRed == 0 && p.rgbGreen == 0 && p.rgbBlue == 255)) changed++;
        }
    EXPECT_GT(changed, 10);
}

TEST_F(CaptureTest, RecordingAtTheRate)
{
    ASSERT_TRUE(m_thread.Start());
    m_thread.SetCaptureRect(PX, PY, PX + 100, PY + 100, 0);
    // posted right after Start: the queue must already exist
    ASSERT_TRUE(m_thread.PostCommand(UM_CAPTURE_START, 0, 1000 / 25));
    PumpFor(1000);
    ASSERT_TRUE(m_thread.PostCommand(UM_CAPTURE_STOP));
    ASSERT_TRUE(PumpUntil([&] { return m_sink.m_nStopped == 1; }, 5000));
    EXPECT_EQ(25, m_thread.m_nFps);
    EXPECT_GE(m_sink.m_nCaptured, 15);
    EXPECT_LE(m_sink.m_nCaptured, 30);
    EXPECT_EQ(m_sink.m_nCaptured, m_thread.GetFrameCount());
    EXPECT_EQ(m_sink.m_nCaptured, m_sink.m_nCapturedMsgs);
    // the last frame shows for one period; all of them as long as the recording reported
    EXPECT_EQ(4, m_thread.GetFrame(m_thread.GetFrameCount())->delay);
    EXPECT_EQ(m_sink.m_nLength, TotalDelay(m_thread));
    // A new recording starts from an empty store.
    ASSERT_TRUE(m_thread.PostCommand(UM_CAPTURE_START, 0, 1000 / 5));
    ASSERT_TRUE(PumpUntil([&] { return m_sink.m_nCaptured == 1; }, 5000));
    m_thread.PostCommand(UM_CAPTURE_STOP);
    ASSERT_TRUE(PumpUntil([&] { return m_sink.m_nStopped == 2; }, 5000));
    EXPECT_LE(m_thread.GetFrameCount(), 3);
    EXPECT_EQ(20, m_thread.GetFrame(m_thread.GetFrameCount())->delay);
    EXPECT_EQ(m_sink.m_nLength, TotalDelay(m_thread));
}

// A capture thread whose every third capture takes 120 ms longer, as on a busy machine; it
// notes when each capture began, as the thread read its clock for it.
class CSlowCaptureThread : public CGifThread {
public:
    CSlowCaptureThread() { m_pfnNow = Now; }
    std::vector<LONGLONG> m_taken;
    BOOL CaptureFrame() override
    {
        m_taken.push_back(s_nLastNow);  // the reading just before the capture
        BOOL ok = CGifThread::CaptureFrame();
        if (m_taken.size() % 3 == 0) ::Sleep(120);
        return ok;
    }

private:
    // The real clock, its last reading kept (only the capture thread reads it).
    static LONGLONG s_nLastNow;
    static LONGLONG Now()
    {
        LARGE_INTEGER now;
        ::QueryPerformanceCounter(&now);
        return s_nLastNow = now.QuadPart;
    }
};
LONGLONG CSlowCaptureThread::s_nLastNow = 0;

TEST_F(CaptureTest, SlowCapturesPlayAsLongAsTheyTook)
{
    CSlowCaptureThread slow;
    slow.SetNotifyWnd(m_sink.m_hWnd);
    slow.SetCaptureRect(PX, PY, PX + 40, PY + 30, 0);
    ASSERT_TRUE(slow.Start());
    ASSERT_TRUE(slow.PostCommand(UM_CAPTURE_START, 0, 1000 / 25));
    PumpFor(1500);
    ASSERT_TRUE(slow.PostCommand(UM_CAPTURE_STOP));
    ASSERT_TRUE(PumpUntil([&] { return m_sink.m_nStopped == 1; }, 5000));
    const int n = slow.GetFrameCount();
    ASSERT_GE(n, 6);
    ASSERT_EQ((size_t)n, slow.m_taken.size());
    LARGE_INTEGER freq;
    ::QueryPerformanceFrequency(&freq);
    // the clock: first capture to the last one, and the last frame's period
    const double clockMs = (double)(slow.m_taken.back() - slow.m_taken.front()) * 1000.0 / freq.QuadPart + 40.0;
    EXPECT_NEAR(clockMs, TotalDelay(slow) * 10.0, 10.0) << n << " frames";
    EXPECT_EQ(m_sink.m_nLength, TotalDelay(slow));
    // a frame followed by a slow capture shows until the next one came
    for (int i = 3; i < n; i += 3) EXPECT_GE(slow.GetFrame(i)->delay, 12) << i;
    slow.Stop();
}

// A clock of the test's own: time moves only when the capture thread sleeps (or a capture
// says it took time).
LONGLONG g_nFakeMs;
LONGLONG g_nFakeStopMs;
bool g_bFakeStopPosted;
LONGLONG FakeNow()
{
    LARGE_INTEGER freq;
    ::QueryPerformanceFrequency(&freq);
    return g_nFakeMs * freq.QuadPart / 1000;
}
void StartFakeClock(LONGLONG stopMs)
{
    g_nFakeMs = 0;
    g_nFakeStopMs = stopMs;
    g_bFakeStopPosted = false;
}
// Moves the fake clock on (on the capture thread); once g_nFakeStopMs have passed it stops
// the recording.
void FakeSleep(DWORD ms)
{
    g_nFakeMs += ms;
    if (g_nFakeMs >= g_nFakeStopMs && !g_bFakeStopPosted) {
        g_bFakeStopPosted = true;
        ::PostThreadMessageW(::GetCurrentThreadId(), UM_CAPTURE_STOP, 0, 0);
    }
}

TEST_F(CaptureTest, FifteenFramesASecondForThreeSecondsPlayThreeSeconds)
{
    StartFakeClock(3000);
    m_thread.m_pfnNow = FakeNow;
    m_thread.m_pfnSleep = FakeSleep;
    m_thread.SetCaptureRect(PX, PY, PX + 8, PY + 8, 0);
    ASSERT_TRUE(m_thread.Start());
    ASSERT_TRUE(m_thread.PostCommand(UM_CAPTURE_START, 0, 1000 / 15));
    ASSERT_TRUE(PumpUntil([&] { return m_sink.m_nStopped == 1; }, 30000));
    EXPECT_EQ(45, m_thread.GetFrameCount());
    EXPECT_NEAR(300, TotalDelay(m_thread), 1);
    EXPECT_EQ(m_sink.m_nLength, TotalDelay(m_thread));
    // 6.67 hundredths a frame: sixes and sevens, the remainder carried
    for (int i = 1; i <= m_thread.GetFrameCount(); i++) {
        EXPECT_GE(m_thread.GetFrame(i)->delay, 6) << i;
        EXPECT_LE(m_thread.GetFrame(i)->delay, 7) << i;
    }
}

void NoSleep(DWORD) {}

// At a steady 25 frames a second, 300 captures keep the last 250.
TEST_F(CaptureTest, KeepLastTenSeconds)
{
    StartFakeClock(300 * 40);
    m_thread.m_pfnNow = FakeNow;
    m_thread.m_pfnSleep = FakeSleep;
    ASSERT_TRUE(m_thread.Start());
    m_thread.SetCaptureRect(PX, PY, PX + 8, PY + 8, 0);
    ASSERT_TRUE(m_thread.PostCommand(UM_CAPTURE_START, 1, 1000 / 25));
    ASSERT_TRUE(PumpUntil([&] { return m_sink.m_nStopped == 1; }, 60000));
    EXPECT_EQ(300, m_sink.m_nCaptured);
    EXPECT_EQ(m_sink.m_nCaptured, m_sink.m_nCapturedMsgs);
    EXPECT_EQ(250, m_thread.GetFrameCount());
    EXPECT_EQ(KEEP_LAST_HUNDREDTHS, TotalDelay(m_thread));
}

// A capture thread on the fake clock whose captures take the times of a busy machine, so
// that ticks are missed and frames last from two to eight periods.
class CBusyCaptureThread : public CGifThread {
public:
    int m_nCaptures = 0;
    std::vector<DWORD> m_takes = {70, 10, 150, 45, 300, 90, 20};  // ms each capture takes, in turn
    BOOL CaptureFrame() override
    {
        BOOL ok = CGifThread::CaptureFrame();
        FakeSleep(m_takes[m_nCaptures++ % m_takes.size()]);
        return ok;
    }
};

// A capture that ends after its period now and then costs no frame: the next one follows at
// once and the schedule holds. Captures slower than two periods take a frame each, one after
// the other, none made up later.
TEST_F(CaptureTest, ALateCaptureKeepsTheScheduleWithinAPeriod)
{
    const struct {
        std::vector<DWORD> takes;
        int frames;  // in three seconds at 25 frames a second
        int shortest;  // hundredths the frames but the last show at least
    } rows[] = {
        {{50, 10}, 75, 1},  // every other capture late by 10 ms
        {{10, 10, 10, 75}, 75, 1},  // one late by 35 ms in four
        {{100}, 30, 10},  // each two and a half periods: a frame each 100 ms
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.takes.back());
        CBusyCaptureThread busy;
        busy.m_takes = row.takes;
        busy.SetNotifyWnd(m_sink.m_hWnd);
        busy.SetCaptureRect(PX, PY, PX + 8, PY + 8, 0);
        StartFakeClock(3000);
        busy.m_pfnNow = FakeNow;
        busy.m_pfnSleep = FakeSleep;
        m_sink.m_nStopped = 0;
        ASSERT_TRUE(busy.Start());
        ASSERT_TRUE(busy.PostCommand(UM_CAPTURE_START, 0, 1000 / 25));
        ASSERT_TRUE(PumpUntil([&] { return m_sink.m_nStopped == 1; }, 60000));
        EXPECT_EQ(row.frames, busy.GetFrameCount());
        for (int i = 1; i < busy.GetFrameCount(); i++) EXPECT_GE(busy.GetFrame(i)->delay, row.shortest) << i;
        EXPECT_NEAR(300, TotalDelay(busy), 10);
        busy.Stop();
    }
}

// Frames that show longer than a period: the frames kept still play ten seconds, to within the
// oldest one (a count of rate x 10 frames would play about twice as long).
TEST_F(CaptureTest, KeepLastTenSecondsOfMissedTicks)
{
    CBusyCaptureThread busy;
    busy.SetNotifyWnd(m_sink.m_hWnd);
    busy.SetCaptureRect(PX, PY, PX + 8, PY + 8, 0);
    StartFakeClock(30000);
    busy.m_pfnNow = FakeNow;
    busy.m_pfnSleep = FakeSleep;
    ASSERT_TRUE(busy.Start());
    ASSERT_TRUE(busy.PostCommand(UM_CAPTURE_START, 1, 1000 / 25));
    ASSERT_TRUE(PumpUntil([&] { return m_sink.m_nStopped == 1; }, 60000));
    ASSERT_GE(m_sink.m_nCaptured, 250);
    const int n = busy.GetFrameCount(), total = TotalDelay(busy);
    ASSERT_GE(n, 2);
    EXPECT_LT(n, 250);
    EXPECT_GE(total, KEEP_LAST_HUNDREDTHS) << n << " frames";
    EXPECT_LT(total - busy.GetFrame(1)->delay, KEEP_LAST_HUNDREDTHS) << n << " frames";
    // the frames kept are the last ones: the newest shows its period
    EXPECT_EQ(4, busy.GetFrame(n)->delay);
    busy.Stop();
}

TEST_F(CaptureTest, NothingCountedWhenNoFrameCanBeMade)
{
    ASSERT_TRUE(m_thread.Start());
    m_thread.SetCaptureRect(PX, PY, PX, PY + 50, 0);  // zero width
    ASSERT_TRUE(m_thread.PostCommand(UM_CAPTURE_START, 0, 1000 / 25));
    PumpFor(300);
    m_thread.PostCommand(UM_CAPTURE_STOP);
    ASSERT_TRUE(PumpUntil([&] { return m_sink.m_nStopped == 1; }, 5000));
    EXPECT_EQ(0, m_sink.m_nCapturedMsgs);
    EXPECT_EQ(0, m_thread.GetFrameCount());
}

TEST_F(CaptureTest, StopWhenIdleAndStopTwice)
{
    ASSERT_TRUE(m_thread.Start());
    DWORD tid = m_thread.GetThreadId();
    EXPECT_NE(0u, tid);
    ASSERT_TRUE(m_thread.PostCommand(UM_CAPTURE_STOP));
    ASSERT_TRUE(PumpUntil([&] { return m_sink.m_nStopped == 1; }, 5000));
    EXPECT_EQ(0, m_sink.m_nCapturedMsgs);
    m_thread.SetCaptureRect(PX, PY, PX + 10, PY + 10, 0);
    m_thread.CaptureFrame();  // frames left in the store are freed by the worker when it ends
    m_thread.Stop();
    EXPECT_EQ(0u, m_thread.GetThreadId());
    EXPECT_EQ(NULL, m_thread.m_hThread);
    EXPECT_EQ(0, m_thread.GetFrameCount());
    m_thread.Stop();  // nothing to do
    EXPECT_FALSE(m_thread.PostCommand(UM_CAPTURE_STOP));
}

// A recording that stopped itself at the memory budget says so once; a stop asked for just
// after (the user's Stop or Generate crossing it) gets no second report. The next recording
// reports its own stop.
TEST_F(CaptureTest, BudgetStopIsReportedOnceEvenWhenAStopCrossesIt)
{
    m_thread.m_pfnSleep = NoSleep;
    ASSERT_TRUE(m_thread.Start());
    m_thread.SetCaptureRect(PX, PY, PX + 40, PY + 30, 0);
    {
        // Three frames and the bitmap, with what a stop leaves free.
        CBudgetCap cap(CGifThread::FrameStoreBytes(40, 30) * 3 + 40 * 30 * 4 +
                       m_thread.StopKeepsBytes(m_thread.m_fRecordScale, 3));
        ASSERT_TRUE(m_thread.PostCommand(UM_CAPTURE_START, 0, 1000 / 25));
        ASSERT_TRUE(PumpUntil([&] { return m_sink.m_nStopped == 1; }, 10000));
        EXPECT_EQ(CAPTURE_STOPPED_BUDGET, m_sink.m_nStopWhy);
        EXPECT_EQ(3, m_thread.GetFrameCount());
        ASSERT_TRUE(m_thread.PostCommand(UM_CAPTURE_STOP));
        ASSERT_TRUE(m_thread.PostCommand(UM_CAPTURE_STOP));
        PumpFor(300);
        EXPECT_EQ(1, m_sink.m_nStopped);
        EXPECT_EQ(3, m_thread.GetFrameCount());
    }
    const int msgs = m_sink.m_nCapturedMsgs;
    ASSERT_TRUE(m_thread.PostCommand(UM_CAPTURE_START, 0, 1000 / 25));
    ASSERT_TRUE(PumpUntil([&] { return m_sink.m_nCapturedMsgs > msgs; }, 5000));
    ASSERT_TRUE(m_thread.PostCommand(UM_CAPTURE_STOP));
    ASSERT_TRUE(PumpUntil([&] { return m_sink.m_nStopped == 2; }, 5000));
    EXPECT_EQ(0, m_sink.m_nStopWhy);
}

// A capture rectangle that runs past an edge of the screen: the part on the screen is the pattern,
// the rest black.
TEST_F(CaptureTest, HolePartlyOffTheScreen)
{
    const int sw = ::GetSystemMetrics(SM_CXVIRTUALSCREEN), sh = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    const int W = CPatternWnd::W, H = CPatternWnd::H;
    struct Case {
        const char* name;
        int wx, wy;              // where the pattern window goes
        RECT rc;                 // capture rectangle
        int onX, onY;            // a frame pixel on the screen
        int r, g, b;             // its pattern colour
        int offX, offY;          // a frame pixel off the screen
    } cases[] = {
        {"right", sw - 100, PY, {sw - 100, PY, sw + 20, PY + H}, 50, 50, 255, 0, 0, 110, 50},
        {"left", -100, PY, {-20, PY, 80, PY + H}, 30, 50, 0, 0, 255, 10, 50},
        {"bottom", PX, sh - 60, {PX, sh - 60, PX + W, sh + 60}, 10, 20, 255, 0, 0, 10, 80},
        {"corner", sw - 100, sh - 60, {sw - 100, sh - 60, sw + 1200, sh + 900}, 50, 20, 255, 0, 0, 150, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pattern.SetWindowPos(&CWnd::wndTopMost, c.wx, c.wy, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        m_pattern.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpFor(200);
        m_thread.ClearFrames();
        m_thread.SetCaptureRect(c.rc.left, c.rc.top, c.rc.right, c.rc.bottom, 0);
        ASSERT_TRUE(m_thread.CaptureFrame());
        CxImage* img = m_thread.GetFrameImage(1);
        ASSERT_TRUE(img != NULL);
        EXPECT_EQ((DWORD)(c.rc.right - c.rc.left), img->GetWidth());
        ExpectColor(Pixel(img, c.onX, c.onY), c.r, c.g, c.b);
        ExpectColor(Pixel(img, c.offX, c.offY), 0, 0, 0);
    }
}

}  // namespace

// A recording's frames go into blocks made ready ahead by the helper thread: the capture itself
// makes no new mapping (no new pages to wait for), and no more are made ready than the
// recording's budget leaves room for.
TEST_F(CaptureTest, FramesTakeBlocksMadeReadyAhead)
{
    const int w = 640, h = 480;
    const size_t block = CxImage::BlockBytes(w, h, 24);
    CxReleaseKept();
    m_thread.SetCaptureRect(PX, PY, PX + w, PY + h, 0);
    m_thread.BeginCapture();
    const unsigned ahead = m_thread.FramesToPrepare(w, h);
    auto stocked = [&] { return CxKeptBlocks(block) >= ahead && !m_thread.m_preparer.Busy(); };
    ASSERT_TRUE(PumpUntil(stocked, 20000)) << CxKeptBlocks(block) << " ready";
    const unsigned made = CxThreadMappings(), wakes = m_thread.m_preparer.Wakes();
    // The helper is woken only when half the stock is taken, not at every frame.
    for (unsigned i = 0; i < ahead - ahead / 2 - 1; i++) ASSERT_TRUE(m_thread.CaptureFrame());
    EXPECT_EQ(wakes, m_thread.m_preparer.Wakes());
    ASSERT_TRUE(m_thread.CaptureFrame());
    EXPECT_EQ(wakes + 1, m_thread.m_preparer.Wakes());
    EXPECT_EQ(made, CxThreadMappings()) << "the capture waited on new pages";
    ASSERT_TRUE(PumpUntil(stocked, 20000)) << CxKeptBlocks(block) << " ready again";
    m_thread.EndCapture();

    const unsigned long long frame = CGifThread::FrameStoreBytes(w, h), bitmap = (unsigned long long)w * h * 4;
    const unsigned long long held = (unsigned long long)m_thread.GetFrameCount();
    const struct {
        unsigned long long budget;
        unsigned ready;
    } cases[] = {{3 * frame + bitmap, 0}, {(held + 2) * frame + bitmap, 2}, {~0ull, 8}};
    for (const auto& c : cases) {
        m_thread.m_nRecordBudget = c.budget;
        EXPECT_EQ(c.ready, m_thread.FramesToPrepare(w, h)) << c.budget;
    }
}
