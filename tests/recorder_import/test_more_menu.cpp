// The More menu: its marks, every command of its table, and a choice made with posted keys.
#include "import_fixture.h"
#include "MenuKeys.h"

namespace {

bool Checked(HMENU h, UINT cmd) { return (::GetMenuState(h, cmd, MF_BYCOMMAND) & MF_CHECKED) != 0; }

std::string ItemText(HMENU h, UINT pos)
{
    WCHAR buf[128] = {0};
    ::GetMenuStringW(h, pos, buf, 128, MF_BYPOSITION);
    return U8(buf);
}

}  // namespace

TEST(MoreMenuMarks, RateRadioMarkTable)
{
    const struct { int rate; UINT cmd; } cases[] = {
        {25, ID_RATE_25}, {20, ID_RATE_20}, {15, ID_RATE_15}, {10, ID_RATE_10}, {5, ID_RATE_5},
        {3, ID_RATE_3},   {1, ID_RATE_1},   {7, ID_RATE_20},  {0, ID_RATE_20}, {-25, ID_RATE_20}};
    const int saved = theApp.m_nRate1;
    for (auto& c : cases) {
        EXPECT_EQ(c.cmd, RateCommand(c.rate)) << c.rate;
        theApp.m_nRate1 = c.rate;
        HMENU more = CTovrelDlg::LoadMoreMenu();
        ASSERT_TRUE(more != NULL);
        HMENU rate = ::GetSubMenu(more, 0);
        int marked = 0;
        for (UINT id = ID_RATE_25; id <= ID_RATE_1; id++) {
            MENUITEMINFOW mi = {sizeof(mi), MIIM_FTYPE | MIIM_STATE};
            ::GetMenuItemInfoW(rate, id, FALSE, &mi);
            if (mi.fState & MFS_CHECKED) {
                marked++;
                EXPECT_EQ(c.cmd, id) << c.rate;
                EXPECT_TRUE(mi.fType & MFT_RADIOCHECK);
            }
        }
        EXPECT_EQ(1, marked) << c.rate;
        ::DestroyMenu(more);
    }
    theApp.m_nRate1 = saved;
}

TEST(MoreMenuMarks, ItemsAndCheckMarks)
{
    theApp.m_bTopWnd = 1;
    theApp.m_bLossless = 0;
    theApp.m_bAero = 0;
    HMENU more = CTovrelDlg::LoadMoreMenu();
    ASSERT_TRUE(more != NULL);
    EXPECT_EQ("录制频率", ItemText(more, 0));
    EXPECT_EQ("GIF动图转WebP", ItemText(more, 1));
    EXPECT_EQ("25帧/秒", ItemText(::GetSubMenu(more, 0), 0));
    EXPECT_EQ("来自剪贴板", ItemText(::GetSubMenu(more, 1), 1));
    EXPECT_EQ(11, ::GetMenuItemCount(more));
    EXPECT_TRUE(Checked(more, ID_TOPMOST));
    EXPECT_FALSE(Checked(more, ID_LOSSLESS));
    EXPECT_TRUE(Checked(more, ID_AERO_OFF));  // marked while transparency is off
    // the commands without items carry no marks anywhere
    EXPECT_EQ((UINT)-1, ::GetMenuState(more, ID_LAST10, MF_BYCOMMAND));
    ::DestroyMenu(more);
    theApp.m_bTopWnd = 1 - 1;
    theApp.m_bLossless = 1;
    theApp.m_bAero = 1;
    more = CTovrelDlg::LoadMoreMenu();
    EXPECT_FALSE(Checked(more, ID_TOPMOST));
    EXPECT_TRUE(Checked(more, ID_LOSSLESS));
    EXPECT_FALSE(Checked(more, ID_AERO_OFF));
    ::DestroyMenu(more);
}

TEST_F(ImportTest, CommandEffectsTable)
{
    struct Case {
        UINT cmd;
        std::function<void()> before;
        std::function<bool()> after;
    };
    auto scale = [](float f) { return [f] { return theApp.m_fOutputScale == f; }; };
    auto mouse = [](int m) { return [m] { return theApp.m_nMouse == m; }; };
    auto rate = [](int r) { return [r] { return theApp.m_nRate1 == r; }; };
    auto none = [] {};
    const Case cases[] = {
        {ID_RATE_25, none, rate(25)}, {ID_RATE_20, none, rate(20)}, {ID_RATE_15, none, rate(15)},
        {ID_RATE_10, none, rate(10)}, {ID_RATE_5, none, rate(5)},   {ID_RATE_3, none, rate(3)},
        {ID_RATE_1, none, rate(1)},
        {ID_SCALE_100, none, scale(1.0f)}, {ID_SCALE_90, none, scale(0.9f)}, {ID_SCALE_80, none, scale(0.8f)},
        {ID_SCALE_70, none, scale(0.7f)},  {ID_SCALE_60, none, scale(0.6f)}, {ID_SCALE_50, none, scale(0.5f)},
        {ID_SCALE_40, none, scale(0.4f)},  {ID_SCALE_30, none, scale(0.3f)}, {ID_SCALE_20, none, scale(0.2f)},
        {ID_SCALE_10, none, scale(0.1f)},
        {ID_MOUSE_NONE, none, mouse(0)}, {ID_MOUSE_CURSOR, none, mouse(1)}, {ID_MOUSE_MAGENTA, none, mouse(2)},
        {ID_MOUSE_CYAN, none, mouse(3)}, {ID_MOUSE_YELLOW, none, mouse(4)},
        {ID_LAST10, [] { theApp.m_bLast10 = 0; }, [] { return theApp.m_bLast10 == 1; }},
        {ID_LAST10, none, [] { return theApp.m_bLast10 == 0; }},
        {ID_AERO_OFF, [] { theApp.m_bAero = 1; }, [] { return theApp.m_bAero == 0; }},
        {ID_LOSSLESS, [] { theApp.m_bLossless = 0; }, [] { return theApp.m_bLossless == 1; }},
        {ID_WHITE_BK, [] { theApp.m_bWhiteBk = 1; }, [] { return theApp.m_bWhiteBk == 0; }},
        {ID_OUTPUT_OPTION, [] { theApp.m_nOutputOption = 0; }, [] { return theApp.m_nOutputOption == 1; }},
        {ID_OUTPUT_OPTION, [] { theApp.m_nOutputOption = 5; }, [] { return theApp.m_nOutputOption == 0; }},
    };
    for (const Case& c : cases) {
        theApp.m_nRate1 = 99;
        theApp.m_fOutputScale = 9.0f;
        theApp.m_nMouse = 9;
        c.before();
        m_dlg->OnMoreCommand(c.cmd);
        EXPECT_TRUE(c.after()) << c.cmd;
    }
    // Nothing else moves: a rate command leaves scale and cursor mode.
    theApp.m_fOutputScale = 0.7f;
    theApp.m_nMouse = 2;
    m_dlg->OnMoreCommand(ID_RATE_5);
    EXPECT_FLOAT_EQ(0.7f, theApp.m_fOutputScale);
    EXPECT_EQ(2, theApp.m_nMouse);
    // Unknown commands change nothing and open nothing.
    CDialogAnswerer answer(IDCANCEL);
    m_dlg->OnMoreCommand(12345);
    EXPECT_EQ(0, answer.Count());
}

// The watermark commands open their dialogs; the LAN transfer first asks for a font file, and
// a cancelled choice sends nothing.
TEST_F(ImportTest, DialogCommandsOpenTheirDialogs)
{
    CDialogAnswerer answer(IDCANCEL);
    for (UINT cmd : {ID_IMAGE_WATERMARK, ID_TEXT_WATERMARK, ID_LAN_TRANSFER}) m_dlg->OnMoreCommand(cmd);
    ASSERT_EQ(3, answer.Count());
    EXPECT_EQ("自定义水印设置", answer.Dialogs()[0].title);
    EXPECT_EQ("自定义水印设置", answer.Dialogs()[1].title);
    EXPECT_NE("扫描二维码", answer.Dialogs()[2].title);
}

TEST_F(ImportTest, TopmostCommandTogglesTheSetting)
{
    theApp.m_bTopWnd = 0;
    m_dlg->OnMoreCommand(ID_TOPMOST);
    EXPECT_EQ(1, theApp.m_bTopWnd);
    m_dlg->OnMoreCommand(ID_TOPMOST);
    EXPECT_EQ(0, theApp.m_bTopWnd);
    EXPECT_FALSE(m_dlg->GetExStyle() & WS_EX_TOPMOST);
}

// The menu opens under the button; keys posted to it choose "录制频率" > "5帧/秒".
TEST_F(ImportTest, MenuChoiceWithPostedKeys)
{
    theApp.m_nRate1 = 20;
    std::atomic<bool> done(false);
    RECT menu = {0, 0, 0, 0};
    auto keys = PressMenuKeys({VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, m_dlg->m_hWnd,
                                     done, &menu);
    m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_MORE, BN_CLICKED), 0);
    PumpUntil([&] { return done.load(); }, 10000);
    keys->Join();
    EXPECT_EQ(5, theApp.m_nRate1);
    CRect btn;
    m_dlg->m_btnMore.GetWindowRect(&btn);
    EXPECT_NEAR(btn.bottom, menu.top, 2);
    EXPECT_NEAR(btn.left, menu.left, 2);
}
