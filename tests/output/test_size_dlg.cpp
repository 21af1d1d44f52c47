/*
 * Drives the output-size dialog against a main-window object that has no window. The fixture
 * installs a CTovrelDlg as theApp.m_pMainWnd, resets m_fOutputScale to 1.0, and adds frames to its
 * gif thread for the dialog to measure. CScriptedSizeDlg posts itself a message from OnInitDialog,
 * so its script runs once the modal loop is up. It then ends the dialog with OK or Cancel, and
 * turns an OK that left the dialog open into IDABORT. Tables check the slider and typing
 * arithmetic, the stored scale when reopened, the smallest sizes OK accepts, and that no frames
 * means no dialog.
 */
#include "win_gtest.h"
#include "SizeDlg.h"
#include "TovrelApp.h"
#include "TovrelDlg.h"
#include <functional>
#include <memory>
#include <string>
#include "DialogAnswerer.h"

namespace {

// The recording window's object (no window) holds the frames the dialog measures.
class SizeDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pMain = new CTovrelDlg;
        theApp.m_pMainWnd = m_pMain;
        // Each test starts from a scale of 1.0, because OK writes the chosen scale back here.
        theApp.m_fOutputScale = 1.0f;
    }
    void TearDown() override
    {
        // Cleared before the delete, so theApp is not left pointing at a freed object.
        theApp.m_pMainWnd = NULL;
        delete m_pMain;
    }
    void AddFrame(int w, int h)
    {
        CxFrame* f = new CxFrame;
        f->image = new CxImage;
        f->image->Create(w, h, 24);
        f->image->SetFlags(1, false);
        f->delay = 5;
        m_pMain->m_gifThread.m_frames.Add(f);
        // The capture rectangle matches the frame, which makes the source size w x h.
        m_pMain->m_gifThread.SetCaptureRect(0, 0, w, h, 0);
    }
    CTovrelDlg* m_pMain = nullptr;
};

// Runs the dialog with a script that acts on it once it is up, then ends it with nEnd.
class CScriptedSizeDlg : public CSizeDlg {
public:
    std::function<void(CScriptedSizeDlg&)> m_script;
    int m_nEnd = IDOK;
    // The two numbers are where the dialog's top-left corner ends up, as
    // OpensWithTheSourceSizeAndStoredScale checks at 40,50.
    CScriptedSizeDlg() : CSizeDlg(NULL, 40, 50) {}
    CString Text(int id) { CString s; GetDlgItemText(id, s); return s; }
    int Slider() { return m_sliderScale.GetPos(); }
    void Slide(int pos)
    {
        m_sliderScale.SetPos(pos);
        // SetPos alone sends no notification. The WM_HSCROLL with TB_THUMBTRACK stands in for the
        // user dragging the thumb.
        SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, pos), (LPARAM)m_sliderScale.m_hWnd);
    }
    void Type(int id, LPCWSTR text)
    {
        // Focus moves to the field before its text changes, as when the user types into it.
        GetDlgItem(id)->SetFocus();
        SetDlgItemText(id, text);
    }
    BOOL m_bRan = FALSE;
    CPoint m_ptPos;
protected:
    BOOL OnInitDialog() override
    {
        BOOL r = CSizeDlg::OnInitDialog();
        // Posted rather than sent, so the script runs only after OnInitDialog returns and
        // DoModal's message loop is running.
        PostMessage(WM_APP + 7);
        return r;
    }
    LRESULT OnRun(WPARAM, LPARAM)
    {
        m_bRan = TRUE;
        CRect rc;
        GetWindowRect(&rc);
        m_ptPos = rc.TopLeft();
        if (m_script) m_script(*this);
        if (m_nEnd == IDOK) SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(IDOK)->m_hWnd);
        else SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        // WF_CONTINUEMODAL still being set means the button did not end the dialog. Ending it with
        // IDABORT lets a test tell a refused OK from an accepted one.
        if (m_nFlags & WF_CONTINUEMODAL) EndDialog(m_nEnd == IDOK ? IDABORT : IDCANCEL);  // OK was refused
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScriptedSizeDlg, CSizeDlg)
    ON_MESSAGE(WM_APP + 7, OnRun)
END_MESSAGE_MAP()

TEST_F(SizeDlgTest, OpensWithTheSourceSizeAndStoredScale)
{
    AddFrame(1000, 500);
    CScriptedSizeDlg dlg;
    CString src, w, h;
    int slider = 0;
    dlg.m_script = [&](CScriptedSizeDlg& d) {
        src = d.Text(IDC_SIZE_SOURCE); w = d.Text(IDC_SIZE_WIDTH); h = d.Text(IDC_SIZE_HEIGHT); slider = d.Slider();
    };
    dlg.m_nEnd = IDCANCEL;
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ("1000 X 500", U8(src));
    EXPECT_EQ("1000", U8(w));
    EXPECT_EQ("500", U8(h));
    // A stored scale of 1.0 puts the slider at 100.
    EXPECT_EQ(100, slider);
    EXPECT_EQ(40, dlg.m_ptPos.x);
    EXPECT_EQ(50, dlg.m_ptPos.y);
    EXPECT_FLOAT_EQ(1.0f, theApp.m_fOutputScale);  // Esc writes nothing
}

struct SlideCase { int w, h, pos; const char* ew; const char* eh; };

TEST_F(SizeDlgTest, SliderTable)
{
    // Slider positions are percentages. The 83 case follows width = 120 × 0.83 = 99.6, shown as
    // 99, and height = 99 × 60 / 120 = 49.5, rounded to 50. At 82 the height would be 49, below
    // 50, so both fields keep their values.
    const SlideCase cases[] = {
        {1000, 500, 30, "300", "150"},
        {1000, 500, 4, "1000", "500"},   // w = 40 is below 50: edits keep their values
        {120, 60, 83, "99", "50"},       // h = 49.5 rounds up
        {120, 60, 82, "120", "60"},      // h = 49: unchanged
    };
    for (const SlideCase& c : cases) {
        // Clears the frames between cases, so only the newly added frame is measured.
        m_pMain->m_gifThread.ClearFrames();
        AddFrame(c.w, c.h);
        CScriptedSizeDlg dlg;
        CString w, h;
        dlg.m_script = [&](CScriptedSizeDlg& d) { d.Slide(c.pos); w = d.Text(IDC_SIZE_WIDTH); h = d.Text(IDC_SIZE_HEIGHT); };
        dlg.m_nEnd = IDCANCEL;
        dlg.DoModal();
        EXPECT_EQ(c.ew, U8(w)) << c.w << "x" << c.h << " at " << c.pos;
        EXPECT_EQ(c.eh, U8(h)) << c.w << "x" << c.h << " at " << c.pos;
    }
}

struct TypeCase { int id; LPCWSTR text; const char* ew; const char* eh; };

TEST_F(SizeDlgTest, TypingTable)
{
    AddFrame(1000, 500);
    // Each case opens a fresh dialog on 1000x500. For example, width 333 gives height 333 × 500 /
    // 1000 = 166.5, shown as 167. A value above the source size resets both fields, and an empty
    // width gives height 0.
    const TypeCase cases[] = {
        {IDC_SIZE_WIDTH, L"1200", "1000", "500"},  // above the source size: both reset
        {IDC_SIZE_WIDTH, L"333", "333", "167"},
        {IDC_SIZE_HEIGHT, L"250", "500", "250"},
        {IDC_SIZE_HEIGHT, L"600", "1000", "500"},
        {IDC_SIZE_WIDTH, L"", "", "0"},
    };
    for (const TypeCase& c : cases) {
        CScriptedSizeDlg dlg;
        CString w, h;
        dlg.m_script = [&](CScriptedSizeDlg& d) { d.Type(c.id, c.text); w = d.Text(IDC_SIZE_WIDTH); h = d.Text(IDC_SIZE_HEIGHT); };
        dlg.m_nEnd = IDCANCEL;
        dlg.DoModal();
        EXPECT_EQ(c.ew, U8(w)) << U8(c.text);
        EXPECT_EQ(c.eh, U8(h)) << U8(c.text);
    }
}

struct OkCase { LPCWSTR width; float scale; const char* nextW; const char* nextH; int nextSlider; };

TEST_F(SizeDlgTest, OkStoresTheScaleAndReopensThere)
{
    AddFrame(1000, 500);
    // OK stores typed width / source width, so 500 / 1000 = 0.5. Reopening shows 500 x 250 with
    // the slider at 50. A scale of 0.7f times 100 truncates to 69.
    const OkCase cases[] = {
        {L"500", 0.5f, "500", "250", 50},
        {L"30", 0.03f, "30", "15", 2},    // the slider minimum does not apply to typing
        {L"700", 0.7f, "700", "350", 69}, // 0.7 as a float times 100 is just below 70
    };
    for (const OkCase& c : cases) {
        theApp.m_fOutputScale = 1.0f;
        CScriptedSizeDlg dlg;
        dlg.m_script = [&](CScriptedSizeDlg& d) { d.Type(IDC_SIZE_WIDTH, c.width); };
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_FLOAT_EQ(c.scale, theApp.m_fOutputScale);
        CScriptedSizeDlg again;
        CString w, h;
        int slider = 0;
        again.m_script = [&](CScriptedSizeDlg& d) { w = d.Text(IDC_SIZE_WIDTH); h = d.Text(IDC_SIZE_HEIGHT); slider = d.Slider(); };
        again.m_nEnd = IDCANCEL;
        again.DoModal();
        EXPECT_EQ(c.nextW, U8(w));
        EXPECT_EQ(c.nextH, U8(h));
        EXPECT_EQ(c.nextSlider, slider) << U8(c.width);
    }
}

struct SmallCase { int w, h; LPCWSTR width; bool accepted; };

// OK refuses, with a message, every width for which the encoder would make a side below 4 pixels.
TEST_F(SizeDlgTest, SizesTheEncoderCannotMakeAreRefused)
{
    // Height follows width in the source's proportion. On 1000x500, width 4 gives height 2 and is
    // refused, while width 8 gives 8 x 4 and is accepted.
    const SmallCase cases[] = {
        {1000, 500, L"3", false},
        {1000, 500, L"0", false},
        {1000, 500, L"", false},
        {1000, 500, L"4", false},   // height 2
        {1000, 500, L"8", true},    // 8 x 4
        {1000, 60, L"50", false},   // height 3
        {1000, 60, L"67", true},    // height 4
        {60, 1000, L"4", true},     // 4 x 67, cut to 4 x 64
    };
    for (const SmallCase& c : cases) {
        SCOPED_TRACE(U8(c.width) + " of " + std::to_string(c.w) + "x" + std::to_string(c.h));
        m_pMain->m_gifThread.ClearFrames();
        AddFrame(c.w, c.h);
        theApp.m_fOutputScale = 1.0f;
        // Created inside the script, after the typing, so it answers only the box raised by OK.
        // The unique_ptr keeps it alive after DoModal, so its count can be read.
        std::unique_ptr<CDialogAnswerer> answerer;  // for the message box, not the size dialog
        CScriptedSizeDlg dlg;
        dlg.m_script = [&](CScriptedSizeDlg& d) {
            d.Type(IDC_SIZE_WIDTH, c.width);
            answerer.reset(new CDialogAnswerer(IDOK));
        };
        int r = dlg.DoModal();
        // The answerer stays null if the script never ran.
        ASSERT_TRUE(answerer != nullptr);
        if (c.accepted) {
            EXPECT_EQ(IDOK, r);
            EXPECT_EQ(0, answerer->Count());
            int w = 0, h = 0;
            m_pMain->m_gifThread.GetOutputSize(theApp.m_fOutputScale, w, h);
            EXPECT_GE(w, 4);
            EXPECT_GE(h, 4);
        } else {
            EXPECT_EQ(IDABORT, r);  // OK left the dialog open
            // A refused OK leaves the stored scale unchanged.
            EXPECT_FLOAT_EQ(1.0f, theApp.m_fOutputScale);
            ASSERT_EQ(1, answerer->Count());
            EXPECT_NE(std::string::npos, answerer->Dialogs()[0].text.find("4像素"));
        }
    }
}

TEST_F(SizeDlgTest, NoFramesNoDialog)
{
    CScriptedSizeDlg dlg;
    // With no frames DoModal returns IDCANCEL, the posted script never runs, and the scale stays
    // at 1.0.
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(dlg.m_bRan);
    EXPECT_FLOAT_EQ(1.0f, theApp.m_fOutputScale);
}

}  // namespace
