// CButtonST: construction, settings and messages (drawing in ButtonSTDraw.cpp, image
// variants in ButtonSTImages.cpp).
#include "ButtonST.h"
#include "TrackLeave.h"
#include <algorithm>

// BN_CLICKED is reflected with the _EX form so that the parent still gets it. BM_SETSTYLE,
// BM_SETCHECK and BM_GETCHECK are handled here so the button stays owner-drawn and its check state
// lives in m_nCheck.
BEGIN_MESSAGE_MAP(CButtonST, CButton)
    ON_WM_SETCURSOR()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEMOVE()
    ON_WM_SYSCOLORCHANGE()
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
    ON_WM_ACTIVATE()
    ON_WM_ENABLE()
    ON_WM_CANCELMODE()
    ON_WM_GETDLGCODE()
    ON_WM_CTLCOLOR_REFLECT()
    ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_MESSAGE(BM_SETCHECK, OnSetCheck)
    ON_MESSAGE(BM_GETCHECK, OnGetCheck)
END_MESSAGE_MAP()

CButtonST::CButtonST()
{
    // The pressed shift of 1, 1 is the same as BTNST_PRESSED_LEFTRIGHT in SetPressedStyle.
    m_ptImageMargin.x = 3;
    m_ptImageMargin.y = 3;
    m_ptPressedShift.x = 1;
    m_ptPressedShift.y = 1;
    m_bFlat = TRUE;
    m_bHover = FALSE;
    m_bTransparent = FALSE;
    m_bPressed = m_bFocused = m_bDisabled = FALSE;
    m_bDefault = FALSE;
    m_bCheckBoxMode = FALSE;
    m_nAlign = ST_ALIGN_HORIZ;
    m_bBorder = TRUE;
    m_bFlatFocus = FALSE;
    m_hMenuOwner = NULL;
    m_bMenuShown = FALSE;
    m_hMenu = NULL;
    m_hBtnCursor = NULL;
    m_hOldBackgroundBmp = NULL;
    m_bTrackWhenInactive = TRUE;
    m_nCheck = 0;
    m_dwTooltipStyle = 0;
    ZeroMemory(m_szURL, sizeof(m_szURL));
    // Zeroed slots let the first FreeImages call find no handles to free.
    ZeroMemory(m_icons, sizeof(m_icons));
    ZeroMemory(m_bitmaps, sizeof(m_bitmaps));
    ZeroMemory(&m_menuCallback, sizeof(m_menuCallback));
    // No repaint here, because the window does not exist yet.
    SetDefaultColors(FALSE);
}

CButtonST::~CButtonST()
{
    // The old bitmap is selected back before the background bitmap and DC are deleted, the same
    // order as in DropBackground.
    if (m_dcBackground.m_hDC && m_hOldBackgroundBmp) ::SelectObject(m_dcBackground.m_hDC, m_hOldBackgroundBmp);
    m_hOldBackgroundBmp = NULL;
    FreeImages();
    if (m_hBtnCursor) ::DestroyCursor(m_hBtnCursor);
    m_hBtnCursor = NULL;
    if (m_hMenu) ::DestroyMenu(m_hMenu);
    m_hMenu = NULL;
    m_bmpBackground.DeleteObject();
    m_dcBackground.DeleteDC();
    if (m_tooltip.m_hWnd) m_tooltip.DestroyWindow();
}

void CButtonST::FreeImages()
{
    // Slot 0 is the normal image and slot 1 the other one; these release every handle the button
    // owns.
    for (int i = 0; i < 2; i++) {
        // The same handle may sit in both slots: free it once.
        if (m_icons[i].hIcon && !(i == 1 && m_icons[1].hIcon == m_icons[0].hIcon)) ::DestroyIcon(m_icons[i].hIcon);
        if (m_bitmaps[i].hBitmap && !(i == 1 && m_bitmaps[1].hBitmap == m_bitmaps[0].hBitmap))
            ::DeleteObject(m_bitmaps[i].hBitmap);
        if (m_bitmaps[i].hMask && !(i == 1 && m_bitmaps[1].hMask == m_bitmaps[0].hMask))
            ::DeleteObject(m_bitmaps[i].hMask);
    }
    // Zeroing afterwards makes a second call free nothing.
    ZeroMemory(m_icons, sizeof(m_icons));
    ZeroMemory(m_bitmaps, sizeof(m_bitmaps));
}

// Loads an image of the module's resources; NULL when id 0 or the load fails.
static HANDLE LoadResourceImage(UINT nID, UINT nType, int cx, int cy, UINT nFlags)
{
    // An id of 0 gives NULL without calling LoadImageW.
    if (!nID) return NULL;
    return ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nID), nType, cx, cy, nFlags);
}

DWORD CButtonST::SetIcon(UINT nIconIn, UINT nIconOut)
{
    // Sizes of 0 load each icon at the size stored in the resource.
    return SetIcon(nIconIn, 0, 0, nIconOut, 0, 0);
}

DWORD CButtonST::SetIcon(UINT nIconIn, int cxIn, int cyIn, UINT nIconOut, int cxOut, int cyOut)
{
    // An id of 0 removes the images.
    if (!nIconIn) return SetIcon((HICON)NULL, (HICON)NULL);
    HICON hIn = (HICON)LoadResourceImage(nIconIn, IMAGE_ICON, cxIn, cyIn, LR_DEFAULTCOLOR);
    if (!hIn) {
        FreeImages();
        return BTNST_INVALIDRESOURCE;
    }
    HICON hOut = NULL;
    // The marker values passed as ids ask for a copy built from the first icon rather than a
    // resource.
    if (nIconOut == (UINT)(INT_PTR)BTNST_AUTO_GRAY) {
        hOut = BTNST_AUTO_GRAY;
    } else if (nIconOut == (UINT)(INT_PTR)BTNST_AUTO_DARKER) {
        hOut = BTNST_AUTO_DARKER;
    } else if (nIconOut) {
        hOut = (HICON)LoadResourceImage(nIconOut, IMAGE_ICON, cxOut, cyOut, LR_DEFAULTCOLOR);
        // The icon already loaded is destroyed, and FreeImages drops the earlier images too, so
        // the button ends with none.
        if (!hOut) {
            ::DestroyIcon(hIn);
            FreeImages();
            return BTNST_INVALIDRESOURCE;
        }
    }
    // The handle overload takes ownership of both icons.
    return SetIcon(hIn, hOut);
}

// An icon's size: twice its hot spot.
static BOOL GetIconSize(HICON hIcon, DWORD* pcx, DWORD* pcy)
{
    ICONINFO ii;
    ZeroMemory(&ii, sizeof(ii));
    // For an icon the hot spot is its centre, so a 32 x 32 icon with a hot spot at (16, 16)
    // reports 32 x 32.
    if (!::GetIconInfo(hIcon, &ii)) return FALSE;
    *pcx = (DWORD)(ii.xHotspot * 2);
    *pcy = (DWORD)(ii.yHotspot * 2);
    // GetIconInfo creates these bitmaps for the caller, which must delete them.
    if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
    if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
    return TRUE;
}

DWORD CButtonST::SetIcon(HICON hIconIn, HICON hIconOut)
{
    // The button takes ownership of both handles. The old images are freed first, and a NULL first
    // icon leaves the button without images.
    FreeImages();
    if (hIconIn) {
        m_icons[0].hIcon = hIconIn;
        if (!GetIconSize(hIconIn, &m_icons[0].dwWidth, &m_icons[0].dwHeight)) {
            // The second icon was not stored yet, so it is destroyed here unless it is a marker,
            // NULL, or the same handle FreeImages already frees.
            if (hIconOut != BTNST_AUTO_GRAY && hIconOut != BTNST_AUTO_DARKER && hIconOut && hIconOut != hIconIn)
                ::DestroyIcon(hIconOut);
            FreeImages();
            return BTNST_INVALIDRESOURCE;
        }
        // A marker is replaced by the icon built from the first one; if building gives NULL, slot
        // 1 stays empty.
        if (hIconOut == BTNST_AUTO_GRAY) hIconOut = BuildGrayIcon(hIconIn);
        else if (hIconOut == BTNST_AUTO_DARKER) hIconOut = BuildDarkerIcon(hIconIn);
        if (hIconOut) {
            m_icons[1].hIcon = hIconOut;
            if (!GetIconSize(hIconOut, &m_icons[1].dwWidth, &m_icons[1].dwHeight)) {
                FreeImages();
                return BTNST_INVALIDRESOURCE;
            }
        }
    }
    Invalidate();
    return BTNST_OK;
}

DWORD CButtonST::SetBitmaps(UINT nBitmapIn, COLORREF crTransIn, UINT nBitmapOut, COLORREF crTransOut)
{
    // An id of 0 removes the images.
    if (!nBitmapIn) return SetBitmaps((HBITMAP)NULL, crTransIn, (HBITMAP)NULL, crTransOut);
    HBITMAP hIn = (HBITMAP)LoadResourceImage(nBitmapIn, IMAGE_BITMAP, 0, 0, 0);
    if (!hIn) {
        FreeImages();
        return BTNST_INVALIDRESOURCE;
    }
    HBITMAP hOut = NULL;
    if (nBitmapOut == (UINT)(INT_PTR)BTNST_AUTO_GRAY) {
        hOut = (HBITMAP)BTNST_AUTO_GRAY;
    } else if (nBitmapOut == (UINT)(INT_PTR)BTNST_AUTO_DARKER) {
        hOut = (HBITMAP)BTNST_AUTO_DARKER;
    } else if (nBitmapOut) {
        hOut = (HBITMAP)LoadResourceImage(nBitmapOut, IMAGE_BITMAP, 0, 0, 0);
        if (!hOut) {
            ::DeleteObject(hIn);
            FreeImages();
            return BTNST_INVALIDRESOURCE;
        }
    }
    return SetBitmaps(hIn, crTransIn, hOut, crTransOut);
}

DWORD CButtonST::SetBitmaps(HBITMAP hBitmapIn, COLORREF crTransIn, HBITMAP hBitmapOut, COLORREF crTransOut)
{
    // The markers are noted before hBitmapOut is replaced by a built copy further down.
    const BOOL bAutoOut = hBitmapOut == (HBITMAP)BTNST_AUTO_GRAY || hBitmapOut == (HBITMAP)BTNST_AUTO_DARKER;
    FreeImages();
    if (!hBitmapIn) {
        Invalidate();
        return BTNST_OK;
    }
    m_bitmaps[0].hBitmap = hBitmapIn;
    m_bitmaps[0].crTransparent = crTransIn;
    BITMAP bm;
    ZeroMemory(&bm, sizeof(bm));
    if (!::GetObjectW(hBitmapIn, sizeof(bm), &bm)) {
        // The second bitmap is not stored yet, so it is deleted unless it is a marker or the first
        // bitmap.
        if (hBitmapOut && !bAutoOut && hBitmapOut != hBitmapIn) ::DeleteObject(hBitmapOut);
        FreeImages();
        return BTNST_INVALIDRESOURCE;
    }
    m_bitmaps[0].dwWidth = (DWORD)bm.bmWidth;
    m_bitmaps[0].dwHeight = (DWORD)bm.bmHeight;
    // The copies come first: the mask turns the source's transparent pixels black.
    if (hBitmapOut == (HBITMAP)BTNST_AUTO_DARKER) {
        hBitmapOut = BuildDarkerBitmap(hBitmapIn, m_bitmaps[0].dwWidth, m_bitmaps[0].dwHeight, crTransIn);
        // The built copy keeps the first bitmap's transparent colour.
        crTransOut = crTransIn;
    } else if (hBitmapOut == (HBITMAP)BTNST_AUTO_GRAY) {
        hBitmapOut = BuildGrayBitmap(hBitmapIn, m_bitmaps[0].dwWidth, m_bitmaps[0].dwHeight, crTransIn);
        crTransOut = crTransIn;
    }
    m_bitmaps[0].hMask = BuildBitmapMask(hBitmapIn, m_bitmaps[0].dwWidth, m_bitmaps[0].dwHeight, crTransIn);
    if (!m_bitmaps[0].hMask) {
        // hBitmapOut is no marker by now: it is either a real bitmap or NULL if building failed.
        if (hBitmapOut && hBitmapOut != hBitmapIn) ::DeleteObject(hBitmapOut);
        FreeImages();
        return BTNST_FAILEDMASK;
    }
    if (hBitmapOut) {
        m_bitmaps[1].hBitmap = hBitmapOut;
        m_bitmaps[1].crTransparent = crTransOut;
        ZeroMemory(&bm, sizeof(bm));
        if (!::GetObjectW(hBitmapOut, sizeof(bm), &bm)) {
            FreeImages();
            return BTNST_INVALIDRESOURCE;
        }
        m_bitmaps[1].dwWidth = (DWORD)bm.bmWidth;
        m_bitmaps[1].dwHeight = (DWORD)bm.bmHeight;
        // One bitmap in both slots shares one mask; FreeImages deletes it once.
        if (hBitmapOut == hBitmapIn) {
            m_bitmaps[1].hMask = m_bitmaps[0].hMask;
        } else {
            m_bitmaps[1].hMask = BuildBitmapMask(hBitmapOut, m_bitmaps[1].dwWidth, m_bitmaps[1].dwHeight, crTransOut);
            if (!m_bitmaps[1].hMask) {
                FreeImages();
                return BTNST_FAILEDMASK;
            }
        }
    }
    Invalidate();
    return BTNST_OK;
}

void CButtonST::SizeToContent()
{
    DWORD cx = 0, cy = 0;
    // The icon wins over the bitmap. Without either, the size stays as it is.
    if (m_icons[0].hIcon) {
        cx = m_icons[0].dwWidth;
        cy = m_icons[0].dwHeight;
    } else if (m_bitmaps[0].hBitmap) {
        cx = m_bitmaps[0].dwWidth;
        cy = m_bitmaps[0].dwHeight;
    } else {
        return;
    }
    // With no margin, the client area is exactly the image size.
    m_ptImageMargin.x = m_ptImageMargin.y = 0;
    // The -1 position is ignored because of SWP_NOMOVE; SWP_NOREDRAW leaves repainting to the
    // caller.
    SetWindowPos(NULL, -1, -1, (int)cx, (int)cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

DWORD CButtonST::SetFlat(BOOL bFlat, BOOL bRepaint)
{
    m_bFlat = bFlat;
    if (bRepaint) Invalidate();
    return BTNST_OK;
}

DWORD CButtonST::SetAlign(BYTE byAlign, BOOL bRepaint)
{
    // ST_ALIGN_OVERLAP is the highest alignment accepted.
    if (byAlign > ST_ALIGN_OVERLAP) return BTNST_INVALIDALIGN;
    m_nAlign = byAlign;
    if (bRepaint) Invalidate();
    return BTNST_OK;
}

DWORD CButtonST::SetPressedStyle(BYTE byStyle, BOOL bRepaint)
{
    switch (byStyle) {
    case BTNST_PRESSED_LEFTRIGHT:
        m_ptPressedShift.x = 1;
        m_ptPressedShift.y = 1;
        break;
    case BTNST_PRESSED_TOPBOTTOM:
        m_ptPressedShift.x = 0;
        m_ptPressedShift.y = 2;
        break;
    default:
        return BTNST_INVALIDPRESSEDSTYLE;
    }
    if (bRepaint) Invalidate();
    return BTNST_OK;
}

DWORD CButtonST::DrawBorder(BOOL bDrawBorder, BOOL bRepaint)
{
    m_bBorder = bDrawBorder;
    if (bRepaint) Invalidate();
    return BTNST_OK;
}

DWORD CButtonST::DrawFlatFocus(BOOL bDrawFlatFocus, BOOL bRepaint)
{
    m_bFlatFocus = bDrawFlatFocus;
    if (bRepaint) Invalidate();
    return BTNST_OK;
}

DWORD CButtonST::SetDefaultColors(BOOL bRepaint)
{
    // The in, out and focus states all start with the button face and button text colours.
    m_clrColors[BTNST_COLOR_BK_IN] = ::GetSysColor(COLOR_BTNFACE);
    m_clrColors[BTNST_COLOR_FG_IN] = ::GetSysColor(COLOR_BTNTEXT);
    m_clrColors[BTNST_COLOR_BK_OUT] = ::GetSysColor(COLOR_BTNFACE);
    m_clrColors[BTNST_COLOR_FG_OUT] = ::GetSysColor(COLOR_BTNTEXT);
    m_clrColors[BTNST_COLOR_BK_FOCUS] = ::GetSysColor(COLOR_BTNFACE);
    m_clrColors[BTNST_COLOR_FG_FOCUS] = ::GetSysColor(COLOR_BTNTEXT);
    if (bRepaint) Invalidate();
    return BTNST_OK;
}

DWORD CButtonST::SetColor(BYTE byColorIndex, COLORREF crColor, BOOL bRepaint)
{
    // Valid indexes run from 0 to BTNST_MAX_COLORS - 1.
    if (byColorIndex >= BTNST_MAX_COLORS) return BTNST_INVALIDINDEX;
    m_clrColors[byColorIndex] = crColor;
    if (bRepaint) Invalidate();
    return BTNST_OK;
}

DWORD CButtonST::GetColor(BYTE byColorIndex, COLORREF* crpColor)
{
    if (byColorIndex >= BTNST_MAX_COLORS) return BTNST_INVALIDINDEX;
    *crpColor = m_clrColors[byColorIndex];
    return BTNST_OK;
}

DWORD CButtonST::OffsetColor(BYTE byColorIndex, short shOffset, BOOL bRepaint)
{
    if (byColorIndex >= BTNST_MAX_COLORS) return BTNST_INVALIDINDEX;
    if (shOffset < -255 || shOffset > 255) return BTNST_BADPARAM;
    const int c[3] = {GetRValue(m_clrColors[byColorIndex]), GetGValue(m_clrColors[byColorIndex]),
                      GetBValue(m_clrColors[byColorIndex])};
    // One offset is added to all three channels, cut down to the smallest headroom. For (200, 100,
    // 50): +100 gives headrooms 55, 155 and 205, so 55 is used and the result is (255, 155, 105).
    // -100 gives limits -200, -100 and -50, so -50 is used and the result is (150, 50, 0).
    int used = shOffset;
    for (int i = 0; i < 3; i++) {
        // Each channel's own limit; the one nearest zero wins, so the hue stays.
        if (shOffset > 0) used = std::min(used, std::min((int)shOffset, 255 - c[i]));
        else used = std::max(used, std::max((int)shOffset, -c[i]));
    }
    m_clrColors[byColorIndex] = RGB(c[0] + used, c[1] + used, c[2] + used);
    if (bRepaint) Invalidate();
    return BTNST_OK;
}

void CButtonST::DropBackground()
{
    if (m_dcBackground.m_hDC && m_hOldBackgroundBmp) ::SelectObject(m_dcBackground.m_hDC, m_hOldBackgroundBmp);
    m_hOldBackgroundBmp = NULL;
    m_bmpBackground.DeleteObject();
    m_dcBackground.DeleteDC();
}

void CButtonST::DrawTransparent(BOOL bRepaint)
{
    m_bTransparent = TRUE;
    // The stored background is dropped; SetBkFromDC captures a new one.
    DropBackground();
    if (bRepaint) Invalidate();
}

void CButtonST::CaptureBackground(CDC* pSrc)
{
    CRect rc, rcWnd;
    GetClientRect(&rc);
    GetWindowRect(&rcWnd);
    ::MapWindowPoints(NULL, ::GetParent(m_hWnd), (LPPOINT)&rcWnd, 2);
    if (!m_dcBackground.CreateCompatibleDC(pSrc)) return;
    // On failure no DC or bitmap is kept, so drawing finds no background.
    if (!m_bmpBackground.CreateCompatibleBitmap(pSrc, rc.Width(), rc.Height())) {
        m_dcBackground.DeleteDC();
        return;
    }
    m_hOldBackgroundBmp = (HBITMAP)::SelectObject(m_dcBackground.m_hDC, m_bmpBackground.m_hObject);
    m_dcBackground.BitBlt(0, 0, rc.Width(), rc.Height(), pSrc, rcWnd.left, rcWnd.top, SRCCOPY);
}

DWORD CButtonST::SetBkFromDC(CDC* pDC)
{
    // Outside transparent mode, or with a NULL DC, nothing changes and the result is still
    // BTNST_OK.
    if (m_bTransparent && pDC) {
        DropBackground();
        CaptureBackground(pDC);
    }
    return BTNST_OK;
}

DWORD CButtonST::SetCheck(int nCheck, BOOL bRepaint)
{
    // Ignored unless the button was made from a check box; any nonzero value is stored as 1.
    if (m_bCheckBoxMode) {
        m_nCheck = nCheck != 0;
        if (bRepaint) Invalidate();
    }
    return BTNST_OK;
}

int CButtonST::GetCheck() { return m_nCheck; }

DWORD CButtonST::SetAlwaysTrack(BOOL bAlwaysTrack)
{
    m_bTrackWhenInactive = bAlwaysTrack;
    return BTNST_OK;
}

DWORD CButtonST::SetBtnCursor(UINT nCursorId, BOOL bRepaint)
{
    // The previous cursor is always destroyed; an id of 0 goes back to the default cursor through
    // CButton::OnSetCursor.
    if (m_hBtnCursor) ::DestroyCursor(m_hBtnCursor);
    m_hBtnCursor = NULL;
    if (nCursorId) {
        m_hBtnCursor = (HCURSOR)LoadResourceImage(nCursorId, IMAGE_CURSOR, 0, 0, 0);
        if (bRepaint) Invalidate();
        if (!m_hBtnCursor) return BTNST_INVALIDRESOURCE;
    }
    return BTNST_OK;
}

void CButtonST::InitToolTip()
{
    // Created once and left inactive until text is set. The style is read only at creation, and
    // PreTranslateMessage creates the tooltip on the first message, so EnableBalloonTooltip only
    // counts before that.
    if (m_tooltip.m_hWnd) return;
    if (!m_tooltip.Create(this, m_dwTooltipStyle)) return;
    m_tooltip.Activate(FALSE);
    // A width limit makes "\n" break lines.
    m_tooltip.SendMessage(TTM_SETMAXTIPWIDTH, 0, 400);
}

void CButtonST::SetTooltipText(UINT nText, BOOL bActivate)
{
    CString s;
    // A missing or empty string resource leaves the tooltip unchanged.
    if (!s.LoadString(nText) || s.IsEmpty()) return;
    SetTooltipText((LPCWSTR)s, bActivate);
}

void CButtonST::SetTooltipText(LPCWSTR lpszText, BOOL bActivate)
{
    if (!lpszText) return;
    InitToolTip();
    if (!m_tooltip.m_hWnd) return;
    // One tool, id 1, covering the client rectangle of the first call, is added; later calls only
    // change its text.
    if (m_tooltip.GetToolCount() == 0) {
        CRect rc;
        GetClientRect(&rc);
        m_tooltip.AddTool(this, lpszText, &rc, 1);
    }
    m_tooltip.UpdateTipText(lpszText, this, 1);
    m_tooltip.Activate(bActivate);
}

void CButtonST::ActivateTooltip(BOOL bActivate)
{
    // No effect before any text was set.
    if (!m_tooltip.m_hWnd || m_tooltip.GetToolCount() == 0) return;
    m_tooltip.Activate(bActivate);
}

DWORD CButtonST::EnableBalloonTooltip()
{
    // Takes effect only if the tooltip window does not exist yet (see InitToolTip).
    m_dwTooltipStyle |= TTS_BALLOON;
    return BTNST_OK;
}

BOOL CButtonST::GetDefault() { return m_bDefault; }

DWORD CButtonST::SetURL(LPCWSTR lpszURL)
{
    ZeroMemory(m_szURL, sizeof(m_szURL));
    // A NULL pointer clears the URL, and longer text is cut to the buffer size. OnClicked opens
    // the URL only when no check box mode or menu takes the click.
    if (lpszURL) lstrcpynW(m_szURL, lpszURL, _countof(m_szURL));
    return BTNST_OK;
}

DWORD CButtonST::SetMenu(UINT nMenu, HWND hParentWnd, BOOL bRepaint)
{
    if (m_hMenu) ::DestroyMenu(m_hMenu);
    m_hMenu = NULL;
    m_hMenuOwner = NULL;
    m_bMenuShown = FALSE;
    if (nMenu) {
        // The menu's first submenu appears below the button on a click, and the chosen command is
        // posted to hParentWnd.
        m_hMenu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nMenu));
        // After a failed load the menu and its owner stay cleared.
        if (!m_hMenu) return BTNST_INVALIDRESOURCE;
        m_hMenuOwner = hParentWnd;
    }
    if (bRepaint) Invalidate();
    return BTNST_OK;
}

DWORD CButtonST::SetMenuCallback(HWND hWnd, UINT nMessage, LPARAM lParam)
{
    // Before the menu shows, this message is sent to hWnd with the submenu in wParam and the
    // stored lParam; a NULL hWnd sends nothing.
    m_menuCallback.hWnd = hWnd;
    m_menuCallback.nMessage = nMessage;
    m_menuCallback.lParam = lParam;
    return BTNST_OK;
}

void CButtonST::PreSubclassWindow()
{
    // The type is read before ModifyStyle replaces it with BS_OWNERDRAW, after which it cannot be
    // told apart.
    UINT nStyle = GetButtonStyle();
    // Check boxes and auto check boxes have this bit (so has the owner-draw type).
    if (nStyle & BS_CHECKBOX) m_bCheckBoxMode = TRUE;
    if ((nStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON) m_bDefault = TRUE;
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

BOOL CButtonST::PreTranslateMessage(MSG* pMsg)
{
    InitToolTip();
    // The tooltip only shows tips for mouse messages passed to it here.
    m_tooltip.RelayEvent(pMsg);
    // A double click is two clicks.
    if (pMsg->message == WM_LBUTTONDBLCLK) pMsg->message = WM_LBUTTONDOWN;
    return CButton::PreTranslateMessage(pMsg);
}

void CButtonST::CancelHover()
{
    // Only flat buttons hover.
    if (m_bFlat && m_bHover) {
        m_bHover = FALSE;
        Invalidate();
    }
}

BOOL CButtonST::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // The custom cursor covers the whole button.
    if (m_hBtnCursor) {
        ::SetCursor(m_hBtnCursor);
        return TRUE;
    }
    return CButton::OnSetCursor(pWnd, nHitTest, message);
}

void CButtonST::OnKillFocus(CWnd* pNewWnd)
{
    CButton::OnKillFocus(pNewWnd);
    CancelHover();
}

void CButtonST::OnMouseMove(UINT nFlags, CPoint point)
{
    CButton::OnMouseMove(nFlags, point);
    ClientToScreen(&point);
    // WindowFromPoint ends the hover when another window covers the button.
    HWND hUnder = ::WindowFromPoint(point);
    // A drag that starts outside the button does not begin a hover.
    if ((nFlags & MK_LBUTTON) && !m_bHover) return;
    if (!m_bFlat) return;
    // Without tracking when inactive, a hover needs an active window on this thread.
    HWND hActive = m_bTrackWhenInactive ? NULL : ::GetActiveWindow();
    if (hUnder == m_hWnd && (m_bTrackWhenInactive || hActive)) {
        if (!m_bHover) {
            m_bHover = TRUE;
            Invalidate();
            // Called once per hover start; WM_MOUSELEAVE then reaches OnMouseLeave.
            TrackMouseLeave(m_hWnd);
        }
    } else {
        CancelHover();
    }
}

LRESULT CButtonST::OnMouseLeave(WPARAM, LPARAM)
{
    CancelHover();
    return 0;
}

void CButtonST::OnSysColorChange()
{
    CButton::OnSysColorChange();
    DropBackground();
    // Colours set with SetColor are replaced by the system defaults, and the captured background
    // is dropped because it holds the old colours.
    SetDefaultColors(TRUE);
}

BOOL CButtonST::OnClicked()
{
    SetFocus();
    // Check box mode comes first, then the menu, then the URL.
    if (m_bCheckBoxMode) {
        m_nCheck = !m_nCheck;
        Invalidate();
    } else if (m_hMenu) {
        CRect rcWnd;
        GetWindowRect(&rcWnd);
        // m_bMenuShown stays TRUE while the menu is tracked, around the repaints.
        m_bMenuShown = TRUE;
        Invalidate();
        HMENU hSub = ::GetSubMenu(m_hMenu, 0);
        if (m_menuCallback.hWnd)
            ::SendMessageW(m_menuCallback.hWnd, m_menuCallback.nMessage, (WPARAM)hSub, m_menuCallback.lParam);
        // With TPM_RETURNCMD the chosen command comes back as the result, and 0 when the menu is
        // dismissed. TPM_NONOTIFY keeps the owner from getting menu notifications during tracking.
        DWORD nCmd = (DWORD)::TrackPopupMenuEx(hSub, TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                               rcWnd.left, rcWnd.bottom, m_hMenuOwner, NULL);
        m_bMenuShown = FALSE;
        Invalidate();
        // The command is posted only after the menu has closed and the button has repainted.
        if (nCmd) ::PostMessageW(m_hMenuOwner, WM_COMMAND, MAKEWPARAM(nCmd, 0), 0);
    } else if (m_szURL[0]) {
        SHELLEXECUTEINFOW sei;
        ZeroMemory(&sei, sizeof(sei));
        sei.cbSize = sizeof(sei);
        // The shell shows no error dialog when opening fails.
        sei.fMask = SEE_MASK_FLAG_NO_UI;
        sei.lpVerb = L"open";
        sei.lpFile = m_szURL;
        sei.nShow = SW_SHOWMAXIMIZED;
        ::ShellExecuteExW(&sei);
    }
    // The parent's own BN_CLICKED handler runs afterwards.
    return FALSE;
}

void CButtonST::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CButton::OnActivate(nState, pWndOther, bMinimized);
    // Deactivating the window ends the hover.
    if (nState == WA_INACTIVE) CancelHover();
}

void CButtonST::OnEnable(BOOL bEnable)
{
    CButton::OnEnable(bEnable);
    // Focus moves to the next tab item, or else to the parent, so it does not stay on a disabled
    // button.
    if (!bEnable) {
        HWND hParent = ::GetParent(m_hWnd);
        HWND hNext = hParent ? ::GetNextDlgTabItem(hParent, m_hWnd, FALSE) : NULL;
        if (hNext && hNext != m_hWnd) ::SetFocus(hNext);
        else if (hParent) ::SetFocus(hParent);
    }
    CancelHover();
}

void CButtonST::OnCancelMode()
{
    CButton::OnCancelMode();
    CancelHover();
}

UINT CButtonST::OnGetDlgCode()
{
    UINT nCode = CButton::OnGetDlgCode();
    // The owner-draw style hides the push button type from the dialog manager, so the default flag
    // is reported here.
    nCode |= m_bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON;
    return nCode;
}

// A null brush keeps the reflected colour message from filling the background.
HBRUSH CButtonST::CtlColor(CDC*, UINT) { return (HBRUSH)::GetStockObject(NULL_BRUSH); }

LRESULT CButtonST::OnSetStyle(WPARAM wParam, LPARAM lParam)
{
    // BM_SETSTYLE moves the default between push buttons; other types leave m_bDefault as it is.
    UINT nType = (UINT)wParam & BS_TYPEMASK;
    if (nType == BS_DEFPUSHBUTTON) m_bDefault = TRUE;
    else if (nType == BS_PUSHBUTTON) m_bDefault = FALSE;
    // The type bits are replaced by BS_OWNERDRAW, so the button keeps drawing itself.
    return DefWindowProc(BM_SETSTYLE, (wParam & ~(WPARAM)BS_TYPEMASK) | BS_OWNERDRAW, lParam);
}

LRESULT CButtonST::OnSetCheck(WPARAM wParam, LPARAM)
{
    // Indeterminate counts as checked. SetCheck ignores this outside check box mode.
    SetCheck(wParam == BST_CHECKED || wParam == BST_INDETERMINATE ? 1 : 0, TRUE);
    return 0;
}

LRESULT CButtonST::OnGetCheck(WPARAM, LPARAM) { return GetCheck(); }
