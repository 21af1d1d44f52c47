#include "ximamemory.h"
#include <windows.h>
#include <stdlib.h>
#include "native_begin.h"
#include <stdio.h>
#include <sys/mman.h>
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

namespace {

// Every picture block starts behind this record: how many bytes of its own mapping it has (0
// when it came from malloc); 16 bytes, so the block keeps malloc's alignment.
struct BlockHead {
    size_t mapped;
    size_t unused;
};
const size_t kHuge = 2u << 20;
const int kPopulateWrite = 23;  // MADV_POPULATE_WRITE (Linux 5.14), not in every libc's headers
volatile LONG64 g_mapped = 0, g_mappedPeak = 0;

// A mapping of its own for a block of at least CX_OWN_MAPPING_BYTES: it goes back to the
// system as soon as the block is freed, whichever thread took it (malloc would keep it for the
// next block of the thread that took it, or grow that thread's heap in small steps). Its pages
// are asked for as huge pages where the system gives them, so a new frame costs a few page
// faults instead of one for every 4 KB. NULL when the system has no room.
BlockHead* MapBlock(size_t total)
{
    const long page = sysconf(_SC_PAGESIZE);
    const size_t len = (total + (size_t)page - 1) & ~((size_t)page - 1);
    char* base = (char*)MAP_FAILED;
    if (len >= kHuge) {
        // Aligned to a huge page: the most huge pages fit; the excess around it is unmapped.
        char* raw = (char*)mmap(NULL, len + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw != (char*)MAP_FAILED) {
            base = (char*)(((uintptr_t)raw + kHuge - 1) & ~(uintptr_t)(kHuge - 1));
            if (base > raw) munmap(raw, (size_t)(base - raw));
            char* end = raw + len + kHuge;
            if (end > base + len) munmap(base + len, (size_t)(end - (base + len)));
            madvise(base, len, MADV_HUGEPAGE);
        }
    }
    // The block is written whole right away: its pages are taken in one go, far cheaper than
    // one fault at a time (a kernel without this leaves them to the faults).
    if (base != (char*)MAP_FAILED) madvise(base, len, kPopulateWrite);
    if (base == (char*)MAP_FAILED)  // no room for the excess: any place will do
        base = (char*)mmap(NULL, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == (char*)MAP_FAILED) return NULL;
    const LONG64 now = InterlockedExchangeAdd64(&g_mapped, (LONG64)len) + (LONG64)len;
    for (LONG64 peak = g_mappedPeak; now > peak; peak = g_mappedPeak)
        if (InterlockedCompareExchange64(&g_mappedPeak, now, peak) == peak) break;
    BlockHead* head = (BlockHead*)base;
    head->mapped = len;
    return head;
}

void* AllocBlock(size_t bytes, bool zero)
{
    const uint64_t limit = g_allocLimit;
    if ((limit && bytes > limit) || bytes > SIZE_MAX - sizeof(BlockHead) - kHuge) return NULL;
    const size_t total = bytes + sizeof(BlockHead);
    BlockHead* head;
    if (bytes >= CX_OWN_MAPPING_BYTES) {
        head = MapBlock(total);  // new pages read as zero
    } else {
        head = (BlockHead*)(zero ? calloc(1, total) : malloc(total));
        if (head) head->mapped = 0;
    }
    return head ? head + 1 : NULL;
}

}  // namespace

void* CxMalloc(size_t bytes) { return AllocBlock(bytes, false); }

void* CxCalloc(size_t bytes) { return AllocBlock(bytes, true); }

void CxFree(void* block)
{
    if (!block) return;
    BlockHead* head = (BlockHead*)block - 1;
    const size_t mapped = head->mapped;
    if (!mapped) {
        free(head);
        return;
    }
    munmap(head, mapped);
    InterlockedExchangeAdd64(&g_mapped, -(LONG64)mapped);
}

uint64_t CxMappedBytes() { return (uint64_t)g_mapped; }

uint64_t CxMappedPeak() { return (uint64_t)g_mappedPeak; }

void CxResetMappedPeak()
{
    for (LONG64 peak = g_mappedPeak; InterlockedCompareExchange64(&g_mappedPeak, g_mapped, peak) != peak;)
        peak = g_mappedPeak;
}

void CxSetAllocationLimit(uint64_t bytes) { g_allocLimit = bytes; }
