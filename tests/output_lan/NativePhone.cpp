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
}

NativeEnd NativeFetchWithPause(int port, size_t first, unsigned pauseMs, size_t* pGot)
{
    *pGot = 0;
    int s = (int)Sys(SYS_socket, AF_INET, SOCK_STREAM, 0);
    if (s < 0) return kNativeFailed;
    timeval tv = {10, 0};  // a server that neither sends nor closes fails the fetch
    Sys(SYS_setsockopt, s, SOL_SOCKET, SO_RCVTIMEO, (long)&tv, sizeof(tv));
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons((unsigned short)port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    NativeEnd end = kNativeFailed;
    if (Sys(SYS_connect, s, (long)&a, sizeof(a)) == 0 && Sys(SYS_sendto, s, (long)"1", 1, 0, 0, 0) == 1) {
        static char buf[65536];
        for (;;) {
            size_t want = sizeof(buf);
            if (*pGot < first && first - *pGot < want) want = first - *pGot;
            long n = Sys(SYS_recvfrom, s, (long)buf, (long)want, 0, 0, 0);
            if (n == 0) end = kNativeEnd;
            if (n < 0) end = errno == ECONNRESET ? kNativeReset : kNativeFailed;
            if (n <= 0) break;
            bool paused = *pGot >= first;
            *pGot += (size_t)n;
            if (!paused && *pGot >= first) {
                timespec ts = {(time_t)(pauseMs / 1000), (long)(pauseMs % 1000) * 1000000L};
                nanosleep(&ts, NULL);
            }
        }
    }
    Sys(SYS_close, s);
    return end;
}
