// The test folders go with everything in them, also when a file dialog made one the current folder.
#include "win_gtest.h"
#include "TempDir.h"

namespace {
void WriteFile(const CString& path)
{
    HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD n = 0;
    ::WriteFile(h, "x", 1, &n, NULL);
    ::CloseHandle(h);
}
}  // namespace

TEST(TempDir, GoesWithItsFilesAndFoldersAndWhenItIsTheCurrentFolder)
{
    const struct {
        const char* name;
        bool bCurrent;  // the folder in it made the current one, as a file dialog does
    } cases[] = {{"files and folders", false}, {"current folder", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WCHAR before[MAX_PATH];
        ::GetCurrentDirectoryW(MAX_PATH, before);
        CString path;
        {
            CTempDir dir(L"tempdir");
            path = dir.Path();
            ASSERT_TRUE(::CreateDirectoryW(dir.File(L"folder.gif"), NULL));
            ASSERT_TRUE(::CreateDirectoryW(dir.File(L"folder.gif\\inner"), NULL));
            WriteFile(dir.File(L"a.webp"));
            WriteFile(dir.File(L"folder.gif\\inner\\b.png"));
            ::SetFileAttributesW(dir.File(L"a.webp"), FILE_ATTRIBUTE_READONLY);
            if (c.bCurrent) ASSERT_TRUE(::SetCurrentDirectoryW(dir.File(L"folder.gif\\inner")));
        }
        EXPECT_FALSE(FileExists(path));
        if (!c.bCurrent) {
            WCHAR after[MAX_PATH];
            ::GetCurrentDirectoryW(MAX_PATH, after);
            EXPECT_EQ(0, lstrcmpW(before, after));  // an unrelated current folder stays
        }
    }
}
