#include "SockFixture.h"
#include "win_gtest.h"
#include "SockThread.h"
#include "TovrelApp.h"
#include "Pump.h"
#include "SocketWaits.h"

CTovrelApp theApp;

namespace {

TEST_F(SockThreadTest, FileRequestGetsExactlyTheFileThenSuccess)
{
    std::string bytes = TestBytes(300 * 1024 + 17);
    int port = Serve(bytes);
    ASSERT_EQ(LAN_FIRST_PORT, port);
    SOCKET c = ConnectLoopback(port);
    ASSERT_NE(INVALID_SOCKET, c);
    ASSERT_EQ(1, send(c, "1", 1, 0));
    bool reset = true;
    std::string got = ReadToClose(c, &reset);
    closesocket(c);
    EXPECT_FALSE(reset);
    EXPECT_TRUE(got == bytes) << got.size() << " bytes arrived of " << bytes.size();
    ASSERT_TRUE(m_reports.WaitFor(UM_SEND_FINISHED, kLanWaitMs));
    EXPECT_EQ(1, m_reports.First(UM_SEND_FINISHED));
    EXPECT_EQ(0, m_reports.First(UM_SEND_PROGRESS));  // the phone connected
    EXPECT_EQ((LPARAM)bytes.size(), m_reports.Reports()[m_reports.Reports().size() - 2].value);
}

// Requests that do not ask for the file: nothing is sent and the transfer failed.
TEST_F(SockThreadTest, OtherRequestsGetNothingThenFailure)
{
    const char* requests[] = {"CLS", "0", "A", "CLS1"};
    for (const char* req : requests) {
        SCOPED_TRACE(req);
        m_server.Stop();
        CReportWindow reports;
        m_server.SetNotifyWindow(reports.Handle());
        m_path = m_dir.File(L"x.gif");
        WriteBytes(m_path, "GIF89a");
        m_server.SetTarget(m_path, "127.0.0.1");
        ASSERT_TRUE(m_server.Start());
        ASSERT_TRUE(reports.WaitFor(UM_SEND_LISTENING, kLanWaitMs));
        SOCKET c = ConnectLoopback((int)reports.First(UM_SEND_LISTENING));
        ASSERT_NE(INVALID_SOCKET, c);
        send(c, req, lstrlenA(req), 0);
        EXPECT_EQ("", ReadToClose(c));
        closesocket(c);
        ASSERT_TRUE(reports.WaitFor(UM_SEND_FINISHED, kLanWaitMs));
        EXPECT_EQ(0, reports.First(UM_SEND_FINISHED));
    }
}

TEST_F(SockThreadTest, EmptyFileIsSentAsNoBytesAndSucceeds)
{
    int port = Serve("");
    SOCKET c = ConnectLoopback(port);
    ASSERT_NE(INVALID_SOCKET, c);
    send(c, "9", 1, 0);
    EXPECT_EQ("", ReadToClose(c));
    closesocket(c);
    ASSERT_TRUE(m_reports.WaitFor(UM_SEND_FINISHED, kLanWaitMs));
    EXPECT_EQ(1, m_reports.First(UM_SEND_FINISHED));
}

TEST_F(SockThreadTest, TakenPortsAreSkipped)
{
    SOCKET a = OccupyPort(8881), b = OccupyPort(8882);
    ASSERT_NE(INVALID_SOCKET, a);
    ASSERT_NE(INVALID_SOCKET, b);
    EXPECT_EQ(8883, Serve("abc"));
    closesocket(a);
    closesocket(b);
}

TEST_F(SockThreadTest, NoFreePortIsAFailure)
{
    std::vector<SOCKET> taken;
    for (int p = LAN_FIRST_PORT; p <= LAN_LAST_PORT; p++) taken.push_back(OccupyPort(p));
    m_server.SetTarget(m_dir.File(L"none.gif"), "127.0.0.1");
    ASSERT_TRUE(m_server.Start());
    ASSERT_TRUE(m_reports.WaitFor(UM_SEND_FINISHED, kLanWaitMs));
    EXPECT_EQ(0, m_reports.First(UM_SEND_FINISHED));
    EXPECT_EQ(0, m_reports.Count(UM_SEND_LISTENING));
    for (SOCKET s : taken) closesocket(s);
}

TEST_F(SockThreadTest, MissingFileIsAFailure)
{
    m_server.SetTarget(m_dir.File(L"missing.gif"), "127.0.0.1");
    ASSERT_TRUE(m_server.Start());
    ASSERT_TRUE(m_reports.WaitFor(UM_SEND_LISTENING, kLanWaitMs));
    SOCKET c = ConnectLoopback((int)m_reports.First(UM_SEND_LISTENING));
    send(c, "1", 1, 0);
    EXPECT_EQ("", ReadToClose(c));
    closesocket(c);
    ASSERT_TRUE(m_reports.WaitFor(UM_SEND_FINISHED, kLanWaitMs));
    EXPECT_EQ(0, m_reports.First(UM_SEND_FINISHED));
}

TEST_F(SockThreadTest, SilentClientFailsAfterTheReceiveTimeout)
{
    // Only the receive time-out can end it within the wait.
    NoTimeOuts(m_server);
    m_server.m_nRecvTimeoutMs = 3000;
    int port = Serve("abc");
    // before the connection, so before the server's time-out starts
    DWORD t0 = GetTickCount();
    SOCKET c = ConnectLoopback(port);
    ASSERT_NE(INVALID_SOCKET, c);
    ASSERT_TRUE(m_reports.WaitFor(UM_SEND_FINISHED, kLanWaitMs));
    EXPECT_EQ(0, m_reports.First(UM_SEND_FINISHED));
    EXPECT_GE(GetTickCount() - t0, m_server.m_nRecvTimeoutMs);
    closesocket(c);
}

TEST_F(SockThreadTest, ClientThatClosesEarlyIsAFailure)
{
    int port = Serve(TestBytes(20 * 1024 * 1024));
    SOCKET c = ConnectLoopback(port);
    ASSERT_NE(INVALID_SOCKET, c);
    send(c, "1", 1, 0);
    char buf[4096];
    ASSERT_GT(recv(c, buf, sizeof(buf), 0), 0);
    closesocket(c);
    ASSERT_TRUE(m_reports.WaitFor(UM_SEND_FINISHED, 10000));
    EXPECT_EQ(0, m_reports.First(UM_SEND_FINISHED));
}

TEST_F(SockThreadTest, ClientThatStopsReadingFailsAfterTheSendTimeout)
{
    m_server.m_nSendTimeoutMs = 500;
    int port = Serve(TestBytes(20 * 1024 * 1024));
    SOCKET c = ConnectLoopback(port);
    ASSERT_NE(INVALID_SOCKET, c);
    send(c, "1", 1, 0);
    ASSERT_TRUE(m_reports.WaitFor(UM_SEND_FINISHED, 10000));
    EXPECT_EQ(0, m_reports.First(UM_SEND_FINISHED));
    closesocket(c);
}

// The server's time-outs are far longer than the watch: a Stop that waited for one of them, or for
// the phone, would not end the server within it.
TEST_F(SockThreadTest, StopEndsTheServerPromptlyWhileItWaits)
{
    NoTimeOuts(m_server);
    int port = Serve("abc");
    ASSERT_NE(0, port);
    CServerWatch watch(m_server, kLanWaitMs, [port] { ComeAndGo(port); });
    m_server.Stop();
    EXPECT_FALSE(watch.Released());
    EXPECT_FALSE(m_server.IsRunning());
    EXPECT_EQ(NULL, m_server.m_hThread);
    PumpFor(100);
    EXPECT_EQ(0, m_reports.Count(UM_SEND_FINISHED));  // a stopped server reports nothing more
    // and its port is free again
    SOCKET s = OccupyPort(port);
    EXPECT_NE(INVALID_SOCKET, s);
    closesocket(s);
}

TEST_F(SockThreadTest, StopEndsTheServerPromptlyWhileASendIsStuck)
{
    NoTimeOuts(m_server);
    m_server.m_nProgressIntervalMs = 0;  // each chunk sent is reported
    int port = Serve(TestBytes(20 * 1024 * 1024));
    SOCKET c = ConnectLoopback(port);
    send(c, "1", 1, 0);
    // Sending: the phone reads nothing, so the send comes to wait for room, now or soon.
    ASSERT_TRUE(PumpUntil([&] { return m_reports.Count(UM_SEND_PROGRESS) > 1; }, kLanWaitMs));
    PumpFor(300);  // the socket buffers fill and the send waits
    // let go: the phone leaves with bytes unread, and the connection is reset
    CServerWatch watch(m_server, kLanWaitMs, [&c] {
        closesocket(c);
        c = INVALID_SOCKET;
    });
    m_server.Stop();
    EXPECT_FALSE(watch.Released());
    closesocket(c);
}

TEST_F(SockThreadTest, TwentyMegabytesArriveWholeWithFewProgressMessages)
{
    ASSERT_NO_FATAL_FAILURE(FetchWhole(TestBytes(20 * 1024 * 1024, 7)));
    // throttled: not one message per chunk
    EXPECT_LT(m_reports.Count(UM_SEND_PROGRESS), 100);
}

// Wine's server gives up, and every program of the prefix waits for good, when one wait names a
// socket twice and the phone's end comes while the server looks at it under the first name: every
// wait of a whole transfer names its socket once.
TEST_F(SockThreadTest, EveryWaitOfATransferNamesItsSocketOnce)
{
    CSocketWaits waits;
    ASSERT_TRUE(waits.Watching());
    ASSERT_NO_FATAL_FAILURE(FetchWhole(TestBytes(8 * 1024 * 1024, 23)));
    m_server.Stop();  // its waits are over before the recorder goes
    EXPECT_GT(waits.Count(), 0);
    EXPECT_EQ(0, waits.Repeated()) << "of " << waits.Count() << " waits";
}

TEST(FileLength, ReadOnlyAndMissingFiles)
{
    CTempDir dir(L"lan_len");
    CString p = dir.File(L"ro.ttf");
    ASSERT_TRUE(WriteBytes(p, std::string(12345, 'x')));
    SetFileAttributesW(p, FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(12345, GetFileLength(p));
    SetFileAttributesW(p, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(0, GetFileLength(dir.File(L"missing.ttf")));
}

}  // namespace
