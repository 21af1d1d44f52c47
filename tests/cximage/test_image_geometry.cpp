// Resample2, Crop and Flip.
#include "cximage_test_util.h"
#include <string.h>

namespace {

// Builds a 24-bit image of one colour. The row order does not matter because every pixel is the
// same.
CxImage Filled(long w, long h, RGBQUAD c)
{
    CxImage img;
    img.Create((DWORD)w, (DWORD)h, 24);
    for (long y = 0; y < h; y++)
        for (long x = 0; x < w; x++) img.SetPixelColor(x, y, c);
    return img;
}

// Copies the header plus pixels, so an image can be compared byte for byte before and after a
// call.
std::vector<BYTE> Dib(const CxImage& img)
{
    const BYTE* p = (const BYTE*)img.GetDIB();
    return std::vector<BYTE>(p, p + img.GetSize());
}

// 8x8 quadrants from the top: red | lime over blue | white.
CxImage Quadrants(long w, long h)
{
    CxImage img;
    img.Create((DWORD)w, (DWORD)h, 24);
    for (long y = 0; y < h; y++)
        for (long x = 0; x < w; x++) {
            bool top = y < h / 2, left = x < w / 2;
            // Writing at h - 1 - y makes y count from the top, since memory row 0 is the bottom.
            // With 16 rows, y < 8 is the top half.
            img.SetPixelColor(x, h - 1 - y, top ? (left ? Rgb(255, 0, 0) : Rgb(0, 255, 0)) : (left ? Rgb(0, 0, 255) : Rgb(255, 255, 255)));
        }
    return img;
}

}  // namespace

TEST(CxImageResample, SizesAndFlags)
{
    // The sizes cover enlarging, shrinking, enlarging one axis while shrinking the other, and 1x1.
    const long sizes[][2] = {{20, 12}, {5, 3}, {10, 3}, {3, 12}, {1, 1}, {97, 41}, {11, 6}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1]);
        CxImage img = MakeCoordImage(10, 6);
        img.SetFlags(1, FALSE);
        ASSERT_TRUE(img.Resample2(s[0], s[1], CxImage::IM_BICUBIC2, CxImage::OM_REPEAT)) << img.GetLastError();
        EXPECT_EQ((DWORD)s[0], img.GetWidth());
        EXPECT_EQ((DWORD)s[1], img.GetHeight());
        EXPECT_EQ(24, img.GetBpp());
        // The stride rounds 3 * width up to a multiple of 4. For example, 97 * 3 = 291 becomes
        // 292, and 11 * 3 = 33 becomes 36.
        EXPECT_EQ(((DWORD)s[0] * 3 + 3) / 4 * 4, img.GetEffWidth());
        // Flags survive resampling.
        EXPECT_EQ(1u, img.GetFlags());
    }
}

TEST(CxImageResample, RefusesEmptySizesAndLeavesTheImage)
{
    // The sizes are zero, negative and an oversize width.
    const long sizes[][2] = {{0, 5}, {5, 0}, {-1, 5}, {5, -3}, {0, 0}, {40000, 2}};
    for (const auto& s : sizes) {
        CxImage img = MakeCoordImage(6, 4);
        img.SetFlags(1, FALSE);
        std::vector<BYTE> before = Dib(img);
        EXPECT_FALSE(img.Resample2(s[0], s[1], 5, 5)) << s[0] << "x" << s[1];
        // A refused resample leaves every DIB byte and the flags as they were.
        EXPECT_EQ(before, Dib(img));
        EXPECT_EQ(1u, img.GetFlags());
    }
    CxImage empty;
    // An image without pixels cannot be resampled.
    EXPECT_FALSE(empty.Resample2(4, 4));
}

TEST(CxImageResample, SameSizeIsUnchanged)
{
    CxImage img = MakeCoordImage(6, 4);
    std::vector<BYTE> before = Dib(img);
    // Resampling to the current size succeeds and leaves the DIB byte-identical.
    EXPECT_TRUE(img.Resample2(6, 4, 5, 5));
    EXPECT_EQ(before, Dib(img));
}

TEST(CxImageResample, ConstantColourStaysConstant)
{
    const long sizes[][2] = {{23, 17}, {4, 3}, {9, 2}, {2, 30}, {1, 1}};
    const bool averaging[] = {false, true};
    // Each size is tried with the sixth argument both false and true.
    for (bool off : averaging)
        for (const auto& s : sizes) {
            SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1] << (off ? " no averaging" : ""));
            CxImage img = Filled(9, 7, Rgb(37, 150, 220));
            // Any weights that sum to one must keep a flat 37, 150, 220 exactly.
            ASSERT_TRUE(img.Resample2(s[0], s[1], 5, 5, NULL, off));
            for (long y = 0; y < s[1]; y++)
                for (long x = 0; x < s[0]; x++) ASSERT_EQ(0, ColorDiff(Rgb(37, 150, 220), img.GetPixelColor(x, y))) << x << "," << y;
        }
}

TEST(CxImageResample, LinearGradientStaysMonotonic)
{
    const long widths[] = {61, 32, 7, 3, 16};
    for (long nw : widths) {
        SCOPED_TRACE(nw);
        CxImage img;
        img.Create(16, 3, 24);
        for (long y = 0; y < 3; y++)
            for (long x = 0; x < 16; x++) img.SetPixelColor(x, y, Rgb((BYTE)(x * 16), 0, (BYTE)(255 - x * 16)));
        ASSERT_TRUE(img.Resample2(nw, 5, 5, 5));
        for (long y = 0; y < 5; y++)
            for (long x = 1; x < nw; x++) {
                // Neighbours are compared, so a single reversal anywhere in a row fails.
                ASSERT_LE(img.GetPixelColor(x - 1, y).rgbRed, img.GetPixelColor(x, y).rgbRed) << x << "," << y;
                ASSERT_GE(img.GetPixelColor(x - 1, y).rgbBlue, img.GetPixelColor(x, y).rgbBlue) << x << "," << y;
            }
        // A strict rise from end to end rules out a flat result that would pass the neighbour
        // checks.
        EXPECT_GT(img.GetPixelColor(nw - 1, 0).rgbRed, img.GetPixelColor(0, 0).rgbRed);
    }
}

TEST(CxImageResample, EnlargingReproducesALinearRampBetweenCentres)
{
    // Cubic convolution reproduces a linear ramp exactly away from the borders.
    CxImage img;
    img.Create(8, 1, 24);
    for (long x = 0; x < 8; x++) img.SetPixelColor(x, 0, Rgb((BYTE)(x * 32), 0, 0));
    ASSERT_TRUE(img.Resample2(32, 1, 5, 5));
    // x runs from 6 to 25, leaving out the border pixels, where edge repetition bends the ramp.
    for (long x = 6; x < 26; x++) {
        // With a scale of 4, x = 6 gives 6.5 / 4 - 0.5 = 1.125, so the expected red is 36.
        double c = (x + 0.5) / 4 - 0.5;  // source position of the output pixel centre
        EXPECT_NEAR(c * 32, img.GetPixelColor(x, 0).rgbRed, 0.6) << x;
    }
    // The ends clamp to the first and last source values, 0 and 7 * 32 = 224.
    EXPECT_EQ(0, img.GetPixelColor(0, 0).rgbRed);    // edge repeated
    EXPECT_EQ(224, img.GetPixelColor(31, 0).rgbRed);
}

TEST(CxImageResample, EnlargingAStepRingsLikeBicubic)
{
    CxImage img;
    img.Create(8, 1, 24);
    for (long x = 0; x < 8; x++) img.SetPixelColor(x, 0, x < 4 ? Rgb(50, 50, 50) : Rgb(200, 200, 200));
    ASSERT_TRUE(img.Resample2(32, 1, 5, 5));
    int lo = 255, hi = 0;
    for (long x = 0; x < 32; x++) {
        int v = img.GetPixelColor(x, 0).rgbRed;
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
    }
    // The negative lobes of the a = -0.5 kernel dip below and above the step by a few levels.
    EXPECT_LT(lo, 50);
    // The bounds of 35 and 215 allow an overshoot of up to about 15 levels but no more.
    EXPECT_GT(lo, 35);
    EXPECT_GT(hi, 200);
    EXPECT_LT(hi, 215);
}

TEST(CxImageResample, ShrinkingAveragesTheFootprint)
{
    CxImage img;
    img.Create(8, 8, 24);
    for (long y = 0; y < 8; y++)
        for (long x = 0; x < 8; x++) img.SetPixelColor(x, y, ((x + y) & 1) ? Rgb(255, 255, 255) : Rgb(0, 0, 0));
    CxImage half;
    ASSERT_TRUE(img.Resample2(4, 4, 5, 5, &half));
    for (long y = 0; y < 4; y++)
        for (long x = 0; x < 4; x++) EXPECT_GE(1, abs(half.GetPixelColor(x, y).rgbRed - 128)) << x << "," << y;
    // 3:1 footprints of a column pattern 0,0,255 | 0,0,255 ...
    CxImage cols;
    cols.Create(9, 1, 24);
    // Each group of 3 columns has one 255 and two 0s, so each average is 255 / 3 = 85.
    for (long x = 0; x < 9; x++) cols.SetPixelColor(x, 0, x % 3 == 2 ? Rgb(255, 0, 0) : Rgb(0, 0, 0));
    ASSERT_TRUE(cols.Resample2(3, 1, 5, 5));
    for (long x = 0; x < 3; x++) EXPECT_EQ(85, cols.GetPixelColor(x, 0).rgbRed) << x;
}

TEST(CxImageResample, OrientationIsKept)
{
    const long sizes[][2] = {{32, 32}, {4, 4}, {40, 6}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1]);
        CxImage img = Quadrants(16, 16);
        ASSERT_TRUE(img.Resample2(s[0], s[1], 5, 5));
        const long w = s[0], h = s[1];
        // A tolerance of 2 allows for filter blur at the corners while still catching a flip or a
        // mirror.
        EXPECT_GE(2, ColorDiff(Rgb(255, 0, 0), PixelTop(img, 0, 0)));
        EXPECT_GE(2, ColorDiff(Rgb(0, 255, 0), PixelTop(img, w - 1, 0)));
        EXPECT_GE(2, ColorDiff(Rgb(0, 0, 255), PixelTop(img, 0, h - 1)));
        EXPECT_GE(2, ColorDiff(Rgb(255, 255, 255), PixelTop(img, w - 1, h - 1)));
    }
}

TEST(CxImageResample, IntoAnotherImageLeavesTheSource)
{
    CxImage src = MakeCoordImage(6, 4);
    src.SetFlags(1, FALSE);
    std::vector<BYTE> before = Dib(src);
    CxImage dst;
    ASSERT_TRUE(src.Resample2(12, 8, 5, 5, &dst));
    // Resampling into dst leaves the source bytes untouched.
    EXPECT_EQ(before, Dib(src));
    EXPECT_EQ(12u, dst.GetWidth());
    EXPECT_EQ(8u, dst.GetHeight());
    // The flags travel to the target image.
    EXPECT_EQ(1u, dst.GetFlags());
    CxImage same;
    ASSERT_TRUE(src.Resample2(6, 4, 5, 5, &same));
    // A same-size resample into another image produces a byte copy.
    EXPECT_EQ(before, Dib(same));
}

TEST(CxImageResample, OtherMethodsAndBadMethods)
{
    CxImage img = MakeCoordImage(4, 4);
    CxImage out;
    EXPECT_TRUE(img.Resample2(8, 8, CxImage::IM_NEAREST_NEIGHBOUR, CxImage::OM_REPEAT, &out));
    // Nearest-neighbour doubling maps output (2, 4) back to source (1, 2).
    EXPECT_EQ(0, ColorDiff(img.GetPixelColor(1, 2), out.GetPixelColor(2, 4)));
    EXPECT_TRUE(img.Resample2(8, 8, CxImage::IM_BILINEAR, CxImage::OM_MIRROR, &out));
    EXPECT_TRUE(img.Resample2(8, 8, CxImage::IM_BICUBIC2, CxImage::OM_WRAP, &out));
    // An unknown interpolation method or an unknown overflow mode makes the call fail.
    EXPECT_FALSE(img.Resample2(8, 8, 99, CxImage::OM_REPEAT, &out));
    EXPECT_FALSE(img.Resample2(8, 8, CxImage::IM_BICUBIC2, 99, &out));
    // The source keeps its size after these calls.
    EXPECT_EQ(4u, img.GetWidth());
}

TEST(CxImageCrop, Table)
{
    // r and b are exclusive and every edge is measured from the top. For example, "normal" covers
    // 2..6 by 1..4, which is 5x4. Reversed corners are swapped, and edges outside the image are
    // clipped to it.
    const struct {
        const char* name;
        long l, t, r, b;
        bool ok;
        long el, et, ew, eh;  // expected origin (from the top) and size
    } cases[] = {
        {"normal", 2, 1, 7, 5, true, 2, 1, 5, 4},
        {"reversed corners", 7, 5, 2, 1, true, 2, 1, 5, 4},
        {"whole image", 0, 0, 10, 8, true, 0, 0, 10, 8},
        {"clipped top-left", -3, -2, 4, 3, true, 0, 0, 4, 3},
        {"clipped bottom-right", 8, 6, 20, 20, true, 8, 6, 2, 2},
        {"one pixel", 9, 7, 10, 8, true, 9, 7, 1, 1},
        {"empty width", 3, 2, 3, 6, false, 0, 0, 0, 0},
        {"empty height", 1, 4, 5, 4, false, 0, 0, 0, 0},
        {"right of the image", 12, 0, 15, 4, false, 0, 0, 0, 0},
        {"above the image", -5, -5, -1, -1, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CxImage img = MakeCoordImage(10, 8);
        img.SetFlags(1, FALSE);
        std::vector<BYTE> before = Dib(img);
        EXPECT_EQ(c.ok, img.Crop(c.l, c.t, c.r, c.b));
        if (!c.ok) {
            // A refused crop leaves the DIB and the flags as they were.
            EXPECT_EQ(before, Dib(img));
            EXPECT_EQ(1u, img.GetFlags());
            continue;
        }
        ASSERT_EQ((DWORD)c.ew, img.GetWidth());
        ASSERT_EQ((DWORD)c.eh, img.GetHeight());
        // A successful crop clears the flags, unlike Resample2 and Flip.
        EXPECT_EQ(0u, img.GetFlags());
        // Output (x, y) from the top must equal source (el + x, et + y), which is Rgb((el + x) *
        // 20, (et + y) * 20, 99). For example, the "normal" case gives Rgb(40, 20, 99) at (0, 0).
        for (long y = 0; y < c.eh; y++)
            for (long x = 0; x < c.ew; x++)
                ASSERT_EQ(0, ColorDiff(Rgb((BYTE)((c.el + x) * 20), (BYTE)((c.et + y) * 20), 99), PixelTop(img, x, y)))
                    << x << "," << y;
    }
}

TEST(CxImageCrop, RectIntoAnotherImage)
{
    CxImage img = MakeCoordImage(10, 8);
    img.SetFlags(1, FALSE);
    std::vector<BYTE> before = Dib(img);
    // Left 1, top 2, right 4 and bottom 7 give a 3x5 image.
    RECT r = {1, 2, 4, 7};
    CxImage dst;
    ASSERT_TRUE(img.Crop(r, &dst));
    EXPECT_EQ(before, Dib(img));
    EXPECT_EQ(1u, img.GetFlags());
    EXPECT_EQ(3u, dst.GetWidth());
    EXPECT_EQ(5u, dst.GetHeight());
    EXPECT_EQ(0u, dst.GetFlags());
    // dst (0, 0) is source (1, 2), so its colour is Rgb(20, 40, 99). dst (2, 4) is source (3, 6),
    // so its colour is Rgb(60, 120, 99).
    EXPECT_EQ(0, ColorDiff(Rgb(20, 40, 99), PixelTop(dst, 0, 0)));
    EXPECT_EQ(0, ColorDiff(Rgb(60, 120, 99), PixelTop(dst, 2, 4)));
    RECT empty = {5, 5, 5, 5};
    CxImage untouched = MakeCoordImage(2, 2);
    std::vector<BYTE> dstBefore = Dib(untouched);
    // An empty rectangle fails and leaves the target image unchanged.
    EXPECT_FALSE(img.Crop(empty, &untouched));
    EXPECT_EQ(dstBefore, Dib(untouched));
}

TEST(CxImageFlip, TurnsRowsOverAndKeepsFlags)
{
    // The heights are a single row, an odd height whose middle row stays in place, and an even
    // height.
    const long heights[] = {1, 3, 4};
    for (long h : heights) {
        SCOPED_TRACE(h);
        CxImage img = MakeCoordImage(5, h);
        img.SetFlags(1, FALSE);
        CxImage orig(img);
        ASSERT_TRUE(img.Flip());
        EXPECT_EQ(1u, img.GetFlags());
        for (long y = 0; y < h; y++)
            for (long x = 0; x < 5; x++) ASSERT_EQ(0, ColorDiff(orig.GetPixelColor(x, h - 1 - y), img.GetPixelColor(x, y)));
        ASSERT_TRUE(img.Flip());
        // Two flips restore the original byte for byte.
        EXPECT_EQ(Dib(orig), Dib(img));
    }
    CxImage empty;
    // An empty image cannot be flipped.
    EXPECT_FALSE(empty.Flip());
}
