/*
 * Builds paths to fixture files and to a scratch folder for each run, and reads or writes whole
 * files through Win32 handles. FixturePath and FixtureDirForUrl both put drive Z: in front of
 * CEF_FIXTURES. FixturePath returns a wide path with backslashes for the file APIs, and
 * FixtureDirForUrl keeps forward slashes for building file URLs. ScratchDir creates its folder in
 * the constructor and empties and removes it in the destructor, so any file made through Path must
 * be closed before the object goes out of scope.
 */
#include "cef_test_files.h"

void FixturePath(const char* name, WCHAR* out, int size)
{
    char buf[1024];
    // The name is formatted into a narrow buffer and converted as UTF-8, so a non-ASCII fixture
    // name reaches out intact; size counts WCHARs.
    wsprintfA(buf, "Z:%s/%s", CEF_FIXTURES, name);
    MultiByteToWideChar(CP_UTF8, 0, buf, -1, out, size);
    // Separators become backslashes only after the conversion, so the result suits CreateFileW and
    // CopyFileW.
    for (WCHAR* p = out; *p; ++p)
        if (*p == L'/') *p = L'\\';
}

std::string FixtureDirForUrl()
{
    return std::string("Z:") + CEF_FIXTURES;
}

std::vector<BYTE> ReadBytes(LPCWSTR path)
{
    std::vector<BYTE> data;
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return data;
    // The high word of the size is ignored. An empty file gives an empty vector, and no read is
    // attempted.
    DWORD size = GetFileSize(h, NULL), got = 0;
    data.resize(size);
    // A failed or short read clears the vector, so a caller sees the same empty result for a
    // missing, empty or unreadable file.
    if (size && (!ReadFile(h, data.data(), size, &got, NULL) || got != size)) data.clear();
    CloseHandle(h);
    return data;
}

bool WriteBytes(LPCWSTR path, const void* data, size_t size)
{
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    // A zero size counts as success without calling WriteFile, which leaves the empty file
    // CREATE_ALWAYS made.
    bool ok = size == 0 || (WriteFile(h, data, (DWORD)size, &put, NULL) && put == size);
    CloseHandle(h);
    return ok;
}

ScratchDir::ScratchDir()
{
    WCHAR temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id and tick count make the name differ between runs, for example
    // cef_test_1234_567890; the temp path already ends in a backslash.
    wsprintfW(m_dir, L"%scef_test_%u_%u", temp, GetCurrentProcessId(), GetTickCount());
    CreateDirectoryW(m_dir, NULL);
}

ScratchDir::~ScratchDir()
{
    WCHAR pattern[MAX_PATH];
    wsprintfW(pattern, L"%s\\*", m_dir);
    WIN32_FIND_DATAW fd;
    HANDLE f = FindFirstFileW(pattern, &fd);
    if (f != INVALID_HANDLE_VALUE) {
        do {
            // Subfolders are removed without walking into them, and the "." and ".." entries are
            // skipped.
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (lstrcmpW(fd.cFileName, L".") && lstrcmpW(fd.cFileName, L"..")) {
                    WCHAR sub[MAX_PATH];
                    Path(fd.cFileName, sub, MAX_PATH);
                    RemoveDirectoryW(sub);
                }
                continue;
            }
            WCHAR file[MAX_PATH];
            Path(fd.cFileName, file, MAX_PATH);
            DeleteFileW(file);
        } while (FindNextFileW(f, &fd));
        FindClose(f);
    }
    // The folder itself can only go once the loop has deleted what it holds.
    RemoveDirectoryW(m_dir);
}

void ScratchDir::Path(LPCWSTR name, WCHAR* out, int size) const
{
    lstrcpynW(out, m_dir, size);
    int n = lstrlenW(out);
    // If m_dir already fills the buffer, the name is dropped and out holds only the folder;
    // lstrcpynW always ends the copy with a zero within size.
    if (n + 1 < size) {
        out[n] = L'\\';
        lstrcpynW(out + n + 1, name, size - n - 1);
    }
}
