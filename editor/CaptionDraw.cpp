// Captions onto output images, and the font rules of a caption's text record.
#include "Caption.h"

namespace {
const int kDefaultPixelsPerInch = 96;

RGBQUAD ToQuad(COLORREF c)
{
    RGBQUAD q;
    q.rgbRed = GetRValue(c);
    q.rgbGreen = GetGValue(c);
    q.rgbBlue = GetBValue(c);
    q.rgbReserved = 0;
    return q;
}

void DrawAt(const CAPTION& c, CxImage* pImage, int dx, int dy, COLORREF clr)
{
    const LOGFONTW& lf = c.textInfo.lfont;
    pImage->DrawString(NULL, (long)c.x + dx, (long)c.y + dy, c.textInfo.text, ToQuad(clr), lf.lfFaceName,
                       lf.lfHeight, lf.lfWeight, lf.lfItalic, lf.lfUnderline, false);
}

// The text in the background colour at every offset up to d, then in the text colour.
void DrawOutlined(const CAPTION& c, CxImage* pImage, int d)
{
    if (!pImage || !pImage->IsValid()) return;
    for (int dx = -d; dx <= d; dx++)
        for (int dy = -d; dy <= d; dy++) DrawAt(c, pImage, dx, dy, c.textInfo.bcolor);
    DrawAt(c, pImage, 0, 0, c.textInfo.fcolor);
}
// The caption's rectangle, (x, y - height) to (x + width, y) of its text as measured now, filled
// with the background colour; the part off the image is left out.
void FillBox(const CAPTION& c, CxImage* pImage)
{
    if (!pImage || !pImage->IsValid()) return;
    const CSize size = c.MeasureText(NULL);
    if (size.cx <= 0 || size.cy <= 0) return;
    const long long W = (long long)pImage->GetWidth(), H = (long long)pImage->GetHeight();
    const long long left = c.x > 0 ? c.x : 0, top = (long long)c.y - size.cy > 0 ? (long long)c.y - size.cy : 0;
    const long long right = (long long)c.x + size.cx < W ? (long long)c.x + size.cx : W;
    const long long bottom = (long long)c.y < H ? (long long)c.y : H;
    const RGBQUAD q = ToQuad(c.textInfo.bcolor);
    for (long long y = top; y < bottom; y++)
        for (long long x = left; x < right; x++) pImage->SetPixelColor((long)x, (long)(H - 1 - y), q);
}
}  // namespace

void CAPTION::SetFont(LPCWSTR lpszFace, LONG lfHeight, BOOL bBold, BOOL bItalic)
{
    LOGFONTW& lf = textInfo.lfont;
    memset(&lf, 0, sizeof(lf));
    SetFaceName(lpszFace);
    lf.lfHeight = lfHeight;
    lf.lfWeight = bBold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = bItalic ? 1 : 0;
    lf.lfUnderline = 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    textInfo.align = 1;
    textInfo.b_round = 0;
    textInfo.b_opacity = 0.0f;
}

CSize CAPTION::MeasureText(HDC hdc) const
{
    HDC dc = hdc ? hdc : ::CreateCompatibleDC(NULL);
    if (!dc) return CSize(0, 0);
    HFONT font = ::CreateFontIndirectW(&textInfo.lfont);
    HGDIOBJ old = ::SelectObject(dc, font ? (HGDIOBJ)font : ::GetStockObject(DEFAULT_GUI_FONT));
    RECT r = {0, 0, 1000, 1000};
    ::DrawTextW(dc, textInfo.text, -1, &r, DT_CALCRECT | DT_NOPREFIX);
    ::SelectObject(dc, old);
    if (font) ::DeleteObject(font);
    if (!hdc) ::DeleteDC(dc);
    return CSize(r.right - r.left, r.bottom - r.top);
}

void CAPTION::SetBkStyle(int nStyle)
{
    nBkStyle = nStyle;
    textInfo.opaque = nStyle == 1 ? 1 : 0;
}

void CAPTION::DrawPlain(CxImage* pImage) const { DrawOutlined(*this, pImage, -1); }
// As the preview shows it: the rectangle in the background colour, then the text.
void CAPTION::DrawBoxed(CxImage* pImage) const
{
    FillBox(*this, pImage);
    DrawOutlined(*this, pImage, -1);
}
void CAPTION::DrawThinOutline(CxImage* pImage) const { DrawOutlined(*this, pImage, 1); }
void CAPTION::DrawThickOutline(CxImage* pImage) const { DrawOutlined(*this, pImage, 3); }

void CAPTION::DrawOnImage(CxImage* pImage) const
{
    switch (nBkStyle) {
    case 3: DrawThickOutline(pImage); break;
    case 2: DrawThinOutline(pImage); break;
    case 0: DrawPlain(pImage); break;
    default: DrawBoxed(pImage); break;
    }
}

LONG CaptionFontHeight(int nPoints, int nPixelsPerInch)
{
    if (nPixelsPerInch <= 0) nPixelsPerInch = kDefaultPixelsPerInch;
    return -::MulDiv(nPoints, nPixelsPerInch, 72);
}

int CaptionFontPoints(LONG lfHeight, int nPixelsPerInch)
{
    if (nPixelsPerInch <= 0) nPixelsPerInch = kDefaultPixelsPerInch;
    return (int)(0.5 - (double)lfHeight * 72.0 / nPixelsPerInch);
}

void MakeVerticalText(CString& s)
{
    for (int i = s.GetLength() - 1; i >= 1; i--) {
        // a surrogate pair is one character
        if (IS_LOW_SURROGATE(s[i]) && IS_HIGH_SURROGATE(s[i - 1])) continue;
        s.Insert(i, L'\n');
    }
}
