/*
 * FindVisibleMenu scans top-level windows for a visible "#32768" popup owned by this process.
 * PressMenuKeys drives that menu from a separate CTestThread, because the test thread is stuck
 * inside the modal menu loop meanwhile.
 */
#include "MenuKeys.h"

namespace {
BOOL CALLBACK FindMenuProc(HWND h, LPARAM lParam)
{
    WCHAR cls[16] = {0};
    ::GetClassNameW(h, cls, 16);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    if (lstrcmpW(cls, L"#32768") == 0 && ::IsWindowVisible(h) && pid == ::GetCurrentProcessId()) {
        *(HWND*)lParam = h;
        // Returning FALSE stops the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}
}  // namespace

HWND FindVisibleMenu()
{
    HWND found = NULL;
    ::EnumWindows(FindMenuProc, (LPARAM)&found);
    return found;
}

std::unique_ptr<CTestThread> PressMenuKeys(std::vector<WPARAM> keys, HWND hOwner, std::atomic<bool>& done,
                                           RECT* menuRect, std::vector<CString>* items)
{
    // done is captured by reference, so the caller's atomic must outlive the thread.
    return std::make_unique<CTestThread>([keys, hOwner, &done, menuRect, items] {
        HWND menu = NULL;
        // Waits up to 500 tries 10 ms apart, about five seconds, for a menu to appear.
        for (int i = 0; i < 500 && !menu; i++) {
            menu = FindVisibleMenu();
            if (!menu) ::Sleep(10);
        }
        if (menu && menuRect) ::GetWindowRect(menu, menuRect);
        if (menu && items) {
            // MN_GETHMENU yields the menu handle behind the popup window, whose item texts are
            // read by position.
            HMENU h = (HMENU)::SendMessageW(menu, MN_GETHMENU, 0, 0);
            for (int i = 0; h && i < ::GetMenuItemCount(h); i++) {
                WCHAR text[128] = {0};
                ::GetMenuStringW(h, i, text, 128, MF_BYPOSITION);
                items->push_back(text);
            }
        }
        for (WPARAM k : keys) {
            ::Sleep(40);
            // The menu is looked up again before each key, since a key may open a submenu or close
            // the menu. Keys sent when no menu is open are dropped.
            HWND now = FindVisibleMenu();
            if (now) ::PostMessageW(now, WM_KEYDOWN, k, 0);
        }
        // Waits up to about one second for the menu to close. If it is still open, WM_CANCELMODE
        // to the owner ends the tracking.
        for (int i = 0; i < 100 && FindVisibleMenu(); i++) ::Sleep(10);
        if (FindVisibleMenu()) ::PostMessageW(hOwner, WM_CANCELMODE, 0, 0);
        done = true;
    });
}
