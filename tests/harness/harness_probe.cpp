// Programs that misbehave the ways a test program can, for the test of scripts/wine-test.sh:
//   hang   prints a passing line, then waits for ever;
//   spin   prints a passing line, then works for ever;
//   leave  starts "sleep" (which inherits its output) and ends at once;
//   window shows a window for half a second, then ends;
//   sleep  never ends;
//   exit N ends with status N.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    if (!strcmp(mode, "hang") || !strcmp(mode, "sleep")) {
        if (mode[0] == 'h') printf("[  PASSED  ] 1 test.\n");
        fflush(stdout);
        for (;;) ::Sleep(INFINITE);
    }
    if (!strcmp(mode, "spin")) {
        printf("[  PASSED  ] 1 test.\n");
        fflush(stdout);
        for (volatile unsigned n = 0;; n++) {}
    }
    if (!strcmp(mode, "window")) {
        // Shown without taking the activation: the tests on the display beside this one keep theirs.
        HWND hWnd = ::CreateWindowExW(WS_EX_NOACTIVATE, L"STATIC", L"probe", WS_POPUP, 0, 0, 40, 40, NULL, NULL, NULL, NULL);
        ::ShowWindow(hWnd, SW_SHOWNOACTIVATE);
        const DWORD end = ::GetTickCount() + 500;
        MSG msg;
        while (::GetTickCount() < end) {
            while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
            ::Sleep(10);
        }
        ::DestroyWindow(hWnd);
        printf("[  PASSED  ] 1 test.\n");
        return 0;
    }
    if (!strcmp(mode, "leave")) {
        WCHAR self[MAX_PATH], cmd[MAX_PATH + 16];
        ::GetModuleFileNameW(NULL, self, MAX_PATH);
        lstrcpyW(cmd, L"\"");
        lstrcatW(cmd, self);
        lstrcatW(cmd, L"\" sleep");
        STARTUPINFOW si = {sizeof(si)};
        PROCESS_INFORMATION pi;
        if (!::CreateProcessW(NULL, cmd, NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi)) {
            printf("could not start the child: %lu\n", (unsigned long)::GetLastError());
            return 2;
        }
        printf("child %lu started\n[  PASSED  ] 1 test.\n", (unsigned long)pi.dwProcessId);
        return 0;
    }
    if (!strcmp(mode, "exit") && argc > 2) return atoi(argv[2]);
    printf("usage: harness_probe hang|spin|leave|window|sleep|exit N\n");
    return 2;
}
