// CButtonST: subclassing, setters and their result codes, images, tooltip, cursor, menu, URL.
#include "controls_test_util.h"
#include "resource.h"
#include "test_controls_res.h"

namespace {

// Each test gets a fresh parent window from CreateParent. TearDown destroys it, which takes the
// child buttons with it, and AfxDeleteTempObjects then drops any temporary CWnd wrappers left from
// handle lookups.
class ButtonSTSettings : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(parent.CreateParent()); }
    void TearDown() override
    {
        parent.DestroyWindow();
        AfxDeleteTempObjects();
    }
    // Creates the button as a child of the parent at (10,10), 100 by 40. SizeToContent relies on
    // that starting width of 100. Tests that make several buttons pass distinct ids.
    HWND Make(CProbeButtonST& b, DWORD style = BS_PUSHBUTTON, LPCWSTR text = L"", UINT id = 100)
    {
        return CreateChildButton(parent, b, id, style, text, 10, 10, 100, 40);
    }
    CTestParent parent;
};

// OffsetColor moves all three channels by one amount and shrinks that amount so that no channel
// leaves 0..255, which keeps the hue. For (200,100,250) by +30 the step becomes 5, the room left
// in blue, giving (205,105,255). For (10,100,200) by -30 it becomes -10. (255,0,0) by +10 has no
// room at all and stays.
TEST(ButtonSTColors, OffsetColorKeepsHueAndRange)
{
    const struct {
        COLORREF in;
        short offset;
        COLORREF out;
    } cases[] = {
        {RGB(240, 240, 240), 30, RGB(255, 255, 255)},
        {RGB(200, 100, 250), 30, RGB(205, 105, 255)},
        {RGB(10, 100, 200), -30, RGB(0, 90, 190)},
        {RGB(100, 100, 100), -30, RGB(70, 70, 70)},
        {RGB(0, 0, 0), 255, RGB(255, 255, 255)},
        {RGB(255, 0, 0), 10, RGB(255, 0, 0)},
        {RGB(255, 255, 255), -255, RGB(0, 0, 0)},
        {RGB(1, 2, 3), 0, RGB(1, 2, 3)},
    };
    // A fresh button and colour index 0 for each case, so one case cannot leak into the next.
    for (const auto& c : cases) {
        CProbeButtonST b;
        ASSERT_EQ(0u, b.SetColor(0, c.in, FALSE));
        EXPECT_EQ(0u, b.OffsetColor(0, c.offset, FALSE));
        COLORREF got = 0;
        EXPECT_EQ(0u, b.GetColor(0, &got));
        EXPECT_COLOR(c.out, got) << "from " << ColorText(c.in) << " by " << c.offset;
    }
}

// The asserted result codes are 3 for a colour index past 5, 5 for an offset beyond plus or minus
// 255, 4 for an alignment above 3, 6 for a pressed style above 1, and 0 on success.
TEST(ButtonSTColors, ResultCodes)
{
    CProbeButtonST b;
    COLORREF c = 0;
    EXPECT_EQ(3u, b.SetColor(6, RGB(1, 2, 3), FALSE));
    EXPECT_EQ(3u, b.GetColor(6, &c));
    EXPECT_EQ(3u, b.OffsetColor(6, 10, FALSE));
    EXPECT_EQ(3u, b.OffsetColor(7, 300, FALSE));  // the index is checked first
    EXPECT_EQ(5u, b.OffsetColor(0, 256, FALSE));
    EXPECT_EQ(5u, b.OffsetColor(0, -256, FALSE));
    // Index 5 is the last valid slot and -255 the largest allowed step, so both bounds are
    // inclusive.
    EXPECT_EQ(0u, b.OffsetColor(5, -255, FALSE));
    EXPECT_EQ(4u, b.SetAlign(4, FALSE));
    EXPECT_EQ(0u, b.SetAlign(3, FALSE));
    // Style 1 shifts the pressed content by (0,2) and style 0 by (1,1), as the field checks below
    // show.
    EXPECT_EQ(6u, b.SetPressedStyle(2, FALSE));
    EXPECT_EQ(0u, b.SetPressedStyle(1, FALSE));
    EXPECT_EQ(0, b.m_ptPressedShift.x);
    EXPECT_EQ(2, b.m_ptPressedShift.y);
    EXPECT_EQ(0u, b.SetPressedStyle(0, FALSE));
    EXPECT_EQ(1, b.m_ptPressedShift.x);
    EXPECT_EQ(1, b.m_ptPressedShift.y);
}

// The six slots alternate: even indexes start as COLOR_BTNFACE and odd ones as COLOR_BTNTEXT.
TEST(ButtonSTColors, DefaultsAreTheSystemColours)
{
    CProbeButtonST b;
    for (int i = 0; i < 6; i++)
        EXPECT_COLOR(::GetSysColor(i % 2 ? COLOR_BTNTEXT : COLOR_BTNFACE), b.m_clrColors[i]) << "index " << i;
}

TEST(ButtonSTColors, PixelHelpers)
{
    EXPECT_COLOR(RGB(150, 75, 0), CButtonST::DarkenColor(RGB(200, 100, 1), 0.25));
    EXPECT_COLOR(RGB(200, 100, 1), CButtonST::DarkenColor(RGB(200, 100, 1), 0.0));
    EXPECT_COLOR(RGB(200, 100, 1), CButtonST::DarkenColor(RGB(200, 100, 1), 1.5));
    EXPECT_COLOR(RGB(0, 0, 0), CButtonST::DarkenColor(RGB(200, 100, 1), 1.0));
    // The expected values use the usual 0.299/0.587/0.114 luminance weights and truncate rather
    // than round, so 59.8 must come out as 59.
    EXPECT_EQ(59, CButtonST::GrayLevel(RGB(200, 0, 0)));   // 59.8
    EXPECT_EQ(117, CButtonST::GrayLevel(RGB(0, 200, 0)));  // 117.4
    EXPECT_EQ(255, CButtonST::GrayLevel(RGB(255, 255, 255)));
    EXPECT_EQ(76, CButtonST::GrayLevel(RGB(255, 0, 0)));  // 76.245
}

// Style of the template control -> check-box mode and default flag; the type becomes owner-draw.
TEST_F(ButtonSTSettings, SubclassingReadsTheStyleFirst)
{
    // Check-box mode follows the BS_CHECKBOX bit inside the type rather than the exact type, so
    // BS_AUTORADIOBUTTON, which lacks that bit, gives FALSE. Only BS_DEFPUSHBUTTON sets the
    // default flag.
    const struct {
        DWORD style;
        BOOL checkbox;
        BOOL def;
    } cases[] = {
        {BS_PUSHBUTTON, FALSE, FALSE},
        {BS_DEFPUSHBUTTON, FALSE, TRUE},
        {BS_CHECKBOX, TRUE, FALSE},
        {BS_AUTOCHECKBOX, TRUE, FALSE},
        {BS_AUTORADIOBUTTON, FALSE, FALSE},
        {BS_OWNERDRAW, TRUE, FALSE},  // the owner-draw type has the check-box bit
        {BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_MULTILINE, TRUE, FALSE},
    };
    // Each case gets its own control id.
    UINT id = 100;
    for (const auto& c : cases) {
        CProbeButtonST b;
        HWND h = Make(b, c.style | WS_TABSTOP, L"x", id++);
        ASSERT_TRUE(h);
        EXPECT_EQ(c.checkbox, b.m_bCheckBoxMode) << std::hex << c.style;
        EXPECT_EQ(c.def, b.m_bDefault) << std::hex << c.style;
        DWORD style = (DWORD)::GetWindowLongW(h, GWL_STYLE);
        EXPECT_EQ((DWORD)BS_OWNERDRAW, style & BS_TYPEMASK);
        // After subclassing, the type bits must read BS_OWNERDRAW. The other low-word button
        // styles, such as BS_PUSHLIKE and BS_MULTILINE, stay as created; 0xFFF0 keeps only those
        // low-word bits outside the type mask.
        EXPECT_EQ(c.style & ~(DWORD)BS_TYPEMASK, style & 0xFFF0 & ~(DWORD)BS_TYPEMASK);
        EXPECT_TRUE(style & WS_TABSTOP);
        b.DestroyWindow();
    }
}

// The child is created with plain CreateWindowEx under id 106 and then attached through
// DDX_Control in the load direction (FALSE), the path a dialog's data exchange takes. Subclassing
// must read the template's style on this path too.
TEST_F(ButtonSTSettings, DataExchangeSubclassesTheTemplateControl)
{
    HWND h = ::CreateWindowExW(0, L"BUTTON", L"慢镜播放", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 80, 30, parent.m_hWnd,
                               (HMENU)(UINT_PTR)106, NULL, NULL);
    ASSERT_TRUE(h);
    CProbeButtonST b;
    CDataExchange dx(&parent, FALSE);
    DDX_Control(&dx, 106, b);
    EXPECT_EQ(h, b.m_hWnd);
    EXPECT_TRUE(b.m_bCheckBoxMode);
    EXPECT_EQ((DWORD)BS_OWNERDRAW, (DWORD)::GetWindowLongW(h, GWL_STYLE) & BS_TYPEMASK);
}

TEST_F(ButtonSTSettings, SetStyleTracksTheDefaultFlagAndStaysOwnerDrawn)
{
    CProbeButtonST b;
    HWND h = Make(b, BS_PUSHBUTTON);
    EXPECT_FALSE(b.GetDefault());
    // WM_GETDLGCODE is how the dialog manager learns the default state, so its answer has to
    // switch together with GetDefault.
    EXPECT_TRUE(::SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON);
    ::SendMessageW(h, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    // BM_SETSTYLE with BS_DEFPUSHBUTTON sets the flag, while the stored type stays owner-draw so
    // the button still paints itself.
    EXPECT_TRUE(b.GetDefault());
    EXPECT_TRUE(::SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    EXPECT_EQ((DWORD)BS_OWNERDRAW, (DWORD)::GetWindowLongW(h, GWL_STYLE) & BS_TYPEMASK);
    ::SendMessageW(h, BM_SETSTYLE, BS_CHECKBOX, TRUE);  // other types leave the flag
    EXPECT_TRUE(b.GetDefault());
    ::SendMessageW(h, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    // Going back to BS_PUSHBUTTON clears the flag again.
    EXPECT_FALSE(b.GetDefault());
    EXPECT_EQ((DWORD)BS_OWNERDRAW, (DWORD)::GetWindowLongW(h, GWL_STYLE) & BS_TYPEMASK);
}

// A push-style button ignores SetCheck and reports 0. In check-box mode, SetCheck(5) reads back as
// 1, BM_SETCHECK returns 0, BST_INDETERMINATE reads back as 1, and BM_SETCHECK with 7 reads back
// as 0.
TEST_F(ButtonSTSettings, CheckStateOnlyInCheckBoxMode)
{
    CProbeButtonST push, check;
    Make(push, BS_PUSHBUTTON, L"", 100);
    HWND hCheck = Make(check, BS_AUTOCHECKBOX, L"", 101);
    push.SetCheck(1, FALSE);
    EXPECT_EQ(0, push.GetCheck());
    check.SetCheck(5, FALSE);
    EXPECT_EQ(1, check.GetCheck());
    EXPECT_EQ(0, ::SendMessageW(hCheck, BM_SETCHECK, BST_UNCHECKED, 0));
    EXPECT_EQ(0, ::SendMessageW(hCheck, BM_GETCHECK, 0, 0));
    ::SendMessageW(hCheck, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(1, ::SendMessageW(hCheck, BM_GETCHECK, 0, 0));
    ::SendMessageW(hCheck, BM_SETCHECK, 7, 0);
    EXPECT_EQ(0, check.GetCheck());
}

// IDI_START loads at its resource size of 24 by 24, and the second slot stays empty when its id is
// 0. A second id fills slot 1 at that icon's own size, 32 wide here. An explicit 16 by 16 forces
// both images to that size.
TEST_F(ButtonSTSettings, IconsFromTheResources)
{
    CProbeButtonST b;
    Make(b);
    EXPECT_EQ(0u, b.SetIcon(IDI_START, 0));
    ASSERT_TRUE(b.m_icons[0].hIcon);
    EXPECT_EQ(24u, b.m_icons[0].dwWidth);
    EXPECT_EQ(24u, b.m_icons[0].dwHeight);
    EXPECT_FALSE(b.m_icons[1].hIcon);

    EXPECT_EQ(0u, b.SetIcon(IDI_SLOW_PAUSE, IDI_SLOW_PLAY));
    EXPECT_TRUE(b.m_icons[0].hIcon && b.m_icons[1].hIcon);
    EXPECT_EQ(32u, b.m_icons[1].dwWidth);

    EXPECT_EQ(0u, b.SetIcon(IDI_ADD_CAPTION, 16, 16, (UINT)-2, 0, 0));
    EXPECT_EQ(16u, b.m_icons[0].dwWidth);
    EXPECT_TRUE(b.m_icons[1].hIcon);  // the grey copy
    EXPECT_EQ(16u, b.m_icons[1].dwWidth);
}

// 8888 serves as an id with no resource. A failed load returns 1 and empties the slots, even of an
// icon loaded just before. When the second id fails after the first loaded, neither slot is kept.
// Bitmaps behave the same way, and so do handles that are not real icons or bitmaps.
TEST_F(ButtonSTSettings, IconIdThatFailsToLoadReportsItAndLeavesNoImage)
{
    CProbeButtonST b;
    Make(b);
    ASSERT_EQ(0u, b.SetIcon(IDI_START, 0));
    EXPECT_EQ(1u, b.SetIcon(8888, 0));
    EXPECT_FALSE(b.m_icons[0].hIcon);
    ASSERT_EQ(0u, b.SetIcon(IDI_START, 0));
    EXPECT_EQ(1u, b.SetIcon(IDI_START, 8888));
    EXPECT_FALSE(b.m_icons[0].hIcon);
    EXPECT_FALSE(b.m_icons[1].hIcon);
    EXPECT_EQ(1u, b.SetBitmaps(8888, RGB(255, 0, 255)));
    EXPECT_FALSE(b.m_bitmaps[0].hBitmap);
    EXPECT_EQ(1u, b.SetBitmaps(IDB_CLOSE, RGB(255, 0, 255), 8888, 0));
    EXPECT_FALSE(b.m_bitmaps[0].hBitmap);
    EXPECT_EQ(1u, b.SetIcon((HICON)(INT_PTR)0x5678, NULL));  // not an icon
    EXPECT_FALSE(b.m_icons[0].hIcon);
    EXPECT_EQ(1u, b.SetBitmaps((HBITMAP)(INT_PTR)0x5678, 0));
    EXPECT_FALSE(b.m_bitmaps[0].hBitmap);
    EXPECT_EQ(0u, b.SetIcon(0u, 0u));  // id 0: no image, no failure
}

// Setting bitmaps clears both icons and setting an icon clears both bitmaps, so only one kind of
// image is held at a time. Each bitmap gets a mask built from its transparent colour
// RGB(255,0,255).
TEST_F(ButtonSTSettings, IconsAndBitmapsExcludeEachOther)
{
    CProbeButtonST b;
    Make(b);
    ASSERT_EQ(0u, b.SetIcon(IDI_START, IDI_STOP));
    ASSERT_EQ(0u, b.SetBitmaps(IDB_CLOSE, RGB(255, 0, 255), IDB_CLOSE_HOVER, RGB(255, 0, 255)));
    EXPECT_FALSE(b.m_icons[0].hIcon);
    EXPECT_FALSE(b.m_icons[1].hIcon);
    EXPECT_EQ(24u, b.m_bitmaps[0].dwWidth);
    EXPECT_EQ(20u, b.m_bitmaps[0].dwHeight);
    EXPECT_TRUE(b.m_bitmaps[0].hMask && b.m_bitmaps[1].hMask);
    ASSERT_EQ(0u, b.SetIcon(IDI_START, 0));
    EXPECT_FALSE(b.m_bitmaps[0].hBitmap);
    EXPECT_FALSE(b.m_bitmaps[1].hBitmap);
}

// With no image, SizeToContent leaves both the width of 100 and the default image margin of 3
// alone. With an image, the window takes exactly the image's size (24 by 20 for the bitmap, 32 by
// 32 for the icon) and both margins drop to 0.
TEST_F(ButtonSTSettings, SizeToContent)
{
    CProbeButtonST b;
    Make(b);
    b.SizeToContent();  // no image: nothing changes
    CRect rc;
    b.GetWindowRect(&rc);
    EXPECT_EQ(100, rc.Width());
    EXPECT_EQ(3, b.m_ptImageMargin.x);
    ASSERT_EQ(0u, b.SetBitmaps(IDB_CLOSE, RGB(255, 0, 255)));
    b.SizeToContent();
    b.GetWindowRect(&rc);
    EXPECT_EQ(24, rc.Width());
    EXPECT_EQ(20, rc.Height());
    EXPECT_EQ(0, b.m_ptImageMargin.x);
    EXPECT_EQ(0, b.m_ptImageMargin.y);
    ASSERT_EQ(0u, b.SetIcon(IDI_REVERSE, 0));
    b.SizeToContent();
    b.GetWindowRect(&rc);
    EXPECT_EQ(32, rc.Width());
    EXPECT_EQ(32, rc.Height());
}

// The 399-character input keeps only its first 259 characters, and the memcmp checks that they are
// the start of the input. A NULL URL leaves an empty string.
TEST_F(ButtonSTSettings, UrlIsCutTo259Characters)
{
    CProbeButtonST b;
    WCHAR url[400];
    for (int i = 0; i < 399; i++) url[i] = L'a' + i % 26;
    url[399] = 0;
    EXPECT_EQ(0u, b.SetURL(url));
    EXPECT_EQ(259, lstrlenW(b.m_szURL));
    EXPECT_EQ(0, memcmp(url, b.m_szURL, 259 * sizeof(WCHAR)));
    EXPECT_EQ(0u, b.SetURL(L"https://example.invalid/x"));
    EXPECT_EQ(std::string("https://example.invalid/x"), U8(b.m_szURL));
    EXPECT_EQ(0u, b.SetURL(NULL));
    EXPECT_EQ(0, b.m_szURL[0]);
}

// A failing cursor id returns 1 and leaves no cursor. The arrow is set first, so the check that
// WM_SETCURSOR over the client area returns TRUE and installs the button's own cursor cannot pass
// by chance. Id 0 removes the cursor.
TEST_F(ButtonSTSettings, CursorOfItsOwn)
{
    CProbeButtonST b;
    HWND h = Make(b);
    EXPECT_EQ(1u, b.SetBtnCursor(8888));
    EXPECT_FALSE(b.m_hBtnCursor);
    ASSERT_EQ(0u, b.SetBtnCursor(IDC_TEST_CURSOR));
    ASSERT_TRUE(b.m_hBtnCursor);
    ::SetCursor(::LoadCursorW(NULL, (LPCWSTR)IDC_ARROW));
    EXPECT_EQ(TRUE, ::SendMessageW(h, WM_SETCURSOR, (WPARAM)h, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(b.m_hBtnCursor, ::GetCursor());
    EXPECT_EQ(0u, b.SetBtnCursor(0));
    EXPECT_FALSE(b.m_hBtnCursor);
}

// A failing menu id returns 1 and also drops the menu loaded before it. Id 0 with no owner returns
// 0 and leaves no menu.
TEST_F(ButtonSTSettings, MenuLoadAndFailure)
{
    CProbeButtonST b;
    Make(b);
    EXPECT_EQ(0u, b.SetMenu(IDM_TEST_MENU, parent.m_hWnd));
    EXPECT_TRUE(b.HasMenu());
    EXPECT_EQ(1u, b.SetMenu(8888, parent.m_hWnd));
    EXPECT_FALSE(b.HasMenu());
    EXPECT_EQ(0u, b.SetMenu(0, NULL));
    EXPECT_FALSE(b.HasMenu());
}

// The button's tooltip tool is registered under id 1, so the text is read back from that tool.
CString TipText(CProbeButtonST& b)
{
    CString s;
    b.m_tooltip.GetText(s, &b, 1);
    return s;
}

// NULL text and a missing string resource both leave the tooltip uncreated. The first real text
// creates it with one tool and a maximum width of 400; a maximum width is what lets the newline in
// IDS_TEST_TIP break the line.
TEST_F(ButtonSTSettings, TooltipTextAndLineBreaks)
{
    CProbeButtonST b;
    Make(b);
    b.SetTooltipText((LPCWSTR)NULL);
    EXPECT_FALSE(b.m_tooltip.m_hWnd);
    b.SetTooltipText(8888u);  // a missing string does nothing
    EXPECT_FALSE(b.m_tooltip.m_hWnd);

    b.SetTooltipText(L"增加一条字幕");
    ASSERT_TRUE(b.m_tooltip.m_hWnd);
    EXPECT_EQ(1, b.m_tooltip.GetToolCount());
    EXPECT_EQ(400, b.m_tooltip.GetMaxTipWidth());
    EXPECT_EQ(U8(L"增加一条字幕"), U8(TipText(b)));

    b.SetTooltipText((UINT)IDS_TEST_TIP, FALSE);
    EXPECT_EQ(1, b.m_tooltip.GetToolCount());  // the one tool gets the new text
    EXPECT_EQ(std::string("line one\nline two"), U8(TipText(b)));
}

// EnableBalloonTooltip returns 0 before any tooltip exists. The balloon style appears once
// SetTooltipText creates the window.
TEST_F(ButtonSTSettings, BalloonStyleTakesEffectWhenTheTooltipIsCreated)
{
    CProbeButtonST b;
    Make(b);
    EXPECT_EQ(0u, b.EnableBalloonTooltip());
    b.SetTooltipText(L"tip");
    ASSERT_TRUE(b.m_tooltip.m_hWnd);
    EXPECT_TRUE(b.m_tooltip.GetStyle() & TTS_BALLOON);
}

// PreTranslateMessage rewrites a double click into WM_LBUTTONDOWN in place and returns FALSE, so
// the message is still dispatched and a quick second click acts as another press. It also creates
// the tooltip on first use, with the width of 400 but no tool.
TEST_F(ButtonSTSettings, PreTranslateCreatesTheTooltipAndTurnsDoubleClicksIntoClicks)
{
    CProbeButtonST b;
    HWND h = Make(b);
    MSG msg;
    ZeroMemory(&msg, sizeof(msg));
    msg.hwnd = h;
    msg.message = WM_LBUTTONDBLCLK;
    msg.lParam = MAKELPARAM(5, 5);
    EXPECT_FALSE(b.PreTranslateMessage(&msg));
    EXPECT_EQ((UINT)WM_LBUTTONDOWN, msg.message);
    ASSERT_TRUE(b.m_tooltip.m_hWnd);
    EXPECT_EQ(0, b.m_tooltip.GetToolCount());  // created, no tool yet
    EXPECT_EQ(400, b.m_tooltip.GetMaxTipWidth());
}

// WM_SYSCOLORCHANGE puts every slot back to its system default, including slot 0, which had been
// moved by OffsetColor.
TEST_F(ButtonSTSettings, SystemColourChangeResetsEveryColour)
{
    CProbeButtonST b;
    HWND h = Make(b);
    for (BYTE i = 0; i < 6; i++) b.SetColor(i, RGB(65, 111, 181), FALSE);
    b.OffsetColor(0, 30, FALSE);
    ::SendMessageW(h, WM_SYSCOLORCHANGE, 0, 0);
    for (int i = 0; i < 6; i++)
        EXPECT_COLOR(::GetSysColor(i % 2 ? COLOR_BTNTEXT : COLOR_BTNFACE), b.m_clrColors[i]) << "index " << i;
}

}  // namespace
