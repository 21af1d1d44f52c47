// Running this thread's messages inside a test.
#pragma once
#include <afxwin.h>
#include <functional>

// Dispatches messages (through the program's own pump, PumpWaitingMessages) until pred()
// holds; FALSE when timeoutMs passed first.
bool PumpUntil(const std::function<bool()>& pred, DWORD timeoutMs = 10000);
// Dispatches messages for ms milliseconds.
void PumpFor(DWORD ms);
