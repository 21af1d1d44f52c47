// Browser creation and closing callbacks. Thread of each: see cef_browser.h.
#pragma once
#include "cef_browser.h"

class CefLifeSpanHandler : public virtual CefBaseRefCounted
{
public:
    // The browser exists; its window handle is valid.
    virtual void OnAfterCreated(CefRefPtr<CefBrowser> browser) {}
    // After CloseBrowser: false lets the library destroy the window, true keeps it for the
    // client to destroy.
    virtual bool DoClose(CefRefPtr<CefBrowser> browser) { return false; }
    // Last call for this browser: drop every reference to it here. The library releases the
    // client right after.
    virtual void OnBeforeClose(CefRefPtr<CefBrowser> browser) {}
};
