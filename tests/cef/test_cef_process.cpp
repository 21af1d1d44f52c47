#include "win_gtest.h"
#include "cef_app.h"

namespace {

struct TypeCase
{
    const WCHAR* cmdline;
    int expected;
};

const TypeCase kTypeCases[] = {
    // main process
    {L"tovrel.exe", -1},
    {L"", -1},
    {L"\"C:\\Program Files\\Tovrel\\tovrel.exe\"", -1},
    {L"tovrel.exe --lang=zh-CN --no-sandbox", -1},
    // known sub-process types
    {L"tovrel.exe --type=renderer", 0},
    {L"\"C:\\Program Files\\Tovrel\\tovrel.exe\" --type=gpu-process --no-sandbox", 0},
    {L"tovrel.exe --lang=en --type=utility --service-sandbox-type=none", 0},
    {L"tovrel.exe --type=zygote", 0},
    {L"tovrel.exe --type=ppapi", 0},
    {L"tovrel.exe --type=ppapi-broker", 0},
    {L"tovrel.exe --type=crashpad-handler \"--database=C:\\a b\"", 0},
    {L"tovrel.exe \"--type=renderer\"", 0},
    {L"tovrel.exe --TYPE=renderer", 0},
    // unknown or empty type
    {L"tovrel.exe --type=bogus", 1},
    {L"tovrel.exe --type=", 1},
    {L"tovrel.exe --type", 1},
    {L"tovrel.exe --type=Renderer", 1},
    {L"tovrel.exe --type=renderer2", 1},
    {L"tovrel.exe \"--type=renderer x\"", 1},
    // last switch wins
    {L"tovrel.exe --type=bogus --type=renderer", 0},
    {L"tovrel.exe --type=renderer --type=bogus", 1},
    // only a whole argument is the switch
    {L"tovrel.exe --x=--type=renderer", -1},
    {L"tovrel.exe \"--x --type=renderer\"", -1},
    {L"tovrel.exe \"C:\\dir --type=renderer\\a.webp\"", -1},
    {L"tovrel.exe ---type=renderer", -1},
    {L"tovrel.exe -type=renderer", -1},
    {L"tovrel.exe --typex=renderer", -1},
    {L"tovrel.exe --types=renderer", -1},
    // the program name is not an argument; "--" ends the switches
    {L"--type=renderer", -1},
    {L"\"--type=renderer\" --lang=en", -1},
    {L"tovrel.exe -- --type=renderer", -1},
    {L"tovrel.exe --type=utility -- --type=bogus", 0},
};

TEST(CefProcessType, CommandLineTable)
{
    for (const TypeCase& c : kTypeCases)
        EXPECT_EQ(c.expected, CefProcessTypeExitCode(c.cmdline)) << "command line: " << U8(c.cmdline);
    EXPECT_EQ(-1, CefProcessTypeExitCode(NULL));
}

// This test program runs as the main process.
TEST(CefProcessType, ExecuteProcessReadsTheRealCommandLine)
{
    CefMainArgs args(GetModuleHandleW(NULL));
    EXPECT_EQ(-1, CefExecuteProcess(args, NULL, NULL));
}

// Runs the child program with the given arguments and returns its exit code (or -1000 on failure).
DWORD RunChild(const char* args)
{
    char line[2048];
    wsprintfA(line, "\"Z:%s\" %s", CEF_CHILD_PATH, args);
    WCHAR wline[2048];
    if (!MultiByteToWideChar(CP_UTF8, 0, line, -1, wline, 2048)) return (DWORD)-1000;
    for (WCHAR* p = wline; *p; ++p)
        if (*p == L'/') *p = L'\\';
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(NULL, wline, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return (DWORD)-1000;
    DWORD code = (DWORD)-1000;
    if (WaitForSingleObject(pi.hProcess, 120000) == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

struct ChildCase
{
    const char* args;
    DWORD expected;
};

TEST(CefProcessType, SubProcessExitCodes)
{
    // 7: main process, initialised; 99 would mean a sub-process was let initialise.
    const ChildCase cases[] = {
        {"--type=renderer", 0},
        {"--type=gpu-process --no-sandbox", 0},
        {"--type=bogus", 1},
        {"--type=", 1},
        {"", 7},
        {"\"--x=--type=renderer\"", 7},
    };
    for (const ChildCase& c : cases)
        EXPECT_EQ(c.expected, RunChild(c.args)) << "arguments: " << c.args;
}

} // namespace
