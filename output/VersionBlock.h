// The version resource of a file, read through the version functions.
#pragma once
#include <afxwin.h>
#include <vector>

class CVersionBlock {
public:
    // FALSE (and empty) when the file has no readable version resource.
    BOOL Load(LPCWSTR path);
    // The running program's own block.
    BOOL LoadModule(HMODULE hModule = NULL);
    // A block in memory, as GetFileVersionInfoW gives it.
    void Assign(const BYTE* data, size_t size) { m_data.assign(data, data + size); }
    const std::vector<BYTE>& Data() const { return m_data; }

    // The fixed file information; NULL when missing or shorter than the record.
    const VS_FIXEDFILEINFO* FixedInfo() const;
    // The first translation as a string-table key (language in the high half, code page in
    // the low); FALSE when the Translation value is missing or empty.
    BOOL FirstTranslation(DWORD& key) const;
    // "\StringFileInfo\<key>\<name>" (empty when the value is); FALSE when missing.
    BOOL String(DWORD key, LPCWSTR name, CString& value) const;

    // "a.b.c.d" of the product version; empty without fixed information.
    static CString ProductVersionText(const VS_FIXEDFILEINFO* fi);

private:
    BOOL Query(LPCWSTR sub, void** p, UINT* len) const;
    std::vector<BYTE> m_data;
};
