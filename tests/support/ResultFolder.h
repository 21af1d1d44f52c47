// The result files' temporary folder and clock, held for a test: TMP and TEMP name a fresh
// folder, and every name is taken at one fixed second, as by copies of the program that
// generate in the same second.
#pragma once
#include <afxwin.h>
#include <set>
#include <string>
#include "TempDir.h"

class CResultFolder {
public:
    CResultFolder();
    ~CResultFolder();
    // The folder, ending with '\', as GetTempPath gives it.
    CString Path() const { return m_dir.Path() + L"\\"; }
    // The names of the files in it (UTF-8).
    std::set<std::string> Files() const;
    // The fixed second: 23:59:58 on 31 December.
    static const SYSTEMTIME kNow;

private:
    CTempDir m_dir;
    CString m_oldTmp, m_oldTemp;
    BOOL m_hadTmp = FALSE, m_hadTemp = FALSE;
};
