/*
 * Tests CGifThread's WebP writer on its own: frames built in memory go through WriteWebPFrames,
 * and the file is read back and decoded with libwebp to check its size, frame count, timestamps,
 * orientation and colours. The progress reports the thread posts are collected by the notify sink
 * and checked as well. Each test gets its own temp directory, a thread that reports to the sink,
 * and a frame list. The last test feeds inputs the writer must refuse and checks that no file is
 * left while progress still ends at 100.
 */
#include "output_test_util.h"
#include "TempDir.h"

namespace {

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

std::function<COLORREF(int, int)> RedOverBlue(int h)
{
    // With h = 48, rows 0..23 are red and rows 24..47 blue; h must be the image's height for the
    // halves to split evenly.
    return [=](int, int y) { return y < h / 2 ? kRed : kBlue; };
}

// Each channel may differ by up to tol, because lossy encoding shifts colours slightly and an
// exact match would fail.
bool Near(COLORREF a, COLORREF b, int tol)
{
    return abs(GetRValue(a) - GetRValue(b)) <= tol && abs(GetGValue(a) - GetGValue(b)) <= tol &&
           abs(GetBValue(a) - GetBValue(b)) <= tol;
}

class WebpWriter2Test : public ::testing::Test {
protected:
    CTempDir m_dir{L"webp_writer2"};
    CGifThread m_thread;
    CNotifySink m_sink;
    CFrameList m_frames;
    CString Out() const { return m_dir.File(L"out.webp"); }
    void SetUp() override { m_thread.SetNotifyWnd(m_sink.m_hWnd); }
};

}  // namespace

TEST_F(WebpWriter2Test, RoundTripThroughLibwebp)
{
    m_frames.Add(MakeOutImage(64, 48, RedOverBlue(48)), 5);
    m_frames.Add(MakeOutImage(64, 48, [](int, int) { return RGB(0, 200, 0); }), 5);
    m_frames.Add(MakeOutImage(64, 48, RedOverBlue(48)), 10);
    ASSERT_EQ(1, m_thread.WriteWebPFrames(Out(), m_frames.Data(), m_frames.Count()));
    std::string bytes = ReadFileBytes(Out());
    DecodedAnim a = DecodeAnim(bytes);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(64, a.width);
    EXPECT_EQ(48, a.height);
    ASSERT_EQ(3u, a.frames.size());
    // The timestamps add up each frame's delay in milliseconds: delays 5, 5 and 10 hundredths give
    // 50, 100 and 200.
    EXPECT_EQ((std::vector<int>{50, 100, 200}), a.timestamps);
    // Upright: the rows stored first are the top.
    EXPECT_TRUE(Near(kRed, a.Pixel(0, 32, 4), 40));
    // Row 44 lies in the bottom half, which must come out blue.
    EXPECT_TRUE(Near(kBlue, a.Pixel(0, 32, 44), 40));
    EXPECT_TRUE(Near(RGB(0, 200, 0), a.Pixel(1, 10, 10), 40));
    // These are the progress values posted while the three frames are written, in order, ending at
    // 100.
    EXPECT_EQ((std::vector<LPARAM>{60, 71, 83, 100}), m_sink.Take(UM_ENCODE_PROGRESS));
}

TEST_F(WebpWriter2Test, PaddedRowsComeOutWhole)
{
    // 18 pixels of 3 bytes leave 2 bytes of padding at the end of every stored row: each row
    // must start where the image keeps it, or the picture slants.
    auto stripes = [](int x, int) { return x < 9 ? kRed : kBlue; };
    m_frames.Add(MakeOutImage(18, 40, stripes), 10);
    ASSERT_EQ(1, m_thread.WriteWebPFrames(Out(), m_frames.Data(), m_frames.Count()));
    DecodedAnim a = DecodeAnim(ReadFileBytes(Out()));
    ASSERT_TRUE(a.ok);
    ASSERT_EQ(1u, a.frames.size());
    for (int y = 0; y < 40; y += 3) {
        EXPECT_TRUE(Near(kRed, a.Pixel(0, 2, y), 60)) << y;
        EXPECT_TRUE(Near(kBlue, a.Pixel(0, 15, y), 60)) << y;
    }
}

TEST_F(WebpWriter2Test, RefusalsLeaveNoFile)
{
    CFrameList mixed, good;
    mixed.Add(MakeOutImage(16, 8, RedOverBlue(8)), 10);
    mixed.Add(MakeOutImage(8, 16, RedOverBlue(16)), 10);
    good.Add(MakeOutImage(16, 8, RedOverBlue(8)), 10);
    const struct {
        const char* what;
        CString path;
        CxFrame* const* frames;
        UINT count;
    } cases[] = {
        {"no frames", Out(), good.Data(), 0},
        {"another size", Out(), mixed.Data(), mixed.Count()},
        {"an uncreatable path", m_dir.File(L"missing\\out.webp"), good.Data(), good.Count()},
    };
    // The three cases are a zero frame count, a second frame of 8x16 after one of 16x8, and a
    // directory that does not exist. Each must return 0, leave no file and still post progress
    // ending at 100.
    for (const auto& c : cases) {
        EXPECT_EQ(0, m_thread.WriteWebPFrames(c.path, c.frames, c.count)) << c.what;
        EXPECT_FALSE(FileExists(c.path)) << c.what;
        std::vector<LPARAM> p = m_sink.Take(UM_ENCODE_PROGRESS);
        ASSERT_FALSE(p.empty()) << c.what;
        EXPECT_EQ(100, p.back()) << c.what;
    }
}
