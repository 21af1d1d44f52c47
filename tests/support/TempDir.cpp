#include "TempDir.h"

CTempDir::CTempDir(LPCWSTR name)
{
    WCHAR tmp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, tmp);
    m_path.Format(L"%s%s_%u", tmp, name, (unsigned)::GetCurrentProcessId());
    ::CreateDirectoryW(m_path, NULL);
}

CTempDir::~CTempDir()
{
    WIN32_FIND_DATAW fd;
    HANDLE h = ::FindFirstFileW(m_path + L"\\*", &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ::DeleteFileW(File(fd.cFileName));
        } while (::FindNextFileW(h, &fd));
        ::FindClose(h);
    }
    ::RemoveDirectoryW(m_path);
}

std::string ReadFileBytes(LPCWSTR path)
{
    std::string out;
    HANDLE h = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return out;
    char buf[65536];
    DWORD n = 0;
    while (::ReadFile(h, buf, sizeof(buf), &n, NULL) && n > 0) out.append(buf, n);
    ::CloseHandle(h);
    return out;
}

BOOL FileExists(LPCWSTR path) { return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }
