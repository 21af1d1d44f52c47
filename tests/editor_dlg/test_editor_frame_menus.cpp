// The editor's frame operations on the whole list: reverse, quarter turns, flip and mirror.
#include "editor_fixture.h"
#include "Pump.h"
#include "TovrelApp.h"
#include "MenuKeys.h"
#include "DialogAnswerer.h"
#include "Caption.h"
#include "MemoryBudget.h"

namespace {

// A frame whose pixel (x, y from the top) is a colour of its own, so turns can be checked.
CxFrame* CoordFrame(CxFrameArray& frames, int w, int h, DWORD flags, int delay)
{
    // The frame is added to frames, which then holds it, and the new frame is also returned.
    CxFrame* f = new CxFrame;
    f->image = new CxImage;
    f->image->Create(w, h, 24);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) f->image->SetPixelColor(x, h - 1 - y, RGB(x % 256, y % 256, (x * 7 + y) % 256));
    f->image->SetFlags(flags, false);
    f->delay = delay;
    frames.Add(f);
    return f;
}

// The caption "One" at (3, 4) over frames 1 to 3.
CAPTION* CaptionOne()
{
    CAPTION* caption = new CAPTION;
    caption->nStartFrame = 1;
    caption->nEndFrame = 3;
    caption->x = 3;
    caption->y = 4;
    caption->SetText(L"One");
    return caption;
}

bool SameBits(const CxImage* a, const CxImage* b)
{
    // Only the width and height are compared; both images are assumed to have the same depth.
    if (a->GetWidth() != b->GetWidth() || a->GetHeight() != b->GetHeight()) return false;
    // GetEffWidth is the padded row length, so the padding bytes of every row are compared too.
    return memcmp(a->GetBits(0), b->GetBits(0), (size_t)a->GetEffWidth() * a->GetHeight()) == 0;
}

}  // namespace

TEST_F(EditorTest, ReverseExchangesRecordsAndKeepsTheCurrentPicture)
{
    CxFrame* f[5];
    // The frame at index 1 is the only one with its include mark cleared, and the delays run 10 to
    // 14 so each record can be traced.
    for (int i = 0; i < 5; i++) f[i] = CoordFrame(Frames(), 8, 6, i == 1 ? 0 : 1, 10 + i);
    Open();
    // The current frame is counted from 1: with 5 frames, frame 2 becomes 5 + 1 - 2 = 4 after
    // reversing.
    m_pEditor->m_nCurFrame = 2;
    // One slide is selected beforehand, and reversing must clear every selection.
    m_pEditor->m_pFrameStrip->m_slides[0]->m_bSelected = 1;
    ASSERT_TRUE(m_pEditor->ReverseFrames());
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(f[4 - i], Frames()[i]) << i;
        EXPECT_EQ(Frames()[i], m_pEditor->m_pFrameStrip->m_slides[i]->m_pFrame) << i;
        EXPECT_EQ(0, m_pEditor->m_pFrameStrip->m_slides[i]->m_bSelected) << i;
    }
    EXPECT_EQ(4, m_pEditor->m_nCurFrame);
    // Index 3 now holds the former second frame, with its delay of 11 and its cleared mark.
    EXPECT_EQ(11, Frames()[3]->delay);
    EXPECT_EQ(0u, Frames()[3]->image->GetFlags());  // marks stay with their pictures
}

TEST_F(EditorTest, ReverseOfOneFrameDoesNothing)
{
    CxFrame* only = CoordFrame(Frames(), 8, 6, 1, 10);
    Open();
    m_pEditor->m_nCurFrame = 1;
    EXPECT_FALSE(m_pEditor->ReverseFrames());
    EXPECT_EQ(only, Frames()[0]);
    EXPECT_EQ(1, m_pEditor->m_nCurFrame);
}

TEST_F(EditorTest, RotateLeftThenRightGivesTheFramesBack)
{
    // At this output scale the width knob is expected at 120, half of the turned width of 240.
    theApp.m_fOutputScale = 0.5f;
    CoordFrame(Frames(), 320, 240, 1, 10);
    CoordFrame(Frames(), 320, 240, 0, 10);
    CxImage before0(*Frames()[0]->image), before1(*Frames()[1]->image);
    // The capture rect is offset and the cursor mode is nonzero, so the turn's reset of the rect
    // and mode is visible.
    m_pMain->m_gifThread.SetCaptureRect(5, 5, 325, 245, 3);
    Open();
    ASSERT_TRUE(m_pEditor->RotateFrames(TRUE));
    EXPECT_EQ(240u, Frames()[0]->image->GetWidth());
    EXPECT_EQ(320u, Frames()[1]->image->GetHeight());
    EXPECT_EQ(CRect(0, 0, 240, 320), CRect(m_pMain->m_gifThread.m_rcCapture));
    EXPECT_EQ(0, m_pMain->m_gifThread.m_nCursorMode);
    EXPECT_EQ(50, m_pEditor->m_knobWidth.GetRangeMin());
    EXPECT_EQ(240, m_pEditor->m_knobWidth.GetRangeMax());
    EXPECT_EQ(120, m_pEditor->m_knobWidth.GetPos());
    // the top-right corner is now at the top-left
    EXPECT_EQ(RGB(319 % 256, 0, (319 * 7) % 256), [&] {
        // After the left turn the image is 240 by 320, so kit row 319 is the top row and (0, 319)
        // is the top-left pixel.
        RGBQUAD c = Frames()[0]->image->GetPixelColor(0, 319);
        return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
    }());
    ASSERT_TRUE(m_pEditor->RotateFrames(FALSE));
    // A right turn after the left one gives back every byte, and the include marks stay where they
    // were.
    EXPECT_TRUE(SameBits(&before0, Frames()[0]->image));
    EXPECT_TRUE(SameBits(&before1, Frames()[1]->image));
    EXPECT_EQ(1u, Frames()[0]->image->GetFlags());
    EXPECT_EQ(0u, Frames()[1]->image->GetFlags());
    EXPECT_EQ(CRect(0, 0, 320, 240), CRect(m_pMain->m_gifThread.m_rcCapture));
}

// A turn that cannot be made for every frame changes none of them: refused at once when the
// memory budget has no room for it, turned back when a frame fails part way (the second one,
// one row of 4000 pixels, whose turned picture of four bytes a row passes the allocation limit
// that its own picture fits). It says so; the captions, the knob and the output size stay.
TEST_F(EditorTest, ATurnThatFailsLeavesEveryFrameAsItWas)
{
    std::vector<CxImage> before;
    for (CSize sz : {CSize(40, 30), CSize(4000, 1), CSize(40, 30)})
        before.emplace_back(*CoordFrame(Frames(), sz.cx, sz.cy, 1, 10)->image);
    m_pMain->m_gifThread.SetCaptureRect(0, 0, 40, 30, 0);
    CAPTION* caption = CaptionOne();
    AddCaption(caption);
    Open();
    // The knob's position and maximum are taken before any failed turn so they can be compared
    // afterwards.
    const int knob = m_pEditor->m_knobWidth.GetPos(), knobMax = m_pEditor->m_knobWidth.GetRangeMax();
    const struct {
        const char* name;
        uint64_t budget, allocationLimit;  // 0: none
        std::vector<UINT> cmds;
    } cases[] = {
        {"no room in the budget", 1, 0, {ID_FRAMES_ROTATE_LEFT}},
        {"the second frame fails", 0, 14000, {ID_FRAMES_ROTATE_LEFT, ID_FRAMES_ROTATE_RIGHT}},
    };
    for (const auto& c : cases) {
        for (UINT cmd : c.cmds) {
            SCOPED_TRACE(std::string(c.name) + (cmd == ID_FRAMES_ROTATE_LEFT ? ", left" : ", right"));
            CDialogAnswerer answer(IDOK);
            {
                CBudgetCap budget(c.budget);
                CAllocationLimit limit(c.allocationLimit);
                EXPECT_FALSE(m_pEditor->OnFrameOperation(cmd));
            }
            for (size_t i = 0; i < before.size(); i++)
                EXPECT_TRUE(SameBits(&before[i], Frames()[(int)i]->image)) << "frame " << i + 1;
            // Each refused or undone turn shows exactly one message, which the answerer accepts.
            ASSERT_EQ(1, answer.Count());
            const std::string& text = answer.Dialogs()[0].text;
            // The message must begin with this text, not merely contain it.
            EXPECT_EQ(0u, text.find("旋转需要约")) << text;
            EXPECT_NE(std::string::npos, text.find("帧没有改变")) << text;
            EXPECT_EQ(CPoint(3, 4), CPoint(caption->x, caption->y));
            EXPECT_EQ(CRect(0, 0, 40, 30), CRect(m_pMain->m_gifThread.m_rcCapture));
            EXPECT_EQ(knob, m_pEditor->m_knobWidth.GetPos());
            EXPECT_EQ(knobMax, m_pEditor->m_knobWidth.GetRangeMax());
        }
    }
    // With room again the same turn is made.
    ASSERT_TRUE(m_pEditor->RotateFrames(TRUE));
    EXPECT_EQ(30u, Frames()[0]->image->GetWidth());
    EXPECT_EQ(4000u, Frames()[1]->image->GetHeight());
    EXPECT_EQ(CRect(0, 0, 30, 40), CRect(m_pMain->m_gifThread.m_rcCapture));
}

// A turn whose turn back fails as well (the memory runs out after the second frame's turn, for
// good) leaves two frames turned and one not: the message says that, not that the frames did
// not change; the output size follows the first frame, the captions stay where they were.
TEST_F(EditorTest, ATurnLeftHalfWaySaysSo)
{
    for (int i = 0; i < 3; i++) CoordFrame(Frames(), 40, 30, 1, 10);
    m_pMain->m_gifThread.SetCaptureRect(0, 0, 40, 30, 0);
    CAPTION* caption = CaptionOne();
    AddCaption(caption);
    Open();
    CDialogAnswerer answer(IDOK);
    {
        CBlocksLeft left(3);  // the block kept aside, the first two turned pictures
        EXPECT_FALSE(m_pEditor->OnFrameOperation(ID_FRAMES_ROTATE_LEFT));
    }
    // The first two frames are turned and the third keeps its 40 by 30 size.
    EXPECT_EQ(CSize(30, 40), CSize(Frames()[0]->image->GetWidth(), Frames()[0]->image->GetHeight()));
    EXPECT_EQ(CSize(30, 40), CSize(Frames()[1]->image->GetWidth(), Frames()[1]->image->GetHeight()));
    EXPECT_EQ(CSize(40, 30), CSize(Frames()[2]->image->GetWidth(), Frames()[2]->image->GetHeight()));
    ASSERT_EQ(1, answer.Count());
    const std::string& text = answer.Dialogs()[0].text;
    EXPECT_EQ(std::string::npos, text.find("帧没有改变")) << text;
    EXPECT_NE(std::string::npos, text.find("有2帧已经转过")) << text;
    EXPECT_NE(std::string::npos, text.find("第一个是第1帧")) << text;
    EXPECT_NE(std::string::npos, text.find("不一致")) << text;
    // The capture rect and the knob's maximum follow the turned first frame (30 wide), while the
    // caption is not moved.
    EXPECT_EQ(CRect(0, 0, 30, 40), CRect(m_pMain->m_gifThread.m_rcCapture));
    EXPECT_EQ(30, m_pEditor->m_knobWidth.GetRangeMax());
    EXPECT_EQ(CPoint(3, 4), CPoint(caption->x, caption->y));
}

TEST_F(EditorTest, FlipAndMirrorTwiceGiveTheFramesBack)
{
    CoordFrame(Frames(), 7, 5, 1, 10);
    CoordFrame(Frames(), 7, 5, 0, 10);
    CxImage before(*Frames()[0]->image);
    // Flips keep the size, so this offset rect and cursor mode must stay as set.
    m_pMain->m_gifThread.SetCaptureRect(1, 2, 8, 7, 1);
    Open();
    for (BOOL mirror : {FALSE, TRUE}) {
        ASSERT_TRUE(m_pEditor->FlipFrames(mirror));
        // Every pixel of a 7 by 5 CoordFrame has its own colour, so one flip always changes the
        // bits.
        EXPECT_FALSE(SameBits(&before, Frames()[0]->image));
        ASSERT_TRUE(m_pEditor->FlipFrames(mirror));
        EXPECT_TRUE(SameBits(&before, Frames()[0]->image));
        // The excluded second frame keeps its cleared mark through both flips.
        EXPECT_EQ(0u, Frames()[1]->image->GetFlags());
    }
    EXPECT_EQ(CRect(1, 2, 8, 7), CRect(m_pMain->m_gifThread.m_rcCapture));
    EXPECT_EQ(1, m_pMain->m_gifThread.m_nCursorMode);
}

// Each turn of the reverse menu, sent by its command id and chosen by its place in the menu:
// the frame's pixels land where that turn puts them, and the item says so.
TEST_F(EditorTest, EachTurnPutsThePixelsWhereItsItemSays)
{
    const int w = 7, h = 5;
    const struct {
        UINT cmd;
        int place;  // 0-based in the menu
        const WCHAR* text;
        int nw, nh;  // size after the turn
        // sx and sy are counted from the top. For the left turn the image becomes 5 by 7, and its
        // pixel (1, 0) comes from source (6, 1).
        int sx, sy;  // source pixel of the turned frame's pixel (1, 0)
    } turns[] = {
        {ID_FRAMES_ROTATE_LEFT, 1, L"左旋 90 度", h, w, w - 1, 1},
        {ID_FRAMES_ROTATE_RIGHT, 2, L"右旋 90 度", h, w, 0, h - 2},
        {ID_FRAMES_FLIP, 3, L"上下翻转", w, h, 1, h - 1},
        {ID_FRAMES_MIRROR, 4, L"左右翻转", w, h, w - 2, 0},
    };
    auto expectTurned = [&](const char* how, const CxImage& before, const auto& t) {
        CxImage* img = Frames()[0]->image;
        ASSERT_EQ(t.nw, (int)img->GetWidth()) << how << " " << t.cmd;
        ASSERT_EQ(t.nh, (int)img->GetHeight()) << how << " " << t.cmd;
        // Top-counted row 0 of the turned image is kit row nh-1, and the source's top-counted sy
        // is converted to kit row h-1-sy.
        RGBQUAD got = img->GetPixelColor(1, t.nh - 1), want = before.GetPixelColor(t.sx, h - 1 - t.sy);
        EXPECT_EQ(RGB(want.rgbRed, want.rgbGreen, want.rgbBlue), RGB(got.rgbRed, got.rgbGreen, got.rgbBlue))
            << how << " " << t.cmd;
    };
    HMENU bar = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_FRAME_REVERSE_MENU));
    ASSERT_NE((HMENU)NULL, bar);
    HMENU popup = ::GetSubMenu(bar, 0);
    for (const auto& t : turns) {
        WCHAR text[64] = {0};
        ::GetMenuStringW(popup, t.place, text, 64, MF_BYPOSITION);
        EXPECT_EQ(U8(t.text), U8(text)) << t.cmd;
        EXPECT_EQ(t.cmd, ::GetMenuItemID(popup, t.place));
    }
    ::DestroyMenu(bar);

    CoordFrame(Frames(), w, h, 1, 10);
    Open();
    for (const auto& t : turns) {
        const CxImage before(*Frames()[0]->image);
        ASSERT_TRUE(m_pEditor->OnFrameOperation(t.cmd));
        expectTurned("by id", before, t);
        // back to the start, then the same turn chosen in the menu
        Frames()[0]->image->Copy(before);
        // place + 1 presses of Down reach the item at that place, because one press already lands
        // on item 0.
        std::vector<WPARAM> keys(t.place + 1, VK_DOWN);
        keys.push_back(VK_RETURN);
        std::atomic<bool> done(false);
        auto walk = PressMenuKeys(keys, m_pEditor->m_hWnd, done);
        // Posted so the menu opens while PumpUntil pumps messages and the keys are delivered into
        // it.
        m_pEditor->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_ED_REVERSE, BN_CLICKED), 0);
        PumpUntil([&] { return done.load(); }, 8000);
        // Waits for the key sender to finish before the picture is checked.
        walk->Join();
        PumpFor(20);
        expectTurned("by the menu", before, t);
        // Reset once more so the next turn starts from the untouched picture.
        Frames()[0]->image->Copy(before);
    }
}

TEST_F(EditorTest, OperationsOnAnEmptyListChangeNothing)
{
    // An offset rect and a nonzero cursor mode, so any change by the operations would show.
    m_pMain->m_gifThread.SetCaptureRect(1, 2, 8, 7, 1);
    Open();
    const int lo = m_pEditor->m_knobWidth.GetRangeMin(), hi = m_pEditor->m_knobWidth.GetRangeMax();
    for (UINT cmd : {ID_FRAMES_REVERSE, ID_FRAMES_ROTATE_LEFT, ID_FRAMES_ROTATE_RIGHT, ID_FRAMES_FLIP, ID_FRAMES_MIRROR})
        EXPECT_FALSE(m_pEditor->OnFrameOperation(cmd)) << cmd;
    EXPECT_EQ(CRect(1, 2, 8, 7), CRect(m_pMain->m_gifThread.m_rcCapture));
    EXPECT_EQ(lo, m_pEditor->m_knobWidth.GetRangeMin());
    EXPECT_EQ(hi, m_pEditor->m_knobWidth.GetRangeMax());
}

TEST_F(EditorTest, ReverseMenuByPostedKeysAndDismissed)
{
    CxFrame* a = CoordFrame(Frames(), 8, 6, 1, 10);
    CxFrame* b = CoordFrame(Frames(), 8, 6, 1, 10);
    Open();
    std::atomic<bool> done(false);
    // Escape dismisses the menu, so the frame order must stay as it was.
    auto keys = PressMenuKeys({VK_ESCAPE}, m_pEditor->m_hWnd, done);
    m_pEditor->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_ED_REVERSE, BN_CLICKED), 0);
    PumpUntil([&] { return done.load(); }, 8000);
    keys->Join();
    PumpFor(50);
    EXPECT_EQ(a, Frames()[0]);
    done = false;
    keys = PressMenuKeys({VK_DOWN, VK_RETURN}, m_pEditor->m_hWnd, done);  // "在时间上逆序"
    m_pEditor->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_ED_REVERSE, BN_CLICKED), 0);
    // Waits for the reversed order itself, not only for the keys to be sent.
    PumpUntil([&] { return done.load() && Frames()[0] == b; }, 8000);
    keys->Join();
    EXPECT_EQ(b, Frames()[0]);
    EXPECT_EQ(a, Frames()[1]);
}

TEST_F(EditorTest, InsertMenuNamesTheCurrentFrame)
{
    CxFrame* a = CoordFrame(Frames(), 8, 6, 1, 10);
    CxFrame* b = CoordFrame(Frames(), 8, 6, 1, 10);
    Open();
    CString still(EDITOR_TEST_DATA L"/still_100x50.png");
    still.Replace(L'/', L'\\');
    // The data path is made into a Windows path on drive Z:, with backslashes.
    still = L"Z:" + still;
    const struct {
        int cur;
        std::vector<WPARAM> keys;
        int at;  // where the inserted picture lands, -1 for none
    } rows[] = {
        {1, {VK_ESCAPE}, -1},
        {2, {VK_ESCAPE}, -1},
        {2, {VK_DOWN, VK_DOWN, VK_RETURN}, 2},  // after frame 2
        {2, {VK_DOWN, VK_RETURN}, 1},           // before frame 2
    };
    for (const auto& row : rows) {
        // the two frames of the start, frame row.cur current
        while (Frames().GetSize() > 2) {
            for (INT_PTR i = 0; i < Frames().GetSize(); i++)
                m_pEditor->m_pFrameStrip->m_slides[i]->m_bSelected = Frames()[i] != a && Frames()[i] != b;
            CDialogAnswerer yes(IDOK);
            m_pEditor->m_pFrameStrip->DeleteSelectedFrames();
        }
        // Pumps first so the strip's pending reports of its current frame cannot override the
        // value set next.
        PumpFor(20);  // the strip's own reports of its current frame first
        // The editor and the strip are both given the same current frame, which the menu items
        // name.
        m_pEditor->m_nCurFrame = m_pEditor->m_pFrameStrip->m_nCurFrame = row.cur;
        std::atomic<bool> done(false);
        std::vector<CString> items;
        RECT menu = {0, 0, 0, 0};
        CDialogAnswerer answer(IDOK);
        answer.OnDialog([&](HWND hDlg, int&) {
            // The picture's path is written into whichever of the two control ids the file dialog
            // has.
            HWND h = ::GetDlgItem(hDlg, 1148);
            if (!h) h = ::GetDlgItem(hDlg, 1152);
            if (h) ::SetWindowTextW(h, still);
        });
        auto keys = PressMenuKeys(row.keys, m_pEditor->m_hWnd, done, &menu, &items);
        m_pEditor->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_ED_INSERT_FRAMES, BN_CLICKED), 0);
        // When an insert is expected, the wait lasts until the third frame is there.
        PumpUntil([&] { return done.load() && (row.at < 0 || Frames().GetSize() == 3); }, 8000);
        keys->Join();
        PumpFor(20);
        // The menu always has two items, before and after the current frame.
        ASSERT_EQ(2u, items.size());
        CString before, after;
        before.Format(L"在第 %d 帧之前插入", row.cur);
        after.Format(L"在第 %d 帧之后插入", row.cur);
        EXPECT_EQ(U8(before), U8(items[0]));
        EXPECT_EQ(U8(after), U8(items[1]));
        CRect btn = ChildRect(IDC_ED_INSERT_FRAMES);
        m_pEditor->ClientToScreen(&btn);
        // The menu opens at the button's bottom-left corner, within 2 pixels.
        EXPECT_NEAR(btn.left, menu.left, 2);
        EXPECT_NEAR(btn.bottom, menu.top, 2);
        if (row.at < 0) {
            EXPECT_EQ(0, answer.Count());
            EXPECT_EQ(2, (int)Frames().GetSize());  // dismissed: nothing inserted
            continue;
        }
        EXPECT_EQ(1, answer.Count());
        ASSERT_EQ(3, (int)Frames().GetSize());
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(i == row.at, Frames()[i] != a && Frames()[i] != b) << "row " << row.at << " frame " << i;
    }
}

TEST_F(EditorTest, SpeedMenuMovesEveryDelayWithinItsBounds)
{
    CoordFrame(Frames(), 8, 6, 1, 1);
    CoordFrame(Frames(), 8, 6, 0, 999);
    CoordFrame(Frames(), 8, 6, 1, 10);
    Open();
    // Starting from delays 1, 999 and 10: speeding up gives 1, 998, 9 (1 is not lowered). Slowing
    // down twice gives 2, 999, 10 and then 3, 999, 11 (999 is not raised).
    const struct { std::vector<WPARAM> keys; int d[3]; } steps[] = {
        {{VK_DOWN, VK_RETURN}, {1, 998, 9}},           // "加快动画速度"
        {{VK_DOWN, VK_DOWN, VK_RETURN}, {2, 999, 10}},  // "减慢动画速度"
        {{VK_DOWN, VK_DOWN, VK_RETURN}, {3, 999, 11}},
    };
    for (const auto& s : steps) {
        std::atomic<bool> done(false);
        auto keys = PressMenuKeys(s.keys, m_pEditor->m_hWnd, done);
        m_pEditor->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_ED_SPEED, BN_CLICKED), 0);
        PumpUntil([&] { return done.load(); }, 8000);
        keys->Join();
        PumpFor(20);
        for (int i = 0; i < 3; i++) EXPECT_EQ(s.d[i], Frames()[i]->delay) << i;
    }
}

TEST_F(EditorTest, DeleteMenuTogglesTheSelectedFrames)
{
    CoordFrame(Frames(), 8, 6, 1, 10);
    CoordFrame(Frames(), 8, 6, 1, 10);
    Open();
    // Only the second frame is selected, so only its mark should flip.
    m_pEditor->m_pFrameStrip->m_slides[1]->m_bSelected = 1;
    std::atomic<bool> done(false);
    auto keys = PressMenuKeys({VK_DOWN, VK_RETURN}, m_pEditor->m_hWnd, done);  // "删除或取消删除"
    m_pEditor->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_ED_DELETE_FRAMES, BN_CLICKED), 0);
    // Waits until the selected frame's include mark has turned to 0.
    PumpUntil([&] { return done.load() && Frames()[1]->image->GetFlags() == 0; }, 8000);
    keys->Join();
    EXPECT_EQ(1u, Frames()[0]->image->GetFlags());
    EXPECT_EQ(0u, Frames()[1]->image->GetFlags());
    // Delete toggles the include mark and does not remove frames, so the count stays 2.
    EXPECT_EQ(2, (int)Frames().GetSize());
}
