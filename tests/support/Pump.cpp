#include "Pump.h"

bool PumpUntil(const std::function<bool()>& pred, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    MSG msg;
    while (!pred()) {
        if (::GetTickCount() - start > timeoutMs) return false;
        // A round empties the queue. One that goes on and on (a thread posting faster than this
        // one handles, as a capture on a clock that never sleeps does) looks at pred after each
        // message from 100 ms on, and at the timeout from a second on: the queue may never empty.
        const DWORD round = ::GetTickCount();
        while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            const DWORD inRound = ::GetTickCount() - round;
            if (inRound >= 100 && pred()) return true;
            if (inRound >= 1000 && ::GetTickCount() - start > timeoutMs) break;
        }
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void PumpFor(DWORD ms)
{
    PumpUntil([] { return false; }, ms);
}
