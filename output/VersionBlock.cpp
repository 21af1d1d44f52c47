/*
 * CVersionBlock keeps a copy of a file's version resource in m_data and answers lookups against
 * that copy. Load and LoadModule fill it, and any failure leaves it empty. FixedInfo,
 * FirstTranslation and String all go through Query, which fails on an empty block, so after a
 * failed load each of them reports the value as missing.
 */
#include "VersionBlock.h"

BOOL CVersionBlock::Load(LPCWSTR path)
{
    m_data.clear();
    DWORD handle = 0;
    // A NULL path counts as a file without a version resource.
    DWORD size = path ? ::GetFileVersionInfoSizeW(path, &handle) : 0;
    if (size == 0) return FALSE;
    m_data.resize(size);
    if (!::GetFileVersionInfoW(path, 0, size, m_data.data())) {
        m_data.clear();
        return FALSE;
    }
    return TRUE;
}

BOOL CVersionBlock::LoadModule(HMODULE hModule)
{
    WCHAR path[MAX_PATH * 4];
    DWORD n = ::GetModuleFileNameW(hModule, path, ARRAYSIZE(path));
    // A result equal to the buffer size means the path was cut short; it is refused rather than
    // loading the version of some other file.
    if (n == 0 || n >= ARRAYSIZE(path)) {
        m_data.clear();
        return FALSE;
    }
    return Load(path);
}

BOOL CVersionBlock::Query(LPCWSTR sub, void** p, UINT* len) const
{
    *p = NULL;
    *len = 0;
    if (m_data.empty()) return FALSE;
    // VerQueryValueW takes a non-const block; it does not write to it.
    return ::VerQueryValueW((LPCVOID)m_data.data(), sub, p, len) && *p != NULL;
}

const VS_FIXEDFILEINFO* CVersionBlock::FixedInfo() const
{
    void* p;
    UINT len;
    if (!Query(L"\\", &p, &len) || len < sizeof(VS_FIXEDFILEINFO)) return NULL;
    return (const VS_FIXEDFILEINFO*)p;
}

BOOL CVersionBlock::FirstTranslation(DWORD& key) const
{
    void* p;
    UINT len;
    if (!Query(L"\\VarFileInfo\\Translation", &p, &len) || len < sizeof(DWORD)) return FALSE;
    DWORD d = *(const DWORD*)p;
    // The Translation entry holds the language in its low half and the code page in its high half;
    // swapping them gives the string-table key, so 0x22221111 becomes 0x11112222.
    key = (d << 16) | (d >> 16);
    return TRUE;
}

BOOL CVersionBlock::String(DWORD key, LPCWSTR name, CString& value) const
{
    CString sub;
    // %08lx writes the key as eight lowercase hex digits, the form the string-table path uses.
    sub.Format(L"\\StringFileInfo\\%08lx\\%s", (DWORD)key, name);
    void* p;
    UINT len;
    // len counts characters, the terminator included; a value found but empty is an empty text.
    if (!Query(sub, &p, &len)) return FALSE;
    const WCHAR* s = (const WCHAR*)p;
    int n = 0;
    while (n < (int)len && s[n]) n++;
    value = CString(s, n);
    return TRUE;
}

CString CVersionBlock::ProductVersionText(const VS_FIXEDFILEINFO* fi)
{
    CString s;
    if (fi)
        s.Format(L"%d.%d.%d.%d", (int)HIWORD(fi->dwProductVersionMS), (int)LOWORD(fi->dwProductVersionMS),
                 (int)HIWORD(fi->dwProductVersionLS), (int)LOWORD(fi->dwProductVersionLS));
    return s;
}
