// Phones that read slowly, stop, or end their side early.
#include "SockFixture.h"
#include "NativePhone.h"
#include "Pump.h"

namespace {

const size_t kEightMb = 8 * 1024 * 1024;

TEST_F(SockThreadTest, SteadyReaderAtAMegabyteASecondSucceedsOnlyAfterItHasEverything)
{
    m_server.m_nSendTimeoutMs = 1000;
    // the last bytes in the buffers must reach the phone within the window
    m_server.m_nFloorWindowMs = 3000;
    std::string bytes = TestBytes(kEightMb, 11);
    int port = Serve(bytes);
    ASSERT_NE(0, port);
    CPacedReader reader(port, 1024 * 1024);
    // what the phone had when the result came
    size_t gotAtResult = 0;
    bool closedAtResult = false;
    m_reports.m_onReport = [&](const LanReport& r) {
        if (r.msg != UM_SEND_FINISHED) return;
        gotAtResult = reader.BytesGot();
        closedAtResult = reader.ClosedAfterEnd();
    };
    ASSERT_TRUE(m_reports.WaitFor(UM_SEND_FINISHED, 40000));
    EXPECT_EQ(1, m_reports.First(UM_SEND_FINISHED));
    EXPECT_EQ(bytes.size(), gotAtResult);
    EXPECT_TRUE(closedAtResult);
    ASSERT_TRUE(reader.Join(5000));
    EXPECT_TRUE(reader.Bytes() == bytes);
}

// Readers that do not take the whole file: stopped mid-file, or after 100 bytes of a file
// that fits in the socket buffers, or after ending their own side first.
TEST_F(SockThreadTest, ReadersThatStopOrEndTheirSideFirstFail)
{
    struct Case {
        const char* what;
        size_t size, stopAfter;
        bool halfClose;
    } cases[] = {
        {"stops mid-file", kEightMb, 1024 * 1024, false},
        {"takes 100 bytes and stops", 200 * 1024, 100, false},
        {"half-closes, takes 100 bytes", 200 * 1024, 100, true},
        {"half-closes, reads on", 200 * 1024, CPacedReader::kAll, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_server.Stop();
        CReportWindow reports;
        m_server.SetNotifyWindow(reports.Handle());
        m_server.m_nSendTimeoutMs = 1000;
        m_server.m_nFloorWindowMs = 1000;
        m_path = m_dir.File(L"part.bin");
        ASSERT_TRUE(WriteBytes(m_path, TestBytes(c.size, 5)));
        m_server.SetTarget(m_path, "127.0.0.1");
        ASSERT_TRUE(m_server.Start());
        ASSERT_TRUE(reports.WaitFor(UM_SEND_LISTENING, 5000));
        CPacedReader reader((int)reports.First(UM_SEND_LISTENING), 1024 * 1024, c.stopAfter, c.halfClose);
        ASSERT_TRUE(reports.WaitFor(UM_SEND_FINISHED, 15000));
        EXPECT_EQ(0, reports.First(UM_SEND_FINISHED));
    }
}

// The phone has no length to check: a transfer given up must not look finished to it.
TEST_F(SockThreadTest, APhoneLeftWithPartOfTheFileSeesAResetNotAnEnd)
{
    m_server.m_nSendTimeoutMs = 1000;
    int port = Serve(TestBytes(kEightMb, 17));
    ASSERT_NE(0, port);
    // stalls after 1 MB past the time-out, then reads on
    size_t got = 0;
    EXPECT_EQ(kNativeReset, NativeFetchWithPause(port, 1024 * 1024, 4000, &got));
    EXPECT_LT(got, kEightMb);
    ASSERT_TRUE(m_reports.WaitFor(UM_SEND_FINISHED, 5000));
    EXPECT_EQ(0, m_reports.First(UM_SEND_FINISHED));
}

TEST_F(SockThreadTest, ReaderSlowerThanTheFloorIsEndedWithinItsWindow)
{
    m_server.m_nSendTimeoutMs = 60000;  // the floor ends it, not the stall time-out
    m_server.m_nFloorWindowMs = 2000;
    int port = Serve(TestBytes(kEightMb, 13));
    ASSERT_NE(0, port);
    CPacedReader reader(port, 4 * 1024);
    DWORD t0 = GetTickCount();
    ASSERT_TRUE(m_reports.WaitFor(UM_SEND_FINISHED, 15000));
    DWORD took = GetTickCount() - t0;
    EXPECT_EQ(0, m_reports.First(UM_SEND_FINISHED));
    // one window after the buffers filled, with room for a loaded machine
    EXPECT_LT(took, 2000u + 6000u);
    EXPECT_LT(reader.BytesGot(), kEightMb);
}

}  // namespace
