// CButtonST: drawing.
#include "ButtonST.h"

namespace {

// A CDC over a DC handle it does not own.
struct BorrowedDC : CDC {
    // Attach lets CDC methods draw on a DC the wrapper does not own; Detach in the destructor
    // hands the handle back, so the CDC destructor does not delete it.
    explicit BorrowedDC(HDC h) { Attach(h); }
    ~BorrowedDC() override { Detach(); }
};

void Polyline3(HDC hdc, int x0, int y0, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(hdc, x0, y0, NULL);
    ::LineTo(hdc, x1, y1);
    ::LineTo(hdc, x2, y2);
}

}  // namespace

// Paints in layers: background, border, icon, bitmap, text, then the focus rectangle. The states
// are stored in members first because OnDrawBackground and OnDrawBorder read them from there.
void CButtonST::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    BorrowedDC dc(lpDIS->hDC);
    CDC* pDC = &dc;

    if (m_bCheckBoxMode) {
        // In check-box mode a checked button draws as pressed even when it is not held down.
        m_bPressed = (lpDIS->itemState & ODS_SELECTED) || m_nCheck;
    } else {
        m_bPressed = (lpDIS->itemState & ODS_SELECTED) != 0;
        if (m_hMenu && m_bMenuShown) m_bPressed = TRUE;
    }
    m_bFocused = (lpDIS->itemState & ODS_FOCUS) != 0;
    m_bDisabled = (lpDIS->itemState & ODS_DISABLED) != 0;

    CRect rcItem(lpDIS->rcItem);
    pDC->SetBkMode(TRANSPARENT);
    // The transparent path skips OnDrawBackground, so it gets no black frame and rcItem is not
    // deflated before the border.
    if (m_bTransparent) PaintBk(pDC);
    else OnDrawBackground(pDC, &rcItem);
    OnDrawBorder(pDC, &rcItem);

    CString sTitle;
    GetWindowText(sTitle);
    const BOOL bHasTitle = !sTitle.IsEmpty();
    // The caption starts as the whole item; PlaceImage narrows it to leave room for the image, and
    // DrawButtonText centres the text in what is left.
    CRect rcCaption(lpDIS->rcItem);
    if (m_icons[0].hIcon) DrawButtonIcon(pDC, bHasTitle, &lpDIS->rcItem, &rcCaption, m_bPressed, m_bDisabled);
    if (m_bitmaps[0].hBitmap) {
        pDC->SetBkColor(RGB(255, 255, 255));  // monochrome masks blit as 1 = white
        DrawButtonBitmap(pDC, bHasTitle, &lpDIS->rcItem, &rcCaption, m_bPressed, m_bDisabled);
    }
    if (bHasTitle) DrawButtonText(pDC, sTitle, &lpDIS->rcItem, &rcCaption, m_bPressed, m_bDisabled);

    // 3-D buttons show the focus rectangle whenever focused, flat ones only with DrawFlatFocus;
    // the 3-pixel inset keeps it inside the border.
    if ((!m_bFlat || m_bFlatFocus) && m_bFocused) {
        CRect rcFocus(rcItem);
        rcFocus.DeflateRect(3, 3);
        pDC->DrawFocusRect(&rcFocus);
    }
}

// A focused or default 3-D button gets a 1-pixel black frame and the rectangle shrinks inside it.
// Fill priority is hover or pressed, then focus, then out: a focused button under the mouse uses
// BTNST_COLOR_BK_IN.
DWORD CButtonST::OnDrawBackground(CDC* pDC, CRect* pRect)
{
    if (!m_bFlat && (m_bFocused || m_bDefault)) {
        ::FrameRect(pDC->m_hDC, pRect, (HBRUSH)::GetStockObject(BLACK_BRUSH));
        pRect->DeflateRect(1, 1);
    }
    COLORREF clr;
    if (m_bHover || m_bPressed) clr = m_clrColors[BTNST_COLOR_BK_IN];
    else if (m_bFocused) clr = m_clrColors[BTNST_COLOR_BK_FOCUS];
    else clr = m_clrColors[BTNST_COLOR_BK_OUT];
    HBRUSH hbr = ::CreateSolidBrush(clr);
    ::FillRect(pDC->m_hDC, pRect, hbr);
    ::DeleteObject(hbr);
    return BTNST_OK;
}

// Pressed: a flat button gets a sunken edge only when borders are on, a 3-D one a plain shadow
// frame. Unpressed flat buttons show a raised edge only while hovered; unpressed 3-D ones get the
// four lines below.
DWORD CButtonST::OnDrawBorder(CDC* pDC, CRect* pRect)
{
    HDC hdc = pDC->m_hDC;
    if (m_bPressed) {
        if (m_bFlat) {
            if (m_bBorder) pDC->Draw3dRect(pRect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        } else {
            HBRUSH hbr = ::CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW));
            ::FrameRect(hdc, pRect, hbr);
            ::DeleteObject(hbr);
        }
        return BTNST_OK;
    }
    if (m_bFlat) {
        if (m_bHover && m_bBorder) pDC->Draw3dRect(pRect, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
        return BTNST_OK;
    }
    const int l = pRect->left, t = pRect->top, r = pRect->right, b = pRect->bottom;
    // Highlight and light run up the left and across the top, dark shadow and shadow along the
    // bottom and up the right. For rect 0,0,10,10 the dark shadow goes (0,9) to (9,9) to (9,-1),
    // painting column 9 up to row 0.
    const struct {
        int nColor;
        int pts[6];
    } lines[] = {
        {COLOR_BTNHIGHLIGHT, {l, b - 1, l, t, r, t}},
        {COLOR_3DLIGHT, {l + 1, b - 1, l + 1, t + 1, r, t + 1}},
        {COLOR_3DDKSHADOW, {l, b - 1, r - 1, b - 1, r - 1, t - 1}},
        {COLOR_BTNSHADOW, {l + 1, b - 2, r - 2, b - 2, r - 2, t}},
    };
    HGDIOBJ hOldPen = NULL;
    for (const auto& ln : lines) {
        HPEN hPen = ::CreatePen(PS_SOLID, 0, ::GetSysColor(ln.nColor));
        // The first select returns the DC's own pen, kept for the end; each later one returns the
        // previous pass's pen, which is deleted, and the line after the loop deletes the last.
        HGDIOBJ prev = ::SelectObject(hdc, hPen);
        if (!hOldPen) hOldPen = prev;
        else ::DeleteObject(prev);
        Polyline3(hdc, ln.pts[0], ln.pts[1], ln.pts[2], ln.pts[3], ln.pts[4], ln.pts[5]);
    }
    ::DeleteObject(::SelectObject(hdc, hOldPen));
    return BTNST_OK;
}

// Callers use only the image's top-left; its size comes from the arguments. Alignment 0 without a
// title: item 100 wide, image 32, so left moves by 34.
void CButtonST::PlaceImage(BOOL bHasTitle, const RECT* rpItem, CRect* rpTitle, BOOL bIsPressed, DWORD dwWidth,
                           DWORD dwHeight, CRect* rpImage)
{
    const long w = (long)dwWidth, h = (long)dwHeight;
    rpImage->CopyRect(rpItem);
    switch (m_nAlign) {
    case ST_ALIGN_HORIZ:
        if (!bHasTitle) {
            rpImage->left += (rpImage->Width() - w) / 2;
        } else {
            rpImage->left += m_ptImageMargin.x;
            rpTitle->left += w + m_ptImageMargin.x;
        }
        rpImage->top += (rpImage->Height() - h) / 2;
        break;
    case ST_ALIGN_HORIZ_RIGHT:
        if (!bHasTitle) {
            // Centred across only: the image keeps the item's top edge.
            rpImage->left += (rpImage->Width() - w) / 2;
        } else {
            CRect rcClient;
            GetClientRect(&rcClient);
            // Caption 120 wide, image 16, margin 5 gives a caption from 5 to 99 and the image at
            // client right minus 21.
            rpTitle->right = rpTitle->Width() - w - m_ptImageMargin.x;
            rpTitle->left = m_ptImageMargin.x;
            rpImage->left = rcClient.right - w - m_ptImageMargin.x;
            rpImage->top += (rpImage->Height() - h) / 2;
        }
        break;
    case ST_ALIGN_VERT:
        rpImage->left += (rpImage->Width() - w) / 2;
        if (!bHasTitle) {
            rpImage->top += (rpImage->Height() - h) / 2;
        } else {
            rpImage->top = m_ptImageMargin.y;
            rpTitle->top += h;
        }
        break;
    case ST_ALIGN_OVERLAP:
        break;
    }
    if (bIsPressed && !m_bCheckBoxMode) rpImage->OffsetRect(m_ptPressedShift.x, m_ptPressedShift.y);
}

// Slot 0 while pressed (or checked, in check-box mode) and, outside check-box mode, while hovered;
// otherwise slot 1 if an out image exists, else slot 0.
int CButtonST::ImageSlot(BOOL bIsPressed, BOOL bHasOut) const
{
    if (m_bCheckBoxMode ? bIsPressed : (bIsPressed || m_bHover)) return 0;
    return bHasOut ? 1 : 0;
}

void CButtonST::DrawButtonIcon(CDC* pDC, BOOL bHasTitle, RECT* rpItem, CRect* rpCaption, BOOL bIsPressed, BOOL bIsDisabled)
{
    const int i = ImageSlot(bIsPressed, m_icons[1].hIcon != NULL);
    CRect rcImage;
    PlaceImage(bHasTitle, rpItem, rpCaption, bIsPressed, m_icons[i].dwWidth, m_icons[i].dwHeight, &rcImage);
    // Each slot's own size is used, so in and out icons may differ in size; DSS_DISABLED draws the
    // icon embossed.
    pDC->DrawState(rcImage.TopLeft(), rcImage.Size(), m_icons[i].hIcon, bIsDisabled ? DSS_DISABLED : DSS_NORMAL,
                   (HBRUSH)NULL);
}

// Masked blit: SRCAND with the mask clears the picture's area and keeps the rest, then SRCPAINT
// ORs in the bitmap, whose transparent pixels BuildBitmapMask made black. DrawItem's white
// background and the black text colour here map mask bits 1 to white and 0 to black.
void CButtonST::DrawButtonBitmap(CDC* pDC, BOOL bHasTitle, RECT* rpItem, CRect* rpCaption, BOOL bIsPressed, BOOL bIsDisabled)
{
    const int i = ImageSlot(bIsPressed, m_bitmaps[1].hBitmap != NULL);
    const STRUCT_BITMAPS& bmp = m_bitmaps[i];
    const int w = (int)bmp.dwWidth, h = (int)bmp.dwHeight;
    CRect rcImage;
    PlaceImage(bHasTitle, rpItem, rpCaption, bIsPressed, bmp.dwWidth, bmp.dwHeight, &rcImage);

    HDC hdc = pDC->m_hDC;
    HDC hdcBmp = ::CreateCompatibleDC(hdc);
    HDC hdcMask = ::CreateCompatibleDC(hdc);
    if (!hdcBmp || !hdcMask) {
        if (hdcBmp) ::DeleteDC(hdcBmp);
        if (hdcMask) ::DeleteDC(hdcMask);
        return;
    }
    HGDIOBJ hOldBmp = ::SelectObject(hdcBmp, bmp.hBitmap);
    HGDIOBJ hOldMask = ::SelectObject(hdcMask, bmp.hMask);
    if (!bIsDisabled) {
        // Mask 1 (transparent) keeps the background, 0 clears it for the picture.
        COLORREF oldText = ::SetTextColor(hdc, RGB(0, 0, 0));
        ::BitBlt(hdc, rcImage.left, rcImage.top, w, h, hdcMask, 0, 0, SRCAND);
        ::BitBlt(hdc, rcImage.left, rcImage.top, w, h, hdcBmp, 0, 0, SRCPAINT);
        ::SetTextColor(hdc, oldText);
    } else {
        // Disabled: the picture is composed on a white scratch bitmap of its own size, so
        // transparent areas turn white, and DrawState draws that embossed.
        HDC hdcScratch = ::CreateCompatibleDC(hdc);
        HBITMAP hScratch = ::CreateCompatibleBitmap(hdc, w, h);
        if (hdcScratch && hScratch) {
            HGDIOBJ hOld = ::SelectObject(hdcScratch, hScratch);
            RECT rc = {0, 0, w, h};
            ::SetBkColor(hdcScratch, RGB(255, 255, 255));
            ::SetTextColor(hdcScratch, RGB(0, 0, 0));
            ::ExtTextOutW(hdcScratch, 0, 0, ETO_OPAQUE, &rc, NULL, 0, NULL);
            ::BitBlt(hdcScratch, 0, 0, w, h, hdcMask, 0, 0, SRCAND);
            ::BitBlt(hdcScratch, 0, 0, w, h, hdcBmp, 0, 0, SRCPAINT);
            ::SelectObject(hdcScratch, hOld);
            pDC->DrawState(CPoint(rcImage.left, rcImage.top), CSize(w, h), hScratch, DSS_DISABLED, (HBRUSH)NULL);
        }
        if (hScratch) ::DeleteObject(hScratch);
        if (hdcScratch) ::DeleteDC(hdcScratch);
    }
    ::SelectObject(hdcMask, hOldMask);
    ::SelectObject(hdcBmp, hOldBmp);
    ::DeleteDC(hdcMask);
    ::DeleteDC(hdcBmp);
}

// DT_CALCRECT shrinks the rectangle to the text, keeping left and top, and the offset centres it
// in the saved one: caption 100x40 with text 60x16 moves by (20, 12).
void CButtonST::DrawButtonText(CDC* pDC, LPCWSTR lpszText, RECT*, CRect* rpCaption, BOOL bIsPressed, BOOL bIsDisabled)
{
    if (bIsPressed && !m_bCheckBoxMode) rpCaption->OffsetRect(m_ptPressedShift.x, m_ptPressedShift.y);
    // Measure, then centre the measured block in both directions.
    CRect rcCentre(*rpCaption);
    pDC->DrawText(lpszText, -1, rpCaption, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
    rpCaption->OffsetRect((rcCentre.Width() - rpCaption->Width()) / 2, (rcCentre.Height() - rpCaption->Height()) / 2);
    pDC->SetBkMode(TRANSPARENT);
    // Disabled text is etched: highlight one pixel down-right, then shadow at the true place.
    if (bIsDisabled) {
        rpCaption->OffsetRect(1, 1);
        pDC->SetTextColor(::GetSysColor(COLOR_3DHILIGHT));
        pDC->DrawText(lpszText, -1, rpCaption, DT_WORDBREAK | DT_CENTER);
        rpCaption->OffsetRect(-1, -1);
        pDC->SetTextColor(::GetSysColor(COLOR_3DSHADOW));
        pDC->DrawText(lpszText, -1, rpCaption, DT_WORDBREAK | DT_CENTER);
        return;
    }
    int fg, bk;
    if (m_bHover || bIsPressed) {
        fg = BTNST_COLOR_FG_IN;
        bk = BTNST_COLOR_BK_IN;
    } else if (m_bFocused) {
        fg = BTNST_COLOR_FG_FOCUS;
        bk = BTNST_COLOR_BK_FOCUS;
    } else {
        fg = BTNST_COLOR_FG_OUT;
        bk = BTNST_COLOR_BK_OUT;
    }
    pDC->SetTextColor(m_clrColors[fg]);
    pDC->SetBkColor(m_clrColors[bk]);
    pDC->DrawText(lpszText, -1, rpCaption, DT_WORDBREAK | DT_CENTER);
}

// The parent's background is copied lazily, on the first transparent draw after the copy was
// dropped. If the parent's DC cannot be had, nothing is painted.
void CButtonST::PaintBk(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    if (!m_dcBackground.m_hDC) {
        HWND hParent = ::GetParent(m_hWnd);
        HDC hParentDC = ::GetDC(hParent);
        if (!hParentDC) return;
        {
            BorrowedDC parentDC(hParentDC);
            CaptureBackground(&parentDC);
        }
        ::ReleaseDC(hParent, hParentDC);
    }
    if (m_dcBackground.m_hDC) pDC->BitBlt(0, 0, rc.Width(), rc.Height(), &m_dcBackground, 0, 0, SRCCOPY);
}
