// CreateFromHBITMAP from DIB sections and device bitmaps, selected into a DC or not.
#include "cximage_test_util.h"
#include <string.h>

namespace {

const long W = 7, H = 4;

// Whole bitmap blue with a red top row, painted through GDI into the selected bitmap.
void PaintPattern(HDC dc)
{
    RECT all = {0, 0, W, H}, top = {0, 0, W, 1};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255)), red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, blue);
    FillRect(dc, &top, red);
    SetPixel(dc, W - 1, H - 1, RGB(0, 255, 0));  // bottom-right green
    // GDI may hold drawing calls in a batch; flushing makes sure the pixels are in the bitmap
    // before it is read.
    GdiFlush();
    DeleteObject(blue);
    DeleteObject(red);
}

::testing::AssertionResult HasPattern(const CxImage& img)
{
    if (!img.IsValid()) return ::testing::AssertionFailure() << "invalid: " << img.GetLastError();
    // Every case must come out at 24 bits, whatever the source is: 8-bit or 32-bit sections, or
    // device bitmaps.
    if (img.GetBpp() != 24 || img.GetWidth() != (DWORD)W || img.GetHeight() != (DWORD)H)
        return ::testing::AssertionFailure() << img.GetWidth() << "x" << img.GetHeight() << "x" << img.GetBpp();
    for (long y = 0; y < H; y++) {
        for (long x = 0; x < W; x++) {
            // y counts from the bottom, so y == H - 1 is the top row, which PaintPattern paints
            // red.
            RGBQUAD want = y == H - 1 ? Rgb(255, 0, 0) : Rgb(0, 0, 255);
            // The DC's pixel (W - 1, H - 1) sits in the bottom row, so it is checked here as (W -
            // 1, 0).
            if (x == W - 1 && y == 0) want = Rgb(0, 255, 0);
            RGBQUAD got = img.GetPixelColor(x, y);
            if (ColorDiff(got, want))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " (from bottom) is " << ColorText(got);
        }
    }
    return ::testing::AssertionSuccess();
}

// 8-bit sections get a palette holding the pattern's colours.
HBITMAP MakeDibSection(int bpp, bool topdown)
{
    // A header followed by a full colour table, laid out the way a BITMAPINFO with 256 entries is.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colors[256];
    } bi;
    memset(&bi, 0, sizeof(bi));
    bi.h.biSize = sizeof(BITMAPINFOHEADER);
    bi.h.biWidth = W;
    // A negative height asks for a top-down section, whose first memory row is the top row.
    bi.h.biHeight = topdown ? -H : H;
    bi.h.biPlanes = 1;
    bi.h.biBitCount = (WORD)bpp;
    bi.h.biCompression = BI_RGB;
    if (bpp == 8) {
        bi.h.biClrUsed = 256;
        // Each entry gets its own grey-to-blue colour; entries 1 to 3 are then set to the
        // pattern's pure red, green and blue, so painting finds exact matches.
        for (int i = 0; i < 256; i++) bi.colors[i] = Rgb((BYTE)i, (BYTE)i, (BYTE)(255 - i));
        bi.colors[1] = Rgb(255, 0, 0);
        bi.colors[2] = Rgb(0, 255, 0);
        bi.colors[3] = Rgb(0, 0, 255);
    }
    void* bits = NULL;
    // The call needs the bits pointer, but nothing uses it; painting goes through a DC.
    return CreateDIBSection(NULL, (BITMAPINFO*)&bi, DIB_RGB_COLORS, &bits, NULL, 0);
}

}  // namespace

TEST(CxImageHBitmap, DibSectionWithKnownBytes)
{
    // Written byte by byte: a bottom-up 24-bit DIB whose last memory row is the top row.
    BITMAPINFO bi;
    memset(&bi, 0, sizeof(bi));
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = W;
    bi.bmiHeader.biHeight = H;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* pv = NULL;
    HBITMAP bmp = CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &pv, NULL, 0);
    ASSERT_TRUE(bmp && pv);
    BYTE* bits = (BYTE*)pv;
    // Rows start every (7 * 3 + 3) & ~3 = 24 bytes, so the last 3 bytes of each row are padding.
    const long stride = (W * 3 + 3) & ~3;
    for (long row = 0; row < H; row++)
        for (long x = 0; x < W; x++) {
            // Memory row 0 of a bottom-up DIB is the bottom row, which is the same y that
            // GetPixelColor uses.
            BYTE* p = bits + row * stride + x * 3;
            p[0] = (BYTE)(x * 10);        // blue
            p[1] = (BYTE)(row * 50);      // green: memory row
            p[2] = row == H - 1 ? 255 : 0;  // red on the top row
        }
    CxImage img;
    ASSERT_TRUE(img.CreateFromHBITMAP(bmp)) << img.GetLastError();
    EXPECT_EQ(24, img.GetBpp());
    // The expected colour uses the memory row as y, so any flip of the rows fails: at x = 3, y = 2
    // the pixel must be red 0, green 100, blue 30.
    for (long y = 0; y < H; y++)
        for (long x = 0; x < W; x++)
            EXPECT_EQ(0, ColorDiff(Rgb(y == H - 1 ? 255 : 0, (BYTE)(y * 50), (BYTE)(x * 10)), img.GetPixelColor(x, y)))
                << x << "," << y;
    DeleteObject(bmp);
}

TEST(CxImageHBitmap, PaintedBitmapsSelectedOrNot)
{
    struct Case {
        const char* name;
        int bpp;  // 0: device bitmap from CreateCompatibleBitmap
        bool topdown;
        bool keepSelected;
    } cases[] = {
        {"dib24 bottom-up", 24, false, false}, {"dib24 selected", 24, false, true},
        {"dib32 top-down selected", 32, true, true}, {"dib32 bottom-up", 32, false, false},
        {"dib8 selected", 8, false, true},         {"device bitmap", 0, false, false},
        {"device bitmap selected", 0, false, true},
    };
    // The screen DC serves as the model for the device bitmaps and for the memory DCs.
    HDC screen = GetDC(NULL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // topdown matters only for DIB sections; bpp 0 makes a bitmap in the screen's own format.
        HBITMAP bmp = c.bpp ? MakeDibSection(c.bpp, c.topdown) : CreateCompatibleBitmap(screen, W, H);
        ASSERT_TRUE(bmp != NULL);
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, bmp);
        PaintPattern(dc);
        // In the keepSelected cases, the bitmap is still selected into dc while it is read.
        if (!c.keepSelected) SelectObject(dc, old);
        CxImage img;
        // The flags are changed first, so the check after creation shows that they read 0.
        img.SetFlags(1, FALSE);
        EXPECT_TRUE(img.CreateFromHBITMAP(bmp)) << img.GetLastError();
        EXPECT_TRUE(HasPattern(img));
        EXPECT_EQ(0u, img.GetFlags());
        // The old bitmap goes back into the DC before the bitmap is deleted, because GDI does not
        // delete a bitmap that is selected into a DC.
        if (c.keepSelected) SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bmp);
    }
    ReleaseDC(NULL, screen);
}

TEST(CxImageHBitmap, RejectsWhatIsNoBitmap)
{
    CxImage img;
    // The image is made valid first, so the checks show that a failed call leaves it invalid
    // rather than as it was.
    img.Create(2, 2, 24);
    EXPECT_FALSE(img.CreateFromHBITMAP(NULL));
    EXPECT_FALSE(img.IsValid());
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    // A brush handle passed in as a bitmap is refused, and the call leaves an error text.
    EXPECT_FALSE(img.CreateFromHBITMAP((HBITMAP)brush));
    EXPECT_FALSE(img.IsValid());
    EXPECT_STRNE("", img.GetLastError());
    DeleteObject(brush);
}
