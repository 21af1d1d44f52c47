// The phone's side of the LAN transfer on 127.0.0.1, and a window that records the server's reports.
#pragma once
#ifndef NOMINMAX
#define NOMINMAX  // Winsock's headers pull in the min/max macros
#endif
#include <winsock2.h>
#include <windows.h>
#include <functional>
#include <string>
#include "TestBytes.h"
#include <vector>

class CSockThread;

// A wait of a test for what the server does at once or within a short time-out, on however busy
// a machine.
const DWORD kLanWaitMs = 30000;
// Far longer than any wait of a test: a server time-out this long cannot end a test's transfer.
const DWORD kLanNeverMs = 10 * 60 * 1000;
// Sets every time-out of the server to kLanNeverMs; a test sets again the one it is about.
void NoTimeOuts(CSockThread& server);

// Lets the server go when its thread has not ended waitMs from now: calls release, on a thread of
// its own, which must end the server (the phone comes or goes). A test whose Stop would wait for the
// server then goes on and reports it.
class CServerWatch {
public:
    CServerWatch(const CSockThread& server, DWORD waitMs, std::function<void()> release);
    ~CServerWatch();
    // The server had to be let go; asked once it has ended.
    bool Released();

private:
    static unsigned __stdcall Entry(void* p);
    void Join();
    HANDLE m_hServer, m_hThread;
    DWORD m_nWaitMs;
    std::function<void()> m_release;
    bool m_bReleased;
};

struct LanReport {
    UINT msg;
    LPARAM value;
};

// A hidden window that keeps every UM_SEND_* message posted to it.
class CReportWindow {
public:
    CReportWindow();
    ~CReportWindow();
    HWND Handle() const { return m_hWnd; }
    const std::vector<LanReport>& Reports() const { return m_reports; }
    // The value of the first report of msg; -1 when none came.
    LPARAM First(UINT msg) const;
    int Count(UINT msg) const;
    // Pumps until a report of msg arrives; FALSE after timeoutMs.
    bool WaitFor(UINT msg, DWORD timeoutMs);
    // Called as each report arrives.
    std::function<void(const LanReport&)> m_onReport;

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND m_hWnd;
    std::vector<LanReport> m_reports;
};

// A TCP client of 127.0.0.1:port (blocking, with receive time-out); INVALID_SOCKET on failure.
SOCKET ConnectLoopback(int port, DWORD recvTimeoutMs = 5000);
// A phone that connects to 127.0.0.1:port and leaves at once: ends the server's wait for a phone
// and for its request.
void ComeAndGo(int port);
// Reads until the server closes the connection; *pbReset tells a reset apart.
std::string ReadToClose(SOCKET s, bool* pbReset = NULL);
// Listens on 127.0.0.1:port (taking it from the server); INVALID_SOCKET when it is in use.
SOCKET OccupyPort(int port);
// The phone on a thread of its own: connects to 127.0.0.1:port, asks for the file, then reads
// at a steady pace until the server closes, and closes after it. It may stop reading after
// some bytes (and then hold the connection open until it is destroyed), or end its own
// sending side right after the request.
class CPacedReader {
public:
    static const size_t kAll = (size_t)-1;
    CPacedReader(int port, int bytesPerSec, size_t stopAfter = kAll, bool halfClose = false);
    ~CPacedReader();  // closes the connection, ends the thread
    size_t BytesGot() const { return (size_t)m_nGot; }
    // The server closed and the reader closed after it.
    bool ClosedAfterEnd() const { return m_nClosed != 0; }
    // Waits for the thread to end (the reader closed or failed); FALSE after timeoutMs.
    bool Join(DWORD timeoutMs);
    // The bytes read; only after Join.
    const std::string& Bytes() const { return m_bytes; }

private:
    static unsigned __stdcall Entry(void* p);
    void Read();
    int m_nPort, m_nRate;
    size_t m_nStopAfter;
    bool m_bHalfClose;
    std::string m_bytes;
    volatile LONG m_nGot, m_nClosed;
    HANDLE m_hQuit, m_hThread;
};

bool WriteBytes(const wchar_t* path, const std::string& bytes);
