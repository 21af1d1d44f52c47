// Sends a 200 MB file over 127.0.0.1 through CSockThread (file reads, progress messages and
// all) and through a bare loop of blocking 64 KB sends of the same bytes from memory, in
// alternating rounds, and prints the time and the process's CPU time of each round, the spread
// of each side and the ratio of each round with its median and range.
//   lan_bench.exe [--rounds N] [--mb SIZE]
#ifndef NOMINMAX
#define NOMINMAX  // Winsock's headers pull in the min/max macros
#endif
#include <winsock2.h>
#include "SockThread.h"
#include "bench_measure.h"
#include "TovrelApp.h"
#include <process.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

CTovrelApp theApp;

namespace {

size_t g_nSize = 200 * 1024 * 1024;
// Other programs on the machine may talk to the same ports: a round that hears nothing for this
// long fails and is run again.
const DWORD kQuietMs = 10000;

SOCKET Connect(int port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    const DWORD quiet = kQuietMs;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, (const char*)&quiet, sizeof(quiet));
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    a.sin_port = htons((u_short)port);
    if (connect(s, (sockaddr*)&a, sizeof(a)) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

// Reads until the peer closes; the byte count.
size_t Drain(SOCKET s)
{
    std::vector<char> buf(1 << 16);
    size_t total = 0;
    int n;
    while ((n = recv(s, &buf[0], (int)buf.size(), 0)) > 0) total += n;
    return total;
}

// Pumps this thread's messages (the server's reports) until msg arrives; -1 when it does not
// come in time.
LPARAM WaitFor(HWND h, UINT msg)
{
    const DWORD start = GetTickCount();
    MSG m;
    for (;;) {
        while (PeekMessageW(&m, NULL, 0, 0, PM_REMOVE))
            if (m.hwnd == h && m.message == msg) return m.lParam;
        const DWORD waited = GetTickCount() - start;
        if (waited >= kQuietMs) return -1;
        MsgWaitForMultipleObjects(0, NULL, FALSE, kQuietMs - waited, QS_ALLINPUT);
    }
}

double ServerRound(LPCWSTR path, HWND notify)
{
    CSockThread server;
    server.SetNotifyWindow(notify);
    server.SetTarget(path, "127.0.0.1");
    double t0 = NowMs();
    if (!server.Start()) return -1;
    const int port = (int)WaitFor(notify, UM_SEND_LISTENING);
    size_t got = 0;
    SOCKET c = port > 0 ? Connect(port) : INVALID_SOCKET;
    if (c != INVALID_SOCKET) {
        send(c, "1", 1, 0);
        got = Drain(c);
        closesocket(c);
    }
    const LPARAM ok = port > 0 ? WaitFor(notify, UM_SEND_FINISHED) : -1;
    const double t = NowMs() - t0;
    server.Stop();  // ends a server that served someone else or still waits
    if (port <= 0) printf("  the server reported no port (all of %d-%d taken?)\n", LAN_FIRST_PORT, LAN_LAST_PORT);
    else if (got != g_nSize || ok != 1) printf("  %zu of %zu bytes arrived, the server reported %ld\n", got, g_nSize, (long)ok);
    if (got != g_nSize || ok != 1) return -1;
    return t;
}

struct Bare {
    const std::string* bytes;
    SOCKET listener;
};

unsigned __stdcall BareServer(void* p)
{
    Bare* b = (Bare*)p;
    SOCKET c = accept(b->listener, NULL, NULL);
    char req[1024];
    recv(c, req, sizeof(req), 0);
    const char* d = b->bytes->data();
    size_t left = b->bytes->size();
    while (left > 0) {
        int n = send(c, d, (int)(left < 65536 ? left : 65536), 0);
        if (n <= 0) break;
        d += n;
        left -= n;
    }
    shutdown(c, SD_SEND);
    closesocket(c);
    return 0;
}

double BareRound(const std::string& bytes)
{
    SOCKET ls = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    a.sin_port = 0;  // any free port: the bench may run beside other programs
    int len = sizeof(a);
    if (bind(ls, (sockaddr*)&a, sizeof(a)) != 0 || listen(ls, 1) != 0 || getsockname(ls, (sockaddr*)&a, &len) != 0) {
        closesocket(ls);
        return -1;
    }
    Bare b = {&bytes, ls};
    double t0 = NowMs();
    HANDLE h = (HANDLE)_beginthreadex(NULL, 0, BareServer, &b, 0, NULL);
    SOCKET c = Connect(ntohs(a.sin_port));
    send(c, "1", 1, 0);
    size_t got = Drain(c);
    closesocket(c);
    WaitForSingleObject(h, INFINITE);
    double t = NowMs() - t0;
    CloseHandle(h);
    closesocket(ls);
    return got == bytes.size() ? t : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 9;
    for (int i = 1; i + 1 < argc; i++) {
        if (!strcmp(argv[i], "--rounds")) rounds = atoi(argv[i + 1]);
        if (!strcmp(argv[i], "--mb") && atoi(argv[i + 1]) > 0) g_nSize = (size_t)atoi(argv[i + 1]) * 1024 * 1024;
    }
    if (rounds < 5) rounds = 5;
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    std::string bytes(g_nSize, '\0');
    for (size_t i = 0; i < g_nSize; i++) bytes[i] = (char)(i * 2654435761u >> 13);
    WCHAR tmp[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    wsprintfW(path, L"%slan_bench_%u.bin", tmp, GetCurrentProcessId());
    HANDLE f = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD w = 0;
    WriteFile(f, bytes.data(), (DWORD)g_nSize, &w, NULL);
    CloseHandle(f);
    HWND notify = CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);

    std::vector<double> times[2], cpu[2];
    printf("%u MB over loopback, %d rounds\n", (unsigned)(g_nSize >> 20), rounds);
    for (int r = 0; r < rounds; r++) {
        // alternate the order so neither side always runs on a warm cache
        for (int k = 0; k < 2; k++) {
            int which = (r + k) % 2;
            double t = -1;
            for (int attempt = 0; attempt < 3 && t < 0; attempt++) {
                const double c0 = ProcessCpuMs();
                t = which == 0 ? ServerRound(path, notify) : BareRound(bytes);
                if (t >= 0) cpu[which].push_back(ProcessCpuMs() - c0);
                if (t < 0) printf("round %d: the %s transfer failed, run again\n", r + 1, which ? "bare" : "server's");
            }
            if (t < 0) {
                fprintf(stderr, "round failed three times\n");
                DeleteFileW(path);
                return 1;
            }
            times[which].push_back(t);
        }
        printf("round %d: CSockThread %7.1f ms (CPU %4.0f)   bare Winsock %7.1f ms (CPU %4.0f)\n", r + 1, times[0].back(),
               cpu[0].back(), times[1].back(), cpu[1].back());
        fflush(stdout);
    }
    DeleteFileW(path);
    const char* names[2] = {"CSockThread (file, 1 MB reads, progress)", "bare Winsock, 64 KB sends from memory"};
    for (int i = 0; i < 2; i++)
        printf("%-44s median %7.1f ms (range %.1f - %.1f, spread %.2fx)\n", names[i], Median(times[i]),
               Best(times[i]), Worst(times[i]), Worst(times[i]) / Best(times[i]));
    PrintRatio("ratio time ours / bare", times[0], times[1]);
    PrintRatio("ratio CPU of the process ours / bare", cpu[0], cpu[1]);
    // Throughput is bytes over time: the bare loop's time over ours.
    PrintRatioTarget("ratio throughput ours / bare sends", times[1], times[0], false, 0.9);
    WSACleanup();
    return 0;
}
