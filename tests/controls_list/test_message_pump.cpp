// The one pump of the program's waits and of the tests: what it dispatches and where it stops.
#include "list_test_util.h"
#include "MessagePump.h"
#include "MsgHook.h"

namespace {

// A stop condition that posts the thread another message each time it is asked: the queue
// never empties. Stops at the nth time when n is not 0.
struct Stream {
    int asked = 0, n = 0;
    bool operator()()
    {
        ::PostThreadMessageW(::GetCurrentThreadId(), WM_APP + 7, 0, 0);
        return ++asked == n;
    }
};

int Waiting()
{
    int k = 0;
    MSG msg;
    while (::PeekMessageW(&msg, NULL, WM_APP + 7, WM_APP + 7, PM_REMOVE)) k++;
    return k;
}

}  // namespace

TEST(MessagePump, DispatchesEveryWaitingMessageInOrder)
{
    PumpMessages();
    CTestHost& host = Host(0);
    host.Reset();
    for (WPARAM w : {1, 2, 3}) host.PostMessage(UM_HOOK_ENDEDIT, w, 0);
    EXPECT_TRUE(PumpWaitingMessages());
    EXPECT_EQ(std::vector<WPARAM>({1, 2, 3}), host.m_endEdits);
    MSG msg;
    EXPECT_FALSE(::PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE));
}

// A stream of messages ends the pump at its deadline or its stop condition, which is asked
// before each message; a quit stays in the queue for the outer loop.
TEST(MessagePump, StopsAtItsDeadlineItsConditionOrAQuit)
{
    PumpMessages();
    Stream endless;
    EXPECT_TRUE(PumpWaitingMessages(30, std::ref(endless)));
    EXPECT_EQ(0, Waiting());  // the deadline is looked at after a message

    Stream sixth;
    sixth.n = 6;
    EXPECT_TRUE(PumpWaitingMessages(INFINITE, std::ref(sixth)));
    EXPECT_EQ(6, sixth.asked);
    EXPECT_EQ(1, Waiting());  // five of the six taken

    ::PostQuitMessage(3);
    EXPECT_FALSE(PumpWaitingMessages());
    MSG msg;
    ASSERT_TRUE(::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ((UINT)WM_QUIT, msg.message);
    EXPECT_EQ(3u, msg.wParam);
}
