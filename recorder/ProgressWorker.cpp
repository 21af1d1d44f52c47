#include "ProgressWorker.h"
#include "MessagePump.h"
#include "ProgressWnd.h"
#include <process.h>

namespace {

const DWORD kTickMs = 100;

unsigned __stdcall RunWork(void* pWork)
{
    (*(const std::function<void()>*)pWork)();
    return 0;
}

// A step of the remaining way to nCap: large at first, then smaller, never the last one.
void StepTowards(CProgressWnd* pProgress, int nCap)
{
    if (!pProgress || !::IsWindow(pProgress->GetSafeHwnd())) return;
    const int left = nCap - pProgress->m_nPos;
    if (left > 1) pProgress->SetPos(pProgress->m_nPos + (left > 64 ? left / 64 : 1));
}

// Lets the waiting messages through until none waits, the work has ended or nMs have passed
// (a stream of messages never holds the bar). FALSE once a quit waits for the outer loop:
// waiting on messages would then return at once, again and again.
bool PumpAWhile(CProgressWnd* pProgress, HANDLE hThread, DWORD nMs)
{
    if (pProgress) pProgress->TakeFocus();
    return PumpWaitingMessages(nMs, [hThread] { return ::WaitForSingleObject(hThread, 0) == WAIT_OBJECT_0; });
}

}  // namespace

void RunWithProgress(const std::function<void()>& work, CProgressWnd* pProgress, int nCap)
{
    unsigned id = 0;
    HANDLE hThread = (HANDLE)_beginthreadex(NULL, 0, RunWork, (void*)&work, 0, &id);
    if (!hThread) {
        work();
        return;
    }
    bool bMessages = true;
    DWORD last = ::GetTickCount();
    for (;;) {
        const DWORD waited = ::GetTickCount() - last;
        const DWORD wait = waited < kTickMs ? kTickMs - waited : 0;
        // Messages already looked at count too: a pump cut short leaves some.
        const DWORD r = bMessages ? ::MsgWaitForMultipleObjectsEx(1, &hThread, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE)
                                  : ::WaitForSingleObject(hThread, wait);
        if (r == WAIT_OBJECT_0) break;
        if (r == WAIT_FAILED) {
            ::WaitForSingleObject(hThread, INFINITE);
            break;
        }
        if (::GetTickCount() - last >= kTickMs) {
            StepTowards(pProgress, nCap);
            last = ::GetTickCount();
        }
        if (bMessages && r == WAIT_OBJECT_0 + 1) bMessages = PumpAWhile(pProgress, hThread, kTickMs);
    }
    ::CloseHandle(hThread);
}

void StepProgressTowards(CProgressWnd* pProgress, int nCap)
{
    StepTowards(pProgress, nCap);
    if (pProgress && ::IsWindow(pProgress->GetSafeHwnd())) pProgress->PeekAndPump();
}
