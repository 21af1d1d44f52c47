/*
 * Runs a std::function on a Win32 thread. Run reaches the function through the object pointer, so
 * the object must outlive the thread, and Join or the destructor waits for it.
 */
#include "TestThread.h"

CTestThread::CTestThread(std::function<void()> fn) : m_fn(std::move(fn))
{
    m_hThread = ::CreateThread(NULL, 0, Run, this, 0, NULL);
}

DWORD WINAPI CTestThread::Run(void* p)
{
    static_cast<CTestThread*>(p)->m_fn();
    return 0;
}

void CTestThread::Join()
{
    if (!m_hThread) return;
    ::WaitForSingleObject(m_hThread, INFINITE);
    ::CloseHandle(m_hThread);
    m_hThread = NULL;
}
