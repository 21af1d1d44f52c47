/*
 * Helpers for the save tests: writing a whole byte string to a file, listing the file names of a
 * folder, and finding a mounted small disk by name.
 */
#include "SaveFiles.h"
#include "win_gtest.h"

bool WriteBytes(LPCWSTR path, const std::string& bytes)
{
    HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    // Succeeds only when WriteFile succeeds and every byte was written; the handle is closed
    // either way.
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
        // Folders, the . and .. entries among them, are left out.
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.insert(U8(fd.cFileName));
    } while (::FindNextFileW(h, &fd));
    ::FindClose(h);
    return names;
}

CString SmallDisk(LPCWSTR name)
{
    char folder[512];
    // 0 means unset and a value at or above the buffer size means too long; both give an empty
    // result.
    DWORD n = ::GetEnvironmentVariableA("MIRELANT_SMALL_DISKS", folder, sizeof(folder));
    if (n == 0 || n >= sizeof(folder)) return CString();
    // The variable's path follows Z: and slashes become backslashes: a value /mnt/x with name full
    // gives Z:\mnt\x\full.
    CString path = L"Z:" + CString(folder) + L"/" + name;
    path.Replace(L'/', L'\\');
    DWORD attr = ::GetFileAttributesW(path);
    if (attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_DIRECTORY)) return CString();
    // a folder left behind on a large disk is no small disk
    ULARGE_INTEGER avail, total;
    // 4u << 20 is 4 MB; a disk with a larger total does not count as a small disk.
    return ::GetDiskFreeSpaceExW(path + L"\\", &avail, &total, NULL) && total.QuadPart <= 4u << 20 ? path : CString();
}

