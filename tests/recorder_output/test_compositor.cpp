/*
 * Tests of the compositor, in which frames stored in a CGifThread are pulled through CompositeAll
 * and their pixels read with rows from the top. The fixture points the thread's notifications at a
 * sink, so progress posts can be taken and compared. TearDown empties frames and captions so each
 * test starts from an empty store. The tests cover output sizes cut to multiples of four,
 * identical output for identical input, progress with excluded frames, and logo placement, scale,
 * alpha, content sniffing and refusal. They also cover captions counted over all frames, the
 * filter table, and a text watermark that touches only its own rectangle.
 */
#include "output_test_util.h"
#include "Caption.h"
#include "TempDir.h"

namespace {

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 200, 0), kYellow = RGB(255, 255, 0);

// This turns the slashes of OUTPUT_TEST_DATA into backslashes and puts it on drive Z:, followed by
// the file name.
CString LogoFile(LPCWSTR name)
{
    CString dir(OUTPUT_TEST_DATA);
    dir.Replace(L'/', L'\\');
    return L"Z:" + dir + L"\\" + name;
}

// Pixel (x, y) of a composited frame, y from the top (its rows are stored top first).
COLORREF OutPixel(const CxImage* img, int x, int y)
{
    // The frames are 24-bit, so a row holds 3 bytes per pixel stored blue, green, red; they are
    // turned around into RGB here.
    const BYTE* p = img->GetBits((DWORD)y) + x * 3;
    return RGB(p[2], p[1], p[0]);
}

bool Near(COLORREF a, COLORREF b, int tol = 2)
{
    // Each channel may differ by at most tol, 2 by default.
    return abs(GetRValue(a) - GetRValue(b)) <= tol && abs(GetGValue(a) - GetGValue(b)) <= tol &&
           abs(GetBValue(a) - GetBValue(b)) <= tol;
}

// Pixels of the frame inside r (top-based) that differ from c, and those outside that do.
struct Coverage {
    int insideOther = 0, outsideSame = 0;
};
// Every pixel is visited. Both counts being 0 means the colour c covers exactly r, with nothing
// missing inside and nothing leaking outside.
Coverage Cover(const CxImage* img, RECT r, COLORREF c)
{
    Coverage k;
    for (int y = 0; y < (int)img->GetHeight(); y++)
        for (int x = 0; x < (int)img->GetWidth(); x++) {
            const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            const bool same = Near(OutPixel(img, x, y), c);
            if (in && !same) k.insideOther++;
            if (!in && same) k.outsideSame++;
        }
    return k;
}

class CompositorTest : public ::testing::Test {
protected:
    CGifThread m_thread;
    CNotifySink m_sink;
    void SetUp() override
    {
        m_thread.SetNotifyWnd(m_sink.m_hWnd);
        m_thread.SetOutput(1.0f, L"", 0, 0);
    }
    void TearDown() override
    {
        m_thread.ClearFrames();
        while (!theCaptionList.IsEmpty()) RemoveCaption((CAPTION*)theCaptionList.GetHead());
    }
    // The capture rectangle is set to the frame size, and frame i gets delay 5 + i, so delays
    // identify frames after exclusions.
    void Frames(int n, int w, int h, std::function<COLORREF(int, int)> colour)
    {
        m_thread.SetCaptureRect(0, 0, w, h, 0);
        for (int i = 0; i < n; i++) AddFrame(m_thread, MakeImage(w, h, colour), 5 + i);
    }
};

}  // namespace

// 401 x 251 is cut down to multiples of four, giving 400 x 248.
TEST_F(CompositorTest, OutputSizeIsCutToMultiplesOfFourAndRowsRunTopFirst)
{
    // Red above row 125, blue below it left of column 300, green right of it.
    Frames(3, 401, 251, [](int x, int y) { return y < 125 ? kRed : x < 300 ? kBlue : kGreen; });
    CFrameList out;
    CompositeAll(m_thread, out);
    ASSERT_EQ(3u, out.Count());
    for (int i = 0; i < 3; i++) {
        const CxFrame* f = out[i];
        EXPECT_EQ(400u, f->image->GetWidth());
        EXPECT_EQ(248u, f->image->GetHeight());
        EXPECT_EQ(24, f->image->GetBpp());
        // A transparency index of -1 means the composited frames carry no transparency.
        EXPECT_EQ(-1, f->image->GetTransIndex());
        EXPECT_EQ(5 + i, f->delay);
        // Points away from the colour edges allow a tolerance of 8; the exact checks below sit
        // right on the edges.
        EXPECT_TRUE(Near(kRed, OutPixel(f->image, 200, 2), 8)) << i;
        EXPECT_TRUE(Near(kBlue, OutPixel(f->image, 200, 245), 8)) << i;
        // At scale 1 every frame keeps its pixels where they were: the edges stay put.
        EXPECT_EQ(kRed, OutPixel(f->image, 100, 124)) << i;
        EXPECT_EQ(kBlue, OutPixel(f->image, 100, 125)) << i;
        EXPECT_EQ(kBlue, OutPixel(f->image, 299, 200)) << i;
        EXPECT_EQ(kGreen, OutPixel(f->image, 300, 200)) << i;
    }
    // Scaled: 401 x 301 at 0.5 gives 201 x 151, cut to 200 x 148.
    m_thread.SetCaptureRect(0, 0, 401, 301, 0);
    m_thread.m_fScale = 0.5f;
    CFrameList scaled;
    CompositeAll(m_thread, scaled);
    ASSERT_EQ(3u, scaled.Count());
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(200u, scaled[i]->image->GetWidth()) << i;
        EXPECT_EQ(148u, scaled[i]->image->GetHeight()) << i;
    }
}

// Two identical frames come out identical whatever the output size, with a caption on both:
// none is cut while another is resampled.
TEST_F(CompositorTest, IdenticalFramesComeOutIdentical)
{
    // Each row gives source size, scale and expected output. For example, 318 x 250 at 0.75 gives
    // about 238 x 188, cut to 236 x 188.
    const struct {
        int w, h;
        float scale;
        int ow, oh;
    } sizes[] = {{318, 250, 1.0f, 316, 248}, {401, 301, 1.0f, 400, 300}, {401, 301, 0.5f, 200, 148},
                 {318, 250, 0.75f, 236, 188}};
    // White, a black bar at columns 300..303, a red box at 100..139 both ways.
    auto picture = [](int x, int y) {
        if (x >= 300 && x < 304) return RGB(0, 0, 0);
        if (x >= 100 && x < 140 && y >= 100 && y < 140) return kRed;
        return RGB(255, 255, 255);
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " at " + std::to_string(s.scale));
        m_thread.ClearFrames();
        EmptyCaptionList();
        m_thread.m_fScale = s.scale;
        Frames(2, s.w, s.h, picture);
        // The caption runs from frame 1 to frame 2, so it lies on both frames and must not make
        // them differ.
        CAPTION* c = new CAPTION;
        c->SetFont(L"DejaVu Sans", -20, FALSE, TRUE);
        c->SetText(L"Wave");
        c->x = 20;
        c->y = 60;
        c->nStartFrame = 1;
        c->nEndFrame = 2;
        c->SetBkStyle(1);
        c->textInfo.fcolor = kBlue;
        AddCaption(c);
        CFrameList out;
        CompositeAll(m_thread, out);
        ASSERT_EQ(2u, out.Count());
        const CxImage* a = out[0]->image;
        const CxImage* b = out[1]->image;
        ASSERT_EQ(s.ow, (int)a->GetWidth());
        ASSERT_EQ(s.oh, (int)a->GetHeight());
        ASSERT_EQ(s.ow, (int)b->GetWidth());
        ASSERT_EQ(s.oh, (int)b->GetHeight());
        int differ = 0;
        // Only ow * 3 bytes of each row are compared, which leaves out any padding after the last
        // pixel.
        for (int y = 0; y < s.oh; y++) differ += memcmp(a->GetBits((DWORD)y), b->GetBits((DWORD)y), (size_t)s.ow * 3) != 0;
        EXPECT_EQ(0, differ) << "rows differ";
        // Exact positions are checked only at scale 1; resampled sizes are checked only for
        // sameness.
        if (s.scale == 1.0f) {
            // the picture where it was, on both
            for (const CxImage* img : {a, b}) {
                EXPECT_EQ(RGB(255, 255, 255), OutPixel(img, 299, 200));
                EXPECT_EQ(RGB(0, 0, 0), OutPixel(img, 300, 200));
                EXPECT_EQ(kRed, OutPixel(img, 100, 120));
                EXPECT_EQ(RGB(255, 255, 255), OutPixel(img, 99, 120));
                EXPECT_EQ(kRed, OutPixel(img, 139, 120));
            }
        }
    }
}

TEST_F(CompositorTest, ProgressCountsExcludedFramesAndSkipsThem)
{
    // GetFrameImage counts from 1. Frames 2 and 7 (delays 6 and 11) are excluded, so 8 remain and
    // the second one out is frame 3 with delay 7.
    Frames(10, 16, 16, [](int, int) { return kRed; });
    m_thread.GetFrameImage(2)->SetFlags(0, false);
    m_thread.GetFrameImage(7)->SetFlags(0, false);
    CFrameList out;
    CompositeAll(m_thread, out);
    EXPECT_EQ(8u, out.Count());
    EXPECT_EQ(7, out[1]->delay);  // frame 3's
    // There is one post per stored frame, excluded ones included, each 6 above the last, from 0 to
    // 54.
    const std::vector<LPARAM> compositor{0, 6, 12, 18, 24, 30, 36, 42, 48, 54};
    EXPECT_EQ(compositor, m_sink.Take(UM_ENCODE_PROGRESS));
    // The GIF road reads the frames twice: the compositor's progress comes once, the writer's
    // after it.
    CTempDir dir(L"compositor");
    m_thread.SetOutput(1.0f, dir.File(L"out.gif"), 0, 0);
    // On the GIF road the compositor's ten posts come first, and the writer's posts then climb
    // from at least 60 and finish at 100.
    ASSERT_EQ(1, m_thread.RunOutputRoad(0, OUTPUT_GIF));
    const std::vector<LPARAM> road = m_sink.Take(UM_ENCODE_PROGRESS);
    ASSERT_GT(road.size(), compositor.size()) << ::testing::PrintToString(road);
    EXPECT_EQ(compositor, std::vector<LPARAM>(road.begin(), road.begin() + compositor.size()));
    for (size_t i = compositor.size(); i < road.size(); i++) {
        EXPECT_GE(road[i], 60) << i;
        EXPECT_GE(road[i], road[i - 1]) << i;
    }
    EXPECT_EQ(100, road.back());
}

TEST_F(CompositorTest, NothingToCompositeGivesNothing)
{
    CFrameList none;
    // An empty store gives no frames and posts no progress.
    CompositeAll(m_thread, none);  // empty store
    EXPECT_EQ(0u, none.Count());
    EXPECT_TRUE(m_sink.Take(UM_ENCODE_PROGRESS).empty());
    // A side below 4 pixels.
    Frames(2, 3, 40, [](int, int) { return kRed; });
    CFrameList narrow;
    CompositeAll(m_thread, narrow);
    EXPECT_EQ(0u, narrow.Count());
}

// The green logo drawn 100 wide on a 400 x 248 frame covers 100 x 50. Corner 0 is top left, 1
// bottom left, 2 top right and 3 bottom right.
TEST_F(CompositorTest, LogoSitsFlushInItsCorner)
{
    const struct {
        int corner;
        RECT rect;  // covered pixels, from the top
    } cases[] = {
        {0, {0, 0, 100, 50}}, {1, {0, 198, 100, 248}}, {2, {300, 0, 400, 50}}, {3, {300, 198, 400, 248}},
        // Any other value: top left, as the watermark dialog shows and previews it.
        {7, {0, 0, 100, 50}}, {-1, {0, 0, 100, 50}},
    };
    Frames(1, 400, 248, [](int, int) { return kBlue; });
    for (const auto& c : cases) {
        m_thread.SetImageWatermark(1, c.corner, 100, LogoFile(L"logo_green.png"));
        CFrameList out;
        CompositeAll(m_thread, out);
        ASSERT_EQ(1u, out.Count());
        Coverage k = Cover(out[0]->image, c.rect, kGreen);
        EXPECT_EQ(0, k.insideOther) << "corner " << c.corner;
        EXPECT_EQ(0, k.outsideSame) << "corner " << c.corner;
    }
    // The compositor must not keep the loaded logo once compositing is done.
    EXPECT_EQ(NULL, m_thread.m_pLogoImage);
}

// At 80 wide, 40 x 20 doubles to 80 x 40, so the yellow quarter covers x 0..39 and y 0..19. Green
// fills the rest of the logo up to x 79 and y 39, and beyond that the frame stays blue.
TEST_F(CompositorTest, LogoKeepsItsOwnOrientationAndScale)
{
    // 40 x 20 with a yellow top-left quarter, shown 80 wide (nearest pixel: 80 x 40) top left.
    Frames(1, 200, 100, [](int, int) { return kBlue; });
    m_thread.SetImageWatermark(1, 0, 80, LogoFile(L"logo_marked.png"));
    CFrameList out;
    CompositeAll(m_thread, out);
    ASSERT_EQ(1u, out.Count());
    const CxImage* img = out[0]->image;
    EXPECT_TRUE(Near(kYellow, OutPixel(img, 1, 1)));
    EXPECT_TRUE(Near(kYellow, OutPixel(img, 39, 19)));
    EXPECT_TRUE(Near(kGreen, OutPixel(img, 40, 19)));
    EXPECT_TRUE(Near(kGreen, OutPixel(img, 79, 39)));
    EXPECT_TRUE(Near(kBlue, OutPixel(img, 80, 39)));
    EXPECT_TRUE(Near(kBlue, OutPixel(img, 10, 40)));
}

TEST_F(CompositorTest, TranslucentLogoBlendsByItsAlpha)
{
    Frames(1, 200, 100, [](int, int) { return kBlue; });
    m_thread.SetImageWatermark(1, 1, 100, LogoFile(L"logo_alpha.png"));  // red at half alpha
    CFrameList out;
    CompositeAll(m_thread, out);
    ASSERT_EQ(1u, out.Count());
    const CxImage* img = out[0]->image;
    // Half-alpha red over blue blends to about RGB(128, 0, 127); the point (50, 80) lies in the
    // bottom-left logo.
    EXPECT_TRUE(Near(RGB(128, 0, 127), OutPixel(img, 50, 80), 2)) << std::hex << OutPixel(img, 50, 80);
    EXPECT_TRUE(Near(kBlue, OutPixel(img, 150, 80)));
}

// Copies of the green logo under names that do not say PNG, and a text file named like a
// picture: the watermark is read by its content.
class MisnamedLogos {
public:
    // The PNG bytes are copied under three names that do not end in .png, and plain text is
    // written under a .png name.
    MisnamedLogos() : m_dir(L"logos")
    {
        const std::string png = ReadFileBytes(LogoFile(L"logo_green.png"));
        EXPECT_FALSE(png.empty());
        for (LPCWSTR name : {L"logo.dat", L"logo.jpg", L"noext"}) EXPECT_TRUE(WriteBytes(m_dir.File(name), png));
        EXPECT_TRUE(WriteBytes(m_dir.File(L"text.png"), "not a picture, only some words"));
    }
    CString File(LPCWSTR name) const { return m_dir.File(name); }
private:
    CTempDir m_dir;
};

TEST_F(CompositorTest, LogoIsReadByItsContent)
{
    MisnamedLogos logos;
    Frames(1, 400, 248, [](int, int) { return kBlue; });
    for (LPCWSTR name : {L"logo.dat", L"logo.jpg", L"noext"}) {
        SCOPED_TRACE(U8(name));
        m_thread.SetImageWatermark(1, 0, 100, logos.File(name));
        CFrameList out;
        CompositeAll(m_thread, out);
        ASSERT_EQ(1u, out.Count());
        Coverage k = Cover(out[0]->image, RECT{0, 0, 100, 50}, kGreen);
        EXPECT_EQ(0, k.insideOther);
        EXPECT_EQ(0, k.outsideSame);
    }
}

// Each case must leave the frame fully blue: a missing file, a file with no picture, or a width
// that yields no usable size (0, a height below 1, or 40000).
TEST_F(CompositorTest, UnusableLogosAreSkipped)
{
    MisnamedLogos logos;
    const struct {
        const char* what;
        CString file;
        int width;
    } cases[] = {
        {"missing file", LogoFile(L"no_such_logo.png"), 100},
        {"no picture inside", logos.File(L"text.png"), 100},
        {"width 0", LogoFile(L"logo_green.png"), 0},
        {"height below 1", LogoFile(L"logo_green.png"), 1},
        {"beyond the kit's limits", LogoFile(L"logo_green.png"), 40000},
    };
    Frames(1, 64, 32, [](int, int) { return kBlue; });
    for (const auto& c : cases) {
        m_thread.SetImageWatermark(1, 0, c.width, c.file);
        CFrameList out;
        CompositeAll(m_thread, out);
        ASSERT_EQ(1u, out.Count()) << c.what;
        EXPECT_EQ(0, Cover(out[0]->image, RECT{0, 0, 64, 32}, kBlue).insideOther) << c.what;
    }
}

TEST_F(CompositorTest, CaptionsShowOnTheirFramesCountedOverAll)
{
    Frames(4, 160, 80, [](int, int) { return RGB(0, 0, 0); });
    m_thread.GetFrameImage(2)->SetFlags(0, false);
    CAPTION* c = new CAPTION;
    c->SetFont(L"DejaVu Sans", -30, TRUE, FALSE);
    c->SetText(L"WWWW");
    c->x = 10;
    c->y = 60;
    // The caption frame numbers count all stored frames, excluded ones included. Frame 3 is
    // therefore the second frame out, and only out[1] must show text.
    c->nStartFrame = 3;
    c->nEndFrame = 3;
    c->SetBkStyle(0);
    c->textInfo.fcolor = RGB(255, 255, 255);
    AddCaption(c);
    CFrameList out;
    CompositeAll(m_thread, out);
    ASSERT_EQ(3u, out.Count());  // frames 1, 3, 4
    const int lit[3] = {
        Cover(out[0]->image, RECT{0, 0, 160, 80}, RGB(0, 0, 0)).insideOther,
        Cover(out[1]->image, RECT{0, 0, 160, 80}, RGB(0, 0, 0)).insideOther,
        Cover(out[2]->image, RECT{0, 0, 160, 80}, RGB(0, 0, 0)).insideOther,
    };
    EXPECT_EQ(0, lit[0]);
    EXPECT_GT(lit[1], 100);
    EXPECT_EQ(0, lit[2]);
    // The text stands above its bottom edge (y 60), in the upright frame.
    const CxImage* img = out[1]->image;
    int below = 0;
    // With y as the text's bottom edge at 60, rows 62 and below must stay black, which also shows
    // the frame is upright.
    for (int y = 62; y < 80; y++)
        for (int x = 0; x < 160; x++) below += !Near(OutPixel(img, x, y), RGB(0, 0, 0));
    EXPECT_EQ(0, below);
}

TEST_F(CompositorTest, FilterTableMapsEveryPixel)
{
    // Every channel value is a multiple of 4. For example, pixel (3, 2) is RGB(96, 64, 100), so
    // flooring to 64 levels (steps of 4) must leave it exact.
    Frames(1, 8, 8, [](int x, int y) { return RGB(x * 32, y * 32, 100); });
    // An identity table (the 64-level cube) changes colours only to their 64-level floor.
    CxImage* identity = new CxImage;
    identity->Create(512, 512, 24);
    for (int y = 0; y < 512; y++)
        for (int x = 0; x < 512; x++) {
            // The 512 x 512 table is 8 x 8 tiles of 64 x 64. The tile number b is the blue level,
            // the row inside a tile is green and the column is red; RGBQUAD lists blue first. Row
            // 511 - y makes y count from the top.
            const int b = (y / 64) * 8 + x / 64;
            identity->SetPixelColor(x, 511 - y, RGBQUAD{(BYTE)(b * 4), (BYTE)((y % 64) * 4), (BYTE)((x % 64) * 4), 0});
        }
    m_thread.m_pFilterTable = identity;
    CFrameList out;
    CompositeAll(m_thread, out);
    ASSERT_EQ(1u, out.Count());
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            ASSERT_EQ(RGB(x * 32, y * 32, 100), OutPixel(out[0]->image, x, y)) << x << "," << y;
    // No table: unchanged; index 0 unloads; a table that is not there gives FALSE.
    EXPECT_TRUE(m_thread.LoadFilterTable(0));
    EXPECT_EQ(NULL, m_thread.m_pFilterTable);
    CxImage copy(*m_thread.GetFrameImage(1));
    m_thread.ApplyFilterTable(&copy);
    // Effective width times 8 rows covers the whole 8 x 8 frame, so the frame must be unchanged
    // with no table loaded.
    EXPECT_EQ(0, memcmp(copy.GetBits(0), m_thread.GetFrameImage(1)->GetBits(0), copy.GetEffWidth() * 8));
    EXPECT_FALSE(m_thread.LoadFilterTable(99));
}

// The text watermark changes the frame only inside its own rectangle, byte for byte, whatever
// the screen's depth (the test runs once more on a 16-bit display, which says so in
// MIRELANT_SCREEN_BPP).
TEST_F(CompositorTest, TextWatermarkLeavesTheRestOfTheFrameByteForByte)
{
    HDC screen = ::GetDC(NULL);
    const int bpp = ::GetDeviceCaps(screen, BITSPIXEL);
    ::ReleaseDC(NULL, screen);
    char want[8] = {0};
    // When the variable is set, the run must really be on that depth; otherwise the 16-bit pass
    // would prove nothing.
    if (::GetEnvironmentVariableA("MIRELANT_SCREEN_BPP", want, sizeof(want))) {
        ASSERT_EQ(atoi(want), bpp);
    }
    const int W = 64, H = 32;
    Frames(1, W, H, [](int x, int y) { return RGB(x * 4, y * 8, 255 - x * 2 - y * 2); });
    CFrameList out;
    CompositeAll(m_thread, out);
    ASSERT_EQ(1u, out.Count());
    const CxImage* plain = out[0]->image;
    const DWORD stride = plain->GetEffWidth();
    // The whole plain frame, padding included, is kept so that every byte can be compared once the
    // watermark is on.
    const std::vector<BYTE> before(plain->GetBits(0), plain->GetBits(0) + stride * H);
    for (int corner : {0, 3}) {
        SCOPED_TRACE(corner);
        m_thread.SetTextWatermark(1, corner, RGB(255, 255, 255), RGB(200, 0, 0), -12, 1, 0, 1, L"Wm",
                                  L"WenQuanYi Micro Hei");
        int tw = 0, th = 0;
        m_thread.MeasureTextLogo(&tw, &th);
        ASSERT_GT(tw, 0);
        ASSERT_LT(tw, W);
        ASSERT_LT(th, H);
        // Corner 3 puts the measured text rectangle at the bottom right and corner 0 at the top
        // left.
        const CPoint at = corner == 3 ? CPoint(W - tw, H - th) : CPoint(0, 0);
        const CRect text(at, CSize(tw, th));
        CFrameList out;
        CompositeAll(m_thread, out);
        ASSERT_EQ(1u, out.Count());
        const CxImage* img = out[0]->image;
        int changedOutside = 0, changedInside = 0;
        for (int y = 0; y < H; y++) {
            const BYTE* row = img->GetBits((DWORD)y);  // rows from the top
            for (int x = 0; x < W; x++)
                for (int c = 0; c < 3; c++) {
                    // Both sides index rows from the top: row comes from GetBits(y), and before is
                    // offset by y * stride.
                    const bool changed = row[x * 3 + c] != before[(size_t)y * stride + x * 3 + c];
                    if (!changed) continue;
                    if (text.PtInRect(CPoint(x, y))) changedInside++;
                    else changedOutside++;
                }
        }
        EXPECT_EQ(0, changedOutside) << "of " << W * H * 3 << " bytes at " << bpp << " bits";
        EXPECT_GT(changedInside, 0);
        // The top-left pixel of the text rectangle must show the second colour passed to
        // SetTextWatermark.
        EXPECT_TRUE(Near(RGB(200, 0, 0), OutPixel(img, text.left, text.top)));
    }
    // This switches the text watermark off with empty text and font after both corners are done.
    m_thread.SetTextWatermark(0, 0, 0, 0, -12, 0, 0, 0, L"", L"");
}
