#include "output_test_util.h"
#include "TempDir.h"
#include <string.h>
#include <algorithm>

namespace {

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 200, 0), kGrey = RGB(90, 90, 90);

std::function<COLORREF(int, int)> Solid(COLORREF c)
{
    return [=](int, int) { return c; };
}

// Red above blue, with a green square of side 8 at (sx, 4).
std::function<COLORREF(int, int)> Scene(int sx)
{
    return [=](int x, int y) {
        if (x >= sx && x < sx + 8 && y >= 4 && y < 12) return kGreen;
        return y < 24 ? kRed : kBlue;
    };
}

class GifWriterTest : public ::testing::Test {
protected:
    CTempDir m_dir{L"gif_writer"};
    CGifThread m_thread;
    CNotifySink m_sink;
    CFrameList m_frames;
    CString Out() const { return m_dir.File(L"out.gif"); }
    void SetUp() override { m_thread.SetNotifyWnd(m_sink.m_hWnd); }
    int Write(int nPlayCount = 0, BYTE bDiffusion = 0)
    {
        return m_thread.WriteGif(Out(), m_frames.Data(), m_frames.Count(), bDiffusion, nPlayCount);
    }
    DecodedGif Decoded() const { return DecodeGifFile(ReadFileBytes(Out())); }
};

}  // namespace

TEST_F(GifWriterTest, RoundTripThroughGiflib)
{
    m_frames.Add(MakeOutImage(40, 48, Scene(0)), 5);
    m_frames.Add(MakeOutImage(40, 48, Scene(10)), 7);
    m_frames.Add(MakeOutImage(40, 48, Scene(20)), 9);
    ASSERT_EQ(1, Write());
    DecodedGif g = Decoded();
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(40, g.width);
    EXPECT_EQ(48, g.height);
    EXPECT_TRUE(g.globalMap);
    EXPECT_FALSE(g.localMaps);
    ASSERT_EQ(3u, g.canvases.size());
    EXPECT_EQ((std::vector<int>{5, 7, 9}), g.delays);
    for (size_t f = 0; f < 3; f++) {
        auto want = Scene((int)f * 10);
        for (int y = 0; y < 48; y++)
            for (int x = 0; x < 40; x++) ASSERT_EQ(want(x, y), g.Pixel(f, x, y)) << f << ": " << x << "," << y;
    }
    // One map of 256 entries: the three colours, every unused entry black.
    ASSERT_EQ(256u, g.palette.size());
    EXPECT_EQ(253, std::count(g.palette.begin(), g.palette.end(), RGB(0, 0, 0)));
    EXPECT_TRUE(g.HasColour(kRed) && g.HasColour(kBlue) && g.HasColour(kGreen));
}

TEST_F(GifWriterTest, PaddedRowsComeOutWhole)
{
    // 10 pixels of 3 bytes leave 2 bytes of padding at the end of every stored row.
    m_frames.Add(MakeOutImage(10, 30, Scene(1)), 5);
    m_frames.Add(MakeOutImage(10, 30, Solid(kGrey)), 5);
    ASSERT_EQ(1, Write());
    DecodedGif g = Decoded();
    ASSERT_TRUE(g.ok);
    ASSERT_EQ(2u, g.canvases.size());
    auto want = Scene(1);
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 10; x++) {
            ASSERT_EQ(want(x, y), g.Pixel(0, x, y)) << x << "," << y;
            ASSERT_EQ(kGrey, g.Pixel(1, x, y)) << x << "," << y;
        }
}

TEST_F(GifWriterTest, CallersFramesStayAsTheyWere)
{
    m_frames.Add(MakeOutImage(16, 8, Scene(0)), 5);
    std::vector<BYTE> before((BYTE*)m_frames[0]->image->GetDIB(),
                             (BYTE*)m_frames[0]->image->GetDIB() + m_frames[0]->image->GetSize());
    ASSERT_EQ(1, Write());
    ASSERT_EQ(24, m_frames[0]->image->GetBpp());
    EXPECT_EQ(0, memcmp(before.data(), m_frames[0]->image->GetDIB(), before.size()));
}

TEST_F(GifWriterTest, IdenticalFramesMergeWithTheirDelaysSummed)
{
    m_frames.Add(MakeOutImage(16, 16, Solid(kRed)), 10);
    for (int i = 0; i < 3; i++) m_frames.Add(MakeOutImage(16, 16, Solid(kBlue)), 10);
    m_frames.Add(MakeOutImage(16, 16, Solid(kGreen)), 10);
    ASSERT_EQ(1, Write());
    DecodedGif g = Decoded();
    ASSERT_TRUE(g.ok);
    EXPECT_EQ((std::vector<int>{10, 30, 10}), g.delays);
    ASSERT_EQ(3u, g.canvases.size());
    EXPECT_EQ(kBlue, g.Pixel(1, 3, 3));
    EXPECT_EQ(kGreen, g.Pixel(2, 3, 3));
}

TEST_F(GifWriterTest, DelaysNeverPassTheSixteenBitField)
{
    for (int i = 0; i < 3; i++) m_frames.Add(MakeOutImage(8, 8, Solid(kRed)), 30000);
    m_frames.Add(MakeOutImage(8, 8, Solid(kBlue)), 70000);
    ASSERT_EQ(1, Write());
    DecodedGif g = Decoded();
    ASSERT_TRUE(g.ok);
    EXPECT_EQ((std::vector<int>{60000, 30000, 65535}), g.delays);
}

TEST_F(GifWriterTest, PlayCountGivesTheLoopExtension)
{
    const struct {
        int playCount, loop;
    } cases[] = {{0, 0}, {1, -1}, {5, 4}, {2, 1}};
    m_frames.Add(MakeOutImage(8, 8, Solid(kRed)), 10);
    m_frames.Add(MakeOutImage(8, 8, Solid(kBlue)), 10);
    for (const auto& c : cases) {
        ASSERT_EQ(1, Write(c.playCount)) << c.playCount;
        DecodedGif g = Decoded();
        ASSERT_TRUE(g.ok);
        EXPECT_EQ(c.loop, g.loopCount) << "play count " << c.playCount;
    }
}

TEST_F(GifWriterTest, WhiteBackgroundWhitensTheFirstBrightestEntry)
{
    // (230,240,250) and (250,240,230) tie; the first in palette order is the former.
    const COLORREF a = RGB(250, 240, 230), b = RGB(230, 240, 250), white = RGB(255, 255, 255);
    m_frames.Add(MakeOutImage(8, 8, [=](int x, int) { return x < 3 ? a : (x < 6 ? b : kGrey); }), 10);
    m_thread.m_bWhiteBk = 1;
    ASSERT_EQ(1, Write());
    DecodedGif g = Decoded();
    ASSERT_TRUE(g.ok);
    EXPECT_TRUE(g.HasColour(white));
    EXPECT_TRUE(g.HasColour(a));
    EXPECT_FALSE(g.HasColour(b));
    EXPECT_EQ(a, g.Pixel(0, 0, 0));
    EXPECT_EQ(kGrey, g.Pixel(0, 7, 0));

    // Without the switch nothing turns white; an all-black picture stays black with it.
    m_thread.m_bWhiteBk = 0;
    ASSERT_EQ(1, Write());
    g = Decoded();
    EXPECT_FALSE(g.HasColour(white));
    EXPECT_EQ(b, g.Pixel(0, 4, 0));
    CFrameList black;
    black.Add(MakeOutImage(8, 8, Solid(RGB(0, 0, 0))), 10);
    m_thread.m_bWhiteBk = 1;
    ASSERT_EQ(1, m_thread.WriteGif(Out(), black.Data(), black.Count(), 0, 0));
    g = Decoded();
    EXPECT_FALSE(g.HasColour(white));
    EXPECT_EQ(RGB(0, 0, 0), g.Pixel(0, 2, 2));
}

TEST_F(GifWriterTest, WhiteBackgroundNeverTakesTheLastEntry)
{
    // 256 colours: 255 dark ones and a light grey that lands in entry 255.
    const COLORREF light = RGB(250, 250, 250);
    m_frames.Add(MakeOutImage(16, 16,
                              [=](int x, int y) {
                                  const int k = y * 16 + x;
                                  return k == 255 ? light : RGB((k % 16) * 4, (k / 16) * 4, 100);
                              }),
                 10);
    m_thread.m_bWhiteBk = 1;
    ASSERT_EQ(1, Write());
    DecodedGif g = Decoded();
    ASSERT_TRUE(g.ok);
    ASSERT_EQ(256u, g.palette.size());
    EXPECT_EQ(light, g.palette[255]);
    // The brightest of the others, the first of (56, 60, 100) and (60, 56, 100), became white.
    EXPECT_TRUE(g.HasColour(RGB(255, 255, 255)));
    EXPECT_FALSE(g.HasColour(RGB(56, 60, 100)));
    EXPECT_TRUE(g.HasColour(RGB(60, 56, 100)));
}

TEST_F(GifWriterTest, ProgressRunsFromSixtyToHundred)
{
    for (int i = 0; i < 5; i++) m_frames.Add(MakeOutImage(8, 8, Scene(i)), 10);
    ASSERT_EQ(1, Write());
    EXPECT_EQ((std::vector<LPARAM>{60, 67, 74, 81, 88, 95, 100}), m_sink.Take(UM_ENCODE_PROGRESS));
}

TEST_F(GifWriterTest, RefusalsLeaveNoFile)
{
    CString missingDir = m_dir.File(L"no such folder\\out.gif");
    CFrameList mixed, eightBit;
    mixed.Add(MakeOutImage(8, 8, Solid(kRed)), 10);
    mixed.Add(MakeOutImage(8, 12, Solid(kRed)), 10);
    eightBit.Add(MakeOutImage(8, 8, Solid(kRed)), 10);
    CxImage* grey = new CxImage;
    grey->Create(8, 8, 8);
    eightBit.Add(grey, 10);
    CFrameList good;
    good.Add(MakeOutImage(8, 8, Solid(kRed)), 10);
    const struct {
        const char* what;
        CString path;
        CxFrame* const* frames;
        UINT count;
    } cases[] = {
        {"no frames", Out(), good.Data(), 0},
        {"another size", Out(), mixed.Data(), mixed.Count()},
        {"an 8-bit frame", Out(), eightBit.Data(), eightBit.Count()},
        {"an uncreatable path", missingDir, good.Data(), good.Count()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(0, m_thread.WriteGif(c.path, c.frames, c.count, 0, 0)) << c.what;
        EXPECT_FALSE(FileExists(c.path)) << c.what;
        std::vector<LPARAM> p = m_sink.Take(UM_ENCODE_PROGRESS);
        ASSERT_FALSE(p.empty()) << c.what;
        EXPECT_EQ(100, p.back()) << c.what;
    }
}

// The GIF command's file carries the palette MakeGifPalette gives the frames as the road
// composites them (rows top first). The frames as stored (rows bottom-up) fill the octree in
// another order and give another palette, so a figure of the writer's palette must start from
// the road's frames.
TEST_F(GifWriterTest, RoadFileCarriesThePaletteOfTheCompositedFrames)
{
    // 2048 reds and yellows above 2048 greens and blues: the octree merges while it fills, the
    // newest branches first, so the half that comes first keeps the finer colours.
    auto halves = [](int k) {
        return [=](int x, int y) { return y < 32 ? RGB(x * 4, y * 8, k) : RGB(k, (y - 32) * 8, x * 4 + 3); };
    };
    m_thread.SetCaptureRect(0, 0, 64, 64, 0);
    for (int k = 0; k < 2; k++) AddFrame(m_thread, MakeImage(64, 64, halves(k)), 10);
    auto colours = [](const RGBQUAD* t) {
        std::vector<COLORREF> v;
        for (int i = 0; i < 256; i++) v.push_back(RGB(t[i].rgbRed, t[i].rgbGreen, t[i].rgbBlue));
        return v;
    };
    for (BYTE white : {0, 1}) {
        m_thread.SetOutput(1.0f, Out(), 0, white);
        ASSERT_EQ(1, m_thread.RunOutputRoad(0, OUTPUT_GIF)) << (int)white;
        DecodedGif g = Decoded();
        ASSERT_TRUE(g.ok);
        ASSERT_EQ(256u, g.palette.size());
        RGBQUAD road[256] = {}, store[256] = {};
        {
            CCompositeFeed feed(m_thread, false);
            int w = 0, h = 0;
            ASSERT_TRUE(m_thread.MakeGifPalette(feed, road, &w, &h));
        }
        ASSERT_TRUE(m_thread.MakeGifPalette(m_thread.m_frames.GetData(), (UINT)m_thread.m_frames.GetSize(), store));
        EXPECT_EQ(g.palette, colours(road)) << (int)white;
        EXPECT_NE(g.palette, colours(store)) << (int)white;
    }
    m_thread.ClearFrames();
}

// The file's bytes are locked: frames drawn by ImageMagick (a smooth gradient of more than 256
// colours, a copy with shapes, that copy again, it rolled, flat colours two of which lie one
// apart, those with a small change) give the bytes the writer gave them before it handed libgd
// its palette pictures directly.
TEST_F(GifWriterTest, FileBytesStayAsTheyWere)
{
    const struct {
        LPCWSTR png;
        int delay;
    } frames[] = {{L"f0.png", 7}, {L"f1.png", 5}, {L"f1.png", 5}, {L"f3.png", 9}, {L"f4.png", 10}, {L"f5.png", 12}};
    CString dir(OUTPUT_TEST_DATA);
    dir.Replace(L'/', L'\\');
    dir = L"Z:" + dir + L"\\gif_bytes\\";
    for (const auto& f : frames) {
        CxImage* img = new CxImage;
        m_frames.Add(img, f.delay);
        ASSERT_TRUE(img->Load(dir + f.png, CXIMAGE_FORMAT_PNG)) << (const char*)CW2A(f.png);
        ASSERT_TRUE(img->IncreaseBpp(24) && img->Flip(false, false));  // rows top first
    }
    const struct {
        LPCWSTR expected;
        BYTE diffusion, white;
        int playCount;
    } cases[] = {{L"plain.gif", 0, 0, 0}, {L"diffusion_white.gif", 1, 1, 3}};
    for (const auto& c : cases) {
        m_thread.m_bWhiteBk = c.white;
        ASSERT_EQ(1, Write(c.playCount, c.diffusion)) << (const char*)CW2A(c.expected);
        const std::string want = ReadFileBytes(dir + c.expected), got = ReadFileBytes(Out());
        ASSERT_FALSE(want.empty()) << (const char*)CW2A(c.expected);
        EXPECT_TRUE(want == got) << (const char*)CW2A(c.expected) << ": " << got.size() << " bytes, expected "
                                 << want.size();
    }
}
