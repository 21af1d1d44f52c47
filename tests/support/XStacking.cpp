#include "XStacking.h"
#include <X11/Xlib.h>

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
    if (!d) return;
    const int screen = DefaultScreen(d);
    m_window = XCreateSimpleWindow(d, RootWindow(d, screen), x, y, (unsigned)w, (unsigned)h, 0,
                                   BlackPixel(d, screen), WhitePixel(d, screen));
    XMapRaised(d, m_window);
    XSync(d, False);
}

CForeignXWindow::~CForeignXWindow()
{
    Display* d = (Display*)m_display;
    if (!d) return;
    if (m_window) XDestroyWindow(d, m_window);
    XCloseDisplay(d);
}
