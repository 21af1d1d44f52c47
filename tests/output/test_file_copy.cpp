// Saving over an existing file: the old file stays whole until the new one is complete.
#include "win_gtest.h"
#include "DialogAnswerer.h"
#include "FileCopy.h"
#include "SaveFiles.h"
#include "TempDir.h"
#include "TestBytes.h"
#include "TestThread.h"
#include "UnixFile.h"
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

const char kDiskFull[] = "磁盘空间不足，文件没有保存。目的位置原有的文件没有改动，请腾出空间或另选位置后再试。";
const char kDenied[] = "系统拒绝访问目的文件目录。请确认您的用户权限。";
const char kFailedStart[] = "文件没有保存：";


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

// One failing save over keep per case (saveWithFault makes it fail with the case's error and
// returns the message): the message for the cause (with the code for other errors), every old
// byte in place, and nothing else left in the folder.
void ExpectEachFaultKeepsTheOldFile(const std::vector<FaultCase>& cases, const CTempDir& dir, const CString& keep,
                                    const std::string& old, const std::function<std::string(DWORD)>& saveWithFault)
{
    const std::string name = U8(keep.Mid(keep.ReverseFind(L'\\') + 1));
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteBytes(keep, old));
        const std::string msg = saveWithFault(c.error);
        EXPECT_EQ(0, msg.find(c.message)) << msg;
        char code[32];
        snprintf(code, sizeof(code), "（错误代码 %u）", (unsigned)c.error);
        if (c.message == kFailedStart) {
            EXPECT_NE(std::string::npos, msg.find(code)) << msg;
        }
        EXPECT_TRUE(ReadFileBytes(keep) == old);                      // every byte as it was
        EXPECT_EQ(std::set<std::string>{name}, FilesIn(dir.Path()));  // no partial copy
    }
}

TEST(SaveOver, AWriteFailingPartWayLeavesTheOldFileWhole)
{
    CTempDir dir(L"save_over");
    CTempDir results(L"save_result");
    const std::string old = TestBytes(1536 * 1024, 1), fresh = TestBytes(1024 * 1024, 2);
    const CString keep = dir.File(L"keep.webp"), result = results.File(L"result.webp");
    ASSERT_TRUE(WriteBytes(result, fresh));
    ExpectEachFaultKeepsTheOldFile({{"disk full", ERROR_DISK_FULL, kDiskFull},
                                    {"handle disk full", ERROR_HANDLE_DISK_FULL, kDiskFull},
                                    {"access denied", ERROR_ACCESS_DENIED, kDenied},
                                    {"write protected", ERROR_WRITE_PROTECT, kDenied},
                                    {"device failure", ERROR_GEN_FAILURE, kFailedStart}},
                                   dir, keep, old, [&](DWORD error) {
                                       WriteFault fault(300 * 1024, error);
                                       return SaveAnswered(result, keep, FALSE);
                                   });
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

// A file with a second name is written in place, after the whole new file was made beside it.
// Should the in-place write fail part way, the new file takes this name whole all the same.
TEST(SaveOver, AFileWithASecondNameFailingInPlaceStillGetsTheWholeNewFile)
{
    CTempDir dir(L"save_linked"), results(L"save_linked_result");
    const std::string old = TestBytes(100 * 1024, 13), fresh = TestBytes(200 * 1024, 14);
    const CString keep = dir.File(L"keep.gif"), other = dir.File(L"other.gif"), result = results.File(L"r.gif");
    ASSERT_TRUE(WriteBytes(keep, old));
    ASSERT_TRUE(MakeHardLink(keep, other));
    ASSERT_TRUE(WriteBytes(result, fresh));
    {
        WriteFault fault((DWORD)fresh.size() + 70000, ERROR_GEN_FAILURE);  // within the in-place copy
        EXPECT_EQ("", SaveAnswered(result, keep, TRUE));
    }
    EXPECT_TRUE(ReadFileBytes(keep) == fresh);
    EXPECT_EQ((std::set<std::string>{"keep.gif", "other.gif"}), FilesIn(dir.Path()));
}

// The write seam as a meeting point: write number g_nMeetAt of each of two threads waits until
// both have come to it, so that both have read the bytes they write before either writes them.
int g_nMeetAt;
LONG g_nArrived;
HANDLE g_hBothThere;
CRITICAL_SECTION g_writesLock;
std::map<DWORD, int> g_writesOf;  // by thread
BOOL WINAPI MeetingWrite(HANDLE h, LPCVOID p, DWORD n, LPDWORD done, LPOVERLAPPED o)
{
    ::EnterCriticalSection(&g_writesLock);
    const int nth = ++g_writesOf[::GetCurrentThreadId()];
    ::LeaveCriticalSection(&g_writesLock);
    if (nth == g_nMeetAt) {
        if (::InterlockedIncrement(&g_nArrived) == 2) ::SetEvent(g_hBothThere);
        ::WaitForSingleObject(g_hBothThere, 20000);  // the other one lost: on alone
    }
    return ::WriteFile(h, p, n, done, o);
}

// Two saves at once, each of its own file, onto a plain file and onto one with a second name
// (copied in place after the new file was made): each gets its own bytes.
TEST(SaveOver, TwoSavesAtOnceEachWriteTheirOwnBytes)
{
    const struct {
        const char* name;
        bool linked;
        int meetAt;  // the write both threads meet at: the first of the copy looked at
    } cases[] = {
        {"new files", false, 1},
        {"files with a second name", true, 4},  // after the three writes of the new file beside
    };
    const size_t kSize = 150 * 1024;  // three reads of the copy
    ::InitializeCriticalSection(&g_writesLock);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTempDir dir(L"save_twice"), sources(L"save_twice_src");
        std::string bytes[2], messages[2];
        CString src[2], dst[2];
        for (int i = 0; i < 2; i++) {
            bytes[i] = TestBytes(kSize, 20 + i);
            src[i] = sources.File(i ? L"b.webp" : L"a.webp");
            dst[i] = dir.File(i ? L"b.webp" : L"a.webp");
            ASSERT_TRUE(WriteBytes(src[i], bytes[i]));
            if (c.linked) {
                ASSERT_TRUE(WriteBytes(dst[i], "old"));
                ASSERT_TRUE(MakeHardLink(dst[i], dir.File(i ? L"b2.webp" : L"a2.webp")));
            }
        }
        g_nMeetAt = c.meetAt;
        g_nArrived = 0;
        g_writesOf.clear();
        g_hBothThere = ::CreateEventW(NULL, TRUE, FALSE, NULL);
        g_pfnWriteFileBytes = MeetingWrite;
        BOOL saved[2] = {FALSE, FALSE};
        {
            std::vector<std::unique_ptr<CTestThread>> savers;
            for (int i = 0; i < 2; i++)
                savers.emplace_back(new CTestThread([&, i] {
                    CDialogAnswerer answer(IDOK);
                    saved[i] = SaveFileCopy(src[i], dst[i]);
                    if (answer.Count()) messages[i] = answer.Dialogs()[0].text;
                }));
        }
        g_pfnWriteFileBytes = ::WriteFile;
        ::CloseHandle(g_hBothThere);
        EXPECT_EQ(2, g_nArrived);
        for (int i = 0; i < 2; i++) {
            EXPECT_TRUE(saved[i]) << messages[i];
            EXPECT_TRUE(ReadFileBytes(dst[i]) == bytes[i]) << i;
            if (c.linked) {
                EXPECT_TRUE(ReadFileBytes(dir.File(i ? L"b2.webp" : L"a2.webp")) == bytes[i]) << i;
            }
        }
    }
    ::DeleteCriticalSection(&g_writesLock);
}

// The flush seam: fails with g_nFailError; counts the flushes and checks the old file is still
// in place when one comes.
int g_nFlushes;
CString g_flushTarget;
std::string g_flushTargetBytes;
BOOL WINAPI FailingFlush(HANDLE)
{
    g_nFlushes++;
    ::SetLastError(g_nFailError);
    return FALSE;
}
BOOL WINAPI WatchedFlush(HANDLE h)
{
    g_nFlushes++;
    EXPECT_TRUE(ReadFileBytes(g_flushTarget) == g_flushTargetBytes) << "flushed after the rename";
    return ::FlushFileBuffers(h);
}

class FlushSeam {
public:
    explicit FlushSeam(BOOL(WINAPI* flush)(HANDLE)) { g_nFlushes = 0; g_pfnFlushFileBytes = flush; }
    ~FlushSeam() { g_pfnFlushFileBytes = ::FlushFileBuffers; }
};

// Every byte written, and the last step (writing it out to the disk) fails late: the old file
// stays, the new one goes, and the message names the cause.
TEST(SaveOver, AFlushFailingLateLeavesTheOldFileWhole)
{
    CTempDir dir(L"save_flush");
    CTempDir results(L"save_flush_result");
    const std::string old = TestBytes(200 * 1024, 10), fresh = TestBytes(300 * 1024, 11);
    const CString keep = dir.File(L"keep.gif"), result = results.File(L"result.gif");
    ASSERT_TRUE(WriteBytes(result, fresh));
    ExpectEachFaultKeepsTheOldFile({{"disk full", ERROR_DISK_FULL, kDiskFull},
                                    {"over quota", ERROR_NOT_ENOUGH_QUOTA, kFailedStart},
                                    {"share gone", ERROR_NETNAME_DELETED, kFailedStart}},
                                   dir, keep, old, [&](DWORD error) {
                                       FlushSeam seam(FailingFlush);
                                       g_nFailError = error;
                                       const std::string msg = SaveAnswered(result, keep, FALSE);
                                       EXPECT_EQ(1, g_nFlushes);
                                       return msg;
                                   });
    {
        FlushSeam seam(FailingFlush);
        g_nFailError = ERROR_DISK_FULL;
        EXPECT_EQ((DWORD)ERROR_DISK_FULL, WriteBytesInPlace(keep, fresh.data(), (DWORD)fresh.size()));
    }
    EXPECT_TRUE(ReadFileBytes(keep) == old);
    // Without a fault the new file is written out before it takes the old one's place.
    {
        FlushSeam seam(WatchedFlush);
        g_flushTarget = keep;
        g_flushTargetBytes = old;
        EXPECT_EQ("", SaveAnswered(result, keep, TRUE));
        EXPECT_EQ(1, g_nFlushes);
    }
    EXPECT_TRUE(ReadFileBytes(keep) == fresh);
    EXPECT_EQ(std::set<std::string>{"keep.gif"}, FilesIn(dir.Path()));
}

// The write seam as a watch: notes which of g_watched holds a temporary file while the new
// file is written.
std::vector<CString> g_watched;
std::set<int> g_tempIn;
BOOL WINAPI WatchedWrite(HANDLE h, LPCVOID p, DWORD n, LPDWORD done, LPOVERLAPPED o)
{
    for (size_t i = 0; i < g_watched.size(); i++) {
        WIN32_FIND_DATAW fd;
        HANDLE f = ::FindFirstFileW(g_watched[i] + L"\\*.tmp", &fd);
        if (f != INVALID_HANDLE_VALUE) {
            g_tempIn.insert((int)i);
            ::FindClose(f);
        }
    }
    return ::WriteFile(h, p, n, done, o);
}

class CurrentFolder {
public:
    explicit CurrentFolder(LPCWSTR path)
    {
        ::GetCurrentDirectoryW(MAX_PATH, m_old);
        ::SetCurrentDirectoryW(path);
    }
    ~CurrentFolder() { ::SetCurrentDirectoryW(m_old); }

private:
    WCHAR m_old[MAX_PATH];
};

// The new file is made beside the one it replaces, wherever the current folder is: for a bare
// name (the current folder), for a path longer than MAX_PATH; a path naming a folder is refused.
TEST(SaveOver, TheNewFileLiesBesideTheOneItReplaces)
{
    CTempDir here(L"save_here"), there(L"save_there"), source(L"save_source");
    const std::string bytes = TestBytes(50000, 12);
    const CString src = source.File(L"src.webp");
    ASSERT_TRUE(WriteBytes(src, bytes));
    const CString deep = there.File(CString(L'd', 240));
    ASSERT_TRUE(::CreateDirectoryW(deep, NULL));
    const CString longPath = deep + L"\\long.webp";
    ASSERT_GT(longPath.GetLength(), MAX_PATH);
    CurrentFolder cwd(here.Path());
    g_watched = {here.Path(), deep};
    g_pfnWriteFileBytes = WatchedWrite;
    const struct {
        const char* what;
        CString dst;
        int folder;  // of g_watched, where the file lands; -1: refused
    } cases[] = {
        {"a bare name", L"bare.webp", 0},
        {"a path longer than MAX_PATH", longPath, 1},
        {"a folder", L"sub\\", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_tempIn.clear();
        const std::string msg = SaveAnswered(src, c.dst, c.folder >= 0);
        if (c.folder >= 0) {
            EXPECT_EQ("", msg);
            EXPECT_EQ(std::set<int>{c.folder}, g_tempIn);
            EXPECT_TRUE(ReadFileBytes(c.dst) == bytes);
        } else {
            EXPECT_EQ(0, msg.find(kFailedStart)) << msg;
            EXPECT_NE(std::string::npos, msg.find("（错误代码 123）")) << msg;
            EXPECT_TRUE(g_tempIn.empty());
        }
    }
    g_pfnWriteFileBytes = ::WriteFile;
    EXPECT_TRUE(ReadFileBytes(here.File(L"bare.webp")) == bytes);
    EXPECT_EQ(std::set<std::string>{"bare.webp"}, FilesIn(here.Path()));
    EXPECT_EQ(std::set<std::string>{"long.webp"}, FilesIn(deep));
    ::DeleteFileW(longPath);
    ::RemoveDirectoryW(deep);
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

// A file with a second name is written in place: room for the new bytes is reserved in it
// first, so on a disk without that room both names keep the old bytes.
TEST(SaveOverRealDisk, AFileWithASecondNameOnAFullDisk)
{
    const CString disk = SmallDisk(L"full");
    if (disk.IsEmpty()) GTEST_SKIP() << "no small disk could be mounted here; the write seam covers it";
    CTempDir results(L"save_linked_full");
    const std::string old = TestBytes(100 * 1024, 15), big = TestBytes(1200 * 1024, 16), fitting = TestBytes(300 * 1024, 17);
    const CString keep = disk + L"\\linked.webp", other = disk + L"\\second.webp";
    const CString bigSrc = results.File(L"big.webp"), fitSrc = results.File(L"fit.webp");
    ASSERT_TRUE(WriteBytes(keep, old));
    ASSERT_TRUE(MakeHardLink(keep, other));
    ASSERT_TRUE(WriteBytes(bigSrc, big));
    ASSERT_TRUE(WriteBytes(fitSrc, fitting));
    // the new file fits beside the old one, but not in it as well
    EXPECT_EQ(kDiskFull, SaveAnswered(bigSrc, keep, FALSE));
    EXPECT_TRUE(ReadFileBytes(keep) == old);
    EXPECT_TRUE(ReadFileBytes(other) == old);
    EXPECT_EQ((std::set<std::string>{"linked.webp", "second.webp"}), FilesIn(disk));
    EXPECT_EQ("", SaveAnswered(fitSrc, keep, TRUE));
    EXPECT_TRUE(ReadFileBytes(other) == fitting);
    EXPECT_EQ(UnixInode(keep), UnixInode(other));
    EXPECT_EQ((std::set<std::string>{"linked.webp", "second.webp"}), FilesIn(disk));
    ::DeleteFileW(keep);
    ::DeleteFileW(other);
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
