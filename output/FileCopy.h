// Writing a file in place of another one without ever leaving a damaged or missing file.
#pragma once
#include <afxwin.h>
#include <functional>

// Writes pszDst through a new file in its folder (for a bare name the current folder) that
// takes the old one's place only once it is complete and written out (one rename): on failure
// the old file is as it was and the new one is removed. A path that names no file is refused.
// fill writes the content into the open handle and returns 0 or a system error code.
// Returns 0 or the system error code of the step that failed.
DWORD WriteFileInPlace(LPCWSTR pszDst, const std::function<DWORD(HANDLE hFile)>& fill);
// The same with the bytes given.
DWORD WriteBytesInPlace(LPCWSTR pszDst, const void* pData, DWORD nSize);
// Writes every byte to the handle through the write seam below; 0 or the error code.
DWORD WriteAllBytes(HANDLE hFile, const void* pData, DWORD nSize);
// How the bytes reach the file; tests replace it to make a write fail part way.
extern BOOL(WINAPI* g_pfnWriteFileBytes)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
// How the new file is written out to its disk before it takes the old one's place; tests
// replace it to make that last step fail.
extern BOOL(WINAPI* g_pfnFlushFileBytes)(HANDLE);

// The message for a failed save, named after its cause: a full disk, a refused access, or any
// other error with its code and the system's text.
void ReportSaveError(DWORD nError);

// Saves a copy of src as dst (a copy onto the file itself changes nothing). After a failure the
// message names the cause and FALSE is returned.
BOOL SaveFileCopy(LPCWSTR pszSrc, LPCWSTR pszDst);
