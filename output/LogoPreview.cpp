/*
 * Places and paints a logo preview in a dialog. PaintLogoPreview draws through an off-screen
 * bitmap filled with a hatch brush and passes that memory DC to a caller's draw function. That
 * function may place text in a corner with DrawTextLogo and LogoCornerOffset, or edit pixels as a
 * CxImage with ChangeDCPixels. Corners run from 0 to 3, and ClampCorner keeps the combo selection
 * in that range.
 */
#include "LogoPreview.h"
#include <afxctrl.h>
#include "resource.h"
#include "ximage.h"
#include <string.h>

CRect LogoPreviewRect(CWnd* pDlg)
{
    CRect rc(0, 0, 0, 0);
    CWnd* box = pDlg->GetDlgItem(IDC_LOGO_GROUP);
    if (!box) return rc;
    box->GetWindowRect(&rc);
    pDlg->ScreenToClient(&rc);
    // The preview has the group's size and sits to its right with a 22-pixel gap: a group at left
    // 10 and 200 wide gives a preview at left 232.
    rc.OffsetRect(rc.Width() + 22, 0);
    return rc;
}

CPoint LogoCornerOffset(int nCorner, int w, int h, int W, int H)
{
    switch (nCorner) {
    // Corner 0 is top left, 1 bottom left, 2 top right and 3 bottom right; a 50 by 20 logo at
    // corner 3 of a 300 by 100 area lands at (250, 80).
    case 1: return CPoint(0, H - h);
    case 2: return CPoint(W - w, 0);
    case 3: return CPoint(W - w, H - h);
    default: return CPoint(0, 0);
    }
}

int ClampCorner(int nCorner) { return nCorner >= 0 && nCorner <= 3 ? nCorner : 0; }

void FillCornerList(CComboBox* pList, int nCorner)
{
    for (UINT id = IDS_LOGO_TOP_LEFT; id <= IDS_LOGO_BOTTOM_RIGHT; id++) {
        CString s;
        s.LoadString(id);
        pList->AddString(s);
    }
    pList->SetCurSel(ClampCorner(nCorner));
}

void PaintLogoPreview(CDC* pDC, const CRect& rcArea, CBrush& brHatch,
                      const std::function<void(CDC& dc, int W, int H)>& draw)
{
    int W = rcArea.Width(), H = rcArea.Height();
    if (W <= 0 || H <= 0) return;
    CDC mem;
    CBitmap bmp;
    if (!mem.CreateCompatibleDC(pDC) || !bmp.CreateCompatibleBitmap(pDC, W, H)) return;
    CBitmap* old = mem.SelectObject(&bmp);
    ::SetBrushOrgEx(mem.GetSafeHdc(), 0, 0, NULL);
    CRect all(0, 0, W, H);
    mem.FillRect(&all, &brHatch);
    draw(mem, W, H);
    pDC->BitBlt(rcArea.left, rcArea.top, W, H, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
}

void DrawTextLogo(HDC hdc, const LOGFONTW& lf, LPCWSTR pszText, COLORREF clrText, BOOL bBk, COLORREF clrBk,
                  int nCorner, int W, int H)
{
    if (!hdc || !pszText || !pszText[0]) return;
    HFONT font = ::CreateFontIndirectW(&lf);
    if (!font) return;
    HGDIOBJ old = ::SelectObject(hdc, font);
    const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(hdc, clrText);
    RECT rc = {0, 0, 1000, 1000};
    ::DrawTextW(hdc, pszText, -1, &rc, DT_CALCRECT | DT_NOPREFIX);
    const CPoint pt = LogoCornerOffset(nCorner, rc.right - rc.left, rc.bottom - rc.top, W, H);
    ::OffsetRect(&rc, pt.x, pt.y);
    if (bBk) {
        const COLORREF oldBk = ::SetBkColor(hdc, clrBk);
        ::ExtTextOutW(hdc, 0, 0, ETO_OPAQUE, &rc, NULL, 0, NULL);
        ::SetBkColor(hdc, oldBk);
    }
    ::DrawTextW(hdc, pszText, -1, &rc, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    ::SetTextColor(hdc, oldColor);
    ::SetBkMode(hdc, oldMode);
    ::SelectObject(hdc, old);
    ::DeleteObject(font);
}

void ChangeDCPixels(HDC hdc, int W, int H, const std::function<void(CxImage& pixels)>& change)
{
    if (!hdc || W <= 0 || H <= 0) return;
    CxImage pixels;
    if (!pixels.Create((DWORD)W, (DWORD)H, 24)) return;
    void* bits = NULL;
    HBITMAP bmp = CreateImageRowsDib(W, H, &bits);
    HDC dc = bmp && bits ? ::CreateCompatibleDC(hdc) : NULL;
    const size_t size = (size_t)pixels.GetEffWidth() * (size_t)H;
    // Pixels are copied only when the image's rows are W*3 bytes rounded up to four (W 5 gives 15,
    // so 16); then one memcpy of stride times H bytes fits both buffers. Otherwise nothing
    // changes.
    if (dc && (((DWORD)W * 3 + 3) & ~3u) == pixels.GetEffWidth()) {
        HGDIOBJ old = ::SelectObject(dc, bmp);
        ::BitBlt(dc, 0, 0, W, H, hdc, 0, 0, SRCCOPY);
        ::GdiFlush();
        memcpy(pixels.GetBits(0), bits, size);
        change(pixels);
        // The pixels are written back only if change left the image at W by H and 24 bits.
        if (pixels.IsValid() && (int)pixels.GetWidth() == W && (int)pixels.GetHeight() == H &&
            pixels.GetBpp() == 24) {
            memcpy(bits, pixels.GetBits(0), size);
            ::BitBlt(hdc, 0, 0, W, H, dc, 0, 0, SRCCOPY);
        }
        ::SelectObject(dc, old);
    }
    if (dc) ::DeleteDC(dc);
    if (bmp) ::DeleteObject(bmp);
}
