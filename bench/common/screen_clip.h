// A recording of screen content drawn with GDI, frame by frame: a gradient desktop with icons
// and a taskbar clock, a terminal scrolling coloured build output, a settings window (buttons,
// check boxes, a list, a progress bar), an analogue clock, a photo window dragged across the
// desktop and the pointer dragging it.
#pragma once
#include <windows.h>
#include <vector>

class CScreenClip {
public:
    CScreenClip(int width, int height, int fps);
    ~CScreenClip();
    bool IsValid() const { return m_bits != NULL; }
    int Width() const { return m_w; }
    int Height() const { return m_h; }
    // Draws frame k (0-based).
    void Draw(int k);
    // The drawn frame as 24-bit BGR rows of stride bytes, top row first or bottom row first.
    void CopyBgr24(BYTE* dst, int stride, bool bottomUp) const;

private:
    void MakeDesktop();
    void MakePhoto();
    // A window at r: its border, a title bar shaded from c1 to c2 with its buttons, its body.
    void DrawWindowFrame(const RECT& r, LPCWSTR title, COLORREF c1, COLORREF c2, COLORREF border, COLORREF body);
    void DrawTerminal(int k);
    void DrawSettings(int k);
    void DrawClock(int k);
    void DrawTaskbar(int k);
    void DrawPhotoWindow(int k, POINT& grip);

    int m_w, m_h, m_fps;
    HDC m_dc;
    HBITMAP m_bmp;
    HGDIOBJ m_old;
    BYTE* m_bits;            // BGRA, rows top first
    std::vector<BYTE> m_desktop;  // the desktop background, same layout
    HDC m_photoDc;
    HBITMAP m_photo;
    HGDIOBJ m_photoOld;
    HFONT m_mono, m_ui, m_bold, m_big;
    HCURSOR m_cursor;
};
