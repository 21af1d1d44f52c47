#include "webp_test_util.h"
#include "TempDir.h"
#include "WebpReader.h"
#include "ximamemory.h"

namespace {

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);

// Red above blue; with a margin, the rightmost and bottom `margin` pixels are green.
std::function<COLORREF(int, int)> RedOverBlue(int w, int h, int margin = 0)
{
    return [=](int x, int y) {
        if (x >= w - margin || y >= h - margin) return kGreen;
        return y < h / 2 ? kRed : kBlue;
    };
}

std::function<COLORREF(int, int)> Solid(COLORREF c)
{
    return [=](int, int) { return c; };
}

class EncodeTest : public ::testing::Test {
protected:
    CTempDir m_dir{L"webp_encode"};
    CGifThread m_thread;
    CNotifySink m_sink;
    CString Out() const { return m_dir.File(L"out.webp"); }
    void SetUp() override
    {
        m_thread.SetNotifyWnd(m_sink.m_hWnd);
        m_thread.SetOutput(1.0f, Out(), 0, 0);
    }
    void Capture(int w, int h) { m_thread.SetCaptureRect(0, 0, w, h, 0); }
    int Encode(BYTE bLossless) { return m_thread.EncodeWebP(Out(), bLossless); }
};

struct SizeCase {
    int w, h;
    float scale;
    int outW, outH;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.w << "x" << c.h << " at " << c.scale; }

class PrepareFrameSize : public EncodeTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PrepareFrameSize, ScalesRoundsAndCropsToMultiplesOfFour)
{
    const SizeCase c = GetParam();
    Capture(c.w, c.h);
    m_thread.SetOutput(c.scale, Out(), 0, 0);
    AddFrame(m_thread, MakeImage(c.w, c.h, RedOverBlue(c.w, c.h)), 10);

    CxImage* img = m_thread.PrepareFrame(m_thread.GetFrame(1));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ((int)img->GetWidth(), c.outW);
    EXPECT_EQ((int)img->GetHeight(), c.outH);
    EXPECT_EQ(img->GetBpp(), 24);
    EXPECT_EQ(img->GetEffWidth(), img->GetWidth() * 3);
    // Rows now run top first: the first row in memory is red, the last blue (bytes B, G, R).
    const BYTE* first = img->GetBits(0);
    const BYTE* last = img->GetBits(img->GetHeight() - 1);
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(first[2], 255);
    EXPECT_EQ(last[0], 255);
    EXPECT_EQ(last[2], 0);
    delete img;
    // The frame itself is left as it was.
    EXPECT_EQ((int)m_thread.GetFrameImage(1)->GetWidth(), c.w);
    EXPECT_EQ(m_thread.GetFrameImage(1)->GetBits(0)[0], 255);  // bottom row stays blue
    m_thread.ClearFrames();

    // The encoded canvas has the same size.
    AddFrame(m_thread, MakeImage(c.w, c.h, RedOverBlue(c.w, c.h)), 10);
    ASSERT_EQ(Encode(0), 1);
    DecodedAnim anim = DecodeAnim(ReadFileBytes(Out()));
    ASSERT_TRUE(anim.ok);
    EXPECT_EQ(anim.width, c.outW);
    EXPECT_EQ(anim.height, c.outH);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PrepareFrameSize,
                         ::testing::Values(SizeCase{310, 250, 1.0f, 308, 248}, SizeCase{401, 301, 0.5f, 200, 148},
                                           SizeCase{640, 480, 1.0f, 640, 480}, SizeCase{50, 30, 2.0f, 100, 60}));

TEST_F(EncodeTest, LosslessKeepsOrientationChannelsAndTopLeftPart)
{
    // 310 x 250 with a green margin of 2 pixels on the right and at the bottom: the crop drops
    // exactly the margin, so no green may be left and red stays on top.
    Capture(310, 250);
    AddFrame(m_thread, MakeImage(310, 250, RedOverBlue(310, 250, 2)), 10);
    ASSERT_EQ(Encode(1), 1);
    std::string bytes = ReadFileBytes(Out());
    EXPECT_EQ(FrameFormats(bytes), std::vector<int>({2}));
    DecodedAnim anim = DecodeAnim(bytes);
    ASSERT_TRUE(anim.ok);
    ASSERT_EQ(anim.frames.size(), 1u);
    ASSERT_EQ(anim.width, 308);
    ASSERT_EQ(anim.height, 248);
    int wrong = 0;
    for (int y = 0; y < anim.height; y++)
        for (int x = 0; x < anim.width; x++)
            if (anim.Pixel(0, x, y) != (y < 125 ? kRed : kBlue)) wrong++;
    EXPECT_EQ(wrong, 0);
}

TEST_F(EncodeTest, LossyRoundTripKeepsRedOnTop)
{
    Capture(64, 48);
    AddFrame(m_thread, MakeImage(64, 48, RedOverBlue(64, 48)), 10);
    ASSERT_EQ(Encode(0), 1);
    DecodedAnim anim = DecodeAnim(ReadFileBytes(Out()));
    ASSERT_TRUE(anim.ok);
    COLORREF top = anim.Pixel(0, 32, 4), bottom = anim.Pixel(0, 32, 44);
    EXPECT_GT(GetRValue(top), 200);
    EXPECT_LT(GetBValue(top), 60);
    EXPECT_GT(GetBValue(bottom), 200);
    EXPECT_LT(GetRValue(bottom), 60);
}

TEST_F(EncodeTest, LossyModeChoosesLossyForNoise)
{
    // Mixed mode picks the smaller bitstream per frame; for noise that is the lossy one.
    Capture(64, 64);
    AddFrame(m_thread, MakeImage(64, 64, [](int x, int y) {
                 unsigned v = (unsigned)(x * 7919 + y * 104729) * 2654435761u;
                 return RGB(v >> 24, v >> 16, v >> 8);
             }),
             10);
    ASSERT_EQ(Encode(0), 1);
    EXPECT_EQ(FrameFormats(ReadFileBytes(Out())), std::vector<int>({1}));
}

TEST_F(EncodeTest, DurationsFollowTheDelays)
{
    Capture(40, 40);
    AddFrame(m_thread, MakeImage(40, 40, Solid(kRed)), 5);
    AddFrame(m_thread, MakeImage(40, 40, Solid(kGreen)), 5);
    AddFrame(m_thread, MakeImage(40, 40, Solid(kBlue)), 10);
    ASSERT_EQ(Encode(1), 1);
    DecodedAnim anim = DecodeAnim(ReadFileBytes(Out()));
    ASSERT_TRUE(anim.ok);
    EXPECT_EQ(anim.timestamps, std::vector<int>({50, 100, 200}));
    ASSERT_EQ(anim.frames.size(), 3u);
    EXPECT_EQ(anim.Pixel(0, 0, 0), kRed);
    EXPECT_EQ(anim.Pixel(1, 0, 0), kGreen);
    EXPECT_EQ(anim.Pixel(2, 0, 0), kBlue);
}

TEST_F(EncodeTest, ExcludedFramesAreSkippedButCountInProgress)
{
    Capture(40, 40);
    AddFrame(m_thread, MakeImage(40, 40, Solid(kRed)), 5);
    AddFrame(m_thread, MakeImage(40, 40, Solid(kGreen)), 7, FALSE);
    AddFrame(m_thread, MakeImage(40, 40, Solid(kBlue)), 10);
    AddFrame(m_thread, MakeImage(40, 40, Solid(kRed)), 20);
    ASSERT_EQ(Encode(1), 1);
    // 95 / 4 per frame, every frame counted, then 100.
    EXPECT_EQ(m_sink.Take(UM_ENCODE_PROGRESS), std::vector<LPARAM>({0, 23, 47, 71, 100}));
    DecodedAnim anim = DecodeAnim(ReadFileBytes(Out()));
    ASSERT_TRUE(anim.ok);
    ASSERT_EQ(anim.frames.size(), 3u);
    EXPECT_EQ(anim.Pixel(1, 0, 0), kBlue);
    EXPECT_EQ(anim.timestamps, std::vector<int>({50, 150, 350}));
    // The store keeps the excluded frame and its mark.
    EXPECT_EQ(m_thread.GetFrameCount(), 4);
    EXPECT_EQ(m_thread.GetFrameImage(2)->GetFlags(), 0u);
}

TEST_F(EncodeTest, ProgressForThreeFrames)
{
    Capture(8, 8);
    for (COLORREF c : {kRed, kGreen, kBlue}) AddFrame(m_thread, MakeImage(8, 8, Solid(c)), 10);
    ASSERT_EQ(Encode(0), 1);
    EXPECT_EQ(m_sink.Take(UM_ENCODE_PROGRESS), std::vector<LPARAM>({0, 31, 63, 100}));
}

// Encodes that must fail: no result file, and a failure result.
struct FailCase {
    const char* name;
    std::function<void(CGifThread&)> setup;
    const WCHAR* path;  // NULL: the test folder's out.webp
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class EncodeFailure : public EncodeTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(EncodeFailure, WritesNoFileAndReportsFailure)
{
    const FailCase& c = GetParam();
    Capture(40, 40);
    c.setup(m_thread);
    CString path = c.path ? CString(c.path) : Out();
    EXPECT_EQ(m_thread.EncodeWebP(path, 0), 0);
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(FileExists(Out()));
    // The store is untouched.
    for (int i = 1; i <= m_thread.GetFrameCount(); i++) EXPECT_NE(m_thread.GetFrameImage(i), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeFailure,
    ::testing::Values(
        FailCase{"NoFrames", [](CGifThread&) {}, NULL},
        FailCase{"AllExcluded",
                 [](CGifThread& t) {
                     AddFrame(t, MakeImage(40, 40, Solid(kRed)), 10, FALSE);
                     AddFrame(t, MakeImage(40, 40, Solid(kBlue)), 10, FALSE);
                 },
                 NULL},
        // A frame that cannot be prepared fails the result instead of leaving a gap.
        FailCase{"InvalidFrameImage",
                 [](CGifThread& t) {
                     AddFrame(t, MakeImage(40, 40, Solid(kRed)), 10);
                     AddFrame(t, new CxImage, 10);
                     AddFrame(t, MakeImage(40, 40, Solid(kBlue)), 10);
                 },
                 NULL},
        // 40 x 40 at 0.05 is 2 x 2: nothing is left after the crop to multiples of 4.
        FailCase{"OutputSmallerThanFour",
                 [](CGifThread& t) {
                     t.m_fScale = 0.05f;
                     AddFrame(t, MakeImage(40, 40, Solid(kRed)), 10);
                 },
                 NULL},
        FailCase{"FolderMissing",
                 [](CGifThread& t) { AddFrame(t, MakeImage(40, 40, Solid(kRed)), 10); },
                 L"Z:\\tmp\\no_such_folder_mirelant\\out.webp"}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

TEST_F(EncodeTest, PathIsAFolderLeavesTheFolder)
{
    Capture(40, 40);
    AddFrame(m_thread, MakeImage(40, 40, Solid(kRed)), 10);
    EXPECT_EQ(m_thread.EncodeWebP(m_dir.Path(), 0), 0);
    EXPECT_TRUE(::GetFileAttributesW(m_dir.Path()) & FILE_ATTRIBUTE_DIRECTORY);
}

// The worker's UM_ENCODE: done with lParam 1 when the file was written, 0 when not.
TEST_F(EncodeTest, WorkerReportsSuccessAndFailure)
{
    Capture(40, 40);
    AddFrame(m_thread, MakeImage(40, 40, Solid(kRed)), 10);
    ASSERT_TRUE(m_thread.Start());
    ASSERT_TRUE(m_thread.PostCommand(UM_ENCODE, 0, 1));
    EXPECT_EQ(m_sink.WaitFor(UM_ENCODE_DONE, 30000), 1);
    EXPECT_EQ(FrameFormats(ReadFileBytes(Out())), std::vector<int>({2}));

    m_thread.GetFrameImage(1)->SetFlags(0, false);
    ::DeleteFileW(Out());
    ASSERT_TRUE(m_thread.PostCommand(UM_ENCODE, 0, 0));
    EXPECT_EQ(m_sink.WaitFor(UM_ENCODE_DONE, 30000), 0);
    EXPECT_FALSE(FileExists(Out()));
    m_thread.Stop();
}

// Our own result read back by the reader: canvas, durations and BGRA order.
TEST_F(EncodeTest, ReaderReadsOurResult)
{
    Capture(310, 250);
    AddFrame(m_thread, MakeImage(310, 250, RedOverBlue(310, 250)), 5);
    AddFrame(m_thread, MakeImage(310, 250, Solid(kGreen)), 5);
    AddFrame(m_thread, MakeImage(310, 250, RedOverBlue(310, 250)), 10);
    ASSERT_EQ(Encode(1), 1);
    WEBPANIM anim;
    ASSERT_EQ(ReadWebpAnimation(Out(), &anim), 1);
    EXPECT_EQ(anim.canvas_width, 308u);
    EXPECT_EQ(anim.canvas_height, 248u);
    ASSERT_EQ(anim.frame_count, 3u);
    EXPECT_EQ(anim.frames[0].duration, 50);
    EXPECT_EQ(anim.frames[1].duration, 50);
    EXPECT_EQ(anim.frames[2].duration, 100);
    const BYTE* top = anim.frames[2].pixels;
    const BYTE* bottom = anim.frames[2].pixels + (size_t)247 * 308 * 4;
    EXPECT_EQ(std::vector<int>(top, top + 4), std::vector<int>({0, 0, 255, 255}));
    EXPECT_EQ(std::vector<int>(bottom, bottom + 4), std::vector<int>({255, 0, 0, 255}));
    FreeWebpAnimation(&anim);
}

}  // namespace

// A frame that already has the output size is read where it is stored (its bottom-up rows with
// a negative stride): no copy of it is made, and the file shows it the right way up.
TEST_F(EncodeTest, FrameAtTheOutputSizeIsEncodedWithoutACopy)
{
    const struct {
        int w, h;
        float scale;
        bool copied;
    } cases[] = {{640, 480, 1.0f, false}, {642, 480, 1.0f, true}, {1280, 720, 0.5f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.scale);
        m_thread.ClearFrames();
        Capture(c.w, c.h);
        m_thread.SetOutput(c.scale, Out(), 0, 0);
        AddFrame(m_thread, MakeImage(c.w, c.h, RedOverBlue(c.w, c.h)), 10);
        const uint64_t held = CxMappedBytes();
        CxResetMappedPeak();
        ASSERT_EQ(Encode(1), 1);
        EXPECT_EQ(c.copied, CxMappedPeak() > held);
        DecodedAnim anim = DecodeAnim(ReadFileBytes(Out()));
        ASSERT_TRUE(anim.ok);
        ASSERT_EQ(1u, anim.frames.size());
        int wrong = 0;
        for (int y = 0; y < anim.height; y++)
            for (int x = 0; x < anim.width; x++)
                if (anim.Pixel(0, x, y) != (y < anim.height / 2 ? kRed : kBlue)) wrong++;
        EXPECT_EQ(0, wrong);
    }
}
