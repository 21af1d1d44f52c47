/*
 * Tests that run the program as a separate process with APPDATA pointed at a temporary folder,
 * then watch its windows, exit code and settings file. StartProgram copies the current environment
 * with APPDATA replaced and launches the executable. WindowOf runs EnumWindows with FindTopWindow
 * to find a visible top-level window of that process. The tests check three things: sub-process
 * roles end quickly with no window or settings file; the main role restores its stored position
 * and writes its settings on close; the dialog fonts cover the Chinese labels.
 */
#include "win_gtest.h"
#include "TempDir.h"
#include <afxwin.h>
#include <vector>

namespace {

// Starts the program with APPDATA pointing at dir; the process handle is returned.
HANDLE StartProgram(LPCWSTR args, const CString& appData, DWORD* pid)
{
    // environment block: ours, with APPDATA replaced
    std::vector<WCHAR> env;
    LPWCH cur = ::GetEnvironmentStringsW();
    // The block is a run of NUL-terminated strings ended by an empty one, so stepping by length
    // plus one visits each entry.
    for (LPWCH p = cur; *p; p += lstrlenW(p) + 1) {
        // Every existing APPDATA entry is skipped, whatever its case, so the one appended below is
        // the only one.
        if (CString(p).Left(8).CompareNoCase(L"APPDATA=") == 0) continue;
        env.insert(env.end(), p, p + lstrlenW(p) + 1);
    }
    ::FreeEnvironmentStringsW(cur);
    CString mine = L"APPDATA=" + appData;
    env.insert(env.end(), (LPCWSTR)mine, (LPCWSTR)mine + mine.GetLength() + 1);
    // This second NUL ends the block after the last entry's own terminator.
    env.push_back(0);

    CString exe(MIRELANT_EXE_SO);
    exe.Replace(L'/', L'\\');
    CString cmd;
    // The path is quoted so spaces in it do not split the command line; args follow unquoted.
    cmd.Format(L"\"Z:%s\" %s", (LPCWSTR)exe, args);
    STARTUPINFOW si;
    ZeroMemory(&si, sizeof(si));
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    // CreateProcessW may write into its command line, so it gets the writable buffer rather than a
    // const string.
    LPWSTR buf = cmd.GetBuffer(0);
    // The flag is required because env holds WCHARs; without it the block would be read as ANSI.
    BOOL ok = ::CreateProcessW(NULL, buf, NULL, NULL, FALSE, CREATE_UNICODE_ENVIRONMENT, env.data(), NULL, &si, &pi);
    cmd.ReleaseBuffer();
    if (!ok) return NULL;
    ::CloseHandle(pi.hThread);
    *pid = pi.dwProcessId;
    return pi.hProcess;
}

struct FindCtx {
    DWORD pid;
    LPCWSTR title;  // NULL: any visible window
    HWND found;
};

BOOL CALLBACK FindTopWindow(HWND h, LPARAM l)
{
    FindCtx* c = (FindCtx*)l;
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    // Titles are cut at 63 characters, so only short titles can match the lstrcmpW below.
    WCHAR title[64] = {0};
    ::GetWindowTextW(h, title, 64);
    if (pid == c->pid && ::IsWindowVisible(h) && (!c->title || lstrcmpW(title, c->title) == 0)) {
        c->found = h;
        // Returning FALSE stops EnumWindows at the first match, leaving it in found.
        return FALSE;
    }
    return TRUE;
}

// A visible top-level window of the process (with that title when one is given).
HWND WindowOf(DWORD pid, LPCWSTR title = NULL)
{
    FindCtx c = {pid, title, NULL};
    ::EnumWindows(FindTopWindow, (LPARAM)&c);
    return c.found;
}

TEST(Startup, SubProcessRoleReturnsAtOnce)
{
    CTempDir dir(L"startup_sub");
    struct Case { LPCWSTR args; DWORD code; } cases[] = {
        {L"--type=renderer --lang=en", 0},
        {L"--type=gpu-process", 0},
        {L"--type=bogus", 1},
    };
    for (const Case& c : cases) {
        DWORD pid = 0;
        HANDLE h = StartProgram(c.args, dir.Path(), &pid);
        ASSERT_TRUE(h != NULL);
        bool sawWindow = false;
        DWORD start = ::GetTickCount();
        // Polls in 20 ms waits, checking for a window between them, and fails after 20 s.
        while (::WaitForSingleObject(h, 20) == WAIT_TIMEOUT) {
            if (WindowOf(pid)) sawWindow = true;
            ASSERT_LT(::GetTickCount() - start, 20000u) << "the sub-process did not end";
        }
        // 99 stays if GetExitCodeProcess fails, so no expected code matches by accident.
        DWORD code = 99;
        ::GetExitCodeProcess(h, &code);
        ::CloseHandle(h);
        EXPECT_EQ(c.code, code) << U8(c.args);
        EXPECT_FALSE(sawWindow);
        EXPECT_FALSE(FileExists(dir.File(L"brislowe.ini")));
    }
}

TEST(Startup, MainRoleShowsOneWindowAndStoresSettingsOnClose)
{
    CTempDir dir(L"startup_main");
    ::WritePrivateProfileStringW(L"POS", L"WndPosLeft", L"120", dir.File(L"brislowe.ini"));
    ::WritePrivateProfileStringW(L"POS", L"WndPosTop", L"130", dir.File(L"brislowe.ini"));
    DWORD pid = 0;
    HANDLE h = StartProgram(L"", dir.Path(), &pid);
    ASSERT_TRUE(h != NULL);
    HWND wnd = NULL;
    DWORD start = ::GetTickCount();
    while (!(wnd = WindowOf(pid, L"Mirelant")) && ::GetTickCount() - start < 20000) ::Sleep(50);
    // The process is ended before the assertion returns, so a failed test leaves nothing running.
    if (!wnd) ::TerminateProcess(h, 1);
    ASSERT_TRUE(wnd != NULL) << "no window appeared";
    WCHAR title[64] = {0};
    ::GetWindowTextW(wnd, title, 64);
    EXPECT_EQ("Mirelant", U8(title));
    RECT rc;
    ::GetWindowRect(wnd, &rc);
    EXPECT_EQ(120, rc.left);
    EXPECT_EQ(130, rc.top);
    // the default 310, or wider where the dialog font makes the toolbar's buttons need more
    const int barWidth = rc.right - rc.left;
    EXPECT_GE(barWidth, 310 + 10);
    for (HWND b = ::GetWindow(wnd, GW_CHILD); b; b = ::GetWindow(b, GW_HWNDNEXT)) {
        RECT rb;
        ::GetWindowRect(b, &rb);
        EXPECT_TRUE(rb.left >= rc.left && rb.right <= rc.right) << ::GetDlgCtrlID(b);
    }
    ::PostMessageW(wnd, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(h, 20000) != WAIT_OBJECT_0) {
        ::TerminateProcess(h, 1);
        ADD_FAILURE() << "the program did not end after WM_CLOSE";
    }
    DWORD code = 99;
    ::GetExitCodeProcess(h, &code);
    ::CloseHandle(h);
    EXPECT_EQ(0u, code);
    WCHAR buf[64] = {0};
    ::GetPrivateProfileStringW(L"POS", L"WndPosLeft", L"", buf, 64, dir.File(L"brislowe.ini"));
    EXPECT_EQ("120", U8(buf));
    ::GetPrivateProfileStringW(L"POS", L"WndPosEmptyWidth", L"", buf, 64, dir.File(L"brislowe.ini"));
    EXPECT_EQ(std::to_string(barWidth - 10), U8(buf));
    ::GetPrivateProfileStringW(L"Param", L"Rate1", L"", buf, 64, dir.File(L"brislowe.ini"));
    EXPECT_EQ("20", U8(buf));
}

// The prefix the program runs in draws every text: the dialog faces reach a font with the Chinese
// labels' glyphs.
TEST(Startup, PrefixFontsHaveTheGlyphs)
{
    HDC dc = ::CreateCompatibleDC(NULL);
    const struct { LPCWSTR face; LPCWSTR text; DWORD charset; } cases[] = {
        {L"宋体", L"编辑更多删除帧慢镜播放", DEFAULT_CHARSET},
        {L"Verdana", L"生成正在细描边", DEFAULT_CHARSET},
        {L"MS Shell Dlg", L"文字背景", DEFAULT_CHARSET},
    };
    for (const auto& c : cases) {
        HFONT font = ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, c.charset, 0, 0, 0, 0, c.face);
        HGDIOBJ old = ::SelectObject(dc, font);
        WCHAR got[LF_FACESIZE] = {0};
        ::GetTextFaceW(dc, LF_FACESIZE, got);
        WORD glyphs[16];
        const int n = lstrlenW(c.text);
        // GetGlyphIndicesW returns how many characters it converted, and with this flag a missing
        // glyph comes back as 0xFFFF; the longest text has 11 characters, within the 16 slots.
        ASSERT_EQ((DWORD)n, ::GetGlyphIndicesW(dc, c.text, n, glyphs, GGI_MARK_NONEXISTING_GLYPHS)) << U8(c.face);
        for (int i = 0; i < n; i++) EXPECT_NE(0xFFFF, glyphs[i]) << U8(c.face) << " glyph " << i << " in " << U8(got);
        ::SelectObject(dc, old);
        ::DeleteObject(font);
    }
    ::DeleteDC(dc);
}

}  // namespace
