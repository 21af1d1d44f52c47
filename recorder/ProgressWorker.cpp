#include "ProgressWorker.h"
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

// Dispatches the waiting messages as the progress window does, until none waits, the work has
// ended or nMs have passed (a stream of messages never holds the bar). FALSE once a quit waits
// for the outer loop: waiting on messages would then return at once, again and again.
bool PumpAWhile(CProgressWnd* pProgress, HANDLE hThread, DWORD nMs)
{
    if (pProgress && pProgress->m_bModal && ::IsWindow(pProgress->GetSafeHwnd()) && ::GetFocus() != pProgress->m_hWnd)
        pProgress->SetFocus();
    CWinApp* pApp = AfxGetApp();
    const DWORD start = ::GetTickCount();
    MSG msg;
    while (::PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT) return false;
        if (pApp) {
            if (!pApp->PumpMessage()) {
                ::PostQuitMessage((int)pApp->m_msgCur.wParam);
                return false;
            }
        } else if (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (::GetTickCount() - start >= nMs || ::WaitForSingleObject(hThread, 0) == WAIT_OBJECT_0) break;
    }
    return true;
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
