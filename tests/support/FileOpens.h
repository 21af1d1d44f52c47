// Counts the opens of one file by any process, through the kernel's file events.
#pragma once
#include <afxwin.h>

class CFileOpenCounter {
public:
    explicit CFileOpenCounter(LPCWSTR pszWindowsPath);
    ~CFileOpenCounter();
    bool IsWatching() const { return m_wd >= 0; }
    // Opens seen since the last call (or since the counter was made).
    int Take();

private:
    int m_fd = -1, m_wd = -1;
};
