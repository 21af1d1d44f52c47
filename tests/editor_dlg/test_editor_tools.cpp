/*
 * Checks the editor's tool row and caption row. The short combos' entries must fit their text
 * fields, each control must show enabled at its template place mapped to pixels, and the preview
 * must end above the caption row. Slow playback must disable every governed control except its own
 * button. kTools holds template rectangles in dialog units, and kGoverned lists the controls that
 * playback switches. PostClick posts its messages, so a test has to pump messages before the click
 * takes effect.
 */
#include "editor_fixture.h"
#include "Pump.h"

namespace {
// Every control the editor shows beyond the four basic buttons, with its template rectangle.
const struct Tool { int id; int x, y, cx, cy; } kTools[] = {
    {IDC_ED_GENERATE_GIF, 293, 1, 46, 27}, {IDC_ED_WIDTH_KNOB, 339, 1, 26, 28},   {IDC_ED_FILTER, 365, 1, 49, 27},
    {IDC_ED_CINEMAGRAPH, 414, 1, 67, 27},  {IDC_ED_CROP, 483, 1, 39, 27},
    {IDC_ED_REVERSE, 523, 1, 39, 27},      {IDC_ED_SPEED, 562, 1, 39, 27},
    {IDC_ED_ADD_CAPTION, 74, 311, 55, 19}, {IDC_ED_DELETE_CAPTION, 129, 311, 55, 19},
    {IDC_ED_SEP1, 188, 312, 2, 16},        {IDC_ED_VERTICAL, 194, 317, 27, 10},
    {IDC_ED_FACE, 225, 314, 136, 0},       {IDC_ED_SIZE, 368, 314, 26, 0},
    {IDC_ED_BOLD, 399, 317, 19, 10},       {IDC_ED_ITALIC, 419, 317, 16, 10},
    {IDC_ED_TEXT_COLOR, 436, 317, 20, 10}, {IDC_ED_SEP2, 461, 312, 2, 16},
    {IDC_ED_BK_LABEL, 466, 318, 38, 8},    {IDC_ED_BK_STYLE, 500, 315, 44, 0},
    {IDC_ED_BACK_COLOR, 549, 317, 20, 10}, {IDC_ED_CAPTIONS, 75, 334, 526, 45}};

// The controls EnableControls governs.
const int kGoverned[] = {IDC_ED_SPEED, IDC_ED_FILTER, IDC_ED_REVERSE, IDC_ED_GENERATE, IDC_ED_GENERATE_GIF, IDC_ED_DELETE_FRAMES,
                         IDC_ED_INSERT_FRAMES, IDC_ED_ADD_CAPTION, IDC_ED_DELETE_CAPTION, IDC_ED_FACE,
                         IDC_ED_SIZE, IDC_ED_BK_STYLE, IDC_ED_BOLD, IDC_ED_ITALIC, IDC_ED_VERTICAL,
                         IDC_ED_TEXT_COLOR, IDC_ED_BACK_COLOR, IDC_ED_CAPTIONS, IDC_ED_WIDTH_KNOB, IDC_ED_CROP,
                         IDC_ED_SLOW_PLAY, IDC_ED_CINEMAGRAPH};

// A click as the mouse gives it: posted to the control.
void PostClick(CWnd* pCtrl)
{
    CRect rc;
    pCtrl->GetClientRect(&rc);
    // The centre of the control's client area, in client coordinates.
    const LPARAM at = MAKELPARAM(rc.Width() / 2, rc.Height() / 2);
    pCtrl->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    pCtrl->PostMessage(WM_LBUTTONUP, 0, at);
}
}  // namespace

// Every entry of the caption row's short combos fits the combo's text field in the dialog font.
TEST_F(EditorTest, ComboEntriesFitTheirFields)
{
    AddFrame();
    Open();
    for (int id : {IDC_ED_BK_STYLE, IDC_ED_SIZE}) {
        CComboBox* combo = (CComboBox*)m_pEditor->GetDlgItem(id);
        ASSERT_TRUE(combo != NULL);
        // cbSize has to be set before GetComboBoxInfo will fill in the structure.
        COMBOBOXINFO info = {sizeof(info)};
        ASSERT_TRUE(::GetComboBoxInfo(combo->m_hWnd, &info));
        CClientDC dc(combo);
        // Measures with the combo's own font, so the widths match what the combo draws; the old
        // font is put back after the loop.
        CFont* old = dc.SelectObject(combo->GetFont());
        ASSERT_GT(combo->GetCount(), 0) << id;
        for (int i = 0; i < combo->GetCount(); i++) {
            CString item;
            combo->GetLBText(i, item);
            const CSize ext = dc.GetTextExtent(item);
            // rcItem is the combo's text field, not counting the drop button.
            EXPECT_LE(ext.cx, info.rcItem.right - info.rcItem.left) << id << ": " << U8(item);
        }
        dc.SelectObject(old);
    }
}

TEST_F(EditorTest, ToolsShowAtTheirTemplatePlacesAndEnabled)
{
    AddFrame();
    Open();
    for (const Tool& t : kTools) {
        CWnd* pCtrl = m_pEditor->GetDlgItem(t.id);
        ASSERT_NE(nullptr, pCtrl) << t.id;
        EXPECT_TRUE(pCtrl->IsWindowVisible()) << t.id;
        EXPECT_TRUE(pCtrl->IsWindowEnabled()) << t.id;
        // the dialog manager maps the position and the size each by itself
        CRect at(t.x, t.y, t.x, t.y), size(0, 0, t.cx, t.cy);
        m_pEditor->MapDialogRect(&at);
        m_pEditor->MapDialogRect(&size);
        const CRect got = ChildRect(t.id);
        EXPECT_EQ(at.TopLeft(), got.TopLeft()) << t.id;
        EXPECT_EQ(size.Width(), got.Width()) << t.id;
        if (t.cy) EXPECT_EQ(size.Height(), got.Height()) << t.id;  // a combo box is as high as its edit
    }
    // the cell editor shows only while a caption cell is edited
    EXPECT_FALSE(m_pEditor->GetDlgItem(IDC_ED_CELL_EDIT)->IsWindowVisible());
}

TEST_F(EditorTest, PreviewEndsAboveTheCaptionRowAndLeavesItUnpainted)
{
    // A tall 400×600 frame, so the image reaches the bottom of the preview.
    AddFrame(400, 600, 1, RGB(0, 0, 255));
    Open();
    const CRect b5 = ChildRect(IDC_ED_ADD_CAPTION);
    EXPECT_EQ(b5.top - 2, m_pEditor->m_rcPreview.bottom);
    m_pEditor->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // UPDATENOW paints at once, so m_rcImage is up to date here.
    EXPECT_LE(m_pEditor->m_rcImage.bottom, m_pEditor->m_rcPreview.bottom);
    // the caption list, not the frame, shows under the row
    const CRect list = ChildRect(IDC_ED_CAPTIONS);
    CClientDC dc(m_pEditor);
    // A pixel four pixels above the bottom of the caption list, at its middle.
    const COLORREF c = dc.GetPixel(list.left + list.Width() / 2, list.bottom - 4);
    EXPECT_NE(RGB(0, 0, 255), c);
}

TEST_F(EditorTest, SlowPlaybackDisablesEveryToolButItsOwnButton)
{
    AddFrame();
    AddFrame();
    Open();
    PostClick(m_pEditor->GetDlgItem(IDC_ED_SLOW_PLAY));
    // Waits up to 3000 ms for the posted click to start playback.
    ASSERT_TRUE(PumpUntil([&] { return m_pEditor->m_bPlaying != 0; }, 3000));
    for (int id : kGoverned)
        EXPECT_EQ(id == IDC_ED_SLOW_PLAY, m_pEditor->GetDlgItem(id)->IsWindowEnabled() != FALSE) << id;
    // The frame strip stays enabled during playback.
    EXPECT_TRUE(m_pEditor->m_pFrameStrip->IsWindowEnabled());
    PostClick(m_pEditor->GetDlgItem(IDC_ED_SLOW_PLAY));
    ASSERT_TRUE(PumpUntil([&] { return m_pEditor->m_bPlaying == 0; }, 3000));
    for (int id : kGoverned) EXPECT_TRUE(m_pEditor->GetDlgItem(id)->IsWindowEnabled()) << id;
}
