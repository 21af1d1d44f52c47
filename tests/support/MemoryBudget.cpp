#include "MemoryBudget.h"
#include "native_begin.h"
#include <stdio.h>
#include <string.h>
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

}  // namespace

void ResetPeakMemory()
{
    FILE* f = fopen("/proc/self/clear_refs", "w");
    if (!f) return;
    fputs("5", f);
    fclose(f);
}

uint64_t ResidentMemory() { return StatusKb("VmRSS"); }

uint64_t PeakMemory() { return StatusKb("VmHWM"); }
