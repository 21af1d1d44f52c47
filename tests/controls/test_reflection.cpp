// Message reflection as the owner-drawn controls use it: notifications go back to the
// sending control (found by its window handle); the _EX forms let the parent run too.
#include "controls_test_util.h"

namespace {

// A notification code mapped by the plain ON_NOTIFY_REFLECT entry and by the parent's ON_NOTIFY
// entry below.
const UINT NM_TEST_CUSTOM = 0x0123;

// Records each reflected handler call. Its result values (5 and 9) differ from the parent's 3, so
// a test can tell from the send's result which handler wrote it last.
class CNotifyingCtrl : public CWnd {
public:
    int m_nClicks = 0, m_nCustom = 0, m_nCtlColor = 0;
    BOOL m_bPassOn = FALSE;
    HBRUSH m_hBrush = NULL;
protected:
    // Under ON_NOTIFY_REFLECT_EX, returning TRUE ends the routing at the control; returning FALSE,
    // as when m_bPassOn is set, lets the parent's ON_NOTIFY entry run too.
    BOOL OnClickEx(NMHDR*, LRESULT* pResult)
    {
        m_nClicks++;
        *pResult = 5;
        return !m_bPassOn;
    }
    void OnCustom(NMHDR*, LRESULT* pResult)
    {
        m_nCustom++;
        *pResult = 9;
    }
    // Reached through ON_WM_CTLCOLOR_REFLECT; the brush it returns becomes the parent's answer to
    // the colour message.
    HBRUSH CtlColor(CDC*, UINT)
    {
        m_nCtlColor++;
        return m_hBrush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifyingCtrl, CWnd)
    ON_NOTIFY_REFLECT_EX(NM_CLICK, OnClickEx)
    ON_NOTIFY_REFLECT(NM_TEST_CUSTOM, OnCustom)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CNotifyParent : public CWnd {
public:
    int m_nClicks = 0, m_nCustom = 0;
protected:
    // Parent entries for control id 7; they run only when reflection does not consume the
    // notification.
    void OnClick(NMHDR*, LRESULT* pResult)
    {
        m_nClicks++;
        *pResult = 3;
    }
    void OnCustom(NMHDR*, LRESULT*) { m_nCustom++; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifyParent, CWnd)
    ON_NOTIFY(NM_CLICK, 7, OnClick)
    ON_NOTIFY(NM_TEST_CUSTOM, 7, OnCustom)
END_MESSAGE_MAP()

class Reflection : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"p", WS_POPUP, 0, 0, 200, 100, NULL, NULL));
        ASSERT_TRUE(ctrl.CreateEx(0, AfxRegisterWndClass(0), L"c", WS_CHILD, 0, 0, 50, 20, parent.m_hWnd,
                                  (HMENU)(UINT_PTR)7));
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        AfxDeleteTempObjects();
    }
    // Sends WM_NOTIFY to the parent as a child would. The sender is looked up from nm.hwndFrom, so
    // the handle and the id can be set independently.
    LRESULT Notify(UINT code, HWND from, UINT_PTR id = 7)
    {
        NMHDR nm;
        nm.hwndFrom = from;
        nm.idFrom = id;
        nm.code = code;
        return ::SendMessageW(parent.m_hWnd, WM_NOTIFY, id, (LPARAM)&nm);
    }
    CNotifyParent parent;
    CNotifyingCtrl ctrl;
};

TEST_F(Reflection, NotifyExHandledByTheControl)
{
    EXPECT_EQ(5, Notify(NM_CLICK, ctrl.m_hWnd));
    EXPECT_EQ(1, ctrl.m_nClicks);
    EXPECT_EQ(0, parent.m_nClicks);
}

TEST_F(Reflection, NotifyExReturningFalseLetsTheParentRun)
{
    ctrl.m_bPassOn = TRUE;
    // The control writes 5 and passes on, then the parent's handler runs and overwrites the result
    // with 3.
    EXPECT_EQ(3, Notify(NM_CLICK, ctrl.m_hWnd));
    EXPECT_EQ(1, ctrl.m_nClicks);
    EXPECT_EQ(1, parent.m_nClicks);
}

TEST_F(Reflection, PlainNotifyReflectStopsAtTheControl)
{
    EXPECT_EQ(9, Notify(NM_TEST_CUSTOM, ctrl.m_hWnd));
    EXPECT_EQ(1, ctrl.m_nCustom);
    EXPECT_EQ(0, parent.m_nCustom);
}

TEST_F(Reflection, NotifyGoesToTheSenderByItsHandleNotItsId)
{
    // Same id, but the sender is a window without an object: the parent's entry runs.
    HWND other = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, parent.m_hWnd, (HMENU)(UINT_PTR)7, NULL, NULL);
    EXPECT_EQ(3, Notify(NM_CLICK, other));
    EXPECT_EQ(0, ctrl.m_nClicks);
    EXPECT_EQ(1, parent.m_nClicks);
}

TEST_F(Reflection, CtlColorReflectsToTheControl)
{
    ctrl.m_hBrush = (HBRUSH)::GetStockObject(GRAY_BRUSH);
    HDC hdc = ::GetDC(ctrl.m_hWnd);
    // WM_CTLCOLORSTATIC carries the control's handle in lParam. The parent reflects it, and the
    // send returns the control's grey stock brush.
    EXPECT_EQ((LRESULT)ctrl.m_hBrush, ::SendMessageW(parent.m_hWnd, WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)ctrl.m_hWnd));
    EXPECT_EQ(1, ctrl.m_nCtlColor);
    ::ReleaseDC(ctrl.m_hWnd, hdc);
}

}  // namespace
