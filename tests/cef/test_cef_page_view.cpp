/*
 * Tests the page view that paints a WebP picture onto a window-sized area. A table first checks
 * the fitting rectangle: shrink only, keep the aspect ratio, centre, round, and give an empty
 * rectangle for empty sizes. Pixel probes on a DIB canvas then check what Paint draws for small,
 * large, translucent and animated pictures, and for inputs the view rejects. A failed Load clears
 * any earlier picture. The last test checks the child-window record and the size field of the
 * browser settings.
 */
#include "win_gtest.h"
#include "cef_browser.h"
#include "cef_test_files.h"
#include "cef_test_pixels.h"
#include "src/cef_page_view.h"

namespace {

// kBg is the colour each view is built with, and every probe outside the picture expects it.
const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
               kWhite = RGB(255, 255, 255), kBg = kCefPageBackground;

struct FitCase
{
    // The first pair is the picture size and the second the area size, as the failure message
    // prints them.
    int pw, ph, aw, ah;
    RECT expected;
};

TEST(CefFitPictureRect, Table)
{
    // Worked case: 160x120 in 80x90 scales by min(80/160, 90/120) = 0.5 to 80x60, centred at top
    // (90-60)/2 = 15. In 100x30 into 100x20 the width 66.7 becomes 67, and left = (100-67)/2 = 16.
    // The 1000x10 case keeps one pixel of height at top (100-1)/2 = 49.
    const FitCase cases[] = {
        {40, 30, 200, 150, {80, 60, 120, 90}},     // smaller: native size, centred
        {160, 120, 320, 240, {80, 60, 240, 180}},  // never enlarged
        {80, 60, 80, 60, {0, 0, 80, 60}},          // exact fit
        {160, 120, 80, 90, {0, 15, 80, 75}},       // width limits
        {160, 120, 200, 60, {60, 0, 140, 60}},     // height limits
        {300, 100, 150, 100, {0, 25, 150, 75}},
        {100, 30, 100, 20, {16, 0, 83, 20}},       // 66.7 rounds to 67
        {1000, 10, 100, 100, {0, 49, 100, 50}},
        {10000, 1, 100, 100, {0, 49, 100, 50}},    // a sliver stays one pixel high
        {1, 10000, 100, 100, {49, 0, 50, 100}},
        {41, 31, 40, 30, {0, 0, 40, 30}},
        {0, 30, 100, 100, {0, 0, 0, 0}},
        {40, 30, 0, 100, {0, 0, 0, 0}},
        {40, 30, 100, -5, {0, 0, 0, 0}},
    };
    for (const FitCase& c : cases) {
        // Rectangles are in area coordinates with right and bottom exclusive, so {80, 60, 120, 90}
        // is 40x30.
        RECT r = CefFitPictureRect(c.pw, c.ph, c.aw, c.ah);
        EXPECT_TRUE(EqualRect(&r, &c.expected))
            << c.pw << "x" << c.ph << " in " << c.aw << "x" << c.ah << " gave " << r.left << ","
            << r.top << "," << r.right << "," << r.bottom;
    }
}

// Gives the fixture's plain file path as a CefString; Load takes it without a URL scheme.
CefString FixtureUrl(const char* name)
{
    WCHAR path[MAX_PATH];
    FixturePath(name, path, MAX_PATH);
    return CefString(path);
}

struct Probe
{
    int x, y;
    COLORREF colour;
};

// Paints into a fresh canvas on each call, so probes never see an earlier paint.
void ExpectPainted(const CefPageView& view, int w, int h, std::initializer_list<Probe> probes)
{
    DibCanvas canvas(w, h);
    view.Paint(canvas.dc(), w, h);
    for (const Probe& p : probes)
        EXPECT_EQ(Hex(p.colour), Hex(canvas.At(p.x, p.y))) << "at " << p.x << "," << p.y;
}

// Each quadrant is probed at two corners, and one pixel past each picture edge must be background,
// which pins the rectangle exactly.
TEST(CefPageView, PictureSmallerThanTheWindowIsCentredAtItsOwnSize)
{
    CefPageView view(kBg);
    ASSERT_TRUE(view.Load(FixtureUrl("quad.webp")));
    // 40 x 30 in 200 x 150: at (80, 60) to (120, 90).
    ExpectPainted(view, 200, 150,
                  {{80, 60, kRed}, {99, 74, kRed}, {100, 60, kGreen}, {119, 74, kGreen},
                   {80, 75, kBlue}, {99, 89, kBlue}, {100, 75, kWhite}, {119, 89, kWhite},
                   {79, 60, kBg}, {120, 89, kBg}, {100, 59, kBg}, {100, 90, kBg},
                   {0, 0, kBg}, {199, 149, kBg}});
}

// One view is painted at two sizes, so the fit is worked out again on every paint.
TEST(CefPageView, LargerPictureIsScaledDownToFit)
{
    CefPageView view(kBg);
    ASSERT_TRUE(view.Load(FixtureUrl("bigquad.webp")));
    // 160 x 120 in 80 x 90: 80 x 60 at (0, 15); bands of background above and below.
    ExpectPainted(view, 80, 90,
                  {{20, 30, kRed}, {60, 30, kGreen}, {20, 60, kBlue}, {60, 60, kWhite},
                   {40, 5, kBg}, {40, 14, kBg}, {40, 75, kBg}, {40, 85, kBg}});
    // Height limits: 80 x 60 at (60, 0) in 200 x 60.
    ExpectPainted(view, 200, 60,
                  {{80, 15, kRed}, {120, 15, kGreen}, {80, 45, kBlue}, {120, 45, kWhite},
                   {30, 30, kBg}, {59, 30, kBg}, {140, 30, kBg}, {190, 30, kBg}});
}

// Columns 10, 30 and 50 are opaque, half-transparent and fully transparent red.
TEST(CefPageView, TransparencyShowsTheBackground)
{
    CefPageView view(kBg);
    ASSERT_TRUE(view.Load(FixtureUrl("alpha.webp")));
    DibCanvas canvas(60, 30);
    view.Paint(canvas.dc(), 60, 30);
    EXPECT_EQ(Hex(kRed), Hex(canvas.At(10, 15)));
    // Half-transparent red over grey.
    COLORREF half = RGB((255 + GetRValue(kBg)) / 2, GetGValue(kBg) / 2, GetBValue(kBg) / 2);
    // Half blend per channel is (255 + bg)/2 for red and bg/2 for green and blue; the tolerance of
    // 2 allows for rounding in the blend.
    EXPECT_TRUE(NearColour(half, canvas.At(30, 15), 2)) << Hex(canvas.At(30, 15));
    EXPECT_EQ(Hex(kBg), Hex(canvas.At(50, 15)));
}

// The inputs are an empty string, about:blank, a missing file, a PNG, text named .webp, a
// zero-byte file, a folder and an http URL.
TEST(CefPageView, AnythingButAWebpIsAnEmptyPage)
{
    ScratchDir dir;
    WCHAR text[MAX_PATH], empty[MAX_PATH];
    dir.Path(L"note.webp", text, MAX_PATH);
    dir.Path(L"empty.webp", empty, MAX_PATH);
    // 13 is the length of the text without its terminator.
    ASSERT_TRUE(WriteBytes(text, "not a picture", 13));
    ASSERT_TRUE(WriteBytes(empty, "", 0));
    const CefString urls[] = {
        CefString(L""), CefString(L"about:blank"), FixtureUrl("missing.webp"),
        FixtureUrl("red.png"), CefString(text), CefString(empty), CefString(dir.Dir()),
        CefString(L"http://example.com/a.webp"),
    };
    for (const CefString& url : urls) {
        SCOPED_TRACE(url.ToString());
        CefPageView view(kBg);
        // A picture is loaded first, so the failed Load must clear it, not merely load nothing.
        ASSERT_TRUE(view.Load(FixtureUrl("quad.webp")));
        EXPECT_FALSE(view.Load(url));
        EXPECT_FALSE(view.HasPicture());
        EXPECT_FALSE(view.HasNextFrame());
        EXPECT_FALSE(view.Advance());
        ExpectPainted(view, 200, 150, {{0, 0, kBg}, {85, 65, kBg}, {110, 80, kBg}, {199, 149, kBg}});
    }
}

// The fixture's frames are red 50 ms, green 120 ms and blue 30 ms. After two Advance calls it
// rests on the last frame, which stays painted.
TEST(CefPageView, AdvanceShowsTheNextFrame)
{
    CefPageView view(kBg);
    ASSERT_TRUE(view.Load(FixtureUrl("anim_once.webp")));
    ExpectPainted(view, 40, 30, {{20, 15, kRed}});
    EXPECT_EQ(50u, view.DisplayDelay());
    ASSERT_TRUE(view.Advance());
    ExpectPainted(view, 40, 30, {{20, 15, kGreen}});
    EXPECT_EQ(120u, view.DisplayDelay());
    ASSERT_TRUE(view.Advance());
    EXPECT_FALSE(view.HasNextFrame());
    EXPECT_FALSE(view.Advance());
    ExpectPainted(view, 40, 30, {{20, 15, kBlue}});
}

TEST(CefWindowInfo, SetAsChildFillsTheRecord)
{
    CefWindowInfo info;
    EXPECT_EQ(0u, info.style);
    EXPECT_EQ(NULL, info.parent_window);
    HWND parent = (HWND)(ULONG_PTR)0x1234;
    RECT rc = {0, 31, 640, 480};
    info.SetAsChild(parent, rc);
    EXPECT_EQ(DWORD(WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VISIBLE), info.style);
    EXPECT_EQ(parent, info.parent_window);
    EXPECT_EQ(0, info.x);
    EXPECT_EQ(31, info.y);
    EXPECT_EQ(640, info.width);
    // SetAsChild turns the rectangle into position and size: height = 480 - 31 = 449.
    EXPECT_EQ(449, info.height);
    EXPECT_EQ(0, info.windowless_rendering_enabled);

    CefBrowserSettings settings;
    EXPECT_EQ((int)sizeof(cef_browser_settings_t), settings.size);
}

} // namespace
