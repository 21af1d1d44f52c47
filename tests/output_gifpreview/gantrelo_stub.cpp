// Stand-in for the sibling upload tool: writes the arguments it was started with, one UTF-8
// line each, to "Gantrelo.args" beside itself.
#include <windows.h>
#include <shellapi.h>

int main()
{
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    WCHAR path[MAX_PATH];
    DWORD n = GetModuleFileNameW(NULL, path, MAX_PATH);
    if (!argv || n == 0 || n >= MAX_PATH) return 1;
    WCHAR* slash = path;
    for (WCHAR* p = path; *p; ++p)
        if (*p == L'\\') slash = p;
    lstrcpyW(slash + 1, L"Gantrelo.args.part");
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return 1;
    for (int i = 1; i < argc; i++) {
        char line[4 * MAX_PATH];
        int len = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, line, sizeof(line) - 1, NULL, NULL);
        if (len <= 0) continue;
        line[len - 1] = '\n';
        DWORD w = 0;
        WriteFile(h, line, len, &w, NULL);
    }
    CloseHandle(h);
    // Complete only once written: the test waits for the final name.
    WCHAR done[MAX_PATH];
    lstrcpyW(done, path);
    done[lstrlenW(done) - 5] = 0;
    MoveFileExW(path, done, MOVEFILE_REPLACE_EXISTING);
    LocalFree(argv);
    return 0;
}
