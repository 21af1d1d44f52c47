#include "SaveTarget.h"
#include <string>
#include "native_begin.h"
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include "native_end.h"

// Win32 has no way to see where a link leads nor the permission bits: the file's Unix path
// is looked at with the system's own calls.
std::string UnixPathOf(LPCWSTR path)
{
    char* u = wine_get_unix_file_name(path);
    std::string r = u ? u : "";
    if (u) ::HeapFree(::GetProcessHeap(), 0, u);
    return r;
}

namespace {

// The file a chain of symbolic links ends at (also a missing one), its folder made canonical.
std::string FollowLinks(std::string p)
{
    for (int hops = 0; hops < 40; hops++) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        char to[PATH_MAX];
        const ssize_t n = readlink(p.c_str(), to, sizeof(to) - 1);
        if (n <= 0) break;
        to[n] = 0;
        p = to[0] == '/' ? std::string(to) : p.substr(0, p.rfind('/') + 1) + to;
    }
    const size_t slash = p.rfind('/');
    if (slash == std::string::npos || slash == 0) return p;
    char* folder = realpath(p.substr(0, slash).c_str(), NULL);
    if (!folder) return p;
    std::string r = std::string(folder) + p.substr(slash);
    free(folder);
    return r;
}

}  // namespace

CSaveTarget::CSaveTarget(LPCWSTR pszPath)
    : m_path(pszPath), m_bExists(FALSE), m_nAttributes(0), m_nMode(0), m_nUid(0), m_nGid(0), m_nLinks(0),
      m_bWritable(TRUE)
{
    std::string u = UnixPathOf(pszPath);
    if (u.empty()) return;
    struct stat st;
    if (lstat(u.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        u = FollowLinks(u);
        if (WCHAR* dos = wine_get_dos_file_name(u.c_str())) {
            m_path = dos;
            ::HeapFree(::GetProcessHeap(), 0, dos);
        }
    }
    if (stat(u.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    m_bExists = TRUE;
    m_nAttributes = ::GetFileAttributesW(m_path);
    if (m_nAttributes == INVALID_FILE_ATTRIBUTES) m_nAttributes = 0;
    m_nMode = st.st_mode & 07777;
    m_nUid = st.st_uid;
    m_nGid = st.st_gid;
    m_nLinks = (unsigned long)st.st_nlink;
    m_bWritable = access(u.c_str(), W_OK) == 0;
}

DWORD CSaveTarget::Refusal() const
{
    if (!m_bExists) return 0;
    return (m_nAttributes & FILE_ATTRIBUTE_READONLY) || !m_bWritable ? ERROR_ACCESS_DENIED : 0;
}

void CSaveTarget::KeepOn(LPCWSTR pszNew) const
{
    if (!m_bExists) return;
    // Wine keeps these two beside the file; setting them also sets write bits, so first.
    const DWORD kept = m_nAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    if (kept) ::SetFileAttributesW(pszNew, kept);
    const std::string u = UnixPathOf(pszNew);
    if (u.empty()) return;
    // Another's file keeps its owner where we may give it (as root); its group where we may.
    if (chown(u.c_str(), m_nUid, m_nGid) != 0) chown(u.c_str(), (uid_t)-1, m_nGid);
    chmod(u.c_str(), m_nMode);
}

DWORD CSaveTarget::Reserve(ULONGLONG nSize) const
{
    const std::string u = UnixPathOf(m_path);
    const int fd = u.empty() ? -1 : open(u.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    DWORD err = 0;
    if (nSize && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, (off_t)nSize) != 0)
        err = errno == ENOSPC || errno == EDQUOT ? ERROR_DISK_FULL : 0;
    close(fd);
    return err;
}
