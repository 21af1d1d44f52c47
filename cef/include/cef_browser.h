// Browser objects of the library: CefBrowser, CefBrowserHost, CefFrame.
//
// Threads: a browser belongs to the thread that called CefBrowserHost::CreateBrowser (its
// "browser thread"), which must run a message loop. Its window lives there and every
// callback into the client runs there, never on another thread and never inside
// CreateBrowser itself:
//   CefLifeSpanHandler::OnAfterCreated: from the browser thread's message loop, after
//     CreateBrowser has returned (posted to the browser window).
//   CefLifeSpanHandler::DoClose: from the message loop, after CloseBrowser (posted).
//   CefLifeSpanHandler::OnBeforeClose: while the browser window is destroyed: from the loop
//     after CloseBrowser, inside DestroyWindow of its parent, or inside CefShutdown.
// A browser closed before OnAfterCreated was delivered gets OnAfterCreated right before
// OnBeforeClose, so the two always come as a pair, in that order, once each.
// The methods below may be called from any thread; those that act on the window
// (LoadURL, CloseBrowser) post their work to the browser thread. The library takes and drops
// its references to the client on the browser thread (the last one right after
// OnBeforeClose); the client's own references may go on any thread.
#pragma once
#include "cef_base.h"
#include "cef_string.h"
#include "cef_types.h"

class CefBrowserHost;
class CefClient;
class CefFrame;

// Colour of an empty page and of the area around a picture.
const COLORREF kCefPageBackground = RGB(0x80, 0x80, 0x80);

// Request context a browser may be given; the stand-in keeps none.
class CefRequestContext : public virtual CefBaseRefCounted
{
};

class CefBrowser : public virtual CefBaseRefCounted
{
public:
    virtual CefRefPtr<CefBrowserHost> GetHost() = 0;
    virtual CefRefPtr<CefFrame> GetMainFrame() = 0;
    // True when that is this same browser, whichever of its interfaces it came through.
    virtual bool IsSame(CefRefPtr<CefBrowser> that) = 0;
    // Unique for the life of the process, starting at 1.
    virtual int GetIdentifier() = 0;
};

class CefBrowserHost : public virtual CefBaseRefCounted
{
public:
    // Creates the browser window from windowInfo on the calling thread and starts loading url
    // (empty: a blank page). OnAfterCreated follows later through the message loop.
    // False, with no callback ever, when the library is not initialised, windowless rendering
    // is asked for, or the window cannot be made. request_context is accepted and ignored.
    static bool CreateBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client,
                              const CefString& url, const CefBrowserSettings& settings,
                              CefRefPtr<CefRequestContext> request_context = NULL);

    virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
    // Asks the browser to close (posted). DoClose returning false (the default) lets the
    // library destroy the window; true means the client destroys it itself (DestroyWindow of
    // the handle or of its parent). With no page scripts, force_close changes nothing.
    // Does nothing once the browser is closed.
    virtual void CloseBrowser(bool force_close) = 0;
    // The browser window; NULL once it is destroyed.
    virtual CefWindowHandle GetWindowHandle() = 0;
};

class CefFrame : public virtual CefBaseRefCounted
{
public:
    // Shows url (posted): a local path ("C:\a.webp", "\\server\share\a.webp") or a file URL
    // ("file:///C:/a%20b.webp") of a WebP file plays it, scaled down to fit the window
    // (never enlarged), centred on kCefPageBackground, at its frame durations and loop count.
    // Anything else (a missing or unreadable file, not a WebP, about:blank, other schemes)
    // shows an empty page. Does nothing once the browser is closed.
    virtual void LoadURL(const CefString& url) = 0;
    // The URL shown last (after the posted load has run).
    virtual CefString GetURL() = 0;
    virtual bool IsMain() = 0;
    // True until the browser is closed.
    virtual bool IsValid() = 0;
    virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
};
