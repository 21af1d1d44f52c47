/*
 * Writes a memory block to a new or overwritten file; on failure, a file this call created is
 * removed and one that already existed is left empty.
 */
#include "OutputFile.h"

BOOL WriteNewFile(LPCWSTR pszPath, const void* pData, size_t nSize)
{
    if (!pszPath || !pszPath[0]) return FALSE;
    HANDLE h = ::CreateFileW(pszPath, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    const bool existed = ::GetLastError() == ERROR_ALREADY_EXISTS;
    const BYTE* data = (const BYTE*)pData;
    bool ok = true;
    while (ok && nSize > 0) {
        // WriteFile takes a DWORD count, so a 3 GiB block goes out as three 1 GiB calls; a short
        // write ends the loop.
        DWORD chunk = nSize > 0x40000000 ? 0x40000000 : (DWORD)nSize, done = 0;
        ok = ::WriteFile(h, data, chunk, &done, NULL) && done == chunk;
        data += done;
        nSize -= done;
    }
    if (!ok && existed) {
        // A name made beforehand to hold the result stays its maker's: emptied, not deleted.
        ::SetFilePointer(h, 0, NULL, FILE_BEGIN);
        ::SetEndOfFile(h);
    }
    if (!::CloseHandle(h)) ok = false;
    if (!ok && !existed) ::DeleteFileW(pszPath);
    return ok ? TRUE : FALSE;
}
