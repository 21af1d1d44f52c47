/*
 * Tests for CCeXDib, a packed device-independent bitmap that holds the 40-byte header, then the
 * colour table, then the bottom-up rows in one block. The tests check sizes and offsets for each
 * depth, that oversized dimensions are refused, bit packing of palette indexes, palette writes and
 * blends, copying, drawing through GDI, and the .bmp file written by SaveBmp.
 */
#include "win_gtest.h"
#include "CeXDib.h"
#include "TempDir.h"

namespace {

TEST(CeXDib, SizesOfTheBlock)
{
    CCeXDib d;
    ASSERT_NE(d.Create(10, 3, 8), nullptr);
    // Rows are padded to 4 bytes. 10 pixels at 8 bits is 10 bytes, padded to 12.
    EXPECT_EQ(d.GetStride(), 12u);
    EXPECT_EQ(d.GetColorCount(), 256);
    // Header 40 + 256 colours × 4 bytes + 12 × 3 rows = 40 + 1024 + 36 = 1100.
    EXPECT_EQ(d.GetDibSize(), 1100u);
    // Pixels follow the header and the full colour table directly.
    EXPECT_EQ(d.GetPixels(), d.GetDib() + 40 + 1024);
    const BITMAPINFOHEADER* h = (const BITMAPINFOHEADER*)d.GetDib();
    // biSizeImage holds only the pixel bytes: stride 12 × height 3.
    EXPECT_EQ(h->biSizeImage, 36u);
    EXPECT_EQ(h->biSize, 40u);
    ASSERT_NE(d.Create(10, 3, 24), nullptr);
    // 30 bytes per row padded to 32. 24-bit has no colour table, so the size is 40 + 32 × 3 = 136.
    EXPECT_EQ(d.GetStride(), 32u);
    EXPECT_EQ(d.GetColorCount(), 0);
    EXPECT_EQ(d.GetDibSize(), 136u);
    ASSERT_NE(d.Create(10, 3, 1), nullptr);
    // 10 bits make 2 bytes, padded to 4.
    EXPECT_EQ(d.GetStride(), 4u);
    EXPECT_EQ(d.GetColorCount(), 2);
    ASSERT_NE(d.Create(10, 3, 4), nullptr);
    // 40 bits make 5 bytes, padded to 8.
    EXPECT_EQ(d.GetStride(), 8u);
    EXPECT_EQ(d.GetColorCount(), 16);
}

TEST(CeXDib, SizesThatOverflowAreRefused)
{
    CCeXDib d;
    // 0x40000000 squared does not fit in 32 bits. A refused Create leaves the object empty, with
    // no block and zero width.
    EXPECT_EQ(d.Create(0x40000000, 0x40000000, 24), nullptr);
    EXPECT_EQ(d.GetDib(), nullptr);
    EXPECT_EQ(d.GetWidth(), 0u);
    EXPECT_EQ(d.Create(100000, 100000, 32), nullptr);  // 40 GB
    EXPECT_EQ(d.GetPixels(), nullptr);
}

TEST(CeXDib, PixelIndexAtEveryDepthItCanAddress)
{
    CCeXDib d;
    ASSERT_TRUE(d.Create(10, 3, 8));
    d.Fill(0);
    d.SetPixelIndex(0, 0, 7);  // top row: the last row of the block
    // Rows are stored bottom-up, so y = 0 is the third stored row, at offset 2 × 12 = 24.
    EXPECT_EQ(d.GetPixels()[2 * 12], 7);
    // Coordinates outside 0..width-1 and 0..height-1 are ignored. The loop below proves that only
    // byte 24 changed.
    d.SetPixelIndex(10, 0, 9);  // x == width: nothing
    d.SetPixelIndex(0, 3, 9);
    d.SetPixelIndex(-1, 0, 9);
    for (DWORD i = 0; i < 36; i++) EXPECT_EQ(d.GetPixels()[i], i == 24 ? 7 : 0) << i;

    // 4 bits: two pixels a byte, the first in the high nibble
    ASSERT_TRUE(d.Create(5, 2, 4));
    d.Fill(0);
    // Width 5 at 4 bits needs 3 bytes, padded to a stride of 4. Row y = 1 is stored first, at
    // offset 0.
    d.SetPixelIndex(0, 1, 0xA);
    d.SetPixelIndex(1, 1, 0x3);
    d.SetPixelIndex(4, 1, 0xF);
    d.SetPixelIndex(4, 0, 0x1);
    EXPECT_EQ(d.GetPixels()[0], 0xA3);
    // Pixel 4 is the high nibble of byte 2. The low nibble is left as padding.
    EXPECT_EQ(d.GetPixels()[2], 0xF0);
    // Row y = 0 is stored second, at offset 4, so its pixel 4 lands in byte 6.
    EXPECT_EQ(d.GetPixels()[4 + 2], 0x10);
    // Writing a nibble replaces only that nibble. The neighbouring pixel 1 (the 3) is kept.
    d.SetPixelIndex(0, 1, 0x5);
    EXPECT_EQ(d.GetPixels()[0], 0x53);

    // 1 bit: the first pixel in the highest bit
    ASSERT_TRUE(d.Create(9, 1, 1));
    d.Fill(0);
    // Pixels 0 and 7 take bits 7 and 0 of byte 0 (0x81). Pixel 8 takes the top bit of byte 1
    // (0x80).
    d.SetPixelIndex(0, 0, 1);
    d.SetPixelIndex(8, 0, 1);
    d.SetPixelIndex(7, 0, 1);
    EXPECT_EQ(d.GetPixels()[0], 0x81);
    EXPECT_EQ(d.GetPixels()[1], 0x80);
    // Writing 0 clears only that one bit.
    d.SetPixelIndex(7, 0, 0);
    EXPECT_EQ(d.GetPixels()[0], 0x80);

    // 24 bits has no palette: nothing is written
    ASSERT_TRUE(d.Create(2, 1, 24));
    d.Fill(0x11);
    // At 24 bits a palette index has no meaning, so the call writes nothing and the fill value
    // stays.
    d.SetPixelIndex(0, 0, 0);
    EXPECT_EQ(d.GetPixels()[0], 0x11);
}

TEST(CeXDib, PaletteEntriesBlendsAndGrey)
{
    CCeXDib d;
    ASSERT_TRUE(d.Create(4, 4, 8));
    RGBQUAD* pal = (RGBQUAD*)(d.GetDib() + 40);
    d.SetPaletteEntry(3, 10, 20, 30);
    EXPECT_EQ(pal[3].rgbRed, 10);
    EXPECT_EQ(pal[3].rgbGreen, 20);
    EXPECT_EQ(pal[3].rgbBlue, 30);
    EXPECT_EQ(pal[3].rgbReserved, 0);

    d.SetGreyPalette();
    EXPECT_EQ(pal[0].rgbRed, 0);
    EXPECT_EQ(pal[128].rgbGreen, 128);
    EXPECT_EQ(pal[255].rgbBlue, 255);
    // Each entry becomes (entry × (100 − p) + colour × p) / 100 with integer division.
    d.BlendPalette(RGB(255, 0, 100), 50);
    // For entry 0 at 50%: red (0 + 255 × 50) / 100 = 127, green 0, blue 100 × 50 / 100 = 50.
    EXPECT_EQ(pal[0].rgbRed, 127);
    EXPECT_EQ(pal[0].rgbGreen, 0);
    EXPECT_EQ(pal[0].rgbBlue, 50);
    EXPECT_EQ(pal[200].rgbRed, (200 * 50 + 255 * 50) / 100);
    EXPECT_EQ(pal[200].rgbGreen, 100);
    d.BlendPalette(RGB(1, 2, 3), 150);  // acts as 100
    for (int i = 0; i < 256; i++) {
        ASSERT_EQ(pal[i].rgbRed, 1);
        ASSERT_EQ(pal[i].rgbGreen, 2);
        ASSERT_EQ(pal[i].rgbBlue, 3);
    }

    ASSERT_TRUE(d.Create(2, 2, 4));
    pal = (RGBQUAD*)(d.GetDib() + 40);
    d.SetGreyPalette();
    EXPECT_EQ(pal[0].rgbRed, 0);
    for (int i = 1; i < 15; i++) EXPECT_EQ(pal[i].rgbRed, i);
    EXPECT_EQ(pal[15].rgbRed, 255);
    // Index 16 is past a 4-bit table's 16 entries. The check below shows that the table is still
    // 64 bytes long.
    d.SetPaletteEntry(16, 1, 1, 1);  // past the table: nothing
    EXPECT_EQ(d.GetPixels(), d.GetDib() + 40 + 64);

    ASSERT_TRUE(d.Create(2, 2, 1));
    pal = (RGBQUAD*)(d.GetDib() + 40);
    d.SetGreyPalette();
    EXPECT_EQ(pal[0].rgbGreen, 0);
    EXPECT_EQ(pal[1].rgbGreen, 255);
}

TEST(CeXDib, CopiesOfEmptyAndOfItself)
{
    CCeXDib a, b;
    ASSERT_TRUE(a.Create(3, 2, 8));
    a.Fill(5);
    // Copying from itself must leave the pixels intact.
    a.CopyFrom(&a);
    EXPECT_EQ(a.GetPixels()[0], 5);
    b.CopyFrom(&a);
    ASSERT_NE(b.GetDib(), nullptr);
    EXPECT_EQ(memcmp(a.GetDib(), b.GetDib(), a.GetDibSize()), 0);
    CCeXDib empty;
    // Copying an empty bitmap empties the target. A NULL source is accepted.
    b.CopyFrom(&empty);
    EXPECT_EQ(b.GetDib(), nullptr);
    b.CopyFrom(NULL);
    HDC hdc = GetDC(NULL);
    empty.Draw(hdc, 0, 0);  // nothing to draw
    ReleaseDC(NULL, hdc);
    // Every pixel and palette call on an empty bitmap has to return without touching memory.
    empty.Fill(1);
    empty.SetPixelIndex(0, 0, 1);
    empty.BlendPalette(0, 10);
    empty.SetGreyPalette();
}

TEST(CeXDib, DrawShowsTheCurrentPixels)
{
    CCeXDib d;
    ASSERT_TRUE(d.Create(4, 2, 8));
    d.SetGreyPalette();
    d.SetPaletteEntry(1, 255, 0, 0);
    d.SetPaletteEntry(2, 0, 0, 255);
    d.Fill(1);
    HDC screen = GetDC(NULL);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 8, 8);
    HGDIOBJ old = SelectObject(mem, bmp);
    d.Draw(mem, 2, 3);
    // Drawn 1:1 at (2, 3), pixel (0, 0) is the top-left pixel on screen.
    EXPECT_EQ(GetPixel(mem, 2, 3), RGB(255, 0, 0));
    d.SetPixelIndex(3, 1, 2);  // bottom-right
    d.Draw(mem, 2, 3);
    // Bottom-right pixel (3, 1) appears at (2 + 3, 3 + 1) = (5, 4). The pixel above it keeps the
    // fill colour.
    EXPECT_EQ(GetPixel(mem, 5, 4), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(mem, 5, 3), RGB(255, 0, 0));
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(NULL, screen);
}

TEST(CeXDib, SaveBmpWritesTheFileLayout)
{
    CTempDir dir(L"cexdib");
    CCeXDib d;
    // Saving an empty bitmap fails and creates no file.
    EXPECT_FALSE(d.SaveBmp(dir.File(L"empty.bmp")));
    EXPECT_FALSE(FileExists(dir.File(L"empty.bmp")));
    ASSERT_TRUE(d.Create(10, 3, 8));
    d.SetGreyPalette();
    d.Fill(9);
    EXPECT_FALSE(d.SaveBmp(L""));
    ASSERT_TRUE(d.SaveBmp(dir.File(L"a.bmp")));
    std::string bytes = ReadFileBytes(dir.File(L"a.bmp"));
    // 14-byte file header + 1100-byte block = 1114.
    ASSERT_EQ(bytes.size(), 1114u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    DWORD size, off;
    memcpy(&size, &bytes[2], 4);
    memcpy(&off, &bytes[10], 4);
    EXPECT_EQ(size, 1114u);
    // Pixel data starts after the file header, the info header and the colour table: 14 + 40 +
    // 1024 = 1078.
    EXPECT_EQ(off, 1078u);
    // Everything after the file header is the block, byte for byte.
    EXPECT_EQ(memcmp(&bytes[14], d.GetDib(), 1100), 0);
    // The kit reads it back as the same picture.
    HBITMAP h = (HBITMAP)LoadImageW(NULL, dir.File(L"a.bmp"), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    ASSERT_NE(h, nullptr);
    BITMAP bm;
    GetObjectW(h, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 10);
    EXPECT_EQ(bm.bmHeight, 3);
    DeleteObject(h);
    // A path in a folder that does not exist makes SaveBmp return FALSE.
    EXPECT_FALSE(d.SaveBmp(L"Z:\\no\\such\\folder\\a.bmp"));
}

}  // namespace
