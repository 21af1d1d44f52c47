/*
 * Checks CStillMask on small in-memory images. Collect reads a mask image and records the places
 * that are pure white, and GetPixelCount reports how many there are. Apply then copies source
 * pixels into a frame only at those places. Each test calls Collect before Apply, and the
 * expectations treat row 0 as the kit's bottom-counted row. One test uses frames that differ from
 * the mask in size or depth; another gives Collect an empty image.
 */
#include "win_gtest.h"
#include "StillMask.h"

namespace {
// A 24- or 32-bit image filled with one colour (alpha a where there is alpha).
CxImage Filled(int w, int h, int bpp, RGBQUAD c)
{
    CxImage img;
    img.Create(w, h, bpp);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) img.SetPixelColor(x, y, c, true);
    return img;
}
// Arguments come in red, green, blue order, but RGBQUAD stores blue first, so they are swapped
// into place here.
RGBQUAD Q(BYTE r, BYTE g, BYTE b, BYTE a = 0) { return RGBQUAD{b, g, r, a}; }
bool Same(RGBQUAD a, RGBQUAD b)
{
    // Compares the alpha byte too, so an expectation fails if Apply changes alpha.
    return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue && a.rgbReserved == b.rgbReserved;
}
}  // namespace

// Only pure white counts as still; rows are the kit's (bottom-counted) rows.
TEST(StillMask, CollectsWhiteRunsAndCopiesOnlyThere)
{
    CxImage mask = Filled(6, 3, 24, Q(255, 255, 255));
    mask.SetPixelColor(1, 0, Q(255, 255, 254), false);  // off-white: painted
    mask.SetPixelColor(4, 0, Q(228, 0, 127), false);
    for (int x = 0; x < 6; x++) mask.SetPixelColor(x, 2, Q(0, 0, 0), false);
    CStillMask still;
    ASSERT_TRUE(still.Collect(mask));
    EXPECT_EQ(6u, still.GetWidth());
    EXPECT_EQ(3u, still.GetHeight());
    // Row 0 keeps 4 white places (6 less the off-white one at x=1 and the pink one at x=4), row 1
    // keeps all 6, and the black row 2 keeps none.
    EXPECT_EQ(4 + 6, still.GetPixelCount());

    CxImage source = Filled(6, 3, 24, Q(10, 20, 30));
    CxImage frame = Filled(6, 3, 24, Q(200, 100, 50));
    still.Apply(source, frame);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 6; x++) {
            // A pixel takes the source colour only at a white mask place: all of row 1, and row 0
            // except x=1 and x=4.
            bool copied = y == 1 || (y == 0 && x != 1 && x != 4);
            EXPECT_TRUE(Same(frame.GetPixelColor(x, y), copied ? Q(10, 20, 30) : Q(200, 100, 50))) << x << "," << y;
        }
}

// Frames of another size or depth: places outside either image are left out, alpha is kept.
TEST(StillMask, OtherSizesAndDepths)
{
    struct Case { const char* name; int fw, fh, fbpp, sbpp; } cases[] = {
        {"smaller 24", 3, 2, 24, 24}, {"larger 24", 8, 5, 24, 24}, {"32 keeps alpha", 4, 3, 32, 32},
        {"24 into 32", 4, 3, 32, 24}, {"32 into 24", 4, 3, 24, 32}};
    CxImage mask = Filled(4, 3, 24, Q(255, 255, 255));
    CStillMask still;
    ASSERT_TRUE(still.Collect(mask));
    for (const Case& c : cases) {
        CxImage source = Filled(4, 3, c.sbpp, Q(1, 2, 3, 9));
        CxImage frame = Filled(c.fw, c.fh, c.fbpp, Q(7, 8, 9, 200));
        still.Apply(source, frame);
        for (int y = 0; y < c.fh; y++)
            for (int x = 0; x < c.fw; x++) {
                // Only the 4x3 part covered by both the mask and the source takes the source
                // colour. In the larger frame, places beyond it keep the frame's own colour.
                RGBQUAD want = x < 4 && y < 3 ? Q(1, 2, 3) : Q(7, 8, 9);
                // The frame's own alpha of 200 survives whatever the source's depth, and 24-bit
                // frames read back 0.
                want.rgbReserved = c.fbpp == 32 ? 200 : 0;
                EXPECT_TRUE(Same(frame.GetPixelColor(x, y), want)) << c.name << " " << x << "," << y;
            }
    }
    CStillMask none;
    // An empty image gives nothing to collect, so Collect returns false and the count stays 0.
    EXPECT_FALSE(none.Collect(CxImage()));
    EXPECT_EQ(0, none.GetPixelCount());
}
