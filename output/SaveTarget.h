// The file a save over a path lands in, and what that file is that the new one must keep:
// where a symbolic link leads, its attributes, permissions and owner, its other names.
#pragma once
#include <afxwin.h>
#include <string>

// The Unix path of a Windows path (Z:\ is /); empty when it has none.
std::string UnixPathOf(LPCWSTR path);

class CSaveTarget {
public:
    // Looks at pszPath: a symbolic link (a chain of them too) is followed to the file it names,
    // also when that file does not exist yet.
    explicit CSaveTarget(LPCWSTR pszPath);

    // The file to write: the path itself, or where its link leads.
    const CString& Path() const { return m_path; }
    BOOL Exists() const { return m_bExists; }
    // 0, or the reason an existing file may not be replaced (read-only, or not ours to write).
    DWORD Refusal() const;
    // The file has other names (hard links): it must be written in place to keep them.
    BOOL HasOtherNames() const { return m_bExists && m_nLinks > 1; }
    // Gives the new file at pszNew the old one's attributes, permissions and owner, as far as
    // the system lets us; nothing when there was no old file.
    void KeepOn(LPCWSTR pszNew) const;
    // Reserves room on the disk for nSize bytes of the old file without changing it: 0, or
    // the error when the disk has no room (where the system cannot reserve, 0).
    DWORD Reserve(ULONGLONG nSize) const;

private:
    CString m_path;
    BOOL m_bExists;
    DWORD m_nAttributes;
    unsigned m_nMode, m_nUid, m_nGid;
    unsigned long m_nLinks;
    BOOL m_bWritable;
};
