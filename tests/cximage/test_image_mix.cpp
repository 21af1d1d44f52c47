// Mix: copying a source into an image at an offset, leaving out the source's transparent colour.
#include "cximage_test_util.h"

namespace {

// w x h, pixel (x, y) from the bottom coloured (10 x + 1, 10 y + 1, tag).
CxImage Ramp(int w, int h, BYTE tag, WORD bpp = 24)
{
    // Every pixel gets a colour of its own, so a shifted copy shows where each pixel came from:
    // pixel (2, 1) is (21, 11, tag).
    CxImage img;
    img.Create(w, h, bpp);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) img.SetPixelColor(x, y, Rgb((BYTE)(10 * x + 1), (BYTE)(10 * y + 1), tag));
    return img;
}

TEST(ImageMix, PixelTakesTheSourcePixelAtItsPlusTheOffset)
{
    struct Case {
        long ox, oy;
    } cases[] = {{0, 0}, {2, 1}, {-3, -2}, {-1, 4}, {9, 0}, {0, -9}};
    for (const Case& c : cases) {
        CxImage dst;
        dst.Create(8, 6, 24);
        CxImage src = Ramp(5, 4, 77);
        // With offset (ox, oy), destination (x, y) takes source (x + ox, y + oy); with (2, 1),
        // destination (0, 0) gets source (2, 1), which is (21, 11, 77).
        ASSERT_TRUE(dst.Mix(src, CxImage::OpDstCopy, c.ox, c.oy));
        for (int y = 0; y < 6; y++)
            for (int x = 0; x < 8; x++) {
                const long sx = x + c.ox, sy = y + c.oy;
                // Destination pixels whose source point falls outside the 5 x 4 source keep the
                // black that Create gave them; offsets (9, 0) and (0, -9) put every point outside.
                const bool inside = sx >= 0 && sy >= 0 && sx < 5 && sy < 4;
                RGBQUAD want = inside ? src.GetPixelColor(sx, sy) : Rgb(0, 0, 0);
                EXPECT_EQ(0, ColorDiff(want, dst.GetPixelColor(x, y))) << c.ox << "," << c.oy << " at " << x << "," << y;
            }
    }
}

TEST(ImageMix, TransparentColourOfTheSourceLeavesThePixel)
{
    CxImage dst = Ramp(4, 4, 200);
    CxImage src;
    src.Create(4, 4, 24);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++) src.SetPixelColor(x, y, (x + y) % 2 ? Rgb(0, 255, 0) : Rgb(9, 9, 9));
    src.SetTransColor(Rgb(0, 255, 0));
    // The colour alone does nothing until an index switches it on.
    CxImage copy = dst;
    ASSERT_TRUE(copy.Mix(src, CxImage::OpDstCopy));
    // (1, 0) is a green cell, and it is copied over because transparency is still off.
    EXPECT_EQ(0, ColorDiff(Rgb(0, 255, 0), copy.GetPixelColor(1, 0)));
    // On this 24-bit source, an index of 0 or more switches transparency on; the -5 further down
    // switches it off again.
    src.SetTransIndex(0);
    EXPECT_TRUE(src.IsTransparent());
    ASSERT_TRUE(dst.Mix(src, CxImage::OpDstCopy));
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++) {
            // Green cells keep the destination's ramp colour; for example, (1, 0) stays (11, 1,
            // 200).
            RGBQUAD want = (x + y) % 2 ? Rgb((BYTE)(10 * x + 1), (BYTE)(10 * y + 1), 200) : Rgb(9, 9, 9);
            EXPECT_EQ(0, ColorDiff(want, dst.GetPixelColor(x, y))) << x << "," << y;
        }
    src.SetTransIndex(-5);
    EXPECT_FALSE(src.IsTransparent());
}

TEST(ImageMix, PaletteSourceSkipsItsTransparentIndex)
{
    CxImage src;
    src.Create(2, 1, 8);  // grey palette: index i is grey i
    BYTE* row = src.GetBits(0);
    row[0] = 40;
    row[1] = 90;
    // Index 90 is transparent, so pixel 1 keeps the Ramp value (11, 1, 5) while pixel 0 takes grey
    // 40.
    src.SetTransIndex(90);
    CxImage dst = Ramp(2, 1, 5);
    ASSERT_TRUE(dst.Mix(src, CxImage::OpDstCopy));
    EXPECT_EQ(0, ColorDiff(Rgb(40, 40, 40), dst.GetPixelColor(0, 0)));
    EXPECT_EQ(0, ColorDiff(Rgb(11, 1, 5), dst.GetPixelColor(1, 0)));
}

TEST(ImageMix, EmptyImagesAndUnknownOperationsChangeNothing)
{
    CxImage dst = Ramp(3, 3, 1), empty;
    CxImage before = dst;
    EXPECT_FALSE(dst.Mix(empty, CxImage::OpDstCopy));
    EXPECT_FALSE(empty.Mix(dst, CxImage::OpDstCopy));
    // An operation value outside the enum is refused and changes no pixel.
    EXPECT_FALSE(dst.Mix(Ramp(3, 3, 9), (CxImage::ImageOpType)42));
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 3; x++) EXPECT_EQ(0, ColorDiff(before.GetPixelColor(x, y), dst.GetPixelColor(x, y)));
    // A copy keeps the transparent colour; a new image has none.
    CxImage t = Ramp(2, 2, 3);
    t.SetTransIndex(0);
    t.SetTransColor(Rgb(1, 2, 3));
    CxImage c(t);
    EXPECT_EQ(0, c.GetTransIndex());
    EXPECT_EQ(0, ColorDiff(Rgb(1, 2, 3), c.GetTransColor()));
    // Create clears the transparent index, so the setting the copy inherited is gone.
    c.Create(2, 2, 24);
    EXPECT_FALSE(c.IsTransparent());
}

}  // namespace
