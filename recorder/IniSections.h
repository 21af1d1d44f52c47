// Writing whole sections of an INI file in one go, the rest of the file kept as it is.
#pragma once
#include <afxwin.h>

struct CIniKey {
    LPCWSTR name;
    CString value;
};

struct CIniSection {
    LPCWSTR name;
    const CIniKey* keys;
    int count;
};

// Puts the keys into the file and writes it once, through a new file that replaces the old one
// when complete. In the first section of each name (as the profile functions find it), a key that
// is there gets its new value on its line and the others are added after its last line; a section
// not there is added at the end. Every other line (other sections, comments, keys not given) stays
// as it was. The file keeps its encoding; a new file, or an ANSI one that cannot hold a value, is
// written as UTF-16 with its byte-order mark. Line breaks in values become blanks.
// 0 or the system error code.
DWORD WriteIniSections(LPCWSTR pszPath, const CIniSection* pSections, int nSections);
