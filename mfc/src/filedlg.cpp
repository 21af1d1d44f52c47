/*
 * Wraps the common open/save dialog around one OPENFILENAMEW that the constructor fills and
 * DoModal hands to the system. The constructor allocates the file-name buffer the dialog writes
 * into. It trims the default extension to its bare form and turns the '|'-separated filter into
 * the NUL-separated list the dialog expects. After DoModal returns IDOK, the getters parse that
 * buffer. With multiple selection, the buffer holds the folder and then each name, NUL-separated
 * and ended by an empty string. GetStartPosition and GetNextPathName walk it using pointers into
 * the buffer as POSITION values.
 */
#include "afximpl.h"
#include "afxfiledlg.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                         LPCWSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL)
    : m_bOpenFileDialog(bOpenFileDialog), m_pszFile(NULL), m_nFileChars(0)
{
    m_pParentWnd = pParentWnd;
    ZeroMemory(&m_ofn, sizeof(m_ofn));
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
    // Multiple selection needs room for many names.
    m_nFileChars = (dwFlags & OFN_ALLOWMULTISELECT) ? 65536 : MAX_PATH;
    m_pszFile = new WCHAR[m_nFileChars];
    ZeroMemory(m_pszFile, m_nFileChars * sizeof(WCHAR));
    // The initial name is cut to fit the buffer. The buffer was zeroed first, so the tail after
    // the copy stays NUL-filled.
    if (lpszFileName) lstrcpynW(m_pszFile, lpszFileName, (int)m_nFileChars);
    m_ofn.lpstrFile = m_pszFile;
    m_ofn.nMaxFile = m_nFileChars;
    if (lpszDefExt) {
        // "*.webp" and ".webp" both mean the extension "webp"
        CString ext(lpszDefExt);
        ext.TrimLeft(L'*');
        ext.TrimLeft(L'.');
        m_strDefExt = ext;
        // lpstrDefExt points into m_strDefExt, so that member must keep its text for as long as
        // m_ofn is used.
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFilter) {
        m_strFilter = lpszFilter;
        // The list must end with an empty string. For example, "Images|*.png" becomes
        // "Images|*.png||", and after the next loop that is "Images\0*.png\0\0". A filter that
        // already ends in '|' gets its second NUL from the string's own terminator.
        if (m_strFilter.Right(1) != L"|") m_strFilter += L"||";
        // The '|' characters are overwritten in place, and m_ofn keeps this pointer into
        // m_strFilter.
        LPWSTR p = m_strFilter.GetBuffer(0);
        for (int i = 0; p[i]; i++)
            if (p[i] == '|') p[i] = 0;
        m_ofn.lpstrFilter = p;
    }
}

CFileDialog::~CFileDialog() { delete[] m_pszFile; }

INT_PTR CFileDialog::DoModal()
{
    HWND hOwner = AfxGetSafeOwner(m_pParentWnd);
    m_ofn.hwndOwner = hOwner;
    m_ofn.hInstance = AfxGetInstanceHandle();
    // Cancel and dialog failure both return zero, so both come back as IDCANCEL.
    BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    // A nonzero character after the first string's terminator means more strings follow, so the
    // first one is only the folder.
    if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_pszFile[lstrlenW(m_pszFile) + 1]) {
        // several names: the first string is the folder
        POSITION pos = GetStartPosition();
        return GetNextPathName(pos);
    }
    return CString(m_pszFile);
}

CString CFileDialog::GetFileName() const
{
    CString path = GetPathName();
    // With no backslash, ReverseFind gives -1, and Mid(0) returns the whole path.
    return path.Mid(path.ReverseFind('\\') + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // Only the last dot counts: "a.tar.gz" gives "gz", and a name without a dot gives an empty
    // string.
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // For "a.tar.gz" this gives "a.tar".
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const
{
    CString path = GetPathName();
    int slash = path.ReverseFind('\\');
    // For "C:\d\x.txt" this gives "C:\d". A path without a backslash gives an empty string.
    return slash < 0 ? CString() : path.Left(slash);
}

// The buffer start itself marks the first position. An empty buffer gives NULL, so there is
// nothing to walk.
POSITION CFileDialog::GetStartPosition() const { return m_pszFile[0] ? (POSITION)m_pszFile : NULL; }

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    LPCWSTR p = (LPCWSTR)pos;
    int first = lstrlenW(m_pszFile);
    // A single selected file leaves no second string, so the whole buffer is one full path and the
    // walk ends at once.
    if (!m_pszFile[first + 1] || !(m_ofn.Flags & OFN_ALLOWMULTISELECT)) {
        pos = NULL;  // one name: the whole string is the path
        return CString(m_pszFile);
    }
    // On the first call pos is the buffer start, so it is moved past the folder to the first name.
    if (p == m_pszFile) p = m_pszFile + first + 1;
    CString path(m_pszFile);
    // A folder such as "C:\" already ends in a backslash. For "C:\d\0a.txt\0b.txt\0\0", the first
    // call returns "C:\d\a.txt" and the second returns "C:\d\b.txt".
    if (path.Right(1) != L"\\") path += L"\\";
    path += p;
    LPCWSTR next = p + lstrlenW(p) + 1;
    // The empty string after the last name ends the walk by setting pos to NULL.
    pos = *next ? (POSITION)next : NULL;
    return path;
}
