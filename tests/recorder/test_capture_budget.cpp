// Recordings that stop at the memory budget under an address-space limit (ulimit -v).
#include "win_gtest.h"
#include "Pump.h"
#include "GifThread.h"
#include "MemoryBudget.h"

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
        CAddressSpaceLimit limit(CX_MEMORY_MARGIN + kRoom * CGifThread::FrameStoreBytes(W, H) + (uint64_t)W * H * 4);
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
