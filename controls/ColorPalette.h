// The colour popup of CColorPicker: 12 greys and the 216 web-safe colours, a preview swatch
// with the colour as "#RRGGBB", a more-colours button, and an eyedropper for the whole screen.
#pragma once
#include <afxwin.h>

// Button -> popup: wParam the button's colour, lParam 0.
#define UM_PALETTE_SETCOLOR (WM_USER + 1)
// Popup -> button: open the colour dialog; wParam and lParam 0.
#define UM_PICKER_MORECOLORS (WM_USER + 2)
// Popup -> button: a colour was chosen; wParam the colour, lParam the popup.
#define UM_PICKER_CHOSEN (WM_USER + 3)
// Popup -> button (sent while the popup is destroyed): wParam the popup.
#define UM_PALETTE_CLOSED (WM_USER + 4)

#define IDC_PALETTE_MORECOLORS 100

// Window class and size of the popup.
#define PALETTE_CLASS L"ColorPalette"
#define PALETTE_WIDTH 191
#define PALETTE_HEIGHT 150
// Grid of 19 columns (column 0 the greys) and 12 rows; rows end above this line.
#define PALETTE_GRID_COLUMNS 19
#define PALETTE_GRID_ROWS 12
#define PALETTE_GRID_BOTTOM 120

LRESULT CALLBACK ColorPaletteWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Registers the popup's window class once; TRUE when it is registered (also by an earlier call).
BOOL RegisterPaletteClass();

// Colour of the grid cell with index row * 19 + column; black outside the grid.
COLORREF PaletteCellColor(int nIndex);
// Cell under a point in the popup's window coordinates (from its outer top-left corner);
// -1 on a grid line, the border or below the grid.
int PaletteCellFromPoint(int x, int y);
// Client rectangle of a cell's highlight.
CRect PaletteCellRect(int nIndex);
// Top-left corner of the popup for a button at rcButton (screen coordinates): under the
// button, overlapping its last row, kept inside the screen's width and moved up near the bottom.
CPoint PalettePlacement(const CRect& rcButton, int cxScreen, int cyScreen);

// Pens shared by the button and the popup (solid, width 1), made on first use.
struct PickerPens {
    HPEN hGrey;   // COLOR_GRAYTEXT
    HPEN hWhite;
    HPEN hBlack;
};
const PickerPens& GetPickerPens();

// The colour a popup would choose now; CLR_INVALID when hPalette is no popup.
COLORREF GetPaletteCandidate(HWND hPalette);
// The highlighted cell, kept across openings of the popup (-1 for none).
int GetPaletteHighlight();
void SetPaletteHighlight(int nIndex);
