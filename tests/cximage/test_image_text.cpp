// Text drawn onto images.
#include "cximage_test_util.h"
#include "TestDib.h"
#include <limits.h>
#include <string.h>

namespace {
// RGBQUAD holds blue, green, red and reserved in that order, so kRed is pure red.
const RGBQUAD kGrey = {100, 100, 100, 0};
const RGBQUAD kRed = {0, 0, 255, 0};
const WCHAR kFace[] = L"Tahoma";

CxImage Filled(long w, long h, RGBQUAD c, WORD bpp = 24)
{
    CxImage img;
    img.Create(w, h, bpp);
    for (long y = 0; y < h; y++)
        for (long x = 0; x < w; x++) img.SetPixelColor(x, y, c);
    return img;
}

bool Same(RGBQUAD a, RGBQUAD b) { return ColorDiff(a, b) == 0; }

// Size of the text's box in the font, as a memory DC measures it.
SIZE Measure(const WCHAR* text, long height, long weight)
{
    HDC dc = CreateCompatibleDC(NULL);
    LOGFONTW lf;
    memset(&lf, 0, sizeof(lf));
    // A negative height asks for a character height of that many pixels, which is the same value
    // DrawString is given.
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, kFace, LF_FACESIZE);
    HFONT f = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, f);
    RECT r = {0, 0, 0, 0};
    // With DT_CALCRECT, DrawTextW only fills r with the text's width and height; nothing is drawn.
    DrawTextW(dc, text, -1, &r, DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteObject(f);
    DeleteDC(dc);
    SIZE s = {r.right - r.left, r.bottom - r.top};
    return s;
}

// The pixels that differ from the background, and their bounds (rows from the top).
struct Changes {
    // count takes every pixel that differs from the background, blended edges included; exact
    // takes only the pixels that match the ink itself.
    int count = 0, exact = 0;
    // The bounds start at the far ends, so the first changed pixel sets them; if nothing changed,
    // left stays above right.
    long left = LONG_MAX, top = LONG_MAX, right = LONG_MIN, bottom = LONG_MIN;
};
Changes Scan(const CxImage& img, RGBQUAD bk, RGBQUAD ink)
{
    Changes c;
    for (long y = 0; y < (long)img.GetHeight(); y++)
        for (long x = 0; x < (long)img.GetWidth(); x++) {
            // PixelTop reads rows from the top, so these bounds match the y that DrawString is
            // given.
            RGBQUAD p = PixelTop(img, x, y);
            if (Same(p, bk)) continue;
            c.count++;
            if (Same(p, ink)) c.exact++;
            if (x < c.left) c.left = x;
            if (x > c.right) c.right = x;
            if (y < c.top) c.top = y;
            if (y > c.bottom) c.bottom = y;
        }
    return c;
}

struct DrawJob {
    CxImage* img;
    long result;
};
DWORD WINAPI DrawOnThread(void* p)
{
    DrawJob* job = (DrawJob*)p;
    // The text, place, font and colour are the same as in the draw on the main thread, so the two
    // images can be compared byte for byte.
    job->result = job->img->DrawString(NULL, 10, 50, L"HTH", kRed, kFace, -30, 700);
    return 0;
}

bool SameBits(CxImage& a, CxImage& b)
{
    // The comparison covers whole rows, padding included, over a's size; callers pass two images
    // of the same size.
    return memcmp(a.GetBits(), b.GetBits(), a.GetEffWidth() * a.GetHeight()) == 0;
}

// Draws something else, so the next text is rendered afresh.
void Evict()
{
    CxImage scratch = Filled(4, 4, kGrey);
    // This draw uses a different text, size and weight, on a throwaway image.
    scratch.DrawString(NULL, 0, 4, L"evict", kRed, kFace, -9, 400);
}
}  // namespace

TEST(ImageText, TextSitsInItsBoxAboveTheBottomEdgeInItsColour)
{
    CxImage img = Filled(120, 70, kGrey);
    // y = 50 is the bottom edge of the text box, counted from the top, and the text runs upward
    // from it.
    ASSERT_EQ(1, img.DrawString(NULL, 10, 50, L"HH", kRed, kFace, -30, 700));
    const SIZE box = Measure(L"HH", -30, 700);
    const Changes c = Scan(img, kGrey, kRed);
    ASSERT_GT(c.exact, 40) << "solid strokes are drawn in the text colour";
    // One pixel of slack is allowed to the left of x.
    EXPECT_GE(c.left, 10 - 1);
    EXPECT_LE(c.right, 10 + box.cx);
    // The text stays inside its measured box, so its top is no higher than 50 minus the box
    // height.
    EXPECT_GE(c.top, 50 - box.cy);
    EXPECT_LE(c.bottom, 49) << "nothing at or below the bottom edge";
    // "H" stands on the baseline: its strokes reach well into the lower half of the box
    EXPECT_GT(c.bottom, 50 - box.cy / 2);
}

// On an image with detail, at places inside and across its edges, in several colours: the pixels
// are those DrawText gives on a DC holding the same picture, the text clipped to its box.
TEST(ImageText, LooksAsDrawTextOnADcWithTheSamePixels)
{
    const long W = 150, H = 80;
    // The cases run off the left edge, sit on the last row (79), hold two lines, fall wholly below
    // the image (200) and lean in italics, in dark, light and coloured inks.
    const struct { long x, y; const WCHAR* text; long height; BYTE italic; RGBQUAD ink; } cases[] = {
        {10, 50, L"HTH", -30, 0, kRed},      {-12, 40, L"Wavy", -34, 1, {20, 200, 30, 0}},
        {100, 79, L"fly", -40, 1, kRed},     {30, 20, L"字幕\n文字", -20, 0, {250, 250, 250, 0}},
        {5, 200, L"off", -30, 0, kRed},      {60, 60, L"italic ff", -40, 1, {0, 0, 0, 0}}};
    for (const auto& k : cases) {
        CxImage img;
        img.Create(W, H, 24);
        HDC dc = CreateCompatibleDC(NULL);
        void* bits = NULL;
        HBITMAP bmp = NewTestDib(W, H, &bits);
        HGDIOBJ oldBmp = SelectObject(dc, bmp);
        for (long y = 0; y < H; y++)
            for (long x = 0; x < W; x++) {
                // The background changes from pixel to pixel; bytes past 255 wrap the same way on
                // both sides.
                const RGBQUAD c = {(BYTE)(x * 3), (BYTE)(y * 5), (BYTE)((x ^ y) * 2), 0};
                // The image counts rows from the bottom and the DC counts them from the top, so DC
                // row y is image row H - 1 - y.
                img.SetPixelColor(x, H - 1 - y, c);
                SetPixel(dc, x, y, RGB(c.rgbRed, c.rgbGreen, c.rgbBlue));
            }
        ASSERT_EQ(1, img.DrawString(NULL, k.x, k.y, k.text, k.ink, kFace, k.height, 400, k.italic));

        LOGFONTW lf;
        memset(&lf, 0, sizeof(lf));
        lf.lfHeight = k.height;
        lf.lfWeight = 400;
        lf.lfItalic = k.italic;
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(lf.lfFaceName, kFace, LF_FACESIZE);
        HFONT f = CreateFontIndirectW(&lf);
        HGDIOBJ oldFont = SelectObject(dc, f);
        // The box is measured first and placed with its bottom at k.y, where DrawString puts its
        // text; DrawTextW then clips the text to that box.
        RECT box = {0, 0, 1000, 1000};
        DrawTextW(dc, k.text, -1, &box, DT_CALCRECT | DT_NOPREFIX);
        RECT r = {k.x, k.y - box.bottom, k.x + box.right, k.y};
        // A transparent background leaves every pixel outside the glyphs as it was.
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(k.ink.rgbRed, k.ink.rgbGreen, k.ink.rgbBlue));
        DrawTextW(dc, k.text, -1, &r, DT_NOPREFIX);
        GdiFlush();
        int differ = 0, changed = 0;
        for (long y = 0; y < H; y++)
            for (long x = 0; x < W; x++) {
                const COLORREF want = GetPixel(dc, x, y);
                const RGBQUAD was = {(BYTE)(x * 3), (BYTE)(y * 5), (BYTE)((x ^ y) * 2), 0};
                // COLORREF keeps red in its low byte, while RGBQUAD puts blue first.
                const RGBQUAD want4 = {GetBValue(want), GetGValue(want), GetRValue(want), 0};
                differ += ColorDiff(PixelTop(img, x, y), want4) > 0;
                changed += ColorDiff(want4, was) > 0;
            }
        EXPECT_EQ(0, differ) << k.x << "," << k.y;
        // Only the case at y = 200, which is past H + 100 = 180, is expected to leave the DC
        // unchanged; every other case draws something.
        EXPECT_EQ(k.y < H + 100, changed > 0) << k.x << "," << k.y;
        SelectObject(dc, oldFont);
        DeleteObject(f);
        SelectObject(dc, oldBmp);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
}

TEST(ImageText, DrawsTheSameOnAnotherThread)
{
    CxImage here = Filled(120, 70, kGrey), there = Filled(120, 70, kGrey);
    // Evicting before each draw makes both threads render the text afresh instead of reusing an
    // earlier rendering.
    Evict();
    DrawJob job = {&there, 0};
    HANDLE h = CreateThread(NULL, 0, DrawOnThread, &job, 0, NULL);
    ASSERT_NE((HANDLE)NULL, h);
    // A ten-second wait keeps a hung thread from stalling the test.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 10000));
    CloseHandle(h);
    EXPECT_EQ(1, job.result);
    Evict();
    ASSERT_EQ(1, here.DrawString(NULL, 10, 50, L"HTH", kRed, kFace, -30, 700));
    EXPECT_GT(Scan(there, kGrey, kRed).exact, 40);
    EXPECT_TRUE(SameBits(here, there));
}

TEST(ImageText, RepeatedDrawsNearbyMatchFreshOnes)
{
    // the second draw of the same text reuses the first rendering; it must not show
    const struct { long x, y; } at[] = {{13, 50}, {7, 47}, {18, 53}, {40, 50}, {-20, 30}, {90, 69}, {10, 12}};
    for (const auto& p : at) {
        CxImage reused = Filled(120, 70, kGrey), fresh = Filled(120, 70, kGrey);
        CxImage primer = Filled(120, 70, kGrey);
        Evict();
        // The next draw may reuse the rendering the primer makes here.
        primer.DrawString(NULL, 10, 50, L"HIH", kRed, kFace, -30, 700);
        reused.DrawString(NULL, p.x, p.y, L"HIH", kRed, kFace, -30, 700);
        Evict();
        fresh.DrawString(NULL, p.x, p.y, L"HIH", kRed, kFace, -30, 700);
        EXPECT_TRUE(SameBits(reused, fresh)) << p.x << "," << p.y;
        // Each place must draw something, because two blank images would match without showing
        // anything.
        EXPECT_GT(Scan(fresh, kGrey, kRed).count, 0) << p.x << "," << p.y;
    }
    // a text changed in place is rendered again
    WCHAR text[] = L"HH";
    CxImage a = Filled(120, 70, kGrey), b = Filled(120, 70, kGrey), c = Filled(120, 70, kGrey);
    a.DrawString(NULL, 10, 50, text, kRed, kFace, -30, 700);
    // The same buffer with new content must not be mistaken for the text drawn before.
    text[1] = L'I';
    b.DrawString(NULL, 10, 50, text, kRed, kFace, -30, 700);
    EXPECT_FALSE(SameBits(a, b));
    // The text and place are the same, but the weight is 400 instead of 700.
    c.DrawString(NULL, 10, 50, text, kRed, kFace, -30, 400);
    EXPECT_FALSE(SameBits(b, c)) << "another weight is another rendering";
}

TEST(ImageText, TextTallerThanAnyImageShowsItsVisiblePart)
{
    // 1500 lines, some 50000 pixels high: only the bottom lines fall on the image
    std::vector<WCHAR> tall;
    // 1500 lines of H, each ended by a line feed, then a last H and the terminating zero: 1501
    // lines in all.
    for (int i = 0; i < 1500; i++) tall.insert(tall.end(), {L'H', L'\n'});
    tall.insert(tall.end(), {L'H', 0});
    CxImage img = Filled(100, 70, kGrey);
    // The bottom edge is at 65, so only the last lines reach rows 0 to 64.
    EXPECT_EQ(1, img.DrawString(NULL, 10, 65, tall.data(), kRed, kFace, -30, 700));
    const Changes c = Scan(img, kGrey, kRed);
    EXPECT_GT(c.exact, 40);
    // With 1501 lines stacked above row 65, the drawn text must reach the very first row.
    EXPECT_EQ(0, c.top) << "lines run off the top";
}

TEST(ImageText, PartsOutsideTheImageAreSkipped)
{
    const struct { long x, y; bool drawn; } cases[] = {
        {-12, 20, true}, {100, 69, true}, {30, 16, true}, {-1000, 30, false}, {30, 200, false},
        {0x7FFFFFF0L, 30, false}, {30, -0x7FFFFFF0L, false}};
    for (const auto& k : cases) {
        CxImage img = Filled(110, 70, kGrey);
        EXPECT_EQ(1, img.DrawString(NULL, k.x, k.y, L"HH", kRed, kFace, -30, 700)) << k.x << "," << k.y;
        EXPECT_EQ(k.drawn, Scan(img, kGrey, kRed).count > 0) << k.x << "," << k.y;
    }
}

TEST(ImageText, LineFeedsStartNewLines)
{
    CxImage one = Filled(80, 140, kGrey), two = Filled(80, 140, kGrey);
    one.DrawString(NULL, 5, 130, L"H", kRed, kFace, -30, 400);
    two.DrawString(NULL, 5, 130, L"H\nH", kRed, kFace, -30, 400);
    const Changes a = Scan(one, kGrey, kRed), b = Scan(two, kGrey, kRed);
    // Text grows upward from its bottom edge, so the extra line goes above and bottom, left and
    // right stay the same.
    EXPECT_EQ(a.bottom, b.bottom);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    // Two lines of H should give about twice the pixels, within a tenth plus 2.
    EXPECT_NEAR(2 * a.count, b.count, a.count / 10 + 2);
    // The top of the two-line text lies at least 20 rows above the top of the single H.
    EXPECT_LT(b.top, a.top - 20);
}

TEST(ImageText, EightAndThirtyTwoBitImagesTakeTheTextToo)
{
    const RGBQUAD white = {255, 255, 255, 0}, black = {0, 0, 0, 0};
    // An 8-bit image filled with white must take black text in exact colours.
    CxImage grey = Filled(100, 60, white, 8);
    ASSERT_EQ(8, grey.GetBpp());
    EXPECT_EQ(1, grey.DrawString(NULL, 5, 45, L"HH", black, kFace, -30, 700));
    EXPECT_GT(Scan(grey, white, black).exact, 40);

    CxImage rgba = Filled(100, 60, kGrey, 32);
    RGBQUAD ink = kRed;
    ink.rgbReserved = 200;
    // With the last argument true, the ink's reserved byte of 200 is expected in the alpha of the
    // drawn pixels.
    EXPECT_EQ(1, rgba.DrawString(NULL, 5, 45, L"HH", ink, kFace, -30, 700, 0, 0, true));
    bool alphaSet = false;
    for (long y = 0; y < 60 && !alphaSet; y++)
        for (long x = 0; x < 100 && !alphaSet; x++)
            alphaSet = Same(rgba.GetPixelColor(x, y), kRed) && rgba.GetPixelColor(x, y, true).rgbReserved == 200;
    EXPECT_TRUE(alphaSet);
}

TEST(ImageText, NothingToDrawOnBadInput)
{
    CxImage img = Filled(40, 30, kGrey);
    // NULL text returns 0, while an empty string returns 1 and, as the last check shows, draws
    // nothing.
    EXPECT_EQ(0, img.DrawString(NULL, 5, 20, NULL, kRed, kFace, -20));
    EXPECT_EQ(1, img.DrawString(NULL, 5, 20, L"", kRed, kFace, -20));
    EXPECT_EQ(1, img.DrawString(NULL, 5, 20, L"H", kRed, NULL, -20));  // the default face
    CxImage empty;
    // An image that was never created has nothing to draw on, so the call returns 0.
    EXPECT_EQ(0, empty.DrawString(NULL, 5, 20, L"H", kRed, kFace, -20));
    CxImage clean = Filled(40, 30, kGrey);
    clean.DrawString(NULL, 5, 20, L"", kRed, kFace, -20);
    EXPECT_EQ(0, Scan(clean, kGrey, kRed).count);
}
