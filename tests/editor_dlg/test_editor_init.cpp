/*
 * Checks what the editor dialog shows as soon as it opens: the width knob's range and position,
 * the frame strip's slides and where it sits beside the preview, the strip's delay lines at each
 * interface scale, the first selection of the size and face combos, and the order and columns of
 * the caption list. Each test adds frames or captions through the fixture, then calls Open. Tests
 * that loop over cases reset the fixture or destroy the editor between cases, so every case opens
 * a fresh dialog.
 */
#include "editor_fixture.h"
#include "Caption.h"
#include "TovrelApp.h"
#include "FontFaces.h"
#include "GlyphPixels.h"
#include "Slide.h"

namespace {
// Gives the text of the selected item. CB_GETCURSEL returns a negative value when nothing is
// selected, and then the result is an empty string.
CString ComboText(CWnd* pCombo)
{
    CString s;
    int i = (int)pCombo->SendMessage(CB_GETCURSEL);
    if (i >= 0) ((CComboBox*)pCombo)->GetLBText(i, s);
    return s;
}
}  // namespace

TEST_F(EditorTest, KnobRangeAndPositionFollowFrameWidthAndOutputScale)
{
    // The expected position is width times scale, rounded to the nearest whole number: 202 × 0.25
    // = 50.5 gives 51, and 301 / 3 = 100.33 gives 100. The second, narrower frame leaves the
    // maximum at this frame's width.
    struct Case { int width; float scale; int pos; } cases[] = {
        {200, 0.5f, 100}, {202, 0.25f, 51}, {301, 1.0f / 3, 100}, {640, 1.0f, 640}};
    for (const Case& c : cases) {
        AddFrame(c.width, 40);
        AddFrame(30, 30);
        theApp.m_fOutputScale = c.scale;
        Open();
        EXPECT_EQ(50, m_pEditor->m_knobWidth.GetRangeMin()) << c.width;
        EXPECT_EQ(c.width, m_pEditor->m_knobWidth.GetRangeMax()) << c.width;
        EXPECT_EQ(c.pos, m_pEditor->m_knobWidth.GetPos()) << c.width;
        // Resetting the fixture empties the frames, so the next case's AddFrame does not add to
        // this case's frames.
        TearDown();
        SetUp();
    }
}

TEST_F(EditorTest, StripSlidesPointToTheFramesInOrderBesideThePreview)
{
    for (int i = 0; i < 5; i++) AddFrame(60 + i, 40);
    Open();
    XListView* strip = m_pEditor->m_pFrameStrip;
    ASSERT_NE(nullptr, strip);
    ASSERT_EQ(5, strip->m_slides.GetSize());
    // Each slide holds the very frame pointer at its index, not a copy.
    for (int i = 0; i < 5; i++) EXPECT_EQ(Frames()[i], strip->m_slides[i]->m_pFrame) << i;
    CRect client, rcStrip;
    m_pEditor->GetClientRect(&client);
    strip->GetWindowRect(&rcStrip);
    m_pEditor->ScreenToClient(&rcStrip);
    const CRect b5 = ChildRect(IDC_ED_ADD_CAPTION), b7 = ChildRect(IDC_ED_DELETE_FRAMES);
    // The strip takes the whole client height, from the left edge to two pixels short of the
    // add-caption button.
    EXPECT_EQ(CRect(0, 0, b5.left - 2, client.bottom), rcStrip);
    // The preview runs from five pixels left of the add-caption button to the client's right edge.
    // It starts two pixels below the delete-frames button and ends two pixels above the
    // add-caption button.
    EXPECT_EQ(CRect(b5.left - 5, b7.bottom + 2, client.right, b5.top - 2), m_pEditor->m_rcPreview);
    for (int id : {IDC_ED_INSERT_FRAMES, IDC_ED_DELETE_FRAMES, IDC_ED_SLOW_PLAY, IDC_ED_GENERATE})
        EXPECT_TRUE(m_pEditor->GetDlgItem(id)->IsWindowVisible()) << id;
}

// At every interface text size (ExpandFont 1, 2, 3: scale 1, 1.5, 2) the delay line under each
// thumbnail of the editor's strip shows its whole text: the font it is drawn in holds the text
// in the line's width, and the line's ink is that of the text drawn without a bound.
TEST_F(EditorTest, StripDelaysFitTheirLinesAtEveryTextSize)
{
    // From one to four digits, so the widest text is included.
    const int delays[] = {5, 10, 100, 999, 1000};
    const COLORREF paper = RGB(255, 255, 255);
    // Counts every pixel that is not the white paper.
    auto ink = [&](const std::vector<COLORREF>& pixels) {
        int n = 0;
        for (COLORREF c : pixels) n += c != paper;
        return n;
    };
    for (float scale : {1.0f, 1.5f, 2.0f}) {
        SCOPED_TRACE(scale);
        // Set before the frames are added and the editor opens, so the strip lays out at this
        // scale.
        theUIScale = scale;
        for (int d : delays) AddFrame(60, 40)->delay = d;
        Open();
        CRect client;
        m_pEditor->m_pFrameStrip->GetClientRect(&client);
        for (int i = 0; i < (int)(sizeof(delays) / sizeof(delays[0])); i++) {
            CSlide slide;
            slide.m_pFrame = Frames()[i];
            // Lays the slide out at the strip's client width, then draws it on white paper of the
            // height that comes back.
            const int h = slide.Layout(client.Width(), 0);
            WhiteDC item(client.Width(), h);
            slide.Draw(&item.dc, i + 1);
            CString text;
            CRect line;
            // Returns the font height used for the line, and fills in the text and the line's
            // rectangle.
            const int height = slide.DelayLabel(&item.dc, text, line);
            CString want;
            // For example, delay 100 gives "100X0.01 sec". The label may have leading spaces, so
            // they are trimmed before the comparison.
            want.Format(L"%dX0.01 sec", delays[i]);
            CString trimmed(text);
            trimmed.TrimLeft();
            EXPECT_EQ(U8(want), U8(trimmed));
            EXPECT_GE(height, 9) << U8(text);
            CFont font;
            // Draws the same text at the same height on a large white page with no bound, as the
            // reference for full ink.
            CreateStripFont(font, height);
            WhiteDC whole(400, 80);
            whole.dc.SelectObject(&font);
            whole.dc.SetBkMode(TRANSPARENT);
            whole.dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
            EXPECT_LE(whole.dc.GetTextExtent(text).cx, line.Width()) << U8(text);
            whole.dc.TextOut(10, 10, text);
            // The stock font goes back into the DC before the CFont is destroyed at the end of the
            // iteration.
            whole.dc.SelectStockObject(SYSTEM_FONT);
            // the line without the include box beside it
            CRect box(slide.m_rcNumber);
            // The number box plus a one-pixel margin is painted white in the captured line, so the
            // box's ink is not counted.
            box.InflateRect(1, 1);
            std::vector<COLORREF> drawn = ReadPixels(item.dc.GetSafeHdc(), line);
            for (int y = line.top; y < line.bottom; y++)
                for (int x = line.left; x < line.right; x++)
                    if (box.PtInRect(CPoint(x, y))) drawn[(size_t)(y - line.top) * line.Width() + (x - line.left)] = paper;
            // Equal ink means no part of the text was clipped from the line.
            EXPECT_EQ(ink(ReadPixels(whole.dc.GetSafeHdc(), CRect(0, 0, 400, 80))), ink(drawn)) << U8(text);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(EditorTest, SizeComboSelectsTheFirstItemBeginningWithTheDefault)
{
    // The default's digits pick the first item that starts with them: 1 shows "10", 7 shows "72".
    // When no item starts with the digits, as with 9 and 100, "6" is shown.
    struct Case { int size; const char* shown; } cases[] = {
        {12, "12"}, {1, "10"}, {7, "72"}, {3, "36"}, {6, "6"}, {9, "6"}, {100, "6"}};
    AddFrame();
    for (const Case& c : cases) {
        theApp.m_nDefFontSize = c.size;
        Open();
        EXPECT_EQ(c.shown, U8(ComboText(m_pEditor->GetDlgItem(IDC_ED_SIZE)))) << c.size;
        // Only the editor is destroyed, so the one frame stays for the next case.
        m_pEditor->DestroyWindow();
        delete m_pEditor;
        m_pEditor = nullptr;
    }
}

TEST_F(EditorTest, FaceComboHoldsTrueTypeFacesAndFallsBackToTheFirst)
{
    AddFrame();
    // lstrcpynW copies at most 31 characters plus the terminator.
    lstrcpynW(theApp.m_szDefFontName, L"no such face at all", 32);
    Open();
    CComboBox& faces = m_pEditor->m_comboFace;
    ASSERT_GT(faces.GetCount(), 1);
    // A face name that does not exist falls back to the first entry.
    EXPECT_EQ(0, faces.GetCurSel());
    for (int i = 0; i < faces.GetCount(); i++) {
        CString s;
        faces.GetLBText(i, s);
        // No face starting with '@' is listed.
        EXPECT_NE(L'@', s[0]);
    }
    CString last;
    faces.GetLBText(faces.GetCount() - 1, last);
    m_pEditor->DestroyWindow();
    delete m_pEditor;
    m_pEditor = nullptr;
    // The last face becomes the default and is cut to 31 characters, so only the first 31 are
    // compared below.
    lstrcpynW(theApp.m_szDefFontName, last, 32);
    Open();
    CString shown;
    m_pEditor->m_comboFace.GetWindowText(shown);
    EXPECT_EQ(U8(last.Left(31)), U8(shown.Left(31)));
}

TEST_F(EditorTest, FaceComboNamesEachFamilyOnceInOrder)
{
    // the prefix's fonts come in several scripts and styles each
    const std::vector<CString> families = TrueTypeFamilies();
    ASSERT_GT(families.size(), 3u);
    // There are more enumerated faces than families, so the combo has to merge the duplicates to
    // pass.
    ASSERT_GT(EnumeratedTrueTypeFaces().size(), families.size());
    AddFrame();
    Open();
    const std::vector<CString> items = ComboItems(m_pEditor->m_comboFace.m_hWnd);
    ASSERT_EQ(families.size(), items.size());
    for (size_t i = 0; i < items.size(); i++) EXPECT_EQ(U8(families[i]), U8(items[i])) << i;
}

TEST_F(EditorTest, CaptionListShowsTheLastAddedFirst)
{
    AddFrame();
    const struct { int from, to, x, y; BYTE vertical; const WCHAR* text; const char* shown; } caps[] = {
        {1, 3, 10, 20, 0, L"first", "first"}, {2, 5, 7, 9, 1, L"a\nb\nc", "abc"}};
    for (const auto& c : caps) {
        CAPTION* p = new CAPTION;
        p->nStartFrame = c.from;
        p->nEndFrame = c.to;
        p->x = c.x;
        p->y = c.y;
        p->bVertical = c.vertical;
        p->SetText(c.text);
        AddCaption(p);
    }
    Open();
    CListCtrlEx& list = m_pEditor->m_listCaptions;
    ASSERT_EQ(2, list.GetItemCount());
    // Row 0 is the caption added last. The columns are start frame, end frame, text, x and y.
    const char* rows[2][5] = {{"2", "5", "abc", "7", "9"}, {"1", "3", "first", "10", "20"}};
    for (int r = 0; r < 2; r++)
        for (int col = 0; col < 5; col++) EXPECT_EQ(rows[r][col], U8(list.GetItemText(r, col))) << r << col;
    // Each row's item data is the CAPTION pointer; row 0 holds the tail of theCaptionList.
    EXPECT_EQ((DWORD_PTR)theCaptionList.GetTail(), list.GetItemData(0));
}
