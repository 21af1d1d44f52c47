/*
 * Checks CFile writing, reading and seeking on a file in the temp folder, and the causes
 * CFileException reports when opening or removing fails.
 */
#include "win_gtest.h"
#include <afxwin.h>

namespace {

// GetTempPathW returns a path ending in a backslash, so the name is appended directly.
CString TempPath(LPCWSTR name)
{
    WCHAR dir[MAX_PATH];
    ::GetTempPathW(MAX_PATH, dir);
    return CString(dir) + name;
}

TEST(CFile, WriteReadSeek)
{
    CString path = TempPath(L"mfc_cfile_test.bin");
    {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite));
        f.Write("abcdef", 6);
        f.Close();
    }
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeRead | CFile::shareDenyNone));
    EXPECT_EQ(6u, f.GetLength());
    char buf[8] = {0};
    f.Seek(2, CFile::begin);
    // After seeking to 2 the next three bytes are cde; a read of up to 8 then gets only f, and at
    // the end Read returns 0.
    EXPECT_EQ(3u, f.Read(buf, 3));
    EXPECT_STREQ("cde", buf);
    EXPECT_EQ(1u, f.Read(buf, 8));
    EXPECT_EQ(0u, f.Read(buf, 8));
    // writing to a read-only handle throws
    bool threw = false;
    try { f.Write("x", 1); } catch (CFileException* e) { threw = true; e->Delete(); }
    EXPECT_TRUE(threw);
    f.Close();
    CFile::Remove(path);
}

TEST(CFile, OpenFailureReportsCause)
{
    CFile f;
    CFileException e;
    // A missing folder reports badPath, a missing file in an existing folder fileNotFound; the
    // same exception object takes both results.
    EXPECT_FALSE(f.Open(TempPath(L"no_such_dir\\x.bin"), CFile::modeRead, &e));
    EXPECT_EQ(CFileException::badPath, e.m_cause);
    EXPECT_FALSE(f.Open(TempPath(L"no_such_file.bin"), CFile::modeRead, &e));
    EXPECT_EQ(CFileException::fileNotFound, e.m_cause);
    bool threw = false;
    // Remove of a missing file throws a heap exception, deleted by the handler.
    try { CFile::Remove(TempPath(L"no_such_file.bin")); } catch (CFileException* ex) { threw = true; ex->Delete(); }
    EXPECT_TRUE(threw);
}

}  // namespace
