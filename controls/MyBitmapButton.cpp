/*
 * Owner-drawn button that shows one of six bitmaps chosen by its state. LoadBitmaps fills the
 * bitmap members, either from the resource as stored or through LoadScaledBitmap, which decodes
 * the resource with CxImage, resamples it and converts it with BitmapFromImage into a
 * screen-compatible bitmap; it then sizes the window to the normal bitmap. The mouse, focus and
 * activation handlers keep m_bHover and m_bMouseDown current, and DrawItem copies whichever bitmap
 * ChooseBitmap picks for those flags and the item state. Hover ends on WM_MOUSELEAVE, on focus
 * loss, on deactivation, or when the pointer is over another window.
 */
#include "MyBitmapButton.h"
#include "TrackLeave.h"
#include "ximage.h"
#include <math.h>
#include <string.h>
#include <vector>

IMPLEMENT_DYNAMIC(CMyBitmapButton, CButton)

BEGIN_MESSAGE_MAP(CMyBitmapButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_KILLFOCUS()
    ON_WM_ACTIVATE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CMyBitmapButton::CMyBitmapButton() : m_bChecked(FALSE), m_bHover(FALSE), m_bMouseDown(FALSE) {}

CMyBitmapButton::~CMyBitmapButton() { DeleteBitmaps(); }

void CMyBitmapButton::DeleteBitmaps()
{
    m_bmpNormal.DeleteObject();
    m_bmpDisabled.DeleteObject();
    m_bmpChecked.DeleteObject();
    m_bmpHover.DeleteObject();
    m_bmpCheckedHover.DeleteObject();
    m_bmpMouseDown.DeleteObject();
}

BOOL CMyBitmapButton::LoadBitmaps(UINT nIDNormal, UINT nIDHover, UINT nIDChecked, UINT nIDDisabled,
                                  UINT nIDCheckedHover, UINT nIDMouseDown)
{
    // A scale of exactly 1.0 takes the as-stored branch of the other overload, so every bitmap is
    // loaded with LoadBitmap and none is resampled.
    return LoadBitmaps(1.0f, nIDNormal, nIDHover, nIDChecked, nIDDisabled, nIDCheckedHover, nIDMouseDown);
}

BOOL CMyBitmapButton::LoadBitmaps(float fScale, UINT nIDNormal, UINT nIDHover, UINT nIDChecked, UINT nIDDisabled,
                                  UINT nIDCheckedHover, UINT nIDMouseDown)
{
    // Any scale further than 1e-6 from 1 goes through LoadScaledBitmap, including 0 or a negative
    // scale; there the size truncates to 0 or less and the load fails.
    const bool bAsStored = fabs((double)fScale - 1.0) <= 1e-6;
    auto load = [&](CBitmap& bmp, UINT nID) -> BOOL {
        if (bAsStored) return bmp.LoadBitmap(nID);
        // A NULL from LoadScaledBitmap makes Attach fail, so the lambda reports the load as
        // failed.
        return bmp.Attach(LoadScaledBitmap(fScale, nID));
    };
    // The old bitmaps are released first, so a state whose load fails is left empty instead of
    // keeping an earlier picture.
    DeleteBitmaps();
    // Without the normal bitmap nothing else is loaded and the window is not resized.
    if (!load(m_bmpNormal, nIDNormal)) return FALSE;
    BOOL bAll = TRUE;
    const struct {
        CBitmap* pBmp;
        UINT nID;
    } others[] = {{&m_bmpHover, nIDHover}, {&m_bmpChecked, nIDChecked}, {&m_bmpDisabled, nIDDisabled},
                  {&m_bmpCheckedHover, nIDCheckedHover}, {&m_bmpMouseDown, nIDMouseDown}};
    // An id of 0 is skipped and leaves that state empty. A failing id only clears bAll, so the
    // remaining ones still load.
    for (const auto& o : others)
        if (o.nID && !load(*o.pBmp, o.nID)) bAll = FALSE;
    SizeToBitmap();
    return bAll;
}

HBITMAP CMyBitmapButton::LoadScaledBitmap(float fScale, UINT nID)
{
    // The bitmap is looked up in the module MFC currently takes its resources from.
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = ::FindResourceW(hInst, MAKEINTRESOURCEW(nID), (LPCWSTR)RT_BITMAP);
    if (!hRes) return NULL;
    DWORD nSize = ::SizeofResource(hInst, hRes);
    HGLOBAL hData = ::LoadResource(hInst, hRes);
    const BYTE* pDib = hData ? (const BYTE*)::LockResource(hData) : NULL;
    // Data shorter than the info header is rejected before anything is copied from it.
    if (!pDib || nSize < sizeof(BITMAPINFOHEADER)) return NULL;

    // A resource bitmap is a DIB without the file header: put one in front (pixel offset 0
    // lets the decoder find the pixels after the colour table itself).
    std::vector<BYTE> file(sizeof(BITMAPFILEHEADER) + nSize);
    BITMAPFILEHEADER fh;
    ZeroMemory(&fh, sizeof(fh));
    fh.bfType = 0x4D42;  // "BM"
    fh.bfSize = (DWORD)file.size();
    memcpy(file.data(), &fh, sizeof(fh));
    memcpy(file.data() + sizeof(fh), pDib, nSize);

    CxImage img;
    // Decodes the in-memory copy, which is now the file header followed by the resource bytes.
    if (!img.Decode(file.data(), (DWORD)file.size(), CXIMAGE_FORMAT_BMP)) return NULL;
    // The size truncates toward zero. A 32x24 bitmap at 1.5 becomes 48x36; at 0.02 the width
    // becomes 0 and the next line returns NULL.
    long cx = (long)(img.GetWidth() * fScale);
    long cy = (long)(img.GetHeight() * fScale);
    if (cx <= 0 || cy <= 0) return NULL;
    if (!img.Resample2(cx, cy, CxImage::IM_BICUBIC2, CxImage::OM_REPEAT)) return NULL;

    // The screen DC makes the result compatible with the display, whatever its colour depth.
    HDC hScreen = ::GetDC(NULL);
    if (!hScreen) return NULL;
    CDC dc;
    // The CDC only wraps the screen DC for BitmapFromImage and is detached before ReleaseDC, so
    // the DC is released once, by ReleaseDC.
    dc.Attach(hScreen);
    HBITMAP hbm = BitmapFromImage(&dc, &img);
    dc.Detach();
    ::ReleaseDC(NULL, hScreen);
    return hbm;
}

HBITMAP CMyBitmapButton::BitmapFromImage(CDC* pDC, CxImage* pImage)
{
    if (!pDC || !pImage || !pImage->IsValid()) return NULL;
    const int w = (int)pImage->GetWidth(), h = (int)pImage->GetHeight();
    HBITMAP hbm = ::CreateCompatibleBitmap(pDC->m_hDC, w, h);
    if (!hbm) return NULL;
    // The image is a bottom-up DIB: GDI converts it to the screen's own depth, whatever that is.
    const BITMAPINFO* pInfo = (const BITMAPINFO*)pImage->GetDIB();
    // SetDIBits returns the number of scan lines it copied. Anything short of all h rows counts as
    // a failure, and the half-made bitmap is deleted.
    if (::SetDIBits(pDC->m_hDC, hbm, 0, (UINT)h, pImage->GetBits(0), pInfo, DIB_RGB_COLORS) != h) {
        ::DeleteObject(hbm);
        return NULL;
    }
    return hbm;
}

void CMyBitmapButton::SizeToBitmap()
{
    BITMAP bm;
    ZeroMemory(&bm, sizeof(bm));
    if (!m_bmpNormal.m_hObject || !m_bmpNormal.GetBitmap(&bm)) return;
    // The -1 coordinates are ignored because of SWP_NOMOVE; only the size changes, and nothing is
    // repainted here.
    SetWindowPos(NULL, -1, -1, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

void CMyBitmapButton::CancelHover()
{
    // It invalidates only when the hover was on. It also drops the pressed look, so leaving the
    // button while the mouse is held shows the normal bitmap.
    if (m_bHover) {
        m_bHover = FALSE;
        m_bMouseDown = FALSE;
        Invalidate();
    }
}

CBitmap* CMyBitmapButton::ChooseBitmap(UINT nItemState)
{
    // Priority order: disabled, pressed, checked (with its hover variant), hover, normal. A state
    // whose bitmap is empty falls through to the next one; for example, checked and hovered
    // without a checked-hover bitmap shows the checked one.
    if ((nItemState & ODS_DISABLED) && m_bmpDisabled.m_hObject) return &m_bmpDisabled;
    if (m_bMouseDown && m_bmpMouseDown.m_hObject) return &m_bmpMouseDown;
    if (m_bChecked && m_bmpChecked.m_hObject)
        return m_bHover && m_bmpCheckedHover.m_hObject ? &m_bmpCheckedHover : &m_bmpChecked;
    if (m_bHover && m_bmpHover.m_hObject) return &m_bmpHover;
    return m_bmpNormal.m_hObject ? &m_bmpNormal : NULL;
}

void CMyBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CBitmap* pBmp = ChooseBitmap(lpDIS->itemState);
    if (!pBmp) return;
    // The chosen bitmap is selected into a memory DC and copied unscaled from its top-left corner
    // to the item rectangle.
    HDC hdcMem = ::CreateCompatibleDC(lpDIS->hDC);
    if (!hdcMem) return;
    HGDIOBJ hOld = ::SelectObject(hdcMem, pBmp->m_hObject);
    const RECT& rc = lpDIS->rcItem;
    ::BitBlt(lpDIS->hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, hdcMem, 0, 0, SRCCOPY);
    ::SelectObject(hdcMem, hOld);
    ::DeleteDC(hdcMem);
}

void CMyBitmapButton::OnMouseMove(UINT nFlags, CPoint point)
{
    CButton::OnMouseMove(nFlags, point);
    ClientToScreen(&point);
    // WindowFromPoint gives the topmost window under the pointer, so a window covering the button
    // also counts as leaving it.
    HWND hUnder = ::WindowFromPoint(point);
    // Coming in with the left button already held does not start the hover look.
    if ((nFlags & MK_LBUTTON) && !m_bHover) return;
    // While the left button is held the button has the capture, so moves outside still arrive here
    // and end the hover.
    if (hUnder != m_hWnd) {
        CancelHover();
    } else if (!m_bHover) {
        m_bHover = TRUE;
        Invalidate();
        // Tracking is asked for only when hover starts, not on every move.
        TrackMouseLeave(m_hWnd);
    }
}

void CMyBitmapButton::OnKillFocus(CWnd* pNewWnd)
{
    CButton::OnKillFocus(pNewWnd);
    CancelHover();
}

void CMyBitmapButton::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CButton::OnActivate(nState, pWndOther, bMinimized);
    if (nState == WA_INACTIVE) CancelHover();
}

LRESULT CMyBitmapButton::OnMouseLeave(WPARAM, LPARAM)
{
    CancelHover();
    return 0;
}

void CMyBitmapButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The flag is set before the base handler runs, so any redraw of the pressed state during that
    // call already picks the mouse-down bitmap.
    m_bMouseDown = TRUE;
    CButton::OnLButtonDown(nFlags, point);
}

void CMyBitmapButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The flag is cleared before the base handler, so the redraw on release no longer shows the
    // pressed bitmap.
    m_bMouseDown = FALSE;
    CButton::OnLButtonUp(nFlags, point);
}
