// The library's browser: one object serves as CefBrowser, its CefBrowserHost and its only
// CefFrame. Its window and page belong to the thread that created it.
#pragma once
#include "cef_client.h"
#include "cef_page_view.h"

// Private messages of the browser window, posted to it.
enum
{
    WM_CEF_AFTER_CREATED = WM_APP + 0x3E0,  // deliver OnAfterCreated
    WM_CEF_LOAD,                            // show the pending URL
    WM_CEF_CLOSE,                           // CloseBrowser: ask DoClose, then destroy
    WM_CEF_DESTROY,                         // destroy now (sent by CefShutdown from another thread)
};

// Timer that moves an animation to its next frame.
const UINT_PTR kCefFrameTimer = 1;

class CefBrowserImpl : public CefBrowser, public CefBrowserHost, public CefFrame
{
public:
    CefBrowserImpl(CefRefPtr<CefClient> client, const CefString& url);

    // CefBrowser
    CefRefPtr<CefBrowserHost> GetHost() override { return this; }
    CefRefPtr<CefFrame> GetMainFrame() override { return this; }
    bool IsSame(CefRefPtr<CefBrowser> that) override;
    int GetIdentifier() override { return m_id; }
    // CefBrowserHost
    CefRefPtr<CefBrowser> GetBrowser() override { return this; }
    void CloseBrowser(bool force_close) override;
    CefWindowHandle GetWindowHandle() override;
    // CefFrame
    void LoadURL(const CefString& url) override;
    CefString GetURL() override;
    bool IsMain() override { return true; }
    bool IsValid() override;

    // Makes the browser window on the calling thread; false when it cannot be made.
    bool CreateWindowFor(const CefWindowInfo& info);
    // The browser is created: OnAfterCreated and the first load are posted.
    void Start();
    // Destroys the window now, on whichever thread asks (CefShutdown).
    void CloseNow();
    // The window procedure's work; browser thread only.
    LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    // Called from WM_NCCREATE: the window holds a reference until WM_NCDESTROY.
    void Attach(HWND hwnd);

private:
    ~CefBrowserImpl();
    CefRefPtr<CefLifeSpanHandler> LifeSpanHandler();
    void NotifyAfterCreated();
    void ShowPendingUrl(HWND hwnd);
    void ScheduleNextFrame(HWND hwnd);
    void OnDestroyed(HWND hwnd);

    SRWLOCK m_lock;
    const int m_id;
    DWORD m_threadId;
    // Under m_lock: read from any thread.
    HWND m_hwnd;
    bool m_closed;
    CefRefPtr<CefClient> m_client;
    CefString m_url;
    CefString m_pendingUrl;
    bool m_loadPending;
    // Browser thread only.
    bool m_started;
    bool m_afterCreatedSent;
    CefPageView m_view;

    IMPLEMENT_REFCOUNTING(CefBrowserImpl);
};
