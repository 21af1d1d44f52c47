// Saving over a file keeps what the file was: its permissions, its read-only state, its other
// names, and a symbolic link stays a link to the file it names. Every save road is tried: the
// previews' save, a frame saved from the strip, the settings file.
#include "win_gtest.h"
#include "DialogAnswerer.h"
#include "FileCopy.h"
#include "GifThread.h"
#include "SaveFiles.h"
#include "TempDir.h"
#include "TestBytes.h"
#include "TovrelApp.h"
#include "UnixFile.h"
#include "XListView.h"
#include "ximage.h"
#include <functional>
#include <set>
#include <vector>

namespace {

const char kDenied[] = "系统拒绝访问目的文件目录。请确认您的用户权限。";
const std::string kOld = "[Other]\r\nkept=1\r\n";

struct Outcome {
    bool saved;
    std::string message;  // the message box shown, empty when none
};

// One way the program saves over a file; the file's name is the road's own.
struct Road {
    const char* what;
    LPCWSTR name;
    bool reports;  // a failure is told to the user
    std::function<bool(const CString& path)> save;
};

Outcome SaveBy(const Road& road, const CString& path)
{
    CDialogAnswerer answer(IDOK);
    Outcome o;
    o.saved = road.save(path);
    o.message = answer.Count() ? answer.Dialogs()[0].text : std::string();
    return o;
}

std::vector<Road> Roads(const CString& source, CxFrame* frame)
{
    return {
        {"preview save", L"anim.gif", true, [source](const CString& p) { return !!SaveFileCopy(source, p); }},
        {"frame from the strip", L"frame.png", true,
         [frame](const CString& p) { return !!XListView::SaveFrameImage(frame, p); }},
        {"settings file", L"brislowe.ini", false,
         [](const CString& p) {
             // the settings live in APPDATA's folder under their own name
             WCHAR old[1024];
             const DWORD oldLen = ::GetEnvironmentVariableW(L"APPDATA", old, 1024);
             ::SetEnvironmentVariableW(L"APPDATA", p.Left(p.ReverseFind(L'\\')));
             CTovrelApp app;
             app.SaveSettings();
             ::SetEnvironmentVariableW(L"APPDATA", oldLen ? old : NULL);
             return ReadFileBytes(p) != kOld;
         }},
    };
}

enum Kind { kMode, kReadOnlyMode, kReadOnlyAttribute, kHardLink, kSymlink, kDanglingSymlink };

struct Case {
    const char* what;
    Kind kind;
    int mode;  // of the file (the link's file for a link), before and after
};

const Case kCases[] = {
    {"private file", kMode, 0600},
    {"group-readable file", kMode, 0640},
    {"read-only file (0444)", kReadOnlyMode, 0444},
    {"read-only attribute", kReadOnlyAttribute, 0444},
    {"file with a second name", kHardLink, 0644},
    {"symbolic link to a private file", kSymlink, 0600},
    {"symbolic link to no file yet", kDanglingSymlink, -1},
};

// The names a case makes in folder, around the road's file.
struct Names {
    CString path, other, store, real;
};

Names Prepare(const Case& c, const CString& folder, LPCWSTR name)
{
    Names n;
    n.path = folder + L"\\" + name;
    n.other = folder + L"\\second-name";
    n.store = folder + L"\\store";
    n.real = n.store + L"\\real-" + name;
    if (c.kind == kSymlink || c.kind == kDanglingSymlink) {
        EXPECT_TRUE(::CreateDirectoryW(n.store, NULL));
        if (c.kind == kSymlink) {
            EXPECT_TRUE(WriteBytes(n.real, kOld));
            EXPECT_TRUE(SetUnixMode(n.real, c.mode));
        }
        EXPECT_TRUE(MakeSymlink(n.path, U8(L"store/real-" + CString(name)).c_str()));
        return n;
    }
    EXPECT_TRUE(WriteBytes(n.path, kOld));
    if (c.kind == kReadOnlyAttribute) {
        EXPECT_TRUE(::SetFileAttributesW(n.path, FILE_ATTRIBUTE_READONLY));
    } else {
        EXPECT_TRUE(SetUnixMode(n.path, c.mode));
    }
    if (c.kind == kHardLink) {
        EXPECT_TRUE(MakeHardLink(n.path, n.other));
    }
    return n;
}

void CleanUp(const Names& n)
{
    for (const CString& p : {n.path, n.other, n.real}) {
        SetUnixMode(p, 0644);
        UnixRemove(p);
    }
    UnixRemove(n.store);
}

// Every case on every road in one folder; reference: what the road writes over a plain file.
void ExpectEachSaveKeepsTheFile(const CString& folder)
{
    CTempDir work(L"save_keeps_src");
    const CString source = work.File(L"result.gif");
    ASSERT_TRUE(WriteBytes(source, TestBytes(30000, 21)));
    CxImage img;
    ASSERT_TRUE(img.Create(40, 30, 24));
    CxFrame frame = {&img, 5};
    for (const Road& road : Roads(source, &frame)) {
        SCOPED_TRACE(road.what);
        CTempDir plain(L"save_keeps_ref");
        const CString refPath = plain.File(road.name);
        ASSERT_TRUE(WriteBytes(refPath, kOld));
        ASSERT_TRUE(SaveBy(road, refPath).saved);
        const std::string overOld = ReadFileBytes(refPath);
        ASSERT_NE(kOld, overOld);
        // what it writes where no file was (the settings keep the old file's other lines)
        ::DeleteFileW(refPath);
        ASSERT_TRUE(SaveBy(road, refPath).saved);
        const std::string asNew = ReadFileBytes(refPath);
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.what);
            const Names n = Prepare(c, folder, road.name);
            const bool refused = c.kind == kReadOnlyMode || c.kind == kReadOnlyAttribute;
            const Outcome o = SaveBy(road, n.path);
            EXPECT_EQ(!refused, o.saved);
            EXPECT_EQ(refused && road.reports ? kDenied : "", o.message);
            const bool viaLink = c.kind == kSymlink || c.kind == kDanglingSymlink;
            const CString file = viaLink ? n.real : n.path;
            const std::string& fresh = c.kind == kDanglingSymlink ? asNew : overOld;
            EXPECT_TRUE(ReadFileBytes(file) == (refused ? kOld : fresh)) << U8(file);
            if (c.mode >= 0) {
                EXPECT_EQ(c.mode, UnixMode(file)) << std::oct << UnixMode(file);
            }
            if (refused) {
                EXPECT_TRUE(::GetFileAttributesW(file) & FILE_ATTRIBUTE_READONLY);
            }
            if (viaLink) {
                EXPECT_EQ(U8(L"store/real-" + CString(road.name)), SymlinkText(n.path));
            }
            if (c.kind == kHardLink) {
                EXPECT_EQ(2u, UnixLinkCount(n.path));
                EXPECT_EQ(UnixInode(n.path), UnixInode(n.other));
                EXPECT_TRUE(ReadFileBytes(n.other) == fresh);
            }
            // nothing left beside the file, nor beside the link's file
            std::set<std::string> names = {U8(road.name)};
            if (c.kind == kHardLink) names.insert("second-name");
            EXPECT_EQ(names, FilesIn(folder));
            if (viaLink) {
                EXPECT_EQ(std::set<std::string>{U8(L"real-" + CString(road.name))}, FilesIn(n.store));
            }
            CleanUp(n);
        }
    }
}

TEST(SaveKeepsTheFile, InATempFolder)
{
    CTempDir dir(L"save_keeps");
    ExpectEachSaveKeepsTheFile(dir.Path());
}

TEST(SaveKeepsTheFile, OnTheSmallDisk)
{
    const CString disk = SmallDisk(L"full");
    if (disk.IsEmpty()) GTEST_SKIP() << "no small disk could be mounted here";
    const CString folder = disk + L"\\keeps";
    ASSERT_TRUE(::CreateDirectoryW(folder, NULL));
    ExpectEachSaveKeepsTheFile(folder);
    ::RemoveDirectoryW(folder);
}

}  // namespace
