// Reading back what the browser paints: a 32-bit DIB to paint or print a window into.
#pragma once
#include "win_gtest.h"

class DibCanvas
{
public:
    DibCanvas(int width, int height);
    ~DibCanvas();
    HDC dc() const { return m_dc; }
    int width() const { return m_w; }
    int height() const { return m_h; }
    COLORREF At(int x, int y) const;

private:
    HDC m_dc;
    HBITMAP m_bmp;
    HGDIOBJ m_old;
    DWORD* m_bits;
    int m_w, m_h;
};

// True when the colours differ by at most tolerance in each channel.
bool NearColour(COLORREF a, COLORREF b, int tolerance);
// "RRGGBB", for messages.
std::string Hex(COLORREF c);
