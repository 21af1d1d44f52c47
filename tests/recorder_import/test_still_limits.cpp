// A still whose header announces a picture its data cannot hold, or one larger than a frame can
// be, is refused by the still import with its message before anything of that size is made,
// whatever memory there is; the recording stays as it was.
#include "import_fixture.h"
#include "MemoryBudget.h"
#include "StillLimits.h"

namespace {
const uint64_t MB = 1ull << 20;
}

TEST_F(ImportTest, StillsAnnouncingHugePicturesAreRefusedBeforeTheyAreMade)
{
    for (const LyingStill& c : LyingStills()) {
        SCOPED_TRACE(std::string(c.what) + (c.cap ? ", under a lowered budget" : ""));
        CBudgetCap cap(c.cap);
        SeedRecording();
        CDialogAnswerer answer(IDOK);
        CStepMemory memory;
        EXPECT_FALSE(m_dlg->ImportStill(StillFixture(c.file)));
        EXPECT_EQ(0u, memory.PicturesMade());
        EXPECT_LT(memory.Grew(), 8 * MB) << "took " << memory.Grew() / MB << " MB";
        EXPECT_EQ(CTovrelDlg::IMPORT_REPORTED, m_dlg->m_nImportFault);
        ASSERT_EQ(1, answer.Count());
        EXPECT_TRUE(IsStillMessage(c, answer.Dialogs()[0].text)) << answer.Dialogs()[0].text;
        ExpectSeedIntact();
        m_dlg->m_gifThread.ClearFrames();
        EmptyCaptionList();
    }
}
