// Editing the cells of the caption list in place.
#include "caption_test_util.h"
#include "Pump.h"

namespace {
// Each test opens the editor with one caption in row 0 of the list, so every cell edit goes to row
// 0 and to the caption kept in m_pCaption.
class CaptionEdit : public EditorTest {
protected:
    // Set by the opening helper; the tests read its fields after each edit to see what the editor
    // stored.
    CAPTION* m_pCaption = nullptr;
    // Five frames; one caption on frames 2..4 at (10, 40), text "AB".
    void OpenWithCaption(BYTE vertical = 0)
    {
        for (int i = 0; i < 5; i++) AddFrame(100, 80);
        // A vertical caption stores one character per line, so its text is A\nB, while the
        // vertical test expects the list cell to show AB.
        m_pCaption = PutCaption(2, 4, 10, 40, 0, 0, vertical ? L"A\nB" : L"AB");
        m_pCaption->bVertical = vertical;
        // Open comes last so the list is filled from the caption as set up above, bVertical
        // included.
        Open();
    }
    CListCtrlEx& List() { return m_pEditor->m_listCaptions; }
    // Starts the edit of a cell, puts v into the field and ends the edit.
    void Edit(int column, const WCHAR* v, int update = 1)
    {
        // ASSERT_TRUE in a void helper only returns from this helper on failure; the caller's
        // checks then run against the unchanged caption.
        ASSERT_TRUE(List().StartEdit(0, column));
        m_pEditor->m_editCell.SetWindowText(v);
        // update goes straight to EndEdit; the text test passes 0 to show that the field is
        // written to the caption even then.
        List().EndEdit(update);
    }
    // Row 0's text for the column as UTF-8, so it compares with plain string literals.
    std::string Cell(int column) { return U8(List().GetItemText(0, column)); }
};
}  // namespace

TEST_F(CaptionEdit, FrameRangeCellsTakeOnlyNumbersInRange)
{
    OpenWithCaption();
    // The cases run in order on one caption, so each row starts from the frames left by the rows
    // before it. Example: after "3" the caption spans 3..4, so "5" in column 0 is past the last
    // frame 4 and is refused, leaving 3 and the cell "3". "2x" stores 2, but the cell keeps the
    // typed text.
    struct Case { int column; const WCHAR* v; int start, end; const char* cell; } cases[] = {
        // first frame: 1 <= n <= last frame
        {0, L"3", 3, 4, "3"},
        {0, L"0", 3, 4, "3"},
        {0, L"", 3, 4, "3"},
        {0, L"5", 3, 4, "3"},
        {0, L"4294967297", 3, 4, "3"},  // would wrap to 1
        {0, L"99999999999", 3, 4, "3"},
        {0, L"4", 4, 4, "4"},
        {0, L"1", 1, 4, "1"},
        {0, L"2x", 2, 4, "2x"},  // the leading digits count
        // last frame: first frame <= n <= frame count
        {1, L"5", 2, 5, "5"},
        {1, L"6", 2, 5, "5"},
        {1, L"1", 2, 5, "5"},
        {1, L"", 2, 5, "5"},
        {1, L"4294967299", 2, 5, "5"},  // would wrap to 3
        {1, L"2", 2, 2, "2"},
        {1, L"3", 2, 3, "3"},
    };
    for (const Case& k : cases) {
        Edit(k.column, k.v);
        // Each message names the column and the typed text, since all cases share one caption.
        EXPECT_EQ(k.start, m_pCaption->nStartFrame) << k.column << " " << U8(k.v);
        EXPECT_EQ(k.end, m_pCaption->nEndFrame) << k.column << " " << U8(k.v);
        EXPECT_EQ(k.cell, Cell(k.column)) << k.column << " " << U8(k.v);
    }
}

TEST_F(CaptionEdit, PositionCellsTakeAnyNumberSaturated)
{
    OpenWithCaption();
    // Unlike the frame cells, x and y take any number. Overlong numbers clamp to 0x7FFFFFFF, empty
    // text and a leading minus give 0, and digits stop at the first non-digit, so "12ab" gives 12.
    // The cell keeps exactly what was typed.
    struct Case { int column; const WCHAR* v; int value; } cases[] = {
        {3, L"123", 123}, {3, L"", 0}, {3, L"999999", 999999}, {3, L"99999999999", 0x7FFFFFFF},
        {3, L"4294967298", 0x7FFFFFFF}, {3, L"2147483647", 0x7FFFFFFF}, {3, L"12ab", 12},
        {4, L"7", 7}, {4, L"", 0}, {4, L"18446744073709551621", 0x7FFFFFFF}, {4, L"-5", 0},
    };
    for (const Case& k : cases) {
        Edit(k.column, k.v);
        // Column 3 is x and column 4 is y.
        const int got = k.column == 3 ? m_pCaption->x : m_pCaption->y;
        EXPECT_EQ(k.value, got) << k.column << " " << U8(k.v);
        EXPECT_EQ(U8(k.v), Cell(k.column)) << k.column;
    }
}

TEST_F(CaptionEdit, TextCellKeepsTheOldTextWhenEmptied)
{
    OpenWithCaption();
    // An empty text is refused: the caption keeps AB and the cell shows AB again.
    Edit(2, L"");
    EXPECT_EQ("AB", U8(m_pCaption->textInfo.text));
    EXPECT_EQ("AB", Cell(2));
    Edit(2, L"新的字幕");
    EXPECT_EQ(U8(L"新的字幕"), U8(m_pCaption->textInfo.text));
    EXPECT_EQ(U8(L"新的字幕"), Cell(2));
    Edit(2, L"cancelled", 0);  // applied the same way on cancel
    EXPECT_EQ("cancelled", U8(m_pCaption->textInfo.text));
}

TEST_F(CaptionEdit, VerticalCaptionStoresItsNewTextVertically)
{
    OpenWithCaption(1);
    EXPECT_EQ("AB", Cell(2));
    // The cell shows the text as typed, while the caption stores a line feed between the
    // characters: XYZ becomes X\nY\nZ.
    Edit(2, L"XYZ");
    EXPECT_EQ("X\nY\nZ", U8(m_pCaption->textInfo.text));
    EXPECT_EQ("XYZ", Cell(2));
    // cut to the record's 4095 characters
    CString big;
    // 3000 characters with line feeds between them make 5999, more than the record holds, so the
    // stored text is cut to 4095.
    for (int i = 0; i < 3000; i++) big += L"字";
    Edit(2, big);
    EXPECT_EQ(4095, lstrlenW(m_pCaption->textInfo.text));
}

TEST_F(CaptionEdit, NumberCellsAcceptOnlyTypedDigits)
{
    OpenWithCaption();
    CEdit& edit = m_pEditor->m_editCell;
    // Only the text column, 2, accepts any character; the frame and position columns get
    // ES_NUMBER.
    const struct { int column; bool digitsOnly; } cases[] = {{0, true}, {1, true}, {2, false}, {3, true}, {4, true}};
    for (const auto& k : cases) {
        ASSERT_TRUE(List().StartEdit(0, k.column));
        EXPECT_EQ(k.digitsOnly, (edit.GetStyle() & ES_NUMBER) != 0) << k.column;
        edit.SetWindowText(L"");
        // Posted WM_CHAR messages go through the edit's own filtering, so PumpFor must run before
        // the text is read; with ES_NUMBER the x and the - are dropped, leaving 72.
        for (WCHAR ch : {L'7', L'x', L'-', L'2'}) edit.PostMessage(WM_CHAR, ch, 1);
        PumpFor(30);
        CString typed;
        edit.GetWindowText(typed);
        EXPECT_EQ(k.digitsOnly ? "72" : "7x-2", U8(typed)) << k.column;
        // Ends this edit before the next column's StartEdit.
        List().EndEdit(0);
    }
}

TEST_F(CaptionEdit, CellOfARowWithoutACaptionIsLeftAlone)
{
    OpenWithCaption();
    // Clearing the row's item data removes its caption pointer, so the edit has no caption to
    // write to.
    List().SetItemData(0, 0);
    ASSERT_TRUE(List().StartEdit(0, 3));
    m_pEditor->m_editCell.SetWindowText(L"77");
    List().EndEdit(1);
    EXPECT_EQ(10, m_pCaption->x);
    // The cell goes back to the caption's x, not the typed 77.
    EXPECT_EQ("10", Cell(3));
}

TEST_F(CaptionEdit, DoubleClickedTextCellShowsTheTextFromItsStart)
{
    for (int i = 0; i < 5; i++) AddFrame(100, 80);
    m_pCaption = PutCaption(2, 4, 10, 40, 0, 0, L"Hello caption text");
    Open();
    CRect cell;
    ASSERT_TRUE(List().GetSubItemRect(0, 2, LVIR_LABEL, cell));
    // Eight pixels into the text cell's label, at its vertical middle, in list client coordinates.
    const LPARAM at = MAKELPARAM(cell.left + 8, cell.CenterPoint().y);
    // A real double-click arrives posted: down, up, double-click, up.
    for (UINT msg : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        List().PostMessage(msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
    CEdit& edit = m_pEditor->m_editCell;
    // The posted clicks are handled only while messages are pumped, so this waits up to 2000 for
    // the edit field to appear.
    PumpUntil([&] { return edit.IsWindowVisible() != FALSE; }, 2000);
    ASSERT_TRUE(edit.IsWindowVisible());
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ("Hello caption text", U8(text));
    // A single-line edit answers with its first visible character.
    EXPECT_EQ(0, (int)edit.SendMessage(EM_GETFIRSTVISIBLELINE));
    List().EndEdit(0);
}

TEST_F(CaptionEdit, StyleListsDropTallEnoughToChooseFrom)
{
    OpenWithCaption();
    for (int id : {IDC_ED_FACE, IDC_ED_SIZE, IDC_ED_BK_STYLE}) {
        CComboBox* combo = (CComboBox*)m_pEditor->GetDlgItem(id);
        ASSERT_TRUE(combo != NULL) << id;
        CRect dropped, field;
        combo->SendMessage(CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&dropped);
        combo->GetWindowRect(&field);
        // At most six rows are required; a list with fewer items must show all of them, and an
        // empty list fails the next check.
        const int rows = combo->GetCount() < 6 ? combo->GetCount() : 6;
        ASSERT_GT(rows, 0) << id;
        // The list under the field shows at least six items (or all of them).
        EXPECT_GE(dropped.Height() - field.Height(), rows * (int)combo->GetItemHeight(0)) << id;
    }
}
