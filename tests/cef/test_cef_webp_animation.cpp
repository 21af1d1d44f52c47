/*
 * Tests the WebP player, which decodes frames onto a canvas of BGRA bytes with straight alpha. A
 * still picture is one frame. Animations step through their frames in order with each frame's
 * duration, repeating for the loop count, where 0 means forever. Durations of 10 ms or less are
 * shown for 100 ms. The player keeps its own copy of the bytes and refuses a canvas that is too
 * large. Any failed open leaves it empty, even after an earlier good picture.
 */
#include "win_gtest.h"
#include "cef_test_files.h"
#include "src/cef_webp_animation.h"

namespace {

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

// Colour and alpha of a canvas pixel.
COLORREF CanvasColour(const CefWebpAnimation& a, int x, int y, int* alpha = NULL)
{
    // The canvas rows are packed at Width*4 bytes in B, G, R, A order; on a 40-wide canvas, pixel
    // (20, 15) starts at byte (15*40 + 20)*4 = 2480.
    const BYTE* p = a.Pixels() + (size_t(y) * a.Width() + x) * 4;
    if (alpha) *alpha = p[3];
    return RGB(p[2], p[1], p[0]);
}

bool OpenFixture(CefWebpAnimation& a, const char* name)
{
    WCHAR path[MAX_PATH];
    FixturePath(name, path, MAX_PATH);
    return a.OpenFile(path);
}

std::vector<BYTE> FixtureBytes(const char* name)
{
    WCHAR path[MAX_PATH];
    FixturePath(name, path, MAX_PATH);
    return ReadBytes(path);
}

void ExpectEmpty(const CefWebpAnimation& a)
{
    EXPECT_FALSE(a.IsOpen());
    EXPECT_EQ(nullptr, a.Pixels());
    EXPECT_EQ(0, a.Width());
    EXPECT_EQ(0, a.Height());
    EXPECT_FALSE(a.HasNextFrame());
}

TEST(CefWebpAnimation, StillPictureIsOneFrame)
{
    CefWebpAnimation a;
    ASSERT_TRUE(OpenFixture(a, "quad.webp"));
    EXPECT_EQ(40, a.Width());
    EXPECT_EQ(30, a.Height());
    EXPECT_EQ(1, a.FrameCount());
    EXPECT_EQ(0, a.FrameIndex());
    EXPECT_EQ(kRed, CanvasColour(a, 10, 7));
    EXPECT_EQ(kGreen, CanvasColour(a, 30, 7));
    EXPECT_EQ(kBlue, CanvasColour(a, 10, 22));
    EXPECT_EQ(RGB(255, 255, 255), CanvasColour(a, 30, 22));
    // A still picture never asks for another frame, whatever its loop count says.
    EXPECT_FALSE(a.HasNextFrame());
    EXPECT_FALSE(a.NextFrame());
    EXPECT_EQ(kRed, CanvasColour(a, 10, 7));
}

struct LoopCase
{
    const char* file;
    UINT loopCount;
    // The forever case is cut off at 30 frames, ten loops.
    int frames;  // frames played before the animation stops (the forever case is cut off)
};

// Frames red 50 ms, green 120 ms, blue 30 ms.
TEST(CefWebpAnimation, PlaysFramesInOrderWithTheirDurationsForTheLoopCount)
{
    const LoopCase cases[] = {
        {"anim_once.webp", 1, 3},
        {"anim_twice.webp", 2, 6},
        {"anim_forever.webp", 0, 30},
    };
    const COLORREF colours[] = {kRed, kGreen, kBlue};
    const int durations[] = {50, 120, 30};
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.file);
        CefWebpAnimation a;
        ASSERT_TRUE(OpenFixture(a, c.file));
        EXPECT_EQ(3, a.FrameCount());
        EXPECT_EQ(c.loopCount, a.LoopCount());
        // Frame i is frame i%3 of loop i/3; for example i = 4 is loop 1, frame 1, green for 120
        // ms.
        for (int i = 0; i < c.frames; ++i) {
            SCOPED_TRACE(i);
            if (i > 0) {
                ASSERT_TRUE(a.HasNextFrame());
                ASSERT_TRUE(a.NextFrame());
            }
            EXPECT_EQ(i % 3, a.FrameIndex());
            EXPECT_EQ(UINT(i / 3), a.LoopIndex());
            EXPECT_EQ(durations[i % 3], a.FrameDuration());
            EXPECT_EQ(UINT(durations[i % 3]), a.DisplayDelay());
            EXPECT_EQ(colours[i % 3], CanvasColour(a, 20, 15));
        }
        if (c.loopCount == 0) {
            EXPECT_TRUE(a.HasNextFrame());
        } else {
            // Stops on the last frame of the last loop.
            EXPECT_FALSE(a.HasNextFrame());
            EXPECT_FALSE(a.NextFrame());
            EXPECT_EQ(kBlue, CanvasColour(a, 20, 15));
            EXPECT_EQ(2, a.FrameIndex());
        }
    }
}

TEST(CefWebpAnimation, ShortDurationsShowForATenthOfASecond)
{
    const int in[] = {-5, 0, 1, 10, 11, 50, 65535};
    const UINT out[] = {100, 100, 100, 100, 11, 50, 65535};
    // Every input up to 10, including zero and negatives, maps to 100; 11 and up are kept as they
    // are.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(out[i], CefWebpAnimation::DisplayDelayFor(in[i])) << in[i];
}

TEST(CefWebpAnimation, AlphaStaysStraight)
{
    CefWebpAnimation a;
    ASSERT_TRUE(OpenFixture(a, "alpha.webp"));
    int alpha = -1;
    EXPECT_EQ(kRed, CanvasColour(a, 10, 15, &alpha));
    EXPECT_EQ(255, alpha);
    EXPECT_EQ(kRed, CanvasColour(a, 30, 15, &alpha));
    // Alpha is about 128 while red stays 255, so the colour is not premultiplied, which would give
    // about 128.
    EXPECT_NEAR(128, alpha, 1);
    CanvasColour(a, 50, 15, &alpha);
    EXPECT_EQ(0, alpha);
}

TEST(CefWebpAnimation, KeepsItsOwnCopyOfTheBytes)
{
    std::vector<BYTE> bytes = FixtureBytes("anim_forever.webp");
    ASSERT_FALSE(bytes.empty());
    CefWebpAnimation a;
    ASSERT_TRUE(a.Open(bytes.data(), bytes.size()));
    // The caller's buffer is zeroed and freed after Open, yet later frames still decode, which
    // shows Open copied the bytes.
    std::fill(bytes.begin(), bytes.end(), 0);
    bytes.clear();
    bytes.shrink_to_fit();
    ASSERT_TRUE(a.NextFrame());
    EXPECT_EQ(kGreen, CanvasColour(a, 20, 15));
    ASSERT_TRUE(a.NextFrame());
    EXPECT_EQ(kBlue, CanvasColour(a, 20, 15));
}

// The animation's canvas size sits in its VP8X chunk: 24-bit width - 1 and height - 1.
std::vector<BYTE> WithCanvas(std::vector<BYTE> bytes, int w, int h)
{
    // In the WebP layout the RIFF header takes 12 bytes, then the VP8X fourcc, size and 4 flag
    // bytes, then little-endian width-1 at 24..26 and height-1 at 27..29. For w = 100, byte 24
    // becomes 99. Input that is too short or has no VP8X at 12 gives an empty vector.
    if (bytes.size() < 30 || memcmp(&bytes[12], "VP8X", 4) != 0) return std::vector<BYTE>();
    for (int i = 0; i < 3; ++i) {
        bytes[24 + i] = BYTE((w - 1) >> (8 * i));
        bytes[27 + i] = BYTE((h - 1) >> (8 * i));
    }
    return bytes;
}

TEST(CefWebpAnimation, RefusesACanvasTooLargeToHold)
{
    std::vector<BYTE> bytes = FixtureBytes("anim_once.webp");
    std::vector<BYTE> roomy = WithCanvas(bytes, 100, 100);
    std::vector<BYTE> huge = WithCanvas(bytes, 5000, 5000);
    ASSERT_FALSE(roomy.empty());
    CefWebpAnimation a;
    // The same file with a larger, still sensible canvas plays.
    ASSERT_TRUE(a.Open(roomy.data(), roomy.size()));
    EXPECT_EQ(100, a.Width());
    EXPECT_EQ(kRed, CanvasColour(a, 20, 15));
    // A failed Open after a good one must clear the player completely.
    EXPECT_FALSE(a.Open(huge.data(), huge.size()));
    ExpectEmpty(a);
}

TEST(CefWebpAnimation, BadInputLeavesThePlayerEmpty)
{
    std::vector<BYTE> anim = FixtureBytes("anim_twice.webp");
    ASSERT_GT(anim.size(), 100u);
    std::vector<std::vector<BYTE>> bad;
    bad.push_back(std::vector<BYTE>());
    // The bad inputs are empty, header only, half the file, a PNG, 300 'x' bytes, and a RIFF whose
    // form type at offset 8 is not WEBP.
    bad.push_back(std::vector<BYTE>(anim.begin(), anim.begin() + 20));   // header only
    bad.push_back(std::vector<BYTE>(anim.begin(), anim.begin() + anim.size() / 2));  // cut short
    bad.push_back(FixtureBytes("red.png"));
    std::vector<BYTE> text(300, 'x');
    bad.push_back(text);
    std::vector<BYTE> riff(anim);
    memcpy(&riff[8], "WAVE", 4);  // a RIFF file of another kind
    bad.push_back(riff);
    for (size_t i = 0; i < bad.size(); ++i) {
        CefWebpAnimation a;
        // Opening a good picture first makes ExpectEmpty show that a failed Open clears earlier
        // state.
        ASSERT_TRUE(OpenFixture(a, "quad.webp"));
        EXPECT_FALSE(a.Open(bad[i].data(), bad[i].size())) << "case " << i;
        ExpectEmpty(a);
        EXPECT_FALSE(a.NextFrame());
    }
    CefWebpAnimation a;
    EXPECT_FALSE(a.Open(NULL, 10));
    EXPECT_FALSE(OpenFixture(a, "missing.webp"));
    // "." names the fixtures folder, and opening a folder must fail.
    EXPECT_FALSE(OpenFixture(a, "."));  // the fixtures folder itself
    EXPECT_FALSE(a.OpenFile(L""));
    EXPECT_FALSE(a.OpenFile(NULL));
    ExpectEmpty(a);
}

} // namespace
