// The preview area the two watermark dialogs share: a hatched square beside their settings
// with the watermark in one corner.
#pragma once
#include <afxwin.h>
#include <afxctrl.h>
#include <functional>

class CxImage;

// Group box 1033's rectangle (client coordinates) moved right by its width + 22 pixels.
CRect LogoPreviewRect(CWnd* pDlg);
// Top-left corner of a w x h watermark in a W x H preview: 1 bottom-left, 2 top-right,
// 3 bottom-right, anything else top-left.
CPoint LogoCornerOffset(int nCorner, int w, int h, int W, int H);
// A stored corner as the lists show it: 0..3, anything else 0.
int ClampCorner(int nCorner);
// Fills the corner list with texts 207..210 and selects the (clamped) corner.
void FillCornerList(CComboBox* pList, int nCorner);
// The text watermark as the text-watermark dialog shows it: pszText measured in the font lf,
// flush in corner nCorner of the W x H area at (0, 0) of hdc, on a rectangle of clrBk when bBk,
// in clrText. Nothing for an empty text or a font that cannot be made.
void DrawTextLogo(HDC hdc, const LOGFONTW& lf, LPCWSTR pszText, COLORREF clrText, BOOL bBk, COLORREF clrBk,
                  int nCorner, int W, int H);
// The W x H pixels at (0, 0) of hdc as a 24-bit image (rows bottom-up), changed by change and
// put back: the kit's drawing onto what the DC shows.
void ChangeDCPixels(HDC hdc, int W, int H, const std::function<void(CxImage& pixels)>& change);
// Paints the preview in one BitBlt: the hatch, then draw(dc, W, H) over it.
void PaintLogoPreview(CDC* pDC, const CRect& rcArea, CBrush& brHatch,
                      const std::function<void(CDC& dc, int W, int H)>& draw);
