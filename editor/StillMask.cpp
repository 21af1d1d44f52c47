/*
 * Records where a mask is white and copies those pixels from a still frame into other frames.
 * Collect must run first. Apply then reuses the same runs for each frame, so the mask is scanned
 * only once per collection.
 */
#include "StillMask.h"
#include <string.h>

namespace {
bool IsWhite(const RGBQUAD& c) { return c.rgbRed == 255 && c.rgbGreen == 255 && c.rgbBlue == 255; }
}  // namespace

BOOL CStillMask::Collect(const CxImage& mask)
{
    m_runs.clear();
    m_width = m_height = 0;
    if (!mask.IsValid()) return FALSE;
    m_width = mask.GetWidth();
    m_height = mask.GetHeight();
    const bool rgb24 = mask.GetBpp() == 24;
    for (DWORD y = 0; y < m_height; y++) {
        const BYTE* row = rgb24 ? mask.GetBits(y) : NULL;
        DWORD x = 0;
        while (x < m_width) {
            // 24-bit rows are read as bytes; other depths go through GetPixelColor.
            auto white = [&](DWORD i) {
                if (row) return row[i * 3] == 255 && row[i * 3 + 1] == 255 && row[i * 3 + 2] == 255;
                return IsWhite(mask.GetPixelColor((long)i, (long)y, false));
            };
            while (x < m_width && !white(x)) x++;
            const DWORD x0 = x;
            while (x < m_width && white(x)) x++;
            if (x > x0) m_runs.push_back(Run{y, x0, x});
        }
    }
    return TRUE;
}

void CStillMask::Apply(const CxImage& still, CxImage& frame) const
{
    if (!still.IsValid() || !frame.IsValid()) return;
    // Only the area both images share is copied; runs reaching past it are cut at w.
    const DWORD w = still.GetWidth() < frame.GetWidth() ? still.GetWidth() : frame.GetWidth();
    const DWORD h = still.GetHeight() < frame.GetHeight() ? still.GetHeight() : frame.GetHeight();
    const WORD bpp = still.GetBpp();
    const bool same = bpp == frame.GetBpp() && (bpp == 24 || bpp == 32);
    for (const Run& r : m_runs) {
        if (r.row >= h || r.x0 >= w) continue;
        const DWORD x1 = r.x1 < w ? r.x1 : w;
        if (same && bpp == 24) {
            // With the same 24-bit layout, a whole run is a single copy.
            memcpy(frame.GetBits(r.row) + r.x0 * 3, still.GetBits(r.row) + r.x0 * 3, (x1 - r.x0) * 3);
        } else if (same) {  // colour only: the frame keeps its alpha
            const BYTE* in = still.GetBits(r.row);
            BYTE* out = frame.GetBits(r.row);
            for (DWORD x = r.x0; x < x1; x++) memcpy(out + x * 4, in + x * 4, 3);
        } else {
            // Differing or other depths go pixel by pixel; false keeps the frame's alpha.
            for (DWORD x = r.x0; x < x1; x++)
                frame.SetPixelColor((long)x, (long)r.row, still.GetPixelColor((long)x, (long)r.row, true), false);
        }
    }
}

long long CStillMask::GetPixelCount() const
{
    long long n = 0;
    // Each run adds x1 - x0 pixels.
    for (const Run& r : m_runs) n += r.x1 - r.x0;
    return n;
}
