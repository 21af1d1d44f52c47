#include "Pump.h"
#include "MessagePump.h"

bool PumpUntil(const std::function<bool()>& pred, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    while (!pred()) {
        if (::GetTickCount() - start > timeoutMs) return false;
        // A round empties the queue. One that goes on and on (a thread posting faster than this
        // one handles, as a capture on a clock that never sleeps does) looks at pred after each
        // message from 100 ms on, and at the timeout from a second on: the queue may never empty.
        const DWORD round = ::GetTickCount();
        bool met = false;
        const bool noQuit = PumpWaitingMessages(INFINITE, [&] {
            const DWORD inRound = ::GetTickCount() - round;
            if (inRound >= 100 && pred()) return met = true;
            return inRound >= 1000 && ::GetTickCount() - start > timeoutMs;
        });
        if (met) return true;
        // A test has no outer loop to take a quit: it goes, as any other message would.
        MSG msg;
        if (!noQuit) ::PeekMessageW(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE);
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void PumpFor(DWORD ms)
{
    PumpUntil([] { return false; }, ms);
}
