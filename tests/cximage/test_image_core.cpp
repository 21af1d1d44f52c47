// Storage layout, pixel access, copying and flags.
#include "cximage_test_util.h"
#include <string.h>

// A default CxImage holds no buffer at all: zero size, null header and bits, flags 0 and JPEG
// quality 90. The type-taking constructor only records the format, so the image is still invalid.
TEST(CxImageCore, DefaultIsInvalidAndEmpty)
{
    CxImage img;
    EXPECT_FALSE(img.IsValid());
    EXPECT_EQ(0u, img.GetWidth());
    EXPECT_EQ(0u, img.GetHeight());
    EXPECT_EQ(0, img.GetSize());
    EXPECT_EQ(nullptr, img.GetBits());
    EXPECT_EQ(nullptr, img.GetDIB());
    EXPECT_EQ(0u, img.GetFlags());
    EXPECT_EQ(90, img.GetJpegQuality());
    CxImage typed(CXIMAGE_FORMAT_PNG);
    EXPECT_FALSE(typed.IsValid());
    EXPECT_EQ((DWORD)CXIMAGE_FORMAT_PNG, typed.GetType());
}

TEST(CxImageCore, RowsAreBottomUpPaddedBgr)
{
    CxImage img;
    ASSERT_NE(nullptr, img.Create(3, 2, 24, CXIMAGE_FORMAT_BMP));
    EXPECT_EQ(3u, img.GetWidth());
    EXPECT_EQ(2u, img.GetHeight());
    EXPECT_EQ(24, img.GetBpp());
    EXPECT_EQ(12u, img.GetEffWidth());  // 9 bytes padded to 12
    // GetSize counts the 40-byte header plus 2 rows of 12 bytes, 24 pixel bytes in all, with no
    // palette at 24 bpp.
    EXPECT_EQ((long)(sizeof(BITMAPINFOHEADER) + 24), img.GetSize());
    EXPECT_EQ((DWORD)CXIMAGE_FORMAT_BMP, img.GetType());
    const BITMAPINFOHEADER* bih = (const BITMAPINFOHEADER*)img.GetDIB();
    EXPECT_EQ(40u, bih->biSize);
    EXPECT_EQ(3, bih->biWidth);
    EXPECT_EQ(2, bih->biHeight);  // positive: bottom-up
    EXPECT_EQ(24, bih->biBitCount);
    // The pixel rows begin directly after the header because a 24-bit image has no palette.
    EXPECT_EQ((BYTE*)img.GetDIB() + 40, img.GetBits(0));
    // Rows are GetEffWidth apart, so row 1 starts 12 bytes after row 0.
    EXPECT_EQ(img.GetBits(0) + 12, img.GetBits(1));
    // A row index equal to the height is outside, so GetBits returns null.
    EXPECT_EQ(nullptr, img.GetBits(2));

    // y = 0 is the first row in memory, so (0, 0) lands at the start of GetBits(0).
    img.SetPixelColor(0, 0, Rgb(255, 0, 0));  // bottom-left
    img.SetPixelColor(2, 1, Rgb(1, 2, 3));    // top-right
    const BYTE* bottom = img.GetBits(0);
    const BYTE* top = img.GetBits(1);
    // Bytes are stored blue, green, red, so the red 255 appears at byte 2.
    EXPECT_EQ(0, bottom[0]);
    EXPECT_EQ(0, bottom[1]);
    EXPECT_EQ(255, bottom[2]);
    // x = 2 starts at byte 2 * 3 = 6 of the top row, and its blue 3 comes first.
    EXPECT_EQ(3, top[6]);
    EXPECT_EQ(2, top[7]);
    EXPECT_EQ(1, top[8]);
    EXPECT_EQ(0, ColorDiff(Rgb(1, 2, 3), img.GetPixelColor(2, 1)));
}

// Rows of 3x2 pixels, each byte its own value: pixel (x, row) of memory row `row` is
// {10 * row + x, 100 + x, 200 + row}, whatever the depth and padding.
TEST(CxImageCore, CreateFromArrayTakesEachLayout)
{
    // stride is the length of a source row in bytes. flip true means the first source row is the
    // top of the image.
    const struct {
        const char* name;
        DWORD bpp, stride;
        bool flip;
    } cases[] = {
        {"24 bottom-up, own padding", 24, 12, false}, {"24 top-down", 24, 12, true},
        {"24 wider rows", 24, 16, false},             {"32 bottom-up", 32, 12, false},
        {"32 top-down, wider rows", 32, 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two rows of up to 20 bytes hold the widest stride in the table.
        BYTE rows[2 * 20];
        // Padding bytes, and the fourth byte of each 32-bit pixel, keep 0xEE, so any of them read
        // as colour would break the expected values.
        memset(rows, 0xEE, sizeof(rows));
        for (DWORD row = 0; row < 2; row++)
            for (DWORD x = 0; x < 3; x++) {
                BYTE* p = rows + row * c.stride + x * (c.bpp / 8);
                p[0] = (BYTE)(10 * row + x);
                p[1] = (BYTE)(100 + x);
                p[2] = (BYTE)(200 + row);
            }
        CxImage img;
        ASSERT_TRUE(img.CreateFromArray(rows, 3, 2, c.bpp, c.stride, c.flip)) << img.GetLastError();
        // Every accepted layout ends up as a 24-bit image.
        ASSERT_EQ(24, img.GetBpp());
        for (DWORD y = 0; y < 2; y++)
            for (DWORD x = 0; x < 3; x++) {
                const DWORD row = c.flip ? 1 - y : y;  // memory row shown at height y
                // The expected red is byte 2, green byte 1 and blue byte 0. For example, with flip
                // at y = 0 and x = 2, memory row 1 gives Rgb(201, 102, 12).
                EXPECT_EQ(0, ColorDiff(Rgb((BYTE)(200 + row), (BYTE)(100 + x), (BYTE)(10 * row + x)),
                                       img.GetPixelColor((long)x, (long)y)))
                    << x << "," << y;
            }
    }
    BYTE some[64] = {0};
    CxImage img;
    // Each call here must fail: a null source, 8 bpp, a stride of 8 below the 9 bytes of three
    // 24-bit pixels, and a zero width.
    EXPECT_FALSE(img.CreateFromArray(NULL, 3, 2, 24, 12, false));
    EXPECT_FALSE(img.CreateFromArray(some, 3, 2, 8, 4, false));
    EXPECT_FALSE(img.CreateFromArray(some, 3, 2, 24, 8, false));  // rows shorter than the pixels
    EXPECT_FALSE(img.CreateFromArray(some, 0, 2, 24, 12, false));
    EXPECT_FALSE(img.IsValid());
    // A refused call still leaves a non-empty error message.
    EXPECT_STRNE("", img.GetLastError());
}

TEST(CxImageCore, OutsidePixelsReadZeroAndIgnoreWrites)
{
    CxImage img;
    img.Create(3, 2, 24);
    for (long y = 0; y < 2; y++)
        for (long x = 0; x < 3; x++) img.SetPixelColor(x, y, Rgb(200, 100, 50));
    // The snapshot takes the whole DIB, header included, so the final memcmp proves no outside
    // write touched any byte.
    std::vector<BYTE> before((BYTE*)img.GetDIB(), (BYTE*)img.GetDIB() + img.GetSize());
    // The points are one step past each edge, past both edges at once, and far outside.
    const long outside[][2] = {{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {-5, -5}, {1000, 1000}};
    for (const auto& p : outside) {
        RGBQUAD c = img.GetPixelColor(p[0], p[1]);
        // An outside read returns all four channels zero, rgbReserved included.
        EXPECT_EQ(0, c.rgbRed + c.rgbGreen + c.rgbBlue + c.rgbReserved) << p[0] << "," << p[1];
        img.SetPixelColor(p[0], p[1], Rgb(1, 1, 1));
        // Both the RGBQUAD and the COLORREF overload must ignore the write.
        img.SetPixelColor(p[0], p[1], (COLORREF)RGB(2, 2, 2));
    }
    EXPECT_EQ(0, memcmp(before.data(), img.GetDIB(), before.size()));
}

TEST(CxImageCore, ColorrefOverloadTakesRgbOrder)
{
    CxImage img;
    img.Create(2, 2, 24);
    // RGB packs red in the low byte, so this overload must unpack it as red rather than copy it as
    // blue.
    img.SetPixelColor(1, 0, (COLORREF)RGB(10, 20, 30));
    RGBQUAD c = img.GetPixelColor(1, 0);
    EXPECT_EQ(10, c.rgbRed);
    EXPECT_EQ(20, c.rgbGreen);
    EXPECT_EQ(30, c.rgbBlue);
}

TEST(CxImageCore, ThirtyTwoBitKeepsAlphaOnlyWhenAsked)
{
    CxImage img;
    ASSERT_NE(nullptr, img.Create(2, 1, 32));
    // 2 pixels of 4 bytes make 8, already a multiple of 4, so no padding is added.
    EXPECT_EQ(8u, img.GetEffWidth());
    RGBQUAD c = Rgb(1, 2, 3);
    c.rgbReserved = 77;
    // Without the fourth argument the alpha byte is not stored.
    img.SetPixelColor(0, 0, c);
    img.SetPixelColor(1, 0, c, true);
    EXPECT_EQ(0, img.GetPixelColor(0, 0).rgbReserved);
    EXPECT_EQ(77, img.GetPixelColor(1, 0).rgbReserved);
    // Passing false to GetPixelColor reads rgbReserved as 0 even where 77 was stored.
    EXPECT_EQ(0, img.GetPixelColor(1, 0, false).rgbReserved);
    EXPECT_EQ(0, ColorDiff(Rgb(1, 2, 3), img.GetPixelColor(1, 0)));
}

TEST(CxImageCore, EightBitUsesGreyPalette)
{
    CxImage img;
    ASSERT_NE(nullptr, img.Create(5, 1, 8));
    // An 8-bit image carries a 256-entry palette.
    EXPECT_EQ(256u, img.GetNumColors());
    // 5 one-byte pixels are padded to 8.
    EXPECT_EQ(8u, img.GetEffWidth());
    img.SetPixelColor(3, 0, Rgb(100, 100, 100));
    // With a grey palette the stored index equals the grey level, 100.
    EXPECT_EQ(100, img.GetBits(0)[3]);
    EXPECT_EQ(0, ColorDiff(Rgb(100, 100, 100), img.GetPixelColor(3, 0)));
}

TEST(CxImageCore, CreateRefusesBadSizesAndDepths)
{
    const struct {
        DWORD w, h, bpp;
    } cases[] = {
        {0, 10, 24}, {10, 0, 24}, {CXIMAGE_MAX_DIMENSION + 1, 1, 24}, {1, CXIMAGE_MAX_DIMENSION + 1, 24},
        {20000, 20000, 24},  // over the pixel limit
        {10, 10, 16}, {10, 10, 1},
    };
    for (const auto& c : cases) {
        CxImage img;
        // Each case starts from a valid 4x4 image, so a failed Create must also drop that image.
        img.Create(4, 4, 24);
        EXPECT_EQ(nullptr, img.Create(c.w, c.h, c.bpp)) << c.w << "x" << c.h << "x" << c.bpp;
        EXPECT_FALSE(img.IsValid());
        EXPECT_STRNE("", img.GetLastError());
    }
}

TEST(CxImageCore, CopyKeepsPixelsFlagsAndIsIndependent)
{
    CxImage a = MakeCoordImage(5, 3);
    a.SetFlags(1, FALSE);
    a.SetJpegQuality(40);
    CxImage b(a);
    ASSERT_TRUE(b.IsValid());
    EXPECT_EQ(1u, b.GetFlags());
    EXPECT_EQ(40, b.GetJpegQuality());
    ASSERT_EQ(a.GetSize(), b.GetSize());
    EXPECT_EQ(0, memcmp(a.GetDIB(), b.GetDIB(), (size_t)a.GetSize()));
    // The copy owns a separate pixel buffer.
    EXPECT_NE(a.GetBits(), b.GetBits());
    b.SetPixelColor(0, 0, Rgb(1, 1, 1));
    // Writing to b leaves a's bottom-left pixel at Rgb(0, 40, 99).
    EXPECT_EQ(0, ColorDiff(Rgb(0, 40, 99), a.GetPixelColor(0, 0)));

    CxImage c;
    c = a;
    EXPECT_EQ(1u, c.GetFlags());
    EXPECT_EQ(0, memcmp(a.GetDIB(), c.GetDIB(), (size_t)a.GetSize()));
    c = c;  // self-assignment keeps the image
    EXPECT_TRUE(c.IsValid());

    // Passing false copies the size but not the pixels, so the copy reads black.
    CxImage blank(a, false);
    EXPECT_EQ(5u, blank.GetWidth());
    EXPECT_EQ(3u, blank.GetHeight());
    EXPECT_EQ(0, ColorDiff(Rgb(0, 0, 0), blank.GetPixelColor(4, 2)));

    CxImage empty;
    // Copying an invalid image gives an invalid image.
    CxImage fromEmpty(empty);
    EXPECT_FALSE(fromEmpty.IsValid());
}

TEST(CxImageCore, FlagsLockTheReservedBits)
{
    CxImage img;
    // With lock false, all bits are stored as given.
    img.SetFlags(0x00010001, false);
    EXPECT_EQ(0x00010001u, img.GetFlags());
    // With lock true only the low 16 bits change: 0x00020002 keeps the old 0x0001 above bit 16,
    // giving 0x00010002.
    img.SetFlags(0x00020002, true);
    EXPECT_EQ(0x00010002u, img.GetFlags());
    // An unlocked call with 0 clears the upper bits too.
    img.SetFlags(0, FALSE);
    EXPECT_EQ(0u, img.GetFlags());
    img.SetFlags(1, FALSE);
    // Create resets flags that were set before it.
    img.Create(2, 2, 24);
    EXPECT_EQ(0u, img.GetFlags());  // a fresh image starts unmarked
}

TEST(CxImageCore, JpegQualityIsClamped)
{
    CxImage img;
    // 0 clamps up to 1 and 250 clamps down to 100.
    img.SetJpegQuality(0);
    EXPECT_EQ(1, img.GetJpegQuality());
    img.SetJpegQuality(250);
    EXPECT_EQ(100, img.GetJpegQuality());
    img.SetJpegQuality(75);
    EXPECT_EQ(75, img.GetJpegQuality());
}
