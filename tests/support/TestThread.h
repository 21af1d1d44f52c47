// A Win32 thread running a function (threads that call Win32 must be made by Wine, not pthreads).
#pragma once
#include <afxwin.h>
#include <functional>

class CTestThread {
public:
    explicit CTestThread(std::function<void()> fn);
    ~CTestThread() { Join(); }
    CTestThread(const CTestThread&) = delete;
    CTestThread& operator=(const CTestThread&) = delete;
    // Waits for the function to end.
    void Join();

private:
    static DWORD WINAPI Run(void* p);
    std::function<void()> m_fn;
    HANDLE m_hThread;
};
