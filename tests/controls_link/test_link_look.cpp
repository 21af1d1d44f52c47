// Look of the link statics: defaults, subclassing, size to text, fonts, colours, cursor.
#include <math.h>
#include <stdlib.h>
#include "link_fixture.h"

namespace {

// The defaults test shows blue as the link colour, purple as the visited colour and red as the
// hover colour.
const COLORREF kBlue = RGB(0, 0, 238);
const COLORREF kPurple = RGB(85, 26, 139);
const COLORREF kRed = RGB(255, 0, 0);

// Extent of a text in the dialog font with underline, as the control measures itself.
CSize UnderlinedExtent(LPCWSTR lpszText)
{
    LOGFONTW lf;
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfUnderline = TRUE;
    HFONT hFont = ::CreateFontIndirectW(&lf);
    // Measured on the screen DC, which is where the controls measure their text.
    HDC hdc = ::GetDC(NULL);
    HGDIOBJ old = ::SelectObject(hdc, hFont);
    SIZE sz = {0, 0};
    ::GetTextExtentPoint32W(hdc, lpszText, lstrlenW(lpszText), &sz);
    ::SelectObject(hdc, old);
    ::ReleaseDC(NULL, hdc);
    ::DeleteObject(hFont);
    return sz;
}

CString WindowText(HWND h)
{
    // Text beyond 255 characters is cut off, which is enough for these labels.
    WCHAR buf[256] = {0};
    ::GetWindowTextW(h, buf, 256);
    return buf;
}

}  // namespace

TEST(LinkDefaults, BothClassesStartAsDescribed)
{
    // Checked before any window exists. The button uses blue for every state, and both classes
    // start with timer id 100.
    TestHyperLink link;
    EXPECT_EQ(kBlue, link.GetLinkColor());
    EXPECT_EQ(kPurple, link.GetVisitedColor());
    EXPECT_EQ(kRed, link.GetHoverColor());
    TestLinkButton button;
    EXPECT_EQ(kBlue, button.GetLinkColor());
    EXPECT_EQ(kBlue, button.GetVisitedColor());
    EXPECT_EQ(kBlue, button.GetHoverColor());
    EXPECT_EQ(0u, button.m_nClickMessage);
    // Both controls share the CLinkStatic getters, so one loop checks the common defaults.
    CLinkStatic* both[] = {&link, &button};
    for (CLinkStatic* p : both) {
        EXPECT_FALSE(p->GetVisited());
        EXPECT_EQ(-1, p->GetUnderline());
        EXPECT_TRUE(p->GetAutoSize());
        EXPECT_EQ(NULL, p->GetLinkCursor());
    }
    EXPECT_EQ(100u, link.m_nTimerId);
    EXPECT_EQ(100u, button.m_nTimerId);
    EXPECT_TRUE(link.GetURL().IsEmpty());
    EXPECT_TRUE(button.GetLinkText().IsEmpty());
    EXPECT_EQ(1213, UM_SAVE_AS);
}

TEST(LinkSubclass, ReportsClicksHasFontsHandCursorAndTooltip)
{
    CLinkHost host;
    TestHyperLink link;
    link.SetURL(L"http://example.com/");
    ASSERT_TRUE(host.AddStatic(link, L"Example", SS_LEFT, CRect(10, 10, 300, 60)));
    // The static was created without SS_NOTIFY. Subclassing adds it so clicks reach the parent.
    EXPECT_TRUE(link.GetStyle() & SS_NOTIFY);

    LOGFONTW gui;
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui);
    LOGFONTW normal, under;
    link.m_fontNormal.GetLogFont(&normal);
    link.m_fontUnderline.GetLogFont(&under);
    EXPECT_EQ(gui.lfHeight, normal.lfHeight);
    EXPECT_EQ(U8(gui.lfFaceName), U8(normal.lfFaceName));
    EXPECT_FALSE(normal.lfUnderline);
    EXPECT_TRUE(under.lfUnderline);
    EXPECT_EQ(U8(gui.lfFaceName), U8(under.lfFaceName));

    // The cursor is the system hand after subclassing, with no cursor set before.
    EXPECT_EQ(::LoadCursorW(NULL, (LPCWSTR)IDC_HAND), link.GetLinkCursor());
    EXPECT_NE(nullptr, link.GetLinkCursor());

    ASSERT_TRUE(link.m_tipCtrl.GetSafeHwnd());
    EXPECT_EQ(1, link.m_tipCtrl.GetToolCount());
    CString tip;
    link.m_tipCtrl.GetText(tip, &link, 1);
    EXPECT_EQ("http://example.com/", U8(tip));
    // Changing the URL after subclassing also changes the tooltip text.
    link.SetURL(L"http://other.example/");
    link.m_tipCtrl.GetText(tip, &link, 1);
    EXPECT_EQ("http://other.example/", U8(tip));
    EXPECT_EQ("Example", U8(WindowText(link.m_hWnd)));  // SetURL leaves the text alone
}

TEST(LinkSubclass, WindowTextAndStoredStringFillEachOther)
{
    struct Case {
        const WCHAR* stored;
        const WCHAR* text;
        const char* storedAfter;
        const char* textAfter;
    } cases[] = {
        {L"", L"Support", "Support", "Support"},
        {L"http://example.com/", L"", "http://example.com/", "http://example.com/"},
        {L"http://example.com/", L"Site", "http://example.com/", "Site"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.stored) + " / " + U8(c.text));
        CLinkHost host;
        TestHyperLink link;
        link.SetURL(c.stored);
        host.AddStatic(link, c.text, SS_LEFT, CRect(10, 10, 300, 60));
        EXPECT_EQ(c.storedAfter, U8(link.GetURL()));
        EXPECT_EQ(c.textAfter, U8(WindowText(link.m_hWnd)));
        CString tip;
        link.m_tipCtrl.GetText(tip, &link, 1);
        EXPECT_EQ(c.storedAfter, U8(tip));

        TestLinkButton button;
        button.SetLinkText(c.stored);
        host.AddStatic(button, c.text, SS_LEFT, CRect(10, 100, 300, 150), 1002);
        EXPECT_EQ(c.storedAfter, U8(button.GetLinkText()));
        EXPECT_EQ(c.textAfter, U8(WindowText(button.m_hWnd)));
    }
}

TEST(LinkSize, FitsTheTextKeepingTheAlignedEdge)
{
    const WCHAR kText[] = L"Visit the web site";
    CSize ext = UnderlinedExtent(kText);
    // WS_BORDER adds one border on each side, so the width and height grow by twice SM_CXBORDER.
    const int b = 2 * ::GetSystemMetrics(SM_CXBORDER);
    struct Case {
        DWORD style;
        int border;
        const char* name;
    } cases[] = {
        {SS_LEFT, 0, "left"},
        {SS_LEFT | WS_BORDER, b, "left with border"},
        {SS_CENTER, 0, "center"},
        {SS_RIGHT, 0, "right"},
        {SS_RIGHT | WS_BORDER, b, "right with border"},
        {SS_LEFT | SS_CENTERIMAGE, 0, "centre image"},
        {SS_CENTER | SS_CENTERIMAGE, 0, "centre both"},
    };
    // A centred control keeps left + right = 340. For example, width 100 gives 120 to 220. With
    // SS_CENTERIMAGE, top + bottom stays 120.
    const CRect rcFrom(20, 30, 320, 90);  // centre (170, 60)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLinkHost host;
        CHyperLink link;
        ASSERT_TRUE(host.AddStatic(link, kText, c.style, rcFrom));
        CRect rc = host.ChildRect(link);
        const int cx = ext.cx + c.border, cy = ext.cy + c.border;
        // SS_TYPEMASK isolates the alignment, so SS_LEFT | SS_CENTERIMAGE falls to the left-edge
        // branch.
        DWORD type = c.style & SS_TYPEMASK;
        if (type == SS_CENTER) {
            // NEAR by 1 because an odd difference in width cannot be split evenly around the
            // centre.
            EXPECT_NEAR(cx, rc.Width(), 1);
            EXPECT_NEAR(340, rc.left + rc.right, 1);
        } else if (type == SS_RIGHT) {
            EXPECT_EQ(cx, rc.Width());
            EXPECT_EQ(320, rc.right);
        } else {
            EXPECT_EQ(cx, rc.Width());
            EXPECT_EQ(20, rc.left);
        }
        if (c.style & SS_CENTERIMAGE) {
            EXPECT_NEAR(cy, rc.Height(), 1);
            EXPECT_NEAR(120, rc.top + rc.bottom, 1);
        } else {
            EXPECT_EQ(cy, rc.Height());
            EXPECT_EQ(30, rc.top);
        }
    }
}

TEST(LinkSize, AutoSizeOffKeepsTheRectAndTurningItOnFits)
{
    CLinkHost host;
    CLinkButton button;
    button.SetAutoSize(FALSE);
    ASSERT_TRUE(host.AddStatic(button, L"Save as", SS_LEFT, CRect(20, 30, 320, 90)));
    // With auto size off, the created rect stays as it is.
    EXPECT_EQ(CRect(20, 30, 320, 90), host.ChildRect(button));
    button.SetAutoSize(TRUE);
    CSize ext = UnderlinedExtent(L"Save as");
    // Turning auto size on refits at once and keeps the top-left corner.
    EXPECT_EQ(CRect(20, 30, 20 + ext.cx, 30 + ext.cy), host.ChildRect(button));
}

TEST(LinkSize, SetLinkTextRefitsToTheWindowTextWithoutChangingIt)
{
    CLinkHost host;
    CLinkButton button;
    ASSERT_TRUE(host.AddStatic(button, L"Save", SS_LEFT, CRect(20, 30, 320, 90)));
    ::SetWindowTextW(button.m_hWnd, L"Save the animation as");
    button.SetLinkText(L"stored");
    EXPECT_EQ("Save the animation as", U8(WindowText(button.m_hWnd)));
    EXPECT_EQ("stored", U8(button.GetLinkText()));
    // The width follows the window text, not the stored string.
    EXPECT_EQ(UnderlinedExtent(L"Save the animation as").cx, host.ChildRect(button).Width());
}

TEST(LinkFont, UnderlineModesChooseTheFont)
{
    CLinkHost host;
    TestHyperLink link;
    // Set before subclassing, but subclassing resets it to -1, in which the resting font has no
    // underline.
    link.SetUnderline(1);  // replaced by -1 when subclassed
    ASSERT_TRUE(host.AddStatic(link, L"Example link", SS_LEFT, CRect(10, 10, 300, 60)));
    EXPECT_EQ(-1, link.GetUnderline());
    EXPECT_FALSE(WindowFont(link.m_hWnd).lfUnderline);

    link.SetUnderline(1);
    EXPECT_EQ(1, link.GetUnderline());
    EXPECT_EQ((HFONT)link.m_fontUnderline, (HFONT)link.SendMessage(WM_GETFONT));
    CPainted under = PaintControl(link.m_hWnd);
    // The underline draws one blue run across at least 80 percent of the width. For a width of
    // 100, that is at least 80 pixels.
    EXPECT_GE(under.LongestRun(kBlue), under.w * 8 / 10);

    link.SetUnderline(0);
    EXPECT_EQ((HFONT)link.m_fontNormal, (HFONT)link.SendMessage(WM_GETFONT));
    CPainted plain = PaintControl(link.m_hWnd);
    EXPECT_GT(plain.Count(kBlue), 0);
    // Plain text has blue glyph pixels, but no run of half the width.
    EXPECT_LT(plain.LongestRun(kBlue), plain.w / 2);
}

TEST(LinkColour, TextColourFollowsTheState)
{
    struct Case {
        const char* name;
        bool button;
        bool aboutBox;  // the about box's blue links
        BOOL over;
        BOOL visited;
        COLORREF expected;
    } cases[] = {
        {"link", false, false, FALSE, FALSE, kBlue},
        {"visited", false, false, FALSE, TRUE, kPurple},
        {"hover", false, false, TRUE, FALSE, kRed},
        {"hover wins over visited", false, false, TRUE, TRUE, kRed},
        {"button", true, false, FALSE, FALSE, kBlue},
        {"button visited", true, false, FALSE, TRUE, kBlue},
        {"button hover", true, false, TRUE, FALSE, kBlue},
        {"about box", false, true, FALSE, FALSE, RGB(0, 0, 255)},
        {"about box visited", false, true, FALSE, TRUE, RGB(0, 0, 255)},
        {"about box hover", false, true, TRUE, TRUE, RGB(0, 0, 255)},
    };
    // CtlColor is called directly on unattached objects, so a memory DC is enough to read the
    // colours it sets.
    HDC hdc = ::CreateCompatibleDC(NULL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHyperLink link;
        TestLinkButton button;
        if (c.aboutBox) link.SetColors(RGB(0, 0, 255), RGB(0, 0, 255), RGB(0, 0, 255));
        ::SetTextColor(hdc, RGB(1, 2, 3));
        ::SetBkMode(hdc, OPAQUE);
        HBRUSH hbr;
        if (c.button) {
            button.m_bOver = c.over;
            button.SetVisited(c.visited);
            hbr = button.CtlColor(CDC::FromHandle(hdc), CTLCOLOR_STATIC);
        } else {
            link.m_bOver = c.over;
            link.SetVisited(c.visited);
            hbr = link.CtlColor(CDC::FromHandle(hdc), CTLCOLOR_STATIC);
        }
        EXPECT_EQ(c.expected, ::GetTextColor(hdc));
        EXPECT_EQ(TRANSPARENT, ::GetBkMode(hdc));
        EXPECT_EQ((HBRUSH)::GetStockObject(NULL_BRUSH), hbr);
    }
    ::DeleteDC(hdc);
}

TEST(LinkColour, HoverColourMinusOneIsTheHighlightColour)
{
    CHyperLink link;
    link.SetColors(RGB(1, 2, 3), RGB(4, 5, 6));
    EXPECT_EQ(RGB(1, 2, 3), link.GetLinkColor());
    EXPECT_EQ(RGB(4, 5, 6), link.GetVisitedColor());
    // With the hover colour left out of SetColors, the hover colour reports the system highlight
    // colour.
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), link.GetHoverColor());
    link.SetColors(RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
    EXPECT_EQ(RGB(7, 8, 9), link.GetHoverColor());
}

// p lies between colours a and b: one blend factor for all three channels, within rounding.
bool IsBlendOf(COLORREF p, COLORREF a, COLORREF b)
{
    const int pc[3] = {GetRValue(p), GetGValue(p), GetBValue(p)};
    const int ac[3] = {GetRValue(a), GetGValue(a), GetBValue(a)};
    const int bc[3] = {GetRValue(b), GetGValue(b), GetBValue(b)};
    // For example, with a face of (240,240,240) and blue (0,0,238), channels 0 and 1 tie at 240.
    // The strict > keeps channel 0.
    int best = 0;  // the channel where a and b differ most sets the factor
    for (int i = 1; i < 3; i++)
        if (abs(bc[i] - ac[i]) > abs(bc[best] - ac[best])) best = i;
    // When a and b are equal in their widest channel, they are equal in all channels, and only an
    // exact match passes.
    if (bc[best] == ac[best]) return p == a;
    // A pixel with red 120 between 240 and 0 gives t = 0.5. The checks then expect green near 120
    // and blue near 239.
    const double t = (double)(pc[best] - ac[best]) / (bc[best] - ac[best]);
    // t may stray 0.02 past either end, for rounding in the smoothed edges.
    if (t < -0.02 || t > 1.02) return false;
    for (int i = 0; i < 3; i++)
        if (fabs(ac[i] + t * (bc[i] - ac[i]) - pc[i]) > 6) return false;
    return true;
}

TEST(LinkColour, PaintsTextOfTheStateOnTheButtonFace)
{
    CLinkHost host;
    TestHyperLink link;
    ASSERT_TRUE(host.AddStatic(link, L"Example link", SS_LEFT, CRect(10, 10, 300, 60)));
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);

    CPainted fresh = PaintControl(link.m_hWnd);
    // More than 20 blue pixels show the text was drawn in the link colour and in no other state
    // colour.
    EXPECT_GT(fresh.Count(kBlue), 20);
    EXPECT_EQ(0, fresh.Count(kPurple) + fresh.Count(kRed));
    // Nothing else: every pixel is the face, the link colour or (smoothed glyph edges) a blend of the two.
    int others = 0;
    for (COLORREF p : fresh.px) others += !IsBlendOf(p, face, kBlue);
    EXPECT_EQ(0, others);

    link.SetVisited(TRUE);
    CPainted visited = PaintControl(link.m_hWnd);
    // The visited paint turns the same glyph pixels purple, so the counts match exactly.
    EXPECT_EQ(fresh.Count(kBlue), visited.Count(kPurple));
    EXPECT_EQ(0, visited.Count(kBlue));

    link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    CPainted over = PaintControl(link.m_hWnd);
    // The hover font's underline adds red pixels beyond the glyphs and one long red run.
    EXPECT_GT(over.Count(kRed), fresh.Count(kBlue));  // the underline adds to the glyphs
    EXPECT_EQ(0, over.Count(kPurple));
    EXPECT_GE(over.LongestRun(kRed), over.w * 8 / 10);
}

TEST(LinkCursor, SetCursorShowsTheLinkCursor)
{
    CLinkHost host;
    TestLinkButton button;
    ASSERT_TRUE(host.AddStatic(button, L"Save as", SS_LEFT, CRect(10, 10, 300, 60)));
    const HCURSOR hHand = ::LoadCursorW(NULL, (LPCWSTR)IDC_HAND);
    const HCURSOR hCross = ::LoadCursorW(NULL, (LPCWSTR)IDC_CROSS);
    // HTCLIENT goes in the low word and the triggering mouse message in the high word, as
    // WM_SETCURSOR carries them.
    const LPARAM lHit = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);

    ::SetCursor(::LoadCursorW(NULL, (LPCWSTR)IDC_ARROW));
    EXPECT_EQ(TRUE, button.SendMessage(WM_SETCURSOR, (WPARAM)button.m_hWnd, lHit));
    EXPECT_EQ(hHand, ::GetCursor());

    button.SetLinkCursor(hCross);
    EXPECT_EQ(hCross, button.GetLinkCursor());
    EXPECT_EQ(TRUE, button.SendMessage(WM_SETCURSOR, (WPARAM)button.m_hWnd, lHit));
    EXPECT_EQ(hCross, ::GetCursor());

    // NULL brings back the hand, which GetLinkCursor then reports.
    button.SetLinkCursor(NULL);  // back to the hand
    EXPECT_EQ(hHand, button.GetLinkCursor());
}
