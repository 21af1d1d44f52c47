/*
 * Wraps a Win32 file handle. Open turns the framework's mode, share and create flags into
 * CreateFileW arguments, and the read, write, seek, length and flush members forward to the
 * matching Win32 calls, throwing a file exception with the stored name when a call fails. m_hFile
 * holds INVALID_HANDLE_VALUE when no file is open. m_bCloseOnDelete is set only by a successful
 * Open, so a handle passed to the constructor is never closed by the destructor. Close throws if
 * closing fails, while Abort and the destructor close without reporting errors.
 */
#include "afximpl.h"

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE) {}
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}
CFile::CFile(LPCWSTR lpszFileName, UINT nOpenFlags) : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE)
{
    CFileException e;
    // This constructor reports failure by throwing, built from what Open stored in e.
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}
CFile::~CFile()
{
    if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete) Abort();
}

BOOL CFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Reopening closes the current handle first, and that Close can throw.
    if (m_hFile != INVALID_HANDLE_VALUE) Close();
    m_strFileName = lpszFileName;
    DWORD access = 0;
    // The low two bits select the access; the value 3 falls back to read.
    switch (nOpenFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default: access = GENERIC_READ; break;
    }
    DWORD share = 0;
    // Bits 0x70 select sharing; shareCompat and shareExclusive both allow no sharing, and any
    // value not listed also leaves share at 0.
    switch (nOpenFlags & 0x70) {
    case shareCompat: case shareExclusive: share = 0; break;
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    }
    DWORD create = OPEN_EXISTING;
    // modeCreate on its own truncates an existing file (CREATE_ALWAYS); with modeNoTruncate,
    // existing content is kept (OPEN_ALWAYS).
    if (nOpenFlags & modeCreate) create = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    DWORD attrs = FILE_ATTRIBUTE_NORMAL;
    if (nOpenFlags & osRandomAccess) attrs |= FILE_FLAG_RANDOM_ACCESS;
    if (nOpenFlags & osSequentialScan) attrs |= FILE_FLAG_SEQUENTIAL_SCAN;
    if (nOpenFlags & osWriteThrough) attrs |= FILE_FLAG_WRITE_THROUGH;
    HANDLE h = ::CreateFileW(lpszFileName, access, share, NULL, create, attrs, NULL);
    if (h == INVALID_HANDLE_VALUE) {
        // pError is optional; when supplied it receives the OS error, the mapped cause and the
        // file name.
        if (pError) {
            LONG err = (LONG)::GetLastError();
            pError->m_lOsError = err;
            pError->m_cause = CFileException::OsErrorToException(err);
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    // A zero count returns right away without calling ReadFile.
    if (nCount == 0) return 0;
    DWORD done = 0;
    if (!::ReadFile(m_hFile, lpBuf, nCount, &done, NULL))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    // done can be less than nCount near the end of the file, and is 0 at the end.
    return done;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0) return;
    DWORD done = 0;
    if (!::WriteFile(m_hFile, lpBuf, nCount, &done, NULL))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    // A write that reports success but writes fewer bytes than asked is treated as a full disk.
    if (done < nCount) AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LARGE_INTEGER li, out;
    li.QuadPart = lOff;
    // Any nFrom other than begin or current seeks from the end.
    DWORD method = nFrom == begin ? FILE_BEGIN : nFrom == current ? FILE_CURRENT : FILE_END;
    if (!::SetFilePointerEx(m_hFile, li, &out, method))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return (ULONGLONG)out.QuadPart;
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER li;
    if (!::GetFileSizeEx(m_hFile, &li))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return (ULONGLONG)li.QuadPart;
}

void CFile::SetLength(ULONGLONG n)
{
    // The file ends at position n, and the file pointer is left at n afterwards.
    Seek((LONGLONG)n, begin);
    if (!::SetEndOfFile(m_hFile))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER zero, out;
    zero.QuadPart = 0;
    // Moving by zero from the current position reads the position without changing it.
    if (!::SetFilePointerEx(m_hFile, zero, &out, FILE_CURRENT))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return (ULONGLONG)out.QuadPart;
}

void CFile::Flush()
{
    // With no file open, this does nothing.
    if (m_hFile != INVALID_HANDLE_VALUE && !::FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

void CFile::Close()
{
    BOOL ok = TRUE;
    if (m_hFile != INVALID_HANDLE_VALUE) ok = ::CloseHandle(m_hFile);
    // The handle is cleared before any throw, so the object never keeps a closed handle and the
    // destructor won't close it again.
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    if (!ok) CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

void CFile::Abort()
{
    // Close errors are ignored, so the destructor, which calls Abort, never throws.
    if (m_hFile != INVALID_HANDLE_VALUE) ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
}

void CFile::Remove(LPCWSTR lpszFileName)
{
    if (!::DeleteFileW(lpszFileName))
        CFileException::ThrowOsError((LONG)::GetLastError(), lpszFileName);
}

void CFile::Rename(LPCWSTR lpszOldName, LPCWSTR lpszNewName)
{
    if (!::MoveFileW(lpszOldName, lpszNewName))
        CFileException::ThrowOsError((LONG)::GetLastError(), lpszOldName);
}
