// The result files' names: made new in the temporary folder, never one that exists.
#include "win_gtest.h"
#include "OutputFile.h"
#include "ResultFolder.h"
#include "TempResultFile.h"
#include <functional>
#include <string>

namespace {

// Into the file as it was made (it must exist).
bool WriteInto(LPCWSTR path, const std::string& text)
{
    HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    const BOOL ok = ::WriteFile(h, text.data(), (DWORD)text.size(), &n, NULL);
    ::CloseHandle(h);
    return ok && n == text.size();
}

struct Kind {
    const char* name;
    std::function<CString()> create;
    const char* time;  // the name's start: the fixed second
    const char* extension;
    int numberDigits;  // of the random number; 0: any
};

const Kind kKinds[] = {
    {"WebP", CreateWebpResultFile, "235958", ".webp", 2},  // "23595800.webp"
    {"GIF", CreateGifResultFile, "23-59-58-12-31-", ".gif", 0},
};

// The name (without the folder) has the pattern: the second, a number, the extension.
void ExpectPattern(const Kind& k, const CResultFolder& folder, const CString& path)
{
    EXPECT_EQ(0, path.Find(folder.Path())) << U8(path);
    const std::string name = U8(path.Mid(folder.Path().GetLength()));
    const std::string time = k.time, ext = k.extension;
    ASSERT_GT(name.size(), time.size() + ext.size()) << name;
    EXPECT_EQ(time, name.substr(0, time.size())) << name;
    EXPECT_EQ(ext, name.substr(name.size() - ext.size())) << name;
    const std::string number = name.substr(time.size(), name.size() - time.size() - ext.size());
    EXPECT_EQ(std::string::npos, number.find_first_not_of("0123456789")) << name;
    if (k.numberDigits) EXPECT_EQ((size_t)k.numberDigits, number.size()) << name;
}

// Names taken in one second by two copies (here one process twice): each road makes its own file,
// and the other's stays as that road wrote it.
TEST(ResultFiles, TwoNamesTakenInOneSecondDifferAndKeepEachOthersFiles)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        CResultFolder folder;
        const CString first = k.create();
        ASSERT_FALSE(first.IsEmpty());
        ExpectPattern(k, folder, first);
        ASSERT_TRUE(WriteInto(first, "the first copy's result"));

        const CString second = k.create();
        ASSERT_FALSE(second.IsEmpty());
        ExpectPattern(k, folder, second);
        EXPECT_NE(U8(first), U8(second));
        EXPECT_EQ("the first copy's result", ReadFileBytes(first));  // not replaced
        EXPECT_TRUE(FileExists(second));
        EXPECT_EQ("", ReadFileBytes(second));  // made new, empty
        ASSERT_TRUE(WriteInto(second, "the second copy's result"));

        // The first copy's road deletes its own file; the second's stays whole.
        ASSERT_TRUE(::DeleteFileW(first));
        const CString third = k.create();
        ExpectPattern(k, folder, third);
        EXPECT_NE(U8(second), U8(third));
        EXPECT_EQ("the second copy's result", ReadFileBytes(second));
        EXPECT_EQ(2u, folder.Files().size());  // the second's and the third's
    }
}

// When every WebP name of the second is taken, none is: nothing is made and nothing replaced.
TEST(ResultFiles, AFullSecondTakesNoName)
{
    CResultFolder folder;
    for (int r = 0; r < 100; r++) {
        CString path;
        path.Format(L"%s235958%02d.webp", (LPCWSTR)folder.Path(), r);
        HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        ::CloseHandle(h);
        ASSERT_TRUE(WriteInto(path, "kept"));
    }
    EXPECT_TRUE(CreateWebpResultFile().IsEmpty());
    EXPECT_EQ(100u, folder.Files().size());
    for (const std::string& n : folder.Files()) EXPECT_EQ("kept", ReadFileBytes(folder.Path() + CString(n.c_str()))) << n;
    // A GIF name of the same second is still free.
    EXPECT_FALSE(CreateGifResultFile().IsEmpty());
}

// A temporary folder that cannot be written: no name, at once.
TEST(ResultFiles, AnUnwritableFolderGivesNoName)
{
    CResultFolder folder;
    const CString missing = folder.Path() + L"missing";
    ::SetEnvironmentVariableW(L"TMP", missing);
    ::SetEnvironmentVariableW(L"TEMP", missing);
    for (const Kind& k : kKinds) EXPECT_TRUE(k.create().IsEmpty()) << k.name;
    EXPECT_FALSE(FileExists(missing));
}

// A write that fails into a name made to hold it leaves the name to its owner; one that made
// its file takes the file away.
TEST(ResultFiles, AFailedWriteDeletesOnlyAFileItMade)
{
    CResultFolder folder;
    void* unreadable = ::VirtualAlloc(NULL, 65536, MEM_COMMIT, PAGE_NOACCESS);
    ASSERT_TRUE(unreadable);
    const CString held = CreateGifResultFile();
    ASSERT_FALSE(held.IsEmpty());
    EXPECT_FALSE(WriteNewFile(held, unreadable, 65536));
    EXPECT_TRUE(FileExists(held));
    EXPECT_EQ("", ReadFileBytes(held));
    const CString fresh = folder.Path() + L"fresh.gif";
    EXPECT_FALSE(WriteNewFile(fresh, unreadable, 65536));
    EXPECT_FALSE(FileExists(fresh));
    ::VirtualFree(unreadable, 0, MEM_RELEASE);
    // A write that works replaces the held file's content.
    EXPECT_TRUE(WriteNewFile(held, "GIF89a", 6));
    EXPECT_EQ("GIF89a", ReadFileBytes(held));
}

}  // namespace
