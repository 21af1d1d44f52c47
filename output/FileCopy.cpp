#include "FileCopy.h"
#include "SaveTarget.h"
#include "resource.h"
#include <vector>

BOOL(WINAPI* g_pfnWriteFileBytes)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) = ::WriteFile;
BOOL(WINAPI* g_pfnFlushFileBytes)(HANDLE) = ::FlushFileBuffers;

namespace {

// The same file under two names (a save onto the result itself).
bool SameFile(LPCWSTR a, LPCWSTR b)
{
    WCHAR fa[MAX_PATH], fb[MAX_PATH];
    if (!::GetFullPathNameW(a, MAX_PATH, fa, NULL) || !::GetFullPathNameW(b, MAX_PATH, fb, NULL)) return false;
    if (lstrcmpiW(fa, fb) == 0) return true;
    HANDLE ha = ::CreateFileW(a, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING, 0, NULL);
    HANDLE hb = ::CreateFileW(b, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING, 0, NULL);
    bool same = false;
    BY_HANDLE_FILE_INFORMATION ia, ib;
    if (ha != INVALID_HANDLE_VALUE && hb != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(ha, &ia) &&
        ::GetFileInformationByHandle(hb, &ib))
        same = ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
               ia.nFileIndexLow == ib.nFileIndexLow;
    if (ha != INVALID_HANDLE_VALUE) ::CloseHandle(ha);
    if (hb != INVALID_HANDLE_VALUE) ::CloseHandle(hb);
    return same;
}

DWORD LastError()
{
    DWORD e = ::GetLastError();
    return e ? e : ERROR_GEN_FAILURE;
}

// The folder part of a path as a full path ending in a separator (a bare name: the current
// folder). FALSE, with err set, for a path that names no file.
BOOL FolderOf(LPCWSTR path, CString& folder, DWORD& err)
{
    LPWSTR name = NULL;
    DWORD n = ::GetFullPathNameW(path, 0, NULL, NULL);
    std::vector<WCHAR> full(n ? n : 1);
    if (n) n = ::GetFullPathNameW(path, (DWORD)full.size(), full.data(), &name);
    if (!n || n >= full.size()) {
        err = LastError();
        return FALSE;
    }
    if (!name || !*name) {  // a folder ("C:\x\"), not a file
        err = ERROR_INVALID_NAME;
        return FALSE;
    }
    *name = 0;
    folder = full.data();
    return TRUE;
}

// A new file of our own beside pszDst, made here (not by GetTempFileNameW, which under Wine
// reports success where the folder refuses the file).
HANDLE CreateFileBeside(LPCWSTR pszDst, CString& temp, DWORD& err)
{
    CString folder;
    if (!FolderOf(pszDst, folder, err)) return INVALID_HANDLE_VALUE;
    const DWORD seed = ::GetTickCount() ^ (::GetCurrentProcessId() << 8);
    for (DWORD i = 0; i < 64; i++) {
        WCHAR name[16];
        wsprintfW(name, L"~mir%04X.tmp", (seed + i * 7919) & 0xFFFF);
        temp = folder + name;
        HANDLE h = ::CreateFileW(temp, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        if (h != INVALID_HANDLE_VALUE) return h;
        err = LastError();
        if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) break;
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace

DWORD WriteAllBytes(HANDLE hFile, const void* pData, DWORD nSize)
{
    const BYTE* p = (const BYTE*)pData;
    while (nSize > 0) {
        DWORD done = 0;
        if (!g_pfnWriteFileBytes(hFile, p, nSize, &done, NULL)) return LastError();
        if (done == 0) return ERROR_DISK_FULL;  // nothing taken and no error: no room
        p += done;
        nSize -= done;
    }
    return 0;
}

namespace {

// Copies the rest of in to out, through a buffer of its own (two saves may run at once).
DWORD CopyRest(HANDLE in, HANDLE out)
{
    std::vector<BYTE> buf(65536);
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(in, buf.data(), (DWORD)buf.size(), &got, NULL)) return LastError();
        if (got == 0) return 0;
        if (DWORD e = WriteAllBytes(out, buf.data(), got)) return e;
    }
}

// Copies the whole new file over the old one's bytes, keeping the old file itself (its other
// names); room for it is reserved first, so a full disk leaves the old bytes as they were.
// touched: the old bytes were being overwritten when it failed.
DWORD CopyIntoOldFile(const CString& temp, const CSaveTarget& target, bool& touched)
{
    touched = false;
    HANDLE in = ::CreateFileW(temp, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (in == INVALID_HANDLE_VALUE) return LastError();
    LARGE_INTEGER size;
    DWORD err = ::GetFileSizeEx(in, &size) ? target.Reserve((ULONGLONG)size.QuadPart) : LastError();
    HANDLE out = INVALID_HANDLE_VALUE;
    if (!err) {
        out = ::CreateFileW(target.Path(), GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
        if (out == INVALID_HANDLE_VALUE) err = LastError();
    }
    touched = !err;
    if (!err) err = CopyRest(in, out);
    if (!err && !::SetEndOfFile(out)) err = LastError();
    if (!err && !g_pfnFlushFileBytes(out)) err = LastError();
    if (out != INVALID_HANDLE_VALUE) ::CloseHandle(out);
    ::CloseHandle(in);
    return err;
}

}  // namespace

DWORD WriteFileInPlace(LPCWSTR pszDst, const std::function<DWORD(HANDLE hFile)>& fill)
{
    // A link is written through to its file; a file that is read-only is not replaced.
    const CSaveTarget target(pszDst);
    if (DWORD refused = target.Refusal()) return refused;
    // The new file lies beside the old one, so that putting it in place is a rename on one
    // volume. (Wine's ReplaceFileW moves the old file aside and deletes it before the new one
    // takes its name; MoveFileExW is a single rename there.)
    CString temp;
    DWORD err = 0;
    HANDLE h = CreateFileBeside(target.Path(), temp, err);
    if (h == INVALID_HANDLE_VALUE) return err;
    target.KeepOn(temp);  // before the content: a private file is never readable by others
    err = fill(h);
    // Written out before the rename: a late failure (full disk, quota, a share gone) shows
    // here, since CloseHandle does not report it.
    if (!err && !g_pfnFlushFileBytes(h)) err = LastError();
    if (!::CloseHandle(h) && !err) err = LastError();
    // A file with other names is written in place once the whole new file exists, so that
    // every name sees the new bytes. Should that fail after it began, the new file takes this
    // name as any other file's save does, so that this name at least holds all of it.
    bool touched = false;
    if (!err && target.HasOtherNames()) {
        err = CopyIntoOldFile(temp, target, touched);
        if (!err || !touched) {
            ::DeleteFileW(temp);
            return err;
        }
        err = 0;
    }
    if (!err && !::MoveFileExW(temp, target.Path(), MOVEFILE_REPLACE_EXISTING)) err = LastError();
    if (err) ::DeleteFileW(temp);
    return err;
}

DWORD WriteBytesInPlace(LPCWSTR pszDst, const void* pData, DWORD nSize)
{
    return WriteFileInPlace(pszDst, [&](HANDLE h) { return WriteAllBytes(h, pData, nSize); });
}

void ReportSaveError(DWORD nError)
{
    switch (nError) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        AfxMessageBox(IDS_SAVE_DISK_FULL, MB_OK | MB_ICONEXCLAMATION);
        return;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        AfxMessageBox(IDS_SAVE_DENIED, MB_OK);
        return;
    }
    WCHAR text[256] = {0};
    ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, nError, 0, text, 256, NULL);
    int n = lstrlenW(text);
    while (n > 0 && (text[n - 1] == L'\r' || text[n - 1] == L'\n' || text[n - 1] == L' ' || text[n - 1] == L'.'))
        text[--n] = 0;
    CString msg;
    msg.Format(IDS_SAVE_FAILED, text, (UINT)nError);
    AfxMessageBox(msg, MB_OK | MB_ICONEXCLAMATION);
}

BOOL SaveFileCopy(LPCWSTR pszSrc, LPCWSTR pszDst)
{
    if (SameFile(pszSrc, pszDst)) return TRUE;  // already there, untouched
    HANDLE in = ::CreateFileW(pszSrc, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    DWORD err = in == INVALID_HANDLE_VALUE ? LastError() : 0;
    if (!err)
        err = WriteFileInPlace(pszDst, [in](HANDLE out) { return CopyRest(in, out); });
    if (in != INVALID_HANDLE_VALUE) ::CloseHandle(in);
    if (!err) return TRUE;
    ReportSaveError(err);
    return FALSE;
}
