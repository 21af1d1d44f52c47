// Letting this thread's waiting messages through in the middle of work on it.
#pragma once
#include <afxwin.h>
#include <functional>

// Dispatches the waiting messages as the program's message loop does (through
// PreTranslateMessage) until none waits, stop() holds (asked before each message) or, with a
// deadline, nMs have passed (after at least one message). A quit is left for the outer loop:
// false when one waits, true otherwise.
bool PumpWaitingMessages(DWORD nMs = INFINITE, const std::function<bool()>& stop = nullptr);
