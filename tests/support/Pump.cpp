#include "Pump.h"

bool PumpUntil(const std::function<bool()>& pred, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    MSG msg;
    while (!pred()) {
        if (::GetTickCount() - start > timeoutMs) return false;
        // A round dispatches for at most 20 ms: a thread posting faster than this one handles
        // its messages (a capture on a clock that never sleeps) would keep the queue from ever
        // emptying, and pred and the timeout from being looked at again.
        const DWORD round = ::GetTickCount();
        while (::GetTickCount() - round < 20 && ::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void PumpFor(DWORD ms)
{
    PumpUntil([] { return false; }, ms);
}
