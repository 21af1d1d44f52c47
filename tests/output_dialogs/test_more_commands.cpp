#include "win_gtest.h"
#include "dialog_script.h"
#include "DialogAnswerer.h"
#include "TovrelApp.h"
#include "TovrelDlg.h"

namespace {

// The More menu's handler opens the three dialogs (their commands come back from the menu).
TEST(MoreCommands, OpenTextSizeAboutAndVersionPage)
{
    CTovrelDlg* main = new CTovrelDlg;
    theApp.m_pMainWnd = main;
    theApp.m_nExpandFont = 2;
    struct { UINT cmd; int button; const char* title; } cases[] = {
        {32966, IDCANCEL, "调节界面文字大小"},
        {32792, IDOK, "关于"},
        {32965, IDCANCEL, "检测新版本"},
    };
    for (auto& c : cases) {
        CDialogAnswerer answer(c.button);
        main->OnMoreCommand(c.cmd);
        ASSERT_EQ(1, answer.Count()) << c.cmd;
        EXPECT_EQ(c.title, answer.Dialogs()[0].title) << c.cmd;
    }
    EXPECT_EQ(2, theApp.m_nExpandFont);  // Esc stored nothing
    theApp.m_pMainWnd = NULL;
    delete main;
    theApp.m_nExpandFont = 1;
}

}  // namespace
