// The watermark picture is judged as the imports judge a still: a file announcing a picture its
// data cannot hold, or one larger than a frame can be, is refused with the import's message before
// anything of that size is made, and the picture shown and the setting stay as they were; read for
// a file being made, it gives no watermark and takes no more.
#include "win_gtest.h"
#include "logo_test_util.h"
#include "LogoSettingDlg.h"
#include "MemoryBudget.h"
#include "StillJudgement.h"
#include "StillLimits.h"
#include "TovrelApp.h"
#include "WatermarkImage.h"
#include "ximage.h"

namespace {

const uint64_t MB = 1ull << 20;

typedef CScripted<CLogoSettingDlg> CImageDlg;

TEST(LogoLimits, PicturesAnnouncingHugeOnesAreRefusedAsImportsRefuseThem)
{
    theApp.m_bImgLogo = 1;
    theApp.m_nImgLogoSize = 150;
    const CString good = LogoDataFile(L"logo300x100.png");
    lstrcpynW(theApp.m_szImgLogoFile, good, 260);
    const std::vector<LyingStill> cases = LyingStills();
    CImageDlg dlg;
    dlg.m_script = [&](CImageDlg& d) {
        CxImage* shown = d.m_pLogo;
        ASSERT_TRUE(shown);
        for (const LyingStill& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (c.cap ? ", under a lowered budget" : ""));
            CBudgetCap cap(c.cap);
            CDialogAnswerer answer(IDOK);
            CStepMemory memory;
            EXPECT_FALSE(d.UseLogoFile(StillFixture(c.file)));
            EXPECT_EQ(0u, memory.PicturesMade());
            EXPECT_LT(memory.Grew(), 8 * MB) << "took " << memory.Grew() / MB << " MB";
            ASSERT_EQ(1, answer.Count());
            EXPECT_TRUE(IsStillMessage(c, answer.Dialogs()[0].text)) << answer.Dialogs()[0].text;
            EXPECT_EQ(shown, d.m_pLogo);
            CString file;
            d.GetDlgItemText(IDC_LOGO_FILE, file);
            EXPECT_TRUE(file == good);
        }
        d.SendMessage(WM_CLOSE);
    };
    dlg.Run();
    EXPECT_TRUE(good == theApp.m_szImgLogoFile);
}

// The compositor and the choice of the output road read the picture the same way, silently.
TEST(LogoLimits, AFileBeingMadeGetsNoWatermarkFromThem)
{
    for (const LyingStill& c : LyingStills()) {
        SCOPED_TRACE(std::string(c.what) + (c.cap ? ", under a lowered budget" : ""));
        CBudgetCap cap(c.cap);
        CStepMemory memory;
        StillVerdict verdict;
        EXPECT_EQ(NULL, LoadWatermarkImage(StillFixture(c.file), &verdict));
        EXPECT_FALSE(IsWatermarkImageReadable(StillFixture(c.file)));
        EXPECT_EQ(0u, memory.PicturesMade());
        EXPECT_LT(memory.Grew(), 8 * MB) << "took " << memory.Grew() / MB << " MB";
        EXPECT_EQ(c.ids == IDS_PICTURE_TOO_LARGE, !!verdict.bTooLarge);
    }
}

}  // namespace
