#include "cinemagraph_fixture.h"
#include "DialogAnswerer.h"
#include "Pump.h"
#include "TovrelApp.h"

namespace {
struct Kept {
    int delay;
    DWORD flags, w, h;
};
std::vector<Kept> Record(CxFrameArray& frames)
{
    std::vector<Kept> out;
    for (INT_PTR i = 0; i < frames.GetSize(); i++) {
        CxImage* img = frames[i]->image;
        out.push_back({frames[i]->delay, img->GetFlags(), img->GetWidth(), img->GetHeight()});
    }
    return out;
}
void ExpectKept(const std::vector<Kept>& before, CxFrameArray& frames)
{
    std::vector<Kept> after = Record(frames);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); i++) {
        EXPECT_EQ(before[i].delay, after[i].delay) << i;
        EXPECT_EQ(before[i].flags, after[i].flags) << i;
        EXPECT_EQ(before[i].w, after[i].w) << i;
        EXPECT_EQ(before[i].h, after[i].h) << i;
    }
}
}  // namespace

// Nothing painted: every frame becomes the still frame; delays, marks and sizes stay.
TEST_F(CinemagraphTest, EmptyMaskFreezesEveryFrame)
{
    AddPatternFrames(4, 120, 90);
    m_pMain->m_gifThread.SetCaptureRect(0, 0, 120, 90, 0);
    const std::vector<Kept> kept = Record(Frames());
    OpenPalette(3);
    ClickApply();
    const std::vector<std::string> after = Snapshot();
    for (int k = 1; k <= 4; k++) EXPECT_EQ(after[2], after[k - 1]) << "frame " << k;
    EXPECT_EQ(Colour(3, 17, 5), Pixel(3, 17, 5));
    ExpectKept(kept, Frames());
    EXPECT_EQ(120, m_pMain->m_gifThread.m_rcCapture.right);
    EXPECT_EQ(nullptr, m_pEditor->m_pMaskDC);
    EXPECT_EQ(nullptr, Palette());
    EXPECT_TRUE(m_pEditor->IsWindowEnabled());
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(m_pEditor->m_hWnd, IDC_ED_DELETE_FRAMES)));
    EXPECT_EQ(0, PaletteWindows());
}

TEST_F(CinemagraphTest, FullyPaintedMaskChangesNothing)
{
    AddPatternFrames(3, 120, 90);
    const std::vector<std::string> before = Snapshot();
    OpenPalette(2);
    PaintRows(0, 89, 40);
    ClickApply();
    EXPECT_EQ(before, Snapshot());
}

// The top half painted keeps the top moving and freezes the bottom (a flipped mask would not).
TEST_F(CinemagraphTest, TopHalfPaintedKeepsTheTopMoving)
{
    const int w = 160, h = 100;
    AddPatternFrames(3, w, h);
    OpenPalette(1);
    PaintRows(0, 44, 20);
    ClickApply();
    for (int k = 1; k <= 3; k++)
        for (int x = 0; x < w; x += 7) {
            for (int y = 0; y < 40; y += 3) ASSERT_EQ(Colour(k, x, y), Pixel(k, x, y)) << k << " " << x << "," << y;
            for (int y = 56; y < h; y += 3) ASSERT_EQ(Colour(1, x, y), Pixel(k, x, y)) << k << " " << x << "," << y;
        }
}

TEST_F(CinemagraphTest, EraserOverBrushMakesTheAreaStillAgain)
{
    const int w = 160, h = 100;
    AddPatternFrames(2, w, h);
    OpenPalette(1);
    PaintRows(0, h - 1, 20);  // all moving
    Click(PaletteItem(IDC_CG_ERASER));
    ASSERT_EQ(-40, m_pEditor->m_nBrushSize);
    Stroke(CPoint(20, 50), CPoint(140, 50));  // a 40-pixel band across the middle is still again
    ClickApply();
    EXPECT_EQ(Colour(1, 80, 50), Pixel(2, 80, 50));
    EXPECT_EQ(Colour(1, 30, 40), Pixel(2, 30, 40));
    EXPECT_EQ(Colour(2, 80, 10), Pixel(2, 80, 10));
    EXPECT_EQ(Colour(2, 80, 90), Pixel(2, 80, 90));
    EXPECT_EQ(Colour(2, 1, 31), Pixel(2, 1, 31));  // outside the eraser's round end
}

// A frame shown at scale 2 gets a mask of half its size, resampled to the frame at the apply.
TEST_F(CinemagraphTest, MaskResampledAtScaleTwo)
{
    Open();
    const CRect pv = m_pEditor->m_rcPreview;
    const int w = pv.Width() * 2, h = pv.Height() * 2;
    m_pEditor->DestroyWindow();
    delete m_pEditor;
    m_pEditor = nullptr;
    AddPatternFrames(2, w, h);
    OpenPalette(1);
    ASSERT_FLOAT_EQ(2.0f, m_pEditor->m_fScale);
    BITMAP bm;
    m_pEditor->m_pMaskBitmap->GetObject(sizeof(bm), &bm);
    EXPECT_EQ(w / 2, bm.bmWidth);
    EXPECT_EQ(h / 2, bm.bmHeight);
    // The left half of the shown image painted.
    for (int x = 10; x <= bm.bmWidth / 2 - 10; x += 20) Stroke(CPoint(x, 0), CPoint(x, bm.bmHeight - 1));
    ClickApply();
    for (int y = 0; y < h; y += 37) {
        for (int x = 0; x < w / 2 - 20; x += 23) ASSERT_EQ(Colour(2, x, y), Pixel(2, x, y)) << x << "," << y;
        for (int x = w / 2 + 20; x < w; x += 23) ASSERT_EQ(Colour(1, x, y), Pixel(2, x, y)) << x << "," << y;
    }
}

// Frames deleted while the palette is open: the still frame is gone, nothing is applied.
TEST_F(CinemagraphTest, StillFrameDeletedWhileOpenAppliesNothing)
{
    AddPatternFrames(4, 80, 60);
    OpenPalette(4);
    for (int i = 0; i < 2; i++) {
        CxFrame* f = Frames()[2];
        Frames().RemoveAt(2);
        delete f->image;
        delete f;
    }
    m_pEditor->m_pFrameStrip->DeleteAllSlides();
    for (int i = 1; i <= 2; i++) m_pEditor->m_pFrameStrip->AddSlide(m_pMain->m_gifThread.GetFrame(i));
    m_pEditor->m_pFrameStrip->Initialize();
    const std::vector<std::string> before = Snapshot();
    ClickApply();
    EXPECT_EQ(before, Snapshot());
    EXPECT_EQ(nullptr, Palette());
    EXPECT_EQ(nullptr, m_pEditor->m_pMaskDC);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(m_pEditor->m_hWnd, IDC_ED_DELETE_FRAMES)));
}

namespace {
// Looks at the program from inside the apply: a posted message reaches it through the pump.
struct Probe {
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l)
    {
        if (m == WM_APP) {
            Probe* p = (Probe*)::GetWindowLongPtrW(h, GWLP_USERDATA);
            p->seen = true;
            p->editorEnabled = ::IsWindowEnabled(p->hEditor);
            p->paletteAlive = ::IsWindow(p->hPalette);
            p->paletteVisible = ::IsWindowVisible(p->hPalette);
            return 0;
        }
        return ::DefWindowProcW(h, m, w, l);
    }
    HWND hEditor = NULL, hPalette = NULL;
    bool seen = false, editorEnabled = true, paletteAlive = false, paletteVisible = true;
};
}  // namespace

// During the apply the editor takes no input, and the palette (whose handler runs the apply) is
// hidden but not yet destroyed.
TEST_F(CinemagraphTest, EditorDisabledAndPaletteKeptDuringTheApply)
{
    AddPatternFrames(3, 80, 60);
    OpenPalette();
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Probe::Proc;
    wc.hInstance = ::GetModuleHandleW(NULL);
    wc.lpszClassName = L"CinemagraphProbe";
    ::RegisterClassW(&wc);
    Probe probe;
    probe.hEditor = m_pEditor->m_hWnd;
    probe.hPalette = Palette()->m_hWnd;
    HWND hProbe = ::CreateWindowW(L"CinemagraphProbe", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
    ::SetWindowLongPtrW(hProbe, GWLP_USERDATA, (LONG_PTR)&probe);
    ::PostMessageW(PaletteItem(IDC_CG_APPLY), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    ::PostMessageW(PaletteItem(IDC_CG_APPLY), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    ::PostMessageW(hProbe, WM_APP, 0, 0);  // arrives while the apply pumps
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(probe.hPalette); }));
    ::DestroyWindow(hProbe);
    ASSERT_TRUE(probe.seen);
    EXPECT_FALSE(probe.editorEnabled);
    EXPECT_TRUE(probe.paletteAlive);
    EXPECT_FALSE(probe.paletteVisible);
    EXPECT_TRUE(m_pEditor->IsWindowEnabled());
}

// Closing the editor while the palette is open closes the palette without applying.
TEST_F(CinemagraphTest, ClosingTheEditorClosesThePalette)
{
    AddPatternFrames(3, 80, 60);
    const std::vector<std::string> before = Snapshot();
    HWND hEditor = NULL, hPalette = NULL;
    CDialogAnswerer answer(IDOK);  // Enter: nothing, in the editor and in the palette
    answer.OnDialog([&](HWND h, int&) {
        if (hEditor) {
            hPalette = h;
            return;
        }
        hEditor = h;
        ::PostMessageW(h, WM_COMMAND, MAKEWPARAM(IDC_ED_CINEMAGRAPH, BN_CLICKED), 0);
        ::PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 300));  // paints, if anything
        ::PostMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(420, 300));
        ::PostMessageW(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    CAddTextDlg dlg(NULL, 3);
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(2, answer.Count());
    EXPECT_NE(nullptr, hPalette);
    EXPECT_EQ(nullptr, dlg.m_pCinemagraphDlg);
    EXPECT_EQ(nullptr, dlg.m_pMaskDC);
    EXPECT_EQ(nullptr, dlg.m_pMaskBitmap);
    ASSERT_TRUE(PumpUntil([] { return PaletteWindows() == 0; }));
    EXPECT_EQ(before, Snapshot());
}
