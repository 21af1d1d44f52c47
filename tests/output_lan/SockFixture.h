// A LAN server under test with a window for its reports, on 127.0.0.1.
#pragma once
#include "LanPeer.h"
#include "win_gtest.h"
#include "SockThread.h"
#include "TempDir.h"

class SockThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WSADATA wsa;
        ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &wsa));
        m_server.SetNotifyWindow(m_reports.Handle());
    }
    void TearDown() override
    {
        m_server.Stop();
        WSACleanup();
    }
    // Serves file bytes from a fresh file; returns the port it listens on (0 on failure).
    int Serve(const std::string& bytes)
    {
        m_path = m_dir.File(L"sent.bin");
        EXPECT_TRUE(WriteBytes(m_path, bytes));
        m_server.SetTarget(m_path, "127.0.0.1");
        if (!m_server.Start() || !m_reports.WaitFor(UM_SEND_LISTENING, 5000)) return 0;
        return (int)m_reports.First(UM_SEND_LISTENING);
    }
    // A phone that asks for the file and reads to the end: the bytes arrive whole and the server
    // reports success.
    void FetchWhole(const std::string& bytes)
    {
        int port = Serve(bytes);
        SOCKET c = ConnectLoopback(port);
        ASSERT_NE(INVALID_SOCKET, c);
        send(c, "1", 1, 0);
        std::string got = ReadToClose(c);
        closesocket(c);
        EXPECT_TRUE(got == bytes) << got.size();
        ASSERT_TRUE(m_reports.WaitFor(UM_SEND_FINISHED, kLanWaitMs));
        EXPECT_EQ(1, m_reports.First(UM_SEND_FINISHED));
    }
    CTempDir m_dir{L"lan_sock"};
    CString m_path;
    CReportWindow m_reports;
    CSockThread m_server;
};
