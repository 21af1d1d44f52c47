#include "BlockPreparer.h"
#include "ximamemory.h"
#include <process.h>

bool CBlockPreparer::Start()
{
    if (m_hThread) return true;
    m_bQuit = 0;
    m_bBusy = 0;
    m_hWake = ::CreateEventW(NULL, FALSE, FALSE, NULL);
    m_hReady = ::CreateEventW(NULL, TRUE, FALSE, NULL);
    m_hThread = m_hWake && m_hReady ? (HANDLE)_beginthreadex(NULL, 0, Proc, this, 0, NULL) : NULL;
    if (!m_hThread) {
        if (m_hWake) ::CloseHandle(m_hWake);
        if (m_hReady) ::CloseHandle(m_hReady);
        m_hWake = m_hReady = NULL;
        return false;
    }
    ::SetThreadPriority(m_hThread, THREAD_PRIORITY_LOWEST);
    // Back once the thread has made its own heap: a recording's budget, read later, counts it.
    HANDLE waits[2] = {m_hReady, m_hThread};
    ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    ::CloseHandle(m_hReady);
    m_hReady = NULL;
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
    // The thread's first use of the picture memory's thread data makes its heap (64 MB of address
    // space for a new thread): done here, at its start, not in the first recording it serves.
    CxThreadMappings();
    ::SetEvent(self->m_hReady);
    while (::WaitForSingleObject(self->m_hWake, INFINITE) == WAIT_OBJECT_0 && !self->m_bQuit) {
        if (self->m_nCount > 0) CxPrepareBlocks((size_t)self->m_nBytes, (unsigned)self->m_nCount);
        InterlockedExchange(&self->m_bBusy, 0);
    }
    return 0;
}
