// Two copies of the program that generate in the same second: each takes result files of its
// own in the temporary folder and deletes only those.
#include "road_fixture.h"
#include "DialogAnswerer.h"
#include "MenuKeys.h"
#include "PreviewDlg.h"
#include "Pump.h"
#include "ResultFolder.h"
#include "TempResultFile.h"
#include <atomic>
#include <set>

namespace {

const int kW = 96, kH = 64;
const std::vector<COLORREF> kColours = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200)};

std::string NameOf(const CResultFolder& folder, const CString& path) { return U8(path.Mid(folder.Path().GetLength())); }

}  // namespace

// The other copy's files are made as its roads make them (the same names, the same second),
// before and after this window's.
TEST_F(RoadTest, TwoCopiesGeneratingInOneSecondKeepTheirOwnFiles)
{
    CResultFolder folder;
    AddFrames(3, kW, kH, kColours);
    // The other copy's WebP, named first.
    const CString otherWebp = CreateWebpResultFile();
    ASSERT_FALSE(otherWebp.IsEmpty());
    ASSERT_TRUE(WriteBytes(otherWebp, "the other copy's WebP"));

    const std::string webp = GenerateWebPFromToolbar();
    const CString ours = m_dlg->m_strResultFile;
    EXPECT_NE(U8(otherWebp), U8(ours));
    const Decoded d = FromWebP(webp);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(kW, d.width);
    EXPECT_EQ(3u, d.canvases.size());
    EXPECT_EQ("the other copy's WebP", ReadFileBytes(otherWebp));

    // The other copy's GIF comes after this window's WebP, and this window's GIF after it.
    const CString otherGif = CreateGifResultFile();
    ASSERT_FALSE(otherGif.IsEmpty());
    ASSERT_TRUE(WriteBytes(otherGif, "the other copy's GIF"));
    EXPECT_EQ(webp, ReadFileBytes(ours));
    const std::string gif = GenerateGifFromMoreMenu();
    const CString ourGif = GifFile();
    EXPECT_NE(U8(otherGif), U8(ourGif));
    const Decoded g = FromGif(gif);
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(3u, g.canvases.size());
    EXPECT_EQ("the other copy's GIF", ReadFileBytes(otherGif));

    // Again in the same second: this window's last WebP goes (its name may come back), the
    // other's stays.
    const std::string again = GenerateWebPFromToolbar();
    const CString second = m_dlg->m_strResultFile;
    EXPECT_FALSE(again.empty());
    EXPECT_EQ(again, ReadFileBytes(second));
    EXPECT_NE(U8(otherWebp), U8(second));
    EXPECT_EQ("the other copy's WebP", ReadFileBytes(otherWebp));
    EXPECT_EQ((std::set<std::string>{NameOf(folder, otherWebp), NameOf(folder, otherGif), NameOf(folder, second),
                                     NameOf(folder, ourGif)}),
              folder.Files());

    // Closing the window (its close command) deletes its two files and nothing else.
    m_dlg->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(PumpUntil([&] { return !m_dlg->IsWindowVisible(); }, 10000));
    m_dlg->DestroyWindow();
    EXPECT_EQ((std::set<std::string>{NameOf(folder, otherWebp), NameOf(folder, otherGif)}), folder.Files());
    EXPECT_EQ("the other copy's WebP", ReadFileBytes(otherWebp));
    EXPECT_EQ("the other copy's GIF", ReadFileBytes(otherGif));
}

// A GIF that fails gives its file up at once: the name, free again, may be the other copy's
// next, which this window's next GIF and its close leave alone.
TEST_F(RoadTest, AFailedGifGivesItsFileUpForGood)
{
    CResultFolder folder;
    AddFrames(3, kW, kH, kColours);
    for (int i = 1; i <= 3; i++) m_dlg->m_gifThread.GetFrameImage(i)->SetFlags(0, false);  // nothing to write
    {
        // "更多" > "生成GIF动图" with posted keys; the size dialog, then the failure's message.
        CDialogAnswerer answer(IDOK);
        std::atomic<bool> keysDone(false);
        auto keys = PressMenuKeys({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, m_dlg->m_hWnd, keysDone);
        m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_MORE, BN_CLICKED), 0);
        const bool answered =
            PumpUntil([&] { return keysDone.load() && answer.Count() >= 2 && m_dlg->m_nState == 2; }, 30000);
        keys->Join();
        ASSERT_TRUE(answered);
        ASSERT_EQ(2, answer.Count());
        EXPECT_EQ("调整输出尺寸（建议800x800以内）", answer.Dialogs()[0].title);
        EXPECT_EQ("生成GIF失败：没有可输出的帧，或无法写入临时文件。", answer.Dialogs()[1].text);
    }
    const CString failed = GifFile();
    EXPECT_TRUE(folder.Files().empty());
    // The other copy takes the same name in the same second.
    const CString other = CreateGifResultFile();
    ASSERT_EQ(U8(failed), U8(other));
    ASSERT_TRUE(WriteBytes(other, "the other copy's GIF"));

    for (int i = 1; i <= 3; i++) m_dlg->m_gifThread.GetFrameImage(i)->SetFlags(1, false);
    const std::string gif = GenerateGifFromMoreMenu();
    EXPECT_TRUE(FromGif(gif).ok);
    EXPECT_NE(U8(other), U8(GifFile()));
    m_dlg->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(PumpUntil([&] { return !m_dlg->IsWindowVisible(); }, 10000));
    m_dlg->DestroyWindow();
    EXPECT_EQ((std::set<std::string>{NameOf(folder, other)}), folder.Files());
    EXPECT_EQ("the other copy's GIF", ReadFileBytes(other));
}
