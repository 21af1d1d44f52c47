/*
 * Runs a short nested message loop so the thread stays responsive during long work on it.
 */
#include "MessagePump.h"

bool PumpWaitingMessages(DWORD nMs, const std::function<bool()>& stop)
{
    const DWORD start = ::GetTickCount();
    MSG msg;
    while (!(stop && stop()) && ::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage((int)msg.wParam);
            return false;
        }
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        // DWORD subtraction stays correct when the tick count wraps past its maximum.
        if (nMs != INFINITE && ::GetTickCount() - start >= nMs) break;
    }
    return true;
}
