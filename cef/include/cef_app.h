// Process start-up and shutdown of the browser library.
#pragma once
#include "cef_base.h"
#include "cef_types.h"

// Application-level callbacks handed to the library; none are needed yet.
class CefApp : public virtual CefBaseRefCounted
{
};

// Notes that the process wants high-DPI support.
void CefEnableHighDPISupport();

// Runs the sub-process role named by "--type=" on the process command line and returns its
// exit code (0 for a known type, 1 for an unknown or empty one); -1 in the main process.
int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> application,
                      void* windows_sandbox_info);

// Starts the library in the main process. False when already initialised or in a sub-process.
// The application object is held until CefShutdown.
bool CefInitialize(const CefMainArgs& args, const CefSettings& settings,
                   CefRefPtr<CefApp> application, void* windows_sandbox_info);

// Stops the library; does nothing when it is not initialised. Browsers still open are closed
// first: their windows are destroyed on their own threads, each client gets OnBeforeClose and
// is released. Afterwards CefBrowserHost::CreateBrowser fails until CefInitialize.
void CefShutdown();

// State queries.
bool CefIsInitialized();
bool CefIsHighDPISupportEnabled();
// Settings given to the running initialisation; NULL when not initialised.
const CefSettings* CefGetInitSettings();
// How many CefShutdown calls actually shut the library down.
int CefShutdownCount();

// Exit code CefExecuteProcess gives for a command line: -1 (main process), 0 or 1.
// Only a whole argument "--type=VALUE" (or "--type") after the program name counts;
// switch names ignore case, values do not; a "--" argument ends the switches; the last one wins.
int CefProcessTypeExitCode(LPCWSTR cmdline);
