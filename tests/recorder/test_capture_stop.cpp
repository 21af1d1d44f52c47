// The end of a recording: one stop report ends it, whatever crosses it.
#include "recording_fixture.h"
#include "Caption.h"
#include "DialogAnswerer.h"
#include "MemoryBudget.h"

namespace {

// Answers every dialog with OK and notes, for each, how many of the earlier ones were still open.
struct CNestingAnswerer {
    CDialogAnswerer answer{IDOK};
    std::vector<HWND> shown;
    std::vector<int> openBefore;
    CNestingAnswerer()
    {
        answer.OnDialog([this](HWND h, int&) {
            int open = 0;
            for (HWND w : shown) open += ::IsWindow(w) ? 1 : 0;
            openBefore.push_back(open);
            shown.push_back(h);
        });
    }
};

void AddTestCaption()
{
    CAPTION* c = new CAPTION;
    c->SetText(L"字幕");
    AddCaption(c);
}

const char kSizeTitle[] = "调整输出尺寸（建议800x800以内）";

}  // namespace

// Generate pressed while the budget stop is on its way: the budget's report and the one for the
// asked stop both arrive. The first ends the recording and shows its message; the size dialog
// follows once that is closed, and the second report changes nothing.
TEST_F(RecordingWindowTest, SecondStopReportDuringTheBudgetMessageIsIgnored)
{
    Open();
    theApp.m_fOutputScale = 1.0f;
    SeedFrames({10, 10, 10});
    m_dlg->m_nState = 1;
    m_dlg->m_bGeneratePending = TRUE;
    EmptyCaptionList();
    AddTestCaption();
    CNestingAnswerer a;
    // Both queued before either runs: the second is dispatched by the message box's own loop.
    m_dlg->PostMessage(UM_CAPTURE_STOPPED, 0, CAPTURE_STOPPED_BUDGET);
    m_dlg->PostMessage(UM_CAPTURE_STOPPED, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return a.answer.Count() >= 2 && m_dlg->m_nState == 2; }, 20000));
    PumpFor(300);
    ASSERT_EQ(2, a.answer.Count());
    EXPECT_NE(std::string::npos, a.answer.Dialogs()[0].text.find("3帧")) << a.answer.Dialogs()[0].text;
    EXPECT_EQ(kSizeTitle, a.answer.Dialogs()[1].title);
    EXPECT_EQ(std::vector<int>({0, 0}), a.openBefore) << "the size dialog opened under the message";
    EXPECT_FALSE(m_dlg->m_bGeneratePending);
    EXPECT_EQ(0, (int)theCaptionList.GetCount());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(m_dlg->m_strResultFile));  // encoded once
    EXPECT_EQ(3, m_dlg->m_gifThread.GetFrameCount());
}

// A stop report while nothing records (a late one, after the recording ended or during an encode)
// leaves the state, the captions and the frames alone and shows nothing.
TEST_F(RecordingWindowTest, StopReportWhenNotRecordingChangesNothing)
{
    Open();
    for (int state : {0, 2, 3}) {
        SCOPED_TRACE(state);
        m_dlg->m_gifThread.ClearFrames();
        if (state) SeedFrames({10, 20});
        m_dlg->m_nState = state;
        EmptyCaptionList();
        AddTestCaption();
        CDialogAnswerer answer(IDOK);
        for (LPARAM why : {(LPARAM)0, (LPARAM)CAPTURE_STOPPED_BUDGET}) m_dlg->PostMessage(UM_CAPTURE_STOPPED, 0, why);
        PumpFor(200);
        EXPECT_EQ(0, answer.Count());
        EXPECT_EQ(state, m_dlg->m_nState);
        EXPECT_EQ(1, (int)theCaptionList.GetCount());
        EXPECT_EQ(state ? 2 : 0, m_dlg->m_gifThread.GetFrameCount());
    }
    m_dlg->m_nState = 2;
    EmptyCaptionList();
}

// A real recording against a small budget with Generate posted as the budget is reached:
// whichever stop comes first, the recording ends once, the size dialog opens once and never
// under the budget's message, and one result is written.
TEST_F(RecordingWindowTest, GenerateRacingTheBudgetStopOpensTheSizeDialogOnce)
{
    Ini(L"Param", L"Rate1", L"20");
    Open();
    theApp.m_fOutputScale = 0.5f;
    const CRect rc = m_dlg->GetThreadCaptureRect();
    const uint64_t frame = CGifThread::FrameStoreBytes(rc.Width(), rc.Height());
    m_dlg->m_gifThread.SetCaptureRect(rc.left, rc.top, rc.right, rc.bottom, 0);
    const uint64_t keep = m_dlg->m_gifThread.StopKeepsBytes(theApp.m_fOutputScale, 6);
    // room for 6 frames, with what a stop leaves free
    CBudgetCap cap(frame * 6 + (uint64_t)rc.Width() * rc.Height() * 4 + frame / 2 + keep);
    EmptyCaptionList();
    AddTestCaption();
    CNestingAnswerer a;
    m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nFrameCount >= 5 || m_dlg->m_nState != 1; }, 20000));
    m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_GENERATE, BN_CLICKED), 0);
    auto sizeDialogs = [&] {
        int n = 0;
        for (const auto& d : a.answer.Dialogs()) n += d.title == kSizeTitle ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(PumpUntil([&] { return sizeDialogs() == 1 && m_dlg->m_nState == 2; }, 30000));
    PumpFor(500);
    EXPECT_EQ(1, sizeDialogs());
    EXPECT_LE(a.answer.Count(), 2);  // at most the budget's message besides
    for (size_t i = 0; i < a.openBefore.size(); i++) EXPECT_EQ(0, a.openBefore[i]) << a.answer.Dialogs()[i].title;
    EXPECT_EQ(0, (int)theCaptionList.GetCount());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(m_dlg->m_strResultFile));
    EXPECT_EQ(2, m_dlg->m_nState);
}
