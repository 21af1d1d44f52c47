// Alpha plane, transparent index, nearest-pixel Resample and DecreaseBpp.
#include "cximage_test_util.h"
#include <string.h>

namespace {

// Alpha of (x, y) = x * 40 + y, on a MakeCoordImage picture.
CxImage CoordWithAlpha(long w, long h)
{
    // Each alpha value is distinct on small images, so any misplaced alpha byte shows. For 4x3 the
    // largest value is 3*40+2 = 122, and it fits a BYTE only while x*40+y stays at or below 255.
    CxImage img = MakeCoordImage(w, h);
    img.AlphaCreate();
    for (long y = 0; y < h; y++)
        for (long x = 0; x < w; x++) img.AlphaSet(x, y, (BYTE)(x * 40 + y));
    return img;
}

}  // namespace

TEST(CxImageAlpha, PngAlphaSurvivesLoading)
{
    CxImage img;
    ASSERT_TRUE(img.Load(Fixture("alpha.png"), CXIMAGE_FORMAT_PNG)) << img.GetLastError();
    ASSERT_TRUE(img.AlphaIsValid());
    EXPECT_GE(1, abs(128 - img.AlphaGet(0, 0)));
    EXPECT_GE(1, abs(128 - img.GetPixelColor(1, 0, true).rgbReserved));
    // An opaque PNG keeps no plane.
    CxImage opaque;
    ASSERT_TRUE(opaque.Load(Fixture("quad24.png"), CXIMAGE_FORMAT_PNG));
    EXPECT_FALSE(opaque.AlphaIsValid());
}

TEST(CxImageAlpha, PlaneFollowsCopyFlipCropAndResample)
{
    CxImage img = CoordWithAlpha(4, 3);
    // bare is built with its last flag false and must come out without an alpha plane, while the
    // plain copy keeps it.
    CxImage copy(img), bare(img, true, true, false);
    EXPECT_TRUE(copy.AlphaIsValid());
    EXPECT_EQ(img.AlphaGet(3, 2), copy.AlphaGet(3, 2));
    EXPECT_FALSE(bare.AlphaIsValid());

    CxImage flipped(img);
    // In a 3-row image, the checks expect Flip(false, true) to map row 0 to row 2, and Flip(false,
    // false) to leave every row in place.
    ASSERT_TRUE(flipped.Flip(false, true));
    EXPECT_EQ(img.AlphaGet(1, 0), flipped.AlphaGet(1, 2));
    CxImage kept(img);
    ASSERT_TRUE(kept.Flip(false, false));
    EXPECT_EQ(img.AlphaGet(1, 0), kept.AlphaGet(1, 0));

    CxImage cropped(img);
    ASSERT_TRUE(cropped.Crop(1, 1, 3, 3));  // rows from the top: 1..2, i.e. bottom rows 1 and 0
    ASSERT_TRUE(cropped.AlphaIsValid());
    // The 2x2 crop starts at column 1 and row 1, so source (1,1) becomes (0,1) and (2,0) becomes
    // (1,0).
    EXPECT_EQ(img.AlphaGet(1, 1), cropped.AlphaGet(0, 1));
    EXPECT_EQ(img.AlphaGet(2, 0), cropped.AlphaGet(1, 0));

    CxImage smooth(img);
    ASSERT_TRUE(smooth.Resample2(8, 6));
    ASSERT_TRUE(smooth.AlphaIsValid());
    // Alpha grows with x, so after smoothing the right column must not fall below the left one.
    EXPECT_GE(smooth.AlphaGet(7, 0), smooth.AlphaGet(0, 0));
}

TEST(CxImageResample, NearestPixelModeCopiesPixelsAndAlpha)
{
    CxImage img = CoordWithAlpha(4, 3);
    CxImage big(img);
    // Mode 1 is the nearest-pixel mode. At 2x, big(x,y) must equal img(x/2, y/2); for example
    // big(5,3) comes from img(2,1).
    ASSERT_TRUE(big.Resample(8, 6, 1));
    ASSERT_EQ(8u, big.GetWidth());
    ASSERT_EQ(6u, big.GetHeight());
    for (long y = 0; y < 6; y++)
        for (long x = 0; x < 8; x++) {
            ASSERT_EQ(0, ColorDiff(img.GetPixelColor(x / 2, y / 2), big.GetPixelColor(x, y))) << x << "," << y;
            ASSERT_EQ(img.AlphaGet(x / 2, y / 2), big.AlphaGet(x, y)) << x << "," << y;
        }
    // Shrinking picks the pixel under each centre: columns 1 and 3 of four.
    CxImage shrunk(img);
    // The height stays 3, so rows map one to one and only the columns are picked.
    ASSERT_TRUE(shrunk.Resample(2, 3, 1));
    EXPECT_EQ(0, ColorDiff(img.GetPixelColor(1, 0), shrunk.GetPixelColor(0, 0)));
    EXPECT_EQ(0, ColorDiff(img.GetPixelColor(3, 2), shrunk.GetPixelColor(1, 2)));
    // A zero width and an oversized width must both be refused.
    EXPECT_FALSE(shrunk.Resample(0, 3, 1));
    EXPECT_FALSE(shrunk.Resample(40000, 3, 1));
}

TEST(CxImageDecreaseBpp, MapsOntoTheGivenPalette)
{
    // Unset entries are zero, so black is present many times over. The third pixel must take the
    // first of them, index 0.
    RGBQUAD pal[256] = {};
    pal[3] = Rgb(200, 10, 10);
    pal[7] = Rgb(10, 10, 200);
    pal[9] = Rgb(255, 255, 255);
    CxImage img;
    img.Create(3, 1, 24);
    img.SetPixelColor(0, 0, Rgb(200, 10, 10));  // exact
    // The gaps to entry 7 are 20, 10 and 20; the gaps to entry 3 are 170, 10 and 170, so entry 7
    // wins.
    img.SetPixelColor(1, 0, Rgb(30, 20, 180));  // nearest is entry 7
    img.SetPixelColor(2, 0, Rgb(0, 0, 0));      // the zeroed entries: the first of them
    // Flags set before the call must still read 5 afterwards.
    img.SetFlags(5, false);
    ASSERT_TRUE(img.DecreaseBpp(8, false, pal));
    ASSERT_EQ(8, img.GetBpp());
    EXPECT_EQ(256u, img.GetNumColors());
    EXPECT_EQ(5u, img.GetFlags());
    EXPECT_EQ(3, img.GetBits(0)[0]);
    EXPECT_EQ(7, img.GetBits(0)[1]);
    EXPECT_EQ(0, img.GetBits(0)[2]);
    // The given palette must be copied verbatim, all 256 entries.
    EXPECT_EQ(0, memcmp(pal, img.GetPalette(), sizeof(pal)));
}

TEST(CxImageDecreaseBpp, ErrorDiffusionMixesTheNearestColours)
{
    // Only black (every zero entry) and white (entry 1) exist. Grey 128 is 127 from white and 128
    // from black, so plain mapping turns every pixel white (1024 of 1024). Dithering should
    // instead make about half of them white.
    RGBQUAD pal[256] = {};
    pal[1] = Rgb(255, 255, 255);
    CxImage img;
    img.Create(32, 32, 24);
    for (long y = 0; y < 32; y++)
        for (long x = 0; x < 32; x++) img.SetPixelColor(x, y, Rgb(128, 128, 128));
    CxImage plain(img);
    ASSERT_TRUE(plain.DecreaseBpp(8, false, pal));
    ASSERT_TRUE(img.DecreaseBpp(8, true, pal));
    int white = 0, plainWhite = 0;
    for (long y = 0; y < 32; y++)
        for (long x = 0; x < 32; x++) {
            // Only indices 0 and 1 can appear, so summing the indices counts the white pixels.
            white += img.GetBits(y)[x];
            plainWhite += plain.GetBits(y)[x];
        }
    EXPECT_NEAR(512, white, 30);
    EXPECT_EQ(1024, plainWhite);
}

TEST(CxImageDecreaseBpp, ErrorDiffusionLeavesANearMatchAlone)
{
    // Flat grey 2 below its nearest entry: the small errors must not build up into dots of the
    // far entries (black, white) across the area.
    RGBQUAD pal[256] = {};
    pal[1] = Rgb(255, 255, 255);
    // Each pixel is off by 2 per channel from entry 2. The count below must find no pixel mapped
    // to any other index.
    pal[2] = Rgb(102, 102, 102);
    CxImage img;
    img.Create(64, 64, 24);
    for (long y = 0; y < 64; y++)
        for (long x = 0; x < 64; x++) img.SetPixelColor(x, y, Rgb(100, 100, 100));
    ASSERT_TRUE(img.DecreaseBpp(8, true, pal));
    int others = 0;
    for (long y = 0; y < 64; y++)
        for (long x = 0; x < 64; x++) others += img.GetBits(y)[x] != 2;
    EXPECT_EQ(0, others);
}

TEST(CxImageDecreaseBpp, RefusesOtherDepthsAndKeepsAlpha)
{
    CxImage img = CoordWithAlpha(4, 3);
    // Depth 4 is refused, and the image must stay at 24 bpp.
    EXPECT_FALSE(img.DecreaseBpp(4, false));
    EXPECT_EQ(24, img.GetBpp());
    // With no palette given, one is built from the image itself.
    ASSERT_TRUE(img.DecreaseBpp(8, false));  // its own palette
    EXPECT_EQ(8, img.GetBpp());
    EXPECT_TRUE(img.AlphaIsValid());
    // The alpha plane survives the depth change: (3,2) still holds 3*40+2 = 122.
    EXPECT_EQ(3 * 40 + 2, img.AlphaGet(3, 2));
    // Its own colours: 12 of them fit, so the picture stays as it was.
    CxImage ref = MakeCoordImage(4, 3);
    // The 12 distinct colours all fit in 256 entries, so each pixel stays within 2 of the
    // original.
    for (long y = 0; y < 3; y++)
        for (long x = 0; x < 4; x++) EXPECT_GE(2, ColorDiff(ref.GetPixelColor(x, y), img.GetPixelColor(x, y)));
}

TEST(CxImageTrans, IndexDefaultsToNoneAndCopies)
{
    CxImage img;
    img.Create(2, 2, 24);
    // A fresh image has no transparent index, which reads as -1.
    EXPECT_EQ(-1, img.GetTransIndex());
    EXPECT_FALSE(img.IsTransparent());
    img.SetTransIndex(0);
    img.SetTransColor(Rgb(1, 2, 3));
    EXPECT_TRUE(img.IsTransparent());
    CxImage copy(img);
    EXPECT_EQ(0, copy.GetTransIndex());
    EXPECT_EQ(0, ColorDiff(Rgb(1, 2, 3), copy.GetTransColor()));
    // Any negative index collapses to -1.
    img.SetTransIndex(-7);
    EXPECT_EQ(-1, img.GetTransIndex());
}

TEST(CxImageCodecs, EightBitGifKeepsItsPalette)
{
    RGBQUAD pal[256] = {};
    // 256 distinct entries. Since the GIF must keep this palette, decoded colours must match
    // exactly.
    for (int i = 0; i < 256; i++) pal[i] = Rgb((BYTE)i, (BYTE)(255 - i), (BYTE)(i * 3));
    CxImage img = MakeCoordImage(6, 5);
    ASSERT_TRUE(img.DecreaseBpp(8, false, pal));
    BYTE* buf = NULL;
    int32_t size = 0;
    ASSERT_TRUE(img.Encode(buf, size, CXIMAGE_FORMAT_GIF)) << img.GetLastError();
    CxImage back;
    ASSERT_TRUE(back.Decode(buf, (DWORD)size, CXIMAGE_FORMAT_GIF)) << back.GetLastError();
    // Encode allocates buf, and it is released with CxImage::FreeMemory.
    CxImage::FreeMemory(buf);
    for (long y = 0; y < 5; y++)
        for (long x = 0; x < 6; x++) ASSERT_EQ(0, ColorDiff(img.GetPixelColor(x, y), back.GetPixelColor(x, y)));
}
