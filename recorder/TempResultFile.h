// The result files in the temporary folder. Each name is the local time and a random number
// (the generator seeded with the time), and each file is made new: a name whose file exists,
// another copy's result among them, is never taken; the next random number is tried instead.
#pragma once
#include <afxwin.h>
#include <time.h>

// "HHMMSSrr.webp" (rr: rand() % 100). The new empty file's path; empty when none could be made.
CString CreateWebpResultFile();
// "H-M-S-month-day-r.gif" (r: rand()). The same.
CString CreateGifResultFile();

// The clock the names come from: the local time and the generator's seed. NULL gives back
// the system's (GetLocalTime, time(NULL)).
typedef void (*TempNameClock)(SYSTEMTIME& now, time_t& seed);
void SetTempNameClock(TempNameClock clock);
