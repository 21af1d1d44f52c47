/*
 * Linux-side memory measures and limits. It reads /proc/self/status for resident and peak memory
 * and /proc/self/statm for the address space in use. It sets RLIMIT_AS relative to current use and
 * resets the peak through /proc/self/clear_refs.
 */
#include "MemoryBudget.h"
#include "native_begin.h"
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>
#include "native_end.h"

namespace {

uint64_t StatusKb(const char* key)
{
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    unsigned long long kb = 0;
    const size_t n = strlen(key);
    while (fgets(line, sizeof(line), f))
        if (strncmp(line, key, n) == 0 && sscanf(line + n, ": %llu", &kb) == 1) break;
    fclose(f);
    return kb * 1024;
}

uint64_t AddressSpaceUsed()
{
    unsigned long long pages = 0;
    FILE* f = fopen("/proc/self/statm", "r");
    if (!f) return 0;
    // The first statm field is the total program size in pages, multiplied by the page size below.
    if (fscanf(f, "%llu", &pages) != 1) pages = 0;
    fclose(f);
    return pages * (uint64_t)sysconf(_SC_PAGESIZE);
}

}  // namespace

CAddressSpaceLimit::CAddressSpaceLimit(uint64_t bytes)
{
    struct rlimit rl;
    getrlimit(RLIMIT_AS, &rl);
    // Only the soft limit is changed; the old soft value is kept for the destructor to put back.
    m_old = rl.rlim_cur;
    // The cap is relative: a process using 300 MB with bytes = 50 MB is capped at 350 MB.
    rl.rlim_cur = AddressSpaceUsed() + bytes;
    setrlimit(RLIMIT_AS, &rl);
}

CAddressSpaceLimit::~CAddressSpaceLimit()
{
    struct rlimit rl;
    getrlimit(RLIMIT_AS, &rl);
    rl.rlim_cur = m_old;
    setrlimit(RLIMIT_AS, &rl);
}

void ResetPeakMemory()
{
    FILE* f = fopen("/proc/self/clear_refs", "w");
    if (!f) return;
    // Writing "5" to clear_refs resets the peak resident size to the current one.
    fputs("5", f);
    fclose(f);
}

uint64_t ResidentMemory() { return StatusKb("VmRSS"); }

uint64_t PeakMemory() { return StatusKb("VmHWM"); }
