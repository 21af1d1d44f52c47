/*
 * Gives an offscreen 32-bit top-down DIB selected into a memory DC, so a window can be painted or
 * printed into it and its pixels read back. It also compares colours and formats them for test
 * messages. The constructor fills the bits with a marker colour before any painting, and At
 * flushes GDI before each read so drawing already done into dc() is visible.
 */
#include "cef_test_pixels.h"
#include <stdlib.h>

DibCanvas::DibCanvas(int width, int height) : m_bmp(NULL), m_old(NULL), m_bits(NULL), m_w(width), m_h(height)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row y starts at m_bits[y * width], which At
    // depends on.
    bmi.bmiHeader.biHeight = -height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    m_dc = CreateCompatibleDC(NULL);
    void* bits = NULL;
    m_bmp = CreateDIBSection(m_dc, &bmi, DIB_RGB_COLORS, &bits, NULL, 0);
    m_bits = static_cast<DWORD*>(bits);
    // The old bitmap is kept so the destructor can select it back before deleting ours. If
    // creation failed, m_bits stays NULL and At returns CLR_INVALID.
    if (m_bmp) m_old = SelectObject(m_dc, m_bmp);
    // A colour the browser never paints, so unpainted pixels show.
    for (int i = 0; m_bits && i < width * height; ++i) m_bits[i] = 0x00123456;
}

DibCanvas::~DibCanvas()
{
    if (m_old) SelectObject(m_dc, m_old);
    if (m_bmp) DeleteObject(m_bmp);
    DeleteDC(m_dc);
}

COLORREF DibCanvas::At(int x, int y) const
{
    if (!m_bits || x < 0 || y < 0 || x >= m_w || y >= m_h) return CLR_INVALID;
    GdiFlush();
    // DIB pixels are stored as 0x00RRGGBB. For example, 0x00123456 gives red 0x12, green 0x34 and
    // blue 0x56, which RGB then packs in COLORREF's own order.
    DWORD p = m_bits[y * m_w + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

bool NearColour(COLORREF a, COLORREF b, int tolerance)
{
    // Each channel is promoted to int before subtracting, so the difference can be negative and
    // abs makes it a distance.
    return abs(GetRValue(a) - GetRValue(b)) <= tolerance && abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

std::string Hex(COLORREF c)
{
    if (c == CLR_INVALID) return "invalid";
    char buf[16];
    wsprintfA(buf, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}
