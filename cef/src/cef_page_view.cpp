// Painting of the page: background, and the current frame fitted and centred.
#include "cef_page_view.h"
#include "cef_file_url.h"

// Larger pictures are scaled down to fit, keeping their aspect ratio and rounding to the nearest
// pixel; smaller ones keep their size; both are centred. For example, 400×200 in a 300×300 area:
// 400*300 > 200*300, so width is the limit, w=300 and h=(60000+200)/400=150, giving
// {0,75,300,225}. Any size of zero or less gives an empty rect.
RECT CefFitPictureRect(int pw, int ph, int aw, int ah)
{
    RECT r = {0, 0, 0, 0};
    if (pw <= 0 || ph <= 0 || aw <= 0 || ah <= 0) return r;
    LONGLONG w = pw, h = ph;
    if (pw > aw || ph > ah) {
        // The cross-products compare pw/ph with aw/ah without division, in 64 bits so they cannot
        // overflow.
        if (LONGLONG(pw) * ah <= LONGLONG(ph) * aw) {
            // Height is the limit.
            h = ah;
            w = (LONGLONG(pw) * ah + ph / 2) / ph;
        } else {
            w = aw;
            h = (LONGLONG(ph) * aw + pw / 2) / pw;
        }
        // The minimum of 1 keeps extreme aspect ratios visible.
        if (w < 1) w = 1;
        if (h < 1) h = 1;
    }
    r.left = LONG((aw - w) / 2);
    r.top = LONG((ah - h) / 2);
    r.right = r.left + LONG(w);
    r.bottom = r.top + LONG(h);
    return r;
}

bool CefPageView::Load(const CefString& url)
{
    // Cleared first so that a failed load leaves an empty page.
    Clear();
    WCHAR path[MAX_PATH * 4];
    if (!CefUrlToFilePath(url.c_str(), path, ARRAYSIZE(path))) return false;
    if (!m_anim.OpenFile(path)) return false;
    Compose();
    return true;
}

void CefPageView::Clear()
{
    m_anim.Close();
    // Swapping with an empty vector frees the capacity, which clear alone would keep.
    std::vector<BYTE>().swap(m_bits);
}

bool CefPageView::Advance()
{
    if (!m_anim.NextFrame()) return false;
    Compose();
    return true;
}

void CefComposeOver(const BYTE* src, size_t count, COLORREF background, BYTE* dst)
{
    // Blends straight BGRA over the background with rounding: (c*a + bg*(255-a) + 127) / 255. For
    // c=255, a=128 and bg=0x80, this gives 49023/255 = 192. The alpha byte is zeroed because the
    // result is opaque.
    const int bb = GetBValue(background), bg = GetGValue(background), br = GetRValue(background);
    for (size_t i = 0; i < count; ++i, src += 4, dst += 4) {
        int a = src[3];
        dst[0] = BYTE((src[0] * a + bb * (255 - a) + 127) / 255);
        dst[1] = BYTE((src[1] * a + bg * (255 - a) + 127) / 255);
        dst[2] = BYTE((src[2] * a + br * (255 - a) + 127) / 255);
        dst[3] = 0;
    }
}

void CefPageView::Compose()
{
    // Pixels must hold Width*Height pixels of 4 bytes each.
    size_t count = size_t(m_anim.Width()) * size_t(m_anim.Height());
    m_bits.resize(count * 4);
    CefComposeOver(m_anim.Pixels(), count, m_background, m_bits.data());
}

void CefPageView::Paint(HDC dc, int width, int height) const
{
    // Without a composed picture, only the background is drawn.
    bool shown = HasPicture() && !m_bits.empty();
    CefPaintPicture(dc, width, height, m_background, shown ? m_bits.data() : NULL, m_anim.Width(), m_anim.Height());
}

void CefPaintPicture(HDC dc, int width, int height, COLORREF background, const BYTE* bits, int pw, int ph)
{
    if (width <= 0 || height <= 0) return;
    // Drawn off screen first, so a frame never shows half painted.
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = mem ? CreateCompatibleBitmap(dc, width, height) : NULL;
    // If the memory DC or bitmap cannot be made, drawing goes straight to dc.
    HDC target = bmp ? mem : dc;
    HGDIOBJ old = bmp ? SelectObject(mem, bmp) : NULL;

    RECT all = {0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(target, &all, brush);
    DeleteObject(brush);

    if (bits && pw > 0 && ph > 0) {
        RECT r = CefFitPictureRect(pw, ph, width, height);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = pw;
        // A negative height makes the DIB top-down, so row 0 is at the top.
        bmi.bmiHeader.biHeight = -ph;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        SetStretchBltMode(target, HALFTONE);
        // The brush origin is reset after HALFTONE is selected, as StretchBlt's halftone mode
        // requires.
        SetBrushOrgEx(target, 0, 0, NULL);
        StretchDIBits(target, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, pw, ph,
                      bits, &bmi, DIB_RGB_COLORS, SRCCOPY);
    }

    if (bmp) {
        BitBlt(dc, 0, 0, width, height, mem, 0, 0, SRCCOPY);
        // The original bitmap goes back into the DC before this one is deleted.
        SelectObject(mem, old);
        DeleteObject(bmp);
    }
    if (mem) DeleteDC(mem);
}
