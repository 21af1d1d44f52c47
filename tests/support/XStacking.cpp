/*
 * Reports where windows stand on the X display and who holds its input focus, and creates a window
 * owned by a separate X client. Each query opens its own display connection and closes it before
 * returning. SettleActivation pumps messages until this thread's active window and the display
 * focus agree. ActivationState and WindowsOver build text for failure messages. WindowsOver lists
 * the Win32 windows above a given window and then the X windows above its own X window.
 */
#include "XStacking.h"
#include "Pump.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>

int XStackPlace(unsigned long xWindow)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d) return -1;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    int place = -1;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
        // The children come bottom first.
        for (unsigned int i = 0; i < n; i++)
            if (children[i] == xWindow) place = (int)(n - 1 - i);
        if (children) XFree(children);
    }
    XCloseDisplay(d);
    return place;
}

CForeignXWindow::CForeignXWindow(int x, int y, int w, int h)
{
    Display* d = XOpenDisplay(nullptr);
    m_display = d;
    // With no display, m_window stays 0 and m_display stays null, and the destructor then does
    // nothing.
    if (!d) return;
    const int screen = DefaultScreen(d);
    m_window = XCreateSimpleWindow(d, RootWindow(d, screen), x, y, (unsigned)w, (unsigned)h, 0,
                                   BlackPixel(d, screen), WhitePixel(d, screen));
    XMapRaised(d, m_window);
    // The sync makes the mapped, raised window exist on the server before the constructor returns.
    XSync(d, False);
}

CForeignXWindow::~CForeignXWindow()
{
    Display* d = (Display*)m_display;
    if (!d) return;
    if (m_window) XDestroyWindow(d, m_window);
    XCloseDisplay(d);
}

unsigned long XInputFocus()
{
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 0;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    XCloseDisplay(d);
    return focus;
}

namespace {
struct OtherFocus {
    HWND hExcept;
    unsigned long xFocus;
    bool found;
};
BOOL CALLBACK FindOtherFocus(HWND h, LPARAM p)
{
    OtherFocus& f = *(OtherFocus*)p;
    // The callback stops the enumeration (returns FALSE) at the first window, other than the
    // excepted one, whose X window holds the display focus.
    if (h != f.hExcept && XWindowOf(h) == f.xFocus) {
        f.found = true;
        return FALSE;
    }
    return TRUE;
}
}  // namespace

bool SettleActivation(HWND hWnd, DWORD timeoutMs)
{
    // Settled when the display's focus is not on another window of this thread, whose focus
    // events would still be on their way (the root or another program may hold it).
    auto settled = [&] {
        const HWND hActive = ::GetActiveWindow();
        // The state is not settled while no window is active, or while a specific hWnd was asked
        // for and another window is active.
        if (!hActive || (hWnd && hActive != hWnd)) return false;
        OtherFocus f = {hActive, XInputFocus(), false};
        // No focus, or focus on the active window's own X window, counts as settled without
        // looking at the other windows.
        if (!f.xFocus || f.xFocus == XWindowOf(hActive)) return true;
        ::EnumThreadWindows(::GetCurrentThreadId(), FindOtherFocus, (LPARAM)&f);
        return !f.found;
    };
    if (!PumpUntil(settled, timeoutMs)) return false;
    // After the first settled moment, messages are pumped 100 ms longer and the state is checked
    // again. A focus event still on its way could move the activation during that time.
    PumpFor(100);
    return settled();
}

std::string ActivationState(HWND hFirst, const char* first, HWND hSecond, const char* second)
{
    auto name = [&](HWND h) -> std::string {
        if (!h) return "none";
        if (h == hFirst) return first;
        if (h == hSecond) return second;
        char other[40];
        snprintf(other, sizeof other, "another window %p", (void*)h);
        return other;
    };
    const unsigned long focus = XInputFocus();
    // This names the X focus holder the same way: "none", one of the two labels, or "elsewhere"
    // for any other X window.
    const std::string x = !focus ? "none" : focus == XWindowOf(hFirst) ? first : focus == XWindowOf(hSecond) ? second : "elsewhere";
    return "active: " + name(::GetActiveWindow()) + ", foreground: " + name(::GetForegroundWindow()) + ", display focus: " + x;
}

namespace {
std::string Utf8(const WCHAR* s)
{
    char out[512];
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, s, -1, out, sizeof out, NULL, NULL);
    // Returns an empty string when the conversion fails, including when the text would not fit in
    // 512 bytes.
    return n > 0 ? std::string(out) : std::string();
}
}  // namespace

std::string WindowsOver(HWND hWnd, const RECT& rc)
{
    std::string out;
    char line[700];
    // GW_HWNDPREV walks upward in the z-order, so each window visited stands above hWnd.
    for (HWND h = ::GetWindow(hWnd, GW_HWNDPREV); h; h = ::GetWindow(h, GW_HWNDPREV)) {
        RECT r, common;
        // Windows that are hidden, have no rectangle, or do not overlap rc are skipped.
        if (!::IsWindowVisible(h) || !::GetWindowRect(h, &r) || !::IntersectRect(&common, &r, &rc)) continue;
        WCHAR title[100] = L"", cls[100] = L"";
        ::GetWindowTextW(h, title, 100);
        ::GetClassNameW(h, cls, 100);
        DWORD pid = 0;
        ::GetWindowThreadProcessId(h, &pid);
        snprintf(line, sizeof line, "\n  window %p \"%s\" (%s) of %s at %d,%d %dx%d", (void*)h, Utf8(title).c_str(),
                 Utf8(cls).c_str(), pid == ::GetCurrentProcessId() ? "this test" : ("process " + std::to_string(pid)).c_str(),
                 (int)r.left, (int)r.top, (int)(r.right - r.left), (int)(r.bottom - r.top));
        out += line;
    }
    Display* d = XOpenDisplay(nullptr);
    const unsigned long mine = XWindowOf(hWnd);
    // Without a display, or when hWnd has no X window, only the Win32 list is returned.
    if (d && mine) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
            bool above = false;  // the children come bottom first
            for (unsigned int i = 0; i < n; i++) {
                // Only siblings listed after the test's own X window are reported, because later
                // children stand higher.
                if (children[i] == mine) { above = true; continue; }
                XWindowAttributes a;
                if (!above || !XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
                // This is an overlap test with exclusive right and bottom edges: a window that
                // merely touches rc is skipped.
                if (a.x >= rc.right || a.y >= rc.bottom || a.x + a.width <= rc.left || a.y + a.height <= rc.top) continue;
                char* name = nullptr;
                XFetchName(d, children[i], &name);
                snprintf(line, sizeof line, "\n  X window 0x%lx \"%s\" at %d,%d %dx%d", children[i], name ? name : "",
                         a.x, a.y, a.width, a.height);
                if (name) XFree(name);
                out += line;
            }
            if (children) XFree(children);
        }
    }
    if (d) XCloseDisplay(d);
    // "nothing" is returned when neither pass found a window.
    return out.empty() ? "nothing" : out;
}
