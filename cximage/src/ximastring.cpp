// Text drawn onto an image: rendered white on black in a DIB section of its own, then laid
// onto the pixels in the wanted colour by coverage. The last rendering is kept, so drawing the
// same text again a few pixels away (an outline) renders nothing new.
#include "ximage.h"
#include <string.h>
#include <vector>

namespace {
// Extra pixels rendered around the visible part, so nearby positions reuse the rendering.
const long kSlack = 8;

inline long long Max(long long a, long long b) { return a > b ? a : b; }
inline long long Min(long long a, long long b) { return a < b ? a : b; }

// Blends channel a toward b by cov / 255.
inline BYTE Blend(BYTE a, BYTE b, unsigned cov)
{
    return (BYTE)((a * (255u - cov) + b * cov + 127u) / 255u);
}

// Half-open rectangle in the text box's coordinates (its top-left corner is 0, 0).
struct Area {
    long long left, top, right, bottom;
    bool Empty() const { return left >= right || top >= bottom; }
    bool Contains(const Area& a) const
    {
        return a.left >= left && a.top >= top && a.right <= right && a.bottom <= bottom;
    }
};

// The text's box and the coverage of the part rendered last.
struct TextMask {
    CRITICAL_SECTION lock;
    std::vector<WCHAR> text;
    LOGFONTW lf;
    HDC hdc = NULL;
    bool valid = false;
    long tw = 0, th = 0, margin = 0;  // box size and the margin for overhanging glyphs
    Area rendered = {0, 0, 0, 0};
    std::vector<BYTE> cov;  // one byte per pixel of `rendered`, rows from the top

    TextMask() { InitializeCriticalSection(&lock); }
    bool Same(const WCHAR* s, int len, const LOGFONTW& f, HDC dc) const
    {
        return valid && hdc == dc && (int)text.size() == len && memcmp(text.data(), s, len * sizeof(WCHAR)) == 0 &&
               memcmp(&lf, &f, sizeof(lf)) == 0;
    }
};

TextMask& Mask()
{
    static TextMask mask;
    return mask;
}

class FontDC {
public:
    FontDC(HDC hdc, const LOGFONTW& lf) : m_dc(::CreateCompatibleDC(hdc)), m_font(::CreateFontIndirectW(&lf))
    {
        if (m_dc) m_old = ::SelectObject(m_dc, m_font ? (HGDIOBJ)m_font : ::GetStockObject(DEFAULT_GUI_FONT));
    }
    ~FontDC()
    {
        if (m_dc) {
            ::SelectObject(m_dc, m_old);
            ::DeleteDC(m_dc);
        }
        if (m_font) ::DeleteObject(m_font);
    }
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old = NULL;
};

// Measures the text's box into the mask (as the editor's preview measures it).
bool Measure(TextMask& m, const WCHAR* text, int len, const LOGFONTW& lf, HDC hdc)
{
    m.valid = false;
    m.text.assign(text, text + len);
    m.lf = lf;
    m.hdc = hdc;
    m.cov.clear();
    m.rendered = Area{0, 0, 0, 0};
    FontDC g(hdc, lf);
    if (!g.dc()) return false;
    RECT box = {0, 0, 0, 0};
    ::DrawTextW(g.dc(), text, len, &box, DT_CALCRECT | DT_NOPREFIX);
    TEXTMETRICW tm;
    const long lineHeight = ::GetTextMetricsW(g.dc(), &tm) ? tm.tmHeight : box.bottom - box.top;
    m.tw = box.right - box.left;
    m.th = box.bottom - box.top;
    m.margin = lineHeight / 2 + 2;
    m.valid = m.tw > 0 && m.th > 0;
    return m.valid;
}

// Renders the part `area` of the text's box, white on black, into the mask's coverage.
bool Render(TextMask& m, const Area& area)
{
    const long w = (long)(area.right - area.left), h = (long)(area.bottom - area.top);
    m.cov.clear();
    m.rendered = Area{0, 0, 0, 0};
    FontDC g(m.hdc, m.lf);
    if (!g.dc()) return false;
    BITMAPINFO bi;
    memset(&bi, 0, sizeof(bi));
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = (LONG)w;
    bi.bmiHeader.biHeight = -(LONG)h;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = NULL;
    HBITMAP hBmp = ::CreateDIBSection(g.dc(), &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    if (!hBmp || !bits) {
        if (hBmp) ::DeleteObject(hBmp);
        return false;
    }
    memset(bits, 0, (size_t)w * h * 4);
    HGDIOBJ oldBmp = ::SelectObject(g.dc(), hBmp);
    ::SetBkMode(g.dc(), TRANSPARENT);
    ::SetTextColor(g.dc(), RGB(255, 255, 255));
    RECT r = {(LONG)-area.left, (LONG)-area.top, (LONG)(m.tw - area.left), (LONG)(m.th - area.top)};
    ::DrawTextW(g.dc(), m.text.data(), (int)m.text.size(), &r, DT_NOPREFIX | DT_NOCLIP);
    ::GdiFlush();
    m.cov.resize((size_t)w * h);
    const BYTE* s = (const BYTE*)bits;
    for (size_t i = 0; i < m.cov.size(); i++, s += 4) {
        BYTE c = s[0] > s[1] ? s[0] : s[1];
        m.cov[i] = s[2] > c ? s[2] : c;
    }
    ::SelectObject(g.dc(), oldBmp);
    ::DeleteObject(hBmp);
    m.rendered = area;
    return true;
}
}  // namespace

long CxImage::DrawString(HDC hdc, long x, long y, const TCHAR* text, RGBQUAD color, const TCHAR* font, long lSize,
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

    TextMask& m = Mask();
    EnterCriticalSection(&m.lock);
    long result = 1;
    if (!m.Same(text, len, lf, hdc) && !Measure(m, text, len, lf, hdc)) {
        LeaveCriticalSection(&m.lock);
        return 0;
    }
    // The box's top-left corner lands on (x, y - th); only the part over the image is wanted.
    const long W = (long)GetWidth(), H = (long)GetHeight();
    const long long bx = x, by = (long long)y - m.th;
    const Area box = {-m.margin, -m.margin, m.tw + m.margin, m.th + m.margin};
    const Area want = {Max(box.left, -bx), Max(box.top, -by), Min(box.right, W - bx), Min(box.bottom, H - by)};
    if (!want.Empty()) {
        if (!m.rendered.Contains(want)) {
            const Area area = {Max(box.left, want.left - kSlack), Max(box.top, want.top - kSlack),
                               Min(box.right, want.right + kSlack), Min(box.bottom, want.bottom + kSlack)};
            if (!Render(m, area)) result = 0;
        }
        if (result) {
            const long rw = (long)(m.rendered.right - m.rendered.left);
            const int bytes = head.biBitCount / 8;
            for (long long j = want.top; j < want.bottom; j++) {
                const long Y = (long)(by + j);
                BYTE* row = GetBits((DWORD)(H - 1 - Y));
                const BYTE* c = &m.cov[(size_t)(j - m.rendered.top) * rw + (size_t)(want.left - m.rendered.left)];
                for (long long i = want.left; i < want.right; i++, c++) {
                    const unsigned cov = *c;
                    if (!cov) continue;
                    const long X = (long)(bx + i);
                    if (bytes == 3 || bytes == 4) {
                        BYTE* p = row + (size_t)X * bytes;
                        p[0] = Blend(p[0], color.rgbBlue, cov);
                        p[1] = Blend(p[1], color.rgbGreen, cov);
                        p[2] = Blend(p[2], color.rgbRed, cov);
                        if (bSetAlpha && bytes == 4) p[3] = Blend(p[3], color.rgbReserved, cov);
                    } else {
                        RGBQUAD q = GetPixelColor(X, H - 1 - Y, false);
                        q.rgbBlue = Blend(q.rgbBlue, color.rgbBlue, cov);
                        q.rgbGreen = Blend(q.rgbGreen, color.rgbGreen, cov);
                        q.rgbRed = Blend(q.rgbRed, color.rgbRed, cov);
                        SetPixelColor(X, H - 1 - Y, q, false);
                    }
                }
            }
        }
    }
    LeaveCriticalSection(&m.lock);
    return result;
}
