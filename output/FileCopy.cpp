#include "FileCopy.h"
#include "resource.h"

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

// Byte copy checking every read, write and close; a partial destination is removed.
bool CopyByHand(LPCWSTR src, LPCWSTR dst)
{
    CFile in, out;
    if (!in.Open(src, CFile::modeRead | CFile::shareDenyWrite | CFile::osSequentialScan)) return false;
    if (!out.Open(dst, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) return false;
    try {
        static BYTE buf[65536];
        for (UINT got; (got = in.Read(buf, sizeof(buf))) > 0;) out.Write(buf, got);
        out.Close();
        return true;
    } catch (CFileException* e) {
        e->Delete();
    }
    out.Abort();
    ::DeleteFileW(dst);
    return false;
}

}  // namespace

BOOL SaveFileCopy(LPCWSTR pszSrc, LPCWSTR pszDst)
{
    if (SameFile(pszSrc, pszDst)) return TRUE;  // already there, untouched
    if (::CopyFileW(pszSrc, pszDst, FALSE)) return TRUE;
    if (CopyByHand(pszSrc, pszDst)) return TRUE;
    AfxMessageBox(IDS_SAVE_DENIED, MB_OK);
    return FALSE;
}
