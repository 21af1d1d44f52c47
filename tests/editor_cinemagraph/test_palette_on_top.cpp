// The palette stays above the editor on the display whichever of its controls was used, with
// real pointer input: neither a stroke on the preview nor a click into the frame strip buries it,
// and "保存" is still there to click.
#include "cinemagraph_fixture.h"
#include "DialogAnswerer.h"
#include "HyperLink.h"
#include "Pump.h"
#include "XClicks.h"
#include "XStacking.h"
#include <memory>

namespace {

const COLORREF kPink = RGB(228, 0, 127);

HINSTANCE OpenNothing(LPCWSTR, int) { return (HINSTANCE)33; }

BOOL CALLBACK FindShownTip(HWND h, LPARAM p)
{
    const HWND hPalette = *(HWND*)p, hOwner = ::GetWindow(h, GW_OWNER);
    WCHAR cls[32] = {0};
    if (hOwner && (hOwner == hPalette || ::IsChild(hPalette, hOwner)) && ::IsWindowVisible(h) &&
        ::GetClassNameW(h, cls, 32) && !lstrcmpiW(cls, TOOLTIPS_CLASSW)) {
        *(HWND*)p = NULL;
        return FALSE;
    }
    return TRUE;
}

bool PaletteTipShown(HWND hPalette)
{
    HWND h = hPalette;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindShownTip, (LPARAM)&h);
    return h == NULL;
}

CPoint CentreOf(HWND h)
{
    CRect rc;
    ::GetWindowRect(h, &rc);
    return rc.CenterPoint();
}

}  // namespace

TEST_F(CinemagraphTest, PaletteStaysAboveTheEditorAfterEachOfItsControls)
{
    const struct {
        const char* name;
        int id;
        bool tip;  // shows a tooltip while the pointer rests on it
    } cases[] = {
        {"brush", IDC_CG_BRUSH, true}, {"eraser", IDC_CG_ERASER, true}, {"still frame", IDC_CG_STILL, false},
        {"size slider", IDC_CG_SIZE, false}, {"help", IDC_CG_HELP, false},
    };
    CHyperLink::PFN_SHELLOPEN oldOpen = CHyperLink::s_pfnShellOpen;
    CHyperLink::s_pfnShellOpen = OpenNothing;
    AddPatternFrames(2, 160, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPalette();
        HWND hPalette = Palette()->m_hWnd, hEditor = m_pEditor->m_hWnd;
        ASSERT_NE(0ul, XWindowOf(hPalette));
        if (XStackPlace(XWindowOf(hPalette)) < 0 || XStackPlace(XWindowOf(hEditor)) < 0) {
            CHyperLink::s_pfnShellOpen = oldOpen;
            GTEST_SKIP() << "the windows are not children of the root window";
        }
        ASSERT_TRUE(SettleActivation(hPalette)) << ActivationState(hPalette, "palette", hEditor, "editor");
        if (c.id == IDC_CG_BRUSH) Click(PaletteItem(IDC_CG_ERASER));  // so that the brush's click picks it

        // The control, clicked as a user does; the still frame's question is declined.
        {
            std::unique_ptr<CDialogAnswerer> answer(c.id == IDC_CG_STILL ? new CDialogAnswerer(IDCANCEL) : nullptr);
            const CPoint pt = CentreOf(PaletteItem(c.id));
            ASSERT_TRUE(XClickAt(pt.x, pt.y)) << "no XTest on the display";
            if (answer) ASSERT_TRUE(PumpUntil([&] { return answer->Count() == 1; }, 10000));
            PumpFor(300);
        }
        // The focus the click (or the question's end) moved has arrived before the stroke.
        ASSERT_TRUE(SettleActivation(NULL)) << ActivationState(hPalette, "palette", hEditor, "editor");
        ASSERT_TRUE(::IsWindowVisible(hPalette));
        // The pointer stays on the button until its tooltip shows, as a user's does.
        if (c.tip) ASSERT_TRUE(PumpUntil([&] { return PaletteTipShown(hPalette); }, 10000)) << "no tooltip";
        if (c.tip) EXPECT_EQ(c.id == IDC_CG_ERASER ? -40 : 40, m_pEditor->m_nBrushSize);

        // A stroke across the shown image.
        CRect image = m_pEditor->m_rcImage;
        m_pEditor->ClientToScreen(&image);
        const int y = image.bottom - 20;
        ASSERT_TRUE(XMovePointer(image.left + 100, y) && XLeftButton(true));
        PumpFor(50);
        ASSERT_TRUE(XMovePointer(image.right - 10, y));
        PumpFor(50);
        ASSERT_TRUE(XLeftButton(false));
        ASSERT_TRUE(SettleActivation(hEditor)) << ActivationState(hPalette, "palette", hEditor, "editor");
        if (m_pEditor->m_nBrushSize > 0) {
            const CPoint painted(image.Width() - 30, image.Height() - 20);
            ASSERT_TRUE(PumpUntil([&] { return m_pEditor->m_pMaskDC && m_pEditor->m_pMaskDC->GetPixel(painted) == kPink; }, 5000))
                << "the stroke painted nothing";
        }

        // Once the stroke is done, the palette is above the editor on the display, and stays.
        auto above = [&] { return XStackPlace(XWindowOf(hPalette)) < XStackPlace(XWindowOf(hEditor)); };
        EXPECT_TRUE(PumpUntil(above, 5000)) << "the editor covers the palette";
        PumpFor(300);
        EXPECT_TRUE(above()) << "the editor covers the palette";

        // A click into the frame strip (its focus moves there) leaves the palette on top too.
        CRect strip;
        m_pEditor->m_pFrameStrip->GetWindowRect(&strip);
        ASSERT_TRUE(XClickAt(strip.left + strip.Width() / 2, strip.top + 30));
        PumpFor(300);
        EXPECT_TRUE(PumpUntil(above, 5000)) << "the editor covers the palette after a click into the strip";
        PumpFor(300);
        EXPECT_TRUE(above()) << "the editor covers the palette after a click into the strip";

        // "保存" takes a real click: the palette goes, the frames are changed, the editor's tools come back.
        const CPoint save = CentreOf(PaletteItem(IDC_CG_APPLY));
        ASSERT_TRUE(XClickAt(save.x, save.y));
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hPalette); }, 10000)) << "保存 took no click";
        if (::IsWindow(hPalette)) {
            ::PostMessageW(hPalette, WM_SYSCOMMAND, SC_CLOSE, 0);
            ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hPalette); }));
        }
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hEditor, IDC_ED_CINEMAGRAPH)));
        m_pEditor->DestroyWindow();
        delete m_pEditor;
        m_pEditor = nullptr;
        PumpFor(50);
    }
    CHyperLink::s_pfnShellOpen = oldOpen;
}
