/*
 * Creates and removes a per-process scratch folder under the temp path, and reads files back for
 * tests. The constructor names the folder after the caller's name and the process id. The
 * destructor first moves the current directory out of the folder if it lies inside it, then
 * deletes the folder's whole tree recursively.
 */
#include "TempDir.h"
#include <shlwapi.h>

CTempDir::CTempDir(LPCWSTR name)
{
    WCHAR tmp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, tmp);
    // GetTempPathW ends with a backslash, so no separator is added. For example, the name "wb
    // copy" in process 42 gives "<temp>wb copy_42". The result of CreateDirectoryW is ignored, so
    // a folder that already exists is simply used.
    m_path.Format(L"%s%s_%u", tmp, name, (unsigned)::GetCurrentProcessId());
    ::CreateDirectoryW(m_path, NULL);
}

namespace {
// The folder with everything in it, subfolders too.
void RemoveTree(const CString& dir)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = ::FindFirstFileW(dir + L"\\*", &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            // Skipping "." and ".." keeps the recursion from walking back into the folder itself
            // or its parent.
            if (!lstrcmpW(fd.cFileName, L".") || !lstrcmpW(fd.cFileName, L"..")) continue;
            const CString path = dir + L"\\" + fd.cFileName;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                ::SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileW(path);
            }
        } while (::FindNextFileW(h, &fd));
        ::FindClose(h);
    }
    ::RemoveDirectoryW(dir);
}
}  // namespace

CTempDir::~CTempDir()
{
    // A file dialog may have made the folder (or one in it) the current one, which keeps it.
    WCHAR cur[MAX_PATH];
    const DWORD n = ::GetCurrentDirectoryW(MAX_PATH, cur);
    const int len = m_path.GetLength();
    // The comparison is case-insensitive on the folder's length, and the next character must be
    // the end or a backslash. This way a current folder named "x_42b" is not taken for "x_42".
    if (n > 0 && n < MAX_PATH && (int)n >= len && !::StrCmpNIW(cur, m_path, len) && (cur[len] == 0 || cur[len] == L'\\')) {
        WCHAR tmp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, tmp);
        ::SetCurrentDirectoryW(tmp);
    }
    // The tree is removed only after the current directory has been moved out of it.
    RemoveTree(m_path);
}

std::string ReadFileBytes(LPCWSTR path)
{
    std::string out;
    HANDLE h = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return out;
    // The file is read in 64 KiB chunks until ReadFile fails or reports zero bytes.
    char buf[65536];
    DWORD n = 0;
    while (::ReadFile(h, buf, sizeof(buf), &n, NULL) && n > 0) out.append(buf, n);
    ::CloseHandle(h);
    return out;
}

BOOL FileExists(LPCWSTR path) { return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }
