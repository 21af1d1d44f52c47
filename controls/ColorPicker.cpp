/*
 * Implements the colour button and the pipette cursor it shows while its popup samples the screen;
 * the button paints its whole face in WM_ERASEBKGND. A press creates the popup with the button's
 * handle as creation parameter, hands it the colour and the mouse capture, and forwards the press.
 * The popup answers with UM_PICKER_CHOSEN, UM_PICKER_MORECOLORS and UM_PALETTE_CLOSED. m_hPalette
 * and m_bPaletteOpen are cleared before the button destroys the popup, so the popup's closing
 * notice then matches nothing.
 */
#include "ColorPicker.h"
#include "ColorPalette.h"
#include "ColorText.h"
#include <afxdlgs.h>

namespace {

// The pipette, 16 x 16, one 16-bit word a row (the highest bit is the leftmost pixel).
const WORD kPipetteAnd[16] = {0xFFF1, 0xFFE0, 0xFFC0, 0xFF00, 0xFF81, 0xFF03, 0xFE07, 0xFC17,
                              0xF83F, 0xF07F, 0xE0FF, 0xC1FF, 0x83FF, 0x87FF, 0x0FFF, 0x3FFF};
// Where an AND bit is 0, the XOR bit picks black (0) or white (1); where it is 1 and the XOR bit
// is 0, the screen shows through.
const WORD kPipetteXor[16] = {0x0000, 0x000C, 0x0008, 0x0010, 0x0000, 0x0040, 0x00E0, 0x01C0,
                              0x0380, 0x0700, 0x0E00, 0x1C00, 0x3800, 0x3000, 0x4000, 0x0000};

}  // namespace

// Rows are padded to whole 16-bit words: width 16 gives 2 bytes, widths 17 to 32 give 4.
int PipettePlaneStride(int cx) { return ((cx + 15) / 16) * 2; }

void FillPipettePlanes(int cx, int cy, BYTE* pAndPlane, BYTE* pXorPlane)
{
    int stride = PipettePlaneStride(cx);
    // Both planes start transparent, so a cursor larger than 16 x 16 shows only the design at its
    // top left.
    FillMemory(pAndPlane, stride * cy, 0xFF);
    ZeroMemory(pXorPlane, stride * cy);
    for (int y = 0; y < 16 && y < cy; y++) {
        // The high byte comes first because the leftmost pixel is the most significant bit.
        pAndPlane[y * stride] = HIBYTE(kPipetteAnd[y]);
        pAndPlane[y * stride + 1] = LOBYTE(kPipetteAnd[y]);
        pXorPlane[y * stride] = HIBYTE(kPipetteXor[y]);
        pXorPlane[y * stride + 1] = LOBYTE(kPipetteXor[y]);
    }
}

HCURSOR CreatePipetteCursor(int cx, int cy)
{
    // Out-of-range sizes return NULL, and OnSetCursor then keeps the arrow.
    if (cx < 16 || cx > 99 || cy < 16 || cy > 99) return NULL;
    int size = PipettePlaneStride(cx) * cy;
    // One buffer holds the AND plane and then the XOR plane; for 32 x 32 each is 4 * 32 = 128
    // bytes.
    BYTE* planes = new BYTE[2 * size];
    FillPipettePlanes(cx, cy, planes, planes + size);
    HCURSOR h = ::CreateCursor(AfxGetInstanceHandle(), PIPETTE_HOTSPOT_X, PIPETTE_HOTSPOT_Y, cx, cy, planes,
                               planes + size);
    delete[] planes;
    return h;
}

BEGIN_MESSAGE_MAP(CColorPicker, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_WM_DESTROY()
    ON_MESSAGE(UM_PICKER_CHOSEN, OnPaletteChosen)
    ON_MESSAGE(UM_PALETTE_CLOSED, OnPaletteClosed)
END_MESSAGE_MAP()

CColorPicker::CColorPicker()
    : m_crColor(::GetSysColor(COLOR_BTNFACE)), m_hBuddyWnd(NULL), m_hPalette(NULL), m_bPaletteOpen(FALSE),
      m_hEyedropper(CreatePipetteCursor(::GetSystemMetrics(SM_CXCURSOR), ::GetSystemMetrics(SM_CYCURSOR)))
{
}

CColorPicker::~CColorPicker()
{
    // Cleared before DestroyWindow so the UM_PALETTE_CLOSED the dying popup sends matches nothing.
    if (m_hPalette) {
        HWND h = m_hPalette;
        m_hPalette = NULL;
        m_bPaletteOpen = FALSE;
        ::DestroyWindow(h);
    }
    if (m_hEyedropper) ::DestroyCursor(m_hEyedropper);
}

void CColorPicker::SetColor(COLORREF crColor, BOOL bNotify)
{
    m_crColor = crColor;
    // Without a window the colour is only stored: no notice, no buddy text, no repaint.
    if (!m_hWnd) return;
    if (bNotify) {
        // Posted, so the parent sees BN_CLICKED after this call returns.
        if (HWND hParent = ::GetParent(m_hWnd))
            ::PostMessageW(hParent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), (LPARAM)m_hWnd);
    }
    if (m_hBuddyWnd) ::SetWindowTextW(m_hBuddyWnd, GetColorText());
    Invalidate(TRUE);
}

CColorPicker* CColorPicker::SetBuddyWindow(HWND hWnd)
{
    m_hBuddyWnd = hWnd;
    return this;
}

CString CColorPicker::GetColorText() const { return FormatColorText(m_crColor); }

void CColorPicker::DrawItem(LPDRAWITEMSTRUCT) {}  // painted in WM_ERASEBKGND

BOOL CColorPicker::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    int W = rc.Width(), H = rc.Height();
    COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    if (!m_bPaletteOpen) {
        // raised edge; none while the popup is open
        pDC->Draw3dRect(&rc, RGB(255, 255, 255), ::GetSysColor(COLOR_3DDKSHADOW));
        CRect inner(1, 1, W - 1, H - 1);
        pDC->Draw3dRect(&inner, face, face);
    }
    // A 3-pixel margin: on a 40 x 20 button the colour fills (3,3)-(37,17).
    pDC->FillSolidRect(CRect(3, 3, W - 3, H - 3), m_crColor);
    const PickerPens& pens = GetPickerPens();
    HGDIOBJ oldPen = pDC->SelectObject(pens.hGrey);
    pDC->MoveTo(W - 4, 2);
    pDC->LineTo(2, 2);
    pDC->LineTo(2, H - 3);
    // white bottom and right edge, with a notch at the bottom-right for the arrow
    pDC->SelectObject(pens.hWhite);
    pDC->LineTo(W - 9, H - 3);
    pDC->LineTo(W - 9, H - 7);
    pDC->LineTo(W - 3, H - 7);
    pDC->MoveTo(W - 3, 2);
    pDC->LineTo(W - 3, H - 6);
    // The face-coloured box at the bottom right holds the arrow.
    pDC->FillSolidRect(CRect(W - 8, H - 6, W - 2, H - 2), face);
    // down arrow of 5, 3 and 1 pixels
    pDC->SelectObject(IsWindowEnabled() ? pens.hBlack : pens.hGrey);
    pDC->MoveTo(W - 7, H - 5);
    pDC->LineTo(W - 2, H - 5);
    pDC->MoveTo(W - 6, H - 4);
    pDC->LineTo(W - 3, H - 4);
    pDC->MoveTo(W - 5, H - 3);
    pDC->LineTo(W - 4, H - 3);
    pDC->SelectObject(oldPen);
    return TRUE;
}

void CColorPicker::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The base class handles the press first; OpenPalette then moves the capture to the popup.
    CButton::OnLButtonDown(nFlags, point);
    CPoint pt = point;
    ClientToScreen(&pt);
    // The press reaches the popup in screen coordinates: its own release then ends nothing.
    if (OpenPalette()) ::PostMessageW(m_hPalette, WM_LBUTTONDOWN, m_crColor, MAKELPARAM(pt.x, pt.y));
    // The parent repaints the area under the button as well, since the edge changes while the
    // popup is open.
    if (CWnd* pParent = GetParent()) {
        CRect rc;
        GetWindowRect(&rc);
        pParent->ScreenToClient(&rc);
        pParent->InvalidateRect(&rc, TRUE);
    }
    Invalidate(TRUE);
}

BOOL CColorPicker::OnSetCursor(CWnd*, UINT nHitTest, UINT)
{
    // The popup asks for the pipette with HTNOWHERE and for the arrow with HTCLIENT.
    if (m_bPaletteOpen && m_hEyedropper && nHitTest != HTCLIENT)
        ::SetCursor(m_hEyedropper);
    else
        ::SetCursor(::LoadCursorW(NULL, (LPCWSTR)IDC_ARROW));
    return TRUE;
}

void CColorPicker::OnDestroy()
{
    // Closes the popup while the button's window still exists.
    if (m_hPalette) ClosePalette();
    CButton::OnDestroy();
}

LRESULT CColorPicker::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // UM_PICKER_MORECOLORS is not in the message map; it is caught here before the default
    // procedure.
    if (message == UM_PICKER_MORECOLORS) {
        OnMoreColors();
        return 1;
    }
    return CButton::DefWindowProc(message, wParam, lParam);
}

LRESULT CColorPicker::OnPaletteChosen(WPARAM wParam, LPARAM lParam)
{
    // Only the open popup's choice counts (a closing popup may still report one).
    if (!m_bPaletteOpen || (HWND)lParam != m_hPalette) return 0;
    // Closing first clears m_hPalette, so the popup's own UM_PALETTE_CLOSED is ignored and the
    // choice is stored once.
    ClosePalette();
    StoreChoice((COLORREF)wParam);
    return 0;
}

LRESULT CColorPicker::OnPaletteClosed(WPARAM wParam, LPARAM)
{
    // A notice from a popup the button has already closed or replaced is ignored.
    if ((HWND)wParam == m_hPalette) {
        m_hPalette = NULL;
        m_bPaletteOpen = FALSE;
        Invalidate(TRUE);
    }
    return 0;
}

void CColorPicker::StoreChoice(COLORREF crColor)
{
    if (crColor == m_crColor)
        Invalidate(TRUE);
    else
        SetColor(crColor, TRUE);
}

void CColorPicker::OnMoreColors()
{
    // The popup, which holds the capture, is destroyed before the modal dialog runs.
    ClosePalette();
    CColorDialog dlg(0, CC_FULLOPEN);  // no colour preset, no parent
    HWND hSelf = m_hWnd;
    INT_PTR result = dlg.DoModal();
    if (!::IsWindow(hSelf)) return;  // the button went away meanwhile
    // OK stores the dialog's colour and tells the parent, even when it is the colour already held.
    if (result == IDOK) SetColor(dlg.GetColor(), TRUE);
}

BOOL CColorPicker::OpenPalette()
{
    // An open popup is reused; only its colour, visibility and capture are refreshed.
    if (!m_bPaletteOpen || !::IsWindow(m_hPalette)) {
        // A failed registration throws a resource exception.
        if (!RegisterPaletteClass()) AfxThrowResourceException();
        CClientDC dc(this);
        // Screen size in pixels, from the button's DC, keeps the popup on screen.
        int cxScreen = dc.GetDeviceCaps(HORZRES), cyScreen = dc.GetDeviceCaps(VERTRES);
        CRect rc;
        GetWindowRect(&rc);
        CPoint pt = PalettePlacement(rc, cxScreen, cyScreen);
        // The button's handle is both the parent and lpCreateParams, which the popup's WM_CREATE
        // takes as its owner.
        m_hPalette = ::CreateWindowExW(WS_EX_TOPMOST, PALETTE_CLASS, L"Palatte", WS_POPUP | WS_VISIBLE | WS_BORDER,
                                       pt.x, pt.y, PALETTE_WIDTH, PALETTE_HEIGHT, m_hWnd, NULL,
                                       AfxGetInstanceHandle(), (LPVOID)m_hWnd);
        // On failure m_bPaletteOpen keeps its earlier value.
        if (!m_hPalette) return FALSE;
    }
    ::PostMessageW(m_hPalette, UM_PALETTE_SETCOLOR, m_crColor, 0);
    ::ShowWindow(m_hPalette, SW_SHOW);
    ::SetCapture(m_hPalette);
    // OnSetCursor shows the pipette only while this is set.
    m_bPaletteOpen = TRUE;
    return TRUE;
}

void CColorPicker::ClosePalette()
{
    // The window class stays registered for the next opening.
    HWND h = m_hPalette;
    // Cleared before DestroyWindow, for the same reason as in OnPaletteChosen.
    m_hPalette = NULL;
    m_bPaletteOpen = FALSE;
    if (h) ::DestroyWindow(h);
    // Repaints only while the button still has a window.
    if (m_hWnd) Invalidate(TRUE);
}
