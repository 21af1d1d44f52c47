// Text drawn onto an image: rendered white on black in a DIB section of its own, then laid
// onto the pixels in the wanted colour by coverage.
#include "ximage.h"
#include <string.h>

namespace {
// Blends channel a toward b by cov / 255.
inline BYTE Blend(BYTE a, BYTE b, unsigned cov)
{
    return (BYTE)((a * (255u - cov) + b * cov + 127u) / 255u);
}
}  // namespace

long CxImage::DrawString(HDC hdc, long x, long y, const TCHAR* text, RGBQUAD color, const TCHAR* font, long lSize,
                         long lWeight, BYTE bItalic, BYTE bUnderline, bool bSetAlpha)
{
    if (!pDib || !text) return 0;
    const int len = lstrlenW(text);
    if (len == 0) return 1;

    HDC dc = ::CreateCompatibleDC(hdc);
    if (!dc) return 0;
    LOGFONTW lf;
    memset(&lf, 0, sizeof(lf));
    lf.lfHeight = (LONG)lSize;
    lf.lfWeight = (LONG)lWeight;
    lf.lfItalic = bItalic;
    lf.lfUnderline = bUnderline;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, font ? font : L"", LF_FACESIZE);
    HFONT hFont = ::CreateFontIndirectW(&lf);
    HGDIOBJ oldFont = ::SelectObject(dc, hFont ? (HGDIOBJ)hFont : ::GetStockObject(DEFAULT_GUI_FONT));

    // The box as the editor's preview measures it; italic and overhanging glyphs get a margin.
    RECT box = {0, 0, 0, 0};
    ::DrawTextW(dc, text, len, &box, DT_CALCRECT | DT_NOPREFIX);
    const long tw = box.right - box.left, th = box.bottom - box.top;
    long result = 0;
    if (tw > 0 && th > 0 && tw <= (long)CXIMAGE_MAX_DIMENSION && th <= (long)CXIMAGE_MAX_DIMENSION) {
        TEXTMETRICW tm;
        const long lineHeight = ::GetTextMetricsW(dc, &tm) ? tm.tmHeight : th;
        const long m = lineHeight / 2 + 2;
        const long bw = tw + 2 * m, bh = th + 2 * m;
        BITMAPINFO bi;
        memset(&bi, 0, sizeof(bi));
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = (LONG)bw;
        bi.bmiHeader.biHeight = -(LONG)bh;  // top-down
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = NULL;
        HBITMAP hBmp = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
        if (hBmp && bits) {
            memset(bits, 0, (size_t)bw * bh * 4);
            HGDIOBJ oldBmp = ::SelectObject(dc, hBmp);
            ::SetBkMode(dc, TRANSPARENT);
            ::SetTextColor(dc, RGB(255, 255, 255));
            RECT r = {(LONG)m, (LONG)m, (LONG)(m + tw), (LONG)(m + th)};
            ::DrawTextW(dc, text, len, &r, DT_NOPREFIX | DT_NOCLIP);
            ::GdiFlush();

            // DIB pixel (i, j) lands on image column x - m + i and row y - th - m + j from the top.
            const long W = (long)GetWidth(), H = (long)GetHeight();
            const long long left = (long long)x - m, top = (long long)y - th - m;
            const BYTE* src = (const BYTE*)bits;
            for (long j = 0; j < bh; j++) {
                const long long Y = top + j;
                if (Y < 0 || Y >= H) continue;
                BYTE* row = GetBits((DWORD)(H - 1 - Y));
                const BYTE* s = src + (size_t)j * bw * 4;
                for (long i = 0; i < bw; i++, s += 4) {
                    unsigned cov = s[0] > s[1] ? s[0] : s[1];
                    if (s[2] > cov) cov = s[2];
                    if (!cov) continue;
                    const long long X = left + i;
                    if (X < 0 || X >= W) continue;
                    if (head.biBitCount == 24 || head.biBitCount == 32) {
                        BYTE* p = row + X * (head.biBitCount / 8);
                        p[0] = Blend(p[0], color.rgbBlue, cov);
                        p[1] = Blend(p[1], color.rgbGreen, cov);
                        p[2] = Blend(p[2], color.rgbRed, cov);
                        if (bSetAlpha && head.biBitCount == 32) p[3] = Blend(p[3], color.rgbReserved, cov);
                    } else {
                        RGBQUAD c = GetPixelColor((long)X, (long)(H - 1 - Y), false);
                        c.rgbBlue = Blend(c.rgbBlue, color.rgbBlue, cov);
                        c.rgbGreen = Blend(c.rgbGreen, color.rgbGreen, cov);
                        c.rgbRed = Blend(c.rgbRed, color.rgbRed, cov);
                        SetPixelColor((long)X, (long)(H - 1 - Y), c, false);
                    }
                }
            }
            ::SelectObject(dc, oldBmp);
            result = 1;
        }
        if (hBmp) ::DeleteObject(hBmp);
    }
    ::SelectObject(dc, oldFont);
    if (hFont) ::DeleteObject(hFont);
    ::DeleteDC(dc);
    return result;
}
