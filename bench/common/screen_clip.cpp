/*
 * Draws synthetic screen frames with GDI into a 32-bit top-down DIB selected into a memory DC. The
 * constructor creates the DC, the DIB, the fonts and the arrow cursor, then renders the desktop
 * background once into m_desktop and a landscape once into a second DC. Draw(k) copies that
 * background back over the DIB and paints the clock, terminal, settings window, taskbar and the
 * moving photo window, in that order so later ones overlap earlier ones, then the pointer. Every
 * animated detail is derived from k alone, plus m_fps for the two clocks. CopyBgr24 converts the
 * finished frame to 24-bit rows; when the DC or DIB cannot be created, m_bits stays NULL and Draw
 * does nothing.
 */
#include "screen_clip.h"
#include <math.h>
#include <string.h>

namespace {

const double kPi = 3.14159265358979;

// Truncates in-range values toward zero, so 254.9 gives 254.
int Clamp(double v) { return v < 0 ? 0 : (v > 255 ? 255 : (int)v); }

// Smooth value noise in 0..1 from a fixed lattice of pseudo-random values.
double Lattice(int x, int y)
{
    // Mixes the two coordinates into one unsigned value and keeps its low 16 bits, so each lattice
    // point always yields the same value in 0..1.
    unsigned n = (unsigned)x * 374761393u + (unsigned)y * 668265263u;
    n = (n ^ (n >> 13)) * 1274126177u;
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0;
}
double Noise(double x, double y)
{
    const int xi = (int)floor(x), yi = (int)floor(y);
    const double fx = x - xi, fy = y - yi;
    // Smoothstep weights 3f^2 - 2f^3 remove the creases that linear weights would leave at cell
    // edges.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = Lattice(xi, yi), b = Lattice(xi + 1, yi), c = Lattice(xi, yi + 1), d = Lattice(xi + 1, yi + 1);
    // Bilinear blend of the four corners: first along x on both rows, then between the rows along
    // y.
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}
double Fractal(double x, double y)
{
    double sum = 0, amp = 0.5;
    // Five octaves, each at double the frequency and half the amplitude, so the sum stays within
    // 0..0.96875.
    for (int o = 0; o < 5; o++, amp *= 0.5, x *= 2, y *= 2) sum += Noise(x, y) * amp;
    return sum;
}

// ExtTextOutW with ETO_OPAQUE and no string fills the rectangle with the background colour without
// needing a brush; it leaves that colour set on the DC.
void Fill(HDC dc, int l, int t, int r, int b, COLORREF c)
{
    RECT rc = {l, t, r, b};
    ::SetBkColor(dc, c);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rc, NULL, 0, NULL);
}

void Text(HDC dc, int x, int y, LPCWSTR s, COLORREF c)
{
    ::SetTextColor(dc, c);
    ::TextOutW(dc, x, y, s, lstrlenW(s));
}

// A 32-bit DIB section of w x h, rows top first, selected into nothing yet.
HBITMAP NewDib(HDC dc, int w, int h, void** bits)
{
    BITMAPINFO bi;
    ZeroMemory(&bi, sizeof(bi));
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    // A negative height makes the DIB top-down, so row 0 of the bits is the top row of the
    // picture.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    *bits = NULL;
    // With no DC no DIB is attempted and *bits stays NULL.
    return dc ? ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, bits, NULL, 0) : NULL;
}

HFONT Font(int height, int weight, LPCWSTR face)
{
    // A negative height asks for that character height rather than cell height.
    return ::CreateFontW(-height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, face);
}

// Each string is formatted with one int by wsprintfW in DrawTerminal; entries are picked in turn,
// and kLogColour gives the colour of the entry at the same index.
const WCHAR* const kLog[] = {
    L"[%3d%%] Building CXX object recorder/CMakeFiles/core.dir/Capture.cpp.o",
    L"[%3d%%] Building CXX object editor/CMakeFiles/core.dir/AddTextDlg.cpp.o",
    L"[%3d%%] Linking CXX static library libmirelant_core.a",
    L"warning: unused variable 'old' [-Wunused-variable] (%d)",
    L"[%3d%%] Building CXX object output/CMakeFiles/core.dir/PreviewDlg.cpp.o",
    L"test %d: CaptureTest.KeepsTheLastTenSeconds ... Passed  0.41 sec",
    L"error: expected ';' before '}' token (line %d)",
    L"[%3d%%] Built target cximage",
};
const COLORREF kLogColour[] = {RGB(120, 220, 120), RGB(120, 220, 120), RGB(90, 170, 255), RGB(240, 200, 80),
                               RGB(120, 220, 120), RGB(210, 210, 210), RGB(255, 90, 90), RGB(200, 120, 255)};

}  // namespace

CScreenClip::CScreenClip(int width, int height, int fps)
    : m_w(width), m_h(height), m_fps(fps), m_dc(NULL), m_bmp(NULL), m_old(NULL), m_bits(NULL), m_photoDc(NULL),
      m_photo(NULL), m_photoOld(NULL)
{
    m_dc = ::CreateCompatibleDC(NULL);
    void* bits = NULL;
    m_bmp = NewDib(m_dc, width, height, &bits);
    m_mono = Font(13, FW_NORMAL, L"DejaVu Sans Mono");
    m_ui = Font(12, FW_NORMAL, L"DejaVu Sans");
    m_bold = Font(12, FW_BOLD, L"DejaVu Sans");
    m_big = Font(22, FW_BOLD, L"DejaVu Sans");
    m_cursor = ::LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    // Returning here leaves m_bits NULL, which makes IsValid false and Draw a no-op; the fonts
    // created above are still freed by the destructor.
    if (!m_dc || !m_bmp) return;
    m_old = ::SelectObject(m_dc, m_bmp);
    m_bits = (BYTE*)bits;
    ::SetBkMode(m_dc, TRANSPARENT);
    // The desktop must be made after the DIB is selected, because it writes m_bits and draws text
    // through m_dc.
    MakeDesktop();
    MakePhoto();
}

CScreenClip::~CScreenClip()
{
    // Each bitmap is deselected from its DC and the DC deleted before the bitmap itself is
    // deleted.
    if (m_photoDc) {
        ::SelectObject(m_photoDc, m_photoOld);
        ::DeleteDC(m_photoDc);
    }
    if (m_photo) ::DeleteObject(m_photo);
    if (m_dc) {
        if (m_old) ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
    }
    if (m_bmp) ::DeleteObject(m_bmp);
    for (HFONT f : {m_mono, m_ui, m_bold, m_big})
        if (f) ::DeleteObject(f);
}

void CScreenClip::MakeDesktop()
{
    // A diagonal gradient with a soft light patch, then the desktop icons with their names.
    for (int y = 0; y < m_h; y++) {
        // Rows are m_w * 4 bytes with no padding, since 32-bit rows are always DWORD aligned.
        BYTE* p = m_bits + (size_t)y * m_w * 4;
        for (int x = 0; x < m_w; x++, p += 4) {
            const double u = (double)x / m_w, v = (double)y / m_h;
            // A Gaussian light centred at 70% across and 30% down, peaking at 60; at that centre
            // the blue byte is 150 + 21 - 28 + 30 = 173.
            const double glow = exp(-((u - 0.7) * (u - 0.7) + (v - 0.3) * (v - 0.3)) * 6) * 60;
            p[0] = (BYTE)Clamp(150 + 70 * v - 40 * u + glow * 0.5);
            p[1] = (BYTE)Clamp(60 + 50 * u + 30 * v + glow * 0.8);
            p[2] = (BYTE)Clamp(30 + 90 * v + 40 * u + glow);
            p[3] = 0;
        }
    }
    HGDIOBJ of = ::SelectObject(m_dc, m_ui);
    const WCHAR* names[] = {L"Recycle Bin", L"Documents", L"Mirelant", L"Notes.txt"};
    const COLORREF colours[] = {RGB(200, 200, 210), RGB(240, 190, 70), RGB(220, 60, 90), RGB(250, 250, 250)};
    for (int i = 0; i < 4; i++) {
        const int x = 24, y = 360 + i * 58;
        // Stops before an icon would reach the taskbar area; at a height of 480 the second icon
        // would end at 468, past 440, so only one is drawn.
        if (y + 50 > m_h - 40) break;
        Fill(m_dc, x + 8, y, x + 40, y + 32, colours[i]);
        Fill(m_dc, x + 12, y + 6, x + 36, y + 10, RGB(90, 90, 110));
        // A dark copy one pixel down and left under the white text gives it a shadow.
        Text(m_dc, x - 4, y + 35, names[i], RGB(20, 20, 30));
        Text(m_dc, x - 5, y + 34, names[i], RGB(255, 255, 255));
    }
    ::SelectObject(m_dc, of);
    ::GdiFlush();
    // Taken after GdiFlush so the GDI-drawn icons and names are already in the bits that get
    // copied.
    m_desktop.assign(m_bits, m_bits + (size_t)m_w * m_h * 4);
}

void CScreenClip::MakePhoto()
{
    // A landscape: evening sky with a sun, mountains, a lake with a reflection, a meadow.
    const int pw = 272, ph = 170;
    void* bits = NULL;
    m_photoDc = ::CreateCompatibleDC(NULL);
    // The photo DIB has no padding, its rows being pw * 4 bytes like the desktop's.
    m_photo = NewDib(m_photoDc, pw, ph, &bits);
    if (!m_photoDc || !m_photo) return;
    m_photoOld = ::SelectObject(m_photoDc, m_photo);
    const int horizon = 100;
    for (int y = 0; y < ph; y++) {
        BYTE* p = (BYTE*)bits + (size_t)y * pw * 4;
        for (int x = 0; x < pw; x++, p += 4) {
            double r, g, b;
            // The ridge height stays within about 45..95 rows, always above the horizon at row
            // 100, so the shade divisor below is positive.
            const double ridge = 55 + 30 * Fractal(x / 60.0, 3.7) + 10 * sin(x / 23.0);
            // Rows below the horizon are mirrored: y = 130 reads the scene at sy = 70.
            const int sy = y < horizon ? y : 2 * horizon - y;  // the lake mirrors the land and sky
            if (sy < ridge) {
                const double t = sy / ridge;
                r = 80 + 170 * t;
                g = 110 + 80 * t;
                b = 200 - 60 * t;
                const double d = hypot(x - 190.0, sy - 48.0);
                // Full strength within 14 pixels of (190, 48), then decaying with scale 18; at a
                // distance of 32 the sun adds about 37% of its peak.
                const double sun = d < 14 ? 1.0 : exp(-(d - 14) / 18);
                r += 120 * sun;
                g += 100 * sun;
                b += 40 * sun;
                const double cloud = Fractal(x / 40.0, sy / 15.0);
                if (cloud > 0.55) {
                    // Only noise above 0.55 makes cloud; c reaches at most about 0.92, blending
                    // the sky toward near white.
                    const double c = (cloud - 0.55) * 2.2;
                    r += (250 - r) * c;
                    g += (220 - g) * c;
                    b += (230 - b) * c;
                }
            } else {
                const double n = Fractal(x / 18.0, sy / 18.0);
                // Darkens the mountain toward the horizon: 0 at the ridge line, nearly 1 at row
                // 100.
                const double shade = (sy - ridge) / (horizon - ridge + 1);
                r = 60 + 70 * n - 30 * shade;
                g = 70 + 60 * n - 20 * shade;
                b = 90 + 40 * n;
            }
            // Applied after the mirrored colour, so the reflection is a dimmed, bluer, rippled
            // copy.
            if (y >= horizon) {
                // Water: darker, bluer, rippled.
                const double ripple = 6 * sin(y * 1.3 + x / 9.0) * Noise(x / 30.0, y / 4.0);
                r = r * 0.6 + ripple;
                g = g * 0.7 + ripple;
                b = b * 0.8 + 30 + ripple;
            }
            // The meadow replaces whatever was computed above, water included, for the last rows.
            if (y > 150) {
                const double n = Fractal(x / 6.0, y / 3.0);
                r = 50 + 60 * n;
                g = 110 + 80 * n;
                b = 30 + 30 * n;
            }
            // Sun and cloud additions can exceed 255; Clamp saturates them.
            p[0] = (BYTE)Clamp(b);
            p[1] = (BYTE)Clamp(g);
            p[2] = (BYTE)Clamp(r);
            p[3] = 0;
        }
    }
    ::GdiFlush();
}

void CScreenClip::DrawWindowFrame(const RECT& r, LPCWSTR title, COLORREF c1, COLORREF c2, COLORREF border,
                                  COLORREF body)
{
    // The border is a one-pixel rim outside r; the body starts 24 pixels down, leaving the title
    // strip for the gradient.
    Fill(m_dc, r.left - 1, r.top - 1, r.right + 1, r.bottom + 1, border);
    Fill(m_dc, r.left, r.top + 24, r.right, r.bottom, body);
    // COLOR16 channels span 0..0xFF00, so each 8-bit channel is shifted up 8 bits.
    TRIVERTEX v[2] = {{r.left, r.top, (COLOR16)(GetRValue(c1) << 8), (COLOR16)(GetGValue(c1) << 8),
                       (COLOR16)(GetBValue(c1) << 8), 0},
                      {r.right, r.top + 24, (COLOR16)(GetRValue(c2) << 8), (COLOR16)(GetGValue(c2) << 8),
                       (COLOR16)(GetBValue(c2) << 8), 0}};
    GRADIENT_RECT gr = {0, 1};
    ::GdiGradientFill(m_dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H);
    HGDIOBJ of = ::SelectObject(m_dc, m_bold);
    Text(m_dc, r.left + 8, r.top + 5, title, RGB(255, 255, 255));
    ::SelectObject(m_dc, of);
    const COLORREF buttons[] = {RGB(250, 190, 60), RGB(90, 200, 90), RGB(230, 80, 70)};
    for (int i = 0; i < 3; i++) {
        // A brush per button, deselected and deleted once that button is drawn.
        HBRUSH b = ::CreateSolidBrush(buttons[i]);
        HGDIOBJ ob = ::SelectObject(m_dc, b);
        HGDIOBJ op = ::SelectObject(m_dc, ::GetStockObject(NULL_PEN));
        // Three 13-pixel circles at 62, 42 and 22 pixels from the right edge.
        const int x = r.right - 62 + i * 20;
        ::Ellipse(m_dc, x, r.top + 6, x + 13, r.top + 19);
        ::SelectObject(m_dc, op);
        ::SelectObject(m_dc, ob);
        ::DeleteObject(b);
    }
}

void CScreenClip::DrawTerminal(int k)
{
    const RECT r = {16, 16, 476, 330};
    DrawWindowFrame(r, L"user@host: ~/src/mirelant", RGB(70, 72, 80), RGB(50, 52, 58), RGB(60, 60, 64),
                    RGB(22, 24, 28));
    // Build output, one new line every second frame.
    HGDIOBJ of = ::SelectObject(m_dc, m_mono);
    ::IntersectClipRect(m_dc, r.left, r.top + 24, r.right - 4, r.bottom);
    // 17 lines fit in the 314-pixel-high window; the first shown line advances every second frame,
    // scrolling the log.
    const int lines = (r.bottom - r.top - 30) / 16, first = k / 2;
    for (int i = 0; i < lines; i++) {
        const int n = first + i;
        WCHAR s[128];
        // Entries cycle through the eight strings; the number (n * 7) % 100 changes with every
        // line.
        wsprintfW(s, kLog[n % 8], (n * 7) % 100);
        const int y = r.top + 28 + i * 16;
        Text(m_dc, r.left + 6, y, L"$", RGB(110, 160, 255));
        Text(m_dc, r.left + 20, y, s, kLogColour[n % 8]);
    }
    // The cursor blinks at the prompt.
    if ((k / 5) % 2 == 0) Fill(m_dc, r.left + 20, r.bottom - 18, r.left + 28, r.bottom - 4, RGB(220, 220, 220));
    ::SelectClipRgn(m_dc, NULL);
    ::SelectObject(m_dc, of);
}

void CScreenClip::DrawSettings(int k)
{
    const RECT r = {494, 16, 784, 300};
    DrawWindowFrame(r, L"Settings", RGB(40, 100, 210), RGB(70, 150, 240), RGB(120, 120, 130), RGB(240, 240, 240));
    HGDIOBJ of = ::SelectObject(m_dc, m_ui);
    const WCHAR* checks[] = {L"Record the cursor", L"Keep the last 10 seconds", L"Lossless output"};
    for (int i = 0; i < 3; i++) {
        RECT c = {r.left + 14, r.top + 38 + i * 22, r.left + 27, r.top + 51 + i * 22};
        // Each box flips every 30 frames, neighbours always in opposite states.
        const bool on = ((k / 30) + i) % 2 == 0;
        ::DrawFrameControl(m_dc, &c, DFC_BUTTON, DFCS_BUTTONCHECK | (on ? DFCS_CHECKED : 0));
        Text(m_dc, r.left + 34, c.top - 1, checks[i], RGB(0, 0, 0));
    }
    // A list with a moving selection.
    RECT list = {r.left + 14, r.top + 110, r.right - 14, r.top + 212};
    Fill(m_dc, list.left, list.top, list.right, list.bottom, RGB(255, 255, 255));
    ::DrawEdge(m_dc, &list, EDGE_SUNKEN, BF_RECT);
    const WCHAR* items[] = {L"25 frames per second", L"20 frames per second", L"15 frames per second",
                            L"10 frames per second", L"5 frames per second"};
    // The highlight moves down one item every 20 frames and wraps after the fifth.
    const int sel = (k / 20) % 5;
    for (int i = 0; i < 5; i++) {
        const int y = list.top + 4 + i * 19;
        if (i == sel) Fill(m_dc, list.left + 2, y - 1, list.right - 2, y + 17, RGB(0, 120, 215));
        Text(m_dc, list.left + 8, y + 1, items[i], i == sel ? RGB(255, 255, 255) : RGB(20, 20, 20));
    }
    // Progress bar.
    RECT bar = {r.left + 14, r.top + 224, r.right - 14, r.top + 240};
    ::DrawEdge(m_dc, &bar, EDGE_SUNKEN, BF_RECT);
    // The inner bar is 258 pixels wide and fills over 200 steps of 3 per frame; at k = 50 it is
    // 150/200 full, 193 pixels.
    const int done = (bar.right - bar.left - 4) * ((k * 3) % 200) / 200;
    Fill(m_dc, bar.left + 2, bar.top + 2, bar.left + 2 + done, bar.bottom - 2, RGB(6, 176, 37));
    // Buttons.
    const WCHAR* labels[] = {L"OK", L"Cancel"};
    for (int i = 0; i < 2; i++) {
        // The OK button looks pressed for alternate 40-frame spans.
        RECT b = {r.right - 170 + i * 80, r.bottom - 36, r.right - 100 + i * 80, r.bottom - 12};
        Fill(m_dc, b.left, b.top, b.right, b.bottom, RGB(225, 225, 225));
        ::DrawEdge(m_dc, &b, i == 0 && (k / 40) % 2 ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        Text(m_dc, b.left + (i ? 14 : 26), b.top + 5, labels[i], RGB(0, 0, 0));
    }
    ::SelectObject(m_dc, of);
}

void CScreenClip::DrawClock(int k)
{
    // An analogue clock on the desktop; its second hand moves every frame.
    const int cx = 660, cy = 400, rad = 62;
    // Starts at 41 seconds and advances 1/fps per frame, so at 25 fps frame 50 shows 43 seconds.
    const double seconds = 41 + (double)k / m_fps;
    HGDIOBJ ob = ::SelectObject(m_dc, ::GetStockObject(WHITE_BRUSH));
    HPEN rim = ::CreatePen(PS_SOLID, 4, RGB(50, 50, 60));
    HGDIOBJ op = ::SelectObject(m_dc, rim);
    ::Ellipse(m_dc, cx - rad, cy - rad, cx + rad, cy + rad);
    for (int i = 0; i < 12; i++) {
        const double a = i * kPi / 6;
        ::MoveToEx(m_dc, cx + (int)(sin(a) * (rad - 12)), cy - (int)(cos(a) * (rad - 12)), NULL);
        ::LineTo(m_dc, cx + (int)(sin(a) * (rad - 5)), cy - (int)(cos(a) * (rad - 5)));
    }
    // Angles run clockwise from twelve o'clock, hence sin for x and minus cos for y; the hour hand
    // is fixed near 10:23 and only the minute and second hands move.
    struct Hand {
        double angle;
        int length, width;
        COLORREF colour;
    } hands[] = {{(10 + 23 / 60.0) * kPi / 6, rad - 30, 5, RGB(30, 30, 30)},
                 {(23 + seconds / 60) * kPi / 30, rad - 16, 3, RGB(30, 30, 30)},
                 {seconds * kPi / 30, rad - 10, 1, RGB(220, 30, 30)}};
    // The rim pen is reselected before each hand's pen is deleted, so no pen is deleted while
    // still selected.
    for (const Hand& h : hands) {
        HPEN pen = ::CreatePen(PS_SOLID, h.width, h.colour);
        ::SelectObject(m_dc, pen);
        ::MoveToEx(m_dc, cx, cy, NULL);
        ::LineTo(m_dc, cx + (int)(sin(h.angle) * h.length), cy - (int)(cos(h.angle) * h.length));
        ::SelectObject(m_dc, rim);
        ::DeleteObject(pen);
    }
    ::SelectObject(m_dc, op);
    ::SelectObject(m_dc, ob);
    ::DeleteObject(rim);
}

void CScreenClip::DrawTaskbar(int k)
{
    const int top = m_h - 36;
    Fill(m_dc, 0, top, m_w, m_h, RGB(32, 36, 48));
    Fill(m_dc, 0, top, m_w, top + 1, RGB(80, 86, 100));
    HGDIOBJ of = ::SelectObject(m_dc, m_bold);
    Fill(m_dc, 6, top + 5, 70, m_h - 5, RGB(0, 120, 215));
    Text(m_dc, 18, top + 11, L"Start", RGB(255, 255, 255));
    const WCHAR* apps[] = {L"Terminal", L"Settings", L"Photos"};
    ::SelectObject(m_dc, m_ui);
    for (int i = 0; i < 3; i++) {
        const int x = 84 + i * 110;
        Fill(m_dc, x, top + 5, x + 102, m_h - 5, i == 2 ? RGB(70, 78, 96) : RGB(48, 54, 68));
        Fill(m_dc, x, m_h - 7, x + 102, m_h - 5, i == 2 ? RGB(90, 170, 255) : RGB(48, 54, 68));
        Text(m_dc, x + 10, top + 11, apps[i], RGB(230, 230, 230));
    }
    // Whole seconds: at 25 fps frame 500 gives 41 + 20 = 61, shown as 10:24:01.
    const int s = 41 + k / m_fps;
    WCHAR clock[32];
    wsprintfW(clock, L"10:%02d:%02d", 23 + s / 60, s % 60);
    Text(m_dc, m_w - 74, top + 4, clock, RGB(255, 255, 255));
    Text(m_dc, m_w - 80, top + 19, L"2024-05-17", RGB(190, 190, 200));
    ::SelectObject(m_dc, of);
}

void CScreenClip::DrawPhotoWindow(int k, POINT& grip)
{
    // Dragged along a loop over the desktop and the other windows.
    const double t = 2 * kPi * k / 200.0;
    const int w = 280, h = 200;
    // A figure-eight repeating every 200 frames, x within 40..480 and y within 130..330; at k = 50
    // it sits at (480, 230).
    const int x = (int)(260 + 220 * sin(t)), y = (int)(230 + 100 * sin(2 * t));
    const RECT r = {x, y, x + w, y + h};
    DrawWindowFrame(r, L"sunset.jpg - Photos", RGB(60, 60, 70), RGB(90, 90, 100), RGB(100, 100, 110),
                    RGB(30, 30, 34));
    ::BitBlt(m_dc, r.left + 4, r.top + 27, 272, 170, m_photoDc, 0, 0, SRCCOPY);
    // The grip is on the title bar, so the pointer drawn there appears to drag the window.
    grip.x = r.left + 120;
    grip.y = r.top + 10;
}

void CScreenClip::Draw(int k)
{
    if (!m_bits) return;
    ::GdiFlush();
    // The flush above lets pending GDI drawing land before the background is copied over it.
    memcpy(m_bits, m_desktop.data(), m_desktop.size());
    DrawClock(k);
    DrawTerminal(k);
    DrawSettings(k);
    DrawTaskbar(k);
    POINT grip;
    DrawPhotoWindow(k, grip);
    // Drawn last so the pointer is above every window.
    if (m_cursor) ::DrawIconEx(m_dc, grip.x, grip.y, m_cursor, 0, 0, 0, NULL, DI_NORMAL);
    ::GdiFlush();
}

// dst must hold m_h rows of stride bytes with stride at least 3 * m_w; the unused fourth byte is
// dropped.
void CScreenClip::CopyBgr24(BYTE* dst, int stride, bool bottomUp) const
{
    for (int y = 0; y < m_h; y++) {
        const BYTE* s = m_bits + (size_t)y * m_w * 4;
        // bottomUp writes the top source row into the last destination row, the layout of a
        // bottom-up DIB.
        BYTE* d = dst + (size_t)(bottomUp ? m_h - 1 - y : y) * stride;
        for (int x = 0; x < m_w; x++, s += 4, d += 3) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
}
