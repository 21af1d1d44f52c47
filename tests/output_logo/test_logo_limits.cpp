// The watermark picture is judged as the imports judge a still, also when it is read for a file
// being made (the dialog's answers are in test_logo_dlg.cpp): a file announcing a picture its data
// cannot hold, or one larger than a frame can be, gives no watermark and nothing of its size is made.
#include "win_gtest.h"
#include "resource.h"
#include "MemoryBudget.h"
#include "StillJudgement.h"
#include "StillLimits.h"
#include "WatermarkImage.h"
#include "ximage.h"

namespace {

const uint64_t MB = 1ull << 20;

// The compositor and the choice of the output road read the picture silently.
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
