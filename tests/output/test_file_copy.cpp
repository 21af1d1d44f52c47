// Saving over an existing file: the old file stays whole until the new one is complete.
#include "win_gtest.h"
#include "DialogAnswerer.h"
#include "FileCopy.h"
#include "TempDir.h"
#include "TestBytes.h"
#include <set>

namespace {

const char kDiskFull[] = "磁盘空间不足，文件没有保存。目的位置原有的文件没有改动，请腾出空间或另选位置后再试。";
const char kDenied[] = "系统拒绝访问目的文件目录。请确认您的用户权限。";
const char kFailedStart[] = "文件没有保存：";


bool WriteBytes(LPCWSTR path, const std::string& bytes)
{
    HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    bool ok = ::WriteFile(h, bytes.data(), (DWORD)bytes.size(), &done, NULL) && done == bytes.size();
    ::CloseHandle(h);
    return ok;
}

std::set<std::string> FilesIn(const CString& folder)
{
    std::set<std::string> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = ::FindFirstFileW(folder + L"\\*", &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.insert(U8(fd.cFileName));
    } while (::FindNextFileW(h, &fd));
    ::FindClose(h);
    return names;
}

// The write seam: passes the first g_nFailAfter bytes of the new file, then fails with g_nFailError.
DWORD g_nFailAfter, g_nFailError, g_nWritten;
BOOL WINAPI FailingWrite(HANDLE h, LPCVOID p, DWORD n, LPDWORD done, LPOVERLAPPED o)
{
    if (g_nWritten >= g_nFailAfter) {
        *done = 0;
        ::SetLastError(g_nFailError);
        return FALSE;
    }
    DWORD take = n < g_nFailAfter - g_nWritten ? n : g_nFailAfter - g_nWritten;
    BOOL ok = ::WriteFile(h, p, take, done, o);
    g_nWritten += *done;
    return ok;
}

class WriteFault {
public:
    WriteFault(DWORD after, DWORD error)
    {
        g_nFailAfter = after;
        g_nFailError = error;
        g_nWritten = 0;
        g_pfnWriteFileBytes = FailingWrite;
    }
    ~WriteFault() { g_pfnWriteFileBytes = ::WriteFile; }
};

// One save of src over dst answered by a message box; returns the message (empty when none).
std::string SaveAnswered(LPCWSTR src, LPCWSTR dst, BOOL expected)
{
    CDialogAnswerer answer(IDOK);
    EXPECT_EQ(expected, SaveFileCopy(src, dst));
    return answer.Count() ? answer.Dialogs()[0].text : std::string();
}

struct FaultCase {
    const char* name;
    DWORD error;
    const char* message;  // whole text, or its start for other errors
};

TEST(SaveOver, AWriteFailingPartWayLeavesTheOldFileWhole)
{
    CTempDir dir(L"save_over");
    CTempDir results(L"save_result");
    const std::string old = TestBytes(1536 * 1024, 1), fresh = TestBytes(1024 * 1024, 2);
    const CString keep = dir.File(L"keep.webp"), result = results.File(L"result.webp");
    ASSERT_TRUE(WriteBytes(result, fresh));
    const FaultCase cases[] = {
        {"disk full", ERROR_DISK_FULL, kDiskFull},
        {"handle disk full", ERROR_HANDLE_DISK_FULL, kDiskFull},
        {"access denied", ERROR_ACCESS_DENIED, kDenied},
        {"write protected", ERROR_WRITE_PROTECT, kDenied},
        {"device failure", ERROR_GEN_FAILURE, kFailedStart},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteBytes(keep, old));
        std::string msg;
        {
            WriteFault fault(300 * 1024, c.error);
            msg = SaveAnswered(result, keep, FALSE);
        }
        EXPECT_EQ(0, msg.find(c.message)) << msg;
        if (c.message == kFailedStart) EXPECT_NE(std::string::npos, msg.find("（错误代码 31）")) << msg;
        EXPECT_TRUE(ReadFileBytes(keep) == old);                   // every byte as it was
        EXPECT_EQ(std::set<std::string>{"keep.webp"}, FilesIn(dir.Path()));  // no partial copy
    }
    // Without a fault the same save puts the new bytes in place, and nothing else is left.
    EXPECT_EQ("", SaveAnswered(result, keep, TRUE));
    EXPECT_TRUE(ReadFileBytes(keep) == fresh);
    EXPECT_EQ(std::set<std::string>{"keep.webp"}, FilesIn(dir.Path()));
}

TEST(SaveOver, ANewFileOrAMissingFolderOrSource)
{
    CTempDir dir(L"save_new");
    const std::string bytes = TestBytes(100000, 3);
    const CString src = dir.File(L"src.gif");
    ASSERT_TRUE(WriteBytes(src, bytes));
    EXPECT_EQ("", SaveAnswered(src, dir.File(L"new.gif"), TRUE));
    EXPECT_TRUE(ReadFileBytes(dir.File(L"new.gif")) == bytes);
    EXPECT_EQ((std::set<std::string>{"new.gif", "src.gif"}), FilesIn(dir.Path()));

    // no such folder, no such source: the error named, nothing made
    std::string msg = SaveAnswered(src, dir.File(L"no folder\\x.gif"), FALSE);
    EXPECT_EQ(0, msg.find(kFailedStart)) << msg;
    EXPECT_NE(std::string::npos, msg.find("（错误代码 3）")) << msg;  // the path was not found
    msg = SaveAnswered(dir.File(L"gone.gif"), dir.File(L"from-gone.gif"), FALSE);
    EXPECT_EQ(0, msg.find(kFailedStart)) << msg;
    EXPECT_NE(std::string::npos, msg.find("（错误代码 2）")) << msg;
    EXPECT_EQ((std::set<std::string>{"new.gif", "src.gif"}), FilesIn(dir.Path()));

    // onto itself: nothing happens
    EXPECT_EQ("", SaveAnswered(src, src, TRUE));
    EXPECT_TRUE(ReadFileBytes(src) == bytes);
}

TEST(SaveOver, WrittenBytesReplaceTheOldOnesOnlyWhenWhole)
{
    CTempDir dir(L"save_bytes");
    const std::string old = TestBytes(5000, 4), fresh = TestBytes(70000, 5);
    const CString path = dir.File(L"frame.png");
    ASSERT_TRUE(WriteBytes(path, old));
    {
        WriteFault fault(65536, ERROR_DISK_FULL);
        EXPECT_EQ((DWORD)ERROR_DISK_FULL, WriteBytesInPlace(path, fresh.data(), (DWORD)fresh.size()));
    }
    EXPECT_TRUE(ReadFileBytes(path) == old);
    EXPECT_EQ(std::set<std::string>{"frame.png"}, FilesIn(dir.Path()));
    EXPECT_EQ(0u, WriteBytesInPlace(path, fresh.data(), (DWORD)fresh.size()));
    EXPECT_TRUE(ReadFileBytes(path) == fresh);
}

// The small disks that scripts/small-disks.sh mounts for this test; empty where none could be.
CString SmallDisk(LPCWSTR name)
{
    char folder[512];
    DWORD n = ::GetEnvironmentVariableA("MIRELANT_SMALL_DISKS", folder, sizeof(folder));
    if (n == 0 || n >= sizeof(folder)) return CString();
    CString path = L"Z:" + CString(folder) + L"/" + name;
    path.Replace(L'/', L'\\');
    DWORD attr = ::GetFileAttributesW(path);
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) ? path : CString();
}

// A 2 MB disk holding a 1.5 MB file: a 1 MB save over it does not fit.
TEST(SaveOverRealDisk, FullDisk)
{
    const CString disk = SmallDisk(L"full");
    if (disk.IsEmpty()) GTEST_SKIP() << "no small disk could be mounted here; the write seam covers it";
    CTempDir results(L"save_full");
    const std::string old = TestBytes(1536 * 1024, 6), fresh = TestBytes(1024 * 1024, 7), fitting = TestBytes(100 * 1024, 8);
    const CString keep = disk + L"\\keep.webp", result = results.File(L"result.webp"), little = results.File(L"l.webp");
    ASSERT_TRUE(WriteBytes(keep, old));
    ASSERT_TRUE(WriteBytes(result, fresh));
    ASSERT_TRUE(WriteBytes(little, fitting));

    EXPECT_EQ(kDiskFull, SaveAnswered(result, keep, FALSE));
    EXPECT_TRUE(ReadFileBytes(keep) == old);
    EXPECT_EQ(std::set<std::string>{"keep.webp"}, FilesIn(disk));
    // one that fits replaces it
    EXPECT_EQ("", SaveAnswered(little, keep, TRUE));
    EXPECT_TRUE(ReadFileBytes(keep) == fitting);
    EXPECT_EQ(std::set<std::string>{"keep.webp"}, FilesIn(disk));
    ::DeleteFileW(keep);
}

TEST(SaveOverRealDisk, ReadOnlyDisk)
{
    const CString disk = SmallDisk(L"readonly");
    if (disk.IsEmpty()) GTEST_SKIP() << "no small disk could be mounted here; the write seam covers it";
    CTempDir results(L"save_ro");
    const CString keep = disk + L"\\keep.webp", result = results.File(L"result.webp");
    const std::string old = ReadFileBytes(keep);
    ASSERT_EQ("kept\n", old);
    ASSERT_TRUE(WriteBytes(result, TestBytes(1000, 9)));
    EXPECT_EQ(kDenied, SaveAnswered(result, keep, FALSE));
    EXPECT_EQ(old, ReadFileBytes(keep));
    EXPECT_EQ(std::set<std::string>{"keep.webp"}, FilesIn(disk));
}

}  // namespace
