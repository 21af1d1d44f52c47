/*
 * Test helpers that stand in for the far side of a LAN send. A watch thread calls a release
 * callback if a server thread is still running after a wait. A message-only window records
 * progress and finish messages so a test can count them or pump until one arrives. A paced reader
 * connects over loopback and reads the server's output at a fixed byte rate, optionally stopping
 * after a byte count. Small socket and file helpers connect, read to close, hold a port or write
 * bytes.
 */
#include "LanPeer.h"
#include "SockThread.h"
#include "Pump.h"
#include <process.h>

// Gives the server's send, floor-window and receive limits the same kLanNeverMs value.
void NoTimeOuts(CSockThread& server)
{
    server.m_nSendTimeoutMs = kLanNeverMs;
    server.m_nFloorWindowMs = kLanNeverMs;
    server.m_nRecvTimeoutMs = kLanNeverMs;
}

// If the server has no thread or the duplicate fails, no watch thread starts, so Released later
// returns false without waiting.
CServerWatch::CServerWatch(const CSockThread& server, DWORD waitMs, std::function<void()> release)
    : m_hServer(NULL), m_hThread(NULL), m_nWaitMs(waitMs), m_release(std::move(release)), m_bReleased(false)
{
    // Stop closes the server's handle: the watch has one of its own.
    if (!server.m_hThread || !DuplicateHandle(GetCurrentProcess(), server.m_hThread, GetCurrentProcess(),
                                              &m_hServer, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return;
    // The watch thread uses this object, which the destructor keeps alive by joining first.
    m_hThread = (HANDLE)_beginthreadex(NULL, 0, Entry, this, 0, NULL);
}

CServerWatch::~CServerWatch()
{
    // Join must come before closing m_hServer, because Entry may still be waiting on it.
    Join();
    if (m_hServer) CloseHandle(m_hServer);
}

void CServerWatch::Join()
{
    if (!m_hThread) return;
    // Released reads m_bReleased only after this wait, so the flag is never read while Entry can
    // still write it.
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
    m_hThread = NULL;
}

bool CServerWatch::Released()
{
    Join();
    return m_bReleased;
}

unsigned __stdcall CServerWatch::Entry(void* p)
{
    CServerWatch* self = (CServerWatch*)p;
    // Any result other than a timeout, such as the server thread ending or the wait failing,
    // returns without calling release.
    if (WaitForSingleObject(self->m_hServer, self->m_nWaitMs) != WAIT_TIMEOUT) return 0;
    self->m_bReleased = true;
    self->m_release();
    // After releasing, Entry waits for the server thread to end, so Join and Released also wait
    // for the server.
    WaitForSingleObject(self->m_hServer, INFINITE);
    return 0;
}

CReportWindow::CReportWindow()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"LanReportWindow";
    RegisterClassW(&wc);
    // HWND_MESSAGE makes a hidden message-only window; its messages reach Proc only when this
    // thread pumps.
    m_hWnd = CreateWindowW(L"LanReportWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
    // Messages that arrive before this line find no object in GWLP_USERDATA and go to
    // DefWindowProcW.
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, (LONG_PTR)this);
}

CReportWindow::~CReportWindow()
{
    DestroyWindow(m_hWnd);
}

LRESULT CALLBACK CReportWindow::Proc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    CReportWindow* self = (CReportWindow*)GetWindowLongPtrW(h, GWLP_USERDATA);
    // Only messages from UM_SEND_PROGRESS to UM_SEND_FINISHED are recorded, keeping lParam; wParam
    // is dropped.
    if (self && m >= UM_SEND_PROGRESS && m <= UM_SEND_FINISHED) {
        self->m_reports.push_back({m, l});
        if (self->m_onReport) self->m_onReport(self->m_reports.back());
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

LPARAM CReportWindow::First(UINT msg) const
{
    for (const LanReport& r : m_reports)
        if (r.msg == msg) return r.value;
    // Returns -1 when none was recorded, which matches a recorded value of -1.
    return -1;
}

int CReportWindow::Count(UINT msg) const
{
    int n = 0;
    for (const LanReport& r : m_reports) n += r.msg == msg;
    return n;
}

bool CReportWindow::WaitFor(UINT msg, DWORD timeoutMs)
{
    // PumpUntil dispatches messages, so Proc runs on this thread and fills m_reports while
    // waiting.
    return PumpUntil([&] { return Count(msg) > 0; }, timeoutMs);
}

SOCKET ConnectLoopback(int port, DWORD recvTimeoutMs)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return s;
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    a.sin_port = htons((u_short)port);
    DWORD t = recvTimeoutMs;
    // The receive timeout is set before connecting; the setsockopt result is not checked.
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, (const char*)&t, sizeof(t));
    if (connect(s, (sockaddr*)&a, sizeof(a)) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

void ComeAndGo(int port)
{
    SOCKET s = ConnectLoopback(port);
    if (s != INVALID_SOCKET) closesocket(s);
}

std::string ReadToClose(SOCKET s, bool* pbReset)
{
    std::string out;
    std::vector<char> buf(65536);
    if (pbReset) *pbReset = false;
    for (;;) {
        int n = recv(s, &buf[0], (int)buf.size(), 0);
        if (n > 0) {
            out.append(&buf[0], n);
            continue;
        }
        // An orderly close (n == 0) leaves *pbReset false; any error, including a receive timeout,
        // sets it.
        if (n < 0 && pbReset) *pbReset = true;
        break;
    }
    return out;
}

SOCKET OccupyPort(int port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    a.sin_port = htons((u_short)port);
    // Holding the bound, listening socket keeps the port busy for other binds.
    if (bind(s, (sockaddr*)&a, sizeof(a)) != 0 || listen(s, 1) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

CPacedReader::CPacedReader(int port, int bytesPerSec, size_t stopAfter, bool halfClose)
    : m_nPort(port), m_nRate(bytesPerSec), m_nStopAfter(stopAfter), m_bHalfClose(halfClose), m_nGot(0),
      m_nClosed(0)
{
    // Manual reset, so once set, every later wait in Read sees it.
    m_hQuit = CreateEventW(NULL, TRUE, FALSE, NULL);
    m_hThread = (HANDLE)_beginthreadex(NULL, 0, Entry, this, 0, NULL);
}

CPacedReader::~CPacedReader()
{
    SetEvent(m_hQuit);
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
    CloseHandle(m_hQuit);
}

bool CPacedReader::Join(DWORD timeoutMs)
{
    return WaitForSingleObject(m_hThread, timeoutMs) == WAIT_OBJECT_0;
}

unsigned __stdcall CPacedReader::Entry(void* p)
{
    ((CPacedReader*)p)->Read();
    return 0;
}

void CPacedReader::Read()
{
    SOCKET s = ConnectLoopback(m_nPort, 100);  // short receive waits: the quit event is seen
    if (s == INVALID_SOCKET) return;
    send(s, "1", 1, 0);
    if (m_bHalfClose) shutdown(s, SD_SEND);
    // about twenty reads a second, each of its share of the pace
    int chunk = m_nRate / 20;
    if (chunk < 256) chunk = 256;
    if (chunk > 65536) chunk = 65536;
    std::vector<char> buf(chunk);
    DWORD t0 = GetTickCount();
    for (;;) {
        size_t want = chunk;
        // Caps reads so m_bytes never passes m_nStopAfter: with 1000, 768 read and chunk 256, want
        // is 232.
        if (m_nStopAfter != kAll && m_bytes.size() + want > m_nStopAfter) want = m_nStopAfter - m_bytes.size();
        if (want == 0) {
            WaitForSingleObject(m_hQuit, INFINITE);  // holds the connection, reads no more
            break;
        }
        if (WaitForSingleObject(m_hQuit, 0) == WAIT_OBJECT_0) break;
        int n = recv(s, &buf[0], (int)want, 0);
        if (n == 0) {
            // Set only when the peer closes in order, not on errors.
            InterlockedExchange(&m_nClosed, 1);
            break;
        }
        if (n < 0) {
            // The 100 ms receive timeout lets the loop come back to check the quit event.
            if (WSAGetLastError() == WSAETIMEDOUT) continue;
            break;
        }
        m_bytes.append(&buf[0], n);
        InterlockedExchange(&m_nGot, (LONG)m_bytes.size());
        // the time the bytes so far are due at the pace
        DWORD due = (DWORD)((ULONGLONG)m_bytes.size() * 1000 / m_nRate);
        DWORD now = GetTickCount() - t0;
        if (due > now && WaitForSingleObject(m_hQuit, due - now) == WAIT_OBJECT_0) break;
    }
    closesocket(s);
}

bool WriteBytes(const wchar_t* path, const std::string& bytes)
{
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD w = 0;
    // Empty input skips WriteFile; w stays 0, which matches the size.
    BOOL ok = bytes.empty() || WriteFile(h, bytes.data(), (DWORD)bytes.size(), &w, NULL);
    CloseHandle(h);
    return ok && w == bytes.size();
}
