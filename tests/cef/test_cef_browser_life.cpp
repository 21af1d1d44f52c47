/*
 * Tests the life of a windowed browser: creation, closing, destruction of the parent, shutdown,
 * and calls from other threads. Each test judges the outcome by the callback order recorded in
 * client->events and by the state of the Win32 window. Most tests use the BrowserTest fixture's
 * parent(), OpenBrowser, PumpUntil and PumpPending. The tests expect callbacks to arrive only
 * through the message loop on the browser's thread, and never from inside the library call that
 * caused them. They also check that the library gives up its client reference when the browser
 * ends: HasOneRef confirms the release, and the deleted flags confirm final destruction once the
 * test drops its own references.
 */
#include "cef_browser_test.h"
#include "src/cef_browser_registry.h"

namespace {

typedef BrowserTest CefBrowserLife;

// kArea is both the rectangle asked for and the parent-relative rectangle the first test expects
// back.
const RECT kArea = {0, 31, 400, 300};

TEST_F(CefBrowserLife, AfterCreatedArrivesThroughTheLoopAfterCreateBrowserReturned)
{
    CefRefPtr<RecordingClient> client(new RecordingClient);
    CefWindowInfo info;
    info.SetAsChild(parent(), kArea);
    {
        // The call runs in its own scope with a LibraryCall; the later calledInsideLibrary check
        // expects no callback from within that scope.
        LibraryCall call;
        ASSERT_TRUE(CefBrowserHost::CreateBrowser(info, client, L"", CefBrowserSettings(), NULL));
    }
    EXPECT_EQ("", client->events);  // nothing yet: the program sees "no browser"
    EXPECT_FALSE(client->browser);
    // OnAfterCreated is posted, so only pumping this thread's messages delivers it.
    ASSERT_TRUE(PumpUntil([&] { return client->browser != NULL; }));
    EXPECT_EQ("after", client->events);
    EXPECT_FALSE(client->calledInsideLibrary);
    // Every callback must come on the test's own thread, the one that created the browser.
    EXPECT_TRUE(client->AllOnThread(GetCurrentThreadId()));

    // The window is a visible child of the parent at the rectangle asked for.
    CefRefPtr<CefBrowser> b = client->browser;
    HWND hwnd = b->GetHost()->GetWindowHandle();
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(parent(), GetParent(hwnd));
    EXPECT_TRUE(IsWindowVisible(hwnd));
    DWORD style = (DWORD)GetWindowLongW(hwnd, GWL_STYLE);
    DWORD wanted = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VISIBLE;
    EXPECT_EQ(wanted, style & wanted);
    RECT rc;
    GetWindowRect(hwnd, &rc);
    // Mapping the two corner points from screen to parent client coordinates makes rc comparable
    // with kArea.
    MapWindowPoints(NULL, parent(), reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_TRUE(EqualRect(&rc, &kArea)) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;

    // One object, reached through each of its interfaces.
    EXPECT_TRUE(b->IsSame(b->GetHost()->GetBrowser()));
    EXPECT_TRUE(b->IsSame(b->GetMainFrame()->GetBrowser()));
    EXPECT_TRUE(b->GetMainFrame()->IsMain());
    EXPECT_TRUE(b->GetMainFrame()->IsValid());
    // IsSame with NULL must simply return false.
    EXPECT_FALSE(b->IsSame(NULL));

    // A second browser is another one.
    CefRefPtr<RecordingClient> other(new RecordingClient);
    CefRefPtr<CefBrowser> b2 = OpenBrowser(parent(), RECT{0, 0, 50, 30}, other);
    ASSERT_TRUE(b2);
    EXPECT_FALSE(b->IsSame(b2));
    EXPECT_NE(b->GetIdentifier(), b2->GetIdentifier());
    EXPECT_NE(b->GetHost()->GetWindowHandle(), b2->GetHost()->GetWindowHandle());
    // Opening a second browser must send nothing more to the first client.
    EXPECT_EQ("after", client->events);
}

TEST_F(CefBrowserLife, CloseBrowserCallsOnBeforeCloseOnceAndReleasesTheClient)
{
    bool deleted = false;
    CefRefPtr<RecordingClient> client(new RecordingClient(&deleted));
    CefRefPtr<CefBrowser> b = OpenBrowser(parent(), kArea, client);
    ASSERT_TRUE(b);
    HWND hwnd = b->GetHost()->GetWindowHandle();
    // The browser's reference lifts the count above one; after the close the test expects it back
    // at one.
    EXPECT_FALSE(client->HasOneRef());  // the browser holds the client
    {
        LibraryCall call;
        b->GetHost()->CloseBrowser(true);
        // The second request, even without force, must not add a second doclose or before.
        b->GetHost()->CloseBrowser(false);  // a second request changes nothing
    }
    // Right after the calls only "after" is present, because closing also goes through the message
    // loop.
    EXPECT_EQ("after", client->events);  // closing is posted too
    ASSERT_TRUE(PumpUntil([&] { return client->events.find("before") != std::string::npos; }));
    // Pumping whatever is left ensures no late duplicate slips in before the exact sequence is
    // compared.
    PumpPending();
    EXPECT_EQ("after,doclose,before", client->events);
    EXPECT_FALSE(client->calledInsideLibrary);
    EXPECT_TRUE(client->closedTheSameBrowser);
    EXPECT_TRUE(client->AllOnThread(GetCurrentThreadId()));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(NULL, b->GetHost()->GetWindowHandle());
    EXPECT_FALSE(b->GetMainFrame()->IsValid());
    EXPECT_TRUE(client->HasOneRef());  // released by the library
    // The test's own reference still keeps the client alive; dropping it below must delete it,
    // which shows the library kept no other reference.
    EXPECT_FALSE(deleted);

    // A closed browser takes calls quietly.
    b->GetHost()->CloseBrowser(true);
    // Both the forced close and the load go to a browser that is already closed; the unchanged
    // sequence afterwards shows neither produced a callback.
    b->GetMainFrame()->LoadURL(L"about:blank");
    PumpPending();
    EXPECT_EQ("after,doclose,before", client->events);
    client = NULL;
    EXPECT_TRUE(deleted);
}

TEST_F(CefBrowserLife, DoCloseReturningTrueLeavesTheWindowToTheClient)
{
    CefRefPtr<RecordingClient> client(new RecordingClient);
    client->keepWindowOnClose = true;
    CefRefPtr<CefBrowser> b = OpenBrowser(parent(), kArea, client);
    ASSERT_TRUE(b);
    HWND hwnd = b->GetHost()->GetWindowHandle();
    b->GetHost()->CloseBrowser(false);
    ASSERT_TRUE(PumpUntil([&] { return client->events == "after,doclose"; }));
    PumpPending();
    // The window must survive the close request: after doclose it still exists and the frame stays
    // valid, until the test destroys it itself.
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(b->GetMainFrame()->IsValid());
    // Destroying the window by hand completes the close at once, so "before" appears without any
    // pumping.
    DestroyWindow(hwnd);
    EXPECT_EQ("after,doclose,before", client->events);
    EXPECT_TRUE(client->HasOneRef());
}

TEST_F(CefBrowserLife, DestroyingTheParentClosesTheBrowser)
{
    bool deleted = false;
    CefRefPtr<RecordingClient> client(new RecordingClient(&deleted));
    CefRefPtr<CefBrowser> b = OpenBrowser(parent(), kArea, client);
    ASSERT_TRUE(b);
    // Destroying the parent takes the child browser window with it, and "before" arrives at once
    // with no doclose in between.
    DestroyWindow(parent());
    EXPECT_EQ("after,before", client->events);
    EXPECT_TRUE(client->HasOneRef());
    b = NULL;
    client = NULL;
    EXPECT_TRUE(deleted);
    // No browser may remain counted once the last references are dropped.
    EXPECT_EQ(0, CefLiveBrowserCount());
}

// Closed before the posted OnAfterCreated ran: the client still gets the pair, in order.
TEST_F(CefBrowserLife, ClosedBeforeOnAfterCreatedStillGetsBothCallbacks)
{
    // Each pass creates a browser and ends it before any pumping, way 0 by destroying its parent
    // and way 1 by shutting down.
    const int kWays = 2;
    for (int way = 0; way < kWays; ++way) {
        SCOPED_TRACE(way == 0 ? "parent destroyed" : "shut down");
        // Way 1 shuts the library down, so later passes start it again with default settings.
        if (!CefIsInitialized()) {
            CefSettings settings;
            ASSERT_TRUE(CefInitialize(CefMainArgs(GetModuleHandleW(NULL)), settings, NULL, NULL));
        }
        // The browser gets a parent of its own because way 0 destroys it.
        TestParent own(200, 100);
        CefRefPtr<RecordingClient> client(new RecordingClient);
        CefWindowInfo info;
        info.SetAsChild(own.hwnd(), RECT{0, 0, 200, 100});
        ASSERT_TRUE(CefBrowserHost::CreateBrowser(info, client, L"", CefBrowserSettings()));
        if (way == 0)
            DestroyWindow(own.hwnd());
        else
            CefShutdown();
        // Both callbacks are delivered at once and in order, even though the posted OnAfterCreated
        // never had a chance to run, and no browser is left on the client.
        EXPECT_EQ("after,before", client->events);
        EXPECT_FALSE(client->browser);
        // Pumping afterwards must not deliver the stale posted callback a second time.
        PumpPending();
        EXPECT_EQ("after,before", client->events);
        EXPECT_TRUE(client->HasOneRef());
    }
}

TEST_F(CefBrowserLife, ShutdownClosesOpenBrowsersAndLaterCallsFailCleanly)
{
    bool deleted1 = false, deleted2 = false;
    CefRefPtr<RecordingClient> c1(new RecordingClient(&deleted1)), c2(new RecordingClient(&deleted2));
    CefRefPtr<CefBrowser> b1 = OpenBrowser(parent(), kArea, c1);
    CefRefPtr<CefBrowser> b2 = OpenBrowser(parent(), RECT{0, 0, 100, 30}, c2);
    ASSERT_TRUE(b1 && b2);
    HWND h1 = b1->GetHost()->GetWindowHandle(), h2 = b2->GetHost()->GetWindowHandle();
    // Shutdown closes every open browser before it returns: both clients see "after,before"
    // without pumping, and both windows are gone.
    CefShutdown();
    EXPECT_FALSE(CefIsInitialized());
    EXPECT_EQ("after,before", c1->events);
    EXPECT_EQ("after,before", c2->events);
    EXPECT_FALSE(IsWindow(h1));
    EXPECT_FALSE(IsWindow(h2));
    EXPECT_TRUE(c1->HasOneRef());
    EXPECT_TRUE(c2->HasOneRef());

    // After shutdown: old browsers do nothing, new ones are refused without a callback.
    b1->GetHost()->CloseBrowser(true);
    b1->GetMainFrame()->LoadURL(L"about:blank");
    EXPECT_EQ(NULL, b1->GetHost()->GetWindowHandle());
    CefRefPtr<RecordingClient> late(new RecordingClient);
    CefWindowInfo info;
    info.SetAsChild(parent(), kArea);
    // A create after shutdown returns false, and the checks below expect it to post nothing and
    // keep no reference to the client.
    EXPECT_FALSE(CefBrowserHost::CreateBrowser(info, late, L"", CefBrowserSettings()));
    PumpPending();
    EXPECT_EQ("", late->events);
    EXPECT_TRUE(late->HasOneRef());
    EXPECT_EQ("after,before", c1->events);
    b1 = b2 = NULL;
    c1 = c2 = NULL;
    EXPECT_TRUE(deleted1 && deleted2);
    EXPECT_EQ(0, CefLiveBrowserCount());
    CefShutdown();  // again: harmless
}

// What the preview window does: in its WM_DESTROY it closes the browser, then shuts down.
TEST_F(CefBrowserLife, CloseThenShutdownInTheParentsDestroy)
{
    CefRefPtr<RecordingClient> client(new RecordingClient);
    CefRefPtr<CefBrowser> b = OpenBrowser(parent(), kArea, client);
    ASSERT_TRUE(b);
    // The handler runs in the parent's WM_DESTROY and closes and then shuts down in that order;
    // the expected result is still exactly one "before".
    m_parent->onDestroy = [&] {
        // The handler acts only while the client still has a browser, and it holds its own
        // reference to it through the close and the shutdown.
        if (CefRefPtr<CefBrowser> held = client->browser) {
            held->GetHost()->CloseBrowser(true);
            CefShutdown();
        }
    };
    DestroyWindow(parent());
    PumpPending();
    EXPECT_EQ("after,before", client->events);
    EXPECT_FALSE(CefIsInitialized());
    EXPECT_TRUE(client->HasOneRef());
}

TEST_F(CefBrowserLife, CreateBrowserRefusals)
{
    CefRefPtr<RecordingClient> client(new RecordingClient);
    CefWindowInfo offscreen;
    offscreen.SetAsChild(parent(), kArea);
    // Windowless rendering is refused even with a valid parent.
    offscreen.windowless_rendering_enabled = 1;
    EXPECT_FALSE(CefBrowserHost::CreateBrowser(offscreen, client, L"", CefBrowserSettings()));
    CefWindowInfo orphan;
    orphan.SetAsChild(NULL, kArea);  // a child window needs a parent
    EXPECT_FALSE(CefBrowserHost::CreateBrowser(orphan, client, L"", CefBrowserSettings()));
    // After shutdown even an otherwise valid request is refused.
    CefShutdown();
    CefWindowInfo fine;
    fine.SetAsChild(parent(), kArea);
    EXPECT_FALSE(CefBrowserHost::CreateBrowser(fine, client, L"", CefBrowserSettings()));
    PumpPending();
    // None of the three refusals may call the client or keep a reference to it.
    EXPECT_EQ("", client->events);
    EXPECT_TRUE(client->HasOneRef());
    EXPECT_EQ(0, CefLiveBrowserCount());
    // No client at all is allowed: nobody is called.
    ASSERT_TRUE(CefInitialize(CefMainArgs(GetModuleHandleW(NULL)), CefSettings(), NULL, NULL));
    // The library was started again just above, because after the shutdown any create is refused;
    // PumpPending then runs the posted creation with no client to call.
    EXPECT_TRUE(CefBrowserHost::CreateBrowser(fine, NULL, L"", CefBrowserSettings()));
    PumpPending();
}

// Passed by pointer to the worker thread. It lives on the test's stack, so the test waits for the
// thread to end before going on.
struct CrossThreadCalls
{
    CefRefPtr<CefBrowser> browser;
    CefString url;
};

DWORD WINAPI LoadAndCloseFromAnotherThread(LPVOID param)
{
    CrossThreadCalls* c = static_cast<CrossThreadCalls*>(param);
    // Both calls come from a thread that owns no browser window; the test expects them to be
    // posted to the browser's thread.
    c->browser->GetMainFrame()->LoadURL(c->url);
    c->browser->GetHost()->CloseBrowser(true);
    return 0;
}

// Calls from another thread are posted: the client still hears only on the browser's thread.
TEST_F(CefBrowserLife, CallsFromAnotherThreadCallBackOnTheBrowserThread)
{
    CefRefPtr<RecordingClient> client(new RecordingClient);
    CrossThreadCalls calls;
    calls.browser = OpenBrowser(parent(), kArea, client);
    ASSERT_TRUE(calls.browser);
    calls.url = L"about:blank";
    HANDLE t = CreateThread(NULL, 0, LoadAndCloseFromAnotherThread, &calls, 0, NULL);
    ASSERT_TRUE(t != NULL);
    // Once the thread has ended, both calls have been made, but with no pumping yet only "after"
    // may be seen.
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    EXPECT_EQ("after", client->events);
    ASSERT_TRUE(PumpUntil([&] { return client->events == "after,doclose,before"; }));
    EXPECT_TRUE(client->AllOnThread(GetCurrentThreadId()));
}

// Shared by the test and the worker. The worker sets created once creation has finished or failed,
// and writes thread and closed; the test reads thread and closed only after the worker exits.
struct WorkerBrowser
{
    CefRefPtr<RecordingClient> client;
    HANDLE created;
    DWORD thread;
    bool closed;
};

// A thread with its own window and message loop that hosts a browser until it is closed.
DWORD WINAPI HostBrowserOnWorker(LPVOID param)
{
    WorkerBrowser* w = static_cast<WorkerBrowser*>(param);
    w->thread = GetCurrentThreadId();
    TestParent own(200, 100);
    CefWindowInfo info;
    info.SetAsChild(own.hwnd(), RECT{0, 0, 200, 100});
    if (CefBrowserHost::CreateBrowser(info, w->client, L"", CefBrowserSettings()) &&
        PumpUntil([&] { return w->client->browser != NULL; })) {
        SetEvent(w->created);
        // The worker pumps its own loop until "before" arrives; closed records whether it came
        // before PumpUntil gave up.
        w->closed = PumpUntil([&] { return w->client->events.find("before") != std::string::npos; });
    } else {
        // The event is also set on failure, so the test's infinite wait always ends.
        SetEvent(w->created);
    }
    return 0;
}

TEST_F(CefBrowserLife, ShutdownOnTheUiThreadClosesABrowserOfAnotherThreadThere)
{
    WorkerBrowser w;
    w.client = new RecordingClient;
    // Manual-reset and initially unsignalled, so the single SetEvent releases the wait and the
    // event stays set.
    w.created = CreateEventW(NULL, TRUE, FALSE, NULL);
    w.thread = 0;
    w.closed = false;
    HANDLE t = CreateThread(NULL, 0, HostBrowserOnWorker, &w, 0, NULL);
    ASSERT_TRUE(t != NULL);
    WaitForSingleObject(w.created, INFINITE);
    EXPECT_EQ("after", w.client->events);
    // Shutdown runs on the test thread while the browser lives on the worker, so the close must be
    // carried out on the worker thread, through the worker's pumping.
    CefShutdown();
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    CloseHandle(w.created);
    EXPECT_TRUE(w.closed);
    EXPECT_EQ("after,before", w.client->events);
    // Every callback came on the worker thread, which the next check confirms is not the test
    // thread.
    EXPECT_TRUE(w.client->AllOnThread(w.thread));
    EXPECT_NE(GetCurrentThreadId(), w.thread);
    EXPECT_TRUE(w.client->HasOneRef());
}

} // namespace
