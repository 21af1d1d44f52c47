// One long call run on a worker thread while the calling thread's windows keep answering.
#pragma once
#include <functional>

class CProgressWnd;

// Runs work on a worker thread and returns once it has ended. Meanwhile this thread dispatches
// its messages (the windows paint), and about every tenth of a second the bar moves a step
// towards nCap without reaching it, so a call that reports nothing still shows it is alive.
// Where no thread can be made, work runs here.
void RunWithProgress(const std::function<void()>& work, CProgressWnd* pProgress, int nCap);
// Moves the bar a step of the remaining way to nCap (large at first, then smaller, never the
// last one) and lets the waiting messages through: a wait that reports nothing still shows it
// is alive.
void StepProgressTowards(CProgressWnd* pProgress, int nCap);
