#include "NativePhone.h"
#include "native_begin.h"
#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>
#include "native_end.h"

// The program links Winsock, whose socket, connect, send and recv take the C library's names:
// the system's own calls are made directly.
namespace {
long Sys(long nr, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0, long f = 0)
{
    return syscall(nr, a, b, c, d, e, f);
}

// A connected socket that asked for the file; -1 on failure.
int Request(int port, int rcvBuf)
{
    int s = (int)Sys(SYS_socket, AF_INET, SOCK_STREAM, 0);
    if (s < 0) return -1;
    timeval tv = {10, 0};  // a server that neither sends nor closes fails the fetch
    Sys(SYS_setsockopt, s, SOL_SOCKET, SO_RCVTIMEO, (long)&tv, sizeof(tv));
    if (rcvBuf > 0) Sys(SYS_setsockopt, s, SOL_SOCKET, SO_RCVBUF, (long)&rcvBuf, sizeof(rcvBuf));
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons((unsigned short)port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (Sys(SYS_connect, s, (long)&a, sizeof(a)) == 0 && Sys(SYS_sendto, s, (long)"1", 1, 0, 0, 0) == 1) return s;
    Sys(SYS_close, s);
    return -1;
}

// How a read ended: 0 the server closed, a negative value an error.
NativeEnd EndOf(long n)
{
    if (n == 0) return kNativeEnd;
    return errno == ECONNRESET ? kNativeReset : kNativeFailed;
}

double Seconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

void SleepMs(unsigned ms)
{
    timespec ts = {(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
    nanosleep(&ts, NULL);
}
}

NativeEnd NativeFetchWithPause(int port, size_t first, unsigned pauseMs, size_t* pGot)
{
    *pGot = 0;
    int s = Request(port, 0);
    if (s < 0) return kNativeFailed;
    static char buf[65536];
    NativeEnd end;
    for (;;) {
        size_t want = sizeof(buf);
        if (*pGot < first && first - *pGot < want) want = first - *pGot;
        long n = Sys(SYS_recvfrom, s, (long)buf, (long)want, 0, 0, 0);
        if (n <= 0) {
            end = EndOf(n);
            break;
        }
        bool paused = *pGot >= first;
        *pGot += (size_t)n;
        if (!paused && *pGot >= first) SleepMs(pauseMs);
    }
    Sys(SYS_close, s);
    return end;
}

NativeEnd NativeFetchPaced(int port, double bytesPerSec, int rcvBuf, size_t* pGot)
{
    *pGot = 0;
    int s = Request(port, rcvBuf);
    if (s < 0) return kNativeFailed;
    const double t0 = Seconds();
    char buf[4096];
    NativeEnd end;
    for (;;) {
        // what the pace allows by now, read in small steps
        const double due = bytesPerSec * (Seconds() - t0) - (double)*pGot;
        if (due < 1) {
            SleepMs(10);
            continue;
        }
        size_t want = due < sizeof(buf) ? (size_t)due : sizeof(buf);
        long n = Sys(SYS_recvfrom, s, (long)buf, (long)want, 0, 0, 0);
        if (n <= 0) {
            end = EndOf(n);
            break;
        }
        *pGot += (size_t)n;
    }
    Sys(SYS_close, s);
    return end;
}
