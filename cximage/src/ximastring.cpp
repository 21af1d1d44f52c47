// Text drawn onto an image: the part of the text's box that lies on the image is copied into a
// DIB section, the text is drawn there in its colour (clipped to its box, as DrawText clips it on
// a window's DC) and the pixels are copied back. The box's size, the font, the DC and the DIB
// are kept from one call to the next, so drawing the same text again a few pixels away (an
// outline) only draws.
#include "ximage.h"
#include <string.h>
#include <algorithm>
#include <vector>

namespace {
inline long long Max(long long a, long long b) { return a > b ? a : b; }
inline long long Min(long long a, long long b) { return a < b ? a : b; }

// Blends channel a toward b by cov / 255.
inline BYTE Blend(BYTE a, BYTE b, unsigned cov)
{
    return (BYTE)((a * (255u - cov) + b * cov + 127u) / 255u);
}

// The text measured last, and the memory DC (with its font and DIB) it is drawn with.
struct TextState {
    CRITICAL_SECTION lock;
    std::vector<WCHAR> text;
    LOGFONTW lf;
    bool valid = false;
    long tw = 0, th = 0;  // the box, as DrawText measures it
    HDC dc = NULL;
    HFONT font = NULL;
    HGDIOBJ oldBmp = NULL;
    HBITMAP dib = NULL;
    BYTE* bits = NULL;
    long dibW = 0, dibH = 0;

    TextState() { InitializeCriticalSection(&lock); }
    bool Same(const WCHAR* s, int len, const LOGFONTW& f) const
    {
        return valid && (int)text.size() == len && memcmp(text.data(), s, len * sizeof(WCHAR)) == 0 &&
               memcmp(&lf, &f, sizeof(lf)) == 0;
    }
    void DropDib()
    {
        if (!dib) return;
        ::SelectObject(dc, oldBmp);
        ::DeleteObject(dib);
        dib = NULL;
        bits = NULL;
        dibW = dibH = 0;
    }
    // A top-down 32-bit DIB of at least w x h selected into the DC.
    bool EnsureDib(long w, long h)
    {
        if (dib && w <= dibW && h <= dibH) return true;
        DropDib();
        BITMAPINFO bi;
        memset(&bi, 0, sizeof(bi));
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = (LONG)w;
        bi.bmiHeader.biHeight = -(LONG)h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* p = NULL;
        dib = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, NULL, 0);
        if (!dib || !p) {
            if (dib) ::DeleteObject(dib);
            dib = NULL;
            return false;
        }
        bits = (BYTE*)p;
        dibW = w;
        dibH = h;
        oldBmp = ::SelectObject(dc, dib);
        return true;
    }
};

TextState& State()
{
    static TextState state;
    return state;
}

// Selects the font of lf into the state's DC and measures the text's box.
bool Measure(TextState& s, const WCHAR* text, int len, const LOGFONTW& lf)
{
    s.valid = false;
    s.text.assign(text, text + len);
    s.lf = lf;
    if (!s.dc) s.dc = ::CreateCompatibleDC(NULL);
    if (!s.dc) return false;
    HFONT font = ::CreateFontIndirectW(&lf);
    ::SelectObject(s.dc, font ? (HGDIOBJ)font : ::GetStockObject(DEFAULT_GUI_FONT));
    if (s.font) ::DeleteObject(s.font);
    s.font = font;
    RECT box = {0, 0, 1000, 1000};
    ::DrawTextW(s.dc, text, len, &box, DT_CALCRECT | DT_NOPREFIX);
    s.tw = box.right - box.left;
    s.th = box.bottom - box.top;
    s.valid = s.tw > 0 && s.th > 0;
    return s.valid;
}

// Row Y (from the top) of the image, columns X0 to X0 + w - 1, to and from a DIB row (B, G, R, x).
void LoadRow(CxImage& img, long X0, long Y, long w, BYTE* d)
{
    const long H = (long)img.GetHeight();
    const int bytes = img.GetBpp() / 8;
    if (bytes == 3 || bytes == 4) {
        const BYTE* p = img.GetBits((DWORD)(H - 1 - Y)) + (size_t)X0 * bytes;
        for (long i = 0; i < w; i++, p += bytes, d += 4) d[0] = p[0], d[1] = p[1], d[2] = p[2], d[3] = 0;
        return;
    }
    for (long i = 0; i < w; i++, d += 4) {
        const RGBQUAD q = img.GetPixelColor(X0 + i, H - 1 - Y, false);
        d[0] = q.rgbBlue, d[1] = q.rgbGreen, d[2] = q.rgbRed, d[3] = 0;
    }
}
void StoreRow(CxImage& img, long X0, long Y, long w, const BYTE* d)
{
    const long H = (long)img.GetHeight();
    const int bytes = img.GetBpp() / 8;
    if (bytes == 3 || bytes == 4) {
        BYTE* p = img.GetBits((DWORD)(H - 1 - Y)) + (size_t)X0 * bytes;
        for (long i = 0; i < w; i++, p += bytes, d += 4) p[0] = d[0], p[1] = d[1], p[2] = d[2];
        return;
    }
    for (long i = 0; i < w; i++, d += 4) {
        RGBQUAD q = img.GetPixelColor(X0 + i, H - 1 - Y, false);
        if (q.rgbBlue == d[0] && q.rgbGreen == d[1] && q.rgbRed == d[2]) continue;
        q.rgbBlue = d[0], q.rgbGreen = d[1], q.rgbRed = d[2];
        img.SetPixelColor(X0 + i, H - 1 - Y, q, false);
    }
}

// Draws the text in colour clr into the DIB, its box's corner at (ox, oy), clipped to the box.
void Paint(TextState& s, long ox, long oy, COLORREF clr)
{
    ::SetBkMode(s.dc, TRANSPARENT);
    ::SetTextColor(s.dc, clr);
    RECT r = {(LONG)ox, (LONG)oy, (LONG)(ox + s.tw), (LONG)(oy + s.th)};
    ::DrawTextW(s.dc, s.text.data(), (int)s.text.size(), &r, DT_NOPREFIX);
    ::GdiFlush();
}
}  // namespace

long CxImage::DrawString(HDC, long x, long y, const TCHAR* text, RGBQUAD color, const TCHAR* font, long lSize,
                         long lWeight, BYTE bItalic, BYTE bUnderline, bool bSetAlpha)
{
    if (!pDib || !text) return 0;
    const int len = lstrlenW(text);
    if (len == 0) return 1;
    LOGFONTW lf;
    memset(&lf, 0, sizeof(lf));
    lf.lfHeight = (LONG)lSize;
    lf.lfWeight = (LONG)lWeight;
    lf.lfItalic = bItalic;
    lf.lfUnderline = bUnderline;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, font ? font : L"", LF_FACESIZE);

    TextState& s = State();
    EnterCriticalSection(&s.lock);
    if (!s.Same(text, len, lf) && !Measure(s, text, len, lf)) {
        LeaveCriticalSection(&s.lock);
        return 0;
    }
    // The box's top-left corner lands on (x, y - th); only its part over the image is drawn.
    const long W = (long)GetWidth(), H = (long)GetHeight();
    const long long bx = x, by = (long long)y - s.th;
    const long long left = Max(0, -bx), top = Max(0, -by);
    const long long right = Min(s.tw, W - bx), bottom = Min(s.th, H - by);
    long result = 1;
    if (left < right && top < bottom) {
        const long w = (long)(right - left), h = (long)(bottom - top);
        const long X0 = (long)(bx + left), Y0 = (long)(by + top);
        if (!s.EnsureDib(w, h)) {
            result = 0;
        } else {
            const size_t stride = (size_t)s.dibW * 4;
            std::vector<BYTE> cov;
            if (bSetAlpha && GetBpp() == 32) {
                // the glyphs' coverage, for the alpha: white on black
                for (long j = 0; j < h; j++) memset(s.bits + j * stride, 0, (size_t)w * 4);
                Paint(s, (long)-left, (long)-top, RGB(255, 255, 255));
                cov.resize((size_t)w * h);
                for (long j = 0; j < h; j++)
                    for (long i = 0; i < w; i++) {
                        const BYTE* d = s.bits + j * stride + (size_t)i * 4;
                        cov[(size_t)j * w + i] = std::max(d[0], std::max(d[1], d[2]));
                    }
            }
            for (long j = 0; j < h; j++) LoadRow(*this, X0, Y0 + j, w, s.bits + j * stride);
            Paint(s, (long)-left, (long)-top, RGB(color.rgbRed, color.rgbGreen, color.rgbBlue));
            for (long j = 0; j < h; j++) {
                StoreRow(*this, X0, Y0 + j, w, s.bits + j * stride);
                if (cov.empty()) continue;
                BYTE* p = GetBits((DWORD)(H - 1 - (Y0 + j))) + (size_t)X0 * 4 + 3;
                for (long i = 0; i < w; i++, p += 4) *p = Blend(*p, color.rgbReserved, cov[(size_t)j * w + i]);
            }
        }
    }
    LeaveCriticalSection(&s.lock);
    return result;
}
