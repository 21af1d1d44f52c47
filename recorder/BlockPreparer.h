// Picture blocks made ready ahead of need by a thread of low priority, so that the thread that
// takes them (the capture thread) never waits on new pages.
#pragma once
#include <windows.h>

class CBlockPreparer {
public:
    CBlockPreparer() {}
    ~CBlockPreparer() { Stop(); }
    // Starts the thread, idle (a thread is best made once: its start can reserve address space).
    bool Start();
    // From now on keeps count blocks for CxMalloc(bytes) ready (within the picture memory's
    // bounds); starts the thread when it does not run and count is not 0. The thread is woken
    // only when half of them or fewer are ready and it is not at work already, so a taker may
    // say this at every block it takes at the cost of a look at the stock. false when it cannot
    // be started.
    bool Want(size_t bytes, unsigned count);
    // Times the thread was woken so far, and whether it is at work (woken and not done).
    unsigned Wakes() const { return (unsigned)m_nWakes; }
    bool Busy() const { return m_bBusy != 0; }
    // Ends the thread; the blocks it made stay kept for whoever asks next.
    void Stop();

private:
    CBlockPreparer(const CBlockPreparer&);
    CBlockPreparer& operator=(const CBlockPreparer&);
    static unsigned __stdcall Proc(void* pThis);
    HANDLE m_hThread = NULL, m_hWake = NULL;
    HANDLE m_hReady = NULL;  // set by the thread once it has started (Start waits for it)
    volatile LONG m_bQuit = 0;
    volatile size_t m_nBytes = 0;
    volatile LONG m_nCount = 0;
    volatile LONG m_bBusy = 0;
    volatile LONG m_nWakes = 0;
};
