// Keeps Wine's desktop in use for a whole test run. Wine closes the desktop (ends explorer.exe)
// a second after its last window goes; the next program that opens a window then starts a new
// explorer.exe, which inherits that program's output and keeps it open for the rest of the run.
// This program holds a message-only window until it is ended (scripts/test.sh ends it with the
// prefix's server) and writes "ready" once the desktop is up.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    ::GetDesktopWindow();
    HWND hWnd = ::CreateWindowExW(0, L"STATIC", L"desktop keeper", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    if (!hWnd) return 1;
    DWORD n = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), "ready\n", 6, &n, NULL);
    MSG msg;
    while (::GetMessageW(&msg, NULL, 0, 0) > 0) ::DispatchMessageW(&msg);
    return 0;
}
