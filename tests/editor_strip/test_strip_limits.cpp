// The insert judges a still before it reads it: one announcing a picture its data cannot hold, or
// one larger than a frame can be, is refused with the import's message before anything of that
// size is made, into an empty strip and into a filled one; a true picture is inserted holding no
// more than the picture and one frame at once.
#include "strip_fixture.h"
#include "DialogAnswerer.h"
#include "MemoryBudget.h"
#include "StillLimits.h"
#include "resource.h"
#include <string>

namespace {

const uint64_t MB = 1ull << 20;

CString LargeFile(LPCWSTR name)
{
    CString dir(IMPORT_LONG_DATA);
    dir.Replace(L'/', L'\\');
    return L"Z:" + dir + L"\\" + name;
}

class StripLimits : public StripTest {
protected:
    // Inserts path at nIndex, the file dialog answered by typing it, the memory measured from the
    // moment the dialog is answered; the texts of the boxes that followed the dialog.
    std::vector<std::string> Insert(int nIndex, const CString& path, CStepMemory& memory)
    {
        CDialogAnswerer answer(IDOK);
        bool typed = false;
        answer.OnDialog([&](HWND hDlg, int&) {
            if (typed) return;
            HWND h = ::GetDlgItem(hDlg, 1148);
            if (!h) h = ::GetDlgItem(hDlg, 1152);
            if (h) ::SetWindowTextW(h, path);
            typed = true;
            memory.Restart();
        });
        m_pStrip->InsertImages(nIndex);
        std::vector<std::string> texts;
        for (int i = 1; i < answer.Count(); i++) texts.push_back(answer.Dialogs()[i].text);
        return texts;
    }
    void RefuseEachAt(int nIndex)
    {
        m_pMain->m_gifThread.SetCaptureRect(10, 20, 300, 400, 2);
        const INT_PTR frames = Frames().GetSize();
        const std::vector<int> selection = Selection();
        for (const LyingStill& c : LyingStills()) {
            SCOPED_TRACE(std::string(c.what) + (c.cap ? ", under a lowered budget" : ""));
            CBudgetCap cap(c.cap);
            CStepMemory memory;
            const std::vector<std::string> texts = Insert(nIndex, StillFixture(c.file), memory);
            EXPECT_EQ(0u, memory.PicturesMade());
            EXPECT_LT(memory.Grew(), 8 * MB) << "took " << memory.Grew() / MB << " MB";
            ASSERT_EQ(1u, texts.size());
            EXPECT_TRUE(IsStillMessage(c, texts[0])) << texts[0];
            EXPECT_EQ(frames, Frames().GetSize());
            EXPECT_EQ(frames, m_pStrip->m_slides.GetSize());
            EXPECT_EQ(selection, Selection());
            EXPECT_EQ(CRect(10, 20, 300, 400), CRect(m_pMain->m_gifThread.m_rcCapture));
            EXPECT_TRUE(TakeGotos().empty());
        }
    }
};

TEST_F(StripLimits, StillsAnnouncingHugePicturesAreRefusedIntoAnEmptyStrip)
{
    CreateStrip();
    RefuseEachAt(0);
}

TEST_F(StripLimits, StillsAnnouncingHugePicturesAreRefusedIntoAFilledStrip)
{
    AddFrames(3);
    CreateStrip();
    Select({2});
    RefuseEachAt(1);
}

// A 5000 x 4000 still (red, a blue square at its top left) into an empty strip becomes a frame of
// its size: the picture and the frame are all that is held at once, and the BMP's file while it
// is read, which goes before the frame is made.
class StripTruePicture : public StripLimits, public ::testing::WithParamInterface<const char*> {};

TEST_P(StripTruePicture, IsInsertedWithOneFrameBesideIt)
{
    CreateStrip();
    CStepMemory memory;
    EXPECT_TRUE(Insert(0, LargeFile(CString(GetParam())), memory).empty());
    const uint64_t grew = memory.Grew(), picture = CxImage::BlockBytes(5000, 4000, 24);
    printf("[ figures  ] %s: peak +%llu MB, the picture %llu MB\n", GetParam(),
           (unsigned long long)(grew / MB), (unsigned long long)(picture / MB));
    EXPECT_LE(grew, 2 * picture + 16 * MB);
    ASSERT_EQ(1, (int)Frames().GetSize());
    const CxImage* img = Frames()[0]->image;
    ASSERT_EQ(5000u, img->GetWidth());
    ASSERT_EQ(4000u, img->GetHeight());
    const RGBQUAD square = img->GetPixelColor(50, 4000 - 1 - 50, false), rest = img->GetPixelColor(2500, 2000, false);
    EXPECT_TRUE(square.rgbBlue > 200 && square.rgbRed < 50) << (int)square.rgbRed << "," << (int)square.rgbBlue;
    EXPECT_TRUE(rest.rgbRed > 200 && rest.rgbBlue < 50) << (int)rest.rgbRed << "," << (int)rest.rgbBlue;
    EXPECT_EQ(100, Frames()[0]->delay);
}

INSTANTIATE_TEST_SUITE_P(Large, StripTruePicture, ::testing::Values("large.bmp", "large.png", "large.jpg"));

// Under a budget that holds the picture but not the frame beside it, the still is refused for its
// memory before it is read, and the strip stays empty.
TEST_P(StripTruePicture, IsRefusedBeforeItIsReadWhenTheFrameWouldNotFit)
{
    CreateStrip();
    m_pMain->m_gifThread.SetCaptureRect(10, 20, 300, 400, 2);
    CBudgetCap cap(100 * MB);
    CStepMemory memory;
    const std::vector<std::string> texts = Insert(0, LargeFile(CString(GetParam())), memory);
    EXPECT_EQ(0u, memory.PicturesMade());
    ASSERT_EQ(1u, texts.size());
    const LyingStill memoryMessage = {"", L"", IDS_NO_MEMORY_IMPORT, 0, 0, 0};
    EXPECT_TRUE(IsStillMessage(memoryMessage, texts[0])) << texts[0];
    EXPECT_EQ(0, (int)Frames().GetSize());
    EXPECT_EQ(CRect(10, 20, 300, 400), CRect(m_pMain->m_gifThread.m_rcCapture));
}

}  // namespace
