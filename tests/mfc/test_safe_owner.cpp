#include "win_gtest.h"
#include <afxwin.h>

namespace {
CWnd* MakePopup(CWnd* pOwner, LPCWSTR name)
{
    CWnd* w = new CWnd;
    w->CreateEx(0, AfxRegisterWndClass(0), name, WS_POPUP | WS_VISIBLE | WS_CAPTION, 50, 50, 200, 120,
                pOwner ? pOwner->m_hWnd : NULL, NULL);
    return w;
}
void Destroy(CWnd* w)
{
    w->DestroyWindow();
    delete w;
}
}  // namespace

// With no parent, dialogs and message boxes are owned by the main window's last active popup.
TEST(SafeOwner, NoParentGivesTheMainWindowsLastActivePopup)
{
    CWinApp* pApp = AfxGetApp();
    ASSERT_NE(nullptr, pApp);
    CWnd* pMain = MakePopup(NULL, L"main");
    CWnd* pOldMain = pApp->m_pMainWnd;
    pApp->m_pMainWnd = pMain;
    ::SetActiveWindow(pMain->m_hWnd);
    EXPECT_EQ(pMain->m_hWnd, AfxGetSafeOwner(NULL));

    CWnd* pEditor = MakePopup(pMain, L"editor");
    ::SetActiveWindow(pEditor->m_hWnd);
    HWND hTop = NULL;
    EXPECT_EQ(pEditor->m_hWnd, AfxGetSafeOwner(NULL, &hTop));
    EXPECT_EQ(pMain->m_hWnd, hTop);
    // a parent given is used as it is
    EXPECT_EQ(pMain->m_hWnd, AfxGetSafeOwner(pMain));

    Destroy(pEditor);
    pApp->m_pMainWnd = pOldMain;
    Destroy(pMain);
}
