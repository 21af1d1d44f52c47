// CButtonST drawing, read back from a 32-bit DIB section.
#include "controls_test_util.h"
#include "resource.h"
#include <algorithm>
#include <climits>

namespace {

// State colours: In is expected while hovered or pressed, Out while idle, and Focus while focused.
// All six values differ, so one sampled pixel tells which state colour was used.
const COLORREF kBkIn = RGB(200, 30, 30), kFgIn = RGB(250, 250, 10);
const COLORREF kBkOut = RGB(30, 160, 40), kFgOut = RGB(10, 10, 120);
const COLORREF kBkFocus = RGB(40, 60, 210), kFgFocus = RGB(240, 240, 240);
const COLORREF kRed = RGB(200, 0, 0);

class ButtonSTDraw : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(parent.CreateParent()); }
    void TearDown() override
    {
        parent.DestroyWindow();
        AfxDeleteTempObjects();
    }
    // A 60 x 30 button with distinct colours.
    HWND Make(CProbeButtonST& b, DWORD style = BS_PUSHBUTTON, LPCWSTR text = L"", int cx = 60, int cy = 30)
    {
        // Id 100 at (10, 5) in the parent; the transparent-background test relies on this offset.
        HWND h = CreateChildButton(parent, b, 100, style, text, 10, 5, cx, cy);
        const COLORREF colors[6] = {kBkIn, kFgIn, kBkOut, kFgOut, kBkFocus, kFgFocus};
        // The loop index is the colour slot, so slots 0 to 5 receive the array in order: In back,
        // In fore, Out back, Out fore, Focus back, Focus fore.
        for (BYTE i = 0; i < 6; i++) b.SetColor(i, colors[i], FALSE);
        return h;
    }
    CTestParent parent;
};

COLORREF Sys(int n) { return ::GetSysColor(n); }

// Background and border by state: pixels at a corner, the opposite corner and the middle.
TEST_F(ButtonSTDraw, BackgroundAndBorderByState)
{
    // -1 cast to COLORREF is 0xFFFFFFFF, which RGB() cannot produce because its top byte is always
    // zero. That makes it an unambiguous marker for the black focus frame, and it is turned into
    // RGB(0, 0, 0) before comparing.
    const int kFocusFrame = -1;  // black frame
    const struct {
        const char* name;
        BOOL flat, border, hover, checkbox, checked;
        UINT state;
        COLORREF topLeft, bottomRight, inner, middle;
    } cases[] = {
        {"flat normal", TRUE, TRUE, FALSE, FALSE, FALSE, 0, kBkOut, kBkOut, kBkOut, kBkOut},
        {"flat hovered: raised", TRUE, TRUE, TRUE, FALSE, FALSE, 0, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW), kBkIn, kBkIn},
        {"flat hovered, no border", TRUE, FALSE, TRUE, FALSE, FALSE, 0, kBkIn, kBkIn, kBkIn, kBkIn},
        {"flat pressed: sunken", TRUE, TRUE, FALSE, FALSE, FALSE, ODS_SELECTED, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT), kBkIn, kBkIn},
        {"flat pressed, no border", TRUE, FALSE, FALSE, FALSE, FALSE, ODS_SELECTED, kBkIn, kBkIn, kBkIn, kBkIn},
        {"flat focused", TRUE, TRUE, FALSE, FALSE, FALSE, ODS_FOCUS, kBkFocus, kBkFocus, kBkFocus, kBkFocus},
        {"flat focused and hovered", TRUE, TRUE, TRUE, FALSE, FALSE, ODS_FOCUS, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW), kBkIn, kBkIn},
        {"flat check box checked", TRUE, TRUE, FALSE, TRUE, TRUE, 0, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT), kBkIn, kBkIn},
        {"flat check box unchecked", TRUE, TRUE, FALSE, TRUE, FALSE, 0, kBkOut, kBkOut, kBkOut, kBkOut},
        {"3-D normal", FALSE, TRUE, FALSE, FALSE, FALSE, 0, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT), kBkOut},
        {"3-D pressed", FALSE, TRUE, FALSE, FALSE, FALSE, ODS_SELECTED, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW), kBkIn, kBkIn},
        {"3-D focused", FALSE, TRUE, FALSE, FALSE, FALSE, ODS_FOCUS, (COLORREF)kFocusFrame, (COLORREF)kFocusFrame, Sys(COLOR_BTNHIGHLIGHT), kBkFocus},
    };
    // Four samples per case: the two outer corners show the border, (1, 1) shows the inner ring or
    // the fill, and (30, 15) shows the fill. A flat hovered button looks raised (highlight at top
    // left, shadow at bottom right), while a pressed button or a checked check box looks sunken
    // with the colours swapped. Without a border, the fill reaches the corners.
    for (const auto& c : cases) {
        CProbeButtonST b;
        Make(b, c.checkbox ? BS_AUTOCHECKBOX : BS_PUSHBUTTON);
        b.SetFlat(c.flat, FALSE);
        b.DrawBorder(c.border, FALSE);
        b.m_bHover = c.hover;
        b.SetCheck(c.checked, FALSE);
        CCanvas cv(60, 30);
        DrawButtonInto(b, c.state, cv);
        COLORREF tl = c.topLeft == (COLORREF)kFocusFrame ? RGB(0, 0, 0) : c.topLeft;
        COLORREF br = c.bottomRight == (COLORREF)kFocusFrame ? RGB(0, 0, 0) : c.bottomRight;
        EXPECT_COLOR(tl, cv.Pixel(0, 0)) << c.name;
        EXPECT_COLOR(br, cv.Pixel(59, 29)) << c.name;
        EXPECT_COLOR(c.inner, cv.Pixel(1, 1)) << c.name;
        EXPECT_COLOR(c.middle, cv.Pixel(30, 15)) << c.name;
        b.DestroyWindow();
    }
}

// The 3-D border is two rings. The outer ring is highlight on the left and top and dark shadow on
// the bottom and right; the inner ring is 3D light on the left and button shadow along the bottom
// and right. The fill starts at (2, 2).
TEST_F(ButtonSTDraw, ThreeDBorderLines)
{
    CProbeButtonST b;
    Make(b);
    b.SetFlat(FALSE, FALSE);
    CCanvas cv(60, 30);
    DrawButtonInto(b, 0, cv);
    EXPECT_COLOR(Sys(COLOR_BTNHIGHLIGHT), cv.Pixel(0, 20));  // left edge
    EXPECT_COLOR(Sys(COLOR_BTNHIGHLIGHT), cv.Pixel(40, 0));  // top edge
    EXPECT_COLOR(Sys(COLOR_3DLIGHT), cv.Pixel(1, 20));
    EXPECT_COLOR(Sys(COLOR_3DDKSHADOW), cv.Pixel(40, 29));   // bottom edge
    EXPECT_COLOR(Sys(COLOR_3DDKSHADOW), cv.Pixel(59, 15));   // right edge
    EXPECT_COLOR(Sys(COLOR_BTNSHADOW), cv.Pixel(40, 28));
    EXPECT_COLOR(Sys(COLOR_BTNSHADOW), cv.Pixel(58, 15));
    EXPECT_COLOR(kBkOut, cv.Pixel(2, 2));
}

TEST_F(ButtonSTDraw, FocusRectangleOnlyWhereAsked)
{
    // Counts the non-background pixels of row 3 from x = 3 to 57, 54 pixels in all; those are the
    // dots of a focus rectangle drawn on that row.
    auto focusDots = [](CCanvas& cv, COLORREF bk) { return 54 - cv.Count(bk, 3, 3, 57, 4); };
    {
        CProbeButtonST b;
        Make(b);
        CCanvas cv(60, 30);
        DrawButtonInto(b, ODS_FOCUS, cv);  // flat: no focus rectangle
        EXPECT_EQ(0, focusDots(cv, kBkFocus));
        // DrawFlatFocus turns on the dotted rectangle for flat buttons. It lands on row 3, three
        // pixels in from the edge, while row 2 stays plain.
        b.DrawFlatFocus(TRUE, FALSE);
        DrawButtonInto(b, ODS_FOCUS, cv);
        EXPECT_GT(focusDots(cv, kBkFocus), 10);
        EXPECT_EQ(60, cv.Count(kBkFocus, 0, 2, 60, 3));  // the row above is untouched
        b.DestroyWindow();
    }
    {
        CProbeButtonST b;
        Make(b);
        b.SetFlat(FALSE, FALSE);
        CCanvas cv(60, 30);
        DrawButtonInto(b, ODS_FOCUS, cv);  // 3-D: inside the black frame, 3 more pixels in
        EXPECT_EQ(52, cv.Count(kBkFocus, 4, 3, 56, 4));  // frame + 3: row 3 is background
        // Row 4 is where the 3-D focus rectangle runs, so fewer than its 52 pixels keep the
        // background colour.
        EXPECT_LT(cv.Count(kBkFocus, 4, 4, 56, 5), 52);
        b.DestroyWindow();
    }
}

// Bounding box of the pixels of colour c.
CRect BoxOf(const CCanvas& cv, COLORREF c)
{
    // The box starts inverted (left > right), so if no pixel has colour c the result stays empty
    // and IsRectEmpty detects it. Right and bottom are exclusive, hence x + 1 and y + 1.
    CRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = 0; y < cv.h; y++)
        for (int x = 0; x < cv.w; x++)
            if (cv.Pixel(x, y) == c) {
                r.left = (std::min)((int)r.left, x);
                r.top = (std::min)((int)r.top, y);
                r.right = (std::max)((int)r.right, x + 1);
                r.bottom = (std::max)((int)r.bottom, y + 1);
            }
    return r;
}

// A 16 x 16 icon centred in 60 x 30 lands at (60 - 16) / 2 = 22 and (30 - 16) / 2 = 7, giving the
// box (22, 7)-(38, 23). ODS_SELECTED moves it one pixel right and one pixel down.
TEST_F(ButtonSTDraw, IconCentredWithoutTextAndShiftedWhenPressed)
{
    CProbeButtonST b;
    Make(b);
    ASSERT_EQ(0u, b.SetIcon(MakeSolidIcon(16, kRed), NULL));
    CCanvas cv(60, 30);
    DrawButtonInto(b, 0, cv);
    EXPECT_EQ(CRect(22, 7, 38, 23), BoxOf(cv, kRed));
    DrawButtonInto(b, ODS_SELECTED, cv);
    EXPECT_EQ(CRect(23, 8, 39, 24), BoxOf(cv, kRed));
    // Right alignment with no text keeps the horizontal centre but moves the icon to the top edge.
    // The canvas is cleared first so the earlier red box does not count.
    b.SetAlign(CButtonST::ST_ALIGN_HORIZ_RIGHT, FALSE);
    cv.Fill(0);
    DrawButtonInto(b, 0, cv);
    EXPECT_EQ(CRect(22, 0, 38, 16), BoxOf(cv, kRed));  // right alignment, no text: top edge
}

TEST_F(ButtonSTDraw, OutIconAndItsAutomaticVariants)
{
    // A NULL out icon means the in icon is shown in both states. The automatic variants are
    // derived from the red 200: darker gives 200 x 0.75 = 150, and grey gives 0.299 x 200 = 59.8,
    // read as 59.
    const struct {
        HICON out;
        COLORREF outColor;
    } cases[] = {
        {NULL, kRed},
        {BTNST_AUTO_GRAY, RGB(59, 59, 59)},
        {BTNST_AUTO_DARKER, RGB(150, 0, 0)},
    };
    for (const auto& c : cases) {
        CProbeButtonST b;
        Make(b);
        // SetIcon must return 0 here.
        ASSERT_EQ(0u, b.SetIcon(MakeSolidIcon(16, kRed), c.out));
        CCanvas cv(60, 30);
        DrawButtonInto(b, 0, cv);  // neither hovered nor pressed: the out image
        EXPECT_COLOR(c.outColor, cv.Pixel(30, 15));
        b.m_bHover = TRUE;
        DrawButtonInto(b, 0, cv);  // hovered: the in image
        EXPECT_COLOR(kRed, cv.Pixel(30, 15));
        b.DestroyWindow();
    }
}

// In check-box mode the icon follows the check state. Unchecked, only the blue out icon shows;
// checked, the red in icon shows at the unpressed position (22, 7) over the In background.
TEST_F(ButtonSTDraw, CheckBoxShowsTheInImageWithoutShiftWhileChecked)
{
    CProbeButtonST b;
    Make(b, BS_AUTOCHECKBOX);
    ASSERT_EQ(0u, b.SetIcon(MakeSolidIcon(16, kRed), MakeSolidIcon(16, RGB(0, 0, 200))));
    CCanvas cv(60, 30);
    DrawButtonInto(b, 0, cv);
    EXPECT_EQ(0, cv.Count(kRed, 0, 0, 60, 30));
    b.SetCheck(1, FALSE);
    DrawButtonInto(b, 0, cv);
    EXPECT_EQ(CRect(22, 7, 38, 23), BoxOf(cv, kRed));
    EXPECT_COLOR(kBkIn, cv.Pixel(5, 5));
    b.m_bHover = TRUE;  // hovering alone does not pick the in image in check-box mode
    b.SetCheck(0, FALSE);
    DrawButtonInto(b, 0, cv);
    EXPECT_EQ(0, cv.Count(kRed, 0, 0, 60, 30));
}

TEST_F(ButtonSTDraw, DisabledIconIsEmbossed)
{
    CProbeButtonST b;
    Make(b);
    ASSERT_EQ(0u, b.SetIcon(MakeSolidIcon(16, kRed), NULL));
    CCanvas cv(60, 30);
    DrawButtonInto(b, ODS_DISABLED, cv);
    EXPECT_EQ(0, cv.Count(kRed, 0, 0, 60, 30));
    EXPECT_GT(cv.Count(Sys(COLOR_3DSHADOW), 20, 5, 40, 25) + cv.Count(Sys(COLOR_BTNSHADOW), 20, 5, 40, 25), 0);
}

// A 16 x 16 picture: magenta (transparent) border of 4 pixels around a blue square.
HBITMAP MakeFramedBitmap()
{
    // Magenta is the key colour later passed to SetBitmaps; blue fills x and y 4 to 11.
    return MakeDeviceBitmap(16, 16, [](int x, int y) {
        return (x >= 4 && x < 12 && y >= 4 && y < 12) ? RGB(0, 0, 200) : RGB(255, 0, 255);
    });
}

TEST_F(ButtonSTDraw, BitmapTransparentColourShowsTheBackground)
{
    // The bitmap is placed at (22, 7) like the icon, so no magenta may survive, and (23, 8), which
    // lies inside the magenta border, must show kBkOut.
    CProbeButtonST b;
    Make(b);
    ASSERT_EQ(0u, b.SetBitmaps(MakeFramedBitmap(), RGB(255, 0, 255)));
    CCanvas cv(60, 30);
    DrawButtonInto(b, 0, cv);
    // placed at (22, 7): the blue square at (26, 11)..(34, 19)
    EXPECT_EQ(CRect(26, 11, 34, 19), BoxOf(cv, RGB(0, 0, 200)));
    EXPECT_EQ(0, cv.Count(RGB(255, 0, 255), 0, 0, 60, 30));
    EXPECT_COLOR(kBkOut, cv.Pixel(23, 8));
}

TEST_F(ButtonSTDraw, BitmapVariantsKeepTheTransparentColour)
{
    const struct {
        HBITMAP out;
        COLORREF centre;
    } cases[] = {
        {(HBITMAP)BTNST_AUTO_DARKER, RGB(0, 0, 150)},
        {(HBITMAP)BTNST_AUTO_GRAY, RGB(22, 22, 22)},  // 0.114 x 200 = 22.8
    };
    for (const auto& c : cases) {
        CProbeButtonST b;
        Make(b);
        ASSERT_EQ(0u, b.SetBitmaps(MakeFramedBitmap(), RGB(255, 0, 255), c.out, 0));
        CCanvas cv(60, 30);
        DrawButtonInto(b, 0, cv);
        EXPECT_COLOR(c.centre, cv.Pixel(30, 15));
        EXPECT_COLOR(kBkOut, cv.Pixel(23, 8));  // still transparent
        b.m_bHover = TRUE;
        DrawButtonInto(b, 0, cv);
        EXPECT_COLOR(RGB(0, 0, 200), cv.Pixel(30, 15));
        b.DestroyWindow();
    }
}

TEST_F(ButtonSTDraw, DisabledBitmapIsEmbossed)
{
    CProbeButtonST b;
    Make(b);
    ASSERT_EQ(0u, b.SetBitmaps(MakeFramedBitmap(), RGB(255, 0, 255)));
    CCanvas cv(60, 30);
    DrawButtonInto(b, ODS_DISABLED, cv);
    EXPECT_EQ(0, cv.Count(RGB(0, 0, 200), 0, 0, 60, 30));
    // Disabled drawing shows no blue but must still draw something other than the Out background.
    EXPECT_GT(60 * 30 - cv.Count(kBkOut, 0, 0, 60, 30), 0);
}

TEST_F(ButtonSTDraw, TextCentredAndWrappedInTheStateColour)
{
    CProbeButtonST b;
    Make(b, BS_PUSHBUTTON, L"Mirelant", 120, 40);
    CCanvas cv(120, 40);
    DrawButtonInto(b, 0, cv);
    CRect box = BoxOf(cv, kFgOut);
    ASSERT_FALSE(box.IsRectEmpty());
    EXPECT_NEAR(60, (box.left + box.right) / 2, 2);
    EXPECT_NEAR(20, (box.top + box.bottom) / 2, 4);
    b.m_bHover = TRUE;
    DrawButtonInto(b, 0, cv);
    EXPECT_EQ(0, cv.Count(kFgOut, 0, 0, 120, 40));
    EXPECT_GT(cv.Count(kFgIn, 0, 0, 120, 40), 0);
    b.m_bHover = FALSE;
    DrawButtonInto(b, ODS_FOCUS, cv);
    EXPECT_GT(cv.Count(kFgFocus, 0, 0, 120, 40), 0);

    // Two words that do not fit on one line wrap onto two, still centred.
    CProbeButtonST w;
    // The second button is made without the fixture's Make, so only FG_OUT is set. Its two-line
    // ink must be more than 1.5 times the height of the single-line box and stay centred on y =
    // 30.
    CreateChildButton(parent, w, 101, BS_PUSHBUTTON, L"WWWWWW WWWWWW", 0, 0, 70, 60);
    w.SetColor(CButtonST::BTNST_COLOR_FG_OUT, kFgOut, FALSE);
    CCanvas cw(70, 60);
    DrawButtonInto(w, 0, cw);
    CRect two = BoxOf(cw, kFgOut);
    ASSERT_FALSE(two.IsRectEmpty());
    EXPECT_GT(two.Height(), box.Height() * 3 / 2);
    EXPECT_NEAR(30, (two.top + two.bottom) / 2, 4);
}

TEST_F(ButtonSTDraw, DisabledTextIsEmbossed)
{
    CProbeButtonST b;
    Make(b, BS_PUSHBUTTON, L"Mirelant", 120, 40);
    CCanvas cv(120, 40);
    DrawButtonInto(b, ODS_DISABLED, cv);
    EXPECT_EQ(0, cv.Count(kFgOut, 0, 0, 120, 40));
    EXPECT_GT(cv.Count(Sys(COLOR_3DSHADOW), 0, 0, 120, 40), 0);
    EXPECT_GT(cv.Count(Sys(COLOR_3DHILIGHT), 0, 0, 120, 40), 0);
}

TEST_F(ButtonSTDraw, PressedTextMovesByThePressedShift)
{
    CProbeButtonST b;
    Make(b, BS_PUSHBUTTON, L"Mi", 120, 40);
    CCanvas cv(120, 40);
    b.m_bHover = TRUE;
    DrawButtonInto(b, 0, cv);
    CRect up = BoxOf(cv, kFgIn);
    DrawButtonInto(b, ODS_SELECTED, cv);
    CRect down = BoxOf(cv, kFgIn);
    EXPECT_EQ(up.left + 1, down.left);
    EXPECT_EQ(up.top + 1, down.top);
    b.SetPressedStyle(CButtonST::BTNST_PRESSED_TOPBOTTOM, FALSE);
    DrawButtonInto(b, ODS_SELECTED, cv);
    CRect down2 = BoxOf(cv, kFgIn);
    EXPECT_EQ(up.left, down2.left);
    EXPECT_EQ(up.top + 2, down2.top);
}

// Image placement: item 100 x 40, image 24 x 24, margin (3, 3).
TEST_F(ButtonSTDraw, ImagePlacementTable)
{
    // Worked numbers for alignment 0 with no text: (100 - 24) / 2 = 38 and (40 - 24) / 2 = 8. With
    // text, the image moves to the margin x = 3 and the title starts at 3 + 24 = 27. Alignment 2
    // with text puts the image at 100 - 24 - 3 = 73 and the title from 3 to 73. A pressed push
    // button moves the whole image one pixel; check-box mode does not. 105 x 45 gives (100 - 105)
    // / 2 = -2.5, which becomes -2.
    const struct {
        BYTE align;
        BOOL text, pressed, checkbox;
        DWORD w, h;
        CRect image, title;
    } cases[] = {
        {0, FALSE, FALSE, FALSE, 24, 24, CRect(38, 8, 100, 40), CRect(0, 0, 100, 40)},
        {0, TRUE, FALSE, FALSE, 24, 24, CRect(3, 8, 100, 40), CRect(27, 0, 100, 40)},
        {1, FALSE, FALSE, FALSE, 24, 24, CRect(38, 8, 100, 40), CRect(0, 0, 100, 40)},
        {1, TRUE, FALSE, FALSE, 24, 24, CRect(38, 3, 100, 40), CRect(0, 24, 100, 40)},
        {2, FALSE, FALSE, FALSE, 24, 24, CRect(38, 0, 100, 40), CRect(0, 0, 100, 40)},
        {2, TRUE, FALSE, FALSE, 24, 24, CRect(73, 8, 100, 40), CRect(3, 0, 73, 40)},
        {3, TRUE, FALSE, FALSE, 24, 24, CRect(0, 0, 100, 40), CRect(0, 0, 100, 40)},
        {0, TRUE, TRUE, FALSE, 24, 24, CRect(4, 9, 101, 41), CRect(27, 0, 100, 40)},
        {0, TRUE, TRUE, TRUE, 24, 24, CRect(3, 8, 100, 40), CRect(27, 0, 100, 40)},
        {0, FALSE, FALSE, FALSE, 105, 45, CRect(-2, -2, 100, 40), CRect(0, 0, 100, 40)},  // rounds toward zero
    };
    for (const auto& c : cases) {
        CProbeButtonST b;
        Make(b, BS_PUSHBUTTON, L"", 100, 40);
        b.SetAlign(c.align, FALSE);
        // The check-box flag is set directly rather than through the style, since only PlaceImage
        // is called.
        b.m_bCheckBoxMode = c.checkbox;
        // The title starts as a copy of the item because PlaceImage narrows it in place.
        CRect item(0, 0, 100, 40), title(item), image;
        b.PlaceImage(c.text, &item, &title, c.pressed, c.w, c.h, &image);
        // Only the top-left corner of the image rectangle is used for drawing.
        EXPECT_EQ(c.image.TopLeft(), image.TopLeft()) << "align " << (int)c.align << " text " << c.text << " pressed "
                                                      << c.pressed << " check box " << c.checkbox;
        // The whole rectangle is checked too: right and bottom stay the item's 100 and 40, moved
        // along with any pressed offset.
        EXPECT_EQ(c.image, image) << "align " << (int)c.align;
        EXPECT_EQ(c.title, title) << "align " << (int)c.align << " text " << c.text;
        b.DestroyWindow();
    }
}

// Transparent drawing copies what lies under the button in its parent.
TEST_F(ButtonSTDraw, TransparentBackgroundFromTheParentsPixels)
{
    CProbeButtonST b;
    Make(b);  // at (10, 5) in the parent
    // Background pixel (x, y) is RGB(x, y, 77), so a copied pixel tells where it came from. With
    // the button at (10, 5), its (0, 0) becomes RGB(10, 5, 77), (30, 15) becomes RGB(40, 20, 77),
    // and (59, 29) becomes RGB(69, 34, 77).
    CCanvas back(300, 200);
    for (int y = 0; y < 200; y += 1)
        for (int x = 0; x < 300; x += 1) ::SetPixelV(back.Dc(), x, y, RGB(x & 0xFF, y, 77));
    CDC dcBack;
    dcBack.Attach(back.Dc());
    EXPECT_EQ(0u, b.SetBkFromDC(&dcBack));  // not transparent yet: ignored
    EXPECT_FALSE(b.m_dcBackground.m_hDC);
    b.DrawTransparent(FALSE);
    EXPECT_EQ(0u, b.SetBkFromDC(&dcBack));
    dcBack.Detach();
    AfxDeleteTempObjects();  // temporary wrappers go away between the copy and its use

    CCanvas cv(60, 30);
    DrawButtonInto(b, 0, cv);
    EXPECT_COLOR(RGB(10, 5, 77), cv.Pixel(0, 0));
    EXPECT_COLOR(RGB(40, 20, 77), cv.Pixel(30, 15));
    EXPECT_COLOR(RGB(69, 34, 77), cv.Pixel(59, 29));

    // The copy is kept until dropped; dropping it and copying again works as often as asked.
    for (int i = 0; i < 3; i++) {
        b.DrawTransparent(FALSE);
        EXPECT_FALSE(b.m_dcBackground.m_hDC);
        CDC again;
        again.Attach(back.Dc());
        b.SetBkFromDC(&again);
        again.Detach();
        AfxDeleteTempObjects();
    }
    // Clearing to 0 first means the sampled pixel can only have come from the kept copy.
    cv.Fill(0);
    DrawButtonInto(b, 0, cv);
    EXPECT_COLOR(RGB(40, 20, 77), cv.Pixel(30, 15));
    ::SendMessageW(b.m_hWnd, WM_SYSCOLORCHANGE, 0, 0);  // drops the copy too
    // After WM_SYSCOLORCHANGE the saved background DC must have no handle.
    EXPECT_FALSE(b.m_dcBackground.m_hDC);
}

// WM_PRINTCLIENT: the control asks its parent with WM_DRAWITEM, which the parent reflects back.
TEST_F(ButtonSTDraw, PrintClientDrawsThroughTheReflectedDrawItem)
{
    CProbeButtonST b;
    HWND h = Make(b);
    CCanvas cv(60, 30, RGB(1, 2, 3));
    ::SendMessageW(h, WM_PRINTCLIENT, (WPARAM)cv.Dc(), PRF_CLIENT);
    // An idle print shows the Out background. After BM_SETSTATE the pushed state shows the In fill
    // and the shadow at the sunken top-left corner.
    EXPECT_COLOR(kBkOut, cv.Pixel(30, 15));
    b.SendMessage(BM_SETSTATE, TRUE);  // pushed: ODS_SELECTED
    ::SendMessageW(h, WM_PRINTCLIENT, (WPARAM)cv.Dc(), PRF_CLIENT);
    EXPECT_COLOR(kBkIn, cv.Pixel(30, 15));
    EXPECT_COLOR(Sys(COLOR_BTNSHADOW), cv.Pixel(0, 0));
}

TEST_F(ButtonSTDraw, ReflectedCtlColorGivesTheNullBrush)
{
    CProbeButtonST b;
    HWND h = Make(b);
    CCanvas cv(10, 10);
    // WM_CTLCOLORBTN goes to the parent with the button's handle in lParam, and the button's
    // reflected handler must answer with the stock NULL_BRUSH.
    EXPECT_EQ((LRESULT)::GetStockObject(NULL_BRUSH), ::SendMessageW(parent.m_hWnd, WM_CTLCOLORBTN, (WPARAM)cv.Dc(), (LPARAM)h));
}

// A visible parent whose left half is red and right half blue.
class CTwoColourParent : public CWnd {
public:
    // A 300 x 100 popup at (200, 200). Its registered class has no background brush, so only
    // OnEraseBkgnd paints it.
    BOOL Open() { return CreateEx(0, AfxRegisterWndClass(0), L"two", WS_POPUP | WS_VISIBLE, 200, 200, 300, 100, NULL, NULL); }
protected:
    BOOL OnEraseBkgnd(CDC* pDC)
    {
        // The left half, x 0 to 149, is red and the right half, 150 to 299, is blue.
        pDC->FillSolidRect(0, 0, 150, 100, RGB(220, 0, 0));
        pDC->FillSolidRect(150, 0, 150, 100, RGB(0, 0, 220));
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTwoColourParent, CWnd)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// Drawn transparently, the button shows what its parent shows under it (the recording window's
// buttons over its gradient): the red and the blue half, not the button face.
TEST(ButtonSTTransparent, BackgroundComesFromTheParent)
{
    CTwoColourParent parent;
    ASSERT_TRUE(parent.Open());
    parent.UpdateWindow();
    CProbeButtonST b;
    // The button spans x 120 to 180, so it straddles the split at 150.
    HWND h = CreateChildButton(parent, b, 100, BS_PUSHBUTTON, L"", 120, 30, 60, 30);
    ASSERT_TRUE(h != NULL);
    b.DrawTransparent(FALSE);
    // The parent is erased and repainted and the queue is pumped before sampling, so both halves
    // are on screen when the button picks up its background.
    parent.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages();
    CCanvas cv(60, 30, RGB(1, 2, 3));
    DrawButtonInto(b, 0, cv);
    EXPECT_COLOR(RGB(220, 0, 0), cv.Pixel(10, 15));  // parent x 130
    EXPECT_COLOR(RGB(0, 0, 220), cv.Pixel(50, 15));  // parent x 170
    // The inner area, x 6 to 54 and y 6 to 24, must hold no button-face pixel.
    EXPECT_EQ(0, cv.Count(::GetSysColor(COLOR_BTNFACE), 6, 6, 54, 24));
    b.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace
