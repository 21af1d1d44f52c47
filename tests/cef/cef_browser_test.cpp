/*
 * Holds the shared browser-test helpers. RecordingClient logs each life-span callback's name and
 * thread, and flags any callback that arrives while a LibraryCall guard has g_insideLibraryCall
 * set. OpenBrowser and LoadAndWait make their library call under such a guard, then pump this
 * thread's messages with PumpUntil until the client or the frame shows the result. Each
 * BrowserTest initialises the library and creates a TestParent. In teardown it destroys the parent
 * before CefShutdown, drains leftover messages and expects no live browser.
 */
#include "cef_browser_test.h"
#include "cef_test_pixels.h"
#include "src/cef_browser_registry.h"

bool g_insideLibraryCall = false;

void RecordingClient::Note(const char* what)
{
    // Names are joined by commas, so OnAfterCreated followed by DoClose gives "after,doclose".
    if (!events.empty()) events += ",";
    events += what;
    threads.push_back(GetCurrentThreadId());
    if (g_insideLibraryCall) calledInsideLibrary = true;
}

void RecordingClient::OnAfterCreated(CefRefPtr<CefBrowser> b)
{
    Note("after");
    browser = b;
}

bool RecordingClient::DoClose(CefRefPtr<CefBrowser> b)
{
    Note("doclose");
    return keepWindowOnClose;
}

void RecordingClient::OnBeforeClose(CefRefPtr<CefBrowser> b)
{
    Note("before");
    // This is false when either browser is null. Clearing the field afterwards drops the client's
    // reference.
    closedTheSameBrowser = browser && b && browser->IsSame(b);
    browser = NULL;
}

bool RecordingClient::AllOnThread(DWORD thread) const
{
    // An empty thread list counts as all on the thread.
    for (DWORD t : threads)
        if (t != thread) return false;
    return true;
}

bool PumpUntil(const std::function<bool()>& done)
{
    DWORD start = GetTickCount();
    while (!done()) {
        MSG msg;
        if (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            continue;
        }
        // The unsigned subtraction stays correct when GetTickCount wraps. The 20 ms wait lets
        // conditions set on other threads be rechecked.
        if (GetTickCount() - start > 20000) return false;
        MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

void PumpPending()
{
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

TestParent::TestParent(int clientWidth, int clientHeight) : m_hwnd(NULL)
{
    // The class is registered once per process, by the static initialiser.
    static const ATOM cls = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
        wc.lpszClassName = L"CefTestParent";
        return RegisterClassW(&wc);
    }();
    (void)cls;
    RECT rc = {0, 0, clientWidth, clientHeight};
    DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    // This grows the rectangle so the client area, not the whole window, gets the requested size.
    AdjustWindowRect(&rc, style, FALSE);
    m_hwnd = CreateWindowW(L"CefTestParent", L"browser test", style, 40, 40, rc.right - rc.left,
                           rc.bottom - rc.top, NULL, NULL, GetModuleHandleW(NULL), this);
    ShowWindow(m_hwnd, SW_SHOWNORMAL);
    UpdateWindow(m_hwnd);
}

TestParent::~TestParent()
{
    if (m_hwnd) DestroyWindow(m_hwnd);
}

LRESULT CALLBACK TestParent::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // The this pointer from CreateWindowW's last argument is stored here. Messages that come
    // before WM_NCCREATE find self null.
    if (msg == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, (LONG_PTR)reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    TestParent* self = reinterpret_cast<TestParent*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && msg == WM_DESTROY && self->onDestroy) self->onDestroy();
    // Clearing m_hwnd keeps the destructor from destroying a window that is already gone.
    if (self && msg == WM_NCDESTROY) self->m_hwnd = NULL;
    return DefWindowProcW(hwnd, msg, wp, lp);
}

COLORREF PrintedPixel(HWND hwnd, int x, int y)
{
    RECT rc;
    // CLR_INVALID is returned for an empty client area or a failed PrintWindow.
    if (!GetClientRect(hwnd, &rc) || rc.right <= 0 || rc.bottom <= 0) return CLR_INVALID;
    DibCanvas canvas(rc.right, rc.bottom);
    if (!PrintWindow(hwnd, canvas.dc(), PW_CLIENTONLY)) return CLR_INVALID;
    return canvas.At(x, y);
}

COLORREF ScreenPixel(HWND hwnd, int x, int y)
{
    UpdateWindow(hwnd);
    HDC dc = GetDC(hwnd);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

CefRefPtr<CefBrowser> OpenBrowser(HWND parent, const RECT& rc, CefRefPtr<RecordingClient> client,
                                  const CefString& url)
{
    CefWindowInfo info;
    info.SetAsChild(parent, rc);
    bool created;
    {
        // Any client callback during CreateBrowser sets calledInsideLibrary.
        LibraryCall call;
        created = CefBrowserHost::CreateBrowser(info, client, url, CefBrowserSettings(), NULL);
    }
    EXPECT_TRUE(created);
    if (!created) return NULL;
    EXPECT_TRUE(PumpUntil([&] { return client->browser != NULL; }));
    return client->browser;
}

bool LoadAndWait(CefRefPtr<CefBrowser> browser, const CefString& url)
{
    {
        LibraryCall call;
        browser->GetMainFrame()->LoadURL(url);
    }
    // The load counts as taken once the main frame reports exactly url.
    return PumpUntil([&] { return browser->GetMainFrame()->GetURL() == url; });
}

void BrowserTest::SetUp()
{
    CefSettings settings;
    settings.no_sandbox = 1;
    settings.multi_threaded_message_loop = 1;
    ASSERT_TRUE(CefInitialize(CefMainArgs(GetModuleHandleW(NULL)), settings, NULL, NULL));
    m_parent.reset(new TestParent(400, 300));
    ASSERT_TRUE(IsWindow(parent()));
}

void BrowserTest::TearDown()
{
    // The parent goes before CefShutdown. Messages queued by the shutdown are then dispatched
    // before the live-browser count is checked.
    m_parent.reset();
    CefShutdown();
    PumpPending();
    EXPECT_EQ(0, CefLiveBrowserCount()) << "browser objects left behind";
}
