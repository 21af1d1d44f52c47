// Browser creation and the list of open browsers.
#include "cef_browser_impl.h"
#include "cef_browser_registry.h"
#include "cef_app.h"
#include <vector>

namespace {

// Guards g_open only. It is taken by register, unregister and the snapshot in CefCloseAllBrowsers,
// and it is never held while a window is destroyed or a client is called.
SRWLOCK g_registryLock = SRWLOCK_INIT;
std::vector<CefBrowserImpl*> g_open;  // each one's window holds a reference
// Counts CefBrowserImpl objects alive: raised in their constructor and lowered in their
// destructor. A browser whose window is gone but which is still referenced counts too.
volatile LONG g_live = 0;

const WCHAR kBrowserWindowClass[] = L"CefBrowserWindow";

LRESULT CALLBACK BrowserWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // WM_NCCREATE is where the pointer passed by CreateWindowFor arrives. It is kept in the
    // window's user data for later messages, and Attach takes the window's reference.
    if (msg == WM_NCCREATE) {
        CefBrowserImpl* b = static_cast<CefBrowserImpl*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, (LONG_PTR)b);
        if (b) b->Attach(hwnd);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    CefBrowserImpl* b = reinterpret_cast<CefBrowserImpl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages that come before WM_NCCREATE find no user data and get default handling.
    if (!b) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        // The user data is cleared before the release, so nothing after the last message can reach
        // a browser that the release may delete.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        b->Release();
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    // A handler may destroy the window, and with it the window's reference.
    CefRefPtr<CefBrowserImpl> keep(b);
    return b->HandleMessage(hwnd, msg, wp, lp);
}

bool RegisterBrowserClass()
{
    // Registers the class once per process through a function-local static, so concurrent first
    // calls register it once. A class that already exists counts as success (1 is only a non-zero
    // flag). A failure is also kept, so later calls return false without retrying.
    static const ATOM atom = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = BrowserWndProc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.hCursor = LoadCursorW(NULL, IDC_ARROW);
        wc.lpszClassName = kBrowserWindowClass;
        ATOM a = RegisterClassExW(&wc);
        if (!a && GetLastError() == ERROR_CLASS_ALREADY_EXISTS) a = 1;
        return a;
    }();
    return atom != 0;
}

class RegistryLock
{
public:
    RegistryLock() { AcquireSRWLockExclusive(&g_registryLock); }
    ~RegistryLock() { ReleaseSRWLockExclusive(&g_registryLock); }
};

} // namespace

bool CefBrowserImpl::CreateWindowFor(const CefWindowInfo& info)
{
    m_threadId = GetCurrentThreadId();
    return CreateWindowExW(info.ex_style, kBrowserWindowClass, L"", info.style, info.x, info.y,
                           info.width, info.height, info.parent_window, info.menu,
                           GetModuleHandleW(NULL), this) != NULL;
}

bool CefBrowserHost::CreateBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client,
                                   const CefString& url, const CefBrowserSettings& settings,
                                   CefRefPtr<CefRequestContext> request_context)
{
    (void)settings;
    (void)request_context;
    if (!CefIsInitialized() || windowInfo.windowless_rendering_enabled) return false;
    if (!RegisterBrowserClass()) return false;
    // If window creation fails, this local reference is the only one, and the object is deleted
    // when it goes out of scope.
    CefRefPtr<CefBrowserImpl> browser(new CefBrowserImpl(client, url));
    if (!browser->CreateWindowFor(windowInfo)) return false;
    // Shutdown may have run since the check above. CloseNow runs on this thread, so it destroys
    // the window directly. m_started is still false, so no life-span callback reaches the client.
    if (!CefRegisterBrowser(browser.get())) {
        // Shut down meanwhile: the browser never existed for the client.
        browser->CloseNow();
        return false;
    }
    // Started only once registered, so every browser that can receive callbacks is one that
    // CefCloseAllBrowsers can find.
    browser->Start();
    return true;
}

bool CefRegisterBrowser(CefBrowserImpl* browser)
{
    RegistryLock lock;
    // Reading the flag under the registry lock pairs with CefShutdown, which clears the flag
    // before CefCloseAllBrowsers takes this lock. A browser either joins the list before the
    // snapshot is taken and is closed by it, or it sees the flag cleared.
    if (!CefIsInitialized()) return false;
    g_open.push_back(browser);
    return true;
}

void CefUnregisterBrowser(CefBrowserImpl* browser)
{
    RegistryLock lock;
    // Removes only the first match; a browser never registered is ignored.
    for (size_t i = 0; i < g_open.size(); ++i) {
        if (g_open[i] == browser) {
            g_open.erase(g_open.begin() + i);
            break;
        }
    }
}

void CefCloseAllBrowsers()
{
    std::vector<CefRefPtr<CefBrowserImpl>> open;
    {
        RegistryLock lock;
        // The snapshot takes strong references, so each browser outlives the release at
        // WM_NCDESTROY. Closing happens outside the lock because destroying a window calls
        // CefUnregisterBrowser, which takes this non-recursive lock, and also calls the client.
        open.assign(g_open.begin(), g_open.end());
    }
    for (CefRefPtr<CefBrowserImpl>& b : open) b->CloseNow();
}

int CefLiveBrowserCount()
{
    // A compare-exchange of 0 with 0 reads the value atomically and never changes it.
    return InterlockedCompareExchange(&g_live, 0, 0);
}

void CefCountBrowser(int delta)
{
    InterlockedExchangeAdd(&g_live, delta);
}
