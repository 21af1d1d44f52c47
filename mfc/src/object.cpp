/*
 * Runtime class checks, exception message text and the helpers that throw exceptions.
 * CRuntimeClass::IsDerivedFrom walks base classes through function pointers, with CObject as the
 * root. CFileException maps Win32 error codes to its cause values and formats messages from the
 * system text where possible. Every throw helper throws a heap pointer, so whoever catches it owns
 * the object.
 */
#include "afximpl.h"
#include <stdio.h>
#include <stdlib.h>

void AfxAssertFailed(const char* file, int line)
{
    fprintf(stderr, "assertion failed: %s:%d\n", file, line);
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBase) const
{
    // The class itself counts as derived from itself. The walk ends at a class with no base
    // function or where that function returns NULL.
    for (const CRuntimeClass* p = this; p; p = p->m_pfnGetBaseClass ? p->m_pfnGetBaseClass() : NULL)
        if (p == pBase) return TRUE;
    return FALSE;
}

CRuntimeClass* CObject::GetThisClass()
{
    // The root class has no base, which ends every IsDerivedFrom walk.
    static CRuntimeClass rc = {"CObject", (int)sizeof(CObject), NULL, NULL};
    return &rc;
}
CRuntimeClass* CObject::GetRuntimeClass() const { return CObject::GetThisClass(); }

BOOL CException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT) const
{
    if (lpszError && nMaxError) lstrcpynW(lpszError, L"An unknown error occurred.", nMaxError);
    return TRUE;
}

int CException::ReportError(UINT nType, UINT nMessageID)
{
    WCHAR buf[512];
    // A message resource ID takes precedence over the exception's own text.
    if (nMessageID) {
        CString s;
        s.LoadString(nMessageID);
        return AfxMessageBox(s, nType);
    }
    GetErrorMessage(buf, _countof(buf));
    return AfxMessageBox(buf, nType);
}

int CFileException::OsErrorToException(LONG err)
{
    // Any Win32 code not listed maps to genericException.
    switch (err) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND: case ERROR_INVALID_NAME: case ERROR_BAD_PATHNAME: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED: case ERROR_WRITE_PROTECT: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_CANNOT_MAKE: return directoryFull;
    case ERROR_SEEK: case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
    }
}

void CFileException::ThrowOsError(LONG lOsError, LPCWSTR lpszFileName)
{
    // Zero means no error, so nothing is thrown.
    if (lOsError != 0) AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT) const
{
    if (!lpszError || !nMaxError) return FALSE;
    LPWSTR msg = NULL;
    // System text is looked up only for positive codes. FormatMessageW allocates the buffer with
    // LocalAlloc, which is why it is freed with LocalFree.
    if (m_lOsError > 0 &&
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       NULL, (DWORD)m_lOsError, 0, (LPWSTR)&msg, 0, NULL) && msg) {
        CString s;
        s.Format(L"%s: %s", (LPCWSTR)m_strFileName, msg);
        LocalFree(msg);
        // The message is truncated to nMaxError characters, including the terminator.
        lstrcpynW(lpszError, s, nMaxError);
    } else {
        CString s;
        // Without system text, the message falls back to the numeric cause.
        s.Format(L"%s: file error %d", (LPCWSTR)m_strFileName, m_cause);
        lstrcpynW(lpszError, s, nMaxError);
    }
    return TRUE;
}

void AfxThrowMemoryException() { throw new CMemoryException; }
void AfxThrowFileException(int cause, LONG lOsError, LPCWSTR lpszFileName) { throw new CFileException(cause, lOsError, lpszFileName); }
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AfxThrowResourceException() { throw new CResourceException; }
void AfxThrowUserException() { throw new CUserException; }
