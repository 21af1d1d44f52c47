// A fresh folder under the Windows temp folder, removed with all in it at the end of the test.
#pragma once
#include <afxwin.h>
#include <string>

class CTempDir {
public:
    explicit CTempDir(LPCWSTR name);
    ~CTempDir();
    const CString& Path() const { return m_path; }
    CString File(LPCWSTR name) const { return m_path + L"\\" + name; }
private:
    CString m_path;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadFileBytes(LPCWSTR path);
BOOL FileExists(LPCWSTR path);
