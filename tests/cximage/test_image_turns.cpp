// Quarter turns, mirroring and bit-depth increase: pixels land where a viewer expects them and
// the image keeps its flags.
#include "cximage_test_util.h"

namespace {

// Every pixel of b against a's pixel at the place map gives (top-down coordinates).
template <class Map>
::testing::AssertionResult SamePixels(const CxImage& a, const CxImage& b, Map map)
{
    for (long y = 0; y < (long)b.GetHeight(); y++)
        for (long x = 0; x < (long)b.GetWidth(); x++) {
            long sx, sy;
            map(x, y, sx, sy);
            RGBQUAD got = PixelTop(b, x, y), want = PixelTop(a, sx, sy);
            if (ColorDiff(got, want) != 0)
                return ::testing::AssertionFailure() << "(" << x << "," << y << ") is " << ColorText(got)
                                                     << ", expected " << ColorText(want);
        }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(CxImageTurns, LeftIsCounterClockwise)
{
    CxImage src = MakeCoordImage(5, 3);
    CxImage img(src);
    img.SetFlags(1, false);
    ASSERT_TRUE(img.RotateLeft());
    ASSERT_EQ(3u, img.GetWidth());
    ASSERT_EQ(5u, img.GetHeight());
    EXPECT_EQ(1u, img.GetFlags());
    // The top-right corner comes to the top-left: new (x, y) shows old (W-1-y, x).
    EXPECT_TRUE(SamePixels(src, img, [](long x, long y, long& sx, long& sy) { sx = 4 - y; sy = x; }));
}

TEST(CxImageTurns, RightIsClockwise)
{
    CxImage src = MakeCoordImage(5, 3);
    CxImage img(src);
    ASSERT_TRUE(img.RotateRight());
    ASSERT_EQ(3u, img.GetWidth());
    ASSERT_EQ(5u, img.GetHeight());
    // The bottom-left corner comes to the top-left: new (x, y) shows old (y, H-1-x).
    EXPECT_TRUE(SamePixels(src, img, [](long x, long y, long& sx, long& sy) { sx = y; sy = 2 - x; }));
}

TEST(CxImageTurns, LeftThenRightAndTwoMirrorsGiveTheOriginal)
{
    // Widths whose rows are padded and a size larger than one copy block.
    const long sizes[][2] = {{320, 240}, {7, 3}, {1, 9}, {33, 65}};
    for (auto& s : sizes) {
        CxImage src = MakeCoordImage(s[0], s[1]);
        CxImage img(src);
        img.SetFlags(1, false);
        ASSERT_TRUE(img.RotateLeft());
        ASSERT_TRUE(img.RotateRight());
        EXPECT_EQ(1u, img.GetFlags());
        EXPECT_TRUE(SamePixels(src, img, [](long x, long y, long& sx, long& sy) { sx = x; sy = y; })) << s[0];
        ASSERT_TRUE(img.Mirror());
        EXPECT_TRUE(SamePixels(src, img, [&](long x, long y, long& sx, long& sy) { sx = s[0] - 1 - x; sy = y; }));
        ASSERT_TRUE(img.Mirror());
        EXPECT_TRUE(SamePixels(src, img, [](long x, long y, long& sx, long& sy) { sx = x; sy = y; })) << s[0];
        EXPECT_EQ(1u, img.GetFlags());
    }
}

TEST(CxImageTurns, IntoAnotherImageLeavesTheSource)
{
    CxImage src = MakeCoordImage(4, 2);
    src.SetFlags(1, false);
    CxImage dst;
    ASSERT_TRUE(src.RotateRight(&dst));
    EXPECT_EQ(4u, src.GetWidth());
    EXPECT_EQ(2u, dst.GetWidth());
    EXPECT_EQ(4u, dst.GetHeight());
    EXPECT_EQ(1u, dst.GetFlags());
}

TEST(CxImageTurns, EmptyImagesFail)
{
    CxImage img;
    EXPECT_FALSE(img.RotateLeft());
    EXPECT_FALSE(img.RotateRight());
    EXPECT_FALSE(img.Mirror());
    EXPECT_FALSE(img.IncreaseBpp(24));
}

TEST(CxImageTurns, GreyImageTurnsWithItsPalette)
{
    CxImage img;
    ASSERT_TRUE(img.Create(3, 2, 8));
    img.GetBits(1)[0] = 200;  // top-left
    ASSERT_TRUE(img.RotateLeft());
    EXPECT_EQ(8, img.GetBpp());
    EXPECT_EQ(200, PixelTop(img, 0, 2).rgbRed);  // top-left goes to the bottom-left
}

TEST(CxImageIncreaseBpp, GreyTo24KeepsColoursAndFlags)
{
    CxImage img;
    ASSERT_TRUE(img.Create(5, 2, 8));
    for (DWORD y = 0; y < 2; y++)
        for (DWORD x = 0; x < 5; x++) img.GetBits(y)[x] = (BYTE)(x * 40 + y);
    img.SetFlags(1, false);
    img.SetFrameDelay(7);
    CxImage grey(img);
    ASSERT_TRUE(img.IncreaseBpp(24));
    EXPECT_EQ(24, img.GetBpp());
    EXPECT_EQ(1u, img.GetFlags());
    EXPECT_EQ(7u, img.GetFrameDelay());
    EXPECT_EQ(16u, img.GetEffWidth());
    EXPECT_TRUE(SamePixels(grey, img, [](long x, long y, long& sx, long& sy) { sx = x; sy = y; }));
}

TEST(CxImageIncreaseBpp, NoChangeWhenTheImageHasTheBits)
{
    CxImage img = MakeCoordImage(3, 3);
    const BYTE* before = img.GetBits(0);
    ASSERT_TRUE(img.IncreaseBpp(24));
    EXPECT_EQ(before, img.GetBits(0));
    EXPECT_FALSE(img.IncreaseBpp(16));
    ASSERT_TRUE(img.IncreaseBpp(32));
    EXPECT_EQ(32, img.GetBpp());
    EXPECT_EQ(Rgb(40, 40, 99).rgbRed, PixelTop(img, 2, 2).rgbRed);
}
