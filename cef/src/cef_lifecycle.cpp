// Library state of the main process: initialise, shut down, queries.
#include "cef_app.h"
#include "cef_browser_registry.h"

namespace {

SRWLOCK g_lock = SRWLOCK_INIT;
bool g_initialized = false;
bool g_highDpi = false;
int g_shutdowns = 0;
CefApp* g_app = NULL;            // one reference held while initialised

// Copy of the settings given to CefInitialize; built on first use, whatever the static start-up order.
CefSettings& StoredSettings()
{
    static CefSettings settings;
    return settings;
}

class Lock
{
public:
    Lock() { AcquireSRWLockExclusive(&g_lock); }
    ~Lock() { ReleaseSRWLockExclusive(&g_lock); }
};

} // namespace

void CefEnableHighDPISupport()
{
    Lock lock;
    g_highDpi = true;
}

bool CefIsHighDPISupportEnabled()
{
    Lock lock;
    return g_highDpi;
}

bool CefInitialize(const CefMainArgs& args, const CefSettings& settings,
                   CefRefPtr<CefApp> application, void* windows_sandbox_info)
{
    (void)args;
    (void)windows_sandbox_info;
    if (CefProcessTypeExitCode(GetCommandLineW()) >= 0) return false;
    Lock lock;
    if (g_initialized) return false;
    StoredSettings() = settings;
    g_app = application.get();
    if (g_app) g_app->AddRef();
    g_initialized = true;
    return true;
}

void CefShutdown()
{
    CefApp* app = NULL;
    {
        Lock lock;
        if (!g_initialized) return;
        g_initialized = false;
        ++g_shutdowns;
        app = g_app;
        g_app = NULL;
    }
    // Outside the lock: closing browsers calls their clients, and the application's
    // destructor may call back into the library.
    CefCloseAllBrowsers();
    if (app) app->Release();
}

bool CefIsInitialized()
{
    Lock lock;
    return g_initialized;
}

const CefSettings* CefGetInitSettings()
{
    Lock lock;
    return g_initialized ? &StoredSettings() : NULL;
}

int CefShutdownCount()
{
    Lock lock;
    return g_shutdowns;
}
