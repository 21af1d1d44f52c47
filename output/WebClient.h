// The browser client of the preview: receives the browser the library creates.
#pragma once
#include <windows.h>
#include "cef_client.h"

class CWebClient : public CefClient, public CefLifeSpanHandler {
public:
    CWebClient();
    ~CWebClient() override;

    CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
    void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;

    // A new reference to the browser; NULL before the library has created it.
    CefRefPtr<CefBrowser> GetBrowser();

private:
    // The library may call back on a thread of its own: the browser is handed over under a lock.
    CRITICAL_SECTION m_lock;
    CefRefPtr<CefBrowser> m_browser;
    IMPLEMENT_REFCOUNTING(CWebClient);
};
