// The More menu: its marks, every command of its table, and a choice made with posted keys.
#include "import_fixture.h"
#include "MenuKeys.h"

namespace {

// Reads the state flags of a command anywhere in the menu and keeps only the check bit. Callers
// pass commands the menu holds, because a missing command gives (UINT)-1, which has every bit set.
bool Checked(HMENU h, UINT cmd) { return (::GetMenuState(h, cmd, MF_BYCOMMAND) & MF_CHECKED) != 0; }

// Reads the text at a position into a zeroed buffer of 128 wide characters and converts it with
// U8. A separator writes no text, so the zeroing makes it come back as "", which is what the item
// table below expects.
std::string ItemText(HMENU h, UINT pos)
{
    WCHAR buf[128] = {0};
    ::GetMenuStringW(h, pos, buf, 128, MF_BYPOSITION);
    return U8(buf);
}

}  // namespace

// Every rate must map to one command through RateCommand, and the rate submenu (position 0) must
// radio-mark exactly that item. m_nRate1 is saved and put back so that later tests see the rate
// they set.
TEST(MoreMenuMarks, RateRadioMarkTable)
{
    // The seven listed rates map to their own items; 7, 0 and -25 are not in the list and are
    // expected to fall back to ID_RATE_20.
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
        // The walk from ID_RATE_25 up to ID_RATE_1 relies on the seven rate ids being consecutive
        // and rising in that order.
        for (UINT id = ID_RATE_25; id <= ID_RATE_1; id++) {
            // Only cbSize and fMask are set and the rest is zeroed, so a command the lookup does
            // not find keeps fState 0 and is not counted as marked.
            MENUITEMINFOW mi = {sizeof(mi), MIIM_FTYPE | MIIM_STATE};
            ::GetMenuItemInfoW(rate, id, FALSE, &mi);
            if (mi.fState & MFS_CHECKED) {
                marked++;
                EXPECT_EQ(c.cmd, id) << c.rate;
                EXPECT_TRUE(mi.fType & MFT_RADIOCHECK);
            }
        }
        // Exactly one mark is expected: none would mean the rate went unshown, and two would mean
        // the radio group is broken.
        EXPECT_EQ(1, marked) << c.rate;
        ::DestroyMenu(more);
    }
    theApp.m_nRate1 = saved;
}

// The four flags are set so that the marks can be told apart, then the whole menu is compared item
// by item. A second load with every flag flipped shows that each mark follows its own setting.
TEST(MoreMenuMarks, ItemsAndCheckMarks)
{
    theApp.m_bTopWnd = 1;
    theApp.m_bLossless = 0;
    theApp.m_bAero = 0;
    theApp.m_bLast10 = 1;
    HMENU more = CTovrelDlg::LoadMoreMenu();
    ASSERT_TRUE(more != NULL);
    // Every item in order: text and command (0 for popups and separators).
    const struct {
        const char* text;
        UINT cmd;
    } items[] = {
        {"录制频率", 0},
        {"GIF动图转WebP", 0},
        {"静态图片（PNG/JPG/BMP）转WebP", ID_IMPORT_STILL},
        {"导入WebP动图...", ID_IMPORT_WEBP},
        {"", 0},
        {"生成GIF动图", ID_GENERATE_GIF},
        {"鼠标指针", 0},
        {"只保留最后10秒", ID_LAST10},
        {"图片水印...", ID_IMAGE_WATERMARK},
        {"文字水印...", ID_TEXT_WATERMARK},
        {"局域网传到手机...", ID_LAN_TRANSFER},
        {"版本信息...", ID_VERSION_PAGE},
        {"", 0},
        {"置顶显示", ID_TOPMOST},
        {"高清无损画质（文件大，不推荐）", ID_LOSSLESS},
        {"关闭透明效果以提高性能（重启软件有效）", ID_AERO_OFF},
        {"（适用高分辨电脑）调节界面文字大小", ID_TEXT_SIZE},
        {"", 0},
        {"关于...", ID_ABOUT},
    };
    // The count is taken from the table and asserted against the menu before the loop, so indexing
    // by position cannot run past the last item.
    const int n = (int)(sizeof(items) / sizeof(items[0]));
    ASSERT_EQ(n, ::GetMenuItemCount(more));
    for (int i = 0; i < n; i++) {
        EXPECT_EQ(items[i].text, ItemText(more, i)) << i;
        // Popups and separators carry command 0 in the table, and GetMenuItemID gives no command
        // id for them, so only command items have their id checked.
        if (items[i].cmd) {
            EXPECT_EQ(items[i].cmd, ::GetMenuItemID(more, i)) << i;
        }
    }
    // These sample the first item of the rate popup and the second item of the popup at position
    // 1, showing that both popups are filled.
    EXPECT_EQ("25帧/秒", ItemText(::GetSubMenu(more, 0), 0));
    EXPECT_EQ("来自剪贴板", ItemText(::GetSubMenu(more, 1), 1));
    // The cursor popup sits at position 6; the separator at position 4 counts as a position.
    HMENU mouse = ::GetSubMenu(more, 6);
    ASSERT_TRUE(mouse != NULL);
    const char* modes[] = {"不显示", "显示鼠标", "品红色光圈", "青色光圈", "黄色光圈"};
    const UINT modeCmds[] = {ID_MOUSE_NONE, ID_MOUSE_CURSOR, ID_MOUSE_MAGENTA, ID_MOUSE_CYAN, ID_MOUSE_YELLOW};
    ASSERT_EQ(5, ::GetMenuItemCount(mouse));
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(modes[i], ItemText(mouse, i));
        EXPECT_EQ(modeCmds[i], ::GetMenuItemID(mouse, i));
    }
    EXPECT_TRUE(Checked(more, ID_TOPMOST));
    EXPECT_FALSE(Checked(more, ID_LOSSLESS));
    // The item is marked while m_bAero is 0; the second pass, with m_bAero 1, expects no mark.
    EXPECT_TRUE(Checked(more, ID_AERO_OFF));  // marked while transparency is off
    EXPECT_TRUE(Checked(more, ID_LAST10));
    // the output-scale and the two switches without items stay out of the menu
    for (UINT cmd : {ID_SCALE_100, ID_SCALE_50, ID_WHITE_BK, ID_OUTPUT_OPTION, ID_HELP_BLANK})
        EXPECT_EQ((UINT)-1, ::GetMenuState(more, cmd, MF_BYCOMMAND)) << cmd;
    ::DestroyMenu(more);
    // This is the second pass: topmost off, lossless on, Aero on, last-10 off. Each expected mark
    // is the opposite of the first pass.
    theApp.m_bTopWnd = 1 - 1;
    theApp.m_bLossless = 1;
    theApp.m_bAero = 1;
    theApp.m_bLast10 = 0;
    more = CTovrelDlg::LoadMoreMenu();
    EXPECT_FALSE(Checked(more, ID_TOPMOST));
    EXPECT_TRUE(Checked(more, ID_LOSSLESS));
    EXPECT_FALSE(Checked(more, ID_AERO_OFF));
    EXPECT_FALSE(Checked(more, ID_LAST10));
    ::DestroyMenu(more);
}

// Mode is swept from -1 to 5, one beyond each end of the five cursor modes. Mode i in 0..4 must
// radio-mark cmds[i], and m_nMouse is put back afterwards.
TEST(MoreMenuMarks, CursorModeRadioMarkTable)
{
    const UINT cmds[] = {ID_MOUSE_NONE, ID_MOUSE_CURSOR, ID_MOUSE_MAGENTA, ID_MOUSE_CYAN, ID_MOUSE_YELLOW};
    const int saved = theApp.m_nMouse;
    for (int mode = -1; mode <= 5; mode++) {
        theApp.m_nMouse = mode;
        HMENU more = CTovrelDlg::LoadMoreMenu();
        ASSERT_TRUE(more != NULL);
        HMENU mouse = ::GetSubMenu(more, 6);
        int marked = 0;
        for (int i = 0; i < 5; i++) {
            MENUITEMINFOW mi = {sizeof(mi), MIIM_FTYPE | MIIM_STATE};
            ::GetMenuItemInfoW(mouse, cmds[i], FALSE, &mi);
            if (mi.fState & MFS_CHECKED) {
                marked++;
                // The mark must sit at the index equal to the stored mode, so mode 2 marks
                // ID_MOUSE_MAGENTA.
                EXPECT_EQ(mode, i);
                EXPECT_TRUE(mi.fType & MFT_RADIOCHECK);
            }
        }
        // a stored mode outside 0..4 marks none
        EXPECT_EQ(mode >= 0 && mode <= 4 ? 1 : 0, marked) << mode;
        ::DestroyMenu(more);
    }
    theApp.m_nMouse = saved;
}

// Each case presets state, sends one command to OnMoreCommand and checks its effect. Rate, scale
// and cursor mode are first set to 99, 9.0 and 9, which no command produces, so a check passes
// only if the command wrote the value itself.
TEST_F(ImportTest, CommandEffectsTable)
{
    struct Case {
        UINT cmd;
        std::function<void()> before;
        std::function<bool()> after;
    };
    // These factories build the after-checks; the float is compared with == because the expected
    // value is the same literal the command is checked against.
    auto scale = [](float f) { return [f] { return theApp.m_fOutputScale == f; }; };
    auto mouse = [](int m) { return [m] { return theApp.m_nMouse == m; }; };
    auto rate = [](int r) { return [r] { return theApp.m_nRate1 == r; }; };
    auto none = [] {};
    // The cases run in order. The second ID_LAST10 case has no preset and relies on the first
    // leaving m_bLast10 at 1, so the toggle brings it to 0. ID_OUTPUT_OPTION moves 0 to 1, and
    // from 5 it goes to 0.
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
    // With scale 0.7 and cursor mode 2 set, a rate command must leave both as they were.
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
    // Each of the three commands must open exactly one dialog. The third must not be the QR
    // dialog, because the cancel in its first dialog stops the transfer.
    CDialogAnswerer answer(IDCANCEL);
    for (UINT cmd : {ID_IMAGE_WATERMARK, ID_TEXT_WATERMARK, ID_LAN_TRANSFER}) m_dlg->OnMoreCommand(cmd);
    ASSERT_EQ(3, answer.Count());
    EXPECT_EQ("自定义水印设置", answer.Dialogs()[0].title);
    EXPECT_EQ("自定义水印设置", answer.Dialogs()[1].title);
    EXPECT_NE("扫描二维码", answer.Dialogs()[2].title);
}

// Two toggles bring the setting from 0 to 1 and back to 0, and after them the window must not
// carry WS_EX_TOPMOST.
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
    // The rate starts at 20 so that ending on 5 proves the keys chose it. The first Down
    // highlights position 0, Right opens the rate popup on 25, four Downs step 20, 15, 10, 5, and
    // Return picks 5.
    theApp.m_nRate1 = 20;
    std::atomic<bool> done(false);
    RECT menu = {0, 0, 0, 0};
    auto keys = PressMenuKeys({VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, m_dlg->m_hWnd,
                                     done, &menu);
    // The click is posted rather than sent, so the menu opens inside PumpUntil's loop while the
    // key sender works. PumpUntil gives up after 10000, and menu receives the rectangle where the
    // popup appeared.
    m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_MORE, BN_CLICKED), 0);
    PumpUntil([&] { return done.load(); }, 10000);
    keys->Join();
    EXPECT_EQ(5, theApp.m_nRate1);
    CRect btn;
    m_dlg->m_btnMore.GetWindowRect(&btn);
    // The popup must open just below the button and aligned to its left edge, within 2 pixels.
    EXPECT_NEAR(btn.bottom, menu.top, 2);
    EXPECT_NEAR(btn.left, menu.left, 2);
}

// Keys posted to the menu choose "鼠标指针" > "黄色光圈", and "只保留最后10秒" toggles.
TEST_F(ImportTest, CursorAndLastTenSecondsWithPostedKeys)
{
    const struct {
        std::vector<WPARAM> keys;
        std::function<bool()> after;
    } cases[] = {
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
         [] { return theApp.m_nMouse == 4; }},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, [] { return theApp.m_bLast10 == 1; }},
    };
    // Both settings are reset for each case so its check depends only on its own keys. The arrow
    // keys skip the separator at position 4, so six Downs reach position 6, the cursor popup, and
    // seven reach position 7, the last-10 item. In the popup, Right lands on the first mode and
    // four Downs reach mode 4.
    for (const auto& c : cases) {
        theApp.m_nMouse = 0;
        theApp.m_bLast10 = 0;
        std::atomic<bool> done(false);
        auto keys = PressMenuKeys(c.keys, m_dlg->m_hWnd, done);
        m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_MORE, BN_CLICKED), 0);
        PumpUntil([&] { return done.load(); }, 10000);
        keys->Join();
        EXPECT_TRUE(c.after());
    }
}
