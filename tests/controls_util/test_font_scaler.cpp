/*
 * Tests for CDialogFontScaler, which reads a dialog template's font from the module's resources,
 * creates that font for a given pixel density, and re-places the dialog and its controls in the
 * new dialog base units. Restore puts the old font back. The tests run real dialogs from test
 * resources and check font fields, pixel rectangles worked out from the base units, and the
 * behaviour on missing controls, unknown templates, repeated calls and destroyed windows.
 * Hand-built templates in memory also exercise the template parsers for both the extended and
 * plain formats.
 */
#include "win_gtest.h"
#include "DialogFontScaler.h"
#include "test_scaler_res.h"
#include <vector>

namespace {

// Dialog procedure that handles nothing, so the dialog shows only what the template and the scaler
// did.
INT_PTR CALLBACK NoProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

HWND MakeDialog(int id)
{
    HWND h = CreateDialogParamW(GetModuleHandleW(NULL), MAKEINTRESOURCEW(id), NULL, NoProc, 0);
    // Shown without activation so the test windows do not take focus.
    if (h) ShowWindow(h, SW_SHOWNA);
    return h;
}

LOGFONTW FontOf(HFONT h)
{
    LOGFONTW lf = {};
    GetObjectW(h, sizeof(lf), &lf);
    return lf;
}

RECT ChildRect(HWND hDlg, int id)
{
    RECT r;
    HWND c = GetDlgItem(hDlg, id);
    GetWindowRect(c, &r);
    // Maps both corners from screen to dialog client coordinates.
    MapWindowPoints(NULL, hDlg, (POINT*)&r, 2);
    return r;
}

// Rounds half up for the positive values used here, matching how the rectangles are expected to be
// scaled.
int Round(double v) { return (int)(v + 0.5); }

TEST(FontScaler, FontHeightFromTheTemplateAtTwoDensities)
{
    struct Case {
        double ppi;
        int height;
    } cases[] = {{96, -11}, {144, -16}, {72, -8}};
    for (const Case& c : cases) {
        HWND h = MakeDialog(IDD_TEST_SCALED);
        ASSERT_NE(h, nullptr);
        CDialogFontScaler s;
        s.Scale(GetModuleHandleW(NULL), h, IDD_TEST_SCALED, c.ppi);
        ASSERT_EQ(s.m_hDlg, h);
        LOGFONTW lf = FontOf(s.m_hScaledFont);
        EXPECT_EQ(lf.lfHeight, c.height) << c.ppi;
        EXPECT_EQ(lstrcmpW(lf.lfFaceName, L"MS Shell Dlg"), 0);
        EXPECT_EQ(lf.lfWeight, 400);
        // Controls are given the scaled font as well, not just the dialog.
        EXPECT_EQ((HFONT)SendMessageW(GetDlgItem(h, IDC_TEST_B), WM_GETFONT, 0, 0), s.m_hScaledFont);
        s.Restore();
        DestroyWindow(h);
    }
}

TEST(FontScaler, ControlsAndDialogMoveToTheNewBaseUnits)
{
    HWND h = MakeDialog(IDD_TEST_SCALED);
    ASSERT_NE(h, nullptr);
    HFONT hOld = (HFONT)SendMessageW(h, WM_GETFONT, 0, 0);
    CDialogFontScaler s;
    s.Scale(GetModuleHandleW(NULL), h, IDD_TEST_SCALED, 192);
    int bx, by;
    HDC dc = GetDC(h);
    CDialogFontScaler::GetBaseUnits(dc, s.m_hScaledFont, bx, by);
    ReleaseDC(h, dc);
    ASSERT_GT(bx, 0);
    RECT c = ChildRect(h, IDC_TEST_C);
    // Dialog units convert as x × bx / 4 and y × by / 8. Control C sits at (13, 51) and is 101 × 9
    // units.
    EXPECT_EQ(c.left, Round(13 * bx / 4.0));
    EXPECT_EQ(c.top, Round(51 * by / 8.0));
    EXPECT_EQ(c.right - c.left, Round(101 * bx / 4.0));
    EXPECT_EQ(c.bottom - c.top, Round(9 * by / 8.0));
    RECT client;
    GetClientRect(h, &client);
    // The client area is also resized, to 200 × 100 dialog units.
    EXPECT_EQ(client.right, Round(200 * bx / 4.0));
    EXPECT_EQ(client.bottom, Round(100 * by / 8.0));

    s.Restore();
    // Restore gives the original font back to the dialog and to every control, then clears both
    // fields.
    EXPECT_EQ((HFONT)SendMessageW(h, WM_GETFONT, 0, 0), hOld);
    EXPECT_EQ((HFONT)SendMessageW(GetDlgItem(h, IDC_TEST_A), WM_GETFONT, 0, 0), hOld);
    EXPECT_EQ(s.m_hDlg, nullptr);
    EXPECT_EQ(s.m_hScaledFont, nullptr);
    // positions stay as scaled
    EXPECT_EQ(ChildRect(h, IDC_TEST_C).left, c.left);
    s.Restore();  // twice: nothing
    DestroyWindow(h);
}

TEST(FontScaler, TemplateWithoutFontUsesTahoma)
{
    HWND h = MakeDialog(IDD_TEST_NOFONT);
    ASSERT_NE(h, nullptr);
    CDialogFontScaler s;
    s.Scale(GetModuleHandleW(NULL), h, IDD_TEST_NOFONT, 96);
    LOGFONTW lf = FontOf(s.m_hScaledFont);
    EXPECT_EQ(lstrcmpW(lf.lfFaceName, L"Tahoma"), 0);
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfItalic, 0);
    s.Restore();
    DestroyWindow(h);
}

TEST(FontScaler, MissingControlStopsThePlacing)
{
    HWND h = MakeDialog(IDD_TEST_SCALED);
    ASSERT_NE(h, nullptr);
    // Control B is destroyed before scaling, so C's position is taken before anything moves.
    RECT before = ChildRect(h, IDC_TEST_C);
    DestroyWindow(GetDlgItem(h, IDC_TEST_B));
    CDialogFontScaler s;
    s.Scale(GetModuleHandleW(NULL), h, IDD_TEST_SCALED, 192);
    int bx, by;
    HDC dc = GetDC(h);
    CDialogFontScaler::GetBaseUnits(dc, s.m_hScaledFont, bx, by);
    ReleaseDC(h, dc);
    RECT a = ChildRect(h, IDC_TEST_A);
    // A comes before the missing control, so it is still placed at 10 dialog units.
    EXPECT_EQ(a.left, Round(10 * bx / 4.0));
    RECT c = ChildRect(h, IDC_TEST_C);
    // Placing stops at the missing control, so C, which follows it, keeps its old position.
    EXPECT_EQ(c.left, before.left);
    EXPECT_EQ(c.top, before.top);
    DestroyWindow(h);  // the scaler's destructor restores nothing on a gone window
}

TEST(FontScaler, UnknownTemplateLeavesTheDialogAlone)
{
    HWND h = MakeDialog(IDD_TEST_SCALED);
    ASSERT_NE(h, nullptr);
    HFONT hOld = (HFONT)SendMessageW(h, WM_GETFONT, 0, 0);
    RECT wr0;
    GetWindowRect(h, &wr0);
    CDialogFontScaler s;
    // 31999 names a template that the module does not contain. Scale then leaves every field and
    // the window unchanged.
    s.Scale(GetModuleHandleW(NULL), h, 31999, 192);
    EXPECT_EQ(s.m_hDlg, nullptr);
    EXPECT_EQ(s.m_hScaledFont, nullptr);
    EXPECT_EQ((HFONT)SendMessageW(h, WM_GETFONT, 0, 0), hOld);
    RECT wr1;
    GetWindowRect(h, &wr1);
    EXPECT_TRUE(EqualRect(&wr0, &wr1));
    s.Restore();
    DestroyWindow(h);
}

TEST(FontScaler, SecondScaleAndRestoreAfterTheWindowIsGone)
{
    HWND h = MakeDialog(IDD_TEST_SCALED);
    ASSERT_NE(h, nullptr);
    CDialogFontScaler s;
    s.Scale(GetModuleHandleW(NULL), h, IDD_TEST_SCALED, 144);
    HFONT first = s.m_hScaledFont;
    // A second Scale replaces the first font. 8 × 192 / 72 = 21.3 gives −21.
    s.Scale(GetModuleHandleW(NULL), h, IDD_TEST_SCALED, 192);
    EXPECT_NE(s.m_hScaledFont, nullptr);
    EXPECT_EQ(FontOf(s.m_hScaledFont).lfHeight, -21);
    EXPECT_EQ(GetObjectType(first), 0u);  // the first font was deleted
    EXPECT_EQ((HFONT)SendMessageW(GetDlgItem(h, IDC_TEST_A), WM_GETFONT, 0, 0), s.m_hScaledFont);
    DestroyWindow(h);
    // After the window is gone, Restore only clears the fields, and a second Restore does nothing.
    s.Restore();
    EXPECT_EQ(s.m_hDlg, nullptr);
    s.Restore();
}

// Builds an extended template in memory: header, no menu, no class, title, font, items.
struct TemplateBuilder {
    std::vector<BYTE> b;
    // Little-endian, as the template format is stored.
    void W(WORD w) { b.push_back(w & 0xFF), b.push_back(w >> 8); }
    void D(DWORD d) { W((WORD)d), W((WORD)(d >> 16)); }
    // Writes the string's characters and then its terminating zero.
    void S(const WCHAR* s) { do W(*s); while (*s++); }
    // Pads to a 4-byte boundary, where each item of a template must start.
    void Align() { while (b.size() % 4) b.push_back(0); }
};

TEST(FontScaler, ItemsWithCreationDataAreWalked)
{
    TemplateBuilder t;
    // Extended header: version 1 and signature 0xFFFF, help id, extended style, style with
    // DS_SETFONT, and 3 items.
    t.W(1), t.W(0xFFFF), t.D(0), t.D(0), t.D(DS_SETFONT | WS_POPUP), t.W(3);
    t.W(0), t.W(0), t.W(100), t.W(50);
    t.W(0), t.W(0), t.S(L"T");           // menu, class, title
    // Point size 9, weight 700, then one word holding italic 1 in its low byte and charset 0 in
    // its high byte, then the face name.
    t.W(9), t.W(700), t.W(1), t.S(L"宋体");  // size, weight, italic + charset, face
    // The first item starts at the header's end, rounded up to 4.
    size_t firstItem = (t.b.size() + 3) & ~3u;
    const WORD ids[3] = {11, 12, 13};
    const int extra[3] = {0, 5, 2};
    std::vector<size_t> at;
    for (int i = 0; i < 3; i++) {
        t.Align();
        at.push_back(t.b.size());
        // Help id, extended style, style, then x, y, cx, cy and a DWORD id. This puts the id at
        // byte offset 20.
        t.D(0), t.D(0), t.D(WS_CHILD), t.W(1), t.W(2), t.W(3), t.W(4), t.D(ids[i]);
        t.W(0xFFFF), t.W(0x0080);  // button class ordinal
        t.S(L"abc");
        // Count of creation bytes, followed by that many bytes. For item 2: 38 + 5 = 43 bytes,
        // aligned to 44 for the next item.
        t.W((WORD)extra[i]);
        for (int k = 0; k < extra[i]; k++) t.b.push_back(0xEE);
    }
    const BYTE* p = t.b.data();
    EXPECT_TRUE(CDialogFontScaler::IsExtendedTemplate(p));
    EXPECT_EQ(CDialogFontScaler::GetItemCount(p), 3);
    CDialogFontScaler::TemplateFont f;
    CDialogFontScaler::GetTemplateFont(p, f);
    EXPECT_EQ(f.nPointSize, 9);
    EXPECT_EQ(f.nWeight, 700);
    EXPECT_EQ(f.nItalic, 1);
    EXPECT_FALSE(f.bMenu);
    EXPECT_EQ(lstrcmpW(f.pszFace, L"宋体"), 0);
    const BYTE* item = CDialogFontScaler::GetFirstItem(p);
    EXPECT_EQ(item - p, (ptrdiff_t)firstItem);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(item - p, (ptrdiff_t)at[i]) << i;
        EXPECT_EQ(*(const DWORD*)(item + 20), ids[i]);
        // The walk must skip the creation data to land on each recorded item start.
        item = CDialogFontScaler::GetNextItem(item, TRUE);
    }
}

TEST(FontScaler, PlainTemplateFontAndItems)
{
    TemplateBuilder t;
    // Plain header: style, extended style, 2 items, then position and size.
    t.D(DS_SETFONT | WS_POPUP), t.D(0), t.W(2), t.W(0), t.W(0), t.W(80), t.W(40);
    t.W(0xFFFF), t.W(7);  // a menu by ordinal
    t.W(0), t.S(L"P"), t.W(10), t.S(L"Arial");
    t.Align();
    size_t first = t.b.size();
    // Plain item: style, extended style, position, size and a WORD id.
    t.D(WS_CHILD), t.D(0), t.W(1), t.W(1), t.W(1), t.W(1), t.W(21);
    t.W(0xFFFF), t.W(0x0082), t.W(0), t.W(4), t.W(0xAAAA);  // 4 bytes of data with its count
    t.Align();
    size_t second = t.b.size();
    t.D(WS_CHILD), t.D(0), t.W(1), t.W(1), t.W(1), t.W(1), t.W(22);
    t.W(0xFFFF), t.W(0x0082), t.W(0), t.W(0);
    const BYTE* p = t.b.data();
    EXPECT_FALSE(CDialogFontScaler::IsExtendedTemplate(p));
    EXPECT_EQ(CDialogFontScaler::GetItemCount(p), 2);
    CDialogFontScaler::TemplateFont f;
    CDialogFontScaler::GetTemplateFont(p, f);
    // A menu given by ordinal counts as having a menu.
    EXPECT_TRUE(f.bMenu);
    EXPECT_EQ(f.nPointSize, 10);
    // Plain templates carry no weight, so it reads as 0.
    EXPECT_EQ(f.nWeight, 0);
    EXPECT_EQ(lstrcmpW(f.pszFace, L"Arial"), 0);
    const BYTE* item = CDialogFontScaler::GetFirstItem(p);
    EXPECT_EQ(item - p, (ptrdiff_t)first);
    // The plain count of 4 covers the count word itself plus 2 data bytes, so the item takes 18 +
    // 4 + 2 + 4 = 28 bytes before the second item.
    EXPECT_EQ(CDialogFontScaler::GetNextItem(item, FALSE) - p, (ptrdiff_t)second);
}

}  // namespace
