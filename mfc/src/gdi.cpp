/*
 * Thin wrappers over GDI handles. A CGdiObject holds one object handle. Every Create and Load call
 * passes its result through Attach, so a failed system call returns FALSE and leaves the old
 * object in place. CDC keeps m_hDC and m_hAttribDC equal. CPaintDC, CClientDC and CWindowDC get
 * their DC in the constructor and give it back in the destructor.
 */
#include "afximpl.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CDC, CObject)

BOOL CGdiObject::Attach(HGDIOBJ h)
{
    // A NULL handle, such as a failed creation, changes nothing.
    if (!h) return FALSE;
    // Any handle already held is destroyed before the new one is stored.
    DeleteObject();
    m_hObject = h;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    // Ownership passes to the caller, and nothing is deleted.
    HGDIOBJ h = m_hObject;
    m_hObject = NULL;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    // Clearing m_hObject even when deletion fails keeps a second call from reaching DeleteObject
    // again.
    if (!m_hObject) return FALSE;
    BOOL ok = ::DeleteObject(m_hObject);
    m_hObject = NULL;
    return ok;
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    return Attach(::CreatePatternBrush((HBITMAP)pBitmap->GetSafeHandle()));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCWSTR lpszFaceName, CDC* pDC)
{
    LOGFONTW lf;
    ZeroMemory(&lf, sizeof(lf));
    lf.lfCharSet = DEFAULT_CHARSET;
    // The height is in tenths of a point, which CreatePointFontIndirect scales by 720 (72 points
    // times 10).
    lf.lfHeight = nPointSize;
    lstrcpynW(lf.lfFaceName, lpszFaceName ? lpszFaceName : L"", LF_FACESIZE);
    return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* lpLogFont, CDC* pDC)
{
    HDC hDC = pDC ? pDC->m_hAttribDC : ::GetDC(NULL);
    LOGFONTW lf = *lpLogFont;
    POINT pt;
    // At 96 dpi a 12-point request (120) gives MulDiv(96, 120, 720) = 16 device pixels.
    pt.y = ::MulDiv(::GetDeviceCaps(hDC, LOGPIXELSY), lf.lfHeight, 720);
    pt.x = 0;
    ::DPtoLP(hDC, &pt, 1);
    POINT ptOrg = {0, 0};
    ::DPtoLP(hDC, &ptOrg, 1);
    // Subtracting the converted origin leaves only the height in logical units. The negative sign
    // asks GDI to match character height rather than cell height.
    lf.lfHeight = -abs(pt.y - ptOrg.y);
    // Only the screen DC this method obtained itself is released.
    if (!pDC) ::ReleaseDC(NULL, hDC);
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    return Attach(::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource)));
}

BOOL CBitmap::LoadBitmap(LPCWSTR lpszResourceName)
{
    return Attach(::LoadBitmapW(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

BOOL CDC::Attach(HDC hDC)
{
    if (!hDC) return FALSE;
    m_hDC = m_hAttribDC = hDC;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC h = m_hDC;
    m_hDC = m_hAttribDC = NULL;
    return h;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC) return FALSE;
    // Detach clears both members before the handle is deleted.
    return ::DeleteDC(Detach());
}

CWnd* CDC::GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }

CGdiObject* CDC::SelectGdiObject(CGdiObject* p)
{
    HGDIOBJ old = ::SelectObject(m_hDC, p ? p->m_hObject : NULL);
    // The previous object comes back as a per-thread temporary wrapper, not as the caller's own
    // object.
    return CGdiObject::FromHandle(old);
}

void CDC::FillSolidRect(LPCRECT r, COLORREF c)
{
    CRect rc(r);
    // Normalizing lets callers pass negative widths or heights, which Draw3dRect relies on.
    rc.NormalizeRect();
    // An opaque ExtTextOut with no text fills the rectangle in the background color, which is then
    // restored.
    COLORREF old = ::SetBkColor(m_hDC, c);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &rc, NULL, 0, NULL);
    ::SetBkColor(m_hDC, old);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF tl, COLORREF br)
{
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, tl, br);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF tl, COLORREF br)
{
    // The top and left edges are one pixel short so the corners go to the bottom-right color. The
    // last two fills use -1 to reach back from x+cx and y+cy. For example, with x=0 and cx=10 the
    // right edge covers column 9.
    FillSolidRect(x, y, cx - 1, 1, tl);
    FillSolidRect(x, y, 1, cy - 1, tl);
    FillSolidRect(x + cx, y, -1, cy, br);
    FillSolidRect(x, y + cy, cx, -1, br);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd)
{
    // BeginPaint fills m_ps, which EndPaint needs again in the destructor.
    Attach(::BeginPaint(m_hWnd, &m_ps));
}
CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    // The handles are cleared because EndPaint has already released the DC.
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : NULL)
{
    // With a NULL window this is the screen DC.
    Attach(::GetDC(m_hWnd));
}
// Detach clears the members and returns the handle that ReleaseDC gives back.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : NULL)
{
    Attach(::GetWindowDC(m_hWnd));
}
CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
