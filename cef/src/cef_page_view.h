// What a browser window shows: an empty page, or a WebP picture fitted into the window.
#pragma once
#include "cef_string.h"
#include "cef_webp_animation.h"

// Where a picture of pw x ph goes in an area of aw x ah: scaled down to fit if it is larger,
// keeping its aspect ratio, never enlarged, centred. Empty when either size is empty.
RECT CefFitPictureRect(int pw, int ph, int aw, int ah);
// count BGRA pixels (alpha not premultiplied) over a solid colour, into 32-bit pixels with
// zero alpha.
void CefComposeOver(const BYTE* bgra, size_t count, COLORREF background, BYTE* out);
// Paints an area of width x height: the background, and a picture of pw x ph 32-bit pixels
// (top row first; none when bits is NULL) fitted and centred, drawn off screen first.
void CefPaintPicture(HDC dc, int width, int height, COLORREF background, const BYTE* bits, int pw, int ph);

class CefPageView
{
public:
    explicit CefPageView(COLORREF background) : m_background(background) {}

    // Shows the page at url: a WebP file's first frame, or an empty page for anything else.
    // True when a picture is shown.
    bool Load(const CefString& url);
    void Clear();
    bool HasPicture() const { return m_anim.IsOpen(); }

    // True when another frame is due after DisplayDelay() milliseconds.
    bool HasNextFrame() const { return m_anim.HasNextFrame(); }
    UINT DisplayDelay() const { return m_anim.DisplayDelay(); }
    // Moves to the next frame; false (the shown frame stays) when there is none.
    bool Advance();

    // Paints the whole client area (0, 0, width, height) into dc.
    void Paint(HDC dc, int width, int height) const;

private:
    // The current canvas over the background, as 32-bit DIB pixels.
    void Compose();

    CefWebpAnimation m_anim;
    COLORREF m_background;
    std::vector<BYTE> m_bits;
};
