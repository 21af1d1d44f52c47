// Recordings that stop at the memory budget under an address-space limit (ulimit -v).
#include "recording_fixture.h"
#include "Pump.h"
#include "Caption.h"
#include "DialogAnswerer.h"
#include "GifThread.h"
#include "MemoryBudget.h"
#include "PreviewWebpDlg.h"
#include "resource.h"

namespace {

class CStopSink : public CWnd {
public:
    int m_nStopped = 0;
    LPARAM m_nStopWhy = -1;
    BOOL Open() { return CreateEx(0, AfxRegisterWndClass(0), L"sink", WS_POPUP, 0, 0, 1, 1, NULL, NULL); }
protected:
    LRESULT OnStopped(WPARAM, LPARAM l)
    {
        m_nStopped++;
        m_nStopWhy = l;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStopSink, CWnd)
    ON_MESSAGE(UM_CAPTURE_STOPPED, OnStopped)
END_MESSAGE_MAP()

void NoSleep(DWORD) {}

}  // namespace

// Each Start frees the frames of the recording before, and that memory is free again for the
// budget: every recording in a row gets as many frames as the first.
TEST(CaptureBudgetTest, RecordingsInARowAtTheBudgetGetAsManyFramesAsTheFirst)
{
    const int W = 1200, H = 900, kRoom = 30;
    CStopSink sink;
    ASSERT_TRUE(sink.Open());
    CGifThread thread;
    thread.SetNotifyWnd(sink.m_hWnd);
    thread.m_pfnSleep = NoSleep;
    ASSERT_TRUE(thread.Start());
    thread.SetCaptureRect(0, 0, W, H, 0);
    int frames[3] = {0, 0, 0};
    CxReleaseKept();  // the room below is what the limit leaves, not blocks kept by the tests before
    {
        CAddressSpaceLimit limit(CX_MEMORY_MARGIN + kRoom * CGifThread::FrameStoreBytes(W, H) + (uint64_t)W * H * 4 +
                                 thread.OutputNeedBytes(thread.m_fRecordScale, OUTPUT_WEBP, TRUE));
        for (int r = 0; r < 3; r++) {
            ASSERT_TRUE(thread.PostCommand(UM_CAPTURE_START, 0, 1000 / 25));
            ASSERT_TRUE(PumpUntil([&] { return sink.m_nStopped == r + 1; }, 60000));
            EXPECT_EQ(CAPTURE_STOPPED_BUDGET, sink.m_nStopWhy);
            frames[r] = thread.GetFrameCount();
        }
    }
    thread.Stop();
    sink.DestroyWindow();
    EXPECT_GE(frames[0], kRoom / 2);
    EXPECT_LE(frames[0], kRoom);
    EXPECT_GE(frames[1], frames[0] - 1);
    EXPECT_GE(frames[2], frames[0] - 1);
}

// A recording that stopped at the budget leaves free what its message offers: Generate at 100%
// starts and writes the file, plain and with a caption as the editor leaves it (the composited
// road). A GIF keeps its whole file in memory, a quarter of every frame again at full size, so
// no room is kept for it: it is refused with the memory message and the frames stay.
TEST_F(RecordingWindowTest, GenerateAtFullSizeWorksAfterARecordingStoppedAtTheBudget)
{
    Ini(L"POS", L"WndPosEmptyWidth", L"640");
    Ini(L"POS", L"WndPosEmptyHeight", L"480");
    Ini(L"Param", L"Rate1", L"25");
    Open();
    const CRect rc = m_dlg->GetThreadCaptureRect();
    const uint64_t frame = CGifThread::FrameStoreBytes(rc.Width(), rc.Height());
    const uint64_t bitmap = (uint64_t)rc.Width() * rc.Height() * 4;
    struct Case {
        const char* name;
        int road;
        bool caption;
        bool written;
    } cases[] = {
        {"WebP", OUTPUT_WEBP, false, true},
        {"WebP with a caption", OUTPUT_WEBP, true, true},
        {"GIF", OUTPUT_GIF, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        theApp.m_fOutputScale = 1.0f;
        if (!m_dlg->m_strResultFile.IsEmpty()) ::DeleteFileW(m_dlg->m_strResultFile);
        m_dlg->m_strResultFile.Empty();
        CDialogAnswerer answer(IDOK);  // the budget's message, the size dialog at 100%, any refusal
        int frames = 0;
        {
            CAddressSpaceLimit limit(CX_MEMORY_MARGIN + 24 * frame + bitmap);
            m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
            ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nState == 2 && answer.Count() == 1; }, 60000));
            frames = m_dlg->m_gifThread.GetFrameCount();
            CString stop;
            stop.Format(L"%d帧都保留着", frames);
            EXPECT_NE(std::string::npos, answer.Dialogs()[0].text.find(U8(stop))) << answer.Dialogs()[0].text;
            if (c.caption) {
                CAPTION* cap = new CAPTION;
                cap->SetText(L"字幕");
                cap->nStartFrame = 1;
                cap->nEndFrame = frames;
                AddCaption(cap);
            }
            if (c.road == OUTPUT_GIF) m_dlg->OnMoreCommand(ID_GENERATE_GIF);
            else m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_GENERATE, BN_CLICKED), 0);
            ASSERT_TRUE(PumpUntil([&] { return answer.Count() >= 2; }, 20000));
            // The encode, if one started, ends before the limit is lifted.
            PumpUntil([&] { return answer.Count() == 3 || (m_dlg->m_nState == 2 && !m_dlg->m_strResultFile.IsEmpty()); },
                      60000);
            PumpUntil([&] { return m_dlg->m_nState == 2; }, 60000);
        }
        PumpFor(300);
        EXPECT_GE(frames, 4);
        EXPECT_EQ("调整输出尺寸（建议800x800以内）", answer.Dialogs()[1].title);
        if (c.written) {
            EXPECT_EQ(2, answer.Count()) << (answer.Count() > 2 ? answer.Dialogs()[2].text : "");
            EXPECT_FALSE(m_dlg->m_strResultFile.IsEmpty());
            EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(m_dlg->m_strResultFile));
        } else {
            ASSERT_EQ(3, answer.Count());
            EXPECT_NE(std::string::npos, answer.Dialogs()[2].text.find("没有开始生成")) << answer.Dialogs()[2].text;
        }
        EXPECT_EQ(frames, m_dlg->m_gifThread.GetFrameCount());
        EXPECT_EQ(2, m_dlg->m_nState);
        EmptyCaptionList();
        m_dlg->m_pPreviewDlg->ShowWindow(SW_HIDE);
    }
}
