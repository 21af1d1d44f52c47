// Loading ImageMagick's files, save/load round trips and format names.
#include "cximage_test_util.h"
#include <string.h>

namespace {

// 37x23 (odd width: padded rows) in 7 colours spread without symmetry.
CxImage MakePattern()
{
    static const RGBQUAD colors[7] = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 255, 255),
                                      Rgb(0, 0, 0),   Rgb(12, 200, 77), Rgb(250, 128, 3)};
    CxImage img;
    img.Create(37, 23, 24);
    for (long y = 0; y < 23; y++)
        for (long x = 0; x < 37; x++) img.SetPixelColor(x, y, colors[(x * 3 + y * 5 + x * y) % 7]);
    return img;
}

::testing::AssertionResult SamePixels(const CxImage& a, const CxImage& b, int tolerance)
{
    // Only b is checked for validity; a is the reference image.
    if (!b.IsValid()) return ::testing::AssertionFailure() << "invalid: " << b.GetLastError();
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return ::testing::AssertionFailure() << "size " << b.GetWidth() << "x" << b.GetHeight();
    // Stops at the first pixel outside the tolerance and reports it.
    for (long y = 0; y < (long)a.GetHeight(); y++)
        for (long x = 0; x < (long)a.GetWidth(); x++)
            if (ColorDiff(a.GetPixelColor(x, y), b.GetPixelColor(x, y)) > tolerance)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << ColorText(b.GetPixelColor(x, y))
                                                     << " instead of " << ColorText(a.GetPixelColor(x, y));
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(CxImageCodecs, TypeIdFromName)
{
    const struct {
        const WCHAR* ext;
        // The table expects case-insensitive names without a dot. "pngx" must map to PNG, while
        // "jp", "bm", "tif" and "webp" must stay unknown.
        DWORD type;
    } cases[] = {
        {L"bmp", CXIMAGE_FORMAT_BMP}, {L"BMP", CXIMAGE_FORMAT_BMP},  {L"jpg", CXIMAGE_FORMAT_JPG},
        {L"JPEG", CXIMAGE_FORMAT_JPG}, {L"jpe", CXIMAGE_FORMAT_JPG}, {L"jfif", CXIMAGE_FORMAT_JPG},
        {L"png", CXIMAGE_FORMAT_PNG}, {L"PnG", CXIMAGE_FORMAT_PNG},  {L"pngx", CXIMAGE_FORMAT_PNG},
        {L"gif", CXIMAGE_FORMAT_GIF}, {L"GIF", CXIMAGE_FORMAT_GIF},  {L"tif", CXIMAGE_FORMAT_UNKNOWN},
        {L"webp", CXIMAGE_FORMAT_UNKNOWN}, {L"bm", CXIMAGE_FORMAT_UNKNOWN}, {L"", CXIMAGE_FORMAT_UNKNOWN},
        {L".png", CXIMAGE_FORMAT_UNKNOWN}, {L"jp", CXIMAGE_FORMAT_UNKNOWN},
    };
    for (const auto& c : cases) EXPECT_EQ(c.type, CxImage::GetTypeIdFromName(c.ext)) << U8(c.ext);
    // A NULL name must give unknown rather than fail.
    EXPECT_EQ((DWORD)CXIMAGE_FORMAT_UNKNOWN, CxImage::GetTypeIdFromName(NULL));
}

TEST(CxImageCodecs, ImageMagickFilesLoad)
{
    const struct {
        const char* file;
        DWORD type;
        // JPEG is lossy and blurs block edges, so it gets a tolerance of 24 and skips 2 pixels
        // from each block edge. CMYK needs 32.
        int tolerance, margin;
    } cases[] = {
        {"quad.png", CXIMAGE_FORMAT_PNG, 0, 0},   // 2-bit palette
        {"quad24.png", CXIMAGE_FORMAT_PNG, 0, 0}, {"quad48.png", CXIMAGE_FORMAT_PNG, 0, 0},
        {"quadi.png", CXIMAGE_FORMAT_PNG, 0, 0},  // interlaced
        {"quad.bmp", CXIMAGE_FORMAT_BMP, 0, 0},   // 4-bit palette, V5 header
        {"quad24.bmp", CXIMAGE_FORMAT_BMP, 0, 0}, {"quad565.bmp", CXIMAGE_FORMAT_BMP, 0, 0},
        {"quad555.bmp", CXIMAGE_FORMAT_BMP, 0, 0}, {"quad32.bmp", CXIMAGE_FORMAT_BMP, 0, 0},
        {"quadrle.bmp", CXIMAGE_FORMAT_BMP, 0, 0}, {"quadcore.bmp", CXIMAGE_FORMAT_BMP, 0, 0},
        {"quad.gif", CXIMAGE_FORMAT_GIF, 0, 0},   {"quadi.gif", CXIMAGE_FORMAT_GIF, 0, 0},
        {"quad.jpg", CXIMAGE_FORMAT_JPG, 24, 2},  {"quadp.jpg", CXIMAGE_FORMAT_JPG, 24, 2},
        {"quadc.jpg", CXIMAGE_FORMAT_JPG, 32, 2},  // CMYK
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CxImage byType;
        ASSERT_TRUE(byType.Load(Fixture(c.file), c.type)) << byType.GetLastError();
        // Every decoder must return 24 bpp, whatever the source depth.
        EXPECT_EQ(24, byType.GetBpp());
        EXPECT_EQ(c.type, byType.GetType());
        EXPECT_TRUE(MatchesQuad(byType, c.tolerance, c.margin));
        // The constructor with the unknown type must detect the same format from content alone.
        CxImage detected(Fixture(c.file), CXIMAGE_FORMAT_UNKNOWN);
        EXPECT_EQ(c.type, detected.GetType());
        EXPECT_TRUE(MatchesQuad(detected, c.tolerance, c.margin));
    }
}

TEST(CxImageCodecs, GreyFilesBecomeGreyRgb)
{
    const struct {
        const char* file;
        int tolerance;
    } cases[] = {{"quadg.png", 0}, {"quadg.jpg", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CxImage img;
        ASSERT_TRUE(img.Load(Fixture(c.file))) << img.GetLastError();
        ASSERT_EQ(32u, img.GetWidth());
        for (long y = 0; y < 16; y++)
            for (long x = 0; x < 32; x++) {
                RGBQUAD p = img.GetPixelColor(x, y);
                // Grey sources must expand to equal red, green and blue in every pixel.
                ASSERT_TRUE(p.rgbRed == p.rgbGreen && p.rgbGreen == p.rgbBlue) << x << "," << y;
            }
        // Top-based (24,12) lies in the white bottom-right block. The corner (31,15) of that block
        // must be within tolerance of it.
        EXPECT_LE(255 - c.tolerance, PixelTop(img, 24, 12).rgbRed);  // white block
        EXPECT_GE(c.tolerance, abs(PixelTop(img, 24, 12).rgbRed - PixelTop(img, 31, 15).rgbRed));
    }
}

TEST(CxImageCodecs, PngAlphaIsPutOverWhite)
{
    CxImage img;
    ASSERT_TRUE(img.Load(Fixture("alpha.png"), CXIMAGE_FORMAT_PNG)) << img.GetLastError();
    ASSERT_EQ(24, img.GetBpp());
    // The loaded image is 24-bit, so the alpha plane is folded in. The pixel must be within 1 of
    // (255,128,128), the colour composited over white.
    EXPECT_GE(1, ColorDiff(Rgb(255, 128, 128), img.GetPixelColor(0, 0))) << ColorText(img.GetPixelColor(0, 0));
}

TEST(CxImageCodecs, AnimatedGifGivesFirstFrame)
{
    CxImage img;
    ASSERT_TRUE(img.Load(Fixture("anim.gif"), CXIMAGE_FORMAT_GIF)) << img.GetLastError();
    // Only the 8x8 first frame is loaded, and every pixel of it must be pure red.
    EXPECT_EQ(8u, img.GetWidth());
    for (long y = 0; y < 8; y++)
        for (long x = 0; x < 8; x++) ASSERT_EQ(0, ColorDiff(Rgb(255, 0, 0), img.GetPixelColor(x, y)));
}

TEST(CxImageCodecs, TopDownBmpReadsUpright)
{
    // ImageMagick's bottom-up 24-bit file turned top-down: negative height, rows reversed.
    std::vector<BYTE> f = ReadBytes(Fixture("quad24.bmp"));
    ASSERT_GT(f.size(), 54u);
    // The pixel data offset is a little-endian DWORD at byte 10.
    DWORD off = f[10] | (f[11] << 8) | (f[12] << 16) | ((DWORD)f[13] << 24);
    // 32 pixels * 3 bytes = 96, already a multiple of 4, so rows carry no padding.
    const size_t stride = 32 * 3;
    ASSERT_GE(f.size(), off + stride * 16);
    std::vector<BYTE> flipped(f);
    // Reverses the row order so that the first stored row is the top one.
    for (int r = 0; r < 16; r++) memcpy(&flipped[off + r * stride], &f[off + (15 - r) * stride], stride);
    int32_t neg = -16;
    // memcpy writes in host byte order. On x86 this matches the file's little-endian height field
    // at byte 22.
    memcpy(&flipped[22], &neg, 4);
    TempFile tmp("topdown.bmp");
    ASSERT_TRUE(WriteBytes(tmp.path, flipped));
    CxImage img;
    ASSERT_TRUE(img.Load(tmp.path, CXIMAGE_FORMAT_BMP)) << img.GetLastError();
    EXPECT_TRUE(MatchesQuad(img, 0));
}

TEST(CxImageCodecs, SaveLoadRoundTrips)
{
    const struct {
        DWORD type;
        const char* file;
        int tolerance;
    } cases[] = {
        {CXIMAGE_FORMAT_BMP, "rt.bmp", 0},
        {CXIMAGE_FORMAT_PNG, "rt.png", 0},
        {CXIMAGE_FORMAT_GIF, "rt.gif", 0},
    };
    // Each case works on a copy, so src stays the reference for SamePixels.
    const CxImage src = MakePattern();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempFile tmp(c.file);
        CxImage img(src);
        ASSERT_TRUE(img.Save(tmp.path, c.type)) << img.GetLastError();
        std::vector<BYTE> bytes = ReadBytes(tmp.path);
        ASSERT_GT(bytes.size(), 8u);
        EXPECT_EQ(c.type, CxImage(tmp.path, CXIMAGE_FORMAT_UNKNOWN).GetType());  // magic bytes match
        CxImage back;
        ASSERT_TRUE(back.Load(tmp.path, c.type)) << back.GetLastError();
        EXPECT_EQ(c.type, back.GetType());
        EXPECT_EQ(24, back.GetBpp());
        // Tolerance 0 holds for all three formats: BMP and PNG are lossless, and the pattern's 7
        // colours fit a GIF palette exactly.
        EXPECT_TRUE(SamePixels(src, back, c.tolerance));
    }
}

TEST(CxImageCodecs, JpegRoundTripWithinTolerance)
{
    CxImage quad;
    ASSERT_TRUE(quad.Load(Fixture("quad24.png")));
    TempFile tmp("rt.jpg");
    ASSERT_TRUE(quad.Save(tmp.path, CXIMAGE_FORMAT_JPG)) << quad.GetLastError();
    CxImage back;
    ASSERT_TRUE(back.Load(tmp.path, CXIMAGE_FORMAT_JPG)) << back.GetLastError();
    EXPECT_EQ((DWORD)CXIMAGE_FORMAT_JPG, back.GetType());
    EXPECT_TRUE(MatchesQuad(back, 24, 2));
}

TEST(CxImageCodecs, JpegQualityChangesTheOutput)
{
    CxImage noise;
    ASSERT_TRUE(noise.Load(Fixture("noise.png")));
    BYTE *low = NULL, *high = NULL, *dflt = NULL;
    int32_t lowSize = 0, highSize = 0, dfltSize = 0;
    // The default quality must fall between 20 and 100 in output size.
    ASSERT_TRUE(noise.Encode(dflt, dfltSize, CXIMAGE_FORMAT_JPG));
    noise.SetJpegQuality(20);
    ASSERT_TRUE(noise.Encode(low, lowSize, CXIMAGE_FORMAT_JPG));
    noise.SetJpegQuality(100);
    ASSERT_TRUE(noise.Encode(high, highSize, CXIMAGE_FORMAT_JPG));
    EXPECT_LT(lowSize, dfltSize);
    EXPECT_LT(dfltSize, highSize);
    CxImage back;
    EXPECT_TRUE(back.Decode(high, (DWORD)highSize, CXIMAGE_FORMAT_JPG));
    // Even at quality 100, noise is only required within 16 per channel.
    EXPECT_TRUE(SamePixels(noise, back, 16));
    CxImage::FreeMemory(low);
    CxImage::FreeMemory(high);
    CxImage::FreeMemory(dflt);
}

TEST(CxImageCodecs, EncodeDecodeInMemory)
{
    const CxImage src = MakePattern();
    // JPEG is left out because it is lossy and tolerance 0 is used below.
    const DWORD types[] = {CXIMAGE_FORMAT_BMP, CXIMAGE_FORMAT_PNG, CXIMAGE_FORMAT_GIF};
    for (DWORD type : types) {
        SCOPED_TRACE(type);
        CxImage img(src);
        BYTE* buf = NULL;
        int32_t size = 0;
        ASSERT_TRUE(img.Encode(buf, size, type)) << img.GetLastError();
        ASSERT_TRUE(buf != NULL);
        CxImage back;
        // The type is left unknown, so the format must be found from the encoded bytes.
        EXPECT_TRUE(back.Decode(buf, (DWORD)size, CXIMAGE_FORMAT_UNKNOWN)) << back.GetLastError();
        EXPECT_EQ(type, back.GetType());
        EXPECT_TRUE(SamePixels(src, back, 0));
        CxImage::FreeMemory(buf);
    }
}

TEST(CxImageCodecs, ManyColourGifIsQuantised)
{
    // 4096 colours into 256: a median cut leaves cells of about 4x4 gradient steps.
    CxImage grad;
    grad.Create(64, 64, 24);
    for (long y = 0; y < 64; y++)
        for (long x = 0; x < 64; x++) grad.SetPixelColor(x, y, Rgb((BYTE)(x * 4), (BYTE)(y * 4), 128));
    TempFile tmp("many.gif");
    ASSERT_TRUE(grad.Save(tmp.path, CXIMAGE_FORMAT_GIF)) << grad.GetLastError();
    CxImage back;
    ASSERT_TRUE(back.Load(tmp.path, CXIMAGE_FORMAT_GIF)) << back.GetLastError();
    ASSERT_EQ(64u, back.GetWidth());
    int worst = 0;
    double total = 0;
    for (long y = 0; y < 64; y++)
        for (long x = 0; x < 64; x++) {
            int d = ColorDiff(grad.GetPixelColor(x, y), back.GetPixelColor(x, y));
            worst = d > worst ? d : worst;
            total += d;
        }
    // The best 256-colour tiling (4x4 cells, mean error 5) is reached; a poor quantiser is far off.
    EXPECT_LE(worst, 8);
    // The mean error over all 4096 pixels must stay at or below 5.5.
    EXPECT_LE(total / 4096, 5.5);
}

TEST(CxImageCodecs, OtherDepthsSaveAsTheirColours)
{
    CxImage grey;
    grey.Create(3, 2, 8);
    grey.SetPixelColor(0, 1, Rgb(200, 200, 200));
    CxImage rgba;
    rgba.Create(3, 2, 32);
    rgba.SetPixelColor(2, 0, Rgb(10, 20, 30));
    const DWORD types[] = {CXIMAGE_FORMAT_BMP, CXIMAGE_FORMAT_PNG, CXIMAGE_FORMAT_GIF};
    for (DWORD type : types) {
        SCOPED_TRACE(type);
        TempFile tmp("depth.img");
        ASSERT_TRUE(grey.Save(tmp.path, type)) << grey.GetLastError();
        CxImage back(tmp.path, type);
        // An 8-bit image saved and reloaded must give back the grey it was set to.
        EXPECT_EQ(0, ColorDiff(Rgb(200, 200, 200), back.GetPixelColor(0, 1)));
        ASSERT_TRUE(rgba.Save(tmp.path, type)) << rgba.GetLastError();
        CxImage back32(tmp.path, type);
        EXPECT_EQ(0, ColorDiff(Rgb(10, 20, 30), back32.GetPixelColor(2, 0)));
        // Untouched pixels of the new 32-bit image must read back black.
        EXPECT_EQ(0, ColorDiff(Rgb(0, 0, 0), back32.GetPixelColor(0, 0)));
    }
}

TEST(CxImageCodecs, SaveFailuresAreReported)
{
    CxImage empty;
    TempFile tmp("never.png");
    EXPECT_FALSE(empty.Save(tmp.path, CXIMAGE_FORMAT_PNG));
    // TempFile deleted any earlier file, so this proves the failed save created nothing.
    EXPECT_FALSE(FileExists(tmp.path));
    CxImage img = MakePattern();
    EXPECT_FALSE(img.Save(tmp.path, 9));
    // Type 9 and the unknown type must both be refused without writing a file.
    EXPECT_FALSE(img.Save(tmp.path, CXIMAGE_FORMAT_UNKNOWN));
    EXPECT_FALSE(FileExists(tmp.path));
    EXPECT_STRNE("", img.GetLastError());
    EXPECT_FALSE(img.Save(L"Z:\\no\\such\\folder\\x.png", CXIMAGE_FORMAT_PNG));
    EXPECT_STRNE("", img.GetLastError());
    EXPECT_TRUE(img.IsValid());  // a failed save keeps the image
    // buf starts non-NULL and size non-zero, so the checks can see that a failed Encode resets
    // both to NULL and 0.
    BYTE* buf = (BYTE*)1;
    int32_t size = 5;
    EXPECT_FALSE(empty.Encode(buf, size, CXIMAGE_FORMAT_BMP));
    EXPECT_EQ(nullptr, buf);
    EXPECT_EQ(0, size);
}
