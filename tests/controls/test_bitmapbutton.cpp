// CMyBitmapButton: loading (also scaled), the bitmap choice and the mouse states.
#include "controls_test_util.h"
#include "resource.h"
#include "test_controls_res.h"
#include "ximage.h"

namespace {

// Fixture for the CMyBitmapButton tests: SetUp makes a fresh parent for each test, and TearDown
// destroys it and then frees MFC's temporary wrapper objects so none of them outlive the windows
// they wrapped.
class BitmapButton : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(parent.CreateParent()); }
    void TearDown() override
    {
        parent.DestroyWindow();
        AfxDeleteTempObjects();
    }
    // Creates an owner-drawn child at (10, 10) sized 16 x 13, a size no test bitmap has, so
    // WindowSize shows whether LoadBitmaps resized the window and whether a failed load left it
    // alone.
    HWND Make(CProbeBitmapButton& b, UINT id = 100)
    {
        return CreateChildButton(parent, b, id, BS_OWNERDRAW, L"O", 10, 10, 16, 13);
    }
    // Outer size taken from the window rectangle, which LoadBitmaps is expected to set to the
    // bitmap's size.
    CSize WindowSize(CWnd& w)
    {
        CRect rc;
        w.GetWindowRect(&rc);
        return rc.Size();
    }
    CTestParent parent;
};

// The BITMAP is zeroed first, so a CBitmap with no handle, where GetBitmap fails, reads as 0 x 0
// rather than as stack garbage.
CSize BitmapSize(CBitmap& bmp)
{
    BITMAP bm;
    ZeroMemory(&bm, sizeof(bm));
    bmp.GetBitmap(&bm);
    return CSize(bm.bmWidth, bm.bmHeight);
}

// Checks the MFC runtime-class chain: the probe must report CMyBitmapButton, must have CButton as
// a base, and must carry that class name.
TEST_F(BitmapButton, DeclaredDynamic)
{
    CProbeBitmapButton b;
    EXPECT_TRUE(b.IsKindOf(RUNTIME_CLASS(CMyBitmapButton)));
    EXPECT_TRUE(b.IsKindOf(RUNTIME_CLASS(CButton)));
    EXPECT_STREQ("CMyBitmapButton", b.GetRuntimeClass()->m_lpszClassName);
}

// Each case pairs a scale with the size expected from the 24 x 20 close bitmaps: 24 x 1.5 = 36 and
// 20 x 1.5 = 30, 1.25 gives 30 x 25, and 0.5 gives 12 x 10. As a float, 1.0000001f lies just above
// 1.0f, yet it must still give the unscaled size.
TEST_F(BitmapButton, ScaledSizes)
{
    const struct {
        float scale;
        int cx, cy;
    } cases[] = {{1.0f, 24, 20}, {1.0000001f, 24, 20}, {1.5f, 36, 30}, {2.0f, 48, 40}, {1.25f, 30, 25}, {0.5f, 12, 10}};
    UINT id = 100;
    for (const auto& c : cases) {
        CProbeBitmapButton b;
        Make(b, id++);
        EXPECT_TRUE(b.LoadBitmaps(c.scale, IDB_CLOSE, IDB_CLOSE_HOVER, 0, 0, 0, 0)) << c.scale;
        EXPECT_EQ(CSize(c.cx, c.cy), BitmapSize(b.m_bmpNormal)) << c.scale;
        EXPECT_EQ(CSize(c.cx, c.cy), BitmapSize(b.m_bmpHover)) << c.scale;
        EXPECT_EQ(CSize(c.cx, c.cy), WindowSize(b)) << c.scale;
        // A zero id loads nothing for its state, so the disabled bitmap must stay without a
        // handle.
        EXPECT_FALSE(b.m_bmpDisabled.m_hObject);
        b.DestroyWindow();
    }
}

// A scale just above one must reuse the resource bitmap unchanged: every fifth column of every
// third row is compared with a copy loaded directly, so any resampling that alters a pixel shows.
TEST_F(BitmapButton, ScaleOneUsesTheStoredBitmap)
{
    CProbeBitmapButton b;
    Make(b);
    ASSERT_TRUE(b.LoadBitmaps(1.0000001f, IDB_TEST_RED_TOP, 0, 0, 0, 0, 0));
    CBitmap stored;
    ASSERT_TRUE(stored.LoadBitmap(IDB_TEST_RED_TOP));
    for (int y = 0; y < 20; y += 3)
        for (int x = 0; x < 24; x += 5)
            EXPECT_COLOR(BitmapPixel(stored, x, y), BitmapPixel(b.m_bmpNormal, x, y));
}

// LoadScaledBitmap hands back a bare HBITMAP, which the test deletes itself. Scales 1.5, 2 and 3
// give 36 x 30, 48 x 40 and 72 x 60; red must stay in the top rows and blue in the bottom ones,
// which catches a scaled copy that comes out upside down.
TEST_F(BitmapButton, ScaledBitmapKeepsItsTopOnTop)
{
    for (float scale : {1.5f, 2.0f, 3.0f}) {
        HBITMAP hbm = CMyBitmapButton::LoadScaledBitmap(scale, IDB_TEST_RED_TOP);
        ASSERT_TRUE(hbm) << scale;
        BITMAP bm;
        ASSERT_TRUE(::GetObjectW(hbm, sizeof(bm), &bm));
        EXPECT_EQ((int)(24 * scale), bm.bmWidth);
        EXPECT_EQ((int)(20 * scale), bm.bmHeight);
        EXPECT_COLOR(RGB(255, 0, 0), BitmapPixel(hbm, 0, 0)) << scale;
        EXPECT_COLOR(RGB(255, 0, 0), BitmapPixel(hbm, bm.bmWidth - 1, 2)) << scale;
        EXPECT_COLOR(RGB(0, 0, 255), BitmapPixel(hbm, 0, bm.bmHeight - 1)) << scale;
        EXPECT_COLOR(RGB(0, 0, 255), BitmapPixel(hbm, bm.bmWidth / 2, bm.bmHeight - 3)) << scale;
        ::DeleteObject(hbm);
    }
}

// Each scale runs three failures: an id with no bitmap behind it (8888), a bad hover id beside
// good ones, and a resource that does not decode. Each makes LoadBitmaps return FALSE.
TEST_F(BitmapButton, MissingOrUndecodableBitmapsLeaveThatStateEmpty)
{
    for (float scale : {1.0f, 1.5f}) {
        CProbeBitmapButton b;
        Make(b);
        // A failing normal bitmap returns FALSE before anything is resized, so the window keeps
        // the 16 x 13 it was created with.
        EXPECT_FALSE(b.LoadBitmaps(scale, 8888, IDB_CLOSE_HOVER, 0, 0, 0, 0)) << scale;
        EXPECT_FALSE(b.m_bmpNormal.m_hObject);
        EXPECT_FALSE(b.m_bmpHover.m_hObject);  // nothing else is loaded
        EXPECT_EQ(CSize(16, 13), WindowSize(b)) << "size not changed";

        EXPECT_FALSE(b.LoadBitmaps(scale, IDB_CLOSE, 8888, 0, IDB_CLOSE_HOVER, 0, 0)) << scale;
        EXPECT_TRUE(b.m_bmpNormal.m_hObject);
        EXPECT_FALSE(b.m_bmpHover.m_hObject);
        EXPECT_TRUE(b.m_bmpDisabled.m_hObject);  // the rest still loads

        // IDB_TEST_BAD is a resource that exists but is no bitmap; it must fail just as a missing
        // id does, while the normal bitmap still loads.
        EXPECT_FALSE(b.LoadBitmaps(scale, IDB_CLOSE, IDB_TEST_BAD, 0, 0, 0, 0)) << scale;
        EXPECT_TRUE(b.m_bmpNormal.m_hObject);
        EXPECT_FALSE(b.m_bmpHover.m_hObject);
        b.DestroyWindow();
    }
    EXPECT_FALSE(CMyBitmapButton::LoadScaledBitmap(1.5f, IDB_TEST_BAD));
    EXPECT_FALSE(CMyBitmapButton::LoadScaledBitmap(1.5f, 8888));
    // At 0.01 the 24 x 20 bitmap would shrink below one pixel (0.24 x 0.2), so no bitmap can be
    // made.
    EXPECT_FALSE(CMyBitmapButton::LoadScaledBitmap(0.01f, IDB_CLOSE));  // nothing left of it
}

// The overload without a scale takes six ids, must fill all six state bitmaps, and must size the
// window to 24 x 20.
TEST_F(BitmapButton, UnscaledFormLoadsEveryState)
{
    CProbeBitmapButton b;
    Make(b);
    EXPECT_TRUE(b.LoadBitmaps(IDB_OPEN, IDB_OPEN_HOVER, IDB_FRAME, IDB_MINIMIZE, IDB_MINIMIZE_HOVER, IDB_CLOSE));
    EXPECT_TRUE(b.m_bmpNormal.m_hObject && b.m_bmpHover.m_hObject && b.m_bmpChecked.m_hObject &&
                b.m_bmpDisabled.m_hObject && b.m_bmpCheckedHover.m_hObject && b.m_bmpMouseDown.m_hObject);
    EXPECT_EQ(CSize(24, 20), WindowSize(b));
    EXPECT_TRUE(b.LoadBitmaps(IDB_OPEN, 0, 0, 0, 0, 0));  // a new load drops the old bitmaps
    EXPECT_FALSE(b.m_bmpHover.m_hObject);
    EXPECT_FALSE(b.m_bmpMouseDown.m_hObject);
}

// Bitmaps on screens of fewer bits: the conversion writes through GDI and keeps the colours.
TEST_F(BitmapButton, BitmapFromImageOnA16BitScreen)
{
    // Selecting a 16-bit DIB section into a memory DC gives that DC 16-bit pixels, and
    // BitmapFromImage is expected to match them by producing a 16 bpp bitmap from the 24-bit
    // image.
    BITMAPINFO bi;
    ZeroMemory(&bi, sizeof(bi));
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 8;
    bi.bmiHeader.biHeight = 8;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 16;
    void* bits = NULL;
    HDC hdc = ::CreateCompatibleDC(NULL);
    HBITMAP h16 = ::CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = ::SelectObject(hdc, h16);

    CxImage img;
    ASSERT_TRUE(img.Create(37, 11, 24));  // odd width: 3-byte rows would not match 2-byte ones
    // Image rows 6 to 10 are red and rows 0 to 5 are blue. Because image rows count from the
    // bottom, the red rows must end up at the top of the converted bitmap.
    for (long y = 0; y < 11; y++)
        for (long x = 0; x < 37; x++) img.SetPixelColor(x, y, y >= 6 ? RGB(255, 0, 0) : RGB(0, 0, 255));
    CDC dc;
    dc.Attach(hdc);
    HBITMAP hbm = CMyBitmapButton::BitmapFromImage(&dc, &img);
    dc.Detach();
    ASSERT_TRUE(hbm);
    BITMAP bm;
    ASSERT_TRUE(::GetObjectW(hbm, sizeof(bm), &bm));
    EXPECT_EQ(16, bm.bmBitsPixel);
    EXPECT_EQ(37, bm.bmWidth);
    // 16-bit pixels keep only the top five bits of each channel, so 255 reads back as 0xF8; the
    // mask drops the low bits before comparing. Column 36 is the last column of the odd-width row.
    EXPECT_COLOR(RGB(0xF8, 0, 0), BitmapPixel(hbm, 36, 0) & 0xF8F8F8);  // image rows count from the bottom
    EXPECT_COLOR(RGB(0, 0, 0xF8), BitmapPixel(hbm, 36, 10) & 0xF8F8F8);
    ::DeleteObject(hbm);
    ::SelectObject(hdc, old);
    ::DeleteObject(h16);
    ::DeleteDC(hdc);
}

// A 24 x 20 device bitmap of one colour. Attach hands it to a CBitmap member, which deletes it
// when the member is destroyed.
HBITMAP Solid(COLORREF c) { return MakeDeviceBitmap(24, 20, [c](int, int) { return c; }); }

// One distinct colour per state, so the centre pixel alone tells which bitmap was drawn.
const COLORREF kNormal = RGB(10, 10, 10), kHover = RGB(20, 200, 20), kDisabled = RGB(128, 128, 128),
               kDown = RGB(200, 20, 20), kChecked = RGB(20, 20, 200), kCheckedHover = RGB(200, 200, 20);

// Each case gives the bitmaps that exist as bit flags and the button state. Together they fix the
// precedence: disabled, mouse-down, checked-hover, checked, hover, normal, with a state skipped
// when its bitmap is missing. For example, N | H with the mouse down falls back to the hover
// bitmap.
TEST_F(BitmapButton, BitmapChoiceOrder)
{
    enum { N = 1, H = 2, D = 4, M = 8, C = 16, CH = 32, ALL = 63 };
    const struct {
        int loaded;
        BOOL disabled, down, checked, hover;
        COLORREF shown;
    } cases[] = {
        {ALL, FALSE, FALSE, FALSE, FALSE, kNormal},
        {ALL, FALSE, FALSE, FALSE, TRUE, kHover},
        {ALL, TRUE, TRUE, TRUE, TRUE, kDisabled},
        {ALL, FALSE, TRUE, TRUE, TRUE, kDown},
        {ALL, FALSE, FALSE, TRUE, TRUE, kCheckedHover},
        {ALL, FALSE, FALSE, TRUE, FALSE, kChecked},
        {ALL & ~CH, FALSE, FALSE, TRUE, TRUE, kChecked},
        {ALL & ~C, FALSE, FALSE, TRUE, TRUE, kHover},  // no checked bitmap: the checked look is skipped
        {N | H, TRUE, FALSE, FALSE, TRUE, kHover},      // no disabled bitmap
        {N | H, FALSE, TRUE, FALSE, TRUE, kHover},      // no mouse-down bitmap: stays on the hover one
        {N, FALSE, TRUE, TRUE, TRUE, kNormal},
        {0, FALSE, FALSE, FALSE, FALSE, RGB(1, 2, 3)},  // nothing loaded: nothing drawn
    };
    for (const auto& c : cases) {
        CProbeBitmapButton b;
        Make(b);
        if (c.loaded & N) b.m_bmpNormal.Attach(Solid(kNormal));
        if (c.loaded & H) b.m_bmpHover.Attach(Solid(kHover));
        if (c.loaded & D) b.m_bmpDisabled.Attach(Solid(kDisabled));
        if (c.loaded & M) b.m_bmpMouseDown.Attach(Solid(kDown));
        if (c.loaded & C) b.m_bmpChecked.Attach(Solid(kChecked));
        if (c.loaded & CH) b.m_bmpCheckedHover.Attach(Solid(kCheckedHover));
        // The state flags are written straight into the probe's members instead of being driven by
        // mouse messages, so each case gets exactly the combination in its row.
        b.m_bMouseDown = (BYTE)c.down;
        b.m_bChecked = (BYTE)c.checked;
        b.m_bHover = (BYTE)c.hover;
        // The canvas starts as RGB(1, 2, 3), a colour no state bitmap uses, so the case with
        // nothing loaded can show that nothing was drawn.
        CCanvas cv(24, 20, RGB(1, 2, 3));
        // The button's own pressed and focus states play no part.
        DrawButtonInto(b, (c.disabled ? ODS_DISABLED : 0) | ODS_SELECTED | ODS_FOCUS, cv);
        // (12, 10) is the centre of the 24 x 20 canvas.
        EXPECT_COLOR(c.shown, cv.Pixel(12, 10)) << "loaded " << c.loaded << " disabled " << c.disabled << " down "
                                                 << c.down << " checked " << c.checked << " hover " << c.hover;
        b.DestroyWindow();
    }
}

TEST_F(BitmapButton, LeftButtonDownShowsTheMouseDownBitmapUntilReleased)
{
    CProbeBitmapButton b;
    // The button is 16 x 13 but the bitmaps are 24 x 20; the test samples pixel (1, 1), which lies
    // inside both.
    HWND h = Make(b);
    b.m_bmpNormal.Attach(Solid(kNormal));
    b.m_bmpHover.Attach(Solid(kHover));
    b.m_bmpMouseDown.Attach(Solid(kDown));
    b.m_bHover = TRUE;
    CCanvas cv(24, 20);
    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    // The down message alone must set the flag, and with it the drawing must switch from the hover
    // bitmap to the mouse-down one.
    EXPECT_TRUE(b.m_bMouseDown);
    DrawButtonInto(b, 0, cv);
    EXPECT_COLOR(kDown, cv.Pixel(1, 1));
    ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    ::ReleaseCapture();
    // The up message clears the flag. The capture release before it only makes sure later tests do
    // not start with the pointer captured by this button.
    EXPECT_FALSE(b.m_bMouseDown);
    DrawButtonInto(b, 0, cv);
    EXPECT_COLOR(kHover, cv.Pixel(1, 1));
}

// Each of the three messages must clear both hover and mouse-down. WM_ACTIVATE ends hover only
// with WA_INACTIVE in wParam; the other messages get 0.
TEST_F(BitmapButton, HoverEndsOnLeaveFocusLossAndDeactivation)
{
    for (UINT msg : {(UINT)WM_MOUSELEAVE, (UINT)WM_KILLFOCUS, (UINT)WM_ACTIVATE}) {
        CProbeBitmapButton b;
        HWND h = Make(b);
        b.m_bHover = TRUE;
        b.m_bMouseDown = TRUE;
        ::SendMessageW(h, msg, msg == WM_ACTIVATE ? WA_INACTIVE : 0, 0);
        EXPECT_FALSE(b.m_bHover) << msg;
        EXPECT_FALSE(b.m_bMouseDown) << msg;
        b.DestroyWindow();
    }
}

// MK_LBUTTON in wParam means the left button was already down when the pointer came in, as in a
// drag from elsewhere, and that must not start hover.
TEST_F(BitmapButton, MovingInWithTheLeftButtonHeldDoesNotHover)
{
    CProbeBitmapButton b;
    HWND h = Make(b);
    ::SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_FALSE(b.m_bHover);
}

// Needs a visible parent and the real cursor on the button, because hover is expected to come with
// a leave request made through _TrackMouseEvent, which TME_QUERY then reads back for this window.
TEST(BitmapButtonOnScreen, HoverFollowsThePointer)
{
    CTestParent parent;
    ASSERT_TRUE(parent.CreateParent(TRUE));
    parent.UpdateWindow();
    CProbeBitmapButton b;
    HWND h = CreateChildButton(parent, b, 100, BS_OWNERDRAW, L"O", 10, 10, 24, 20);
    CRect rc;
    b.GetWindowRect(&rc);
    ::SetCursorPos(rc.left + 5, rc.top + 5);
    ::SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(b.m_bHover);
    TRACKMOUSEEVENT tme;
    ZeroMemory(&tme, sizeof(tme));
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_QUERY;
    ASSERT_TRUE(::_TrackMouseEvent(&tme));
    EXPECT_EQ(h, tme.hwndTrack);
    EXPECT_TRUE(tme.dwFlags & TME_LEAVE);
    ::SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(200, 150));  // the pointer over the parent
    EXPECT_FALSE(b.m_bHover);
    // This test has no fixture, so it destroys its parent and frees the temporary objects itself.
    parent.DestroyWindow();
    AfxDeleteTempObjects();
}

}  // namespace
