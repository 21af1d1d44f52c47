// Phones that read slowly, stop, or end their side early.
#include "SockFixture.h"
#include "NativePhone.h"
#include "Pump.h"
#include "TempDir.h"
#include "TestThread.h"
#include <memory>

namespace {

const size_t kEightMb = 8 * 1024 * 1024;
// Room past the floor's end of a slow phone: many times what a loaded machine adds, and less than
// what a floor of half the pace adds. The wait for that end: a phone the floor does not end is
// ended by nothing else within it.
const double kSlowRoomMs = 10000;
const DWORD kSlowEndMs = 120000;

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
    ASSERT_TRUE(reader.Join(kLanWaitMs));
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
        ASSERT_TRUE(reports.WaitFor(UM_SEND_LISTENING, kLanWaitMs));
        CPacedReader reader((int)reports.First(UM_SEND_LISTENING), 1024 * 1024, c.stopAfter, c.halfClose);
        // a file all in the buffers is given up once a phone at the floor would have read it
        ASSERT_TRUE(reports.WaitFor(UM_SEND_FINISHED, 40000));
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
    ASSERT_TRUE(m_reports.WaitFor(UM_SEND_FINISHED, kLanWaitMs));
    EXPECT_EQ(0, m_reports.First(UM_SEND_FINISHED));
}

// A phone that has stopped holds the server inside one block of the file: the caption still
// shows what the socket took, not what it took before the block.
TEST_F(SockThreadTest, ProgressCountsWhatTheSocketTookWithinABlock)
{
    NoTimeOuts(m_server);
    const size_t size = 4 * 1024 * 1024, stop = 100 * 1024;
    int port = Serve(TestBytes(size, 19));
    ASSERT_NE(0, port);
    CPacedReader reader(port, 1024 * 1024, stop);
    LPARAM last = 0;
    ASSERT_TRUE(PumpUntil(
        [&] {
            for (const LanReport& r : m_reports.Reports())
                if (r.msg == UM_SEND_PROGRESS) last = r.value;
            return last >= (LPARAM)stop;
        },
        kLanWaitMs))
        << "last progress " << last << " with the phone at " << reader.BytesGot();
    EXPECT_LT(last, (LPARAM)size);
    EXPECT_EQ(0, m_reports.Count(UM_SEND_FINISHED));
}

TEST_F(SockThreadTest, ReaderSlowerThanTheFloorIsEndedOnceItsAverageIsBelowIt)
{
    NoTimeOuts(m_server);  // the floor ends it, not the stall time-out
    m_server.m_nFloorWindowMs = 2000;
    m_server.m_nProgressIntervalMs = 0;  // each chunk sent is reported
    int port = Serve(TestBytes(kEightMb, 13));
    ASSERT_NE(0, port);
    DWORD t0 = GetTickCount();  // before the transfer starts
    CPacedReader reader(port, 4 * 1024);
    ASSERT_TRUE(m_reports.WaitFor(UM_SEND_FINISHED, kSlowEndMs));
    DWORD took = GetTickCount() - t0;
    EXPECT_EQ(0, m_reports.First(UM_SEND_FINISHED));
    EXPECT_LT(reader.BytesGot(), kEightMb);
    LPARAM taken = 0;
    for (const LanReport& r : m_reports.Reports())
        if (r.msg == UM_SEND_PROGRESS) taken = r.value;
    const double floorMs = 1000.0 * taken / LAN_FLOOR_BYTES_PER_SEC;
    // Not before what the socket took (the phone's bytes and the buffers') fell below the
    // floor's pace: not before the floor gave the last reported bytes.
    EXPECT_GE((double)took, floorMs);
    // And soon after: by then the floor allowed little more than the last reported bytes and the
    // chunk being sent.
    EXPECT_LT((double)took, m_server.m_nFloorWindowMs + floorMs + 1000.0 * 64 * 1024 / LAN_FLOOR_BYTES_PER_SEC +
                                kSlowRoomMs);
}

// Phones reading at a steady pace near the floor through real buffers (the phone's own receive
// buffer among them), side by side: at the floor and 10% above they get the whole file, 30%
// below is ended.
TEST(LanFloor, APhoneAtOrAboveTheFloorGetsTheFileOneBelowIsEnded)
{
    WSADATA wsa;
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &wsa));
    const struct Case {
        const char* what;
        double pace;  // of the floor
        int phoneBuffer;  // 0: the system's own
        size_t size;
        LPARAM result;
        NativeEnd end;
    } cases[] = {
        {"at the floor", 1.0, 0, 640 * 1024, 1, kNativeEnd},
        {"10% above the floor", 1.1, 0, 900 * 1024, 1, kNativeEnd},
        // a small buffer: the shortfall soon outweighs it
        {"30% below the floor", 0.7, 8 * 1024, 2 * 1024 * 1024, 0, kNativeReset},
    };
    const int n = sizeof(cases) / sizeof(cases[0]);
    CTempDir dir(L"lan_floor");
    CReportWindow reports[n];
    CSockThread servers[n];
    std::string bytes[n];
    size_t got[n] = {};
    NativeEnd ends[n] = {};
    std::vector<std::unique_ptr<CTestThread>> phones;
    for (int i = 0; i < n; i++) {
        bytes[i] = TestBytes(cases[i].size, 30 + i);
        wchar_t name[16];
        wsprintfW(name, L"f%d.bin", i);
        ASSERT_TRUE(WriteBytes(dir.File(name), bytes[i]));
        servers[i].SetNotifyWindow(reports[i].Handle());
        // judged each 10 s: what the buffers hold varies more than a phone 10% above the floor
        // gains on it in that time
        servers[i].m_nFloorWindowMs = 10000;
        servers[i].SetTarget(dir.File(name), "127.0.0.1");
        ASSERT_TRUE(servers[i].Start());
        ASSERT_TRUE(reports[i].WaitFor(UM_SEND_LISTENING, kLanWaitMs));
        const int port = (int)reports[i].First(UM_SEND_LISTENING);
        const double pace = cases[i].pace * LAN_FLOOR_BYTES_PER_SEC;
        const int buffer = cases[i].phoneBuffer;
        size_t* pGot = &got[i];
        NativeEnd* pEnd = &ends[i];
        phones.emplace_back(new CTestThread([=] { *pEnd = NativeFetchPaced(port, pace, buffer, pGot); }));
    }
    for (int i = 0; i < n; i++) {
        SCOPED_TRACE(cases[i].what);
        // the slowest fails after some 30 s; the others take some 40 and 50 s
        ASSERT_TRUE(reports[i].WaitFor(UM_SEND_FINISHED, 240000));
        EXPECT_EQ(cases[i].result, reports[i].First(UM_SEND_FINISHED));
        phones[i].reset();
        EXPECT_EQ(cases[i].end, ends[i]);
        if (cases[i].result) EXPECT_EQ(bytes[i].size(), got[i]);
        else EXPECT_LT(got[i], bytes[i].size());
        servers[i].Stop();
    }
    WSACleanup();
}

}  // namespace
