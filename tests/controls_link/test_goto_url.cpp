// GotoURL: ShellExecute first, then the program registered for ".htm" files, started with the
// URL as one quoted argument. The seams stand in for both, so nothing is ever opened.
#include "link_fixture.h"
#include "DialogAnswerer.h"

namespace {

// The URL holds ? and &, and the expected command lines carry them unchanged inside the quotes.
const WCHAR kUrl[] = L"http://example.com/a?b=1&c=2";

INT_PTR Goto(LPCWSTR url, int show = SW_SHOW)
{
    // A fresh link that was never attached to a window, so only GotoURL and its hooks take part.
    CHyperLink link;
    return (INT_PTR)link.GotoURL(url, show);
}

}  // namespace

TEST(GotoUrl, ShellSuccessIsTheResultAndNothingElseRuns)
{
    // A handler is registered even though the shell succeeds, to show it is then never consulted.
    CTestClassesRoot classes;
    ASSERT_TRUE(classes.SetHtmlHandler(L"\"C:\\Browser\\web.exe\" \"%1\""));
    // 42 is above 32, which ShellExecute results treat as success, so GotoURL returns it as it is.
    CUrlSeams seams(42, 33);
    EXPECT_EQ(42, Goto(kUrl, SW_SHOWMAXIMIZED));
    ASSERT_EQ(1u, CUrlSeams::s_shell.size());
    EXPECT_EQ(U8(kUrl), CUrlSeams::s_shell[0].url);
    EXPECT_EQ(SW_SHOWMAXIMIZED, CUrlSeams::s_shell[0].show);
    EXPECT_TRUE(CUrlSeams::s_run.empty());
}

TEST(GotoUrl, FallbackRunsTheHtmlHandlerWithTheUrl)
{
    // In every expected line the program is quoted and %1 becomes the quoted URL. A handler
    // without %1 gets the URL appended, and words after %1, as in the --after case, are dropped.
    // The program field stays unquoted.
    struct Case {
        const WCHAR* handler;
        const char* program;
        const char* commandLine;
    } cases[] = {
        {L"\"C:\\Browser\\web.exe\" \"%1\"", "C:\\Browser\\web.exe",
         "\"C:\\Browser\\web.exe\" \"http://example.com/a?b=1&c=2\""},
        {L"\"C:\\Program Files\\Web\\web.exe\" -new \"%1\"", "C:\\Program Files\\Web\\web.exe",
         "\"C:\\Program Files\\Web\\web.exe\" -new \"http://example.com/a?b=1&c=2\""},
        {L"C:\\Browser\\web.exe %1", "C:\\Browser\\web.exe",
         "\"C:\\Browser\\web.exe\" \"http://example.com/a?b=1&c=2\""},
        {L"C:\\Browser\\web.exe -nohome", "C:\\Browser\\web.exe",
         "\"C:\\Browser\\web.exe\" -nohome \"http://example.com/a?b=1&c=2\""},
        {L"\"C:\\Program Files\\Web\\web.exe\"", "C:\\Program Files\\Web\\web.exe",
         "\"C:\\Program Files\\Web\\web.exe\" \"http://example.com/a?b=1&c=2\""},
        {L"winebrowser \"%1\" --after", "winebrowser", "\"winebrowser\" \"http://example.com/a?b=1&c=2\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.handler));
        CTestClassesRoot classes;
        ASSERT_TRUE(classes.SetHtmlHandler(c.handler));
        // SE_ERR_NOASSOC from the shell sends GotoURL to the registered handler, and the run
        // result 33 becomes the return value.
        CUrlSeams seams(SE_ERR_NOASSOC, 33);
        EXPECT_EQ(33, Goto(kUrl, SW_SHOWNORMAL));
        // The shell is still tried exactly once before the fallback.
        EXPECT_EQ(1u, CUrlSeams::s_shell.size());
        ASSERT_EQ(1u, CUrlSeams::s_run.size());
        EXPECT_EQ(c.program, CUrlSeams::s_run[0].program);
        EXPECT_EQ(c.commandLine, CUrlSeams::s_run[0].commandLine);
        EXPECT_EQ(SW_SHOWNORMAL, CUrlSeams::s_run[0].show);
    }
}

TEST(GotoUrl, TheUrlIsOneArgumentWhateverItHolds)
{
    // A quote inside the URL becomes %22, and CR, LF and tab become %0D, %0A and %09. Backslashes,
    // even trailing ones, stay as they are, so none can escape the closing quote. Spaces and &
    // stay literal inside the quotes.
    struct Case {
        const WCHAR* url;
        const char* argument;  // what the started program finds as its last argument
    } cases[] = {
        {L"http://example.com/two words", "http://example.com/two words"},
        {L"http://example.com/?q=\"a b\"&c=d", "http://example.com/?q=%22a b%22&c=d"},
        {L"http://x/\" & calc.exe & \"", "http://x/%22 & calc.exe & %22"},
        {L"http://x/\\\" -evil \"", "http://x/\\%22 -evil %22"},
        {L"http://x/dir\\", "http://x/dir\\"},
        {L"http://x/dir\\\\", "http://x/dir\\\\"},
        {L"http://x/a\r\nb\tc", "http://x/a%0D%0Ab%09c"},
        {L"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.url));
        CTestClassesRoot classes;
        ASSERT_TRUE(classes.SetHtmlHandler(L"\"C:\\Browser\\web.exe\" -new \"%1\""));
        CUrlSeams seams(SE_ERR_NOASSOC, 33);
        EXPECT_EQ(33, Goto(c.url));
        ASSERT_EQ(1u, CUrlSeams::s_run.size());
        EXPECT_EQ("C:\\Browser\\web.exe", CUrlSeams::s_run[0].program);
        // The wide line is split, not its UTF-8 copy, so the result matches what the started
        // program would see.
        std::vector<std::string> args = SplitCommandLine(CUrlSeams::s_run[0].line);
        // Exactly program, -new and the URL. A URL that broke out of its quotes would add
        // arguments.
        ASSERT_EQ(3u, args.size()) << CUrlSeams::s_run[0].commandLine;
        EXPECT_EQ("C:\\Browser\\web.exe", args[0]);
        EXPECT_EQ("-new", args[1]);
        EXPECT_EQ(c.argument, args[2]);
    }
}

TEST(GotoUrl, NoUsableHandlerGivesTheShellResult)
{
    struct Case {
        const char* name;
        void (*setup)(CTestClassesRoot&);
    } cases[] = {
        {"no .htm key", [](CTestClassesRoot&) {}},
        {"empty class", [](CTestClassesRoot& r) { r.SetText(L".htm", L""); }},
        {"class without command", [](CTestClassesRoot& r) { r.SetText(L".htm", CTestClassesRoot::kHtmlClass); }},
        {"command not text",
         [](CTestClassesRoot& r) {
             // A DWORD is used where the command should be text.
             DWORD v = 7;
             r.SetText(L".htm", CTestClassesRoot::kHtmlClass);
             // The same class name as kHtmlClass, spelled out, because SetText cannot write a
             // non-text type.
             r.SetValue(L"mirelant.testhtml\\shell\\open\\command", REG_DWORD, &v, sizeof(v));
         }},
        {"command longer than the read limit",
         [](CTestClassesRoot& r) {
             // 4 + 130 + 10 = 144 characters: the quote, C, colon and backslash, then the b's,
             // then .exe", a space and "%1".
             CString s = L"\"C:\\" + CString(L'b', 130) + L".exe\" \"%1\"";
             r.SetHtmlHandler(s);
         }},
        {"class longer than the read limit", [](CTestClassesRoot& r) { r.SetText(L".htm", CString(L'c', 140)); }},
        {"empty command", [](CTestClassesRoot& r) { r.SetHtmlHandler(L""); }},
        {"only the placeholder", [](CTestClassesRoot& r) { r.SetHtmlHandler(L"\"%1\""); }},
        {"unclosed program quote", [](CTestClassesRoot& r) { r.SetHtmlHandler(L"\"C:\\Browser\\web.exe %1"); }},
        {"unbalanced quote in the arguments",
         [](CTestClassesRoot& r) { r.SetHtmlHandler(L"\"C:\\Browser\\web.exe\" -x \"%1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestClassesRoot classes;
        c.setup(classes);
        // ERROR_FILE_NOT_FOUND (2) is at most 32, so the shell fails. With no usable handler, that
        // failure is the result.
        CUrlSeams seams(ERROR_FILE_NOT_FOUND, 33);
        EXPECT_EQ(ERROR_FILE_NOT_FOUND, Goto(kUrl));
        EXPECT_EQ(1u, CUrlSeams::s_shell.size());
        EXPECT_TRUE(CUrlSeams::s_run.empty());
    }
}

TEST(GotoUrl, ExpandableHandlerIsExpanded)
{
    ::SetEnvironmentVariableW(L"MIRELANT_TEST_BROWSER", L"C:\\Tools");
    CTestClassesRoot classes;
    // Stored as REG_EXPAND_SZ, so %MIRELANT_TEST_BROWSER% must be expanded with the variable set
    // just above.
    ASSERT_TRUE(classes.SetHtmlHandler(L"\"%MIRELANT_TEST_BROWSER%\\web.exe\" \"%1\"", REG_EXPAND_SZ));
    CUrlSeams seams(SE_ERR_NOASSOC, 33);
    EXPECT_EQ(33, Goto(kUrl));
    ASSERT_EQ(1u, CUrlSeams::s_run.size());
    EXPECT_EQ("C:\\Tools\\web.exe", CUrlSeams::s_run[0].program);
    ::SetEnvironmentVariableW(L"MIRELANT_TEST_BROWSER", NULL);
}

TEST(GotoUrl, CommandLineHasALimit)
{
    // "\"C:\\B\\b.exe\" \"" + url + "\"" is 15 characters plus the URL.
    const int kRoom = CHyperLink::kMaxCommand - 15;
    for (int extra : {0, 1}) {
        SCOPED_TRACE(extra);
        CTestClassesRoot classes;
        ASSERT_TRUE(classes.SetHtmlHandler(L"\"C:\\B\\b.exe\" \"%1\""));
        CUrlSeams seams(SE_ERR_NOASSOC, 33);
        CString url = L"http://x/" + CString(L'a', kRoom - 9 + extra);
        EXPECT_EQ(extra ? SE_ERR_NOASSOC : 33, Goto(url));
        EXPECT_EQ(extra ? 0u : 1u, CUrlSeams::s_run.size());
        if (!extra) {
            ASSERT_EQ(1u, CUrlSeams::s_run.size());
            EXPECT_EQ((size_t)CHyperLink::kMaxCommand, CUrlSeams::s_run[0].commandLine.size());
        }
    }
}

TEST(GotoUrl, RunningAMissingProgramFailsLikeWinExec)
{
    // Calls the real RunProgram, not the seam, on a path expected not to exist, and expects 2.
    EXPECT_EQ((UINT)ERROR_FILE_NOT_FOUND,
              CHyperLink::RunProgram(L"Z:\\nonexistent\\mirelant\\web.exe", L"\"Z:\\nonexistent\\mirelant\\web.exe\" \"x\"",
                                     SW_SHOW));
}

TEST(ReportError, TextForEachErrorCode)
{
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {5, "The operating system denied\naccess to the specified file."},
        {8, "There was not enough memory to complete the operation."},
        {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {26, "A sharing violation occurred. "},
        {27, "The filename association is\nincomplete or invalid."},
        {28, "The DDE transaction could not\nbe completed because the request timed out."},
        {29, "The DDE transaction failed."},
        {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
        {31, "There is no application associated\nwith the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
        {7, "Unknown Error (7) occurred."},
        {1, "Unknown Error (1) occurred."},
        {-5, "Unknown Error (-5) occurred."},
        {33, "Unknown Error (33) occurred."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Every text carries the same heading. Codes outside the table, negatives included,
        // produce Unknown Error with the number.
        EXPECT_EQ(std::string("Unable to open hyperlink:\n\n") + c.text, U8(CHyperLink::GetErrorText(c.code)));
    }
}

TEST(ReportError, ShowsTheTextInAMessageBox)
{
    // The answerer is built with IDOK and records each dialog shown while it lives.
    CDialogAnswerer answerer(IDOK);
    CHyperLink link;
    link.ReportError(26);
    ASSERT_EQ(1, answerer.Count());
    EXPECT_EQ("Unable to open hyperlink:\n\nA sharing violation occurred. ", answerer.Dialogs()[0].text);
}
