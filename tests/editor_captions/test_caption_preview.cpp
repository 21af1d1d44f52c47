// Captions on the editor's preview: drawing, and dragging them with the mouse.
#include "caption_test_util.h"
#include "Pump.h"
#include "FontFaces.h"
#include "GlyphPixels.h"

namespace {
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(230, 20, 20);
const COLORREF kBlue = RGB(20, 40, 220);

// Pixels of colour c in r.
int Count(CDC& dc, COLORREF c, const CRect& r)
{
    int n = 0;
    // Exact colour matches only, so anti-aliased pixels are not counted.
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++) n += dc.GetPixel(x, y) == c;
    return n;
}

class CaptionPreview : public EditorTest {
protected:
    CAPTION* Styled(int style, BYTE selected = 0)
    {
        // Frame 1 at (40, 70), bold Tahoma at height -30, red text on blue; style and selection
        // come from the caller.
        CAPTION* c = PutCaption(1, 1, 40, 70, 0, 0, L"HIT");
        c->SetFont(L"Tahoma", -30, TRUE, FALSE);
        c->SetBkStyle(style);
        c->textInfo.fcolor = kRed;
        c->textInfo.bcolor = kBlue;
        c->bSelected = selected;
        return c;
    }
    // The frame pixel of a client point, as the preview maps it.
    CPoint ToFrame(CPoint p)
    {
        // The client offset from the image's top-left, multiplied by m_fScale and truncated.
        // Example: at scale 2, a point 13 pixels right of m_rcImage.left maps to frame x 26.
        return CPoint((int)((p.x - m_pEditor->m_rcImage.left) * m_pEditor->m_fScale),
                      (int)((p.y - m_pEditor->m_rcImage.top) * m_pEditor->m_fScale));
    }
    void DragAtScale(int frameW, int frameH, float scale);
};
}  // namespace

TEST_F(CaptionPreview, FourBackgroundStylesOnThePreview)
{
    AddFrame(200, 100);
    Open();
    const CRect all(0, 0, 200, 100);
    for (int style = 0; style <= 3; style++) {
        CAPTION* c = Styled(style);
        WhiteDC f(200, 100);
        m_pEditor->DrawCaption(&f.dc, c);
        // cx and cy are filled by DrawCaption, so they are checked only after the draw.
        ASSERT_GT(c->cx, 20) << style;
        ASSERT_GT(c->cy, 15) << style;
        // y is the caption's bottom edge, so its top is y - cy.
        const CRect box(c->x, c->y - c->cy, c->x + c->cx, c->y);
        EXPECT_GT(Count(f.dc, kRed, box), 40) << style;
        EXPECT_EQ(Count(f.dc, kRed, all), Count(f.dc, kRed, box)) << "text inside its box, style " << style;
        // How far past the box blue may reach: 1 pixel for style 2, 3 for style 3, none for the
        // other styles.
        const int reach = style == 2 ? 1 : style == 3 ? 3 : 0;
        CRect around(box);
        around.InflateRect(reach, reach);
        const int blue = Count(f.dc, kBlue, all);
        switch (style) {
        case 0: EXPECT_EQ(0, blue); break;
        case 1:
            // The fill must cover the box's corners exactly and stop at its edges.
            EXPECT_EQ(kBlue, f.dc.GetPixel(box.left, box.top));
            EXPECT_EQ(kBlue, f.dc.GetPixel(box.right - 1, box.bottom - 1));
            EXPECT_EQ(kWhite, f.dc.GetPixel(box.left - 1, box.top));
            EXPECT_EQ(kWhite, f.dc.GetPixel(box.right, box.bottom - 1));
            EXPECT_GT(Count(f.dc, kBlue, box), box.Width() * box.Height() / 2);
            break;
        default:
            EXPECT_GT(blue, 20) << style;
            EXPECT_EQ(blue, Count(f.dc, kBlue, around)) << "outline within " << reach << " pixels";
            break;
        }
        RemoveCaption(c);
    }
}

TEST_F(CaptionPreview, SelectedCaptionIsOutlinedTwoPixelsOut)
{
    AddFrame(200, 100);
    Open();
    CAPTION* c = Styled(0, 1);
    WhiteDC f(200, 100);
    m_pEditor->DrawCaption(&f.dc, c);
    // Masked to 24 bits to compare with GetPixel.
    const COLORREF hi = GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF;
    // The outline rectangle two pixels outside the box; the eight points are its corners and side
    // midpoints, and one pixel further out diagonally must stay white.
    const int l = c->x - 2, t = c->y - c->cy - 2, r = c->x + c->cx + 2, b = c->y + 2;
    for (CPoint p : {CPoint(l, t), CPoint(l, b), CPoint(r, b), CPoint(r, t), CPoint((l + r) / 2, t),
                     CPoint(l, (t + b) / 2), CPoint((l + r) / 2, b), CPoint(r, (t + b) / 2)})
        EXPECT_EQ(hi, f.dc.GetPixel(p.x, p.y)) << p.x << "," << p.y;
    EXPECT_EQ(kWhite, f.dc.GetPixel(l - 1, t - 1));
    EXPECT_EQ(kWhite, f.dc.GetPixel(r + 1, b + 1));
}

void CaptionPreview::DragAtScale(int frameW, int frameH, float scale)
{
    AddFrame(frameW, frameH);
    CAPTION* c = PutCaption(1, 1, 100, 80, 0, 0, L"Drag me");
    Open();
    // cx is set once the caption has been drawn, so the preview has painted and m_fScale is
    // settled.
    ASSERT_TRUE(PumpUntil([&] { return c->cx > 0; }));
    ASSERT_FLOAT_EQ(scale, m_pEditor->m_fScale);
    const int x0 = c->x, y0 = c->y, cy = c->cy;
    const CRect& img = m_pEditor->m_rcImage;
    // Five frame pixels inside the caption's top-left corner, turned into a client point by
    // dividing by the scale.
    const CPoint p0(img.left + (int)((x0 + 5) / scale), img.top + (int)((y0 - cy + 5) / scale));
    const CPoint f0 = ToFrame(p0);
    m_pEditor->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p0.x, p0.y));
    ASSERT_TRUE(PumpUntil([&] { return c->bSelected == 1; }));
    // The drag offset is the click's frame point minus the caption's top-left corner.
    EXPECT_EQ(CPoint(f0.x - x0, f0.y - (y0 - cy)), m_pEditor->m_ptDragOffset);

    const CPoint p1(p0.x + 10, p0.y + 5);
    m_pEditor->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p1.x, p1.y));
    ASSERT_TRUE(PumpUntil([&] { return c->x != x0; }));
    const CPoint f1 = ToFrame(p1);
    // A 10-pixel move on the client becomes 10 * scale frame pixels.
    EXPECT_EQ(f1.x - f0.x, (int)(10 * scale));
    EXPECT_EQ(x0 + (f1.x - f0.x), c->x);
    EXPECT_EQ(y0 + (f1.y - f0.y), c->y);
    // The list's x and y cells follow the drag.
    EXPECT_EQ(std::to_string(c->x), U8(m_pEditor->m_listCaptions.GetItemText(0, 3)));
    EXPECT_EQ(std::to_string(c->y), U8(m_pEditor->m_listCaptions.GetItemText(0, 4)));

    // a move without the button moves nothing
    m_pEditor->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(p1.x, p1.y));
    // The button is released first, so this move carries no MK_LBUTTON.
    m_pEditor->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p1.x + 20, p1.y + 20));
    PumpFor(30);
    EXPECT_EQ(x0 + (f1.x - f0.x), c->x);
}

TEST_F(CaptionPreview, DragFollowsTheMouseAtScaleOne) { DragAtScale(300, 200, 1.0f); }

TEST_F(CaptionPreview, DragFollowsTheMouseAtScaleTwo)
{
    // a frame twice the preview's size in both directions
    AddFrame();
    Open();
    // The first open only measures the preview; TearDown and SetUp then start a fresh editor, so
    // DragAtScale can add its own frame of twice that size.
    const int wp = m_pEditor->m_rcPreview.Width(), hp = m_pEditor->m_rcPreview.Height();
    TearDown();
    SetUp();
    DragAtScale(2 * wp, 2 * hp, 2.0f);
}

TEST_F(CaptionPreview, DragWithoutASelectedCaptionOnTheFrameMovesNothing)
{
    AddFrame(300, 200);
    AddFrame(300, 200);
    CAPTION* c = PutCaption(2, 2, 100, 80, 40, 20);
    c->bSelected = 1;
    Open();
    // The current frame is 1 while the caption spans only frame 2, so DragCaption finds no
    // selected caption there to move.
    m_pEditor->m_nCurFrame = 1;
    m_pEditor->DragCaption(CPoint(5, 5));
    EXPECT_EQ(100, c->x);
    EXPECT_EQ(80, c->y);
}

// A new caption's Chinese text in any face of the face list, bold or not, draws glyphs on the
// preview, not that face's missing-glyph boxes: a Latin face takes the Chinese it lacks from
// the CJK font it is linked to.
TEST_F(CaptionPreview, ChineseDrawsInEveryFaceOfTheList)
{
    AddFrame(400, 60);
    Open();
    CString chinese;
    ASSERT_TRUE(chinese.LoadString(IDS_ED_NEW_CAPTION));
    // Each face's drawing of the Chinese text is compared with its drawing of this text; fewer
    // than 200 differing pixels counts the face as showing boxes.
    const CString boxes = MissingGlyphText(chinese);
    const std::vector<CString> faces = ComboItems(m_pEditor->m_comboFace.m_hWnd);
    ASSERT_GT(faces.size(), 3u);
    auto draw = [&](const CString& face, BOOL bold, const CString& text) {
        CAPTION* c = PutCaption(1, 1, 2, 50, 0, 0, text);
        c->SetFont(face, -24, bold, FALSE);
        c->textInfo.fcolor = RGB(0, 0, 0);
        WhiteDC f(400, 60);
        m_pEditor->DrawCaption(&f.dc, c);
        RemoveCaption(c);
        // The caption is removed before the pixels are read; the DC already holds the drawing.
        return ReadPixels(f.dc.GetSafeHdc(), CRect(0, 0, 400, 60));
    };
    std::vector<std::string> shownAsBoxes;
    for (const CString& face : faces)
        for (BOOL bold : {FALSE, TRUE})
            if (DifferentPixels(draw(face, bold, chinese), draw(face, bold, boxes)) < 200)
                shownAsBoxes.push_back(U8(face) + (bold ? " bold" : ""));
    // Comparing with an empty list prints every failing face and weight at once.
    EXPECT_EQ(std::vector<std::string>(), shownAsBoxes);
}
