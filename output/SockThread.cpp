#ifndef NOMINMAX
#define NOMINMAX  // Winsock's headers pull in the min/max macros
#endif
#include <winsock2.h>
#include <windows.h>
#include "SockThread.h"
#include <process.h>
#include <string.h>
#include <vector>

namespace {
// Slice of every socket wait, so that a stop request is seen promptly.
const DWORD kSliceMs = 50;
// File bytes read and handed to send at a time. Each send takes what room the socket has, and
// costs Wine's server round trips whatever its size: a large one takes all the room there is
// in one call, and the file is read in few calls.
const int kChunk = 1024 * 1024;
// The connection's send buffer. The system's own grows to megabytes and reports room only
// when a third of it has drained; a small one keeps what the socket takes close to what the
// phone has taken, and still fills a WiFi link.
const int kSendBuffer = 64 * 1024;
// A phone at the floor takes minutes for the first kFastAfter bytes: one that has taken them
// gets a larger buffer, so that each send hands over more (every send is a round trip to
// Wine's server, and a small buffer makes the sender wait for the phone in small steps). What
// it holds more lets a phone that slows down later be judged that much later.
const ULONGLONG kFastAfter = 4 * 1024 * 1024;
const int kFastSendBuffer = 512 * 1024;
}

CSockThread::CSockThread()
    : m_hThread(NULL), m_nThreadId(0), m_hNotifyWnd(NULL), m_nSendTimeoutMs(10000), m_nFloorWindowMs(30000),
      m_nRecvTimeoutMs(3000), m_nProgressIntervalMs(100), m_nStop(0), m_nLastTaken(0), m_nSendStart(0), m_nTaken(0),
      m_nLastPost(0), m_nReported(0)
{
    m_szPath[0] = 0;
    memset(m_szIp, 0, sizeof(m_szIp));
}

CSockThread::~CSockThread() { Stop(); }

void CSockThread::SetTarget(LPCWSTR pszPath, const char* pszIp)
{
    lstrcpynW(m_szPath, pszPath ? pszPath : L"", 260);
    memset(m_szIp, 0, sizeof(m_szIp));
    if (pszIp) lstrcpynA(m_szIp, pszIp, sizeof(m_szIp));
}

BOOL CSockThread::Start()
{
    Stop();
    InterlockedExchange(&m_nStop, 0);
    unsigned id = 0;
    m_hThread = (HANDLE)_beginthreadex(NULL, 0, ThreadEntry, this, 0, &id);
    m_nThreadId = m_hThread ? id : 0;
    return m_hThread != NULL;
}

void CSockThread::Stop()
{
    if (!m_hThread) return;
    InterlockedExchange(&m_nStop, 1);
    PostThreadMessageW(m_nThreadId, WM_QUIT, 0, 0);
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
    m_hThread = NULL;
    m_nThreadId = 0;
}

unsigned __stdcall CSockThread::ThreadEntry(void* p)
{
    CSockThread* self = (CSockThread*)p;
    MSG msg;
    PeekMessageW(&msg, NULL, WM_USER, WM_USER, PM_NOREMOVE);  // the queue that takes WM_QUIT
    WSADATA wsa;
    BOOL bWsa = WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
    int r = bWsa ? self->Run() : -1;
    if (!bWsa) self->Post(UM_SEND_FINISHED, 0);
    if (bWsa) WSACleanup();
    return (unsigned)r;
}

BOOL CSockThread::StopRequested()
{
    if (m_nStop) return TRUE;
    MSG msg;
    if (PeekMessageW(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) InterlockedExchange(&m_nStop, 1);
    return m_nStop != 0;
}

void CSockThread::Post(UINT msg, LPARAM lParam)
{
    // After a stop request the dialog is going: it expects nothing more.
    if (m_hNotifyWnd && !m_nStop) PostMessageW(m_hNotifyWnd, msg, 0, lParam);
}

int CSockThread::WaitSocket(UINT_PTR s, int nEvents, DWORD nTimeoutMs)
{
    DWORD t0 = GetTickCount();
    for (;;) {
        if (StopRequested()) return -1;
        DWORD elapsed = GetTickCount() - t0;
        if (elapsed >= nTimeoutMs) return 0;
        DWORD slice = nTimeoutMs - elapsed;
        if (slice > kSliceMs) slice = kSliceMs;
        // The socket once, with every event wanted: Wine's server aborts when a wait names one
        // socket twice (as select's read and error sets do) and the phone's end comes while it
        // looks at the second name, and every program of the prefix then waits for good.
        WSAPOLLFD p;
        p.fd = (SOCKET)s;
        p.events = (SHORT)(((nEvents & kReadable) ? POLLRDNORM : 0) | ((nEvents & kWritable) ? POLLWRNORM : 0));
        p.revents = 0;
        int r = WSAPoll(&p, 1, (int)slice);
        if (r == SOCKET_ERROR || (p.revents & (POLLERR | POLLNVAL))) return -1;
        // The phone's end counts as readable: the read that follows sees it.
        if (r > 0)
            return ((p.revents & (POLLRDNORM | POLLHUP)) ? kReadable : 0) | ((p.revents & POLLWRNORM) ? kWritable : 0);
    }
}

int CSockThread::ReadPeer(UINT_PTR s)
{
    // Bounded: a peer that floods us is read again at the next wait.
    char sink[1024];
    for (int i = 0; i < 64; i++) {
        int r = recv((SOCKET)s, sink, sizeof(sink), 0);
        if (r == 0) return 1;
        if (r < 0) return WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
    }
    return 0;
}

void CSockThread::Taken(UINT_PTR s, int n, DWORD now)
{
    m_nLastTaken = now;
    m_nTaken += n;
    if (m_nTaken >= kFastAfter && m_nTaken - n < kFastAfter) {
        int size = kFastSendBuffer;
        setsockopt((SOCKET)s, SOL_SOCKET, SO_SNDBUF, (const char*)&size, sizeof(size));
    }
}

BOOL CSockThread::SendAll(UINT_PTR s, const char* p, int n)
{
    while (n > 0) {
        int r = send((SOCKET)s, p, n, 0);
        const int error = r == SOCKET_ERROR ? WSAGetLastError() : 0;
        DWORD now = GetTickCount();
        if (r > 0) {
            p += r;
            n -= r;
            Taken(s, r, now);
        }
        // Reported as the socket takes them, not per chunk: a slow phone takes a chunk in
        // minutes.
        if (m_nTaken != m_nReported && now - m_nLastPost >= m_nProgressIntervalMs) {
            Post(UM_SEND_PROGRESS, (LPARAM)m_nTaken);
            m_nReported = m_nTaken;
            m_nLastPost = now;
        }
        if (r > 0) continue;
        if (error != WSAEWOULDBLOCK) return FALSE;
        if (now - m_nLastTaken >= m_nSendTimeoutMs) return FALSE;
        // The average since the start: what the socket took is what the phone took plus what
        // the buffers between hold, never less, so a phone at the floor is never ended.
        DWORD span = now - m_nSendStart;
        if (span >= m_nFloorWindowMs && m_nTaken * 1000 < (ULONGLONG)LAN_FLOOR_BYTES_PER_SEC * span) return FALSE;
        // Wait one slice for room or for word from the phone, then try again: the socket
        // takes bytes before it reports room.
        int w = WaitSocket(s, kReadable | kWritable, kSliceMs);
        if (w < 0) return FALSE;
        if ((w & kReadable) && ReadPeer(s) != 0) return FALSE;  // the phone ended first
    }
    return TRUE;
}

BOOL CSockThread::SendFile(UINT_PTR s)
{
    HANDLE h = CreateFileW(m_szPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    std::vector<char> buf(kChunk);
    const DWORD start = GetTickCount();
    m_nLastTaken = start;
    m_nSendStart = start;
    m_nLastPost = start;
    m_nTaken = m_nReported = 0;
    BOOL ok = FALSE;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(h, &buf[0], kChunk, &got, NULL)) break;
        if (got == 0) {
            ok = TRUE;
            break;
        }
        if (!SendAll(s, &buf[0], (int)got)) break;
    }
    CloseHandle(h);
    if (ok && m_nTaken != m_nReported) Post(UM_SEND_PROGRESS, (LPARAM)m_nTaken);  // the last count, once
    return ok;
}

BOOL CSockThread::AwaitPhoneClose(UINT_PTR s)
{
    // The phone reads until the connection closes, so it cannot have closed before our end:
    // a close or a half-close seen now means it gave up early.
    BOOL ok = ReadPeer(s) == 0 && shutdown((SOCKET)s, SD_SEND) == 0;
    DWORD t0 = GetTickCount();
    // A phone at the floor has read every byte by the time the floor gives them (it may lag
    // by the send time-out); the wait lasts that long, and at least one window.
    DWORD limit = m_nFloorWindowMs;
    const ULONGLONG due = m_nTaken * 1000 / LAN_FLOOR_BYTES_PER_SEC + m_nSendTimeoutMs;
    const DWORD since = t0 - m_nSendStart;
    if (due > (ULONGLONG)since + limit) limit = (DWORD)(due - since);
    while (ok) {
        DWORD elapsed = GetTickCount() - t0;
        if (elapsed >= limit) {
            ok = FALSE;  // silence: the phone may not have every byte
            break;
        }
        int w = WaitSocket(s, kReadable, limit - elapsed);
        if (w < 0) ok = FALSE;
        if (w <= 0) continue;
        int r = ReadPeer(s);
        if (r == 1) break;
        if (r < 0) ok = FALSE;  // a reset: bytes were lost
    }
    if (ok) closesocket((SOCKET)s);
    else Abort(s);
    return ok;
}

void CSockThread::Abort(UINT_PTR s)
{
    linger l;
    l.l_onoff = 1;
    l.l_linger = 0;
    setsockopt((SOCKET)s, SOL_SOCKET, SO_LINGER, (const char*)&l, sizeof(l));
    closesocket((SOCKET)s);
}

int CSockThread::Run()
{
    SOCKET ls = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (ls == INVALID_SOCKET) {
        Post(UM_SEND_FINISHED, 0);
        return -1;
    }
    // No other program may share our port and take the phone's connection.
    BOOL bExclusive = TRUE;
    setsockopt(ls, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, (const char*)&bExclusive, sizeof(bExclusive));
    sockaddr_in addr;
    memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = inet_addr(m_szIp);
    int port = 0;
    if (addr.sin_addr.s_addr != INADDR_NONE) {
        for (int p = LAN_FIRST_PORT; p <= LAN_LAST_PORT; p++) {
            addr.sin_port = htons((u_short)p);
            if (bind(ls, (sockaddr*)&addr, sizeof(addr)) == 0) {
                port = p;
                break;
            }
        }
    }
    if (!port || listen(ls, 1) != 0) {
        closesocket(ls);
        Post(UM_SEND_FINISHED, 0);
        return -1;
    }
    Post(UM_SEND_LISTENING, port);

    // Wait for the phone as long as it takes, but in slices that see a stop request.
    int w;
    while ((w = WaitSocket(ls, kReadable, 0x7FFFFFFF)) == 0) {}
    SOCKET c = w > 0 ? accept(ls, NULL, NULL) : INVALID_SOCKET;
    closesocket(ls);  // one server, one connection
    if (c == INVALID_SOCKET) {
        Post(UM_SEND_FINISHED, 0);
        return -1;
    }
    u_long nonBlocking = 1;
    ioctlsocket(c, FIONBIO, &nonBlocking);
    int sendBuffer = kSendBuffer;
    setsockopt(c, SOL_SOCKET, SO_SNDBUF, (const char*)&sendBuffer, sizeof(sendBuffer));
    Post(UM_SEND_PROGRESS, 0);

    // One read of the request, within the receive time-out.
    char req[1024];
    int n = 0;
    DWORD t0 = GetTickCount();
    for (;;) {
        DWORD elapsed = GetTickCount() - t0;
        if (elapsed >= m_nRecvTimeoutMs) break;
        if (WaitSocket(c, kReadable, m_nRecvTimeoutMs - elapsed) <= 0) break;
        n = recv(c, req, sizeof(req), 0);
        if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
            n = 0;
            continue;
        }
        break;
    }
    if (n <= 0) {
        closesocket(c);
        Post(UM_SEND_FINISHED, 0);
        return -1;
    }

    BOOL bSent = FALSE;
    if (n >= 3 && memcmp(req, "CLS", 3) == 0) {
        closesocket(c);  // a cancel: nothing is sent
    } else if (req[0] >= '1' && req[0] <= '9') {
        // A file that did not reach the phone whole ends in a reset, not an end of file:
        // the phone must not take the bytes it has for the whole file.
        if (SendFile(c)) bSent = AwaitPhoneClose(c);
        else Abort(c);
    } else {
        closesocket(c);
    }
    Post(UM_SEND_FINISHED, bSent ? 1 : 0);
    return 0;
}

int GetFileLength(LPCWSTR pszPath)
{
    HANDLE h = CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                           OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return 0;
    DWORD size = GetFileSize(h, NULL);
    CloseHandle(h);
    return size == INVALID_FILE_SIZE ? 0 : (int)size;
}
