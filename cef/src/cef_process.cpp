// Sub-process role: the "--type=" switch on the command line.
#include "cef_app.h"
#include <shellapi.h>

namespace {

// Process types the library starts its own executable as; each one exits with 0 here.
const LPCWSTR kKnownTypes[] = {
    L"renderer", L"gpu-process", L"utility", L"zygote",
    L"ppapi", L"ppapi-broker", L"crashpad-handler",
};

WCHAR AsciiLower(WCHAR c) { return (c >= L'A' && c <= L'Z') ? WCHAR(c + (L'a' - L'A')) : c; }

// Value of the argument when it is the switch "--type=VALUE" or "--type" (empty value); NULL otherwise.
LPCWSTR TypeSwitchValue(LPCWSTR arg)
{
    static const WCHAR kName[] = L"--type";
    int i = 0;
    for (; kName[i]; ++i)
        if (AsciiLower(arg[i]) != kName[i]) return NULL;
    if (arg[i] == L'\0') return arg + i;
    if (arg[i] == L'=') return arg + i + 1;
    return NULL;
}

int ExitCodeForType(LPCWSTR type)
{
    for (LPCWSTR known : kKnownTypes)
        if (lstrcmpW(type, known) == 0) return 0;
    return 1;
}

} // namespace

int CefProcessTypeExitCode(LPCWSTR cmdline)
{
    if (!cmdline || !cmdline[0]) return -1;
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(cmdline, &argc);
    if (!argv) return -1;
    int code = -1;
    for (int i = 1; i < argc; ++i) {
        if (lstrcmpW(argv[i], L"--") == 0) break;
        if (LPCWSTR type = TypeSwitchValue(argv[i])) code = ExitCodeForType(type);
    }
    LocalFree(argv);
    return code;
}

int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> application,
                      void* windows_sandbox_info)
{
    (void)args;
    (void)application;
    (void)windows_sandbox_info;
    // A sub-process has nothing to do in this stand-in: it only reports its exit code.
    return CefProcessTypeExitCode(GetCommandLineW());
}
