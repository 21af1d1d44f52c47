// Colour button: an owner-draw push button showing a swatch and a drop-down arrow; a press
// opens the colour popup (ColorPalette.h), and a choice is stored and told to the parent
// with WM_COMMAND / BN_CLICKED.
#pragma once
#include <afxwin.h>

// The pipette cursor: its hot spot is the tip at the bottom-left of the 16 x 16 design.
#define PIPETTE_HOTSPOT_X 0
#define PIPETTE_HOTSPOT_Y 15
// Bytes in a row of a cursor plane of the given width (rows are padded to 16 bits).
int PipettePlaneStride(int cx);
// Fills both planes (PipettePlaneStride(cx) * cy bytes each): transparent, with the
// pipette design in the top-left corner.
void FillPipettePlanes(int cx, int cy, BYTE* pAndPlane, BYTE* pXorPlane);
// The pipette cursor of the given size, or NULL when a side is outside 16..99.
HCURSOR CreatePipetteCursor(int cx, int cy);

class CColorPicker : public CButton {
public:
    CColorPicker();
    ~CColorPicker() override;

    COLORREF GetColor() const { return m_crColor; }
    // Stores the colour and repaints; with bNotify the parent gets WM_COMMAND / BN_CLICKED.
    void SetColor(COLORREF crColor, BOOL bNotify = FALSE);
    CColorPicker* SetBuddyWindow(HWND hWnd);
    // "#RRGGBB" of the current colour.
    CString GetColorText() const;

    // Opens the popup under the button (or shows it again) and gives it the mouse capture.
    BOOL OpenPalette();
    void ClosePalette();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    COLORREF m_crColor;
    HWND m_hBuddyWnd;
    HWND m_hPalette;
    BOOL m_bPaletteOpen;
    HCURSOR m_hEyedropper;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Stores a colour the user chose: a new one is notified, the same one only repaints.
    void StoreChoice(COLORREF crColor);
    // Closes the popup and opens the full colour dialog; OK stores its colour.
    void OnMoreColors();

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnDestroy();
    // The popup's choice (wParam the colour, lParam the popup); the popup closes.
    afx_msg LRESULT OnPaletteChosen(WPARAM wParam, LPARAM lParam);
    // The popup is being destroyed (wParam the popup).
    afx_msg LRESULT OnPaletteClosed(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
