#include "ximamemory.h"
#include <windows.h>
#include <stdlib.h>
#include "native_begin.h"
#include <stdio.h>
#include <sys/resource.h>
#include <unistd.h>
#include "native_end.h"

namespace {

volatile uint64_t g_cap = 0;
volatile uint64_t g_allocLimit = 0;

// Address space left under the process's own limit (ulimit -v), which Wine does not count in
// its figures; UINT64_MAX without a limit.
uint64_t AddressSpaceLeft()
{
    struct rlimit rl;
    if (getrlimit(RLIMIT_AS, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
    unsigned long long pages = 0;
    FILE* f = fopen("/proc/self/statm", "r");
    if (!f) return UINT64_MAX;
    const int got = fscanf(f, "%llu", &pages);
    fclose(f);
    const long page = sysconf(_SC_PAGESIZE);
    if (got != 1 || page <= 0) return UINT64_MAX;
    const uint64_t used = (uint64_t)pages * (uint64_t)page;
    return used < (uint64_t)rl.rlim_cur ? (uint64_t)rl.rlim_cur - used : 0;
}

}  // namespace

uint64_t CxMemoryBudget()
{
    MEMORYSTATUSEX ms;
    ms.dwLength = sizeof(ms);
    uint64_t avail = 0;
    if (::GlobalMemoryStatusEx(&ms)) {
        avail = ms.ullAvailPhys;
        if (ms.ullAvailVirtual < avail) avail = ms.ullAvailVirtual;
    }
    const uint64_t as = AddressSpaceLeft();
    if (as < avail) avail = as;
    avail = avail > CX_MEMORY_MARGIN ? avail - CX_MEMORY_MARGIN : 0;
    const uint64_t cap = g_cap;
    return cap && cap < avail ? cap : avail;
}

bool CxFitsMemoryBudget(uint64_t bytes) { return bytes <= CxMemoryBudget(); }

void CxSetMemoryBudgetCap(uint64_t bytes) { g_cap = bytes; }

uint64_t CxGetMemoryBudgetCap() { return g_cap; }

void* CxMalloc(size_t bytes)
{
    const uint64_t limit = g_allocLimit;
    return limit && bytes > limit ? NULL : malloc(bytes);
}

void* CxCalloc(size_t bytes)
{
    const uint64_t limit = g_allocLimit;
    return limit && bytes > limit ? NULL : calloc(1, bytes);
}

void CxSetAllocationLimit(uint64_t bytes) { g_allocLimit = bytes; }
