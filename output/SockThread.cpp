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
// File bytes read and handed to send at a time.
const int kChunk = 64 * 1024;
// How long a closing connection waits for the phone to take the last bytes.
const DWORD kLingerMs = 2000;
}

CSockThread::CSockThread()
    : m_hThread(NULL), m_nThreadId(0), m_hNotifyWnd(NULL), m_nSendTimeoutMs(10000), m_nRecvTimeoutMs(3000),
      m_nProgressIntervalMs(100), m_nStop(0)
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

int CSockThread::WaitSocket(UINT_PTR s, BOOL bRead, DWORD nTimeoutMs)
{
    DWORD t0 = GetTickCount();
    for (;;) {
        if (StopRequested()) return -1;
        DWORD elapsed = GetTickCount() - t0;
        if (elapsed >= nTimeoutMs) return 0;
        DWORD slice = nTimeoutMs - elapsed;
        if (slice > kSliceMs) slice = kSliceMs;
        fd_set fds, errs;
        FD_ZERO(&fds);
        FD_ZERO(&errs);
        FD_SET((SOCKET)s, &fds);
        FD_SET((SOCKET)s, &errs);
        timeval tv;
        tv.tv_sec = 0;
        tv.tv_usec = (long)slice * 1000;
        int r = select(0, bRead ? &fds : NULL, bRead ? NULL : &fds, &errs, &tv);
        if (r == SOCKET_ERROR) return -1;
        if (r > 0) return FD_ISSET((SOCKET)s, &errs) ? -1 : 1;
    }
}

BOOL CSockThread::SendAll(UINT_PTR s, const char* p, int n)
{
    while (n > 0) {
        int r = send((SOCKET)s, p, n, 0);
        if (r > 0) {
            p += r;
            n -= r;
            continue;
        }
        if (r == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
            // The time-out counts from the last progress: a peer that stops reading fails.
            if (WaitSocket(s, FALSE, m_nSendTimeoutMs) != 1) return FALSE;
            continue;
        }
        return FALSE;
    }
    return TRUE;
}

BOOL CSockThread::SendFile(UINT_PTR s)
{
    HANDLE h = CreateFileW(m_szPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    std::vector<char> buf(kChunk);
    DWORD total = 0;
    DWORD lastPost = GetTickCount();
    BOOL ok = FALSE;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(h, &buf[0], kChunk, &got, NULL)) break;
        if (got == 0) {
            ok = TRUE;
            break;
        }
        if (!SendAll(s, &buf[0], (int)got)) break;
        total += got;
        DWORD now = GetTickCount();
        if (now - lastPost >= m_nProgressIntervalMs) {
            Post(UM_SEND_PROGRESS, (LPARAM)total);
            lastPost = now;
        }
    }
    CloseHandle(h);
    if (ok) Post(UM_SEND_PROGRESS, (LPARAM)total);
    return ok;
}

BOOL CSockThread::CloseGracefully(UINT_PTR s)
{
    // Half-close, then wait briefly for the phone to close its side. A phone that drops the
    // connection before it has taken every byte resets it: that is a failed transfer.
    BOOL ok = shutdown((SOCKET)s, SD_SEND) == 0;
    DWORD t0 = GetTickCount();
    char sink[512];
    while (ok) {
        DWORD elapsed = GetTickCount() - t0;
        if (elapsed >= kLingerMs) break;
        int w = WaitSocket(s, TRUE, kLingerMs - elapsed);
        if (w == 0) break;
        if (w < 0) {
            ok = FALSE;
            break;
        }
        int r = recv((SOCKET)s, sink, sizeof(sink), 0);
        if (r == 0) break;
        if (r == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK) ok = FALSE;
    }
    closesocket((SOCKET)s);
    return ok;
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
    while ((w = WaitSocket(ls, TRUE, 0x7FFFFFFF)) == 0) {}
    SOCKET c = w == 1 ? accept(ls, NULL, NULL) : INVALID_SOCKET;
    closesocket(ls);  // one server, one connection
    if (c == INVALID_SOCKET) {
        Post(UM_SEND_FINISHED, 0);
        return -1;
    }
    u_long nonBlocking = 1;
    ioctlsocket(c, FIONBIO, &nonBlocking);
    Post(UM_SEND_PROGRESS, 0);

    // One read of the request, within the receive time-out.
    char req[1024];
    int n = 0;
    DWORD t0 = GetTickCount();
    for (;;) {
        DWORD elapsed = GetTickCount() - t0;
        if (elapsed >= m_nRecvTimeoutMs) break;
        if (WaitSocket(c, TRUE, m_nRecvTimeoutMs - elapsed) != 1) break;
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
        // a cancel: nothing is sent
    } else if (req[0] >= '1' && req[0] <= '9') {
        bSent = SendFile(c);
    }
    if (bSent) bSent = CloseGracefully(c);
    else closesocket(c);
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
