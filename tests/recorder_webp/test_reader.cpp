#include "webp_test_util.h"
#include "TempDir.h"
#include "WebpReader.h"
#include "WebpStream.h"
#include "MemoryBudget.h"
#include <malloc.h>
#include <webp/demux.h>
#include <string.h>

namespace {

bool IsEmpty(const WEBPANIM& a)
{
    WEBPANIM zero;
    memset(&zero, 0, sizeof(zero));
    return memcmp(&a, &zero, sizeof(a)) == 0;
}

// Blue, green, red, alpha of a pixel of a frame.
std::vector<int> Bgra(const WEBPANIM& a, uint32_t frame, uint32_t x, uint32_t y)
{
    const BYTE* p = a.frames[frame].pixels + ((size_t)y * a.canvas_width + x) * 4;
    return std::vector<int>(p, p + 4);
}

const std::vector<int> kRed = {0, 0, 255, 255}, kGreen = {0, 255, 0, 255}, kBlue = {255, 0, 0, 255},
                       kWhite = {255, 255, 255, 255}, kBlack = {0, 0, 0, 255}, kClear = {0, 0, 0, 0};

struct FileCase {
    const WCHAR* file;
    uint32_t width, height;
    std::vector<int> durations;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << U8(c.file); }

class ReadFixture : public ::testing::TestWithParam<FileCase> {};

TEST_P(ReadFixture, CanvasFramesAndDurations)
{
    const FileCase& c = GetParam();
    WEBPANIM anim;
    ASSERT_EQ(ReadWebpAnimation(DataFile(c.file), &anim), 1);
    EXPECT_EQ(anim.format, 1);
    EXPECT_EQ(anim.canvas_width, c.width);
    EXPECT_EQ(anim.canvas_height, c.height);
    EXPECT_EQ(anim.raw_mem, nullptr);
    ASSERT_EQ(anim.frame_count, (uint32_t)c.durations.size());
    std::vector<int> durations;
    for (uint32_t i = 0; i < anim.frame_count; i++) {
        ASSERT_NE(anim.frames[i].pixels, nullptr);
        EXPECT_EQ(anim.frames[i].key_frame, 0);
        durations.push_back(anim.frames[i].duration);
    }
    EXPECT_EQ(durations, c.durations);
    int w = 0, h = 0;
    EXPECT_EQ(GetWebpCanvasSize(DataFile(c.file), &w, &h), 1);
    EXPECT_EQ(w, (int)c.width);
    EXPECT_EQ(h, (int)c.height);
    FreeWebpAnimation(&anim);
    EXPECT_EQ(anim.frames, nullptr);
    EXPECT_EQ(anim.frame_count, 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadFixture,
                         ::testing::Values(FileCase{L"img2webp_3frames.webp", 40, 30, {100, 80, 120}},
                                           FileCase{L"cwebp_still.webp", 24, 16, {0}},
                                           FileCase{L"webpmux_patch.webp", 40, 30, {100, 200}},
                                           FileCase{L"gif2webp_patch.webp", 40, 30, {100, 200}},
                                           FileCase{L"webpmux_small_first.webp", 40, 30, {100, 100}}));

TEST(WebpReader, PixelsAreBgraWithRowsFromTheTop)
{
    WEBPANIM anim;
    ASSERT_EQ(ReadWebpAnimation(DataFile(L"img2webp_3frames.webp"), &anim), 1);
    ASSERT_EQ(anim.frame_count, 3u);
    EXPECT_EQ(Bgra(anim, 0, 0, 0), kRed);
    EXPECT_EQ(Bgra(anim, 0, 39, 14), kRed);
    EXPECT_EQ(Bgra(anim, 0, 0, 15), kBlue);
    EXPECT_EQ(Bgra(anim, 0, 39, 29), kBlue);
    EXPECT_EQ(Bgra(anim, 1, 20, 20), kGreen);
    EXPECT_EQ(Bgra(anim, 2, 7, 4), kWhite);
    EXPECT_EQ(Bgra(anim, 2, 8, 4), kBlack);
    EXPECT_EQ(Bgra(anim, 2, 23, 15), kBlack);
    EXPECT_EQ(Bgra(anim, 2, 24, 15), kWhite);
    FreeWebpAnimation(&anim);
}

TEST(WebpReader, StillPicture)
{
    WEBPANIM anim;
    ASSERT_EQ(ReadWebpAnimation(DataFile(L"cwebp_still.webp"), &anim), 1);
    ASSERT_EQ(anim.frame_count, 1u);
    EXPECT_EQ(Bgra(anim, 0, 0, 0), kRed);
    EXPECT_EQ(Bgra(anim, 0, 23, 15), kBlue);
    FreeWebpAnimation(&anim);
}

// The second frame of these files covers only 10 x 8 pixels at (12, 6); the reader gives it
// composed onto the first.
class SubRectangle : public ::testing::TestWithParam<const WCHAR*> {};

TEST_P(SubRectangle, FrameIsComposedOntoTheCanvas)
{
    std::string bytes = ReadFileBytes(DataFile(GetParam()));
    WebPData data = {(const uint8_t*)bytes.data(), bytes.size()};
    WebPDemuxer* demux = WebPDemux(&data);
    ASSERT_NE(demux, nullptr);
    WebPIterator it;
    ASSERT_TRUE(WebPDemuxGetFrame(demux, 2, &it));
    EXPECT_EQ(std::vector<int>({it.x_offset, it.y_offset, it.width, it.height}), std::vector<int>({12, 6, 10, 8}));
    WebPDemuxReleaseIterator(&it);
    WebPDemuxDelete(demux);

    WEBPANIM anim;
    ASSERT_EQ(ReadWebpAnimation(DataFile(GetParam()), &anim), 1);
    ASSERT_EQ(anim.frame_count, 2u);
    for (uint32_t y = 0; y < 30; y++)
        for (uint32_t x = 0; x < 40; x++) {
            bool inPatch = x >= 12 && x < 22 && y >= 6 && y < 14;
            ASSERT_EQ(Bgra(anim, 1, x, y), inPatch ? kBlue : kRed) << x << "," << y;
            ASSERT_EQ(Bgra(anim, 0, x, y), kRed) << x << "," << y;
        }
    FreeWebpAnimation(&anim);
}

INSTANTIATE_TEST_SUITE_P(Files, SubRectangle, ::testing::Values(L"webpmux_patch.webp", L"gif2webp_patch.webp"));

TEST(WebpReader, CanvasLargerThanTheFirstFrame)
{
    int w = 0, h = 0;
    ASSERT_EQ(GetWebpCanvasSize(DataFile(L"webpmux_small_first.webp"), &w, &h), 1);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    WEBPANIM anim;
    ASSERT_EQ(ReadWebpAnimation(DataFile(L"webpmux_small_first.webp"), &anim), 1);
    EXPECT_EQ(Bgra(anim, 0, 9, 7), kGreen);
    EXPECT_EQ(Bgra(anim, 0, 10, 0), kClear);
    EXPECT_EQ(Bgra(anim, 0, 0, 8), kClear);
    EXPECT_EQ(Bgra(anim, 1, 0, 0), kRed);
    FreeWebpAnimation(&anim);
}

// Bad input: a temporary file made from a fixture (or none), and nothing may be left allocated.
std::string FixtureBytes(const WCHAR* name) { return ReadFileBytes(DataFile(name)); }

// The canvas of an extended-format file set to w x h (the VP8X chunk follows the RIFF header).
std::string WithCanvas(std::string bytes, uint32_t w, uint32_t h)
{
    if (bytes.size() < 30 || bytes.compare(12, 4, "VP8X") != 0) return std::string();
    for (int i = 0; i < 3; i++) {
        bytes[24 + i] = (char)(((w - 1) >> (8 * i)) & 255);
        bytes[27 + i] = (char)(((h - 1) >> (8 * i)) & 255);
    }
    return bytes;
}

// The fixture's header chunks followed by n copies of its first frame, each lasting durationMs
// (24 bits in the file).
std::string WithFrames(const std::string& bytes, uint32_t n, uint32_t durationMs)
{
    const size_t first = 12 + 18 + 14;  // RIFF header, VP8X, ANIM
    if (bytes.size() < first + 8 || bytes.compare(first, 4, "ANMF") != 0) return std::string();
    const uint32_t payload = (uint8_t)bytes[first + 4] | (uint8_t)bytes[first + 5] << 8 |
                             (uint8_t)bytes[first + 6] << 16 | (uint32_t)(uint8_t)bytes[first + 7] << 24;
    std::string frame = bytes.substr(first, 8 + payload + (payload & 1));
    for (int i = 0; i < 3; i++) frame[8 + 12 + i] = (char)((durationMs >> (8 * i)) & 255);
    std::string out = bytes.substr(0, first);
    out.reserve(first + (size_t)n * frame.size());
    for (uint32_t i = 0; i < n; i++) out += frame;
    const uint32_t riff = (uint32_t)out.size() - 8;
    for (int i = 0; i < 4; i++) out[4 + i] = (char)((riff >> (8 * i)) & 255);
    return out;
}

// The last lossless frame's data after its header overwritten: the container stays sound.
std::string WithBrokenLastFrame(std::string bytes)
{
    size_t pos = bytes.rfind("VP8L");
    if (pos == std::string::npos || pos + 8 + 5 >= bytes.size()) return std::string();
    for (size_t i = pos + 8 + 5; i < bytes.size(); i++) bytes[i] = (char)0xFF;
    return bytes;
}

struct BadCase {
    const char* name;
    std::function<std::string()> bytes;  // NULL function: no file at all
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadInput : public ::testing::TestWithParam<BadCase> {
protected:
    CTempDir m_dir{L"webp_reader"};
    CBudgetCap m_cap{1ull << 30};  // as on a machine with 1 GB to spare
    CString Prepare()
    {
        CString path = m_dir.File(L"bad.webp");
        if (GetParam().bytes) {
            std::string b = GetParam().bytes();
            EXPECT_TRUE(WriteBytes(path, b));
        }
        return path;
    }
};

TEST_P(BadInput, FailsWithAnEmptyRecord)
{
    CString path = Prepare();
    WEBPANIM anim;
    memset(&anim, 0x5A, sizeof(anim));  // whatever the caller had in it
    EXPECT_EQ(ReadWebpAnimation(path, &anim), 0);
    EXPECT_TRUE(IsEmpty(anim));
    FreeWebpAnimation(&anim);
}

TEST_P(BadInput, LeavesNothingAllocated)
{
    CString path = Prepare();
    WEBPANIM anim;
    ReadWebpAnimation(path, &anim);  // first use of the code paths
    struct mallinfo2 before = mallinfo2();
    for (int i = 0; i < 40; i++) ASSERT_EQ(ReadWebpAnimation(path, &anim), 0);
    struct mallinfo2 after = mallinfo2();
    // Every frame set of these files is at least 4800 bytes: 40 leaks would show well above this.
    EXPECT_LT((long long)(after.uordblks + after.hblkhd) - (long long)(before.uordblks + before.hblkhd), 32 * 1024);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(BadCase{"Missing", nullptr}, BadCase{"Empty", [] { return std::string(); }},
                      BadCase{"Png", [] { return FixtureBytes(L"not_webp.png"); }},
                      BadCase{"Truncated", [] { return FixtureBytes(L"img2webp_3frames.webp").substr(0, 120); }},
                      BadCase{"RiffHeaderOnly", [] { return FixtureBytes(L"img2webp_3frames.webp").substr(0, 12); }},
                      BadCase{"BrokenFrameData",
                              [] { return WithBrokenLastFrame(FixtureBytes(L"img2webp_3frames.webp")); }},
                      // 20000 x 20000: one frame alone would take 1.6 GB.
                      BadCase{"HugeCanvas",
                              [] { return WithCanvas(FixtureBytes(L"img2webp_3frames.webp"), 20000, 20000); }},
                      // 10000 x 10000 in three frames: 1.2 GB together.
                      BadCase{"TooManyLargeFrames",
                              [] { return WithCanvas(FixtureBytes(L"img2webp_3frames.webp"), 10000, 10000); }},
                      // One 16384 x 16384 frame is 1 GiB, and the decoder holds two canvases more.
                      BadCase{"OneFrameOfTheLargestCanvas",
                              [] {
                                  return WithCanvas(WithFrames(FixtureBytes(L"img2webp_3frames.webp"), 1, 100), 16384,
                                                    16384);
                              }},
                      // Three 10000 x 6000 frames fit the budget alone (720 MB), not with the decoder's canvases.
                      BadCase{"FramesAndDecoderCanvases",
                              [] { return WithCanvas(FixtureBytes(L"img2webp_3frames.webp"), 10000, 6000); }},
                      // 20000 frames of 40 x 30: little pixel data, but more frames than the budget holds.
                      BadCase{"TooManyFrames",
                              [] { return WithFrames(FixtureBytes(L"img2webp_3frames.webp"), 20000, 10); }}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(WebpReader, CraftedCanvasIsSoundApartFromItsSize)
{
    // The crafted files are refused for their size only: the same trick with a modest canvas reads.
    CTempDir dir(L"webp_canvas");
    CString path = dir.File(L"wide.webp");
    ASSERT_TRUE(WriteBytes(path, WithCanvas(FixtureBytes(L"img2webp_3frames.webp"), 400, 300)));
    WEBPANIM anim;
    ASSERT_EQ(ReadWebpAnimation(path, &anim), 1);
    EXPECT_EQ(anim.canvas_width, 400u);
    EXPECT_EQ(anim.frame_count, 3u);
    EXPECT_EQ(Bgra(anim, 0, 0, 0), kRed);
    FreeWebpAnimation(&anim);
}

TEST(WebpReader, CanvasSizeOfBadInputFails)
{
    CTempDir dir(L"webp_size");
    CString png = dir.File(L"x.webp"), empty = dir.File(L"e.webp");
    ASSERT_TRUE(WriteBytes(png, FixtureBytes(L"not_webp.png")));
    ASSERT_TRUE(WriteBytes(empty, std::string()));
    for (CString path : {png, empty, dir.File(L"missing.webp")}) {
        int w = -7, h = -7;
        EXPECT_EQ(GetWebpCanvasSize(path, &w, &h), 0) << U8(path);
        EXPECT_EQ(w, -7);
        EXPECT_EQ(h, -7);
    }
}

TEST(WebpReader, ReadWholeFileAddsATerminator)
{
    const uint8_t* data = (const uint8_t*)1;
    size_t size = 99;
    ASSERT_EQ(ReadWholeFile(DataFile(L"cwebp_still.webp"), &data, &size), 1);
    std::string bytes = FixtureBytes(L"cwebp_still.webp");
    ASSERT_EQ(size, bytes.size());
    EXPECT_EQ(memcmp(data, bytes.data(), size), 0);
    EXPECT_EQ(data[size], 0);
    WebPFree((void*)data);
    EXPECT_EQ(ReadWholeFile(DataFile(L"missing.webp"), &data, &size), 0);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(ReadWholeFile(DataFile(L"cwebp_still.webp"), NULL, &size), 0);
}

TEST(WebpReader, FreeingAnEmptyOrNullRecord)
{
    FreeWebpAnimation(NULL);
    FreeWebpAnimationBlock(NULL);
    WEBPANIM anim;
    memset(&anim, 0, sizeof(anim));
    FreeWebpAnimation(&anim);
    EXPECT_TRUE(IsEmpty(anim));
    // The block form frees the array but not the frames' own pixels.
    anim.canvas_width = 2;
    anim.canvas_height = 2;
    ASSERT_EQ(AllocWebpFrames(&anim, 2), 1);
    BYTE* pixels[2] = {anim.frames[0].pixels, anim.frames[1].pixels};
    FreeWebpAnimationBlock(&anim);
    EXPECT_EQ(anim.frames, nullptr);
    EXPECT_EQ(anim.frame_count, 0u);
    WebPFree(pixels[0]);
    WebPFree(pixels[1]);
}

TEST(WebpReader, AllocRefusesSizesOverTheLimit)
{
    CBudgetCap cap(1ull << 30);
    WEBPANIM anim;
    memset(&anim, 0, sizeof(anim));
    anim.canvas_width = 16384;
    anim.canvas_height = 16384;  // exactly the limit for one frame
    EXPECT_EQ(AllocWebpFrames(&anim, 2), 0);
    EXPECT_EQ(anim.frames, nullptr);
    anim.canvas_width = 0xFFFFFFFFu;
    anim.canvas_height = 0xFFFFFFFFu;
    EXPECT_EQ(AllocWebpFrames(&anim, 1), 0);
    anim.canvas_width = 4;
    anim.canvas_height = 4;
    EXPECT_EQ(AllocWebpFrames(&anim, 0xFFFFFFFFu), 0);
    EXPECT_EQ(anim.frames, nullptr);
    ASSERT_EQ(AllocWebpFrames(&anim, 3), 1);
    for (uint32_t i = 0; i < 3; i++) {
        EXPECT_NE(anim.frames[i].pixels, nullptr);
        EXPECT_EQ(anim.frames[i].duration, 0);
    }
    FreeWebpAnimation(&anim);
}

TEST(WebpReader, BudgetCountsTheDecoderCanvasesAndEachFrame)
{
    CBudgetCap cap(1ull << 30);
    const uint64_t budget = CxMemoryBudget(), overhead = WEBP_FRAME_OVERHEAD_BYTES;
    ASSERT_EQ(1ull << 30, budget);
    // 16384 x 16384 is 1 GiB a canvas: nothing of it fits once the decoder's own are counted.
    EXPECT_EQ(WebpDecodeFitsBudget(16384, 16384, 1), 0);
    // The largest square canvas that still fits one frame: the decoder's canvases, the frame and
    // its overhead.
    const uint64_t canvases = WEBP_DECODER_CANVASES + 1;
    uint32_t side = 1;
    while ((uint64_t)(side + 1) * (side + 1) * 4 * canvases + overhead <= budget) side++;
    EXPECT_EQ(WebpDecodeFitsBudget(side, side, 1), 1) << side;
    EXPECT_EQ(WebpDecodeFitsBudget(side + 1, side + 1, 1), 0) << side;
    EXPECT_EQ(WebpDecodeFitsBudget(side, side, 2), 0) << side;
    // Tiny frames: the count alone is bounded.
    const uint32_t most = (uint32_t)((budget - WEBP_DECODER_CANVASES * 4) / (4 + overhead));
    EXPECT_EQ(WebpDecodeFitsBudget(1, 1, most), 1);
    EXPECT_EQ(WebpDecodeFitsBudget(1, 1, most + 1), 0);
    EXPECT_EQ(WebpDecodeFitsBudget(1, 1, 100000), 0);
    // Sizes whose product overflows 64 bits once multiplied by 4, and empty ones.
    EXPECT_EQ(WebpDecodeFitsBudget(0xFFFFFFFFu, 0xFFFFFFFFu, 1), 0);
    EXPECT_EQ(WebpDecodeFitsBudget(0, 10, 1), 0);
    EXPECT_EQ(WebpDecodeFitsBudget(10, 10, 0), 0);
}

TEST(WebpReader, ManyFramesWithinTheBudgetRead)
{
    CTempDir dir(L"webp_many");
    CString path = dir.File(L"many.webp");
    ASSERT_TRUE(WriteBytes(path, WithFrames(FixtureBytes(L"img2webp_3frames.webp"), 300, 40)));
    WEBPANIM anim;
    ASSERT_EQ(ReadWebpAnimation(path, &anim), 1);
    EXPECT_EQ(anim.frame_count, 300u);
    EXPECT_EQ(anim.frames[299].duration, 40);
    EXPECT_EQ(Bgra(anim, 299, 0, 0), kRed);
    FreeWebpAnimation(&anim);
}

TEST(WebpReader, DurationsPastTheIntRange)
{
    // 200 frames of the longest duration a frame can state: timestamps pass INT_MAX at frame 128.
    const uint32_t longest = 0xFFFFFF;
    CTempDir dir(L"webp_long");
    CString path = dir.File(L"long.webp");
    ASSERT_TRUE(WriteBytes(path, WithFrames(FixtureBytes(L"img2webp_3frames.webp"), 200, longest)));
    WEBPANIM anim;
    ASSERT_EQ(ReadWebpAnimation(path, &anim), 1);
    ASSERT_EQ(anim.frame_count, 200u);
    for (uint32_t i = 0; i < anim.frame_count; i++) ASSERT_EQ(anim.frames[i].duration, (int)longest) << i;
    FreeWebpAnimation(&anim);
}

struct CompareCase {
    const char* name;
    std::vector<int> a, b;  // two pixels each, BGRA
    int premultiply;
    int maxDiff;
    double psnr;
};

void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }

class CompareFrames : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareFrames, MaxDiffAndPsnr)
{
    const CompareCase& c = GetParam();
    std::vector<BYTE> a(c.a.begin(), c.a.end()), b(c.b.begin(), c.b.end());
    int maxDiff = -1;
    double psnr = -1;
    CompareWebpFrames(a.data(), b.data(), 2, 1, c.premultiply, &maxDiff, &psnr);
    EXPECT_EQ(maxDiff, c.maxDiff);
    EXPECT_NEAR(psnr, c.psnr, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompareFrames,
    ::testing::Values(
        CompareCase{"Identical", {1, 2, 3, 255, 9, 8, 7, 255}, {1, 2, 3, 255, 9, 8, 7, 255}, 0, 0, 99.0},
        // One channel off by 10: mean squared error 100 / 8.
        CompareCase{"OneChannel", {1, 2, 3, 255, 9, 8, 7, 255}, {1, 2, 13, 255, 9, 8, 7, 255}, 0, 10, 37.159},
        // Colours under alpha 0 count only when not premultiplied.
        CompareCase{"HiddenRaw", {0, 0, 0, 0, 5, 5, 5, 255}, {200, 0, 0, 0, 5, 5, 5, 255}, 0, 200, 11.14},
        CompareCase{"HiddenPremultiplied", {0, 0, 0, 0, 5, 5, 5, 255}, {200, 0, 0, 0, 5, 5, 5, 255}, 1, 0, 99.0},
        CompareCase{"AlphaCounts", {0, 0, 0, 255, 0, 0, 0, 255}, {0, 0, 0, 245, 0, 0, 0, 255}, 1, 10, 37.159}),
    [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

// The frame stream reads the file when it opens it: it holds the file's bytes (4 MB of an unknown
// chunk after the three frames here), counts them in the memory it needs, and lets the file go.
TEST(WebpFrameStream, OpenReadsTheFileAndCountsItsBytes)
{
    std::string bytes = FixtureBytes(L"img2webp_3frames.webp");
    ASSERT_EQ(0, bytes.compare(12, 4, "VP8X"));
    const uint32_t junk = 4u << 20;
    bytes += "JUNK";
    for (int i = 0; i < 4; i++) bytes += (char)((junk >> (8 * i)) & 255);
    bytes.append(junk, '\0');
    const uint32_t riff = (uint32_t)bytes.size() - 8;
    for (int i = 0; i < 4; i++) bytes[4 + i] = (char)((riff >> (8 * i)) & 255);
    CTempDir dir(L"webp_stream");
    const CString path = dir.File(L"padded.webp");
    ASSERT_TRUE(WriteBytes(path, bytes));
    {
        CWebpFrameStream first;  // the first use of the code paths
        ASSERT_TRUE(first.Open(path));
    }
    struct mallinfo2 before = mallinfo2();
    CWebpFrameStream stream;
    ASSERT_TRUE(stream.Open(path));
    struct mallinfo2 after = mallinfo2();
    const long long grew = (long long)(after.uordblks + after.hblkhd) - (long long)(before.uordblks + before.hblkhd);
    EXPECT_GE(grew, (long long)bytes.size());
    EXPECT_LT(grew, (long long)bytes.size() + (1 << 20));
    EXPECT_EQ(bytes.size(), stream.FileBytes());
    const UINT w = stream.Width(), h = stream.Height();
    EXPECT_EQ(WebpDecodeNeed(w, h, 3, ((w * 3 + 3) & ~3u) * h) + bytes.size(), stream.NeededBytes());
    EXPECT_TRUE(::DeleteFileW(path)) << "the file is let go once read";
    ASSERT_EQ(3u, stream.FrameCount());
    for (int i = 0; i < 3; i++) {
        const BYTE* pixels = NULL;
        int ms = 0;
        EXPECT_TRUE(stream.Next(&pixels, &ms)) << i;
    }
}

// Every frame of the file as the stream gives it, copied out, with its durations; the count
// given before Next said FALSE.
struct StreamFrames {
    std::vector<std::string> pixels;
    std::vector<int> durations;
};

StreamFrames ReadStream(const CString& path, bool bAhead, size_t nTake = (size_t)-1)
{
    StreamFrames out;
    CWebpFrameStream stream;
    if (!stream.Open(path)) return out;
    if (bAhead && !stream.DecodeAhead()) return out;
    const size_t canvas = (size_t)stream.Width() * stream.Height() * 4;
    const BYTE* pixels = NULL;
    int ms = 0;
    while (out.pixels.size() < nTake && stream.Next(&pixels, &ms, [] {})) {
        out.pixels.push_back(std::string((const char*)pixels, canvas));
        out.durations.push_back(ms);
    }
    return out;  // a stream left part way ends its worker
}

// Decoding ahead on the worker gives the frames, their durations and the end that decoding in Next
// gives, also for a file whose second frame does not decode.
TEST(WebpFrameStream, DecodingAheadGivesTheSameFrames)
{
    CTempDir dir(L"webp_ahead");
    std::string damaged = FixtureBytes(L"img2webp_3frames.webp");
    const size_t second = damaged.find("ANMF", damaged.find("ANMF") + 4);
    ASSERT_NE(std::string::npos, second);
    const size_t size = (BYTE)damaged[second + 4] | (BYTE)damaged[second + 5] << 8 | (BYTE)damaged[second + 6] << 16;
    // The frame's bitstream past its header (frame fields, image chunk header, 5 bytes).
    for (size_t k = second + 8 + 16 + 8 + 5; k < second + 8 + size && k < damaged.size(); k++) damaged[k] ^= 0x5A;
    const CString garbled = dir.File(L"garbled.webp");
    ASSERT_TRUE(WriteBytes(garbled, damaged));
    const CString files[] = {DataFile(L"img2webp_3frames.webp"), DataFile(L"gif2webp_patch.webp"),
                             DataFile(L"webpmux_patch.webp"), DataFile(L"webpmux_small_first.webp"),
                             DataFile(L"cwebp_still.webp"), garbled};
    for (const CString& path : files) {
        const StreamFrames inNext = ReadStream(path, false);
        const StreamFrames ahead = ReadStream(path, true);
        ASSERT_FALSE(inNext.pixels.empty()) << U8(path);
        EXPECT_EQ(inNext.durations, ahead.durations) << U8(path);
        ASSERT_EQ(inNext.pixels.size(), ahead.pixels.size()) << U8(path);
        for (size_t i = 0; i < inNext.pixels.size(); i++)
            EXPECT_TRUE(inNext.pixels[i] == ahead.pixels[i]) << U8(path) << " " << i;
    }
    EXPECT_EQ(1u, ReadStream(garbled, false).pixels.size()) << "the second frame decodes: no damage to compare";
    // Left after its first frame, the worker ends with the stream.
    EXPECT_EQ(1u, ReadStream(DataFile(L"img2webp_3frames.webp"), true, 1).pixels.size());
}

// The canvases decoded ahead are taken only where they fit the memory budget with the rest of the
// decode; without them the frames are decoded in Next as before.
TEST(WebpFrameStream, DecodingAheadOnlyWithinTheBudget)
{
    CWebpFrameStream stream;
    ASSERT_TRUE(stream.Open(DataFile(L"img2webp_3frames.webp")));
    const UINT w = stream.Width(), h = stream.Height();
    const uint64_t ahead = (uint64_t)CWebpFrameStream::AheadCanvases(w, h) * w * h * 4;
    const uint64_t rest = stream.NeededBytes() - stream.FileBytes();
    {
        CBudgetCap cap(rest + ahead - 1);
        EXPECT_FALSE(stream.DecodeAhead());
    }
    const BYTE* pixels = NULL;
    int ms = 0;
    EXPECT_TRUE(stream.Next(&pixels, &ms));
    {
        CBudgetCap cap(rest + ahead);
        EXPECT_TRUE(stream.DecodeAhead());
    }
    EXPECT_TRUE(stream.Next(&pixels, &ms));
    EXPECT_TRUE(stream.Next(&pixels, &ms));
    EXPECT_FALSE(stream.Next(&pixels, &ms));
    EXPECT_EQ(2u, CWebpFrameStream::AheadCanvases(4096, 1024));
    EXPECT_EQ(8u, CWebpFrameStream::AheadCanvases(640, 480));
}

TEST(WebpReader, LibraryVersions)
{
    int dec = 0, demux = 0;
    GetWebpLibVersions(&dec, &demux);
    // Packed major, minor, revision; the calls used here exist from 1.2.0 on.
    EXPECT_GE(dec, 0x010200);
    EXPECT_GE(demux, 0x010200);
    EXPECT_LT(dec, 0x020000);
}

}  // namespace
