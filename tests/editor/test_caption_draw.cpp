// Captions drawn onto output images, the font rules of new captions and the vertical text.
#include "win_gtest.h"
#include "Caption.h"
#include <stdlib.h>
#include <string.h>

namespace {
// Red and blue are far from white and from each other, so every pixel can be told apart as text,
// background or untouched.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(230, 20, 20);
const COLORREF kBlue = RGB(20, 40, 220);
// Every test image is W by H; At and DistanceTo rely on these sizes for their bounds and for
// flipping rows.
const int W = 140, H = 80;

// Returns a new 24-bit image with every pixel white; the caller deletes it.
CxImage* White()
{
    CxImage* img = new CxImage;
    img->Create(W, H, 24);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) img->SetPixelColor(x, y, kWhite);
    return img;
}

COLORREF At(CxImage* img, int x, int yTop)
{
    // The tests count rows from the top, so row yTop is read at H - 1 - yTop: yTop 0 reads row 79,
    // and yTop 79 reads row 0.
    RGBQUAD q = img->GetPixelColor(x, H - 1 - yTop);
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

struct Fixture {
    CAPTION c;
    // The caption is "HIT" in bold Tahoma at height -36, red text on blue, with its left edge at
    // 20 and its bottom edge at 60.
    Fixture(int style)
    {
        c.x = 20;
        c.y = 60;
        c.SetText(L"HIT");
        c.SetFont(L"Tahoma", -36, TRUE, FALSE);
        c.SetBkStyle(style);
        c.textInfo.fcolor = kRed;
        c.textInfo.bcolor = kBlue;
    }
};

// Chebyshev distance from (x, y) to the nearest pixel that is exactly `colour` in `img`, up to `limit`.
int DistanceTo(CxImage* img, int x, int y, COLORREF colour, int limit)
{
    // Scans square rings of growing radius d. Only cells on the ring's border are tested, so the
    // first match is the smallest Chebyshev distance. For example, d=0 tests only (x, y), and d=1
    // tests its 8 neighbours. When no match lies within limit, the result is limit + 1.
    for (int d = 0; d <= limit; d++)
        for (int dy = -d; dy <= d; dy++)
            for (int dx = -d; dx <= d; dx++) {
                if (abs(dx) != d && abs(dy) != d) continue;
                int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < W && py < H && At(img, px, py) == colour) return d;
            }
    return limit + 1;
}
}  // namespace

TEST(CaptionOutput, EachStyleDrawsItsTextInTheTextColour)
{
    // For every style 0..3 the text must put more than 60 exact red pixels on the image. Each red
    // pixel must also lie right of or on x and above the bottom edge y.
    for (int style = 0; style <= 3; style++) {
        Fixture f(style);
        CxImage* img = White();
        f.c.DrawOnImage(img);
        int red = 0;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) red += At(img, x, y) == kRed;
        EXPECT_GT(red, 60) << "style " << style;
        // the text lies in its box, left edge x, bottom edge y
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                if (At(img, x, y) == kRed) {
                    EXPECT_GE(x, f.c.x) << style;
                    EXPECT_LT(y, f.c.y) << style;
                }
        delete img;
    }
}

TEST(CaptionOutput, BoxedFillsTheMeasuredRectangleUnderTheText)
{
    // As on the preview: the rectangle (x, y - height) to (x + width, y) of the text as measured
    // for this image, in the background colour, the text over it; whatever size the caption kept
    // from a preview paint (none for one never shown, an old one for a text edited since).
    const struct { int x, y, keptCx, keptCy; } cases[] = {{20, 60, 0, 0}, {-10, 30, 60, 50}, {100, 90, 80, 30}, {20, 60, 37, 20}};
    // The boxed caption is given kept sizes that differ from its measured text. The box must still
    // follow the measurement, so the kept values never enter it.
    for (const auto& k : cases) {
        Fixture plain(0), boxed(1);
        for (CAPTION* c : {&plain.c, &boxed.c}) {
            c->x = k.x;
            c->y = k.y;
        }
        boxed.c.cx = k.keptCx;
        boxed.c.cy = k.keptCy;
        // MeasureText(NULL) gives the size that defines the expected box. The size asserts make
        // sure that box is not empty before the pixels are compared.
        const CSize size = boxed.c.MeasureText(NULL);
        ASSERT_GT(size.cx, 40);
        ASSERT_GT(size.cy, 20);
        CxImage* a = White();
        CxImage* b = White();
        plain.c.DrawPlain(a);
        boxed.c.DrawBoxed(b);
        EXPECT_EQ(k.keptCx, boxed.c.cx) << "the output drawer keeps the preview's size as it is";
        int box = 0;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                // The box spans x from k.x to k.x + cx, and rows from k.y - cy up to k.y, k.y
                // itself excluded. The case at x=-10 clips on the left, and y=90 (past H=80) clips
                // at the bottom.
                const bool inside = x >= k.x && x < k.x + size.cx && y >= k.y - size.cy && y < k.y;
                const COLORREF text = At(a, x, y);
                // Where the plain drawing is red, the boxed one must be red too. Where it stayed
                // white, the boxed one is blue inside the box and white outside it. Smoothed edge
                // pixels of neither colour are skipped.
                if (text == kRed) {
                    ASSERT_EQ(kRed, At(b, x, y)) << k.x << " at " << x << "," << y;
                } else if (text == kWhite) {
                    ASSERT_EQ(inside ? kBlue : kWhite, At(b, x, y)) << k.x << " at " << x << "," << y;
                    box += inside;
                }
            }
        // More than 200 blue pixels shows the box is really drawn, even for the clipped cases.
        EXPECT_GT(box, 200) << k.x;
        delete a;
        delete b;
    }
}

TEST(CaptionOutput, OutlinesSurroundTheGlyphsInTheBackgroundColour)
{
    // Style 2 is the thin outline, reaching 1 pixel beyond the glyphs; style 3 is the thick one,
    // reaching 3 pixels.
    const struct { int style; int reach; } cases[] = {{2, 1}, {3, 3}};
    for (const auto& k : cases) {
        Fixture f(k.style), p(0);
        CxImage* outlined = White();
        CxImage* plain = White();
        f.c.DrawOnImage(outlined);
        p.c.DrawPlain(plain);
        int ring = 0;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                if (At(plain, x, y) != kWhite) continue;  // not touched by the text itself
                // With limit reach+2, d sorts pixels into three groups: in the ring (d <= reach),
                // a band at reach+1 left unchecked for smoothing, and beyond it (reach+2 or
                // limit+1), which must stay white.
                const int d = DistanceTo(plain, x, y, kRed, k.reach + 2);
                if (d <= k.reach) {
                    // Pixels the plain text left white but that lie within reach of a red one must
                    // be blue in the outlined image.
                    EXPECT_EQ(kBlue, At(outlined, x, y)) << "style " << k.style << " at " << x << "," << y;
                    ring++;
                } else if (d > k.reach + 1) {
                    EXPECT_EQ(kWhite, At(outlined, x, y)) << "style " << k.style << " at " << x << "," << y;
                }
            }
        EXPECT_GT(ring, 30) << k.style;  // fewer exact text pixels where glyph edges are smoothed
        // the text itself stays in the text colour over its outline
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                if (At(plain, x, y) == kRed) ASSERT_EQ(kRed, At(outlined, x, y)) << k.style;
        delete outlined;
        delete plain;
    }
}

TEST(CaptionOutput, StyleChoosesTheDrawer)
{
    // 7 and -1 check that any style other than 0, 2 and 3 falls to DrawBoxed, as style 1 does.
    const int styles[] = {0, 1, 2, 3, 7, -1};
    for (int style : styles) {
        Fixture f(style);
        CxImage* byStyle = White();
        CxImage* direct = White();
        f.c.DrawOnImage(byStyle);
        switch (style) {
        case 3: f.c.DrawThickOutline(direct); break;
        case 2: f.c.DrawThinOutline(direct); break;
        case 0: f.c.DrawPlain(direct); break;
        default: f.c.DrawBoxed(direct); break;
        }
        // The two images are compared byte for byte over GetEffWidth() * H bytes, padding
        // included, so both must be drawn exactly alike.
        EXPECT_EQ(0, memcmp(byStyle->GetBits(), direct->GetBits(), direct->GetEffWidth() * H)) << style;
        delete byStyle;
        delete direct;
    }
    Fixture f(3);
    // A NULL image and an image never created must both return without drawing or crashing.
    f.c.DrawThickOutline(NULL);  // nothing to draw on
    CxImage empty;
    f.c.DrawThickOutline(&empty);
}

TEST(CaptionOutput, FarPositionsDrawNothing)
{
    Fixture f(3);
    // With x and y at the largest int, the drawer must not wrap its offsets back onto the image:
    // every pixel stays white.
    f.c.x = 0x7FFFFFFF;
    f.c.y = 0x7FFFFFFF;
    CxImage* img = White();
    f.c.DrawThickOutline(img);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) ASSERT_EQ(kWhite, At(img, x, y));
    delete img;
}

TEST(CaptionFont, PointsToHeightAndBack)
{
    // The height is -MulDiv(points, ppi, 72): 14 pt at 96 ppi is 14*96/72 = 18.67, which rounds to
    // 19, giving -19. CaptionFontPoints maps -19 back to 14. The loop checks the round trip for
    // every listed size at each ppi.
    EXPECT_EQ(-19, CaptionFontHeight(14, 96));
    EXPECT_EQ(14, CaptionFontPoints(-19, 96));
    const int sizes[] = {6, 8, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    for (int ppi : {72, 96, 120, 144, 192})
        for (int p : sizes) {
            const LONG h = CaptionFontHeight(p, ppi);
            EXPECT_EQ(-MulDiv(p, ppi, 72), h) << p << " pt at " << ppi;
            EXPECT_EQ(p, CaptionFontPoints(h, ppi)) << p << " pt at " << ppi;
        }
}

TEST(CaptionFont, NewCaptionFontFollowsTheRules)
{
    CAPTION c;
    // The 0x5A fill and the non-zero b_round and b_opacity show that SetFont writes every checked
    // field itself.
    memset(&c.textInfo.lfont, 0x5A, sizeof(c.textInfo.lfont));
    c.textInfo.b_round = 9;
    c.textInfo.b_opacity = 0.5f;
    c.SetFont(L"A Font Face Name Longer Than Thirty-One", -19, TRUE, TRUE);
    const LOGFONTW& lf = c.textInfo.lfont;
    EXPECT_EQ(-19, lf.lfHeight);
    // Bold gives weight 700 and not bold gives 400. The charset is always 1, and every other field
    // is 0.
    EXPECT_EQ(700, lf.lfWeight);
    EXPECT_EQ(1, lf.lfItalic);
    EXPECT_EQ(1, lf.lfCharSet);
    EXPECT_EQ(0, lf.lfWidth);
    EXPECT_EQ(0, lf.lfEscapement);
    EXPECT_EQ(0, lf.lfOrientation);
    EXPECT_EQ(0, lf.lfUnderline);
    EXPECT_EQ(0, lf.lfStrikeOut);
    EXPECT_EQ(0, lf.lfOutPrecision);
    EXPECT_EQ(0, lf.lfClipPrecision);
    EXPECT_EQ(0, lf.lfQuality);
    EXPECT_EQ(0, lf.lfPitchAndFamily);
    EXPECT_EQ(std::string("A Font Face Name Longer Than Th"), U8(lf.lfFaceName));
    EXPECT_EQ(1, c.textInfo.align);
    EXPECT_EQ(0, c.textInfo.b_round);
    EXPECT_EQ(0.0f, c.textInfo.b_opacity);
    c.SetFont(L"宋体", -16, FALSE, FALSE);
    EXPECT_EQ(400, lf.lfWeight);
    EXPECT_EQ(0, lf.lfItalic);
    EXPECT_EQ(U8(L"宋体"), U8(lf.lfFaceName));

    // Among styles 0..3, only the boxed style 1 sets textInfo.opaque; plain and both outlines
    // leave it 0.
    const struct { int style; BYTE opaque; } styles[] = {{0, 0}, {1, 1}, {2, 0}, {3, 0}};
    for (const auto& s : styles) {
        c.SetBkStyle(s.style);
        EXPECT_EQ(s.style, c.nBkStyle);
        EXPECT_EQ(s.opaque, c.textInfo.opaque) << s.style;
    }
}

TEST(CaptionText, MakeVerticalTextPutsALineFeedBetweenCharacters)
{
    const struct { const WCHAR* in; const WCHAR* out; } cases[] = {
        {L"", L""},
        {L"a", L"a"},
        {L"ab", L"a\nb"},
        {L"abc", L"a\nb\nc"},
        {L"字幕", L"字\n幕"},
        {L"双击字幕", L"双\n击\n字\n幕"},
        {L"a b", L"a\n \nb"},
        {L"\xD83D\xDE00z", L"\xD83D\xDE00\nz"},  // a surrogate pair stays whole
    };
    // The \n goes between characters, never after the last one, and a surrogate pair counts as one
    // character. Removing every \n must give back the input, so nothing else changes.
    for (const auto& k : cases) {
        CString s(k.in);
        MakeVerticalText(s);
        EXPECT_EQ(U8(k.out), U8(s)) << U8(k.in);
        s.Remove(L'\n');
        EXPECT_EQ(U8(k.in), U8(s)) << "the reverse";
    }
}
