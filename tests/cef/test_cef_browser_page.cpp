/*
 * Tests what the browser shows for WebP files. It covers where still pictures are placed and how
 * they are scaled, how animations follow their loop count, how anything else is rejected, and
 * which forms of local address are accepted. Pixels are read back through PrintedPixel and
 * ScreenPixel. Animation is observed by polling one pixel while pumping messages and recording
 * each change. FrameTimerWasPending both tests and kills the window's kCefFrameTimer, which stops
 * any animation, so after it a new frame only comes from a new load.
 */
#include "cef_browser_test.h"
#include "cef_test_files.h"
#include "cef_test_pixels.h"
#include "src/cef_browser_impl.h"

namespace {

typedef BrowserTest CefBrowserPage;

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
               kWhite = RGB(255, 255, 255), kBg = kCefPageBackground;

// The fixture is passed as a plain Windows path, not a file URL.
CefString FixtureUrl(const char* name)
{
    WCHAR path[MAX_PATH];
    FixturePath(name, path, MAX_PATH);
    return CefString(path);
}

HWND WindowOf(CefRefPtr<CefBrowser> b) { return b->GetHost()->GetWindowHandle(); }

// True when the animation timer was still set (it is killed by asking).
bool FrameTimerWasPending(HWND hwnd) { return KillTimer(hwnd, kCefFrameTimer) != FALSE; }

TEST_F(CefBrowserPage, ShowsTheDecodedPixelsCentredOnTheBackground)
{
    CefRefPtr<RecordingClient> client(new RecordingClient);
    // The first address comes with CreateBrowser, as the program's empty one does.
    CefRefPtr<CefBrowser> b = OpenBrowser(parent(), RECT{0, 0, 200, 150}, client, FixtureUrl("quad.webp"));
    ASSERT_TRUE(b);
    // Waiting on GetURL confirms the address given at creation was loaded before any pixel is
    // probed.
    ASSERT_TRUE(PumpUntil([&] { return b->GetMainFrame()->GetURL() == FixtureUrl("quad.webp"); }));
    HWND hwnd = WindowOf(b);
    // 40 x 30 in 200 x 150: at (80, 60) to (120, 90).
    const struct { int x, y; COLORREF c; } probes[] = {
        {80, 60, kRed}, {99, 74, kRed}, {100, 60, kGreen}, {119, 74, kGreen},
        {80, 75, kBlue}, {99, 89, kBlue}, {100, 75, kWhite}, {119, 89, kWhite},
        {79, 70, kBg}, {120, 70, kBg}, {90, 59, kBg}, {90, 90, kBg}, {0, 0, kBg}, {199, 149, kBg},
    };
    // Each quadrant is 20 x 15: red top-left, green top-right, blue bottom-left and white
    // bottom-right. For example, (99, 74) is red's last pixel and (100, 60) is green's first,
    // while the kBg probes lie one pixel outside each edge or at the window corners.
    for (const auto& p : probes) {
        // The printed copy and the on-screen pixels must both match, so the print path and the
        // paint path are checked alike.
        EXPECT_EQ(Hex(p.c), Hex(PrintedPixel(hwnd, p.x, p.y))) << "printed at " << p.x << "," << p.y;
        EXPECT_EQ(Hex(p.c), Hex(ScreenPixel(hwnd, p.x, p.y))) << "on screen at " << p.x << "," << p.y;
    }
    EXPECT_FALSE(FrameTimerWasPending(hwnd));  // a still picture sets no timer
}

TEST_F(CefBrowserPage, RefitsWhenThePreviewResizesTheWindow)
{
    CefRefPtr<RecordingClient> client(new RecordingClient);
    CefRefPtr<CefBrowser> b = OpenBrowser(parent(), RECT{0, 0, 80, 90}, client);
    ASSERT_TRUE(b);
    ASSERT_TRUE(LoadAndWait(b, FixtureUrl("bigquad.webp")));
    HWND hwnd = WindowOf(b);
    // 160 x 120 scaled to 80 x 60 at (0, 15).
    EXPECT_EQ(Hex(kRed), Hex(ScreenPixel(hwnd, 20, 30)));
    EXPECT_EQ(Hex(kWhite), Hex(ScreenPixel(hwnd, 60, 60)));
    EXPECT_EQ(Hex(kBg), Hex(ScreenPixel(hwnd, 40, 5)));
    EXPECT_EQ(Hex(kBg), Hex(ScreenPixel(hwnd, 40, 85)));

    // Larger than the picture: its own size, centred at (80, 60), never enlarged.
    MoveWindow(hwnd, 0, 0, 320, 240, TRUE);
    // (320 - 160) / 2 = 80 and (240 - 120) / 2 = 60, so column 79, column 240 and row 180 lie just
    // outside, and (239, 179) is the last white pixel.
    EXPECT_EQ(Hex(kBg), Hex(ScreenPixel(hwnd, 79, 100)));
    EXPECT_EQ(Hex(kRed), Hex(ScreenPixel(hwnd, 80, 60)));
    EXPECT_EQ(Hex(kGreen), Hex(ScreenPixel(hwnd, 239, 60)));
    EXPECT_EQ(Hex(kWhite), Hex(ScreenPixel(hwnd, 239, 179)));
    EXPECT_EQ(Hex(kBg), Hex(ScreenPixel(hwnd, 240, 100)));
    EXPECT_EQ(Hex(kBg), Hex(ScreenPixel(hwnd, 100, 180)));

    // Wide and low: 160 x 120 scaled to 40 x 30 at (80, 0).
    SetWindowPos(hwnd, NULL, 0, 0, 200, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    // The scale is min(200/160, 30/120) = 0.25, giving 40 x 30 at x = (200 - 40) / 2 = 80. So x 70
    // and 130 are background, and each quadrant is 20 x 15.
    EXPECT_EQ(Hex(kBg), Hex(ScreenPixel(hwnd, 70, 15)));
    EXPECT_EQ(Hex(kRed), Hex(ScreenPixel(hwnd, 90, 7)));
    EXPECT_EQ(Hex(kGreen), Hex(ScreenPixel(hwnd, 110, 7)));
    EXPECT_EQ(Hex(kBlue), Hex(ScreenPixel(hwnd, 90, 22)));
    EXPECT_EQ(Hex(kBg), Hex(ScreenPixel(hwnd, 130, 15)));
}

// Colours seen at the centre of the window, one entry per change, until done(seen).
std::vector<COLORREF> WatchFrames(HWND hwnd, int x, int y, const std::function<bool(const std::vector<COLORREF>&)>& done)
{
    std::vector<COLORREF> seen;
    // Only changes are recorded, so a frame held over many polls counts once.
    PumpUntil([&] {
        COLORREF c = PrintedPixel(hwnd, x, y);
        if (seen.empty() || seen.back() != c) seen.push_back(c);
        return done(seen);
    });
    return seen;
}

std::string Sequence(const std::vector<COLORREF>& seen)
{
    std::string s;
    // Joined as, for example, "FF0000,00FF00", the same form Repeat builds.
    for (COLORREF c : seen) s += (s.empty() ? "" : ",") + Hex(c);
    return s;
}

std::string Repeat(const std::string& cycle, int n)
{
    std::string s;
    // Repeat("A,B", 2) gives "A,B,A,B".
    for (int i = 0; i < n; ++i) s += (s.empty() ? "" : ",") + cycle;
    return s;
}

TEST_F(CefBrowserPage, AnimationAdvancesFrameByFrameAndLoopsForever)
{
    CefRefPtr<RecordingClient> client(new RecordingClient);
    CefRefPtr<CefBrowser> b = OpenBrowser(parent(), RECT{0, 0, 40, 30}, client);
    ASSERT_TRUE(b);
    ASSERT_TRUE(LoadAndWait(b, FixtureUrl("anim_forever.webp")));
    // Ten changes at one pixel cover three full red-green-blue cycles and the start of a fourth,
    // which proves the animation wrapped more than once.
    std::vector<COLORREF> seen = WatchFrames(WindowOf(b), 20, 15, [](const std::vector<COLORREF>& s) { return s.size() >= 10; });
    EXPECT_EQ(Repeat("FF0000,00FF00,0000FF", 3) + ",FF0000", Sequence(seen));
    // An endless animation still has its timer set; killing it here also stops the animation.
    EXPECT_TRUE(FrameTimerWasPending(WindowOf(b)));
}

TEST_F(CefBrowserPage, LoopCountIsHonouredAndTheLastFrameStays)
{
    const struct { const char* file; int loops; } cases[] = {{"anim_once.webp", 1}, {"anim_twice.webp", 2}};
    CefRefPtr<RecordingClient> client(new RecordingClient);
    CefRefPtr<CefBrowser> b = OpenBrowser(parent(), RECT{0, 0, 40, 30}, client);
    ASSERT_TRUE(b);
    HWND hwnd = WindowOf(b);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(LoadAndWait(b, FixtureUrl(c.file)));
        // Three frames per loop, so anim_once expects 3 changes and anim_twice expects 6.
        const size_t frames = size_t(3 * c.loops);
        std::vector<COLORREF> seen = WatchFrames(hwnd, 20, 15, [&](const std::vector<COLORREF>& s) { return s.size() >= frames; });
        EXPECT_EQ(Repeat("FF0000,00FF00,0000FF", c.loops), Sequence(seen));
        // On the last frame of the last loop nothing more is due.
        EXPECT_FALSE(FrameTimerWasPending(hwnd));
        // With no timer left, pumping must leave the last frame, blue, in place.
        PumpPending();
        EXPECT_EQ(Hex(kBlue), Hex(PrintedPixel(hwnd, 20, 15)));
        // The blank page is loaded between cases, so each file starts from the empty page.
        ASSERT_TRUE(LoadAndWait(b, L"about:blank"));
    }
}

TEST_F(CefBrowserPage, AnythingButAWebpShowsTheEmptyPageAndStopsTheAnimation)
{
    ScratchDir dir;
    WCHAR text[MAX_PATH], cut[MAX_PATH];
    dir.Path(L"note.webp", text, MAX_PATH);
    dir.Path(L"cut.webp", cut, MAX_PATH);
    // 19 bytes that begin like a RIFF header but are not a WebP.
    ASSERT_TRUE(WriteBytes(text, "RIFF but not really", 19));
    WCHAR anim[MAX_PATH];
    FixturePath("anim_forever.webp", anim, MAX_PATH);
    std::vector<BYTE> bytes = ReadBytes(anim);
    ASSERT_GT(bytes.size(), 60u);
    // A copy of the animation with its last 40 bytes cut off.
    ASSERT_TRUE(WriteBytes(cut, bytes.data(), bytes.size() - 40));
    const CefString bad[] = {
        FixtureUrl("missing.webp"), FixtureUrl("red.png"), CefString(text), CefString(cut),
        CefString(L"about:blank"), CefString(L"http://example.com/a.webp"), CefString(dir.Dir()),
        CefString(L"file:///Z:/no/such/dir/a.webp"),
    };
    CefRefPtr<RecordingClient> client(new RecordingClient);
    CefRefPtr<CefBrowser> b = OpenBrowser(parent(), RECT{0, 0, 40, 30}, client);
    ASSERT_TRUE(b);
    HWND hwnd = WindowOf(b);
    // Each pass first starts the endless animation, so after the bad load the checks show the
    // picture was replaced by the background and the timer was stopped.
    for (const CefString& url : bad) {
        SCOPED_TRACE(url.ToString());
        ASSERT_TRUE(LoadAndWait(b, FixtureUrl("anim_forever.webp")));
        EXPECT_EQ(Hex(kRed), Hex(PrintedPixel(hwnd, 20, 15)));
        ASSERT_TRUE(LoadAndWait(b, url));
        EXPECT_EQ(Hex(kBg), Hex(PrintedPixel(hwnd, 20, 15)));
        EXPECT_EQ(Hex(kBg), Hex(ScreenPixel(hwnd, 0, 0)));
        EXPECT_FALSE(FrameTimerWasPending(hwnd));
    }
}

TEST_F(CefBrowserPage, FileUrlsOfAWebpShowIt)
{
    // Copies of the picture under names that need escapes in a URL.
    ScratchDir dir;
    WCHAR spaced[MAX_PATH], chinese[MAX_PATH], quad[MAX_PATH];
    dir.Path(L"a b.webp", spaced, MAX_PATH);
    // A name with non-ASCII characters and a '#', which must be escaped in a URL.
    dir.Path(L"预览#1.webp", chinese, MAX_PATH);
    FixturePath("quad.webp", quad, MAX_PATH);
    ASSERT_TRUE(CopyFileW(quad, spaced, FALSE));
    ASSERT_TRUE(CopyFileW(quad, chinese, FALSE));
    std::string folder = U8(dir.Dir());
    for (char& ch : folder)
        if (ch == '\\') ch = '/';
    // The folders themselves must need no escaping, so only the file names test it.
    ASSERT_EQ(std::string::npos, folder.find_first_of(" %#?")) << folder;
    std::string fixtures = FixtureDirForUrl();
    ASSERT_EQ(std::string::npos, fixtures.find_first_of(" %#?")) << fixtures;

    // The cases vary the scheme's case, a localhost host, an escaped space, the escaped UTF-8
    // name, raw characters with an escaped '#' and a query, and a plain forward-slash path with no
    // scheme.
    const std::string urls[] = {
        "file:///" + fixtures + "/quad.webp",
        "FILE:///" + fixtures + "/quad.webp",
        "file://localhost/" + fixtures + "/quad.webp",
        "file:///" + folder + "/a%20b.webp",
        "file:///" + folder + "/%E9%A2%84%E8%A7%88%231.webp",
        "file:///" + folder + "/预览%231.webp?t=1",
        folder + "/a b.webp",
    };
    CefRefPtr<RecordingClient> client(new RecordingClient);
    CefRefPtr<CefBrowser> b = OpenBrowser(parent(), RECT{0, 0, 40, 30}, client);
    ASSERT_TRUE(b);
    HWND hwnd = WindowOf(b);
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        ASSERT_TRUE(LoadAndWait(b, CefString(url.c_str())));
        // At 40 x 30 the quad fills the window, so (10, 7) lies in red and (30, 22) in white.
        EXPECT_EQ(Hex(kRed), Hex(PrintedPixel(hwnd, 10, 7)));
        EXPECT_EQ(Hex(kWhite), Hex(PrintedPixel(hwnd, 30, 22)));
        // Blanking between URLs shows that each URL drew the picture itself, rather than leaving
        // the one before in place.
        ASSERT_TRUE(LoadAndWait(b, L"about:blank"));
        EXPECT_EQ(Hex(kBg), Hex(PrintedPixel(hwnd, 10, 7)));
    }
}

// The program deletes a shown result when it encodes the next one; the page keeps playing.
TEST_F(CefBrowserPage, ShownFileMayBeDeleted)
{
    ScratchDir dir;
    WCHAR copy[MAX_PATH], anim[MAX_PATH];
    dir.Path(L"result.webp", copy, MAX_PATH);
    FixturePath("anim_forever.webp", anim, MAX_PATH);
    ASSERT_TRUE(CopyFileW(anim, copy, FALSE));
    CefRefPtr<RecordingClient> client(new RecordingClient);
    CefRefPtr<CefBrowser> b = OpenBrowser(parent(), RECT{0, 0, 40, 30}, client);
    ASSERT_TRUE(b);
    ASSERT_TRUE(LoadAndWait(b, copy));
    // DeleteFileW must succeed while the picture is shown, and the frames must keep cycling
    // afterwards.
    EXPECT_TRUE(DeleteFileW(copy));
    std::vector<COLORREF> seen = WatchFrames(WindowOf(b), 20, 15, [](const std::vector<COLORREF>& s) { return s.size() >= 4; });
    EXPECT_EQ("FF0000,00FF00,0000FF,FF0000", Sequence(seen));
}

} // namespace
