#include "list_test_util.h"
#include "MsgHook.h"

namespace {

typedef std::vector<WPARAM> Ends;

// An owner with an editor (an edit holding one child) and a sibling field, plus a
// separate top-level window that lies outside every editor.
class MsgHookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, CMsgHook::s_nRefCount);
        ASSERT_TRUE(m_editor.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 40), &m_owner, 100));
        ASSERT_TRUE(m_inner.Create(L"", WS_CHILD | WS_VISIBLE, CRect(2, 2, 40, 20), &m_editor, 101));
        ASSERT_TRUE(m_sibling.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 60, 200, 90), &m_owner, 102));
        PumpMessages();
    }
    void TearDown() override
    {
        m_sibling.DestroyWindow();
        m_editor.DestroyWindow();
        PumpAndIdle();
    }
    MsgHookTest() : m_owner(Host(0)), m_other(Host(1)) {}
    CTestHost& m_owner;
    CTestHost& m_other;
    CEdit m_editor, m_sibling;
    CStatic m_inner;
};

TEST_F(MsgHookTest, EnterCommitsAndEscapeCancelsForTheEditorAndItsChildren)
{
    CMsgHook hook;
    ASSERT_TRUE(hook.Attach(m_editor, m_owner, NULL));
    struct Case { HWND hWnd; WPARAM key; Ends expected; } cases[] = {
        {m_editor, VK_RETURN, {1}},
        {m_editor, VK_ESCAPE, {0}},
        {m_inner, VK_RETURN, {1}},
        {m_inner, VK_ESCAPE, {0}},
        {m_sibling, VK_RETURN, {}},
        {m_owner, VK_ESCAPE, {}},
        {m_editor, 'A', {}},
    };
    for (const Case& c : cases) {
        m_owner.m_endEdits.clear();
        ::SendMessageW(c.hWnd, WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(c.expected, m_owner.m_endEdits) << "window " << c.hWnd << " key " << c.key;
    }
    EXPECT_TRUE(hook.Detach());
}

TEST_F(MsgHookTest, TheNotifyWindowReceivesInsteadOfTheOwner)
{
    CMsgHook hook;
    ASSERT_TRUE(hook.Attach(m_editor, m_owner, m_other));
    ::SendMessageW(m_editor, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(Ends({0}), m_other.m_endEdits);
    EXPECT_TRUE(m_owner.m_endEdits.empty());
}

// Posted input, as real keys and clicks arrive: Enter and Esc for the editor end the edit and are
// used up (no window gets them), other keys pass; a click outside commits and still arrives.
TEST_F(MsgHookTest, PostedInputEndsTheEdit)
{
    CMsgHook hook;
    ASSERT_TRUE(hook.Attach(m_editor, m_owner, NULL));
    struct Case { const char* name; HWND hWnd; UINT msg; WPARAM w; Ends expected; bool arrives; } cases[] = {
        {"Enter", m_editor, WM_KEYDOWN, VK_RETURN, {1}, false},
        {"Esc in a child", m_inner, WM_KEYDOWN, VK_ESCAPE, {0}, false},
        {"a letter", m_editor, WM_KEYDOWN, 'A', {}, true},
        {"Esc elsewhere", m_sibling, WM_KEYDOWN, VK_ESCAPE, {}, true},
        {"a click elsewhere", m_other, WM_LBUTTONDOWN, MK_LBUTTON, {1}, true},
        {"a click inside", m_editor, WM_LBUTTONDOWN, MK_LBUTTON, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_owner.m_endEdits.clear();
        ::PostMessageW(c.hWnd, c.msg, c.w, 0);
        bool arrived = false;
        MSG msg;
        while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.hwnd == c.hWnd && msg.message == c.msg) arrived = true;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        EXPECT_EQ(c.expected, m_owner.m_endEdits);
        EXPECT_EQ(c.arrives, arrived);
    }
    EXPECT_TRUE(hook.Detach());
}

TEST_F(MsgHookTest, FocusMovingToAChildKeepsTheEditAndElsewhereCommits)
{
    m_editor.SetFocus();
    CMsgHook hook;
    ASSERT_TRUE(hook.Attach(m_editor, m_owner, NULL));
    m_inner.SetFocus();
    EXPECT_TRUE(m_owner.m_endEdits.empty());
    m_sibling.SetFocus();  // the child loses the focus to a window outside the editor
    EXPECT_EQ(Ends({1}), m_owner.m_endEdits);

    m_owner.m_endEdits.clear();
    m_editor.SetFocus();
    m_other.SetFocus();  // another top-level window
    EXPECT_EQ(Ends({1}), m_owner.m_endEdits);

    m_owner.m_endEdits.clear();
    m_editor.SetFocus();
    ::SetFocus(NULL);
    EXPECT_EQ(Ends({1}), m_owner.m_endEdits);
}

TEST_F(MsgHookTest, ClicksScrollsAndWheelOutsideCommitInsideNot)
{
    CMsgHook hook;
    ASSERT_TRUE(hook.Attach(m_editor, m_owner, NULL));
    const UINT outsideMessages[] = {WM_HSCROLL, WM_VSCROLL, WM_MENUSELECT, WM_LBUTTONDOWN,
                                    WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_MOUSEWHEEL};
    for (UINT m : outsideMessages) {
        m_owner.m_endEdits.clear();
        ::SendMessageW(m_other, m, 0, 0);
        EXPECT_EQ(Ends({1}), m_owner.m_endEdits) << "message " << m << " outside";
    }
    // A click on a field beside the editor.
    m_owner.m_endEdits.clear();
    ::SendMessageW(m_sibling, WM_LBUTTONDOWN, 0, 0);
    ::ReleaseCapture();
    EXPECT_EQ(Ends({1}), m_owner.m_endEdits);
    // Inside the editor (its child; the wheel is left out, a child hands it to its parents).
    const UINT insideMessages[] = {WM_HSCROLL, WM_VSCROLL, WM_MENUSELECT, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    for (UINT m : insideMessages) {
        m_owner.m_endEdits.clear();
        ::SendMessageW(m_inner, m, 0, 0);
        EXPECT_TRUE(m_owner.m_endEdits.empty()) << "message " << m << " inside";
    }
    // Other messages end nothing.
    m_owner.m_endEdits.clear();
    ::SendMessageW(m_other, WM_MOUSEMOVE, 0, 0);
    ::SendMessageW(m_other, WM_LBUTTONUP, 0, 0);
    EXPECT_TRUE(m_owner.m_endEdits.empty());
}

TEST_F(MsgHookTest, DropDownFlagKeepsTheEditUntilClosed)
{
    CMsgHook hook;
    ASSERT_TRUE(hook.Attach(m_editor, m_owner, NULL));
    m_editor.SetFocus();
    // A combo-box editor tells its parent about its list.
    ::SendMessageW(m_owner, WM_COMMAND, MAKEWPARAM(100, CBN_DROPDOWN), (LPARAM)m_editor.m_hWnd);
    EXPECT_TRUE(hook.m_bDropped);
    m_sibling.SetFocus();
    ::SendMessageW(m_other, WM_LBUTTONDOWN, 0, 0);
    EXPECT_TRUE(m_owner.m_endEdits.empty());
    ::SendMessageW(m_owner, WM_COMMAND, MAKEWPARAM(100, CBN_CLOSEUP), (LPARAM)m_editor.m_hWnd);
    EXPECT_FALSE(hook.m_bDropped);
    ::SendMessageW(m_other, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(Ends({1}), m_owner.m_endEdits);

    // A date picker's calendar, through WM_NOTIFY; a child of the editor counts as the editor.
    NMHDR nm = {m_inner.m_hWnd, 101, (UINT)DTN_DROPDOWN};
    ::SendMessageW(m_owner, WM_NOTIFY, 101, (LPARAM)&nm);
    EXPECT_TRUE(hook.m_bDropped);
    nm.code = (UINT)DTN_CLOSEUP;
    ::SendMessageW(m_owner, WM_NOTIFY, 101, (LPARAM)&nm);
    EXPECT_FALSE(hook.m_bDropped);
    // Another control's drop-down is not the editor's.
    ::SendMessageW(m_owner, WM_COMMAND, MAKEWPARAM(102, CBN_DROPDOWN), (LPARAM)m_sibling.m_hWnd);
    EXPECT_FALSE(hook.m_bDropped);
}

TEST_F(MsgHookTest, AnOpenComboListKeepsTheEdit)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 100, 200, 300), &m_owner, 103));
    combo.AddString(L"one");
    combo.AddString(L"two");
    CMsgHook hook;
    ASSERT_TRUE(hook.Attach(combo, m_owner, NULL));
    combo.ShowDropDown(TRUE);
    ASSERT_TRUE(combo.GetDroppedState());
    EXPECT_TRUE(hook.m_bDropped);  // the combo box sent CBN_DROPDOWN
    // Even without the flag, a list that is open keeps the edit.
    hook.m_bDropped = FALSE;
    ::SendMessageW(m_other, WM_LBUTTONDOWN, 0, 0);
    EXPECT_TRUE(m_owner.m_endEdits.empty());
    hook.m_bDropped = TRUE;
    combo.ShowDropDown(FALSE);
    EXPECT_FALSE(hook.m_bDropped);  // CBN_CLOSEUP
    ::SendMessageW(m_other, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(Ends({1}), m_owner.m_endEdits);
}

TEST_F(MsgHookTest, DestroyedEditorIsUnregistered)
{
    CEdit temp;
    ASSERT_TRUE(temp.Create(WS_CHILD | WS_VISIBLE, CRect(0, 100, 50, 120), &m_owner, 104));
    CMsgHook hook;
    ASSERT_TRUE(hook.Attach(temp, m_owner, NULL));
    EXPECT_EQ(1, CMsgHook::s_map.GetCount());
    temp.DestroyWindow();
    EXPECT_EQ(0, CMsgHook::s_map.GetCount());
    EXPECT_EQ(NULL, hook.m_hWndEditor);
    EXPECT_FALSE(hook.Detach());
}

TEST_F(MsgHookTest, AttachNeedsTwoWindowsAndLeavesTheOldRegistration)
{
    CMsgHook hook;
    ASSERT_TRUE(hook.Attach(m_editor, m_owner, NULL));
    EXPECT_FALSE(hook.Attach(NULL, m_owner, NULL));
    EXPECT_FALSE(hook.Attach(m_sibling, (HWND)(UINT_PTR)0x7ff0, NULL));
    EXPECT_EQ(m_editor.m_hWnd, hook.m_hWndEditor);
    ::SendMessageW(m_editor, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(Ends({1}), m_owner.m_endEdits);

    // A new registration replaces the old one of the same object.
    ASSERT_TRUE(hook.Attach(m_sibling, m_owner, NULL));
    EXPECT_EQ(1, CMsgHook::s_map.GetCount());
    m_owner.m_endEdits.clear();
    ::SendMessageW(m_editor, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(m_owner.m_endEdits.empty());
    EXPECT_TRUE(hook.Detach());
    EXPECT_FALSE(hook.Detach());
}

TEST_F(MsgHookTest, AnotherObjectTakingTheEditorLeavesTheFirstUnregistered)
{
    CMsgHook a, b;
    ASSERT_TRUE(a.Attach(m_editor, m_owner, NULL));
    ASSERT_TRUE(b.Attach(m_editor, m_other, NULL));
    ::SendMessageW(m_editor, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(m_owner.m_endEdits.empty());
    EXPECT_EQ(Ends({1}), m_other.m_endEdits);
    EXPECT_FALSE(a.Detach());  // must not remove b's entry
    EXPECT_EQ(1, CMsgHook::s_map.GetCount());
    EXPECT_TRUE(b.Detach());
}

TEST_F(MsgHookTest, ObjectsShareOneHookRemovedWithTheLast)
{
    EXPECT_EQ(NULL, CMsgHook::s_hHook);
    {
        CMsgHook a;
        // None before an editor is attached: every message of the thread would pass through it.
        EXPECT_EQ(NULL, CMsgHook::s_hHook);
        EXPECT_EQ(NULL, CMsgHook::s_hInputHook);
        ASSERT_TRUE(a.Attach(m_editor, m_owner, NULL));
        HHOOK h = CMsgHook::s_hHook;
        ASSERT_NE((HHOOK)NULL, h);
        ASSERT_NE((HHOOK)NULL, CMsgHook::s_hInputHook);
        {
            CMsgHook b;
            EXPECT_EQ(h, CMsgHook::s_hHook);
            EXPECT_EQ(2, CMsgHook::s_nRefCount);
            ASSERT_TRUE(b.Attach(m_sibling, m_other, NULL));
            // A click outside both editors ends both edits.
            CStatic outside;
            ASSERT_TRUE(outside.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_other, 105));
            ::SendMessageW(outside, WM_LBUTTONDOWN, 0, 0);
            EXPECT_EQ(Ends({1}), m_owner.m_endEdits);
            EXPECT_EQ(Ends({1}), m_other.m_endEdits);
        }
        EXPECT_EQ(h, CMsgHook::s_hHook);
        EXPECT_EQ(1, CMsgHook::s_nRefCount);
        EXPECT_EQ(1, CMsgHook::s_map.GetCount());  // b unregistered itself
        m_owner.m_endEdits.clear();
        ::SendMessageW(m_editor, WM_KEYDOWN, VK_ESCAPE, 0);
        EXPECT_EQ(Ends({0}), m_owner.m_endEdits);
    }
    EXPECT_EQ(NULL, CMsgHook::s_hHook);
    EXPECT_EQ(0, CMsgHook::s_nRefCount);
    EXPECT_EQ(0, CMsgHook::s_map.GetCount());
}

TEST_F(MsgHookTest, AnOwnerEndingOtherEditsDuringAClickIsSafe)
{
    // Each owner, when told, detaches both objects: after the first message nothing is
    // registered, and the second object must not be told any more.
    CMsgHook a, b;
    ASSERT_TRUE(a.Attach(m_editor, m_owner, NULL));
    ASSERT_TRUE(b.Attach(m_sibling, m_other, NULL));
    m_owner.m_detachOnEnd = {&a, &b};
    m_other.m_detachOnEnd = {&a, &b};
    CStatic outside;
    ASSERT_TRUE(outside.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_other, 105));
    ::SendMessageW(outside, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(1u, m_owner.m_endEdits.size() + m_other.m_endEdits.size());
    EXPECT_EQ(0, CMsgHook::s_map.GetCount());
    m_owner.m_detachOnEnd.clear();
    m_other.m_detachOnEnd.clear();
}

}  // namespace
