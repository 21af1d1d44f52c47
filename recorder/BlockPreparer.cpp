#include "BlockPreparer.h"
#include "ximamemory.h"
#include <process.h>

bool CBlockPreparer::Start()
{
    if (m_hThread) return true;
    m_bQuit = 0;
    m_bBusy = 0;
    m_hWake = ::CreateEventW(NULL, FALSE, FALSE, NULL);
    if (!m_hWake) return false;
    m_hThread = (HANDLE)_beginthreadex(NULL, 0, Proc, this, 0, NULL);
    if (!m_hThread) {
        ::CloseHandle(m_hWake);
        m_hWake = NULL;
        return false;
    }
    ::SetThreadPriority(m_hThread, THREAD_PRIORITY_LOWEST);
    return true;
}

bool CBlockPreparer::Want(size_t bytes, unsigned count)
{
    m_nBytes = bytes;  // seen by the thread after the event is set
    InterlockedExchange(&m_nCount, (LONG)count);
    if (!count) return true;  // nothing to make: no thread is started for it
    if (!Start()) return false;
    // A wake is a call to the system's server, which the taker waits on: not at every block.
    if (CxKeptBlocks(bytes) <= count / 2 && InterlockedCompareExchange(&m_bBusy, 1, 0) == 0) {
        InterlockedIncrement(&m_nWakes);
        ::SetEvent(m_hWake);
    }
    return true;
}

void CBlockPreparer::Stop()
{
    if (!m_hThread) return;
    InterlockedExchange(&m_bQuit, 1);
    ::SetEvent(m_hWake);
    ::WaitForSingleObject(m_hThread, INFINITE);
    ::CloseHandle(m_hThread);
    ::CloseHandle(m_hWake);
    m_hThread = m_hWake = NULL;
}

unsigned __stdcall CBlockPreparer::Proc(void* pThis)
{
    CBlockPreparer* self = static_cast<CBlockPreparer*>(pThis);
    while (::WaitForSingleObject(self->m_hWake, INFINITE) == WAIT_OBJECT_0 && !self->m_bQuit) {
        if (self->m_nCount > 0) CxPrepareBlocks((size_t)self->m_nBytes, (unsigned)self->m_nCount);
        InterlockedExchange(&self->m_bBusy, 0);
    }
    return 0;
}
