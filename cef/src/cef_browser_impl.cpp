// The browser object: its interfaces, and the work of its window on the browser thread.
#include "cef_browser_impl.h"
#include "cef_browser_registry.h"

namespace {

// InterlockedIncrement returns the new value, so the first browser gets 1.
volatile LONG g_lastId = 0;

class Lock
{
public:
    explicit Lock(SRWLOCK* l) : m_l(l) { AcquireSRWLockExclusive(m_l); }
    ~Lock() { ReleaseSRWLockExclusive(m_l); }

private:
    SRWLOCK* m_l;
};

} // namespace

// m_loadPending is set only for a non-empty url. With an empty url, the load posted by Start does
// nothing, the page stays empty and GetURL stays empty.
CefBrowserImpl::CefBrowserImpl(CefRefPtr<CefClient> client, const CefString& url)
    : m_id(InterlockedIncrement(&g_lastId)), m_threadId(0), m_hwnd(NULL), m_closed(false),
      m_client(client), m_pendingUrl(url), m_loadPending(!url.empty()), m_started(false),
      m_afterCreatedSent(false), m_view(kCefPageBackground)
{
    InitializeSRWLock(&m_lock);
    CefCountBrowser(1);
}

CefBrowserImpl::~CefBrowserImpl()
{
    CefCountBrowser(-1);
}

bool CefBrowserImpl::IsSame(CefRefPtr<CefBrowser> that)
{
    // One object implements all three interfaces, so a browser reached through
    // GetHost()->GetBrowser() or GetMainFrame()->GetBrowser() converts to this same CefBrowser
    // address.
    return that.get() == static_cast<CefBrowser*>(this);
}

CefWindowHandle CefBrowserImpl::GetWindowHandle()
{
    Lock lock(&m_lock);
    return m_hwnd;
}

bool CefBrowserImpl::IsValid()
{
    Lock lock(&m_lock);
    // False both before Attach and after the window is destroyed.
    return !m_closed && m_hwnd != NULL;
}

CefString CefBrowserImpl::GetURL()
{
    Lock lock(&m_lock);
    return m_url;
}

void CefBrowserImpl::LoadURL(const CefString& url)
{
    HWND hwnd;
    {
        Lock lock(&m_lock);
        if (m_closed || !m_hwnd) return;
        // Only the latest URL is kept. Two calls made before the posted message runs show only the
        // second; the second message finds nothing pending and returns.
        m_pendingUrl = url;
        m_loadPending = true;
        hwnd = m_hwnd;
    }
    PostMessageW(hwnd, WM_CEF_LOAD, 0, 0);
}

void CefBrowserImpl::CloseBrowser(bool force_close)
{
    HWND hwnd;
    {
        Lock lock(&m_lock);
        if (m_closed || !m_hwnd) return;
        hwnd = m_hwnd;
    }
    // Once the window is destroyed, this check skips the post. A message already queued is not
    // delivered to a destroyed window.
    PostMessageW(hwnd, WM_CEF_CLOSE, force_close ? 1 : 0, 0);
}

void CefBrowserImpl::Attach(HWND hwnd)
{
    // This reference belongs to the window and is released in BrowserWndProc at WM_NCDESTROY.
    AddRef();
    Lock lock(&m_lock);
    m_hwnd = hwnd;
}

void CefBrowserImpl::Start()
{
    m_started = true;
    HWND hwnd = GetWindowHandle();
    // The two posts are queued in order, so OnAfterCreated runs before the first load, and both
    // run after CreateBrowser has returned.
    PostMessageW(hwnd, WM_CEF_AFTER_CREATED, 0, 0);
    PostMessageW(hwnd, WM_CEF_LOAD, 0, 0);
}

void CefBrowserImpl::CloseNow()
{
    HWND hwnd = GetWindowHandle();
    if (!hwnd) return;
    // A window can only be destroyed by its own thread. From another thread, this waits up to 10
    // seconds for the browser thread's loop to handle WM_CEF_DESTROY. A thread that does not
    // answer in time leaves the window in place.
    if (m_threadId == GetCurrentThreadId())
        DestroyWindow(hwnd);
    else
        SendMessageTimeoutW(hwnd, WM_CEF_DESTROY, 0, 0, SMTO_NORMAL, 10000, NULL);
}

CefRefPtr<CefLifeSpanHandler> CefBrowserImpl::LifeSpanHandler()
{
    CefRefPtr<CefClient> client;
    {
        Lock lock(&m_lock);
        // The client is copied under the lock and called outside it. After OnDestroyed has swapped
        // m_client out, this returns null, and a throwing GetLifeSpanHandler counts as no handler.
        client = m_client;
    }
    if (!client) return NULL;
    try {
        return client->GetLifeSpanHandler();
    } catch (...) {
        return NULL;
    }
}

void CefBrowserImpl::NotifyAfterCreated()
{
    // A browser refused at registration is never started, so it never reports. The flag limits
    // OnAfterCreated to one delivery.
    if (!m_started || m_afterCreatedSent) return;
    m_afterCreatedSent = true;
    if (CefRefPtr<CefLifeSpanHandler> handler = LifeSpanHandler()) {
        try {
            handler->OnAfterCreated(this);
        } catch (...) {
        }
    }
}

void CefBrowserImpl::ShowPendingUrl(HWND hwnd)
{
    CefString url;
    {
        Lock lock(&m_lock);
        // The pending URL is claimed under the lock, so a LoadURL made meanwhile on another thread
        // sets the flag again and its own post picks it up.
        if (!m_loadPending) return;
        m_loadPending = false;
        url = m_pendingUrl;
    }
    // The old animation's timer is stopped first so it cannot advance the new page.
    KillTimer(hwnd, kCefFrameTimer);
    m_view.Load(url);
    {
        Lock lock(&m_lock);
        // Set whether or not Load succeeded, so GetURL also reports a URL that showed an empty
        // page.
        m_url = url;
    }
    InvalidateRect(hwnd, NULL, FALSE);
    ScheduleNextFrame(hwnd);
}

void CefBrowserImpl::ScheduleNextFrame(HWND hwnd)
{
    // One-shot use: WM_TIMER kills the timer and re-arms it with the new frame's delay. With no
    // next frame, the timer stays off.
    if (m_view.HasNextFrame()) SetTimer(hwnd, kCefFrameTimer, m_view.DisplayDelay(), NULL);
}

void CefBrowserImpl::OnDestroyed(HWND hwnd)
{
    KillTimer(hwnd, kCefFrameTimer);
    {
        // Cleared first, so calls from other threads, and from inside OnBeforeClose, find the
        // browser closed and post nothing.
        Lock lock(&m_lock);
        m_hwnd = NULL;
        m_closed = true;
    }
    CefUnregisterBrowser(this);
    if (m_started) {
        // A browser closed before its posted OnAfterCreated ran gets it here first, keeping the
        // pair in order.
        NotifyAfterCreated();
        if (CefRefPtr<CefLifeSpanHandler> handler = LifeSpanHandler()) {
            try {
                handler->OnBeforeClose(this);
            } catch (...) {
            }
        }
    }
    CefRefPtr<CefClient> client;
    {
        Lock lock(&m_lock);
        client.swap(m_client);
    }
    m_view.Clear();
    // The client goes here, outside the lock: its destructor may call back into the browser.
}

LRESULT CefBrowserImpl::HandleMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CEF_AFTER_CREATED:
        NotifyAfterCreated();
        return 0;
    case WM_CEF_LOAD:
        ShowPendingUrl(hwnd);
        return 0;
    case WM_CEF_CLOSE: {
        bool clientCloses = false;
        if (CefRefPtr<CefLifeSpanHandler> handler = LifeSpanHandler()) {
            try {
                clientCloses = handler->DoClose(this);
            } catch (...) {
            }
        }
        // A handler that returns true leaves the window to the client; a throwing DoClose counts
        // as false.
        if (!clientCloses) DestroyWindow(hwnd);
        return 0;
    }
    case WM_CEF_DESTROY:
        DestroyWindow(hwnd);
        return 0;
    case WM_TIMER:
        // Other timer ids go to default handling.
        if (wp != kCefFrameTimer) break;
        KillTimer(hwnd, kCefFrameTimer);
        if (m_view.Advance()) InvalidateRect(hwnd, NULL, FALSE);
        ScheduleNextFrame(hwnd);
        return 0;
    case WM_SIZE:
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case WM_ERASEBKGND:
        // Background erasing is skipped because Paint fills the whole client area itself.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        // BeginPaint may give no DC; EndPaint is still called to validate the area.
        if (dc) m_view.Paint(dc, rc.right, rc.bottom);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT rc;
        GetClientRect(hwnd, &rc);
        // Paints into the DC given in wParam.
        m_view.Paint((HDC)wp, rc.right, rc.bottom);
        return 0;
    }
    case WM_DESTROY:
        OnDestroyed(hwnd);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}
