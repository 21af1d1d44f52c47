// Start-up of a program that hosts the browser library; run by the tests with various switches.
// Exit code: the sub-process code, 99 when CefInitialize wrongly succeeded in a sub-process,
// 7 for a main process that initialised and shut down, 8 when that failed.
#include "cef_app.h"

int main()
{
    CefEnableHighDPISupport();
    CefMainArgs args(GetModuleHandleW(NULL));
    int code = CefExecuteProcess(args, NULL, NULL);
    if (code >= 0) {
        CefSettings settings;
        return CefInitialize(args, settings, NULL, NULL) ? 99 : code;
    }
    CefSettings settings;
    settings.no_sandbox = 1;
    settings.multi_threaded_message_loop = 1;
    bool ok = CefInitialize(args, settings, NULL, NULL) && CefIsInitialized();
    CefShutdown();
    return ok && !CefIsInitialized() ? 7 : 8;
}
