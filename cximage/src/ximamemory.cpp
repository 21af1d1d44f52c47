#include "ximamemory.h"
#include <windows.h>
#include <stdlib.h>
#include <string.h>
#include "native_begin.h"
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include "native_end.h"

namespace {

volatile uint64_t g_cap = 0;
volatile uint64_t g_allocLimit = 0;
volatile LONG g_blocksLeft = -1;

// Address space left under the process's own limit (ulimit -v), which Wine does not count in
// its figures; UINT64_MAX without a limit.
uint64_t AddressSpaceLeft()
{
    struct rlimit rl;
    if (getrlimit(RLIMIT_AS, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
    // Read without stdio: a thread's first malloc can reserve an arena of 64 MB of address space.
    char text[64];
    const int fd = open("/proc/self/statm", O_RDONLY);
    if (fd < 0) return UINT64_MAX;
    const ssize_t got = read(fd, text, sizeof(text) - 1);
    close(fd);
    const long page = sysconf(_SC_PAGESIZE);
    if (got <= 0 || page <= 0 || text[0] < '0' || text[0] > '9') return UINT64_MAX;
    unsigned long long pages = 0;
    for (ssize_t i = 0; i < got && text[i] >= '0' && text[i] <= '9'; i++) pages = pages * 10 + (unsigned)(text[i] - '0');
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
    // Freed blocks kept for reuse are the system's used memory but ours to take.
    avail += CxKeptBytes();
    avail = avail > CX_MEMORY_MARGIN ? avail - CX_MEMORY_MARGIN : 0;
    const uint64_t cap = g_cap;
    return cap && cap < avail ? cap : avail;
}

bool CxFitsMemoryBudget(uint64_t bytes) { return bytes <= CxMemoryBudget(); }

void CxSetMemoryBudgetCap(uint64_t bytes) { g_cap = bytes; }

uint64_t CxGetMemoryBudgetCap() { return g_cap; }

namespace {

// Every picture block starts behind this record: how many bytes of its own mapping it has (0
// when it came from malloc) and whether its pages are still as the system gave them (zero);
// 16 bytes, so the block keeps malloc's alignment.
struct BlockHead {
    size_t mapped;
    size_t clean;
};
const size_t kHuge = 2u << 20;
const int kPopulateWrite = 23;  // MADV_POPULATE_WRITE (Linux 5.14), not in every libc's headers
volatile LONG64 g_mapped = 0, g_mappedPeak = 0;

// Freed blocks kept for the next block of the same length: frames are almost always one size
// (a recording's, a turn's, a filter's), and a kept block's pages are taken already, where a new
// mapping pays a fault and a clearing for each. Bounded; the oldest goes back first.
const int kKeepBlocks = (int)CX_KEEP_BLOCKS;
SRWLOCK g_keepLock = SRWLOCK_INIT;
BlockHead* g_kept[kKeepBlocks];  // oldest first
int g_nKept = 0;
volatile LONG64 g_keptBytes = 0;
// Ranges whose munmap failed (past the system's map-count limit): their pages went back with
// MADV_DONTNEED, the range stays mapped, is reused for a block of its length or unmapped later.
const int kStuckRanges = 64;
struct Range {
    BlockHead* head;  // its record is gone with its pages
    size_t len;
    bool held;  // its pages could not be given back either: still counted as mapped
};
Range g_stuck[kStuckRanges];
int g_nStuck = 0;

__thread unsigned t_mappings = 0;  // new mappings the thread made

void CountMapped(size_t len)
{
    const LONG64 now = InterlockedExchangeAdd64(&g_mapped, (LONG64)len) + (LONG64)len;
    for (LONG64 peak = g_mappedPeak; now > peak; peak = g_mappedPeak)
        if (InterlockedCompareExchange64(&g_mappedPeak, now, peak) == peak) break;
}

size_t PageLength(size_t total)
{
    const size_t page = (size_t)sysconf(_SC_PAGESIZE);
    return (total + page - 1) & ~(page - 1);
}

// Gives a block's mapping back to the system (the block is no longer counted as held by the
// caller). When munmap fails, the pages go back all the same and the range is remembered.
void Unmap(BlockHead* head)
{
    const size_t len = head->mapped;
    if (munmap(head, len) == 0) return;
    const bool held = madvise(head, len, MADV_DONTNEED) != 0;
    if (held) CountMapped(len);
    AcquireSRWLockExclusive(&g_keepLock);
    if (g_nStuck < kStuckRanges) g_stuck[g_nStuck++] = Range{head, len, held};
    ReleaseSRWLockExclusive(&g_keepLock);
}

// Unmaps what failed before (the map count may have room again).
void RetryStuck()
{
    if (!g_nStuck) return;
    AcquireSRWLockExclusive(&g_keepLock);
    for (int i = 0; i < g_nStuck;) {
        const Range r = g_stuck[i];
        if (munmap(r.head, r.len) == 0) {
            if (r.held) InterlockedExchangeAdd64(&g_mapped, -(LONG64)r.len);
            g_stuck[i] = g_stuck[--g_nStuck];
        } else {
            i++;
        }
    }
    ReleaseSRWLockExclusive(&g_keepLock);
}

// A kept block (or a stuck range) of exactly len bytes, taken out of the pool; NULL when none.
BlockHead* TakeKept(size_t len)
{
    BlockHead* got = NULL;
    bool stuck = false, stuckHeld = false;
    AcquireSRWLockExclusive(&g_keepLock);
    for (int i = g_nKept - 1; i >= 0 && !got; i--) {
        if (g_kept[i]->mapped != len) continue;
        got = g_kept[i];
        for (int j = i; j + 1 < g_nKept; j++) g_kept[j] = g_kept[j + 1];
        g_nKept--;
        InterlockedExchangeAdd64(&g_keptBytes, -(LONG64)len);
    }
    for (int i = 0; i < g_nStuck && !got; i++) {
        if (g_stuck[i].len != len) continue;
        got = g_stuck[i].head;
        stuck = true;
        stuckHeld = g_stuck[i].held;
        g_stuck[i] = g_stuck[--g_nStuck];
    }
    ReleaseSRWLockExclusive(&g_keepLock);
    if (!got || !stuck) return got;
    if (stuckHeld) {
        InterlockedExchangeAdd64(&g_mapped, -(LONG64)len);  // counted again by the caller
    } else {
        madvise(got, len, kPopulateWrite);  // its pages went back: zero again
        got->mapped = len;
        got->clean = 1;
    }
    return got;
}

// Keeps a block in the pool; past the bounds the oldest ones go back to the system (with
// bOthersOnly, only blocks of another length: a block made ready never pushes out its like).
// false when the block does not fit (the caller unmaps it).
bool Keep(BlockHead* head, bool bOthersOnly)
{
    const size_t len = head->mapped;
    if (len > CX_KEEP_BYTES) return false;
    BlockHead* out[kKeepBlocks];
    int nOut = 0;
    bool kept = false;
    AcquireSRWLockExclusive(&g_keepLock);
    for (int i = 0; i < g_nKept && (g_nKept == kKeepBlocks || (size_t)g_keptBytes + len > CX_KEEP_BYTES);) {
        if (bOthersOnly && g_kept[i]->mapped == len) {
            i++;
            continue;
        }
        out[nOut++] = g_kept[i];
        InterlockedExchangeAdd64(&g_keptBytes, -(LONG64)g_kept[i]->mapped);
        for (int j = i; j + 1 < g_nKept; j++) g_kept[j] = g_kept[j + 1];
        g_nKept--;
    }
    if (g_nKept < kKeepBlocks && (size_t)g_keptBytes + len <= CX_KEEP_BYTES) {
        g_kept[g_nKept++] = head;
        InterlockedExchangeAdd64(&g_keptBytes, (LONG64)len);
        kept = true;
    }
    ReleaseSRWLockExclusive(&g_keepLock);
    for (int i = 0; i < nOut; i++) Unmap(out[i]);
    return kept;
}

// A new mapping for a block of len bytes, its pages taken (zero), in the system's usual pages.
// Huge pages are not asked for: on a virtual machine a huge page is taken from memory the host
// gave back, and its first write costs several times that of as many small pages.
BlockHead* NewMapping(size_t len)
{
    char* base = (char*)mmap(NULL, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == (char*)MAP_FAILED) return NULL;
    t_mappings++;
    // The block is written whole right away: its pages are taken in one go, far cheaper than
    // one fault at a time (a kernel without this leaves them to the faults).
    madvise(base, len, kPopulateWrite);
    BlockHead* head = (BlockHead*)base;
    head->mapped = len;
    head->clean = 1;
    return head;
}

// Every kept block goes back to the system.
void DropKept()
{
    BlockHead* out[kKeepBlocks];
    AcquireSRWLockExclusive(&g_keepLock);
    const int n = g_nKept;
    for (int i = 0; i < n; i++) out[i] = g_kept[i];
    g_nKept = 0;
    g_keptBytes = 0;
    ReleaseSRWLockExclusive(&g_keepLock);
    for (int i = 0; i < n; i++) Unmap(out[i]);
}

// A block with a mapping of its own for at least CX_OWN_MAPPING_BYTES: a kept one of its length
// where there is one, else a new mapping. It goes back to the pool or the system as soon as it
// is freed, whichever thread took it (malloc would keep it for the next block of the thread
// that took it, or grow that thread's heap in small steps). NULL when the system has no room.
BlockHead* MapBlock(size_t total, bool zero)
{
    const size_t len = PageLength(total);
    BlockHead* head = TakeKept(len);
    if (!head) {
        head = NewMapping(len);
        if (!head && g_keptBytes) {  // the kept blocks may be what the system misses
            DropKept();
            head = NewMapping(len);
        }
        if (!head) return NULL;
    } else if (zero && !head->clean) {
        memset(head + 1, 0, len - sizeof(BlockHead));
    }
    head->clean = 0;
    CountMapped(len);
    return head;
}

void* AllocBlock(size_t bytes, bool zero)
{
    const uint64_t limit = g_allocLimit;
    if ((limit && bytes > limit) || bytes > SIZE_MAX - sizeof(BlockHead) - kHuge) return NULL;
    for (LONG left = g_blocksLeft; left >= 0; left = g_blocksLeft) {
        if (left == 0) return NULL;
        if (InterlockedCompareExchange(&g_blocksLeft, left - 1, left) == left) break;
    }
    const size_t total = bytes + sizeof(BlockHead);
    BlockHead* head;
    if (bytes >= CX_OWN_MAPPING_BYTES) {
        head = MapBlock(total, zero);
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
    InterlockedExchangeAdd64(&g_mapped, -(LONG64)mapped);
    RetryStuck();
    if (!Keep(head, false)) Unmap(head);
}

unsigned CxPrepareBlocks(size_t bytes, unsigned count)
{
    if (bytes < CX_OWN_MAPPING_BYTES || bytes > SIZE_MAX - sizeof(BlockHead) - kHuge) return 0;
    const size_t len = PageLength(bytes + sizeof(BlockHead));
    // Keep takes blocks of this length while they fit the pool's bounds by themselves.
    const size_t fits = CX_KEEP_BYTES / len < CX_KEEP_BLOCKS ? CX_KEEP_BYTES / len : CX_KEEP_BLOCKS;
    unsigned have = CxKeptBlocks(bytes);
    for (unsigned made = 0; have < count && have < fits && made < fits; made++) {
        BlockHead* head = NewMapping(len);
        if (!head) break;
        if (!Keep(head, true)) {  // the pool is full of its like
            Unmap(head);
            break;
        }
        // What the pool holds of this length now: a block of it pushed out or taken meanwhile
        // (another thread frees and takes blocks) is not counted as kept.
        have = CxKeptBlocks(bytes);
    }
    return have;
}

unsigned CxKeptBlocks(size_t bytes)
{
    const size_t len = PageLength(bytes + sizeof(BlockHead));
    unsigned n = 0;
    AcquireSRWLockShared(&g_keepLock);
    for (int i = 0; i < g_nKept; i++) n += g_kept[i]->mapped == len;
    ReleaseSRWLockShared(&g_keepLock);
    return n;
}

uint64_t CxKeptBytes() { return (uint64_t)g_keptBytes; }

unsigned CxThreadMappings() { return t_mappings; }

void CxReleaseKept() { DropKept(); }

uint64_t CxMappedBytes() { return (uint64_t)g_mapped; }

uint64_t CxMappedPeak() { return (uint64_t)g_mappedPeak; }

void CxResetMappedPeak()
{
    for (LONG64 peak = g_mappedPeak; InterlockedCompareExchange64(&g_mappedPeak, g_mapped, peak) != peak;)
        peak = g_mappedPeak;
}

void CxSetAllocationLimit(uint64_t bytes) { g_allocLimit = bytes; }

void CxSetBlocksLeft(long n) { g_blocksLeft = n < 0 ? -1 : (LONG)n; }
