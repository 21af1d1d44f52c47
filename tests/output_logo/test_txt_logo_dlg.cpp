/*
 * Tests of the text-logo settings dialog: each test sets the stored logo settings in theApp, runs
 * a CScripted dialog whose m_script lambda acts on it while it is open, then checks what the
 * controls showed and what theApp holds. SetUp gives every test the same starting settings, and
 * tests that loop over cases reset them or change single fields before each dialog. Changes are
 * expected to reach theApp as they happen, Esc to restore the opening values and the close box to
 * keep them. The preview tests paint DrawPreview off screen and compare the pixels.
 */
#include "win_gtest.h"
#include "logo_test_util.h"
#include "TxtLogoSettingDlg.h"
#include "LogoPreview.h"
#include "TovrelApp.h"
#include "Pump.h"
#include "FontFaces.h"

namespace {

typedef CScripted<CTxtLogoSettingDlg> CTextDlg;

// Every control whose enabled state follows the IDC_LOGO_ENABLE switch; the switch itself is left
// out because the test clicks it while the settings are off.
const int kSettingIds[] = {IDC_TXTLOGO_COLOR, IDC_TXTLOGO_BKCOLOR, IDC_LOGO_CORNER,
                           IDC_TXTLOGO_SIZE,  IDC_TXTLOGO_FONT,    IDC_TXTLOGO_TEXT,
                           IDC_TXTLOGO_BK,    IDC_TXTLOGO_BOLD,    IDC_TXTLOGO_ITALIC};

class TxtLogoDlgTest : public ::testing::Test {
protected:
    // The background is on and blue, the colour the corner test looks for in the painted preview.
    void SetUp() override
    {
        theApp.m_bTxtLogo = 1;
        theApp.m_nTxtLogoPos = 0;
        lstrcpynW(theApp.m_szLogoText, L"Mirelant", 32);
        lstrcpynW(theApp.m_szLogoFontName, L"Arial", 32);
        theApp.m_nLogoFontSize = 12;
        theApp.m_clrLogo = RGB(255, 255, 255);
        theApp.m_clrLogoBk = RGB(0, 0, 255);
        theApp.m_bLogoBk = 1;
        theApp.m_bLogoBold = 0;
        theApp.m_bLogoItalic = 0;
    }
};

TEST_F(TxtLogoDlgTest, StoredSizeSelectsTheFirstItemBeginningWithIt)
{
    struct Case {
        int size;
        const char* shown;
    } cases[] = {{1, "10"}, {9, "8"}, {14, "14"}, {18, "18"}, {8, "8"}, {100, "8"}};
    for (const Case& c : cases) {
        theApp.m_nLogoFontSize = c.size;
        CTextDlg dlg;
        CString shown;
        // The text must be read inside the script, while the dialog still exists; shown is
        // captured by reference so it survives Run.
        dlg.m_script = [&](CTextDlg& d) { d.GetDlgItemText(IDC_TXTLOGO_SIZE, shown); };
        dlg.Run();
        EXPECT_EQ(c.shown, U8(shown)) << c.size;
    }
}

TEST_F(TxtLogoDlgTest, FaceListNamesEachFamilyOnceInOrder)
{
    const std::vector<CString> families = TrueTypeFamilies();
    ASSERT_GT(families.size(), 3u);
    // More enumerated faces than families means some family appears more than once, so the list
    // passes only if duplicates are dropped.
    ASSERT_GT(EnumeratedTrueTypeFaces().size(), families.size());
    CTextDlg dlg;
    std::vector<CString> items;
    dlg.m_script = [&](CTextDlg& d) { items = ComboItems(::GetDlgItem(d.m_hWnd, IDC_TXTLOGO_FONT)); };
    dlg.Run();
    ASSERT_EQ(families.size(), items.size());
    for (size_t i = 0; i < items.size(); i++) EXPECT_EQ(U8(families[i]), U8(items[i])) << i;
}

TEST_F(TxtLogoDlgTest, EnterInTheTextStoresItTrimmedToThirtyAndDoesNotClose)
{
    CTextDlg dlg;
    bool open = false;
    dlg.m_script = [&](CTextDlg& d) {
        HWND edit = ::GetDlgItem(d.m_hWnd, IDC_TXTLOGO_TEXT);
        ::SetFocus(edit);
        // Three leading and two trailing spaces around 40 characters: trimming leaves 40, and only
        // the first 30, up to "J", are expected to be stored.
        d.SetDlgItemText(IDC_TXTLOGO_TEXT, L"   0123456789abcdefghijABCDEFGHIJklmnopqrst  ");
        d.PostKey(edit, VK_RETURN);
        // The posted key is handled only once messages are pumped, so Ended is checked after the
        // pump.
        PumpFor(150);
        open = !d.Ended();
    };
    // The script leaves the dialog open, and Run is expected to return IDABORT for that, not an
    // end code from Enter.
    EXPECT_EQ(IDABORT, dlg.Run());
    EXPECT_TRUE(open);
    EXPECT_EQ("0123456789abcdefghijABCDEFGHIJ", U8(theApp.m_szLogoText));
}

TEST_F(TxtLogoDlgTest, SettingsAreDisabledWhileTheSwitchIsOff)
{
    theApp.m_bTxtLogo = 0;
    CTextDlg dlg;
    dlg.m_script = [&](CTextDlg& d) {
        for (int id : kSettingIds) EXPECT_FALSE(d.Enabled(id)) << id;
        d.Click(IDC_LOGO_ENABLE);
        // The click reaches theApp through the message loop, so the test waits up to 2000 ms
        // before checking the controls.
        ASSERT_TRUE(PumpUntil([] { return theApp.m_bTxtLogo == 1; }, 2000));
        for (int id : kSettingIds) EXPECT_TRUE(d.Enabled(id)) << id;
        d.Click(IDC_LOGO_ENABLE);
        ASSERT_TRUE(PumpUntil([] { return theApp.m_bTxtLogo == 0; }, 2000));
        for (int id : kSettingIds) EXPECT_FALSE(d.Enabled(id)) << id;
    };
    dlg.Run();
}

// Every setting the dialog holds, to compare them as the dialog opened and after it.
struct TextSettings {
    BYTE on, bk, bold, italic;
    int corner, size;
    COLORREF text, back;
    std::string words, face;
    // Strings go through U8 so that the snapshot compares text by value and is unaffected by later
    // writes to theApp's buffers.
    static TextSettings Now()
    {
        return {theApp.m_bTxtLogo,  theApp.m_bLogoBk,  theApp.m_bLogoBold,      theApp.m_bLogoItalic,
                theApp.m_nTxtLogoPos, theApp.m_nLogoFontSize, theApp.m_clrLogo, theApp.m_clrLogoBk,
                U8(theApp.m_szLogoText), U8(theApp.m_szLogoFontName)};
    }
    bool operator==(const TextSettings& o) const
    {
        return on == o.on && bk == o.bk && bold == o.bold && italic == o.italic && corner == o.corner &&
               size == o.size && text == o.text && back == o.back && words == o.words && face == o.face;
    }
};

// Esc leaves every setting as it was when the dialog opened, also those stored as they changed;
// the close box keeps the changes.
TEST_F(TxtLogoDlgTest, EscRestoresEverySettingAndTheCloseBoxKeepsThem)
{
    // Pass 0 ends with Esc and pass 1 with the close box; SetUp is called again so both passes
    // start from the same settings.
    for (int close = 0; close < 2; close++) {
        SCOPED_TRACE(close);
        SetUp();
        const TextSettings opened = TextSettings::Now();
        // Starting equal to opened means a script that fails before its snapshot leaves changed
        // unchanged, and the checks below fail.
        TextSettings changed = opened;
        CTextDlg dlg;
        dlg.m_script = [&](CTextDlg& d) {
            HWND edit = ::GetDlgItem(d.m_hWnd, IDC_TXTLOGO_TEXT);
            ::SetFocus(edit);
            d.SetDlgItemText(IDC_TXTLOGO_TEXT, L" typed ");
            d.PostKey(edit, VK_RETURN);  // stores the text
            PumpUntil([] { return U8(theApp.m_szLogoText) == "typed"; }, 2000);
            d.Select(IDC_LOGO_CORNER, 2);
            // Size item 5 is expected to be 18.
            d.Select(IDC_TXTLOGO_SIZE, 5);
            // a face other than the stored one
            int other = 0;
            const int count = d.m_cbFont.GetCount();
            for (CString face; other < count; other++) {
                d.m_cbFont.GetLBText(other, face);
                if (face != theApp.m_szLogoFontName) break;
            }
            d.Select(IDC_TXTLOGO_FONT, other);
            for (int id : {IDC_TXTLOGO_BOLD, IDC_TXTLOGO_ITALIC, IDC_TXTLOGO_BK}) {
                // CheckDlgButton sends no BN_CLICKED, so the notification is sent by hand; from
                // SetUp's values this turns bold and italic on and the background off.
                d.CheckDlgButton(id, d.IsDlgButtonChecked(id) ? BST_UNCHECKED : BST_CHECKED);
                d.Command(id, BN_CLICKED);
            }
            // The colour reaches the dialog by a posted message, hence the wait for both colours
            // below.
            d.m_btnTextColor.SetColor(RGB(1, 2, 3), TRUE);
            d.m_btnBkColor.SetColor(RGB(4, 5, 6), TRUE);
            PumpUntil([] { return theApp.m_clrLogo == RGB(1, 2, 3) && theApp.m_clrLogoBk == RGB(4, 5, 6); }, 2000);
            // The switch is turned off last so that changed.on records it as 0.
            d.Click(IDC_LOGO_ENABLE);
            PumpUntil([] { return theApp.m_bTxtLogo == 0; }, 2000);
            changed = TextSettings::Now();
            if (close) d.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            else d.PostKey(d.m_hWnd, VK_ESCAPE);
            PumpUntil([&] { return d.Ended(); }, 2000);
        };
        EXPECT_EQ(IDCANCEL, dlg.Run());
        // every setting did change while the dialog was open
        EXPECT_EQ(0, changed.on);
        EXPECT_EQ("typed", changed.words);
        EXPECT_EQ(2, changed.corner);
        EXPECT_EQ(18, changed.size);
        EXPECT_NE(opened.face, changed.face);
        EXPECT_TRUE(changed.bold && changed.italic && !changed.bk);
        EXPECT_EQ(RGB(1, 2, 3), changed.text);
        EXPECT_EQ(RGB(4, 5, 6), changed.back);
        // Esc must bring back every opening value, including those already stored while the dialog
        // was open; the close box must keep them all.
        EXPECT_TRUE(TextSettings::Now() == (close ? changed : opened));
    }
}

TEST_F(TxtLogoDlgTest, ChangesAreStoredAsTheyHappen)
{
    CTextDlg dlg;
    // The script never closes the dialog, so the values checked after Run are those stored while
    // it was open.
    dlg.m_script = [&](CTextDlg& d) {
        d.Select(IDC_LOGO_CORNER, 3);
        d.Select(IDC_TXTLOGO_SIZE, 5);
        d.CheckDlgButton(IDC_TXTLOGO_BOLD, BST_CHECKED);
        d.Command(IDC_TXTLOGO_BOLD, BN_CLICKED);
        d.CheckDlgButton(IDC_TXTLOGO_BK, BST_UNCHECKED);
        d.Command(IDC_TXTLOGO_BK, BN_CLICKED);
        d.m_btnTextColor.SetColor(RGB(1, 2, 3), TRUE);  // told to the dialog by a posted message
        PumpUntil([] { return theApp.m_clrLogo == RGB(1, 2, 3); }, 2000);
    };
    dlg.Run();
    EXPECT_EQ(3, theApp.m_nTxtLogoPos);
    EXPECT_EQ(18, theApp.m_nLogoFontSize);
    EXPECT_EQ(1, theApp.m_bLogoBold);
    EXPECT_EQ(0, theApp.m_bLogoBk);
    EXPECT_EQ(RGB(1, 2, 3), theApp.m_clrLogo);
}

// The background box of the text sits in the chosen corner of the preview.
TEST_F(TxtLogoDlgTest, PreviewPutsTheTextBoxInTheCorner)
{
    CTextDlg dlg;
    std::vector<CRect> boxes;
    CRect area;
    dlg.m_script = [&](CTextDlg& d) {
        area = LogoPreviewRect(&d);
        for (int corner = 0; corner < 4; corner++) {
            d.Select(IDC_LOGO_CORNER, corner);
            // PaintedBox is given the background colour SetUp stores, and the box it returns is
            // where that colour was painted.
            boxes.push_back(PaintedBox(area.Width(), area.Height(), RGB(0, 0, 255),
                                       [&](CDC* dc, int W, int H) { d.DrawPreview(dc, W, H); }));
        }
    };
    dlg.Run();
    ASSERT_EQ(4u, boxes.size());
    int W = area.Width(), H = area.Height();
    CSize s = boxes[0].Size();
    EXPECT_GT(s.cx, 20);
    EXPECT_GT(s.cy, 8);
    // Corners 0 to 3 are top-left, bottom-left, top-right and bottom-right, flush with the edges:
    // with W of 200 and a box 60 wide, the right corners start at x 140.
    CPoint want[4] = {CPoint(0, 0), CPoint(0, H - s.cy), CPoint(W - s.cx, 0), CPoint(W - s.cx, H - s.cy)};
    for (int i = 0; i < 4; i++) EXPECT_EQ(want[i], boxes[i].TopLeft()) << "corner " << i;
}

// Chinese in any face of the font list, bold or not, draws glyphs on the preview, not the
// face's missing-glyph boxes: a Latin face takes the Chinese it lacks from the CJK font it is
// linked to.
TEST_F(TxtLogoDlgTest, PreviewDrawsChineseInEveryFaceOfTheList)
{
    const CString chinese = L"\x81EA\x5B9A\x4E49\x6C34\x5370\x6587\x5B57";  // 自定义水印文字
    const CString boxes = MissingGlyphText(chinese);
    // Background off and black text on white, so only the drawn glyphs change pixels.
    theApp.m_bLogoBk = 0;
    theApp.m_clrLogo = RGB(0, 0, 0);
    theApp.m_nLogoFontSize = 18;
    CTextDlg dlg;
    std::vector<CString> faces;
    std::vector<std::string> shownAsBoxes;
    dlg.m_script = [&](CTextDlg& d) {
        faces = ComboItems(::GetDlgItem(d.m_hWnd, IDC_TXTLOGO_FONT));
        const CRect area = LogoPreviewRect(&d);
        auto draw = [&](const CString& text) {
            // At most 30 characters are copied, within the 32 the other copies allow.
            lstrcpynW(theApp.m_szLogoText, text, 31);
            CClientDC screen(NULL);
            CDC mem;
            mem.CreateCompatibleDC(&screen);
            CBitmap bmp;
            bmp.CreateCompatibleBitmap(&screen, area.Width(), area.Height());
            CBitmap* old = mem.SelectObject(&bmp);
            mem.FillSolidRect(0, 0, area.Width(), area.Height(), RGB(255, 255, 255));
            d.DrawPreview(&mem, area.Width(), area.Height());
            std::vector<COLORREF> pixels = ReadPixels(mem.GetSafeHdc(), CRect(CPoint(0, 0), area.Size()));
            mem.SelectObject(old);
            return pixels;
        };
        for (int i = 0; i < (int)faces.size(); i++) {
            d.Select(IDC_TXTLOGO_FONT, i);
            for (BOOL bold : {FALSE, TRUE}) {
                d.CheckDlgButton(IDC_TXTLOGO_BOLD, bold ? BST_CHECKED : BST_UNCHECKED);
                d.Command(IDC_TXTLOGO_BOLD, BN_CLICKED);
                // Fewer than 150 pixels differing from the missing-glyph drawing counts the face
                // as drawing boxes.
                if (DifferentPixels(draw(chinese), draw(boxes)) < 150)
                    shownAsBoxes.push_back(U8(faces[i]) + (bold ? " bold" : ""));
            }
        }
    };
    dlg.Run();
    ASSERT_GT(faces.size(), 3u);
    // Comparing with an empty list makes a failure print the faces that drew boxes.
    EXPECT_EQ(std::vector<std::string>(), shownAsBoxes);
}

}  // namespace
