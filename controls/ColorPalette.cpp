/*
 * Implements the colour popup window: a grid of greys and 216 colours, a swatch with the colour as
 * text, an owner-drawn more-colours button and a screen-wide eyedropper. Each popup keeps a
 * PaletteState in GWLP_USERDATA from WM_NCCREATE to WM_NCDESTROY, and the window procedure hands
 * paint, erase and mouse messages to the helpers. While the popup holds the capture, OnMouseMove
 * samples the pixel under the pointer anywhere on screen, tracks the highlighted cell and asks the
 * owning button for the pipette or arrow cursor. A release, or a deactivation after movement,
 * posts the candidate to the owner as UM_PICKER_CHOSEN, and WM_DESTROY sends UM_PALETTE_CLOSED
 * while the owner exists.
 */
#include "ColorPalette.h"
#include <new>
#include "ColorText.h"

namespace {

// The state of one popup, held by its window: two popups may be open at once (the first one
// releases the capture over its more-colours button).
struct PaletteState {
    HWND hOwner;           // the button that opened the popup
    COLORREF crCandidate;  // shown in the swatch, sent on a choice
    COLORREF crStart;      // the button's colour when the popup opened
    // OnMouseMove ignores a move that lands exactly here, so the press the button forwards does
    // not by itself count as movement.
    int xPress, yPress;    // the last press, as received
    BOOL bMoved;           // the pointer left the press point
    BOOL bOutside;         // the candidate was sampled outside the popup
    // The owner-drawn child in the strip; hovering it releases the capture so it can be clicked.
    HWND hMoreColors;
    // Created in WM_CREATE for the swatch text and deleted in WM_DESTROY.
    HFONT hFont;
    // Index into the 19 x 12 grid, or -1; Paint draws it as a focus rectangle.
    int nHighlight;
};

// The highlighted cell is kept across openings of the popup.
int g_nLastHighlight = -1;

PaletteState* StateOf(HWND hWnd) { return (PaletteState*)::GetWindowLongPtrW(hWnd, GWLP_USERDATA); }

// kSwatch sits one pixel inside the frame EraseBackground draws at (4,124)-(41,144); kPreviewStrip
// covers the whole strip, so both the swatch and its text repaint.
const RECT kSwatch = {5, 125, 40, 143};
const RECT kPreviewStrip = {0, 120, 150, 145};

// The only instance is the function-local static in GetPickerPens, so the pens are made on the
// first call and deleted at program exit.
struct PenSet {
    PickerPens pens;
    PenSet()
    {
        pens.hGrey = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_GRAYTEXT));
        pens.hWhite = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        pens.hBlack = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    }
    ~PenSet()
    {
        ::DeleteObject(pens.hGrey);
        ::DeleteObject(pens.hWhite);
        ::DeleteObject(pens.hBlack);
    }
};

// ExtTextOutW with ETO_OPAQUE and no text fills the rectangle with the background colour, which is
// then restored.
void FillColor(HDC hdc, const RECT& rc, COLORREF cr)
{
    COLORREF old = ::SetBkColor(hdc, cr);
    ::ExtTextOutW(hdc, 0, 0, ETO_OPAQUE, &rc, NULL, 0, NULL);
    ::SetBkColor(hdc, old);
}

void Invalidate(HWND hWnd, const RECT& rc)
{
    // Erased too: the grid lines under a highlight are redrawn by the erase.
    ::InvalidateRect(hWnd, &rc, TRUE);
}

// Black lines at 9, 19 ... 179 across and 9 ... 119 down separate the 10-pixel cells; the grey
// strip below the grid holds the swatch frame.
void EraseBackground(HDC hdc)
{
    HGDIOBJ oldPen = ::SelectObject(hdc, GetPickerPens().hBlack);
    for (int x = 9; x <= 179; x += 10) {
        ::MoveToEx(hdc, x, 0, NULL);
        ::LineTo(hdc, x, PALETTE_GRID_BOTTOM);
    }
    for (int y = 9; y <= 119; y += 10) {
        ::MoveToEx(hdc, 0, y, NULL);
        ::LineTo(hdc, PALETTE_WIDTH - 1, y);
    }
    RECT strip = {0, PALETTE_GRID_BOTTOM, PALETTE_WIDTH, PALETTE_HEIGHT};
    ::FillRect(hdc, &strip, (HBRUSH)::GetStockObject(LTGRAY_BRUSH));
    ::Rectangle(hdc, 4, 124, 41, 144);
    ::SelectObject(hdc, oldPen);
}

void Paint(HWND hWnd, PaletteState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(hWnd, &ps);
    for (int i = 0; i < PALETTE_GRID_COLUMNS * PALETTE_GRID_ROWS; i++) {
        CRect rc = PaletteCellRect(i);
        // Shrinking by one pixel leaves the cell's last column and row for the grid lines: cell 20
        // (row 1, column 1) fills (10,10)-(19,19), exclusive.
        rc.right--;
        rc.bottom--;
        FillColor(hdc, rc, PaletteCellColor(i));
    }
    // The focus rectangle uses the full 10 x 10 cell, over its grid lines.
    if (s.nHighlight >= 0) {
        CRect rc = PaletteCellRect(s.nHighlight);
        ::DrawFocusRect(hdc, &rc);
    }
    FillColor(hdc, kSwatch, s.crCandidate);
    // FormatColorText gives seven characters, "#RRGGBB", the count TextOutW draws.
    CString text = FormatColorText(s.crCandidate);
    HGDIOBJ oldFont = ::SelectObject(hdc, s.hFont);
    int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    ::TextOutW(hdc, 80, 127, text, 7);
    ::SetBkMode(hdc, oldMode);
    ::SelectObject(hdc, oldFont);
    ::EndPaint(hWnd, &ps);
}

void OnMouseMove(HWND hWnd, PaletteState& s, LPARAM lParam)
{
    // Sign-extended through short because, with the capture, the pointer may be left of or above
    // the popup; all later tests use screen coordinates.
    POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    ::ClientToScreen(hWnd, &pt);
    if (pt.x == s.xPress && pt.y == s.yPress) return;
    s.bMoved = TRUE;
    BOOL bArrow = FALSE;
    COLORREF before = s.crCandidate;
    if (HWND hUnder = ::WindowFromPoint(pt)) {
        // The eyedropper: the pixel under the pointer, whichever window shows it.
        RECT wr;
        ::GetWindowRect(hUnder, &wr);
        HDC hdc = ::GetWindowDC(hUnder);
        // GetWindowDC coordinates start at the window's outer corner, hence the subtraction of its
        // window rectangle.
        COLORREF sample = ::GetPixel(hdc, pt.x - wr.left, pt.y - wr.top);
        ::ReleaseDC(hUnder, hdc);
        // CLR_INVALID, a point the DC cannot read, keeps the current candidate.
        if (sample == CLR_INVALID) sample = s.crCandidate;
        RECT pr;
        ::GetWindowRect(hWnd, &pr);
        if (::PtInRect(&pr, pt)) {
            int x = pt.x - pr.left, y = pt.y - pr.top;
            int cell = PaletteCellFromPoint(x, y);
            // Over the strip the candidate falls back to the button's starting colour.
            if (y >= PALETTE_GRID_BOTTOM) {
                s.crCandidate = s.crStart;
                if (hUnder == s.hMoreColors)
                    ::ReleaseCapture();  // lets the more-colours button be clicked
                else
                    bArrow = TRUE;
            }
            // Back from outside onto the highlighted cell: its colour again, not the one outside.
            if (cell != s.nHighlight || (cell >= 0 && s.bOutside)) {
                if (s.nHighlight >= 0) Invalidate(hWnd, PaletteCellRect(s.nHighlight));
                if (cell >= 0) {
                    s.crCandidate = sample;
                    Invalidate(hWnd, PaletteCellRect(cell));
                }
                Invalidate(hWnd, kPreviewStrip);
                // Stored globally too, so the next popup opens on the same cell; off the grid it
                // becomes -1.
                s.nHighlight = g_nLastHighlight = cell;
            }
            s.bOutside = FALSE;
        } else {
            // Outside the popup the sampled pixel is the candidate; bOutside makes the next move
            // back onto the highlighted cell sample that cell again.
            s.crCandidate = sample;
            s.bOutside = TRUE;
            Invalidate(hWnd, kPreviewStrip);
        }
    }
    // Catches the strip case, where the candidate reverts to crStart without a change of cell.
    if (s.crCandidate != before) Invalidate(hWnd, kPreviewStrip);
    ::PostMessageW(s.hOwner, WM_SETCURSOR, 0, bArrow ? HTCLIENT : HTNOWHERE);
}

void DrawMoreColorsButton(LPDRAWITEMSTRUCT dis)
{
    CDC dc;
    // Attached only for this call and detached at the end, so the CDC does not release a DC the
    // system owns.
    dc.Attach(dis->hDC);
    CRect rc(dis->rcItem);
    ::FillRect(dc, &rc, (HBRUSH)::GetStockObject(LTGRAY_BRUSH));
    int off = 0;
    // The pressed look, with squares shifted one pixel, only when itemState is exactly selected
    // plus focused; any other state draws raised.
    if (dis->itemState == (ODS_SELECTED | ODS_FOCUS)) {
        dc.Draw3dRect(&rc, RGB(0, 0, 0), RGB(255, 255, 255));
        off = 1;
    } else {
        dc.Draw3dRect(&rc, RGB(255, 255, 255), RGB(0, 0, 0));
    }
    static const COLORREF colours[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0)};
    HGDIOBJ oldPen = dc.SelectObject(GetPickerPens().hGrey);
    HGDIOBJ oldBrush = dc.SelectObject(::GetStockObject(NULL_BRUSH));
    for (int i = 0; i < 3; i++) {
        // Three 5 x 5 squares stepped 2 pixels diagonally, each in a grey 7 x 7 outline drawn with
        // the null brush so the outline does not cover earlier squares.
        int x = rc.left + 3 + 2 * i + off, y = rc.top + 3 + 2 * i + off;
        dc.Rectangle(x - 1, y - 1, x + 6, y + 6);
        dc.FillSolidRect(x, y, 5, 5, colours[i]);
    }
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    dc.Detach();
}

}  // namespace

const PickerPens& GetPickerPens()
{
    static PenSet s_pens;
    return s_pens.pens;
}

COLORREF GetPaletteCandidate(HWND hPalette)
{
    PaletteState* s = hPalette ? StateOf(hPalette) : NULL;
    return s ? s->crCandidate : CLR_INVALID;
}
int GetPaletteHighlight() { return g_nLastHighlight; }
void SetPaletteHighlight(int nIndex) { g_nLastHighlight = nIndex; }

COLORREF PaletteCellColor(int nIndex)
{
    if (nIndex < 0 || nIndex >= PALETTE_GRID_COLUMNS * PALETTE_GRID_ROWS) return RGB(0, 0, 0);
    int row = nIndex / PALETTE_GRID_COLUMNS, col = nIndex % PALETTE_GRID_COLUMNS;
    if (col == 0) {
        // 255 down by 23 a row; the eleventh row is 23 so the last one is black
        int level = row == 10 ? 23 : row == 11 ? 0 : 255 - 23 * row;
        return RGB(level, level, level);
    }
    // two blocks of 6 rows by 18 columns, blue fastest, then green, then red
    int n = 108 * (row / 6) + 6 * (col - 1) + row % 6;
    // Row 7, column 2: n = 108 + 6 + 1 = 115, red 51 * 3, green 51 * (19 % 6), blue 51 * (115 %
    // 6), so RGB(153, 51, 51); n runs from 0 to 215.
    return RGB(51 * (n / 36), 51 * ((n / 6) % 6), 51 * (n % 6));
}

int PaletteCellFromPoint(int x, int y)
{
    // Zero on either axis is the border, and y from 120 is the strip.
    if (x <= 0 || y <= 0 || y >= PALETTE_GRID_BOTTOM) return -1;
    // Multiples of 10 are grid lines here; (25, 13) gives column 2, row 1, index 21, and x from
    // 190 is past the 19 columns.
    if (x % 10 == 0 || y % 10 == 0) return -1;
    int col = x / 10;
    if (col >= PALETTE_GRID_COLUMNS) return -1;
    return (y / 10) * PALETTE_GRID_COLUMNS + col;
}

CRect PaletteCellRect(int nIndex)
{
    // Index 21 gives the client rectangle (20, 10)-(30, 20).
    int x = 10 * (nIndex % PALETTE_GRID_COLUMNS), y = 10 * (nIndex / PALETTE_GRID_COLUMNS);
    return CRect(x, y, x + 10, y + 10);
}

CPoint PalettePlacement(const CRect& rcButton, int cxScreen, int cyScreen)
{
    // Bottom - 1 overlaps the button's last row. A button at left 900 on a 1024-wide screen moves
    // to 833; on a 768-high screen, a top past 618 moves up by 150.
    CPoint pt(rcButton.left, rcButton.bottom - 1);
    if (pt.x > cxScreen - PALETTE_WIDTH)
        pt.x = cxScreen - PALETTE_WIDTH;
    else if (pt.x < 0)
        pt.x = 0;
    if (pt.y > cyScreen - PALETTE_HEIGHT) pt.y -= PALETTE_HEIGHT;
    return pt;
}

BOOL RegisterPaletteClass()
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSW wc;
    // A class this instance already registered returns TRUE at once.
    if (::GetClassInfoW(hInst, PALETTE_CLASS, &wc)) return TRUE;
    ZeroMemory(&wc, sizeof(wc));
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ColorPaletteWndProc;
    wc.hInstance = hInst;
    wc.hbrBackground = (HBRUSH)::GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = PALETTE_CLASS;
    // A registration that happens between the check and this call also counts as success.
    return ::RegisterClassW(&wc) || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

LRESULT CALLBACK ColorPaletteWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        // With nothrow new, a failed allocation makes WM_NCCREATE return FALSE, which aborts
        // creation.
        PaletteState* p = new (std::nothrow) PaletteState;
        if (!p) return FALSE;
        // Zeroed so handles and flags stay empty until WM_CREATE fills them.
        ZeroMemory(p, sizeof(*p));
        // A new popup starts on the highlight the last one left.
        p->nHighlight = g_nLastHighlight;
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, (LONG_PTR)p);
    } else if (message == WM_NCDESTROY) {
        delete StateOf(hWnd);
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
    }
    PaletteState* ps = StateOf(hWnd);
    // Messages before WM_NCCREATE or after WM_NCDESTROY get default handling.
    if (!ps) return ::DefWindowProcW(hWnd, message, wParam, lParam);
    PaletteState& s = *ps;
    switch (message) {
    case WM_CREATE: {
        LPCREATESTRUCTW cs = (LPCREATESTRUCTW)lParam;
        // OpenPalette passes the button's handle as the creation parameter; without one, the
        // parent window becomes the owner.
        s.hOwner = cs->lpCreateParams ? (HWND)cs->lpCreateParams : cs->hwndParent;
        // A placeholder until the UM_PALETTE_SETCOLOR that OpenPalette posts after creation.
        s.crCandidate = s.crStart = ::GetSysColor(COLOR_BTNFACE);
        // Until a press arrives, the pointer's place when the popup opened counts as the press.
        POINT pt = {0, 0};
        ::GetCursorPos(&pt);
        s.xPress = pt.x;
        s.yPress = pt.y;
        s.bMoved = FALSE;
        // A 12-pixel character height for the swatch text.
        s.hFont = ::CreateFontW(-12, 0, 0, 0, 400, 0, 0, 0, ANSI_CHARSET, OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS,
                                DRAFT_QUALITY, VARIABLE_PITCH, L"Verdana");
        // Its ID ties WM_COMMAND and WM_DRAWITEM back to it.
        s.hMoreColors = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 167, 126, 16, 16,
                                          hWnd, (HMENU)(UINT_PTR)IDC_PALETTE_MORECOLORS, cs->hInstance, NULL);
        ::ShowWindow(s.hMoreColors, SW_SHOW);
        return 0;
    }
    case UM_PALETTE_SETCOLOR:
        // Start takes the colour too, so the strip reverts to the button's colour.
        s.crCandidate = s.crStart = (COLORREF)wParam;
        ::InvalidateRect(hWnd, &kPreviewStrip, TRUE);
        return 0;
    case WM_ERASEBKGND:
        // Draws the grid lines and the grey strip on the DC in wParam; Paint then fills the cells
        // between them.
        EraseBackground((HDC)wParam);
        return 0;
    case WM_PAINT:
        Paint(hWnd, s);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(hWnd, s, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        // Presses forwarded by the button carry screen coordinates, and real clicks client ones;
        // bMoved restarts in either case.
        s.xPress = (short)LOWORD(lParam);
        s.yPress = (short)HIWORD(lParam);
        s.bMoved = FALSE;
        ::InvalidateRect(hWnd, &kSwatch, TRUE);
        return 0;
    case WM_LBUTTONUP:
        // A release after movement, or on the press point, posts the candidate; a release
        // elsewhere without movement posts nothing.
        if (s.bMoved || ((short)LOWORD(lParam) == s.xPress && (short)HIWORD(lParam) == s.yPress))
            ::PostMessageW(s.hOwner, UM_PICKER_CHOSEN, s.crCandidate, (LPARAM)hWnd);
        return 0;
    case WM_ACTIVATE:
        // Losing activation after the pointer moved counts as choosing the current candidate.
        if (LOWORD(wParam) == WA_INACTIVE && s.bMoved)
            ::PostMessageW(s.hOwner, UM_PICKER_CHOSEN, s.crCandidate, (LPARAM)hWnd);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_PALETTE_MORECOLORS && HIWORD(wParam) == BN_CLICKED)
            ::PostMessageW(s.hOwner, UM_PICKER_MORECOLORS, 0, 0);
        return 0;
    case WM_DRAWITEM: {
        LPDRAWITEMSTRUCT dis = (LPDRAWITEMSTRUCT)lParam;
        // Other owner-drawn children fall through to DefWindowProcW.
        if (dis->CtlID != IDC_PALETTE_MORECOLORS) break;
        DrawMoreColorsButton(dis);
        return TRUE;
    }
    // The notice is sent, not posted, so the button clears its handle before the popup window is
    // gone.
    case WM_DESTROY:
        ::DeleteObject(s.hFont);
        s.hFont = NULL;
        s.hMoreColors = NULL;
        // However the popup goes (a choice, Alt+F4, its owner closing), the button hears of it.
        if (::IsWindow(s.hOwner)) ::SendMessageW(s.hOwner, UM_PALETTE_CLOSED, (WPARAM)hWnd, 0);
        return 0;
    }
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}
