/*
 * Drives a real CColorPicker on a CControlHost with the actual cursor and SendInput clicks, so
 * each step pumps messages until the expected state shows. The fixture sets the button to
 * RGB(10,20,30) and opens a separate window filled with RGB(12,200,34) for the eyedropper. Tests
 * check the button's painting through CPaintProbe, the popup's position and pixels, and each way a
 * choice ends: grid cell, lower strip, screen pixel, the more-colours dialog answered by
 * CDialogAnswerer, or closing. Every test reads GetColor and counts BN_CLICKED notes recorded by
 * the host.
 */
#include "win_gtest.h"
#include "ColorPalette.h"
#include "ColorPicker.h"
#include "ControlHost.h"
#include "DialogAnswerer.h"
#include "TestDib.h"

namespace {

// The button's control id; Clicks filters the host's notes on it.
const UINT kPickerId = 1012;

// Paints a window's background handler into a 32-bit bitmap that starts in a marker colour.
class CPaintProbe {
public:
    // The DIB is selected into a memory DC and filled with the marker colour, so any pixel the
    // window leaves unpainted still reads as the marker.
    CPaintProbe(int cx, int cy, COLORREF marker) : m_cx(cx), m_cy(cy)
    {
        void* bits = NULL;
        m_hbm = NewTestDib(cx, cy, &bits);
        m_hdc = ::CreateCompatibleDC(NULL);
        m_old = ::SelectObject(m_hdc, m_hbm);
        RECT rc = {0, 0, cx, cy};
        HBRUSH br = ::CreateSolidBrush(marker);
        ::FillRect(m_hdc, &rc, br);
        ::DeleteObject(br);
    }
    // The original bitmap goes back into the DC before the DC and the DIB are deleted, because GDI
    // cannot delete a bitmap that is still selected.
    ~CPaintProbe()
    {
        ::SelectObject(m_hdc, m_old);
        ::DeleteDC(m_hdc);
        ::DeleteObject(m_hbm);
    }
    // Sends WM_ERASEBKGND with the probe's DC, so whatever the picker draws in that handler lands
    // off screen, where At can read it.
    void Erase(HWND hWnd) { ::SendMessageW(hWnd, WM_ERASEBKGND, (WPARAM)m_hdc, 0); }
    COLORREF At(int x, int y) const { return ::GetPixel(m_hdc, x, y); }

private:
    int m_cx, m_cy;
    HBITMAP m_hbm;
    HDC m_hdc;
    HGDIOBJ m_old;
};

// A colour button on a host window, and a second window filled with a known colour for the eyedropper.
class ColorPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The highlight index is read and set without a window handle, so SetUp resets it;
        // otherwise one test's value could carry into the next.
        SetPaletteHighlight(-1);
        ASSERT_TRUE(m_host.CreateHost(100, 100, 300, 200));
        ASSERT_TRUE(m_picker.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(20, 20, 60, 40), &m_host, kPickerId));
        LPCWSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(NULL, (LPCWSTR)IDC_ARROW), m_fillBrush);
        ASSERT_TRUE(m_fill.CreateEx(0, cls, L"fill", WS_POPUP | WS_VISIBLE, 700, 500, 80, 80, NULL, NULL));
        // The starting colour that many assertions compare against. Pump lets creation and
        // painting finish before any mouse movement.
        m_picker.SetColor(RGB(10, 20, 30));
        Pump();
    }
    void TearDown() override
    {
        // ReleaseCapture covers a popup that still holds the mouse, and the final Pump runs the
        // destruction messages before the next test.
        if (m_fill.m_hWnd) m_fill.DestroyWindow();
        if (m_host.m_hWnd) m_host.DestroyWindow();
        ::ReleaseCapture();
        Pump();
    }
    CPoint ButtonCentre()
    {
        CRect rc;
        m_picker.GetWindowRect(&rc);
        return rc.CenterPoint();
    }
    // A point of the popup in its window coordinates, on the screen.
    CPoint PopupPoint(int x, int y)
    {
        CRect rc;
        ::GetWindowRect(m_picker.m_hPalette, &rc);
        return CPoint(rc.left + x, rc.top + y);
    }
    // Click on the button: the popup opens and stays open.
    void OpenByClick()
    {
        MouseTo(ButtonCentre());
        Click();
        // The popup takes the capture once it opens. Waiting for both conditions keeps later
        // MouseTo steps from racing ahead.
        ASSERT_TRUE(PumpUntil([&] { return m_picker.m_hPalette && ::GetCapture() == m_picker.m_hPalette; }));
        Pump();  // painted
    }
    // BN_CLICKED notifications of the button.
    size_t Clicks() const
    {
        size_t n = 0;
        // Notes matches the control id in LOWORD(wParam); the notification code is in the high
        // word.
        for (const CControlHost::Note& note : m_host.Notes(WM_COMMAND, kPickerId)) n += HIWORD(note.wParam) == BN_CLICKED;
        return n;
    }

    CControlHost m_host;
    CColorPicker m_picker;
    CWnd m_fill;
    CBrush m_fillBrush{RGB(12, 200, 34)};
};

struct PixelCase {
    int x, y;  // negative: from the right or bottom edge (-1 the last pixel)
    COLORREF expected;
    const char* what;
};

void CheckPixels(const CPaintProbe& probe, int W, int H, std::initializer_list<PixelCase> cases)
{
    for (const PixelCase& c : cases) {
        // Negative coordinates count from the far edge: x = -5 in the 40-wide probe is pixel 35.
        int x = c.x < 0 ? W + c.x : c.x, y = c.y < 0 ? H + c.y : c.y;
        EXPECT_EQ(c.expected, probe.At(x, y)) << c.what << " at " << x << "," << y;
    }
}

// For the closed button, checks the raised edge, the swatch with a grey top-left and white
// bottom-right frame, and a three-row arrow in a notch near the bottom right. When disabled, the
// arrow turns grey. While the popup is open the edges are not drawn, so the marker shows, but the
// swatch and arrow remain. After closing, the edge returns.
TEST_F(ColorPickerTest, PaintsSwatchEdgesAndArrow)
{
    const int W = 40, H = 20;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE), grey = ::GetSysColor(COLOR_GRAYTEXT);
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0), marker = RGB(255, 0, 255);
    const COLORREF colour = RGB(10, 20, 30);
    {
        CPaintProbe probe(W, H, marker);
        probe.Erase(m_picker.m_hWnd);
        CheckPixels(probe, W, H, {
            {0, 0, white, "raised edge, top left"},
            {0, -2, white, "raised edge, left"},
            {-1, -1, ::GetSysColor(COLOR_3DDKSHADOW), "raised edge, bottom right"},
            {-1, 0, ::GetSysColor(COLOR_3DDKSHADOW), "raised edge, right"},
            {1, 1, face, "inner edge"},
            {20, 10, colour, "swatch"},
            {3, 3, colour, "swatch corner"},
            {2, 2, grey, "swatch top-left corner"},
            {-5, 2, grey, "swatch top edge"},
            {2, -4, grey, "swatch left edge"},
            {2, -3, white, "swatch bottom edge"},
            {-10, -3, white, "bottom edge before the notch"},
            {-9, -5, white, "notch left side"},
            {-5, -7, white, "notch top"},
            {-3, 5, white, "swatch right edge"},
            {-8, -6, face, "notch"},
            {-7, -5, black, "arrow, first row, left"},
            {-3, -5, black, "arrow, first row, right"},
            {-8, -5, face, "beside the arrow"},
            {-6, -4, black, "arrow, second row, left"},
            {-4, -4, black, "arrow, second row, right"},
            {-7, -4, face, "beside the second row"},
            {-3, -4, face, "beside the second row"},
            {-5, -3, black, "arrow tip"},
            {-4, -3, face, "beside the tip"},
            {-6, -3, face, "beside the tip"},
        });
    }
    m_picker.EnableWindow(FALSE);
    {
        CPaintProbe probe(W, H, marker);
        probe.Erase(m_picker.m_hWnd);
        CheckPixels(probe, W, H, {
            {-7, -5, grey, "disabled arrow"},
            {-4, -4, grey, "disabled arrow"},
            {-5, -3, grey, "disabled arrow tip"},
            {0, 0, white, "raised edge"},
        });
    }
    m_picker.EnableWindow(TRUE);
    ASSERT_TRUE(m_picker.OpenPalette());
    {
        CPaintProbe probe(W, H, marker);
        probe.Erase(m_picker.m_hWnd);
        CheckPixels(probe, W, H, {
            {0, 0, marker, "no edge while open"},
            {-1, -1, marker, "no edge while open"},
            {1, 1, marker, "no inner edge while open"},
            {20, 10, colour, "swatch"},
            {-7, -5, black, "arrow"},
        });
    }
    m_picker.ClosePalette();
    CPaintProbe probe(W, H, marker);
    probe.Erase(m_picker.m_hWnd);
    EXPECT_EQ(white, probe.At(0, 0));
}

// Without the second argument, SetColor only repaints and writes the colour text into the buddy
// window. With TRUE it sends exactly one BN_CLICKED whose lParam is the button. SetBuddyWindow
// returns the picker itself.
TEST_F(ColorPickerTest, SetColorNotifiesOnlyWhenAsked)
{
    CStatic buddy;
    ASSERT_TRUE(buddy.Create(L"", WS_CHILD, CRect(0, 0, 80, 20), &m_host));
    EXPECT_EQ(&m_picker, m_picker.SetBuddyWindow(buddy.m_hWnd));
    m_picker.SetColor(RGB(1, 2, 3));
    Pump();
    EXPECT_EQ(0u, Clicks());
    CString text;
    buddy.GetWindowText(text);
    EXPECT_EQ("#010203", U8(text));
    m_picker.SetColor(RGB(4, 5, 6), TRUE);
    Pump();
    auto notes = m_host.Notes(WM_COMMAND, kPickerId);
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(BN_CLICKED, HIWORD(notes[0].wParam));
    EXPECT_EQ((LPARAM)m_picker.m_hWnd, notes[0].lParam);
    EXPECT_EQ(RGB(4, 5, 6), m_picker.GetColor());
}

TEST_F(ColorPickerTest, ClickOpensTheTopmostPopupUnderTheButton)
{
    OpenByClick();
    HWND popup = m_picker.m_hPalette;
    EXPECT_TRUE(m_picker.m_bPaletteOpen);
    EXPECT_TRUE(::IsWindowVisible(popup));
    EXPECT_TRUE(::GetWindowLongW(popup, GWL_EXSTYLE) & WS_EX_TOPMOST);
    WCHAR cls[32] = {0};
    ::GetClassNameW(popup, cls, 32);
    EXPECT_EQ("ColorPalette", U8(cls));
    CRect button, rc, client;
    m_picker.GetWindowRect(&button);
    ::GetWindowRect(popup, &rc);
    ::GetClientRect(popup, &client);
    // The popup starts at the button's left edge and one pixel above its bottom. It measures 191
    // by 150 around a 189 by 148 client area, a border of one pixel on each side. Its candidate
    // starts as the current colour, and opening alone sends no notification.
    EXPECT_EQ(CRect(button.left, button.bottom - 1, button.left + 191, button.bottom - 1 + 150), rc);
    EXPECT_EQ(189, client.Width());
    EXPECT_EQ(148, client.Height());
    EXPECT_EQ(RGB(10, 20, 30), GetPaletteCandidate(m_picker.m_hPalette));
    EXPECT_EQ(0u, Clicks());
}

// Black grid lines fall on each multiple of 10. Below the grid, a light grey strip holds a framed
// swatch of the candidate, its text, and the more-colours button drawn with coloured squares near
// x = 170.
TEST_F(ColorPickerTest, PopupShowsGridSwatchTextAndMoreColoursButton)
{
    OpenByClick();
    HWND popup = m_picker.m_hPalette;
    HDC hdc = ::GetDC(popup);  // client coordinates
    struct {
        int x, y;
        COLORREF expected;
        const char* what;
    } cases[] = {
        {4, 4, RGB(255, 255, 255), "first grey"},
        {4, 104, RGB(23, 23, 23), "grey of row 10"},
        {4, 114, RGB(0, 0, 0), "last grey"},
        {9, 4, RGB(0, 0, 0), "grid line"},
        {4, 9, RGB(0, 0, 0), "grid line"},
        {14, 64, RGB(153, 0, 0), "row 6, column 1"},
        {184, 114, RGB(255, 255, 255), "last cell"},
        {100, 121, RGB(192, 192, 192), "lower strip"},
        {4, 130, RGB(0, 0, 0), "swatch frame"},
        {20, 130, RGB(10, 20, 30), "swatch"},
        {170, 129, RGB(255, 0, 0), "red square"},
        {172, 131, RGB(0, 255, 0), "green square"},
        {176, 135, RGB(255, 255, 0), "yellow square"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, ::GetPixel(hdc, c.x, c.y)) << c.what;
    int dark = 0;  // the "#0A141E" text, in black with smoothed edges on the light grey strip
    for (int y = 127; y < 143; y++)
        for (int x = 80; x < 150; x++) {
            COLORREF p = ::GetPixel(hdc, x, y);
            dark += GetRValue(p) < 100 && GetGValue(p) < 100 && GetBValue(p) < 100;
        }
    // A threshold of 20 dark pixels allows for font smoothing and for whatever font the system
    // supplies.
    EXPECT_GT(dark, 20);
    ::ReleaseDC(popup, hdc);
}

// Hovering sets the highlight to 6*19+1 = 115 and the candidate to that cell's colour. The click
// closes the popup, releases the capture, stores the colour and notifies once. Two more choices
// bring the count to 3.
TEST_F(ColorPickerTest, ChoosingACellStoresItAndNotifiesOnce)
{
    OpenByClick();
    MouseTo(PopupPoint(15, 65));  // row 6, column 1
    ASSERT_TRUE(PumpUntil([] { return GetPaletteHighlight() == 6 * 19 + 1; }));
    EXPECT_EQ(RGB(153, 0, 0), GetPaletteCandidate(m_picker.m_hPalette));
    Click();
    ASSERT_TRUE(PumpUntil([&] { return m_picker.m_hPalette == NULL; }));
    Pump();
    EXPECT_FALSE(m_picker.m_bPaletteOpen);
    EXPECT_EQ(RGB(153, 0, 0), m_picker.GetColor());
    EXPECT_EQ(1u, Clicks());
    EXPECT_TRUE(::GetCapture() == NULL);

    // the grey of row 10, then the last cell
    OpenByClick();
    MouseTo(PopupPoint(5, 105));
    Click();
    ASSERT_TRUE(PumpUntil([&] { return m_picker.m_hPalette == NULL; }));
    Pump();
    EXPECT_EQ(RGB(23, 23, 23), m_picker.GetColor());
    OpenByClick();
    MouseTo(PopupPoint(185, 115));
    Click();
    ASSERT_TRUE(PumpUntil([&] { return m_picker.m_hPalette == NULL; }));
    Pump();
    EXPECT_EQ(RGB(255, 255, 255), m_picker.GetColor());
    EXPECT_EQ(3u, Clicks());
}

// Choosing the colour already held closes the popup without a BN_CLICKED.
TEST_F(ColorPickerTest, ChoosingTheSameColourOnlyRepaints)
{
    m_picker.SetColor(RGB(0, 0, 255));  // row 5, column 1
    OpenByClick();
    MouseTo(PopupPoint(15, 55));
    ASSERT_TRUE(PumpUntil([] { return GetPaletteHighlight() == 5 * 19 + 1; }));
    Click();
    ASSERT_TRUE(PumpUntil([&] { return m_picker.m_hPalette == NULL; }));
    Pump();
    EXPECT_EQ(RGB(0, 0, 255), m_picker.GetColor());
    EXPECT_EQ(0u, Clicks());
}

// The lower strip clears the highlight and puts the candidate back to the starting colour, with
// the arrow cursor and the capture kept. Releasing there closes the popup with no change and no
// notification.
TEST_F(ColorPickerTest, ReleaseOnTheLowerStripGivesBackTheStartingColour)
{
    OpenByClick();
    MouseTo(PopupPoint(15, 65));
    ASSERT_TRUE(PumpUntil([&] { return GetPaletteCandidate(m_picker.m_hPalette) == RGB(153, 0, 0); }));
    MouseTo(PopupPoint(100, 135));
    ASSERT_TRUE(PumpUntil([&] { return GetPaletteCandidate(m_picker.m_hPalette) == RGB(10, 20, 30); }));
    EXPECT_EQ(-1, GetPaletteHighlight());
    EXPECT_TRUE(::GetCursor() == ::LoadCursorW(NULL, (LPCWSTR)IDC_ARROW));
    EXPECT_TRUE(::GetCapture() == m_picker.m_hPalette);
    Click();
    ASSERT_TRUE(PumpUntil([&] { return m_picker.m_hPalette == NULL; }));
    Pump();
    EXPECT_EQ(RGB(10, 20, 30), m_picker.GetColor());
    EXPECT_EQ(0u, Clicks());
}

// Outside the popup, the candidate is the screen pixel under the pointer, and (740,540) lies
// inside the filled window. The eyedropper cursor is checked only when the picker holds one.
TEST_F(ColorPickerTest, EyedropperTakesThePixelUnderThePointer)
{
    OpenByClick();
    MouseTo(CPoint(740, 540));  // the filled window
    ASSERT_TRUE(PumpUntil([&] { return GetPaletteCandidate(m_picker.m_hPalette) == RGB(12, 200, 34); }));
    if (m_picker.m_hEyedropper) {
        EXPECT_TRUE(::GetCursor() == m_picker.m_hEyedropper);
    }
    Click();
    ASSERT_TRUE(PumpUntil([&] { return m_picker.m_hPalette == NULL; }));
    Pump();
    EXPECT_EQ(RGB(12, 200, 34), m_picker.GetColor());
    EXPECT_EQ(1u, Clicks());
}

// Leaving the popup samples the screen; coming straight back onto the highlighted cell gives that
// cell's colour again.
TEST_F(ColorPickerTest, BackOnTheHighlightedCellAfterLeavingTakesTheCell)
{
    OpenByClick();
    MouseTo(PopupPoint(15, 65));  // row 6, column 1
    ASSERT_TRUE(PumpUntil([&] { return GetPaletteCandidate(m_picker.m_hPalette) == RGB(153, 0, 0); }));
    MouseTo(CPoint(740, 540));  // the filled window
    ASSERT_TRUE(PumpUntil([&] { return GetPaletteCandidate(m_picker.m_hPalette) == RGB(12, 200, 34); }));
    // (16,66) lies in the same 10-pixel cell as (15,65).
    MouseTo(PopupPoint(16, 66));  // the same cell
    ASSERT_TRUE(PumpUntil([&] { return GetPaletteCandidate(m_picker.m_hPalette) == RGB(153, 0, 0); }));
    Click();
    ASSERT_TRUE(PumpUntil([&] { return m_picker.m_hPalette == NULL; }));
    Pump();
    EXPECT_EQ(RGB(153, 0, 0), m_picker.GetColor());
}

// A's popup let go of the capture over its more-colours button, then button B was pressed: both
// popups exist for a moment, and A closing must leave B's popup whole.
TEST_F(ColorPickerTest, TwoPopupsEachKeepTheirOwnState)
{
    CColorPicker other;
    ASSERT_TRUE(other.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(120, 20, 160, 40), &m_host, kPickerId + 1));
    other.SetColor(RGB(1, 2, 3));
    OpenByClick();
    HWND first = m_picker.m_hPalette;
    // Over the more-colours button the popup gives up the capture, so the next click can reach
    // button B.
    MouseTo(PopupPoint(176, 135));  // over A's more-colours button
    ASSERT_TRUE(PumpUntil([&] { return ::GetCapture() != first; }));
    CRect rc;
    other.GetWindowRect(&rc);
    MouseTo(rc.CenterPoint());
    Click();
    // Pressing B destroys A's popup and opens B's own. B's candidate of RGB(1,2,3) shows that A's
    // closing left B's state alone.
    ASSERT_TRUE(PumpUntil([&] { return other.m_hPalette && !::IsWindow(first); }));
    Pump();
    HWND second = other.m_hPalette;
    ASSERT_TRUE(::IsWindow(second));
    EXPECT_EQ(RGB(1, 2, 3), GetPaletteCandidate(second));
    // B's more-colours button still lets go of the capture.
    CRect pr;
    ::GetWindowRect(second, &pr);
    MouseTo(CPoint(pr.left + 176, pr.top + 135));
    EXPECT_TRUE(PumpUntil([&] { return ::GetCapture() != second; }));
    other.DestroyWindow();
}

TEST_F(ColorPickerTest, ARealReleaseOnTheButtonIsNotAChoice)
{
    // with the popup open, a release the system gives the button carries key flags, not a colour
    ASSERT_TRUE(m_picker.OpenPalette());
    ::ReleaseCapture();
    m_picker.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Pump();
    EXPECT_TRUE(m_picker.m_bPaletteOpen);
    EXPECT_EQ(RGB(10, 20, 30), m_picker.GetColor());
    EXPECT_EQ(0u, Clicks());
    // a choice from a popup that is no longer the open one is ignored too
    m_picker.SendMessage(UM_PICKER_CHOSEN, RGB(0, 0, 0), (LPARAM)m_host.m_hWnd);
    EXPECT_TRUE(m_picker.m_bPaletteOpen);
    EXPECT_EQ(RGB(10, 20, 30), m_picker.GetColor());
}

// WM_CLOSE destroys the popup and clears both m_hPalette and m_bPaletteOpen. The window class
// stays registered, so opening works again. Destroying the host, which owns the popup, also
// destroys the popup and clears the picker.
TEST_F(ColorPickerTest, PopupClosedAnotherWayClearsTheButton)
{
    ASSERT_TRUE(m_picker.OpenPalette());
    HWND popup = m_picker.m_hPalette;
    ::SendMessageW(popup, WM_CLOSE, 0, 0);  // as Alt+F4 does
    EXPECT_FALSE(::IsWindow(popup));
    EXPECT_TRUE(m_picker.m_hPalette == NULL);
    EXPECT_FALSE(m_picker.m_bPaletteOpen);
    WNDCLASSW wc;
    EXPECT_TRUE(::GetClassInfoW(AfxGetInstanceHandle(), L"ColorPalette", &wc));

    // the class is still registered: opening again works
    ASSERT_TRUE(m_picker.OpenPalette());
    popup = m_picker.m_hPalette;
    EXPECT_TRUE(::IsWindow(popup));
    // the owner closing takes the popup with it
    m_host.DestroyWindow();
    Pump();
    EXPECT_FALSE(::IsWindow(popup));
    EXPECT_TRUE(m_picker.m_hPalette == NULL);
    EXPECT_FALSE(m_picker.m_bPaletteOpen);
}

// Clicks only after the capture has left the popup, which happens over the more-colours button.
class ColorDialogTest : public ColorPickerTest {
protected:
    // Opens the popup, passes over the more-colours button and clicks it.
    void ClickMoreColours()
    {
        OpenByClick();
        MouseTo(PopupPoint(176, 135));
        ASSERT_TRUE(PumpUntil([&] { return ::GetCapture() != m_picker.m_hPalette; }));
        Click();
        Pump();
    }
};

TEST_F(ColorDialogTest, OkStoresTheDialogsColour)
{
    // The answerer runs the callback and then closes the colour dialog with IDOK. The callback
    // reads the fields with ids 706 to 708 into red, green and blue, then overwrites them.
    CDialogAnswerer answerer(IDOK);
    CString red, green, blue;
    BOOL fullOpen = FALSE;
    answerer.OnDialog([&](HWND hDlg, int&) {
        HWND hRed = ::GetDlgItem(hDlg, 706);
        CRect rcDlg, rcRed;
        ::GetWindowRect(hDlg, &rcDlg);
        ::GetWindowRect(hRed, &rcRed);
        // The red field's centre lying inside the dialog means the dialog opened in its full,
        // expanded form.
        fullOpen = hRed && rcDlg.PtInRect(rcRed.CenterPoint());
        WCHAR buf[16];
        ::GetDlgItemTextW(hDlg, 706, buf, 16), red = buf;
        ::GetDlgItemTextW(hDlg, 707, buf, 16), green = buf;
        ::GetDlgItemTextW(hDlg, 708, buf, 16), blue = buf;
        ::SetDlgItemTextW(hDlg, 706, L"12");
        ::SetDlgItemTextW(hDlg, 707, L"34");
        ::SetDlgItemTextW(hDlg, 708, L"56");
    });
    ClickMoreColours();
    ASSERT_EQ(1, answerer.Count());
    EXPECT_TRUE(fullOpen);
    EXPECT_EQ("0", U8(red));  // no colour preset
    EXPECT_EQ("0", U8(green));
    EXPECT_EQ("0", U8(blue));
    EXPECT_TRUE(m_picker.m_hPalette == NULL);
    EXPECT_FALSE(m_picker.m_bPaletteOpen);
    // OK closes the popup, stores RGB(12,34,56) from the fields and notifies once.
    EXPECT_EQ(RGB(12, 34, 56), m_picker.GetColor());
    EXPECT_EQ(1u, Clicks());
}

// Cancel discards the edited field, so the colour stays and no notification is sent.
TEST_F(ColorDialogTest, CancelKeepsTheColour)
{
    CDialogAnswerer answerer(IDCANCEL);
    answerer.OnDialog([&](HWND hDlg, int&) { ::SetDlgItemTextW(hDlg, 706, L"99"); });
    ClickMoreColours();
    ASSERT_EQ(1, answerer.Count());
    EXPECT_TRUE(m_picker.m_hPalette == NULL);
    EXPECT_FALSE(m_picker.m_bPaletteOpen);
    EXPECT_EQ(RGB(10, 20, 30), m_picker.GetColor());
    EXPECT_EQ(0u, Clicks());
}

// Unlike a grid choice of the colour already held, OK in the dialog notifies even when the colour
// does not change.
TEST_F(ColorDialogTest, OkOnTheColourAlreadyHeldStillNotifies)
{
    m_picker.SetColor(RGB(12, 34, 56));
    CDialogAnswerer answerer(IDOK);
    answerer.OnDialog([&](HWND hDlg, int&) {
        ::SetDlgItemTextW(hDlg, 706, L"12");
        ::SetDlgItemTextW(hDlg, 707, L"34");
        ::SetDlgItemTextW(hDlg, 708, L"56");
    });
    ClickMoreColours();
    ASSERT_EQ(1, answerer.Count());
    EXPECT_EQ(RGB(12, 34, 56), m_picker.GetColor());
    EXPECT_EQ(1u, Clicks());
}

}  // namespace
