/*
 * Tests the helpers behind the colour palette popup and the pipette cursor, mostly without
 * windows: which colour each grid cell holds, which cell lies under a point, the "#RRGGBB" text,
 * where the popup is placed against the screen edges, and the cursor planes. The kAnd and kXor
 * tables are compared bit by bit, through DesignBit, against both the planes that
 * FillPipettePlanes writes and the mask of the cursor that CreatePipetteCursor returns.
 */
#include "win_gtest.h"
#include "ColorPalette.h"
#include "ColorPicker.h"
#include "ColorText.h"
#include <set>

namespace {

// Cells are numbered row by row, as row * PALETTE_GRID_COLUMNS + col.
int Cell(int row, int col) { return row * PALETTE_GRID_COLUMNS + col; }

struct CellColourCase {
    int row, col;
    COLORREF expected;
};

// Column 0 runs through greys from white in row 0 to black in row 11. The other columns hold
// colours whose channels are multiples of 51, which the last case spells out.
TEST(PaletteCells, ColourOfEachKindOfCell)
{
    const CellColourCase cases[] = {
        {0, 0, RGB(255, 255, 255)},   {1, 0, RGB(232, 232, 232)},   {9, 0, RGB(48, 48, 48)},
        {10, 0, RGB(23, 23, 23)},     {11, 0, RGB(0, 0, 0)},        {0, 1, RGB(0, 0, 0)},
        {5, 1, RGB(0, 0, 255)},       {0, 2, RGB(0, 51, 0)},        {0, 7, RGB(51, 0, 0)},
        {5, 18, RGB(102, 255, 255)},  {6, 1, RGB(153, 0, 0)},       {6, 18, RGB(255, 255, 0)},
        {11, 18, RGB(255, 255, 255)}, {3, 10, RGB(51 * 1, 51 * 3, 51 * 3)},
    };
    for (const CellColourCase& c : cases) {
        COLORREF got = PaletteCellColor(Cell(c.row, c.col));
        EXPECT_EQ(c.expected, got) << "row " << c.row << " column " << c.col;
    }
}

// Rows 0 to 11 across the 18 colour columns make 216 cells. Each must be web-safe and all must
// differ, so every one of the 6*6*6 colours appears exactly once.
TEST(PaletteCells, TheColourColumnsHoldEveryWebSafeColourOnce)
{
    std::set<COLORREF> seen;
    for (int row = 0; row < PALETTE_GRID_ROWS; row++)
        for (int col = 1; col < PALETTE_GRID_COLUMNS; col++) {
            COLORREF c = PaletteCellColor(Cell(row, col));
            EXPECT_EQ(0, GetRValue(c) % 51);
            EXPECT_EQ(0, GetGValue(c) % 51);
            EXPECT_EQ(0, GetBValue(c) % 51);
            seen.insert(c);
        }
    EXPECT_EQ(216u, seen.size());
}

struct PointCase {
    int x, y;  // window coordinates of the popup
    int cell;
};

// Cells sit on a 10-pixel pitch with a grid line on every multiple of 10. (15,65) gives column
// 15/10 = 1 and row 65/10 = 6, while x = 10 or y = 10 falls on a line and yields -1. Points past
// the last column or row, and negative points, also yield -1.
TEST(PaletteCells, CellUnderAPoint)
{
    const PointCase cases[] = {
        {5, 5, Cell(0, 0)},      {15, 65, Cell(6, 1)},    {19, 69, Cell(6, 1)},   {185, 115, Cell(11, 18)},
        {181, 111, Cell(11, 18)}, {10, 5, -1},            {5, 10, -1},            {0, 0, -1},
        {190, 5, -1},            {100, 120, -1},          {100, 135, -1},         {-3, 5, -1},
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(c.cell, PaletteCellFromPoint(c.x, c.y)) << "at " << c.x << "," << c.y;
}

struct TextCase {
    COLORREF cr;
    const char* text;
};

// The expected text is '#' followed by two upper-case hex digits for each channel, in red, green,
// blue order. The picker's GetColorText produces the same text.
TEST(PaletteText, HashAndSixUpperCaseHexDigits)
{
    const TextCase cases[] = {
        {RGB(255, 128, 0), "#FF8000"}, {RGB(0, 0, 0), "#000000"}, {RGB(1, 2, 3), "#010203"},
        {RGB(171, 205, 239), "#ABCDEF"}, {RGB(255, 255, 255), "#FFFFFF"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(c.text, U8(FormatColorText(c.cr)));
    CColorPicker picker;
    picker.SetColor(RGB(255, 128, 0));
    EXPECT_EQ("#FF8000", U8(picker.GetColorText()));
}

struct PlacementCase {
    CRect button;
    CPoint expected;
};

// The 191 by 150 popup goes to (button.left, button.bottom - 1) and is kept inside a 1280 by 1024
// screen. The right edge clamps x to 1280 - 191 = 1089 and the left edge to 0. A button ending at
// 970 would push the bottom to 1119, so the popup moves up to end at 969, giving y = 819. At 875
// the bottom lands at 874 + 150 = 1024, which just fits.
TEST(PalettePlacement, UnderTheButtonAndInsideTheScreen)
{
    const PlacementCase cases[] = {
        {CRect(100, 100, 140, 120), CPoint(100, 119)},
        {CRect(1200, 100, 1240, 120), CPoint(1280 - 191, 119)},   // flush with the right edge
        {CRect(-20, 100, 20, 120), CPoint(0, 119)},
        {CRect(100, 950, 140, 970), CPoint(100, 969 - 150)},      // moved up near the bottom
        {CRect(100, 855, 140, 875), CPoint(100, 874)},            // just fits
    };
    for (const PlacementCase& c : cases) {
        CPoint got = PalettePlacement(c.button, 1280, 1024);
        EXPECT_EQ(c.expected.x, got.x);
        EXPECT_EQ(c.expected.y, got.y);
    }
}

// Bits of the design, row by row (AND, XOR), the highest bit the leftmost pixel.
const WORD kAnd[16] = {0xFFF1, 0xFFE0, 0xFFC0, 0xFF00, 0xFF81, 0xFF03, 0xFE07, 0xFC17,
                       0xF83F, 0xF07F, 0xE0FF, 0xC1FF, 0x83FF, 0x87FF, 0x0FFF, 0x3FFF};
const WORD kXor[16] = {0x0000, 0x000C, 0x0008, 0x0010, 0x0000, 0x0040, 0x00E0, 0x01C0,
                       0x0380, 0x0700, 0x0E00, 0x1C00, 0x3800, 0x3000, 0x4000, 0x0000};

// Reads one design bit with the highest bit as the leftmost pixel. Outside the 16 by 16 design it
// returns fill: 1 for the AND plane and 0 for the XOR plane.
int DesignBit(const WORD* rows, int x, int y, int fill)
{
    if (x >= 16 || y >= 16) return fill;
    return (rows[y] >> (15 - x)) & 1;
}

// Plane rows are padded to whole 16-bit words: 17 pixels take 4 bytes and 99 take 14. Every pixel
// inside cx must match the design, padded outside 16 by 16.
TEST(Pipette, PlaneRowsArePaddedTo16Bits)
{
    const int sizes[][2] = {{16, 16}, {17, 20}, {24, 24}, {32, 32}, {99, 40}};
    for (const auto& s : sizes) {
        int cx = s[0], cy = s[1];
        int stride = PipettePlaneStride(cx);
        EXPECT_EQ(0, stride % 2);
        EXPECT_GE(stride * 8, cx);
        EXPECT_LT(stride * 8, cx + 16);
        std::vector<BYTE> a(stride * cy), x(stride * cy);
        FillPipettePlanes(cx, cy, a.data(), x.data());
        for (int yy = 0; yy < cy; yy++)
            for (int xx = 0; xx < cx; xx++) {
                int ab = (a[yy * stride + xx / 8] >> (7 - xx % 8)) & 1;
                int xb = (x[yy * stride + xx / 8] >> (7 - xx % 8)) & 1;
                ASSERT_EQ(DesignBit(kAnd, xx, yy, 1), ab) << cx << "x" << cy << " at " << xx << "," << yy;
                ASSERT_EQ(DesignBit(kXor, xx, yy, 0), xb) << cx << "x" << cy << " at " << xx << "," << yy;
            }
    }
}

// Reads one half of a cursor's mask bitmap (AND on top, XOR below) as bits, a row a line.
std::vector<int> MaskBits(HBITMAP hbm, int cx, int cy, int half)
{
    // The header plus a two-entry colour table, which GetDIBits fills for a 1-bit request.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[2];
    } bi;
    ZeroMemory(&bi, sizeof(bi));
    bi.h.biSize = sizeof(bi.h);
    bi.h.biWidth = cx;
    // A negative height asks for top-down rows. The mask is twice the cursor's height, with AND
    // above and XOR below.
    bi.h.biHeight = -2 * cy;
    bi.h.biPlanes = 1;
    bi.h.biBitCount = 1;
    // DIB rows are padded to 32 bits, unlike the 16-bit rows of the pipette planes.
    int stride = ((cx + 31) / 32) * 4;
    std::vector<BYTE> bits(stride * 2 * cy);
    HDC hdc = ::GetDC(NULL);
    int lines = ::GetDIBits(hdc, hbm, 0, 2 * cy, bits.data(), (BITMAPINFO*)&bi, DIB_RGB_COLORS);
    ::ReleaseDC(NULL, hdc);
    std::vector<int> r;
    // A short read gives an empty vector, which the size assertions in the caller then report.
    if (lines != 2 * cy) return r;
    for (int y = 0; y < cy; y++)
        for (int x = 0; x < cx; x++) {
            int row = y + half * cy;
            int bit = (bits[row * stride + x / 8] >> (7 - x % 8)) & 1;
            // colour table index 1 is white for a monochrome bitmap
            r.push_back(bi.colours[bit].rgbRed ? 1 : 0);
        }
    return r;
}

// At 24 and 32 pixels the result must be a monochrome cursor (fIcon FALSE, no colour bitmap) with
// its hot spot at (0,15). Both mask halves must equal the design, with the parts outside 16 by 16
// padded as transparent.
TEST(Pipette, CursorShowsTheDesignWithItsTipAsHotSpot)
{
    for (int size : {24, 32}) {
        HCURSOR h = CreatePipetteCursor(size, size);
        ASSERT_TRUE(h != NULL) << size;
        ICONINFO ii;
        ASSERT_TRUE(::GetIconInfo(h, &ii));
        EXPECT_FALSE(ii.fIcon);
        EXPECT_EQ(0u, ii.xHotspot);
        EXPECT_EQ(15u, ii.yHotspot);
        EXPECT_TRUE(ii.hbmColor == NULL);
        std::vector<int> andBits = MaskBits(ii.hbmMask, size, size, 0);
        std::vector<int> xorBits = MaskBits(ii.hbmMask, size, size, 1);
        ASSERT_EQ((size_t)(size * size), andBits.size());
        ASSERT_EQ((size_t)(size * size), xorBits.size());
        for (int y = 0; y < size; y++)
            for (int x = 0; x < size; x++) {
                ASSERT_EQ(DesignBit(kAnd, x, y, 1), andBits[y * size + x]) << size << " at " << x << "," << y;
                ASSERT_EQ(DesignBit(kXor, x, y, 0), xorBits[y * size + x]) << size << " at " << x << "," << y;
            }
        ::DeleteObject(ii.hbmMask);
        ::DestroyCursor(h);
    }
}

// A width of 15 and a height of 100 are refused, while 16 by 99 is accepted.
TEST(Pipette, NoCursorOutsideTheUsualSizes)
{
    EXPECT_TRUE(CreatePipetteCursor(15, 32) == NULL);
    EXPECT_TRUE(CreatePipetteCursor(32, 100) == NULL);
    HCURSOR h = CreatePipetteCursor(16, 99);
    EXPECT_TRUE(h != NULL);
    if (h) ::DestroyCursor(h);
}

}  // namespace
