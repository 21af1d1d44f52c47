// Asks for WM_MOUSELEAVE when the pointer leaves the window (hover looks of the buttons).
#pragma once
#include <windows.h>

inline BOOL TrackMouseLeave(HWND hWnd)
{
    TRACKMOUSEEVENT tme;
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = hWnd;
    tme.dwHoverTime = 0;
    return ::_TrackMouseEvent(&tme);
}
