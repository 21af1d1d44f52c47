// Clicks: the link button posts its message to the parent, the hyperlink opens its URL
// (through the test seams) and explains a failure in a message box.
#include "link_fixture.h"
#include "DialogAnswerer.h"

namespace {

// A press on the control, as the mouse gives it: the static reports STN_CLICKED to its parent.
void Press(CWnd& link)
{
    // Both messages are sent synchronously at client (2,2), which lies inside every control these
    // tests create.
    link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    link.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// Messages of one number waiting for a window, taken from the queue.
std::vector<MSG> TakePosted(HWND hWnd, UINT nMsg)
{
    std::vector<MSG> found;
    MSG msg;
    while (::PeekMessageW(&msg, hWnd, nMsg, nMsg, PM_REMOVE)) found.push_back(msg);
    return found;
}

}  // namespace

TEST(LinkButtonClick, PostsTheClickMessageToTheParent)
{
    CLinkHost host;
    TestLinkButton button;
    ASSERT_TRUE(host.AddStatic(button, L"Save as", SS_LEFT, CRect(10, 10, 300, 60)));
    // The click message is checked through the exposed member before the press.
    button.SetClickMessage(UM_SAVE_AS);
    EXPECT_EQ((UINT)UM_SAVE_AS, button.m_nClickMessage);
    Press(button);
    // The post goes to the parent, with wParam and lParam both 0. The button's own queue stays
    // empty, and clicking does not mark it visited.
    std::vector<MSG> posted = TakePosted(host.m_wnd.m_hWnd, UM_SAVE_AS);
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(0u, posted[0].wParam);
    EXPECT_EQ(0, posted[0].lParam);
    EXPECT_FALSE(button.GetVisited());
    EXPECT_TRUE(TakePosted(button.m_hWnd, UM_SAVE_AS).empty());
}

TEST(LinkButtonClick, EachClickPostsOnce)
{
    CLinkHost host;
    TestLinkButton button;
    ASSERT_TRUE(host.AddStatic(button, L"Save as", SS_LEFT, CRect(10, 10, 300, 60)));
    button.SetClickMessage(WM_APP + 5);
    Press(button);
    Press(button);
    // Two presses give two separate posts, with nothing merged in the queue.
    EXPECT_EQ(2u, TakePosted(host.m_wnd.m_hWnd, WM_APP + 5).size());
}

TEST(HyperLinkClick, SuccessOpensTheUrlAndMarksVisited)
{
    CLinkHost host;
    TestHyperLink link;
    link.SetURL(L"http://example.com/support");
    ASSERT_TRUE(host.AddStatic(link, L"Support", SS_LEFT, CRect(10, 10, 300, 60)));
    // The hover is started first, so the test can see that a click ends it.
    link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    // Shell result 42 means success, with no run result needed. The URL opens with SW_SHOW.
    CUrlSeams seams(42, 0);
    CDialogAnswerer answerer(IDOK);
    Press(link);
    ASSERT_EQ(1u, CUrlSeams::s_shell.size());
    EXPECT_EQ("http://example.com/support", CUrlSeams::s_shell[0].url);
    EXPECT_EQ(SW_SHOW, CUrlSeams::s_shell[0].show);
    EXPECT_TRUE(CUrlSeams::s_run.empty());
    EXPECT_TRUE(link.GetVisited());
    EXPECT_FALSE(link.m_bOver);
    EXPECT_EQ(0, answerer.Count());
}

TEST(HyperLinkClick, FailureExplainsItselfAndStaysUnvisited)
{
    CLinkHost host;
    TestHyperLink link;
    link.SetURL(L"http://example.com/");
    ASSERT_TRUE(host.AddStatic(link, L"Site", SS_LEFT, CRect(10, 10, 300, 60)));
    // The overridden root is empty, so the fallback finds no handler and the shell's error is
    // reported.
    CTestClassesRoot classes;  // no handler for ".htm": no fallback
    CUrlSeams seams(SE_ERR_NOASSOC, 0);
    CDialogAnswerer answerer(IDOK);
    Press(link);
    EXPECT_EQ(1u, CUrlSeams::s_shell.size());
    EXPECT_TRUE(CUrlSeams::s_run.empty());
    EXPECT_FALSE(link.GetVisited());
    ASSERT_EQ(1, answerer.Count());
    // SE_ERR_NOASSOC is code 31, whose text shows in the box. The link stays unvisited.
    EXPECT_EQ("Unable to open hyperlink:\n\nThere is no application associated\nwith the given filename extension.",
              answerer.Dialogs()[0].text);
}

TEST(HyperLinkClick, FallbackSuccessCountsAsVisited)
{
    CLinkHost host;
    TestHyperLink link;
    link.SetURL(L"http://example.com/");
    ASSERT_TRUE(host.AddStatic(link, L"Site", SS_LEFT, CRect(10, 10, 300, 60)));
    CTestClassesRoot classes;
    ASSERT_TRUE(classes.SetHtmlHandler(L"\"C:\\Browser\\web.exe\" \"%1\""));
    // The shell fails with 2, the registered handler runs, and its result 33 counts as success.
    CUrlSeams seams(ERROR_FILE_NOT_FOUND, 33);
    CDialogAnswerer answerer(IDOK);
    Press(link);
    ASSERT_EQ(1u, CUrlSeams::s_run.size());
    EXPECT_EQ(SW_SHOW, CUrlSeams::s_run[0].show);
    EXPECT_TRUE(link.GetVisited());
    EXPECT_EQ(0, answerer.Count());
}

TEST(HyperLinkTooltip, AboutBoxSwitchesItOffWithoutLosingTheTool)
{
    CLinkHost host;
    TestHyperLink link;
    ASSERT_TRUE(host.AddStatic(link, L"www.example.com", SS_LEFT, CRect(10, 10, 300, 60)));
    link.SetURL(L"http://www.example.com/");
    link.SetColors(RGB(0, 0, 255), RGB(0, 0, 255), RGB(0, 0, 255));
    // Deactivating keeps the tool, so its text is still the URL.
    link.ActivateTooltip(FALSE);
    CString tip;
    link.m_tipCtrl.GetText(tip, &link, 1);
    EXPECT_EQ("http://www.example.com/", U8(tip));
    // Mouse messages still pass through the tooltip without being eaten.
    MSG msg = {link.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2)};
    // FALSE means the message is left for normal dispatch.
    EXPECT_FALSE(link.PreTranslateMessage(&msg));
}
