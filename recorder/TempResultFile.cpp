#include "TempResultFile.h"
#include <stdlib.h>

namespace {

// Draws tried before giving up: far more than the hundred WebP names a second has.
const int kDraws = 1000;

void SystemClock(SYSTEMTIME& now, time_t& seed)
{
    ::GetLocalTime(&now);
    seed = time(NULL);
}

TempNameClock g_clock = SystemClock;

typedef void (*NamePattern)(CString& path, LPCWSTR dir, const SYSTEMTIME& now, int r);

CString CreateNamed(NamePattern pattern)
{
    WCHAR dir[260];
    DWORD n = ::GetTempPathW(260, dir);
    if (n == 0 || n >= 260) dir[0] = 0;
    SYSTEMTIME now;
    time_t seed = 0;
    g_clock(now, seed);
    srand((unsigned)seed);
    for (int i = 0; i < kDraws; i++) {
        CString path;
        pattern(path, dir, now, rand());
        // CREATE_NEW takes the name only when no file has it, at once for every process.
        HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        if (h != INVALID_HANDLE_VALUE) {
            ::CloseHandle(h);
            return path;
        }
        // Another name only when this one is taken; any other fault would repeat.
        if (::GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) break;
    }
    return CString();
}

}  // namespace

CString CreateWebpResultFile()
{
    return CreateNamed([](CString& path, LPCWSTR dir, const SYSTEMTIME& t, int r) {
        path.Format(L"%s%02d%02d%02d%02d.webp", dir, t.wHour, t.wMinute, t.wSecond, r % 100);
    });
}

CString CreateGifResultFile()
{
    return CreateNamed([](CString& path, LPCWSTR dir, const SYSTEMTIME& t, int r) {
        path.Format(L"%s%d-%d-%d-%d-%d-%d.gif", dir, t.wHour, t.wMinute, t.wSecond, t.wMonth, t.wDay, r);
    });
}

void SetTempNameClock(TempNameClock clock) { g_clock = clock ? clock : SystemClock; }
