/*
 * Each function turns the Win32 path into a Unix path with UnixPathOf and makes the POSIX call on
 * it, reporting failure as -1, 0, false or an empty string. Mode, inode and link count follow
 * symbolic links; UnixRemove and SymlinkText look at the name itself.
 */
#include "UnixFile.h"
#include "SaveTarget.h"
#include "native_begin.h"
#include <sys/stat.h>
#include <unistd.h>
#include "native_end.h"

namespace {
// An empty Unix path counts as failure without a call; follow chooses stat over lstat.
bool StatOf(LPCWSTR path, struct stat& st, bool follow = true)
{
    const std::string u = UnixPathOf(path);
    return !u.empty() && (follow ? stat(u.c_str(), &st) : lstat(u.c_str(), &st)) == 0;
}
}  // namespace

int UnixMode(LPCWSTR path)
{
    struct stat st;
    // 07777 keeps the permission bits with setuid, setgid and sticky, dropping the file type bits.
    return StatOf(path, st) ? (int)(st.st_mode & 07777) : -1;
}

bool SetUnixMode(LPCWSTR path, int mode) { return chmod(UnixPathOf(path).c_str(), (mode_t)mode) == 0; }

bool MakeSymlink(LPCWSTR linkPath, const char* to) { return symlink(to, UnixPathOf(linkPath).c_str()) == 0; }

std::string SymlinkText(LPCWSTR path)
{
    char buf[4096];
    const ssize_t n = readlink(UnixPathOf(path).c_str(), buf, sizeof(buf));
    // readlink adds no terminating null, so exactly n bytes are copied; -1 or 0 gives an empty
    // string.
    return n > 0 ? std::string(buf, (size_t)n) : std::string();
}

bool MakeHardLink(LPCWSTR path, LPCWSTR otherName) { return link(UnixPathOf(path).c_str(), UnixPathOf(otherName).c_str()) == 0; }

unsigned long long UnixInode(LPCWSTR path)
{
    struct stat st;
    return StatOf(path, st) ? (unsigned long long)st.st_ino : 0;
}

unsigned long UnixLinkCount(LPCWSTR path)
{
    struct stat st;
    return StatOf(path, st) ? (unsigned long)st.st_nlink : 0;
}

void UnixRemove(LPCWSTR path)
{
    const std::string u = UnixPathOf(path);
    struct stat st;
    // lstat, so a link to a folder is unlinked as a link; rmdir fails on a folder that is not
    // empty.
    if (lstat(u.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) rmdir(u.c_str());
    else unlink(u.c_str());
}
