#include "win_gtest.h"
#include "Quantizer.h"
#include "ximage.h"
#include <set>
#include <vector>

namespace {

// A 24-bit image whose pixel i (in stored order) has colour colours[i % n].
CxImage ColourImage(long w, long h, const std::vector<RGBQUAD>& colours)
{
    CxImage img;
    img.Create((DWORD)w, (DWORD)h, 24);
    size_t i = 0;
    for (long y = 0; y < h; y++)
        for (long x = 0; x < w; x++) img.SetPixelColor(x, y, colours[i++ % colours.size()]);
    return img;
}

DWORD Key(const RGBQUAD& c) { return ((DWORD)c.rgbRed << 16) | ((DWORD)c.rgbGreen << 8) | c.rgbBlue; }

}  // namespace

TEST(Quantizer, FewColoursKeepTheirExactValues)
{
    std::vector<RGBQUAD> colours;
    std::set<DWORD> want;
    for (int i = 0; i < 256; i++) {
        RGBQUAD c = {(BYTE)(i * 37), (BYTE)(i * 11 + 3), (BYTE)(255 - i), 0};
        if (want.insert(Key(c)).second) colours.push_back(c);
    }
    ASSERT_EQ(256u, colours.size());
    CxImage img = ColourImage(64, 40, colours);
    CQuantizer q(256, 8);
    ASSERT_TRUE(q.AddImage(img.GetDIB()));
    EXPECT_EQ(256u, q.GetLeafCount());
    RGBQUAD table[256] = {};
    q.FillPalette(table);
    std::set<DWORD> got;
    for (const RGBQUAD& c : table) got.insert(Key(c));
    EXPECT_EQ(want, got);
}

TEST(Quantizer, ManyWhitePixelsStayWhite)
{
    // 17 images of 1024 x 1024 white: 255 x 17.8 M overflows a 32-bit sum.
    std::vector<RGBQUAD> white(1, RGBQUAD{255, 255, 255, 0});
    CxImage img = ColourImage(1024, 1024, white);
    CQuantizer q(256, 8);
    for (int i = 0; i < 17; i++) ASSERT_TRUE(q.AddImage(img.GetDIB()));
    RGBQUAD table[256] = {};
    q.FillPalette(table);
    EXPECT_EQ(1u, q.GetLeafCount());
    EXPECT_EQ(255, table[0].rgbRed);
    EXPECT_EQ(255, table[0].rgbGreen);
    EXPECT_EQ(255, table[0].rgbBlue);
}

TEST(Quantizer, TreeStaysWithinTheLeafLimit)
{
    std::vector<RGBQUAD> colours;
    for (int i = 0; i < 4096; i++) colours.push_back(RGBQUAD{(BYTE)(i * 7), (BYTE)(i >> 4), (BYTE)(i * 13), 0});
    CxImage img = ColourImage(128, 64, colours);
    for (UINT limit : {16u, 64u, 256u}) {
        CQuantizer q(limit, 8);
        ASSERT_TRUE(q.AddImage(img.GetDIB()));
        EXPECT_LE(q.GetLeafCount(), limit);
        EXPECT_GT(q.GetLeafCount(), limit / 2);
    }
    // Below 16 colours the tree still keeps up to 16 leaves.
    CQuantizer few(8, 4);
    ASSERT_TRUE(few.AddImage(img.GetDIB()));
    EXPECT_LE(few.GetLeafCount(), 16u);
    EXPECT_GT(few.GetLeafCount(), 8u);
}

TEST(Quantizer, SmallPaletteAveragesPairsOfLeavesByCount)
{
    // Greys 0, 16, ... 240: 16 leaves at 4 colour bits, in that order; grey k*16 has k+1 pixels.
    std::vector<RGBQUAD> colours;
    for (int k = 0; k < 16; k++)
        for (int n = 0; n <= k; n++) colours.push_back(RGBQUAD{(BYTE)(k * 16), (BYTE)(k * 16), (BYTE)(k * 16), 0});
    CxImage img = ColourImage((long)colours.size(), 1, colours);
    CQuantizer q(8, 4);
    ASSERT_TRUE(q.AddImage(img.GetDIB()));
    ASSERT_EQ(16u, q.GetLeafCount());
    RGBQUAD table[8] = {};
    q.FillPalette(table);
    for (int j = 0; j < 8; j++) {
        const int a = 2 * j, b = 2 * j + 1;
        const int want = (a * 16 * (a + 1) + b * 16 * (b + 1)) / (a + b + 2);
        EXPECT_EQ(want, table[j].rgbRed) << j;
        EXPECT_EQ(want, table[j].rgbBlue) << j;
    }
}

TEST(Quantizer, PalettedImagesUseTheirTable)
{
    // A 4-bit DIB with biClrUsed 0 (16 colours) and a 1-bit DIB whose table holds 1 entry.
    struct Dib {
        BITMAPINFOHEADER h;
        RGBQUAD pal[16];
        BYTE bits[4];
    };
    Dib d4 = {};
    d4.h.biSize = sizeof(BITMAPINFOHEADER);
    d4.h.biWidth = 2;
    d4.h.biHeight = 1;
    d4.h.biPlanes = 1;
    d4.h.biBitCount = 4;
    d4.pal[15] = RGBQUAD{1, 2, 3, 0};
    d4.pal[4] = RGBQUAD{40, 50, 60, 0};
    d4.bits[0] = 0xF4;  // pixels 15, 4
    CQuantizer q4(256, 8);
    ASSERT_TRUE(q4.AddImage(&d4));
    ASSERT_EQ(2u, q4.GetLeafCount());
    RGBQUAD t4[256] = {};
    q4.FillPalette(t4);
    std::set<DWORD> got = {Key(t4[0]), Key(t4[1])};
    EXPECT_EQ((std::set<DWORD>{Key(RGBQUAD{1, 2, 3, 0}), Key(RGBQUAD{40, 50, 60, 0})}), got);

    // Index 1 names no entry of a one-colour table: it reads as the last entry.
    struct Dib1 {
        BITMAPINFOHEADER h;
        RGBQUAD pal[1];
        BYTE bits[4];
    } d1 = {};
    d1.h = d4.h;
    d1.h.biBitCount = 1;
    d1.h.biClrUsed = 1;
    d1.pal[0] = RGBQUAD{9, 8, 7, 0};
    d1.bits[0] = 0x40;  // pixels 0, 1
    CQuantizer q1(256, 8);
    ASSERT_TRUE(q1.AddImage(&d1));
    EXPECT_EQ(1u, q1.GetLeafCount());
}

TEST(Quantizer, RefusesOtherDepths)
{
    CxImage img;
    ASSERT_NE(nullptr, img.Create(4, 4, 32));
    CQuantizer q(256, 8);
    EXPECT_FALSE(q.AddImage(img.GetDIB()));
    EXPECT_FALSE(q.AddImage(NULL));
    EXPECT_EQ(0u, q.GetLeafCount());
}
