// Selecting captions, their style controls and the vertical switch.
#include "caption_test_util.h"
#include "Pump.h"
#include <string.h>

namespace {
// The fixture's helpers drive the style controls as a user would and read the caption list.
class CaptionSelect : public EditorTest {
protected:
    CListCtrlEx& List() { return m_pEditor->m_listCaptions; }
    int PixelsPerInch()
    {
        CClientDC dc(m_pEditor);
        // Vertical pixels per inch of the editor's screen, used to turn point sizes into font
        // heights.
        return dc.GetDeviceCaps(LOGPIXELSY);
    }
    // Sends each style control's command once, with its control changed first.
    void TouchEveryStyleControl()
    {
        // Picks face item 1, size item 15 and background style 1; the selection test expects size
        // item 15 to give a 72-point height.
        SelectCombo(m_pEditor, IDC_ED_FACE, 1);
        SelectCombo(m_pEditor, IDC_ED_SIZE, 15);
        SelectCombo(m_pEditor, IDC_ED_BK_STYLE, 1);
        // The selection test expects both colours to reach the selected caption after these calls.
        m_pEditor->m_pickerText.SetColor(RGB(9, 8, 7), TRUE);
        m_pEditor->m_pickerBack.SetColor(RGB(6, 5, 4), TRUE);
        for (int id : {IDC_ED_BOLD, IDC_ED_ITALIC, IDC_ED_VERTICAL}) {
            m_pEditor->CheckDlgButton(id, BST_CHECKED);
            PostCommand(m_pEditor, id, BN_CLICKED);
        }
        // Lets the posted button commands be handled before the caller checks.
        PumpFor(40);
    }
};
}  // namespace

TEST_F(CaptionSelect, StyleHandlersLeaveCaptionsAloneWithoutASelectedOneOnTheCurrentFrame)
{
    for (int i = 0; i < 5; i++) AddFrame();
    CAPTION* selectedElsewhere = PutCaption(3, 4);
    selectedElsewhere->bSelected = 1;
    CAPTION* unselectedHere = PutCaption(1, 5);
    Open();
    m_pEditor->m_nCurFrame = 1;
    // Pumped so those notifications are handled before the copies are taken.
    PumpFor(30);  // the colour buttons' own notifications of the start
    // Whole-struct copies compared with memcmp, so a change to any byte of either caption fails.
    CAPTION before[2] = {*selectedElsewhere, *unselectedHere};
    TouchEveryStyleControl();
    // selectedElsewhere is selected but spans frames 3..4, not the current frame 1; unselectedHere
    // is on frame 1 but not selected.
    EXPECT_EQ(0, memcmp(&before[0], selectedElsewhere, sizeof(CAPTION)));
    EXPECT_EQ(0, memcmp(&before[1], unselectedHere, sizeof(CAPTION)));
}

TEST_F(CaptionSelect, StyleHandlersChangeTheSelectedCaptionOnTheCurrentFrame)
{
    for (int i = 0; i < 5; i++) AddFrame();
    CAPTION* other = PutCaption(1, 5);
    CAPTION* c = PutCaption(3, 4, 10, 40, 0, 0, L"AB");
    c->bSelected = 1;
    Open();
    m_pEditor->m_nCurFrame = 3;
    PumpFor(30);
    const CAPTION otherBefore = *other;
    TouchEveryStyleControl();
    CString face;
    m_pEditor->m_comboFace.GetLBText(1, face);
    EXPECT_EQ(U8(face), U8(c->textInfo.lfont.lfFaceName));
    // Size item 15 stands for 72 points, so the height is -MulDiv(72, ppi, 72): -96 at 96 pixels
    // per inch.
    EXPECT_EQ(-MulDiv(72, PixelsPerInch(), 72), c->textInfo.lfont.lfHeight);
    EXPECT_EQ(1, c->nBkStyle);
    // Background style 1 also sets opaque to 1, and style 3 clears it, as checked below.
    EXPECT_EQ(1, c->textInfo.opaque);
    EXPECT_EQ(RGB(9, 8, 7), c->textInfo.fcolor);
    EXPECT_EQ(RGB(6, 5, 4), c->textInfo.bcolor);
    // Bold is weight 700 and plain is 400.
    EXPECT_EQ(700, c->textInfo.lfont.lfWeight);
    EXPECT_EQ(1, c->textInfo.lfont.lfItalic);
    EXPECT_EQ(1, c->bVertical);
    // Turning vertical on also rewrites the text AB as A\nB.
    EXPECT_EQ("A\nB", U8(c->textInfo.text));
    EXPECT_EQ(0, memcmp(&otherBefore, other, sizeof(CAPTION)));

    for (int id : {IDC_ED_BOLD, IDC_ED_ITALIC}) {
        m_pEditor->CheckDlgButton(id, BST_UNCHECKED);
        PostCommand(m_pEditor, id, BN_CLICKED);
    }
    SelectCombo(m_pEditor, IDC_ED_BK_STYLE, 3);
    PumpFor(30);
    EXPECT_EQ(400, c->textInfo.lfont.lfWeight);
    EXPECT_EQ(0, c->textInfo.lfont.lfItalic);
    EXPECT_EQ(3, c->nBkStyle);
    EXPECT_EQ(0, c->textInfo.opaque);
}

TEST_F(CaptionSelect, LongFaceNamesAreCutTo31Characters)
{
    AddFrame();
    CAPTION* c = PutCaption(1, 1);
    c->bSelected = 1;
    Open();
    CComboBox& faces = m_pEditor->m_comboFace;
    // AddString returns the new item's index, so the selection picks this face wherever it lands
    // in the list.
    const int i = faces.AddString(L"A Face Name Well Beyond Thirty-One Characters");
    SelectCombo(m_pEditor, IDC_ED_FACE, i);
    // lfFaceName holds 32 WCHARs, so 31 characters and the terminator remain.
    EXPECT_EQ("A Face Name Well Beyond Thirty-", U8(c->textInfo.lfont.lfFaceName));
}

TEST_F(CaptionSelect, VerticalSwitchBothWays)
{
    AddFrame(200, 100);
    CAPTION* c = PutCaption(1, 1, -7, 150, 0, 0, L"AB");
    c->bSelected = 1;
    Open();
    CString cell = List().GetItemText(0, 2);
    m_pEditor->CheckDlgButton(IDC_ED_VERTICAL, BST_CHECKED);
    // Called directly rather than through a posted command, so the change is there at once.
    m_pEditor->OnCaptionVertical();
    EXPECT_EQ(1, c->bVertical);
    EXPECT_EQ("A\nB", U8(c->textInfo.text));
    // Switching to vertical moved x from -7 to 0 and left y at 150.
    EXPECT_EQ(0, c->x);
    EXPECT_EQ(150, c->y);
    EXPECT_EQ(U8(cell), U8(List().GetItemText(0, 2))) << "the list keeps its text";
    m_pEditor->OnCaptionVertical();  // already vertical: nothing more
    EXPECT_EQ("A\nB", U8(c->textInfo.text));

    // back: line feeds go, y stays within the frame's height in frame pixels, whatever the scale
    m_pEditor->m_fScale = 2.0f;
    m_pEditor->m_rcImage.SetRect(0, 0, 100, 50);
    m_pEditor->CheckDlgButton(IDC_ED_VERTICAL, BST_UNCHECKED);
    m_pEditor->OnCaptionVertical();
    EXPECT_EQ(0, c->bVertical);
    EXPECT_EQ("AB", U8(c->textInfo.text));
    EXPECT_EQ(100, c->y);
    c->y = 80;
    // Set directly so that the next call switches back to horizontal again, with the box still
    // unchecked.
    c->bVertical = 1;
    m_pEditor->OnCaptionVertical();
    EXPECT_EQ(80, c->y);
}

TEST_F(CaptionSelect, ShowCaptionStyleSetsTheControls)
{
    AddFrame();
    Open();
    CString face;
    m_pEditor->m_comboFace.GetLBText(2, face);
    CAPTION* c = PutCaption(1, 1);
    // CaptionFontHeight turns 14 points into a height for this screen, which ShowCaptionStyle
    // should show as size 14.
    c->SetFont(face, CaptionFontHeight(14, PixelsPerInch()), TRUE, TRUE);
    c->bVertical = 1;
    c->SetBkStyle(2);
    c->textInfo.fcolor = RGB(10, 20, 30);
    c->textInfo.bcolor = RGB(40, 50, 60);
    m_pEditor->ShowCaptionStyle(c);
    // Only the face's length is compared, since the combo's selected text may run past the face
    // name.
    EXPECT_EQ(U8(face), U8(ComboSelection(m_pEditor, IDC_ED_FACE)).substr(0, U8(face).size()));
    EXPECT_EQ("14", U8(ComboSelection(m_pEditor, IDC_ED_SIZE)));
    EXPECT_TRUE(m_pEditor->IsDlgButtonChecked(IDC_ED_BOLD));
    EXPECT_TRUE(m_pEditor->IsDlgButtonChecked(IDC_ED_ITALIC));
    EXPECT_TRUE(m_pEditor->IsDlgButtonChecked(IDC_ED_VERTICAL));
    EXPECT_EQ(2, (int)m_pEditor->SendDlgItemMessage(IDC_ED_BK_STYLE, CB_GETCURSEL));
    EXPECT_EQ(RGB(10, 20, 30), m_pEditor->m_pickerText.GetColor());
    EXPECT_EQ(RGB(40, 50, 60), m_pEditor->m_pickerBack.GetColor());

    c->textInfo.lfont.lfWeight = 600;  // only 700 counts as bold
    c->textInfo.lfont.lfItalic = 0;
    c->bVertical = 0;
    m_pEditor->ShowCaptionStyle(c);
    EXPECT_FALSE(m_pEditor->IsDlgButtonChecked(IDC_ED_BOLD));
    EXPECT_FALSE(m_pEditor->IsDlgButtonChecked(IDC_ED_ITALIC));
    EXPECT_FALSE(m_pEditor->IsDlgButtonChecked(IDC_ED_VERTICAL));
}

TEST_F(CaptionSelect, HitTestTakesTheEarliestCaptionAndExcludesTheFarEdges)
{
    for (int i = 0; i < 3; i++) AddFrame(200, 100);
    CAPTION* a = PutCaption(1, 3, 10, 40, 30, 20);   // (10, 20) - (40, 40)
    CAPTION* b = PutCaption(1, 3, 20, 50, 30, 20);   // (20, 30) - (50, 50), drawn over a
    CAPTION* off = PutCaption(2, 3, 0, 100, 200, 100);  // the whole frame, but not on frame 1
    CAPTION* never = PutCaption(1, 3, 0, 100, 0, 0);    // never measured
    Open();
    m_pEditor->m_nCurFrame = 1;
    // Each case gives a point in frame pixels, the caption expected to be selected and the
    // expected offset from its left and top. Example: (40, 35) lies on a's right edge, which is
    // excluded, so b at (20, 30) is hit with offset (20, 5); (25, 35) lies in both, and a wins.
    struct Case { int x, y; CAPTION* hit; int dx, dy; } cases[] = {
        {25, 35, a, 15, 15}, {10, 20, a, 0, 0}, {39, 39, a, 29, 19}, {40, 35, b, 20, 5},
        {45, 25, nullptr, 0, 0}, {49, 49, b, 29, 19}, {50, 49, nullptr, 0, 0}, {45, 50, nullptr, 0, 0},
        {9, 25, nullptr, 0, 0}, {150, 90, nullptr, 0, 0},
    };
    for (const Case& k : cases) {
        // All captions are selected before each case, so the check below shows that the hit test
        // clears all but the hit one.
        for (CAPTION* c : {a, b, off, never}) c->bSelected = 1;
        // A value no hit produces, so a stale offset from an earlier case cannot pass.
        m_pEditor->m_ptDragOffset = CPoint(-1, -1);
        // the measured sizes must not change under the test
        a->cx = b->cx = 30;
        a->cy = b->cy = 20;
        // With zero size, never covers no point.
        never->cx = never->cy = 0;
        m_pEditor->HitTestCaption(CPoint(k.x, k.y));
        for (CAPTION* c : {a, b, off, never})
            EXPECT_EQ(c == k.hit ? 1 : 0, c->bSelected) << k.x << "," << k.y;
        if (k.hit) {
            EXPECT_EQ(CPoint(k.dx, k.dy), m_pEditor->m_ptDragOffset) << k.x << "," << k.y;
            const int row = List().GetNextItem(-1, LVNI_SELECTED);
            ASSERT_GE(row, 0);
            EXPECT_EQ((DWORD_PTR)k.hit, List().GetItemData(row));
            EXPECT_TRUE(List().GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED);
            // Clears this row's selection and focus so the next case finds only the row it
            // selected.
            List().SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
        }
    }
}

TEST_F(CaptionSelect, ListClickSelectsTheRowsCaptionAndGoesToItsFirstFrame)
{
    for (int i = 0; i < 6; i++) AddFrame();
    CAPTION* a = PutCaption(4, 6);
    CAPTION* b = PutCaption(2, 3);
    b->bSelected = 1;
    Open();
    // Row 1 holds a and row 0 holds b.
    ASSERT_EQ((DWORD_PTR)a, List().GetItemData(1));
    List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    NMITEMACTIVATE nm;
    memset(&nm, 0, sizeof(nm));
    nm.hdr.hwndFrom = List().GetSafeHwnd();
    nm.hdr.idFrom = IDC_ED_CAPTIONS;
    nm.hdr.code = NM_CLICK;
    nm.iItem = 1;
    // iItem stays 1 in the right click below, yet b is selected there, so the editor takes the
    // caption from the list's selected row.
    m_pEditor->SendMessage(WM_NOTIFY, IDC_ED_CAPTIONS, (LPARAM)&nm);
    EXPECT_EQ(1, a->bSelected);
    EXPECT_EQ(0, b->bSelected);
    // The frame change happens after the handler returns, so it is awaited.
    ASSERT_TRUE(PumpUntil([&] { return m_pEditor->m_nCurFrame == 4; }));

    // right click on b's row
    List().SetItemState(1, 0, LVIS_SELECTED);
    List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    nm.hdr.code = NM_RCLICK;
    m_pEditor->SendMessage(WM_NOTIFY, IDC_ED_CAPTIONS, (LPARAM)&nm);
    EXPECT_EQ(0, a->bSelected);
    EXPECT_EQ(1, b->bSelected);
    ASSERT_TRUE(PumpUntil([&] { return m_pEditor->m_nCurFrame == 2; }));
}

TEST_F(CaptionSelect, SelectingACaptionBeyondTheLastFrameStopsAtTheLastFrame)
{
    for (int i = 0; i < 3; i++) AddFrame();
    CAPTION* c = PutCaption(8, 9);
    Open();
    m_pEditor->m_nCurFrame = 1;
    // The caption starts at frame 8 but only 3 frames exist, so the editor stops at frame 3.
    m_pEditor->SelectCaption(c);
    EXPECT_EQ(1, c->bSelected);
    ASSERT_TRUE(PumpUntil([&] { return m_pEditor->m_nCurFrame != 1; }, 2000));
    EXPECT_EQ(3, m_pEditor->m_nCurFrame);
}
