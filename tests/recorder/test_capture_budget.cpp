// Recordings that stop at the memory budget under an address-space limit (ulimit -v).
#include "recording_fixture.h"
#include "Pump.h"
#include "Caption.h"
#include "DialogAnswerer.h"
#include "GifThread.h"
#include "MemoryBudget.h"
#include "PreviewDlg.h"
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
// budget: every recording in a row gets as many frames as the first, and each stops with what
// its message promises still free. The threads are as new as in a program just started: they
// make their heaps (64 MB of address space for a new thread) when they start, not out of the
// first recording's room.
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
                                 thread.StopKeepsBytes(thread.m_fRecordScale, kRoom));
        for (int r = 0; r < 3; r++) {
            ASSERT_TRUE(thread.PostCommand(UM_CAPTURE_START, 0, 1000 / 25));
            ASSERT_TRUE(PumpUntil([&] { return sink.m_nStopped == r + 1; }, 60000));
            EXPECT_EQ(CAPTURE_STOPPED_BUDGET, sink.m_nStopWhy);
            frames[r] = thread.GetFrameCount();
            EXPECT_GE(CxMemoryBudget(), thread.StopKeepsBytes(thread.m_fRecordScale, frames[r])) << r;
        }
    }
    thread.Stop();
    sink.DestroyWindow();
    EXPECT_GE(frames[0], kRoom / 2);
    EXPECT_LE(frames[0], kRoom);
    EXPECT_GE(frames[1], frames[0] - 1);
    EXPECT_GE(frames[2], frames[0] - 1);
}

// A recording that stopped at the budget leaves free what its message offers, also after what
// the program then takes for itself: the editor opened (its strip and preview drawn) and closed,
// and Generate at 100% twice, each writing its file, plain and with a caption as the editor
// leaves it (the composited road), in either order. The first recording is the first of its
// capture thread, as in a program just started. A GIF keeps its whole file in memory, a quarter
// of every frame again at full size, so no room is kept for it: it is written when it fits, else
// refused with the memory message before it starts, and the frames stay.
TEST_F(RecordingWindowTest, GenerateAtFullSizeWorksAfterARecordingStoppedAtTheBudget)
{
    Ini(L"POS", L"WndPosEmptyWidth", L"640");
    Ini(L"POS", L"WndPosEmptyHeight", L"480");
    Ini(L"Param", L"Rate1", L"25");
    Open();
    const CRect rc = m_dlg->GetThreadCaptureRect();
    m_dlg->m_gifThread.SetCaptureRect(rc.left, rc.top, rc.right, rc.bottom, 0);
    const uint64_t frame = CGifThread::FrameStoreBytes(rc.Width(), rc.Height());
    const uint64_t bitmap = (uint64_t)rc.Width() * rc.Height() * 4;
    struct Case {
        const char* name;
        int road;
        bool caption;
        const char* steps;  // E: the editor opened and closed; G: Generate at 100%
    } cases[] = {
        {"WebP: the editor, then two Generates", OUTPUT_WEBP, false, "EGG"},
        {"WebP with a caption: two Generates, the editor, two more", OUTPUT_WEBP, true, "GGEGG"},
        {"GIF", OUTPUT_GIF, false, "G"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        theApp.m_fOutputScale = 1.0f;
        if (!m_dlg->m_strResultFile.IsEmpty()) ::DeleteFileW(m_dlg->m_strResultFile);
        m_dlg->m_strResultFile.Empty();
        int frames = 0;
        {
            CAddressSpaceLimit limit(CX_MEMORY_MARGIN + m_dlg->m_gifThread.StopKeepsBytes(1.0f, 12) + 12 * frame + bitmap);
            {
                CDialogAnswerer answer(IDOK);  // the budget's message
                m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
                ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nState == 2 && answer.Count() == 1; }, 60000));
                frames = m_dlg->m_gifThread.GetFrameCount();
                CString stop;
                stop.Format(L"%d帧都保留着", frames);
                EXPECT_NE(std::string::npos, answer.Dialogs()[0].text.find(U8(stop))) << answer.Dialogs()[0].text;
            }
            ASSERT_GE(frames, 4);
            // What the program takes for itself from here on varies with the state of its heap;
            // the stop keeps the room measured for it besides the output's need.
            EXPECT_GE(CxMemoryBudget(), m_dlg->m_gifThread.StopKeepsBytes(1.0f, frames));
            if (c.caption) {
                CAPTION* cap = new CAPTION;
                cap->SetText(L"字幕");
                cap->nStartFrame = 1;
                cap->nEndFrame = frames;
                AddCaption(cap);
            }
            for (const char* step = c.steps; *step; step++) {
                SCOPED_TRACE(*step == 'E' ? "the editor" : "Generate");
                if (*step == 'E') {
                    // Drawn whole, then closed as its close box does.
                    CDialogAnswerer answer(IDCANCEL);
                    answer.OnDialog([](HWND hDlg, int&) {
                        ::RedrawWindow(hDlg, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                    });
                    m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_EDIT, BN_CLICKED), 0);
                    ASSERT_TRUE(PumpUntil([&] { return answer.Count() == 1 && !m_dlg->ModalOpen(); }, 20000));
                    EXPECT_EQ("编辑", answer.Dialogs()[0].title);
                    EXPECT_EQ(frames, m_dlg->m_gifThread.GetFrameCount());
                    continue;
                }
                // What the GIF's own check will find, read just before it.
                const bool fits = c.road != OUTPUT_GIF ||
                                  m_dlg->m_gifThread.OutputNeedBytes(1.0f, OUTPUT_GIF, TRUE) <= CxMemoryBudget();
                CDialogAnswerer answer(IDOK);  // the size dialog at 100%, any refusal or failure
                if (c.road == OUTPUT_GIF) m_dlg->OnMoreCommand(ID_GENERATE_GIF);
                else m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_GENERATE, BN_CLICKED), 0);
                ASSERT_TRUE(PumpUntil([&] { return answer.Count() >= 1 && !m_dlg->ModalOpen(); }, 20000));
                // The encode, if one started, ends before the limit is lifted.
                ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nState == 2 && !m_dlg->ModalOpen(); }, 60000));
                PumpFor(300);
                EXPECT_EQ("调整输出尺寸（建议800x800以内）", answer.Dialogs()[0].title);
                if (fits) {
                    EXPECT_EQ(1, answer.Count()) << (answer.Count() > 1 ? answer.Dialogs()[1].text : "");
                    const CString file = c.road == OUTPUT_GIF ? m_dlg->m_pGifPreviewDlg->m_strPath : m_dlg->m_strResultFile;
                    EXPECT_FALSE(file.IsEmpty());
                    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(file));
                } else {
                    ASSERT_EQ(2, answer.Count());
                    EXPECT_NE(std::string::npos, answer.Dialogs()[1].text.find("没有开始生成")) << answer.Dialogs()[1].text;
                }
                EXPECT_EQ(frames, m_dlg->m_gifThread.GetFrameCount());
                EXPECT_EQ(2, m_dlg->m_nState);
            }
        }
        PumpFor(300);
        EmptyCaptionList();
        m_dlg->m_pPreviewDlg->ShowWindow(SW_HIDE);
        if (m_dlg->m_pGifPreviewDlg) m_dlg->m_pGifPreviewDlg->ShowWindow(SW_HIDE);
    }
}

namespace {

std::string LoadedText(UINT id)
{
    CString s;
    s.LoadString(id);
    return U8(s);
}

// The numbers of a memory message, in order ("约32MB" gives 32).
std::vector<unsigned> Megabytes(const std::string& text)
{
    std::vector<unsigned> out;
    for (size_t at = text.find("MB"); at != std::string::npos; at = text.find("MB", at + 2)) {
        size_t from = at;
        while (from > 0 && text[from - 1] >= '0' && text[from - 1] <= '9') from--;
        if (from < at) out.push_back((unsigned)std::stoul(text.substr(from, at - from)));
    }
    return out;
}

}  // namespace

// A recording whose first frame does not fit with what a stop must leave free records nothing
// and says so, not that its frames are kept; with room for one frame it keeps that one. With
// nothing recorded, Edit and Generate open nothing.
TEST_F(RecordingWindowTest, RecordingWithNoRoomForAFrameSaysNothingWasRecorded)
{
    Ini(L"Param", L"Rate1", L"25");
    Open();
    theApp.m_fOutputScale = 1.0f;
    const CRect rc = m_dlg->GetThreadCaptureRect();
    m_dlg->m_gifThread.SetCaptureRect(rc.left, rc.top, rc.right, rc.bottom, 0);
    const uint64_t frame = CGifThread::FrameStoreBytes(rc.Width(), rc.Height());
    const uint64_t keep = m_dlg->m_gifThread.StopKeepsBytes(1.0f, 1) + (uint64_t)rc.Width() * rc.Height() * 4;
    const struct {
        const char* what;
        uint64_t budget;
        int frames;
    } cases[] = {
        {"a frame short", keep + frame - 1, 0},
        {"room for one frame", keep + frame, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CBudgetCap cap(c.budget);
        CDialogAnswerer answer(IDOK);
        m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nState == 2 && answer.Count() == 1; }, 20000));
        EXPECT_EQ(c.frames, m_dlg->m_gifThread.GetFrameCount());
        if (c.frames) {
            EXPECT_NE(std::string::npos, answer.Dialogs()[0].text.find("已录下的1帧都保留着")) << answer.Dialogs()[0].text;
            continue;
        }
        EXPECT_EQ(LoadedText(IDS_RECORD_MEMORY_NONE), answer.Dialogs()[0].text);
        EXPECT_EQ(std::string::npos, answer.Dialogs()[0].text.find("保留着"));
        m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_EDIT, BN_CLICKED), 0);
        m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_GENERATE, BN_CLICKED), 0);
        PumpFor(500);
        EXPECT_EQ(1, answer.Count()) << answer.Dialogs().back().title;
        EXPECT_EQ(2, m_dlg->m_nState);
    }
}

// A Generate refused for memory names the megabytes needed rounded up and those available
// rounded down, so its figures always show the shortfall, also when both lie within one
// megabyte.
TEST_F(RecordingWindowTest, GenerateRefusalFiguresShowTheShortfall)
{
    Open();
    theApp.m_fOutputScale = 1.0f;
    SeedFrames({10, 10, 10}, 321, 243);
    const uint64_t need = m_dlg->m_gifThread.OutputNeedBytes(1.0f, OUTPUT_WEBP, FALSE);
    const uint64_t mb = 1u << 20;
    ASSERT_NE(0u, need % mb);
    const uint64_t budgets[] = {need - 1, need - need % mb, need - need % mb - 1, need / 2};
    for (uint64_t budget : budgets) {
        SCOPED_TRACE(budget);
        CBudgetCap cap(budget);
        CDialogAnswerer answer(IDOK);  // the size dialog at 100%, the refusal
        m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_GENERATE, BN_CLICKED), 0);
        ASSERT_TRUE(PumpUntil([&] { return answer.Count() == 2 && !m_dlg->ModalOpen(); }, 20000));
        const std::string text = answer.Dialogs()[1].text;
        const std::vector<unsigned> figures = Megabytes(text);
        ASSERT_EQ(2u, figures.size()) << text;
        EXPECT_EQ((need + mb - 1) / mb, figures[0]) << text;
        EXPECT_EQ(budget / mb, figures[1]) << text;
        EXPECT_GT(figures[0], figures[1]) << text;
        EXPECT_EQ(2, m_dlg->m_nState);
        EXPECT_EQ(3, m_dlg->m_gifThread.GetFrameCount());
    }
}
