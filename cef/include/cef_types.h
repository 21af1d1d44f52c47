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
