// The same caption through the preview's drawer and the drawer of the files: the same box, the
// same text extent and the same ink.
#include "caption_test_util.h"
#include <algorithm>
#include <climits>
#include <vector>

namespace {
// Text, background and frame colours far enough apart for Dist to sort each pixel to one of them.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kInk = RGB(230, 20, 20);
const COLORREF kBack = RGB(20, 40, 220);
// W by H is both the frame size and the size of both drawings.
const int W = 420, H = 220;

int Dist(COLORREF a, COLORREF b)
{
    // Sum of the absolute channel differences: 0 for equal colours, at most 765. Example: kInk
    // against kWhite gives 25 + 235 + 235 = 495.
    return abs(GetRValue(a) - GetRValue(b)) + abs(GetGValue(a) - GetGValue(b)) + abs(GetBValue(a) - GetBValue(b));
}

// What a drawer left on the white frame, top row first.
struct Picture {
    // W colours per row, rows from the top, so At reads index y * W + x.
    std::vector<COLORREF> px;
    COLORREF At(int x, int y) const { return px[(size_t)y * W + x]; }
};

Picture FromImage(CxImage& img)
{
    Picture p;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            // The image row is read at H - 1 - y, so this picture also puts row 0 at the top and
            // can be compared pixel by pixel with the DC's.
            const RGBQUAD q = img.GetPixelColor(x, H - 1 - y);
            p.px.push_back(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
        }
    return p;
}

Picture FromDC(CDC& dc)
{
    Picture p;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) p.px.push_back(dc.GetPixel(x, y) & 0xFFFFFF);
    return p;
}

// Bounds of the pixels that pass, and their number.
struct Extent {
    // Starts inverted so the first passing pixel sets all four sides; with no passing pixel the
    // rect stays inverted and count stays 0.
    CRect rc = CRect(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    int count = 0;
};
template <class F>
Extent Where(const Picture& p, F pass)
{
    Extent e;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            if (pass(p.At(x, y))) {
                e.count++;
                e.rc.left = std::min<int>(e.rc.left, x);
                e.rc.top = std::min<int>(e.rc.top, y);
                // Right and bottom are one past the last passing pixel: a single pixel at (5, 7)
                // gives (5, 7, 6, 8).
                e.rc.right = std::max<int>(e.rc.right, x + 1);
                e.rc.bottom = std::max<int>(e.rc.bottom, y + 1);
            }
    return e;
}

// The box: pixels exactly in the background colour. Ink: pixels nearer the text colour than
// white and the background colour. Everything drawn: pixels that are not white.
struct Look {
    Extent box, ink, drawn;
};
Look LookAt(const Picture& p)
{
    Look l;
    l.box = Where(p, [](COLORREF c) { return c == kBack; });
    // Anti-aliased edge pixels count as ink only when they are nearer the text colour than both
    // the frame and background colours.
    l.ink = Where(p, [](COLORREF c) { return Dist(c, kInk) < Dist(c, kWhite) && Dist(c, kInk) < Dist(c, kBack); });
    l.drawn = Where(p, [](COLORREF c) { return c != kWhite; });
    return l;
}

void ExpectNear(const Extent& file, const Extent& preview, const char* what, const std::string& name)
{
    // Counts may differ by 2% of the preview's count plus 4, so 1000 preview pixels allow a gap of
    // 24. Edges may differ by 1 pixel and are skipped when the preview found nothing, since its
    // rect is then inverted.
    EXPECT_NEAR(preview.count, file.count, preview.count / 50 + 4) << what << " pixels of " << name;
    if (preview.count == 0) return;
    EXPECT_NEAR(preview.rc.left, file.rc.left, 1) << what << " left of " << name;
    EXPECT_NEAR(preview.rc.top, file.rc.top, 1) << what << " top of " << name;
    EXPECT_NEAR(preview.rc.right, file.rc.right, 1) << what << " right of " << name;
    EXPECT_NEAR(preview.rc.bottom, file.rc.bottom, 1) << what << " bottom of " << name;
}
}  // namespace

TEST_F(EditorTest, PreviewAndFilesDrawTheSameCaption)
{
    // One white frame; each case puts its caption on frame 1 and removes it at the end.
    AddFrame(W, H, 1, kWhite);
    Open();
    const struct {
        const char* name;
        int style;
        const WCHAR* face;
        LONG height;
        BOOL bold, italic, vertical;
        const WCHAR* text;
        int x, y;
        int staleCx, staleCy;  // a size left from an earlier paint, 0 for a caption never shown
    } cases[] = {
        {"plain", 0, L"Tahoma", -30, TRUE, FALSE, FALSE, L"Plain HIT", 20, 60, 0, 0},
        {"boxed", 1, L"Tahoma", -30, TRUE, FALSE, FALSE, L"Boxed HIT", 20, 60, 0, 0},
        {"thin outline", 2, L"Tahoma", -30, TRUE, FALSE, FALSE, L"Thin HIT", 20, 60, 0, 0},
        {"thick outline", 3, L"Tahoma", -30, TRUE, FALSE, FALSE, L"Thick HIT", 20, 60, 0, 0},
        {"italic", 0, L"Tahoma", -40, FALSE, TRUE, FALSE, L"Italic fly", 30, 80, 0, 0},
        {"italic thick outline", 3, L"Tahoma", -40, FALSE, TRUE, FALSE, L"Italic fly", 30, 80, 0, 0},
        {"vertical", 2, L"WenQuanYi Zen Hei", -24, FALSE, FALSE, TRUE, L"竖排字幕", 50, 150, 0, 0},
        {"Chinese thin outline", 2, L"WenQuanYi Zen Hei", -24, FALSE, FALSE, FALSE, L"双击字幕栏的文字来修改内容", 10, 100, 0, 0},
        {"Chinese boxed", 1, L"WenQuanYi Zen Hei", -32, TRUE, FALSE, FALSE, L"中文字幕", 10, 100, 0, 0},
        {"boxed, text edited while not shown", 1, L"Tahoma", -24, FALSE, FALSE, FALSE, L"A much longer caption text",
         10, 120, 37, 20},
        {"boxed past the edges", 1, L"Tahoma", -30, TRUE, FALSE, FALSE, L"Edge to edge and beyond", -15, 20, 0, 0},
    };
    for (const auto& k : cases) {
        // The case with a stale size expects the file drawer's box to match the preview's all the
        // same.
        CAPTION* c = PutCaption(1, 1, k.x, k.y, k.staleCx, k.staleCy);
        c->SetFont(k.face, k.height, k.bold, k.italic);
        CString text(k.text);
        // The text is turned into its vertical form before SetText, and bVertical is set to match.
        if (k.vertical) MakeVerticalText(text);
        c->SetText(text);
        c->bVertical = k.vertical ? 1 : 0;
        c->SetBkStyle(k.style);
        c->textInfo.fcolor = kInk;
        c->textInfo.bcolor = kBack;

        // the files first: the caption has not been on the preview yet
        CxImage img;
        img.Create(W, H, 24);
        // Every pixel is set to white so the image starts like the preview's white DC.
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) img.SetPixelColor(x, y, kWhite);
        c->DrawOnImage(&img);
        const Picture filePx = FromImage(img);
        const Look file = LookAt(filePx);
        WhiteDC dc(W, H);
        m_pEditor->DrawCaption(&dc.dc, c);
        const Picture previewPx = FromDC(dc.dc);
        const Look preview = LookAt(previewPx);

        // Guards against a case that draws almost nothing, where the tolerances below would pass
        // trivially.
        ASSERT_GT(preview.ink.count, 60) << k.name;
        int differ = 0;
        // A pixel counts as different when its channel distance is over 48; at most 1% of the
        // preview's non-white pixel count may differ.
        for (size_t i = 0; i < filePx.px.size(); i++) differ += Dist(filePx.px[i], previewPx.px[i]) > 48;
        EXPECT_LE(differ, preview.drawn.count / 100) << "pixels unlike the preview's, " << k.name;
        ExpectNear(file.ink, preview.ink, "ink", k.name);
        ExpectNear(file.drawn, preview.drawn, "drawn", k.name);
        ExpectNear(file.box, preview.box, "background", k.name);
        if (k.style == 1) {
            // The box expected from the measured size, clipped to the frame: x to x + cx across
            // and y - cy to y down, since y is the bottom edge. For "boxed past the edges" at x =
            // -15 the left side clips to 0.
            const CRect want(std::max<int>(c->x, 0), std::max<int>(c->y - c->cy, 0), std::min<int>(c->x + c->cx, W),
                             std::min<int>(c->y, H));
            EXPECT_TRUE(want == file.box.rc) << k.name << ": box " << file.box.rc.left << "," << file.box.rc.top << " "
                                             << file.box.rc.right << "," << file.box.rc.bottom;
        }
        // Removed so the next case's caption is the only one on frame 1.
        RemoveCaption(c);
    }
}
