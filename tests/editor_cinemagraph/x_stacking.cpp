/*
 * Opens its own display connection on each call and lists the root's children, which X gives
 * bottom first. It turns the window's index into a top-counted place: with n = 5, index 4 gives 0.
 */
#include "x_stacking.h"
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
