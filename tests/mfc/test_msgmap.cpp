/*
 * Exercises message map dispatch on CWnd-derived windows made by CreateTop. CTestWnd counts or
 * records each mapped message; CDerivedWnd maps WM_TEST_PING again to show the derived map is
 * searched before the base one; CReflectingButton handles its own BN_CLICKED by reflection, and
 * its return value decides whether the parent's ON_BN_CLICKED entry runs as well. Further tests
 * cover permanent versus temporary handle wrappers and a window object that deletes itself in
 * PostNcDestroy.
 */
#include "win_gtest.h"
#include <afxwin.h>

namespace {

const UINT WM_TEST_PING = WM_APP + 1;
// The control id of the child button, matched by the parent's ON_BN_CLICKED entry.
const UINT ID_CHILD = 50;

// A control that handles its own click; with bPassOn its parent runs too.
class CReflectingButton : public CWnd {
public:
    int m_nClicks = 0;
    BOOL m_bPassOn = FALSE;
    int m_nPreSubclass = 0;
protected:
    void PreSubclassWindow() override { m_nPreSubclass++; }
    // Returning TRUE keeps the click at the control; returning FALSE, with m_bPassOn, lets the
    // parent's handler run too.
    BOOL OnClicked() { m_nClicks++; return !m_bPassOn; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingButton, CWnd)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class CTestWnd : public CWnd {
public:
    int m_nPings = 0;
    WPARAM m_lastW = 0;
    int m_nChildClicks = 0;
    int m_nCommands = 0;
    int m_nCreates = 0;
    int m_nSizes = 0;
    CPoint m_ptLast;
    // Counts destructor runs across all instances, so a test can check that a self-deleting window
    // was deleted exactly once.
    static int s_nDeleted;
    BOOL m_bDeleteOnDestroy = FALSE;
    ~CTestWnd() override { s_nDeleted++; }
protected:
    // Returns twice lParam so the caller can see the handler's result came back through
    // SendMessage: 42 gives 84.
    LRESULT OnPing(WPARAM w, LPARAM l) { m_nPings++; m_lastW = w; return l * 2; }
    void OnChildClicked() { m_nChildClicks++; }
    void OnMenuCommand() { m_nCommands++; }
    // A counted WM_CREATE shows the object was attached to its handle before that message arrived.
    int OnCreate(LPCREATESTRUCT cs) { m_nCreates++; return CWnd::OnCreate(cs); }
    void OnSize(UINT t, int cx, int cy) { m_nSizes++; CWnd::OnSize(t, cx, cy); }
    void OnLButtonDown(UINT, CPoint pt) { m_ptLast = pt; }
    // Deletes only when asked; the stack objects of the other tests leave it off.
    void PostNcDestroy() override { if (m_bDeleteOnDestroy) delete this; }
    DECLARE_MESSAGE_MAP()
};
int CTestWnd::s_nDeleted = 0;

BEGIN_MESSAGE_MAP(CTestWnd, CWnd)
    ON_MESSAGE(WM_TEST_PING, OnPing)
    ON_BN_CLICKED(ID_CHILD, OnChildClicked)
    ON_COMMAND(40001, OnMenuCommand)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class CDerivedWnd : public CTestWnd {
public:
    int m_nDerivedPings = 0;
protected:
    // Overrides the base entry: the most derived map wins.
    LRESULT OnPing(WPARAM, LPARAM) { m_nDerivedPings++; return 7; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedWnd, CTestWnd)
    ON_MESSAGE(WM_TEST_PING, OnPing)
END_MESSAGE_MAP()

BOOL CreateTop(CWnd& w)
{
    // A top-level window with a class from AfxRegisterWndClass, no parent and no menu.
    return w.CreateEx(0, AfxRegisterWndClass(0), L"test", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150, NULL, NULL);
}

TEST(MessageMap, CreateAttachesBeforeFirstMessage)
{
    CTestWnd w;
    ASSERT_TRUE(CreateTop(w));
    EXPECT_EQ(1, w.m_nCreates);
    EXPECT_EQ(&w, CWnd::FromHandlePermanent(w.m_hWnd));
    EXPECT_EQ(84, w.SendMessage(WM_TEST_PING, 5, 42));
    EXPECT_EQ(1, w.m_nPings);
    EXPECT_EQ(5u, w.m_lastW);
    // The low word -3 is read as a signed x, so the handler's CPoint gets -3, not 65533.
    w.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-3, 12));
    EXPECT_EQ(-3, w.m_ptLast.x);
    EXPECT_EQ(12, w.m_ptLast.y);
    w.SendMessage(WM_COMMAND, MAKEWPARAM(40001, 0), 0);
    EXPECT_EQ(1, w.m_nCommands);
    HWND h = w.m_hWnd;
    w.DestroyWindow();
    EXPECT_EQ(NULL, w.m_hWnd);
    // After DestroyWindow the permanent map no longer ties the old handle to the object.
    EXPECT_EQ(NULL, CWnd::FromHandlePermanent(h));
}

TEST(MessageMap, DerivedEntryWins)
{
    CDerivedWnd w;
    ASSERT_TRUE(CreateTop(w));
    EXPECT_EQ(7, w.SendMessage(WM_TEST_PING, 0, 1));
    EXPECT_EQ(1, w.m_nDerivedPings);
    EXPECT_EQ(0, w.m_nPings);
    // The command id, absent from the derived map, is still found in the base map.
    w.SendMessage(WM_COMMAND, MAKEWPARAM(40001, 0), 0);  // base entries still reached
    EXPECT_EQ(1, w.m_nCommands);
    w.DestroyWindow();
}

TEST(MessageMap, ReflectionAndParentNotification)
{
    CTestWnd parent;
    ASSERT_TRUE(CreateTop(parent));
    HWND hBtn = ::CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent.m_hWnd,
                                  (HMENU)(UINT_PTR)ID_CHILD, NULL, NULL);
    ASSERT_TRUE(hBtn != NULL);
    // An unsubclassed child: the parent's entry handles the click.
    ::SendMessageW(hBtn, BM_CLICK, 0, 0);
    // Without subclassing, the click reaches the parent only as WM_COMMAND, matched by its
    // ON_BN_CLICKED entry.
    EXPECT_EQ(1, parent.m_nChildClicks);

    CReflectingButton btn;
    // Subclassing calls PreSubclassWindow once and routes the button's messages, including
    // reflected notifications, through btn's map.
    ASSERT_TRUE(btn.SubclassWindow(hBtn));
    EXPECT_EQ(1, btn.m_nPreSubclass);
    ::SendMessageW(hBtn, BM_CLICK, 0, 0);
    EXPECT_EQ(1, btn.m_nClicks);
    EXPECT_EQ(1, parent.m_nChildClicks);  // the control took it

    btn.m_bPassOn = TRUE;  // _EX handler returning FALSE: the parent runs too
    ::SendMessageW(hBtn, BM_CLICK, 0, 0);
    EXPECT_EQ(2, btn.m_nClicks);
    EXPECT_EQ(2, parent.m_nChildClicks);
    parent.DestroyWindow();
    // Destroying the parent destroyed the child as well, detaching btn.
    EXPECT_EQ(NULL, btn.m_hWnd);  // the child saw its own WM_NCDESTROY
}

TEST(MessageMap, ObjectDeletingItselfInPostNcDestroy)
{
    int before = CTestWnd::s_nDeleted;
    CTestWnd* p = new CTestWnd;
    p->m_bDeleteOnDestroy = TRUE;
    ASSERT_TRUE(CreateTop(*p));
    HWND h = p->m_hWnd;
    // Destroyed from inside its own message dispatch.
    ::PostMessageW(h, WM_CLOSE, 0, 0);
    MSG msg;
    while (::IsWindow(h) && ::GetMessageW(&msg, NULL, 0, 0)) ::DispatchMessageW(&msg);
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(before + 1, CTestWnd::s_nDeleted);
    EXPECT_EQ(NULL, CWnd::FromHandlePermanent(h));
}

TEST(MessageMap, TemporaryWrappersAreNotPermanent)
{
    HWND h = ::CreateWindowExW(0, L"STATIC", L"s", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    // FromHandle wraps an unattached handle in a temporary object, returning the same one again
    // until AfxDeleteTempObjects frees it.
    CWnd* tmp = CWnd::FromHandle(h);
    ASSERT_TRUE(tmp != NULL);
    EXPECT_EQ(h, tmp->m_hWnd);
    EXPECT_EQ(tmp, CWnd::FromHandle(h));
    EXPECT_EQ(NULL, CWnd::FromHandlePermanent(h));
    // tmp is not used after this; only the raw handle is destroyed.
    AfxDeleteTempObjects();
    ::DestroyWindow(h);
}

}  // namespace
