/*
 * Tests cover the cinemagraph palette apart from its apply: where it opens over the editor, the
 * white mask it creates, its pen previews, brush, eraser and size kept across a reopen, Enter,
 * Escape and the close box, the still-frame question, and the help link. Each test builds frames
 * with AddPatternFrames and opens the palette through OpenPalette. It then inspects the palette's
 * controls, the editor's mask and the frames' bytes.
 */
#include "cinemagraph_fixture.h"
#include "DialogAnswerer.h"
#include "HyperLink.h"
#include "Pump.h"

namespace {
// This is the colour the painted mask is expected in; it is also the colour of the palette's
// pen-size previews.
const COLORREF kPink = RGB(228, 0, 127);
}

TEST_F(CinemagraphTest, OpensTopmostOverThePreviewWithAWhiteMask)
{
    AddPatternFrames(3, 200, 120);
    OpenPalette(3);
    CCinemagraphDlg* p = Palette();
    EXPECT_STREQ("CCinemagraphDlg", p->GetRuntimeClass()->m_lpszClassName);
    const LONG ex = ::GetWindowLongW(p->m_hWnd, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
    CRect r, rp;
    m_pEditor->GetWindowRect(&r);
    p->GetWindowRect(&rp);
    EXPECT_EQ(r.left + m_pEditor->m_rcPreview.left, rp.left);
    // The palette sits at the preview's top-left corner, shifted down by one caption height.
    EXPECT_EQ(r.top + m_pEditor->m_rcPreview.top + ::GetSystemMetrics(SM_CYCAPTION), rp.top);

    // The mask has the shown image's size and is white.
    ASSERT_TRUE(m_pEditor->m_pMaskDC && m_pEditor->m_pMaskBitmap);
    BITMAP bm;
    m_pEditor->m_pMaskBitmap->GetObject(sizeof(bm), &bm);
    EXPECT_EQ(200, m_pEditor->m_rcImage.Width());
    EXPECT_EQ(m_pEditor->m_rcImage.Width(), bm.bmWidth);
    EXPECT_EQ(m_pEditor->m_rcImage.Height(), bm.bmHeight);
    // Two corners and the centre of the 200 x 120 image must still be untouched white.
    for (CPoint pt : {CPoint(0, 0), CPoint(199, 119), CPoint(100, 60)})
        EXPECT_EQ(RGB(255, 255, 255), m_pEditor->m_pMaskDC->GetPixel(pt)) << pt.x << "," << pt.y;

    // Every tool of the editor is disabled; the still frame is the current one.
    for (int id : {IDC_ED_INSERT_FRAMES, IDC_ED_DELETE_FRAMES, IDC_ED_SLOW_PLAY, IDC_ED_GENERATE, IDC_ED_CINEMAGRAPH})
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(m_pEditor->m_hWnd, id))) << id;
    // OpenPalette(3) made frame 3 current, so it becomes the still frame and the button label
    // shows it.
    EXPECT_EQ(3, p->m_nStillFrame);
    CString text;
    p->m_btnStill.GetWindowText(text);
    EXPECT_EQ("静态帧:3", U8(text));
    EXPECT_EQ(10, p->m_sliderSize.GetRangeMin());
    EXPECT_EQ(50, p->m_sliderSize.GetRangeMax());
}

TEST_F(CinemagraphTest, PaintsTheSmallestAndTheLargestPen)
{
    AddPatternFrames(1, 80, 60);
    OpenPalette();
    CCinemagraphDlg* p = Palette();
    p->UpdateWindow();
    CRect b;
    p->m_btnBrush.GetWindowRect(&b);
    p->ScreenToClient(&b);
    CRect slider;
    p->m_sliderSize.GetClientRect(&slider);
    // Shifting the brush button's rectangle by 1.5 widths puts its centre on the small pen
    // preview; the large preview is 1.5 button heights plus the slider's height further down.
    b.OffsetRect((int)(b.Width() * 1.5), 0);
    CPoint ptSmall = b.CenterPoint(), ptLarge = b.CenterPoint();
    ptLarge.y += (int)(b.Height() * 1.5 + slider.Height());
    CClientDC dc(p);
    EXPECT_EQ(kPink, dc.GetPixel(ptSmall));
    EXPECT_EQ(kPink, dc.GetPixel(ptLarge));
    // For a 40-pixel button this point is 11 pixels right of the small centre, one past a quarter
    // of the width, so the small pen is drawn shrunk; the large one still reaches 18 pixels, just
    // inside half the width.
    EXPECT_NE(kPink, dc.GetPixel(ptSmall.x + b.Width() / 2 - b.Width() / 4 + 1, ptSmall.y));  // shrunk by a quarter
    EXPECT_EQ(kPink, dc.GetPixel(ptLarge.x + b.Width() / 2 - 2, ptLarge.y));
}

// The tool and size survive a close; the sign of the size picks the tool.
TEST_F(CinemagraphTest, BrushEraserAndSizeSurviveAReopen)
{
    AddPatternFrames(1, 80, 60);
    OpenPalette();
    CCinemagraphDlg* p = Palette();
    EXPECT_EQ(1, p->m_btnBrush.GetCheck());
    EXPECT_EQ(0, p->m_btnEraser.GetCheck());
    EXPECT_EQ(40, p->m_sliderSize.GetPos());

    Click(PaletteItem(IDC_CG_ERASER));
    EXPECT_EQ(1, p->m_btnEraser.GetCheck());
    EXPECT_EQ(0, p->m_btnBrush.GetCheck());
    EXPECT_EQ(-40, m_pEditor->m_nBrushSize);
    // Keys on the slider: each step is a WM_VSCROLL that stores the size.
    p->m_sliderSize.SetFocus();
    // A trackbar's up arrow lowers its position by one, so 15 presses take 40 to 25, and the
    // eraser keeps the stored size negative.
    for (int i = 0; i < 15; i++) p->m_sliderSize.PostMessage(WM_KEYDOWN, VK_UP, 0);
    PumpFor(50);
    EXPECT_EQ(25, p->m_sliderSize.GetPos());
    EXPECT_EQ(-25, m_pEditor->m_nBrushSize);

    // The handle is kept because the palette object is gone once the close has been processed.
    HWND hOld = p->m_hWnd;
    p->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hOld); }));
    EXPECT_EQ(nullptr, Palette());
    m_pEditor->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_ED_CINEMAGRAPH, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return Palette() != nullptr; }));
    p = Palette();
    // The reopened palette shows the eraser and size 25, taken from the editor's signed brush
    // size.
    EXPECT_EQ(0, p->m_btnBrush.GetCheck());
    EXPECT_EQ(1, p->m_btnEraser.GetCheck());
    EXPECT_EQ(25, p->m_sliderSize.GetPos());

    Click(PaletteItem(IDC_CG_BRUSH));
    EXPECT_EQ(1, p->m_btnBrush.GetCheck());
    EXPECT_EQ(0, p->m_btnEraser.GetCheck());
    EXPECT_EQ(25, m_pEditor->m_nBrushSize);
}

TEST_F(CinemagraphTest, EnterAndEscDoNothingTheCloseBoxClosesWithoutApplying)
{
    AddPatternFrames(3, 80, 60);
    OpenPalette();
    const std::vector<std::string> before = Snapshot();
    CCinemagraphDlg* p = Palette();
    HWND hPalette = p->m_hWnd;
    ::SetFocus(PaletteItem(IDC_CG_BRUSH));
    // Enter and Escape would end a plain dialog; here both must leave the palette open.
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        ::PostMessageW(PaletteItem(IDC_CG_BRUSH), WM_KEYDOWN, key, 0);
        ::PostMessageW(PaletteItem(IDC_CG_BRUSH), WM_KEYUP, key, 0);
    }
    PumpFor(50);
    ASSERT_TRUE(::IsWindow(hPalette));
    EXPECT_TRUE(::IsWindowVisible(hPalette));
    EXPECT_EQ(p, Palette());

    // With a 20-pixel pen, strokes at rows 10 and 20 cover rows 0..29 of the 60-row image.
    PaintRows(0, 29, 20);  // an apply would freeze the bottom half
    ::PostMessageW(hPalette, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hPalette); }));
    EXPECT_EQ(nullptr, Palette());
    EXPECT_EQ(nullptr, m_pEditor->m_pMaskDC);
    EXPECT_EQ(nullptr, m_pEditor->m_pMaskBitmap);
    // The close box discards the painted mask: the frames keep their bytes and the editor's tools
    // are enabled again.
    EXPECT_EQ(before, Snapshot());
    for (int id : {IDC_ED_INSERT_FRAMES, IDC_ED_DELETE_FRAMES, IDC_ED_SLOW_PLAY, IDC_ED_GENERATE, IDC_ED_CINEMAGRAPH})
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(m_pEditor->m_hWnd, id))) << id;
    EXPECT_EQ(0, PaletteWindows());
}

TEST_F(CinemagraphTest, StillFrameAskedAndTakenFromTheCurrentFrame)
{
    AddPatternFrames(3, 80, 60);
    OpenPalette(1);
    CCinemagraphDlg* p = Palette();
    // Frame 3 becomes current after the palette opened, so the still frame 1 and the current frame
    // now differ.
    m_pEditor->PostMessage(UM_GOTO_FRAME, 0, 3);
    PumpFor(20);
    CString text;
    {
        CDialogAnswerer answer(IDCANCEL);
        Click(PaletteItem(IDC_CG_STILL));
        ASSERT_TRUE(PumpUntil([&] { return answer.Count() == 1; }));
        // The extra pumping lets the button handler finish after the question is answered, before
        // its result is read.
        PumpFor(30);
        CString ask;
        ask.LoadString(IDS_CG_ASK_STILL);
        EXPECT_EQ(U8(ask), answer.Dialogs()[0].text);
    }
    // Cancel keeps the old still frame; the OK answer below takes the current frame, 3.
    EXPECT_EQ(1, p->m_nStillFrame);
    p->m_btnStill.GetWindowText(text);
    EXPECT_EQ("静态帧:1", U8(text));
    {
        CDialogAnswerer answer(IDOK);
        Click(PaletteItem(IDC_CG_STILL));
        ASSERT_TRUE(PumpUntil([&] { return answer.Count() == 1; }));
        PumpFor(30);
    }
    EXPECT_EQ(3, p->m_nStillFrame);
    p->m_btnStill.GetWindowText(text);
    EXPECT_EQ("静态帧:3", U8(text));
}

namespace {
std::vector<std::pair<std::string, int>> g_opened;
HINSTANCE RecordOpen(LPCWSTR url, int show)
{
    g_opened.emplace_back(U8(url), show);
    // 33 is above 32, the ShellExecute bound for a successful open.
    return (HINSTANCE)33;
}
}  // namespace

TEST_F(CinemagraphTest, HelpOpensTheCinemagraphPageMaximised)
{
    AddPatternFrames(1, 80, 60);
    OpenPalette();
    CHyperLink::PFN_SHELLOPEN old = CHyperLink::s_pfnShellOpen;
    CHyperLink::s_pfnShellOpen = RecordOpen;
    g_opened.clear();
    Click(PaletteItem(IDC_CG_HELP));
    // The hook is put back before any assertion, so a failing ASSERT that returns early cannot
    // leave it installed.
    CHyperLink::s_pfnShellOpen = old;
    ASSERT_EQ(1u, g_opened.size());
    const std::string& url = g_opened[0].first;
    const std::string page = "/pn_cinemagraph.htm";
    EXPECT_EQ(0u, url.find("https://"));
    EXPECT_EQ(url.size() - page.size(), url.rfind(page));
    EXPECT_EQ(SW_SHOWMAXIMIZED, g_opened[0].second);
    EXPECT_TRUE(Palette()->IsWindowVisible());
}
