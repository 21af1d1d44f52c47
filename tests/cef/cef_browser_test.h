// Shared pieces of the browser window tests: a recording client, a parent window, the
// message pump and pixel read-back.
#pragma once
#include "win_gtest.h"
#include "cef_app.h"
#include "cef_client.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Set while a test is inside a library call that must not call the client back.
extern bool g_insideLibraryCall;

class LibraryCall
{
public:
    LibraryCall() { g_insideLibraryCall = true; }
    ~LibraryCall() { g_insideLibraryCall = false; }
};

// Records every life-span callback in order ("after,doclose,before"), with its thread.
class RecordingClient : public CefClient, public CefLifeSpanHandler
{
public:
    explicit RecordingClient(bool* deleted = NULL) : m_deleted(deleted) {}
    ~RecordingClient() { if (m_deleted) *m_deleted = true; }

    CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
    void OnAfterCreated(CefRefPtr<CefBrowser> b) override;
    bool DoClose(CefRefPtr<CefBrowser> b) override;
    void OnBeforeClose(CefRefPtr<CefBrowser> b) override;

    bool AllOnThread(DWORD thread) const;

    std::string events;
    std::vector<DWORD> threads;
    CefRefPtr<CefBrowser> browser;     // from OnAfterCreated until OnBeforeClose
    bool keepWindowOnClose = false;    // DoClose's answer
    bool calledInsideLibrary = false;  // a callback came during a library call
    bool closedTheSameBrowser = false;

private:
    void Note(const char* what);
    bool* m_deleted;
    IMPLEMENT_REFCOUNTING(RecordingClient);
};

// Dispatches this thread's messages until done() holds, checking after each one. False when
// 20 seconds pass first: a guard against hanging, not a timing.
bool PumpUntil(const std::function<bool()>& done);
// Dispatches the messages already queued.
void PumpPending();

// A visible top-level window with a client area of the given size.
class TestParent
{
public:
    TestParent(int clientWidth, int clientHeight);
    ~TestParent();
    HWND hwnd() const { return m_hwnd; }
    // Runs in the window's WM_DESTROY.
    std::function<void()> onDestroy;

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND m_hwnd;
};

// A pixel of the window's client area as it paints itself (PrintWindow into a DIB).
COLORREF PrintedPixel(HWND hwnd, int x, int y);
// The pixel on screen (GetPixel of the window's DC) once pending painting is done.
COLORREF ScreenPixel(HWND hwnd, int x, int y);

// Creates a browser at rc in parent and waits for its OnAfterCreated; NULL on failure.
CefRefPtr<CefBrowser> OpenBrowser(HWND parent, const RECT& rc, CefRefPtr<RecordingClient> client,
                                  const CefString& url = CefString());
// Loads url (other than the one shown) and waits until the browser has taken it; false
// when it never does.
bool LoadAndWait(CefRefPtr<CefBrowser> browser, const CefString& url);

// Each test starts with the library initialised and a 400 x 300 parent, and ends with the
// library shut down and no browser object left.
class BrowserTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    HWND parent() const { return m_parent->hwnd(); }

    std::unique_ptr<TestParent> m_parent;
};
