// Plain records passed to the browser library, and their C++ wrappers.
#pragma once
#include <windows.h>

// Arguments of the process the library runs in.
struct cef_main_args_t
{
    HINSTANCE instance;
};

class CefMainArgs : public cef_main_args_t
{
public:
    CefMainArgs() { instance = NULL; }
    explicit CefMainArgs(HINSTANCE hInstance) { instance = hInstance; }
};

// Library-wide settings; all zero by default except size.
struct cef_settings_t
{
    int size;
    int single_process;
    int no_sandbox;
    int multi_threaded_message_loop;
    int windowless_rendering_enabled;
    int command_line_args_disabled;
    int log_severity;
    int remote_debugging_port;
};

// Wraps a record whose first field is "int size": zeroes it and sets size.
template <class traits>
class CefStructBase : public traits::struct_type
{
public:
    typedef typename traits::struct_type struct_type;

    CefStructBase()
    {
        ZeroMemory(static_cast<struct_type*>(this), sizeof(struct_type));
        this->size = sizeof(struct_type);
    }
    CefStructBase(const struct_type& r) : struct_type(r) {}
};

struct CefSettingsTraits
{
    typedef cef_settings_t struct_type;
};

typedef CefStructBase<CefSettingsTraits> CefSettings;

// Native window handle of a browser or its parent.
typedef HWND CefWindowHandle;

// How a browser window is made: the arguments of CreateWindowEx, and the handle once made.
struct cef_window_info_t
{
    DWORD ex_style;
    DWORD style;
    int x;
    int y;
    int width;
    int height;
    CefWindowHandle parent_window;
    HMENU menu;
    // Off-screen rendering is not offered: CreateBrowser refuses a record with this set.
    int windowless_rendering_enabled;
    CefWindowHandle window;
};

class CefWindowInfo : public cef_window_info_t
{
public:
    CefWindowInfo() { ZeroMemory(static_cast<cef_window_info_t*>(this), sizeof(cef_window_info_t)); }

    // A visible child of parent at windowRect (parent's client coordinates) that clips its
    // children and siblings and is a tab stop.
    void SetAsChild(CefWindowHandle parent, const RECT& windowRect)
    {
        style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VISIBLE;
        parent_window = parent;
        x = windowRect.left;
        y = windowRect.top;
        width = windowRect.right - windowRect.left;
        height = windowRect.bottom - windowRect.top;
    }
};

// Per-browser settings; the stand-in has none beyond the record's size.
struct cef_browser_settings_t
{
    int size;
};

struct CefBrowserSettingsTraits
{
    typedef cef_browser_settings_t struct_type;
};

typedef CefStructBase<CefBrowserSettingsTraits> CefBrowserSettings;
