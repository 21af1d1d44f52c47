// Counting how often chosen blocks are freed: a program that uses this frees every block through
// the operator delete of FreeWatch.cpp, which counts the watched ones.
#pragma once

const int kFreeWatchSlots = 16;
// Counts the frees of block p in slot i (0 to kFreeWatchSlots - 1), from 0.
void WatchFree(int i, void* p);
int FreedCount(int i);
void UnwatchAll();
