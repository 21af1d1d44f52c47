/*
 * Test helpers for the cinemagraph palette build frames whose every pixel encodes frame and
 * position, drive the editor and palette with posted messages, and read the results back. Posted
 * input only takes effect while the message pump runs, so each driver ends by pumping. OpenPalette
 * has to run first, because Stroke, PaintRows and ClickApply use the editor and palette it opens.
 */
#include "cinemagraph_fixture.h"
#include "XStacking.h"
#include "Pump.h"

void CinemagraphTest::AddPatternFrames(int n, int w, int h)
{
    for (int k = 1; k <= n; k++) {
        CxFrame* f = AddFrame(1, 1, 1);
        f->image->Create(w, h, 24);
        f->image->SetFlags(k == 2 ? 0 : 1, false);  // frame 2 excluded: the mark must survive
        // Delays of 10, 20, 30 and so on differ per frame, so a later comparison can tell the
        // frames apart.
        f->delay = 10 * k;
        for (int y = 0; y < h; y++) {
            // The DIB is stored bottom-up, so top-down row y is stored row h - 1 - y; each pixel
            // is three bytes in blue, green, red order.
            BYTE* row = f->image->GetBits(h - 1 - y);
            for (int x = 0; x < w; x++) {
                COLORREF c = Colour(k, x, y);
                row[x * 3] = GetBValue(c);
                row[x * 3 + 1] = GetGValue(c);
                row[x * 3 + 2] = GetRValue(c);
            }
        }
    }
}

COLORREF CinemagraphTest::Pixel(int k, int x, int y)
{
    CxImage* img = Frames()[k - 1]->image;
    RGBQUAD q = img->GetPixelColor(x, (long)img->GetHeight() - 1 - y);
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

std::vector<std::string> CinemagraphTest::Snapshot()
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < Frames().GetSize(); i++) {
        CxImage* img = Frames()[i]->image;
        // Whole stored rows up to GetEffWidth are copied, padding included, so padding bytes are
        // compared too.
        out.emplace_back((const char*)img->GetBits(0), (size_t)img->GetEffWidth() * img->GetHeight());
    }
    return out;
}

void CinemagraphTest::OpenPalette(int nCurrent)
{
    Open();
    // As a user opens it: from an editor that has the focus, not one still taking it.
    ASSERT_TRUE(SettleActivation(m_pEditor->m_hWnd)) << ActivationState(m_pEditor->m_hWnd, "editor", NULL, "");
    // Both messages are posted, so the editor has already gone to frame nCurrent when the command
    // opens the palette.
    m_pEditor->PostMessage(UM_GOTO_FRAME, 0, nCurrent);
    m_pEditor->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_ED_CINEMAGRAPH, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return Palette() && Palette()->IsWindowVisible(); }, 5000));
    m_pEditor->UpdateWindow();
}

void CinemagraphTest::Click(HWND hWnd)
{
    ::PostMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    ::PostMessageW(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    PumpFor(30);
}

void CinemagraphTest::Stroke(CPoint from, CPoint to)
{
    const CPoint o = m_pEditor->m_rcImage.TopLeft();
    HWND h = m_pEditor->m_hWnd;
    ::PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(o.x + from.x, o.y + from.y));
    ::PostMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(o.x + to.x, o.y + to.y));
    ::PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(o.x + to.x, o.y + to.y));
    PumpFor(10);
}

void CinemagraphTest::PaintRows(int top, int bottom, int width)
{
    // A pen of width w around row c covers rows c - w / 2 .. c + w / 2 - 1.
    const int w = m_pEditor->m_rcImage.Width(), last = bottom + 1 - width / 2;
    // With top 0, bottom 89 and width 40, last is 70 and strokes run at rows 20, 40, 60 and then
    // 70, the last covering rows 50..89.
    for (int c = top + width / 2; c < last; c += width / 2) Stroke(CPoint(0, c), CPoint(w - 1, c));
    Stroke(CPoint(0, last), CPoint(w - 1, last));
}

void CinemagraphTest::ClickApply()
{
    // The handle is read first because Palette() no longer gives the palette once the apply is
    // over; the saved handle's destruction marks that end.
    HWND hPalette = Palette()->m_hWnd;
    Click(PaletteItem(IDC_CG_APPLY));
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hPalette); }, 10000));
}

namespace {
BOOL CALLBACK CountPalette(HWND h, LPARAM p)
{
    WCHAR title[64] = {0}, cls[16] = {0};
    ::GetWindowTextW(h, title, 64);
    ::GetClassNameW(h, cls, 16);
    // #32770 is the system dialog class, so only dialog windows titled Cinemagraph count.
    if (!lstrcmpW(title, L"Cinemagraph") && !lstrcmpW(cls, L"#32770")) ++*(int*)p;
    return TRUE;
}
}  // namespace

int CinemagraphTest::PaletteWindows()
{
    int n = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), CountPalette, (LPARAM)&n);
    return n;
}
