// GDI wrappers: objects own their handle and delete it in their destructor.
#pragma once
#include "afx.h"
#include "afxgeom.h"

class CWnd;

// The destructor calls DeleteObject on m_hObject, and each Create member in the derived classes
// hands the system call's result to Attach. The derived classes add typed creation and conversion
// but no data members of their own.
class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() : m_hObject(NULL) {}
    ~CGdiObject() override { DeleteObject(); }
    HGDIOBJ m_hObject;
    operator HGDIOBJ() const { return this ? m_hObject : NULL; }
    HGDIOBJ GetSafeHandle() const { return this ? m_hObject : NULL; }
    BOOL Attach(HGDIOBJ h);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    // Fills lpObject with up to nCount bytes describing the object (a LOGPEN, LOGFONTW, BITMAP,
    // and so on) and returns the bytes written, or 0 on failure.
    int GetObject(int nCount, LPVOID lpObject) const { return ::GetObjectW(m_hObject, nCount, lpObject); }
    UINT GetObjectType() const { return (UINT)::GetObjectType(m_hObject); }
    // nIndex is a GetStockObject value such as BLACK_PEN; stock objects belong to the system and
    // are shared by every caller.
    BOOL CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }
    // A temporary wrapper (not owning the handle), valid until the message loop goes idle.
    static CGdiObject* PASCAL FromHandle(HGDIOBJ h);
};

class CPen : public CGdiObject {
public:
    CPen() {}
    // The result of CreatePen is dropped, so after this constructor the handle has to be checked
    // to learn whether creation worked.
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor) { return Attach(::CreatePen(nPenStyle, nWidth, crColor)); }
    BOOL CreatePenIndirect(LPLOGPEN lp) { return Attach(::CreatePenIndirect(lp)); }
    operator HPEN() const { return (HPEN)GetSafeHandle(); }
    // Each typed FromHandle only casts the base class's result; the cast holds because the derived
    // classes add no data members.
    static CPen* PASCAL FromHandle(HPEN h) { return (CPen*)CGdiObject::FromHandle(h); }
};

class CBrush : public CGdiObject {
public:
    CBrush() {}
    // As with CPen, these constructors drop the creation result.
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
    BOOL CreateSolidBrush(COLORREF c) { return Attach(::CreateSolidBrush(c)); }
    BOOL CreateHatchBrush(int nIndex, COLORREF c) { return Attach(::CreateHatchBrush(nIndex, c)); }
    BOOL CreatePatternBrush(class CBitmap* pBitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* lb) { return Attach(::CreateBrushIndirect(lb)); }
    // Attaches one of the brushes the system keeps for its COLOR_* colours, instead of creating a
    // new brush.
    BOOL CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }
    operator HBRUSH() const { return (HBRUSH)GetSafeHandle(); }
    static CBrush* PASCAL FromHandle(HBRUSH h) { return (CBrush*)CGdiObject::FromHandle(h); }
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONTW* lf) { return Attach(::CreateFontIndirectW(lf)); }
    // Forwards straight to ::CreateFontW, so nHeight follows its rule: a negative value means
    // character height and a positive one means cell height, in logical units.
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCWSTR lpszFacename)
    {
        return Attach(::CreateFontW(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                                    cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality,
                                    nPitchAndFamily, lpszFacename));
    }
    // Size in tenths of a point, for the screen unless a DC is given.
    BOOL CreatePointFont(int nPointSize, LPCWSTR lpszFaceName, class CDC* pDC = NULL);
    BOOL CreatePointFontIndirect(const LOGFONTW* lpLogFont, class CDC* pDC = NULL);
    // Returns the bytes written into lf, which is sizeof(LOGFONTW) on success.
    int GetLogFont(LOGFONTW* lf) const { return GetObject(sizeof(LOGFONTW), lf); }
    operator HFONT() const { return (HFONT)GetSafeHandle(); }
    static CFont* PASCAL FromHandle(HFONT h) { return (CFont*)CGdiObject::FromHandle(h); }
};

class CBitmap : public CGdiObject {
public:
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCWSTR lpszResourceName);
    // A NULL module makes ::LoadBitmapW load one of the system's predefined OBM_ bitmaps.
    BOOL LoadOEMBitmap(UINT nIDBitmap) { return Attach(::LoadBitmapW(NULL, MAKEINTRESOURCEW(nIDBitmap))); }
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
    {
        return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
    }
    BOOL CreateBitmapIndirect(LPBITMAP lpBitmap) { return Attach(::CreateBitmapIndirect(lpBitmap)); }
    BOOL CreateCompatibleBitmap(class CDC* pDC, int nWidth, int nHeight);
    // Creates a plain compatible bitmap; there is no separate discardable kind here.
    BOOL CreateDiscardableBitmap(class CDC* pDC, int nWidth, int nHeight) { return CreateCompatibleBitmap(pDC, nWidth, nHeight); }
    // Fills a BITMAP with width, height, bits per pixel, and similar fields.
    int GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }
    DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const { return ::GetBitmapBits((HBITMAP)m_hObject, dwCount, lpBits); }
    DWORD SetBitmapBits(DWORD dwCount, const void* lpBits) { return ::SetBitmapBits((HBITMAP)m_hObject, dwCount, lpBits); }
    // The dimension is only what ::SetBitmapDimensionEx recorded, in 0.1 mm units, and it has no
    // effect on drawing; the zero start makes a failed call yield (0, 0).
    CSize GetBitmapDimension() const { SIZE s = {0, 0}; ::GetBitmapDimensionEx((HBITMAP)m_hObject, &s); return s; }
    operator HBITMAP() const { return (HBITMAP)GetSafeHandle(); }
    static CBitmap* PASCAL FromHandle(HBITMAP h) { return (CBitmap*)CGdiObject::FromHandle(h); }
};

class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
    BOOL CreateRectRgnIndirect(LPCRECT r) { return Attach(::CreateRectRgnIndirect(r)); }
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }
    BOOL CreateEllipticRgnIndirect(LPCRECT r) { return Attach(::CreateEllipticRgnIndirect(r)); }
    // x3 and y3 are the width and height of the ellipse that rounds each corner.
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) { return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3)); }
    // mode is ALTERNATE or WINDING, which decides whether areas enclosed more than once count as
    // inside.
    BOOL CreatePolygonRgn(const POINT* pts, int n, int mode) { return Attach(::CreatePolygonRgn(pts, n, mode)); }
    // ::CombineRgn writes into an existing region, so this object must already hold one, for
    // example from CreateRectRgn(0, 0, 0, 0). The result is NULLREGION, SIMPLEREGION,
    // COMPLEXREGION, or ERROR.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode) { return ::CombineRgn((HRGN)m_hObject, (HRGN)a->GetSafeHandle(), (HRGN)b->GetSafeHandle(), mode); }
    // RGN_COPY ignores the second source, hence the NULL.
    int CopyRgn(const CRgn* src) { return ::CombineRgn((HRGN)m_hObject, (HRGN)src->GetSafeHandle(), NULL, RGN_COPY); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion((HRGN)m_hObject, x, y); }
    BOOL PtInRegion(POINT p) const { return ::PtInRegion((HRGN)m_hObject, p.x, p.y); }
    int GetRgnBox(LPRECT r) const { return ::GetRgnBox((HRGN)m_hObject, r); }
    // Reshapes the region this object already holds and keeps the same handle.
    void SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn((HRGN)m_hObject, x1, y1, x2, y2); }
    operator HRGN() const { return (HRGN)GetSafeHandle(); }
    static CRgn* PASCAL FromHandle(HRGN h) { return (CRgn*)CGdiObject::FromHandle(h); }
};

class CPalette : public CGdiObject {
public:
    BOOL CreatePalette(LPLOGPALETTE lp) { return Attach(::CreatePalette(lp)); }
    operator HPALETTE() const { return (HPALETTE)GetSafeHandle(); }
    static CPalette* PASCAL FromHandle(HPALETTE h) { return (CPalette*)CGdiObject::FromHandle(h); }
};

// Every drawing, clipping, state, and text call below goes to m_hDC; none of them reads
// m_hAttribDC.
class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC() : m_hDC(NULL), m_hAttribDC(NULL) {}
    // The handle goes through Detach before ::DeleteDC receives it; an object with no handle is
    // left alone.
    ~CDC() override { if (m_hDC) ::DeleteDC(Detach()); }
    HDC m_hDC;
    HDC m_hAttribDC;
    operator HDC() const { return this ? m_hDC : NULL; }
    HDC GetSafeHdc() const { return this ? m_hDC : NULL; }
    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL DeleteDC();
    static CDC* PASCAL FromHandle(HDC hDC);
    // With a NULL pDC, the memory DC is made compatible with the screen.
    BOOL CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : NULL)); }
    BOOL CreateDC(LPCWSTR drv, LPCWSTR dev, LPCWSTR out, const DEVMODEW* init) { return Attach(::CreateDCW(drv, dev, out, init)); }
    CWnd* GetWindow() const;

    // objects
    CPen* SelectObject(CPen* p) { return (CPen*)SelectGdiObject(p); }
    // The typed overloads go through SelectGdiObject and return the object selected before, cast
    // to the type passed in, so the caller can select it back when drawing is done.
    CBrush* SelectObject(CBrush* p) { return (CBrush*)SelectGdiObject(p); }
    CFont* SelectObject(CFont* p) { return (CFont*)SelectGdiObject(p); }
    CBitmap* SelectObject(CBitmap* p) { return (CBitmap*)SelectGdiObject(p); }
    CGdiObject* SelectObject(CGdiObject* p) { return SelectGdiObject(p); }
    // Selecting a region returns its complexity (SIMPLEREGION, COMPLEXREGION, NULLREGION, or
    // GDI_ERROR), not a previous object, hence the int.
    int SelectObject(CRgn* p) { return (int)(INT_PTR)::SelectObject(m_hDC, p->GetSafeHandle()); }
    HGDIOBJ SelectObject(HGDIOBJ h) { return ::SelectObject(m_hDC, h); }
    // Returns the previously selected object of the same kind, wrapped by CGdiObject::FromHandle.
    CGdiObject* SelectStockObject(int nIndex) { return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex))); }
    // A bForce of TRUE selects the palette as a background palette; the previous palette is
    // returned.
    CPalette* SelectPalette(CPalette* p, BOOL bForce) { return CPalette::FromHandle(::SelectPalette(m_hDC, (HPALETTE)p->GetSafeHandle(), bForce)); }
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }
    // These wrappers come from FromHandle, so they are the temporary, non-owning kind described at
    // CGdiObject::FromHandle.
    CFont* GetCurrentFont() const { return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT)); }
    CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP)); }
    CPen* GetCurrentPen() const { return CPen::FromHandle((HPEN)::GetCurrentObject(m_hDC, OBJ_PEN)); }
    CBrush* GetCurrentBrush() const { return CBrush::FromHandle((HBRUSH)::GetCurrentObject(m_hDC, OBJ_BRUSH)); }

    // state
    int SaveDC() { return ::SaveDC(m_hDC); }
    // n is a level from SaveDC; a negative n counts back from the latest save, so -1 undoes the
    // last SaveDC.
    BOOL RestoreDC(int n) { return ::RestoreDC(m_hDC, n); }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }
    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int n) { return ::SetBkMode(m_hDC, n); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    int SetROP2(int n) { return ::SetROP2(m_hDC, n); }
    int SetStretchBltMode(int n) { return ::SetStretchBltMode(m_hDC, n); }
    // The map mode sets how logical units turn into device units for every coordinate passed
    // afterwards; MM_TEXT maps one unit to one pixel.
    int SetMapMode(int n) { return ::SetMapMode(m_hDC, n); }
    int GetMapMode() const { return ::GetMapMode(m_hDC); }
    UINT SetTextAlign(UINT n) { return ::SetTextAlign(m_hDC, n); }
    // Each origin setter returns the origin it replaced, and each extent setter returns the extent
    // it replaced.
    CPoint SetViewportOrg(int x, int y) { POINT p; ::SetViewportOrgEx(m_hDC, x, y, &p); return p; }
    CPoint SetViewportOrg(POINT pt) { return SetViewportOrg(pt.x, pt.y); }
    CPoint GetViewportOrg() const { POINT p; ::GetViewportOrgEx(m_hDC, &p); return p; }
    CPoint OffsetViewportOrg(int x, int y) { POINT p; ::OffsetViewportOrgEx(m_hDC, x, y, &p); return p; }
    CPoint SetWindowOrg(int x, int y) { POINT p; ::SetWindowOrgEx(m_hDC, x, y, &p); return p; }
    CPoint SetWindowOrg(POINT pt) { return SetWindowOrg(pt.x, pt.y); }
    CPoint GetWindowOrg() const { POINT p; ::GetWindowOrgEx(m_hDC, &p); return p; }
    // Extents only take effect under MM_ISOTROPIC or MM_ANISOTROPIC.
    CSize SetViewportExt(int x, int y) { SIZE s; ::SetViewportExtEx(m_hDC, x, y, &s); return s; }
    CSize SetWindowExt(int x, int y) { SIZE s; ::SetWindowExtEx(m_hDC, x, y, &s); return s; }
    void DPtoLP(LPPOINT p, int n = 1) const { ::DPtoLP(m_hDC, p, n); }
    // A RECT is laid out as two POINTs, top-left then bottom-right, so it is converted as a count
    // of 2.
    void DPtoLP(LPRECT r) const { ::DPtoLP(m_hDC, (LPPOINT)r, 2); }
    void LPtoDP(LPPOINT p, int n = 1) const { ::LPtoDP(m_hDC, p, n); }
    void LPtoDP(LPRECT r) const { ::LPtoDP(m_hDC, (LPPOINT)r, 2); }

    // clipping
    int SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, (HRGN)pRgn->GetSafeHandle()); }
    // nMode is an RGN_ value that combines pRgn with the current clip region; the one-argument
    // form replaces the clip region.
    int SelectClipRgn(CRgn* pRgn, int nMode) { return ::ExtSelectClipRgn(m_hDC, (HRGN)pRgn->GetSafeHandle(), nMode); }
    // Each clip call returns the new clip region's complexity.
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    int IntersectClipRect(LPCRECT r) { return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int ExcludeClipRect(LPCRECT r) { return ::ExcludeClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
    int GetClipBox(LPRECT r) const { return ::GetClipBox(m_hDC, r); }
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL RectVisible(LPCRECT r) const { return ::RectVisible(m_hDC, r); }

    // drawing
    CPoint MoveTo(int x, int y) { POINT p; ::MoveToEx(m_hDC, x, y, &p); return p; }
    CPoint MoveTo(POINT pt) { return MoveTo(pt.x, pt.y); }
    // LineTo draws from the current position set by MoveTo and leaves the current position at the
    // end point; MoveTo returns the old position.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT pt) { return LineTo(pt.x, pt.y); }
    // Polyline neither uses nor changes the current position; Polygon closes the shape and fills
    // it with the selected brush.
    BOOL Polyline(const POINT* p, int n) { return ::Polyline(m_hDC, p, n); }
    BOOL Polygon(const POINT* p, int n) { return ::Polygon(m_hDC, p, n); }
    // n must be 1 + 3k: a start point, then three points for each curve.
    BOOL PolyBezier(const POINT* p, DWORD n) { return ::PolyBezier(m_hDC, p, n); }
    // Shapes are outlined with the selected pen and filled with the selected brush; the right and
    // bottom edges are excluded.
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
    BOOL RoundRect(LPCRECT r, POINT pt) { return ::RoundRect(m_hDC, r->left, r->top, r->right, r->bottom, pt.x, pt.y); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
    BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) { return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4); }
    BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) { return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4); }
    // FillRect and FrameRect take the brush as an argument and ignore the one selected.
    void FillRect(LPCRECT r, CBrush* pBrush) { ::FillRect(m_hDC, r, (HBRUSH)pBrush->GetSafeHandle()); }
    void FrameRect(LPCRECT r, CBrush* pBrush) { ::FrameRect(m_hDC, r, (HBRUSH)pBrush->GetSafeHandle()); }
    void InvertRect(LPCRECT r) { ::InvertRect(m_hDC, r); }
    BOOL FillRgn(CRgn* pRgn, CBrush* pBrush) { return ::FillRgn(m_hDC, (HRGN)pRgn->GetSafeHandle(), (HBRUSH)pBrush->GetSafeHandle()); }
    BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int w, int h) { return ::FrameRgn(m_hDC, (HRGN)pRgn->GetSafeHandle(), (HBRUSH)pBrush->GetSafeHandle(), w, h); }
    void FillSolidRect(LPCRECT r, COLORREF c);
    // Converts width and height to a rectangle: (10, 20, 30, 40) becomes left 10, top 20, right
    // 40, bottom 60.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF c) { CRect r(x, y, x + cx, y + cy); FillSolidRect(&r, c); }
    void Draw3dRect(LPCRECT r, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void DrawFocusRect(LPCRECT r) { ::DrawFocusRect(m_hDC, r); }
    BOOL DrawEdge(LPRECT r, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, r, nEdge, nFlags); }
    BOOL DrawFrameControl(LPRECT r, UINT nType, UINT nState) { return ::DrawFrameControl(m_hDC, r, nType, nState); }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
    BOOL DrawIcon(POINT p, HICON hIcon) { return ::DrawIcon(m_hDC, p.x, p.y, hIcon); }
    // Each DrawState overload ORs in the DST_ type its argument needs, so nFlags only has to carry
    // the DSS_ state flags.
    BOOL DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush = NULL)
    {
        return ::DrawStateW(m_hDC, hBrush, NULL, (LPARAM)hIcon, 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_ICON);
    }
    BOOL DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush = NULL)
    {
        return ::DrawStateW(m_hDC, hBrush, NULL, (LPARAM)hBitmap, 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_BITMAP);
    }
    // With nTextLen 0 the text is read as null-terminated; DST_PREFIXTEXT makes an & underline the
    // character after it.
    BOOL DrawState(CPoint pt, CSize size, LPCWSTR lpszText, UINT nFlags, BOOL bPrefixText = TRUE, int nTextLen = 0, HBRUSH hBrush = NULL)
    {
        return ::DrawStateW(m_hDC, hBrush, NULL, (LPARAM)lpszText, (WPARAM)nTextLen, pt.x, pt.y, size.cx, size.cy,
                            nFlags | (bPrefixText ? DST_PREFIXTEXT : DST_TEXT));
    }
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
    // A NULL pSrc passes no source DC, which suits raster operations such as PATCOPY that use no
    // source.
    BOOL BitBlt(int x, int y, int w, int h, CDC* pSrc, int xs, int ys, DWORD rop)
    {
        return ::BitBlt(m_hDC, x, y, w, h, pSrc ? pSrc->m_hDC : NULL, xs, ys, rop);
    }
    BOOL StretchBlt(int x, int y, int w, int h, CDC* pSrc, int xs, int ys, int ws, int hs, DWORD rop)
    {
        return ::StretchBlt(m_hDC, x, y, w, h, pSrc ? pSrc->m_hDC : NULL, xs, ys, ws, hs, rop);
    }
    // Unlike BitBlt, TransparentBlt and AlphaBlend read pSrc->m_hDC directly, so pSrc must not be
    // NULL.
    BOOL TransparentBlt(int x, int y, int w, int h, CDC* pSrc, int xs, int ys, int ws, int hs, UINT clrTransparent)
    {
        return ::TransparentBlt(m_hDC, x, y, w, h, pSrc->m_hDC, xs, ys, ws, hs, clrTransparent);
    }
    BOOL AlphaBlend(int x, int y, int w, int h, CDC* pSrc, int xs, int ys, int ws, int hs, BLENDFUNCTION blend)
    {
        return ::GdiAlphaBlend(m_hDC, x, y, w, h, pSrc->m_hDC, xs, ys, ws, hs, blend);
    }
    // pMesh points to GRADIENT_RECT or GRADIENT_TRIANGLE items that index into pVertices, as
    // dwMode selects.
    BOOL GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode)
    {
        return ::GdiGradientFill(m_hDC, pVertices, nVertices, pMesh, nMeshElements, dwMode);
    }
    // Returns CLR_INVALID when the point lies outside the clip region.
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT p) const { return ::GetPixel(m_hDC, p.x, p.y); }
    // SetPixel returns the colour actually painted, which may differ from c; SetPixelV returns
    // only success.
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
    COLORREF SetPixel(POINT p, COLORREF c) { return ::SetPixel(m_hDC, p.x, p.y, c); }
    BOOL SetPixelV(int x, int y, COLORREF c) { return ::SetPixelV(m_hDC, x, y, c); }

    // text
    BOOL TextOut(int x, int y, LPCWSTR s, int n) { return ::TextOutW(m_hDC, x, y, s, n); }
    // The CString overloads pass GetLength as the count, so the text needs no terminator.
    BOOL TextOut(int x, int y, const CString& s) { return ::TextOutW(m_hDC, x, y, s, s.GetLength()); }
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT r, LPCWSTR s, UINT n, LPINT lpDxWidths)
    {
        return ::ExtTextOutW(m_hDC, x, y, nOptions, r, s, n, lpDxWidths);
    }
    // An n of -1 reads s as null-terminated; the result is the height of the drawn text, and with
    // DT_CALCRECT the call only measures, into r.
    int DrawText(LPCWSTR s, int n, LPRECT r, UINT nFormat) { return ::DrawTextW(m_hDC, s, n, r, nFormat); }
    int DrawText(const CString& s, LPRECT r, UINT nFormat) { return ::DrawTextW(m_hDC, s, s.GetLength(), r, nFormat); }
    CSize GetTextExtent(LPCWSTR s, int n) const { SIZE sz = {0, 0}; ::GetTextExtentPoint32W(m_hDC, s, n, &sz); return sz; }
    CSize GetTextExtent(const CString& s) const { return GetTextExtent(s, s.GetLength()); }
    // Here this returns the same value as GetTextExtent.
    CSize GetOutputTextExtent(const CString& s) const { return GetTextExtent(s); }
    BOOL GetTextMetrics(LPTEXTMETRICW tm) const { return ::GetTextMetricsW(m_hDC, tm); }
    // n is the buffer size in characters, and the result is the count of characters copied.
    int GetTextFace(int n, LPWSTR face) const { return ::GetTextFaceW(m_hDC, n, face); }

protected:
    // The common path of the typed SelectObject overloads above.
    CGdiObject* SelectGdiObject(CGdiObject* p);
};

// m_ps is the PAINTSTRUCT of one paint pass; its rcPaint member gives the area that needs
// repainting.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps;
protected:
    HWND m_hWnd;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;
protected:
    HWND m_hWnd;
};

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;
protected:
    HWND m_hWnd;
};
