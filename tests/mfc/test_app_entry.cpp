/*
 * Drives AfxWinMain against one global CTestApp whose InitInstance result is set per test and
 * whose ExitInstance and Run only count calls and return 42 and 7, so the value AfxWinMain returns
 * shows which path ran. The tests share that object, so the counters carry over from one test to
 * the next, and the second test resets m_nExitCalls itself. The last test reads and writes the
 * app's profile file at GetProfilePath, deleting it before and after.
 */
#include "win_gtest.h"
#include <afxwin.h>

namespace {

class CTestApp : public CWinApp {
public:
    BOOL m_bInitResult = FALSE;
    int m_nExitCalls = 0;
    int m_nRunCalls = 0;
    BOOL InitInstance() override { return m_bInitResult; }
    int ExitInstance() override { m_nExitCalls++; return 42; }
    int Run() override { m_nRunCalls++; return 7; }
};

// The one app object of the program; the first test expects AfxGetApp to return its address.
CTestApp theTestApp;

TEST(AppEntry, FalseInitInstanceGoesToExitInstance)
{
    theTestApp.m_bInitResult = FALSE;
    EXPECT_EQ(42, AfxWinMain(::GetModuleHandleW(NULL), NULL, (LPWSTR)L"", SW_SHOW));
    EXPECT_EQ(1, theTestApp.m_nExitCalls);
    EXPECT_EQ(0, theTestApp.m_nRunCalls);
    EXPECT_EQ(&theTestApp, AfxGetApp());
    EXPECT_EQ("MfcTest", U8(theTestApp.m_pszAppName));
    // The profile path is a Windows path naming an .INI file, so it holds no forward slash.
    EXPECT_EQ(std::string::npos, U8(theTestApp.GetProfilePath()).find("/"));
    EXPECT_NE(std::string::npos, U8(theTestApp.GetProfilePath()).find(".INI"));
}

TEST(AppEntry, TrueInitInstanceRuns)
{
    theTestApp.m_bInitResult = TRUE;
    // m_nExitCalls is still 1 from the first test; m_nRunCalls was never raised there, so it is 0
    // here without a reset.
    theTestApp.m_nExitCalls = 0;
    EXPECT_EQ(7, AfxWinMain(::GetModuleHandleW(NULL), NULL, (LPWSTR)L"", SW_SHOW));
    EXPECT_EQ(1, theTestApp.m_nRunCalls);
    EXPECT_EQ(0, theTestApp.m_nExitCalls);
}

TEST(AppEntry, ProfileRoundTrip)
{
    CString path = theTestApp.GetProfilePath();
    ::DeleteFileW(path);
    // With the file just deleted the key is absent and the default 5 comes back.
    EXPECT_EQ(5u, theTestApp.GetProfileInt(L"ProgressWndSettings", L"X", 5));
    EXPECT_TRUE(theTestApp.WriteProfileInt(L"ProgressWndSettings", L"X", -20));
    // GetProfileInt returns an unsigned value, so -20 is read back through a cast to int.
    EXPECT_EQ(-20, (int)theTestApp.GetProfileInt(L"ProgressWndSettings", L"X", 5));
    EXPECT_TRUE(theTestApp.WriteProfileString(L"Custom", L"ProductLink", L"https://example.invalid/a b"));
    EXPECT_EQ("https://example.invalid/a b", U8(theTestApp.GetProfileString(L"Custom", L"ProductLink")));
    ::DeleteFileW(path);
}

}  // namespace
