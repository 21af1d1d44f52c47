#include "cinemagraph_fixture.h"
#include "Pump.h"
#include "XStacking.h"

namespace {
const COLORREF kPink = RGB(228, 0, 127), kWhite = RGB(255, 255, 255);
}

// A drag that starts beside the image, or leaves it and comes back, paints where the pointer
// went inside the image and nowhere else: never a line from where an earlier stroke ended or
// from where the pointer left.
TEST_F(CinemagraphTest, StrokesComeInWhereThePointerDoes)
{
    struct Case {
        const char* name;
        std::vector<CPoint> drag;  // image pixels: press at the first, moves to the others
        std::vector<CPoint> painted, unpainted;
    } cases[] = {
        {"pressed beside the image", {CPoint(-30, 70), CPoint(40, 70)}, {CPoint(2, 70), CPoint(40, 70)},
         {CPoint(95, 40), CPoint(0, 40)}},
        {"out and back in", {CPoint(20, 70), CPoint(-30, 70), CPoint(-30, 10), CPoint(20, 10)},
         {CPoint(0, 70), CPoint(5, 10)}, {CPoint(20, 40), CPoint(0, 40)}},
    };
    AddPatternFrames(1, 160, 100);
    for (const Case& c : cases) {
        OpenPalette();
        m_pEditor->m_nBrushSize = 10;
        Stroke(CPoint(150, 5), CPoint(150, 10));  // an earlier stroke ending top right
        const CPoint o = m_pEditor->m_rcImage.TopLeft();
        HWND h = m_pEditor->m_hWnd;
        ::PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(o.x + c.drag[0].x, o.y + c.drag[0].y));
        for (size_t i = 1; i < c.drag.size(); i++)
            ::PostMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(o.x + c.drag[i].x, o.y + c.drag[i].y));
        ::PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(o.x + c.drag.back().x, o.y + c.drag.back().y));
        PumpFor(20);
        for (CPoint pt : c.painted) EXPECT_EQ(kPink, m_pEditor->m_pMaskDC->GetPixel(pt)) << c.name << " " << pt.x << "," << pt.y;
        for (CPoint pt : c.unpainted)
            EXPECT_EQ(kWhite, m_pEditor->m_pMaskDC->GetPixel(pt)) << c.name << " " << pt.x << "," << pt.y;
        HWND hPalette = Palette()->m_hWnd;
        ::PostMessageW(hPalette, WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hPalette); }));
    }
}

// A click into the editor activates it; the palette stays above it on the display too.
TEST_F(CinemagraphTest, PaletteStaysAboveTheEditorOnTheDisplay)
{
    AddPatternFrames(1, 80, 60);
    OpenPalette();
    HWND hPalette = Palette()->m_hWnd;
    ASSERT_NE(0ul, XWindowOf(hPalette));
    ASSERT_TRUE(SettleActivation(hPalette)) << ActivationState(hPalette, "palette", m_pEditor->m_hWnd, "editor");
    // A real click on the preview beside the image.
    CRect rc = m_pEditor->m_rcPreview;
    m_pEditor->ClientToScreen(&rc);
    ::SetCursorPos(rc.right - 10, rc.bottom - 10);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, in, sizeof(INPUT));
    ASSERT_TRUE(SettleActivation(m_pEditor->m_hWnd)) << ActivationState(hPalette, "palette", m_pEditor->m_hWnd, "editor");
    PumpFor(200);
    const int palette = XStackPlace(XWindowOf(hPalette)), editor = XStackPlace(XWindowOf(m_pEditor->m_hWnd));
    // Under a window manager the windows sit in its frames, and the stacking is its own.
    if (palette < 0 || editor < 0) GTEST_SKIP() << "the windows are not children of the root window";
    EXPECT_LT(palette, editor);
}
