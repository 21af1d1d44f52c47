// The web-browser control stand-in: register its window class once before a dialog template
// or CWnd::CreateControl makes one. Its IDispatch (AFX_CONTROL_UNKNOWN_MSG) carries Navigate
// and Document; its parent gets NavigateComplete2 and DocumentComplete (AFX_CONTROL_EVENT_MSG).
#pragma once
#include <windows.h>

// "{8856F961-340A-11D0-A96B-00C04FD705A2}", the class name the dialog manager looks for.
extern const WCHAR kWebBrowserClassName[];

// Registers the class (a global class, once per process); TRUE when it is registered.
BOOL WebBrowserRegisterClass();

// Automation ids the stand-in knows.
enum {
    WEBBROWSER_DISPID_NAVIGATE = 104,
    WEBBROWSER_DISPID_DOCUMENT = 203,
    WEBBROWSER_DISPID_NAVIGATECOMPLETE2 = 252,
    WEBBROWSER_DISPID_DOCUMENTCOMPLETE = 259,
};
