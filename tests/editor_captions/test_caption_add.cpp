// Adding and deleting captions.
#include "caption_test_util.h"
#include "Pump.h"
#include "TovrelApp.h"

namespace {
// Fixture on EditorTest; watch slots are cleared only after the base TearDown has run.
class CaptionAdd : public EditorTest {
protected:
    void TearDown() override
    {
        EditorTest::TearDown();
        UnwatchAll();
    }
    // The editor's caption rows; each row's item data is the CAPTION pointer it shows.
    CListCtrlEx& List() { return m_pEditor->m_listCaptions; }
    int PixelsPerInch()
    {
        CClientDC dc(m_pEditor);
        // The vertical pixels per inch of the editor's screen; the expected font height of a size
        // in points depends on it.
        return dc.GetDeviceCaps(LOGPIXELSY);
    }
    // Sets the style controls as the user would; size is an index of the size combo.
    void SetControls(int faceIndex, int sizeIndex, BOOL bold, BOOL italic, BOOL vertical, COLORREF text,
                     COLORREF back, int style)
    {
        // Sets the controls directly, as a user's choices would leave them; OnAddCaption reads
        // them when it runs.
        m_pEditor->m_comboFace.SetCurSel(faceIndex);
        m_pEditor->SendDlgItemMessage(IDC_ED_SIZE, CB_SETCURSEL, sizeIndex);
        m_pEditor->CheckDlgButton(IDC_ED_BOLD, bold);
        m_pEditor->CheckDlgButton(IDC_ED_ITALIC, italic);
        m_pEditor->CheckDlgButton(IDC_ED_VERTICAL, vertical);
        m_pEditor->m_pickerText.SetColor(text);
        m_pEditor->m_pickerBack.SetColor(back);
        m_pEditor->SendDlgItemMessage(IDC_ED_BK_STYLE, CB_SETCURSEL, style);
    }
    CString NewCaptionText()
    {
        CString s;
        s.LoadString(IDS_ED_NEW_CAPTION);
        return s;
    }
};
}  // namespace

TEST_F(CaptionAdd, NewCaptionNearTheBottomLeftFromTheCurrentFrameToTheLast)
{
    // Four frames, 480 pixels high, with frame 2 current: the new caption must span frames 2 to 4.
    for (int i = 0; i < 4; i++) AddFrame(120, 480);
    Open();
    m_pEditor->m_nCurFrame = 2;
    // Posted rather than called, so the command goes through the dialog's message loop; PumpUntil
    // then waits for the caption to appear.
    PostCommand(m_pEditor, IDC_ED_ADD_CAPTION, BN_CLICKED);
    ASSERT_TRUE(PumpUntil([] { return theCaptionList.GetCount() == 1; }));
    CAPTION* c = (CAPTION*)theCaptionList.GetHead();
    EXPECT_GE(c->x, 0);
    EXPECT_LE(c->x, 4);
    // y is the bottom edge, so 456..460 puts the caption a few pixels above the bottom of the
    // 480-pixel frame.
    EXPECT_GE(c->y, 456);
    EXPECT_LE(c->y, 460);
    EXPECT_EQ(2, c->nStartFrame);
    EXPECT_EQ(4, c->nEndFrame);
    EXPECT_EQ(1, c->bSelected);  // the selected caption, its row selected
    EXPECT_EQ(0, List().GetNextItem(-1, LVNI_SELECTED));
    EXPECT_EQ(U8(NewCaptionText()), U8(c->textInfo.text));
    // The resource text of a new caption must be exactly this string.
    EXPECT_EQ(U8(L"双击字幕栏的文字来修改内容"), U8(c->textInfo.text));

    ASSERT_EQ(1, List().GetItemCount());
    EXPECT_EQ((DWORD_PTR)c, List().GetItemData(0));
    CString cells[5];
    // The row's columns are start frame, end frame, text, x and y.
    for (int col = 0; col < 5; col++) cells[col] = List().GetItemText(0, col);
    EXPECT_EQ("2", U8(cells[0]));
    EXPECT_EQ("4", U8(cells[1]));
    EXPECT_EQ(U8(NewCaptionText()), U8(cells[2]));
    EXPECT_EQ(std::to_string(c->x), U8(cells[3]));
    EXPECT_EQ(std::to_string(c->y), U8(cells[4]));

    // the text cell is being edited at once, its text all selected
    EXPECT_TRUE(List().IsEditing());
    EXPECT_EQ(0, List().m_nEditRow);
    // Adding opens the text cell, row 0 column 2, for editing. Its edit control must take any
    // characters (no ES_NUMBER), have all its text selected and be a child of the list.
    EXPECT_EQ(2, List().m_nEditCol);
    CString edit;
    m_pEditor->m_editCell.GetWindowText(edit);
    EXPECT_EQ(U8(NewCaptionText()), U8(edit));
    EXPECT_EQ(0u, m_pEditor->m_editCell.GetStyle() & ES_NUMBER);
    // The values are preset so that a selection EM_GETSEL never wrote could not pass.
    DWORD from = 1, to = 0;
    m_pEditor->m_editCell.SendMessage(EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
    EXPECT_EQ(0u, from);
    EXPECT_EQ((DWORD)edit.GetLength(), to);
    EXPECT_EQ(&List(), m_pEditor->m_editCell.GetParent());
}

TEST_F(CaptionAdd, NewCaptionTakesItsStyleFromTheControls)
{
    AddFrame(120, 100);
    AddFrame(120, 100);
    Open();
    ASSERT_GT(m_pEditor->m_comboFace.GetCount(), 1);
    CString face;
    m_pEditor->m_comboFace.GetLBText(1, face);
    const int ppi = PixelsPerInch();
    // Size indexes 5, 0 and 15 select 14, 6 and 72 pt. Each case also differs in bold, italic,
    // vertical and style, so each control is seen to reach the caption.
    struct Case { int size; const char* sizeText; BOOL bold, italic, vertical; int style; BYTE opaque; } cases[] = {
        {5, "14", TRUE, FALSE, FALSE, 1, 1}, {0, "6", FALSE, TRUE, TRUE, 3, 0}, {15, "72", FALSE, FALSE, FALSE, 2, 0}};
    for (const Case& k : cases) {
        SetControls(1, k.size, k.bold, k.italic, k.vertical, RGB(1, 2, 3), RGB(4, 5, 6), k.style);
        ASSERT_EQ(k.sizeText, U8(ComboSelection(m_pEditor, IDC_ED_SIZE)));
        m_pEditor->OnAddCaption();
        CAPTION* c = (CAPTION*)theCaptionList.GetTail();
        const LOGFONTW& lf = c->textInfo.lfont;
        // The expected height follows CaptionFontHeight's rule for this screen's ppi, not a fixed
        // number.
        EXPECT_EQ(-MulDiv(atoi(k.sizeText), ppi, 72), lf.lfHeight) << k.sizeText;
        EXPECT_EQ(k.bold ? 700 : 400, lf.lfWeight);
        EXPECT_EQ(k.italic ? 1 : 0, lf.lfItalic);
        EXPECT_EQ(1, lf.lfCharSet);
        EXPECT_EQ(0, lf.lfWidth);
        EXPECT_EQ(0, lf.lfUnderline);
        EXPECT_EQ(0, lf.lfQuality);
        EXPECT_EQ(0, lf.lfOutPrecision);
        EXPECT_EQ(U8(face), U8(lf.lfFaceName));
        EXPECT_EQ(k.vertical ? 1 : 0, c->bVertical);
        EXPECT_EQ(RGB(1, 2, 3), c->textInfo.fcolor);
        EXPECT_EQ(RGB(4, 5, 6), c->textInfo.bcolor);
        EXPECT_EQ(k.style, c->nBkStyle);
        EXPECT_EQ(k.opaque, c->textInfo.opaque);
        EXPECT_EQ(1, c->textInfo.align);
        EXPECT_EQ(0, c->textInfo.b_round);
        EXPECT_EQ(0.0f, c->textInfo.b_opacity);
        CString text = NewCaptionText();
        // A vertical caption stores its text with line feeds, but its list cell shows the plain
        // text.
        if (k.vertical) MakeVerticalText(text);
        EXPECT_EQ(U8(text), U8(c->textInfo.text));
        EXPECT_EQ(U8(NewCaptionText()), U8(List().GetItemText(0, 2))) << "the list shows it without line feeds";
    }
    if (ppi == 96) {
        // At 96 ppi the first case, 14 pt, gives -19, as in CaptionFont.PointsToHeightAndBack.
        EXPECT_EQ(-19, ((CAPTION*)theCaptionList.GetHead())->textInfo.lfont.lfHeight);
    }
}

TEST_F(CaptionAdd, NothingIsAddedWithoutAFrame)
{
    AddFrame();
    Open();
    CxFrameArray kept;
    kept.Copy(Frames());
    // The frames are emptied only around the call and copied back afterwards, so the rest of the
    // test sees them again.
    Frames().RemoveAll();
    m_pEditor->OnAddCaption();
    Frames().Copy(kept);
    EXPECT_TRUE(theCaptionList.IsEmpty());
    EXPECT_EQ(0, List().GetItemCount());
}

TEST_F(CaptionAdd, DeleteFreesTheSelectedRowsCaptionOnce)
{
    AddFrame();
    Open();
    m_pEditor->OnAddCaption();
    m_pEditor->OnAddCaption();
    // EndEdit(1) closes the text editor that the second add opened. The watches are set only once
    // both captions exist.
    List().EndEdit(1);
    ASSERT_EQ(2, theCaptionList.GetCount());
    CAPTION* older = (CAPTION*)theCaptionList.GetHead();
    CAPTION* newer = (CAPTION*)theCaptionList.GetTail();
    WatchFree(0, older);
    WatchFree(1, newer);

    // no row selected: nothing happens
    EXPECT_EQ(0, List().GetNextItem(-1, LVNI_SELECTED));  // the newer one's, after adding it
    // Deselecting row 0 leaves no row selected; the posted delete, pumped briefly, must change
    // nothing.
    List().SetItemState(0, 0, LVIS_SELECTED);
    PostCommand(m_pEditor, IDC_ED_DELETE_CAPTION, BN_CLICKED);
    PumpFor(30);
    EXPECT_EQ(2, theCaptionList.GetCount());
    EXPECT_EQ(0, FreedCount(0) + FreedCount(1));

    // The older caption sits in row 1, under the newer one. Deleting with row 1 selected frees
    // only the older caption, and the newer one becomes both head and only row.
    ASSERT_EQ((DWORD_PTR)older, List().GetItemData(1));
    List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    PostCommand(m_pEditor, IDC_ED_DELETE_CAPTION, BN_CLICKED);
    ASSERT_TRUE(PumpUntil([] { return theCaptionList.GetCount() == 1; }));
    EXPECT_EQ(1, FreedCount(0));
    EXPECT_EQ(0, FreedCount(1));
    EXPECT_EQ(newer, theCaptionList.GetHead());
    ASSERT_EQ(1, List().GetItemCount());
    EXPECT_EQ((DWORD_PTR)newer, List().GetItemData(0));

    // a row whose caption has left the list is not freed again, nor its row deleted
    EmptyCaptionList();
    EXPECT_EQ(1, FreedCount(1));
    List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    m_pEditor->OnDeleteCaption();
    EXPECT_EQ(1, FreedCount(1));
    EXPECT_EQ(1, FreedCount(0));
    EXPECT_EQ(1, List().GetItemCount());
    List().DeleteAllItems();
}

// The style controls act on the caption just added, whichever caption was selected before.
TEST_F(CaptionAdd, RowControlsActOnTheCaptionJustAdded)
{
    for (int i = 0; i < 3; i++) AddFrame(120, 100);
    const struct Case {
        const char* name;
        bool bClickFirst;  // the first caption's row clicked before the second is added
    } cases[] = {{"first caption selected", true}, {"nothing selected before", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Open();
        // Unchecked first, so that the later click turns it to checked.
        m_pEditor->CheckDlgButton(IDC_ED_VERTICAL, BST_UNCHECKED);
        PostCommand(m_pEditor, IDC_ED_ADD_CAPTION, BN_CLICKED);
        ASSERT_TRUE(PumpUntil([] { return theCaptionList.GetCount() == 1; }));
        CAPTION* first = (CAPTION*)theCaptionList.GetHead();
        if (k.bClickFirst) {
            List().EndEdit(1);
            // bSelected is cleared so the wait below can only pass if the click on row 0's label
            // selects the first caption again.
            first->bSelected = 0;
            CRect cell;
            ASSERT_TRUE(List().GetSubItemRect(0, 0, LVIR_LABEL, cell));
            const LPARAM at = MAKELPARAM(cell.left + 8, cell.CenterPoint().y);
            List().PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
            List().PostMessage(WM_LBUTTONUP, 0, at);
            ASSERT_TRUE(PumpUntil([&] { return first->bSelected == 1; }, 2000));
        }
        // The second caption is added after that selection, or with nothing selected, depending on
        // the case.
        PostCommand(m_pEditor, IDC_ED_ADD_CAPTION, BN_CLICKED);
        ASSERT_TRUE(PumpUntil([] { return theCaptionList.GetCount() == 2; }));
        CAPTION* second = (CAPTION*)theCaptionList.GetTail();
        // The user ticks "竖排" with the mouse.
        CWnd* pVertical = m_pEditor->GetDlgItem(IDC_ED_VERTICAL);
        ASSERT_TRUE(pVertical->IsWindowVisible() && pVertical->IsWindowEnabled());
        pVertical->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        pVertical->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        // The wait's result is not asserted; a short extra pump follows, and the assert below
        // decides.
        PumpUntil([&] { return m_pEditor->IsDlgButtonChecked(IDC_ED_VERTICAL) == BST_CHECKED; }, 2000);
        PumpFor(30);
        ASSERT_EQ(BST_CHECKED, m_pEditor->IsDlgButtonChecked(IDC_ED_VERTICAL));
        // Only the second caption turns vertical and gets line feeds; the first keeps its plain
        // text and stays unselected.
        EXPECT_EQ(1, second->bVertical);
        CString vertical = NewCaptionText();
        MakeVerticalText(vertical);
        EXPECT_EQ(U8(vertical), U8(second->textInfo.text));
        EXPECT_EQ(0, first->bVertical);
        EXPECT_EQ(U8(NewCaptionText()), U8(first->textInfo.text));
        EXPECT_EQ(1, second->bSelected);
        EXPECT_EQ(0, first->bSelected);
        // Exactly one row is selected, row 0, and it holds the second caption.
        const int row = List().GetNextItem(-1, LVNI_SELECTED);
        ASSERT_EQ(0, row);
        EXPECT_EQ((DWORD_PTR)second, List().GetItemData(row));
        EXPECT_EQ(-1, List().GetNextItem(row, LVNI_SELECTED));

        if (List().IsEditing()) List().EndEdit(0);
        // The editor is destroyed and the list emptied at the end of each case, so the next Open
        // starts afresh.
        m_pEditor->DestroyWindow();
        delete m_pEditor;
        m_pEditor = nullptr;
        EmptyCaptionList();
    }
}
