/*
 * For its lifetime, CResultFolder points TMP and TEMP at a "results" folder and gives the
 * temp-name code a fixed clock, so result file names are predictable. The destructor restores the
 * clock and the variables. Files lists the plain files that ended up in the folder as UTF-8 names.
 */
#include "ResultFolder.h"
#include "TempResultFile.h"

const SYSTEMTIME CResultFolder::kNow = {2024, 12, 2, 31, 23, 59, 58, 0};

namespace {
void FixedClock(SYSTEMTIME& now, time_t& seed)
{
    now = CResultFolder::kNow;
    seed = 1735689598;
}

BOOL Swap(LPCWSTR name, CString& old, LPCWSTR value)
{
    WCHAR buf[1024];
    const DWORD n = ::GetEnvironmentVariableW(name, buf, 1024);
    // n is 0 when the variable is unset or empty, and 1024 or more when it did not fit. Both count
    // as absent, so the destructor removes the variable instead of restoring it.
    const BOOL had = n > 0 && n < 1024;
    if (had) old = buf;
    ::SetEnvironmentVariableW(name, value);
    return had;
}
}  // namespace

CResultFolder::CResultFolder() : m_dir(L"results")
{
    m_hadTmp = Swap(L"TMP", m_oldTmp, m_dir.Path());
    m_hadTemp = Swap(L"TEMP", m_oldTemp, m_dir.Path());
    SetTempNameClock(FixedClock);
}

CResultFolder::~CResultFolder()
{
    // The clock is released first, before TMP and TEMP change back.
    SetTempNameClock(NULL);
    ::SetEnvironmentVariableW(L"TMP", m_hadTmp ? (LPCWSTR)m_oldTmp : NULL);
    ::SetEnvironmentVariableW(L"TEMP", m_hadTemp ? (LPCWSTR)m_oldTemp : NULL);
}

std::set<std::string> CResultFolder::Files() const
{
    std::set<std::string> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = ::FindFirstFileW(m_dir.Path() + L"\\*", &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        // Subfolders are skipped; only file names are returned.
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        char u8[MAX_PATH * 3];
        ::WideCharToMultiByte(CP_UTF8, 0, fd.cFileName, -1, u8, sizeof(u8), NULL, NULL);
        names.insert(u8);
    } while (::FindNextFileW(h, &fd));
    ::FindClose(h);
    return names;
}
