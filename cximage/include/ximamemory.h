// The memory budget: how much more the process may allocate for pictures right now. Every place
// that makes frames (decoders, importers, the recording, the output roads) asks it before it
// allocates, so work that cannot fit is refused at once instead of failing half way.
#pragma once
#include <stddef.h>
#include <stdint.h>

// The memory the process can really get now, less a margin for everything else: the smaller of
// the available physical memory and the free address space (the process's own address-space
// limit included), and of the cap below when one is set. 0 when there is nothing to spare.
uint64_t CxMemoryBudget();
// true when bytes fit the budget.
bool CxFitsMemoryBudget(uint64_t bytes);
// Caps the budget at bytes (0: no cap). The cap can only lower it; tests use it to see the
// refusals without filling the machine.
void CxSetMemoryBudgetCap(uint64_t bytes);
uint64_t CxGetMemoryBudgetCap();
// Picture blocks (an image's pixels and alpha, a decoder's rows), freed with CxFree only: as
// malloc and calloc, failing as when the system has no memory for a block larger than the limit
// set (0: none; tests use the limit to see a real allocation failure). A block of at least
// CX_OWN_MAPPING_BYTES has a mapping of its own. When freed it is kept for the next block of the
// same length (a few blocks, CX_KEEP_BYTES at most; the oldest go back to the system first), and
// the budget counts what is kept as available, so freed frames never count as used.
void* CxMalloc(size_t bytes);
void* CxCalloc(size_t bytes);
void CxFree(void* block);
void CxSetAllocationLimit(uint64_t bytes);
// Lets the next n blocks be made and fails every one after them, as when the system runs out of
// memory part way through a task (a negative n: no end, as at start; tests set it).
void CxSetBlocksLeft(long n);
const size_t CX_OWN_MAPPING_BYTES = 256u << 10;
const size_t CX_KEEP_BLOCKS = 16, CX_KEEP_BYTES = 64u << 20;
// Makes blocks for CxMalloc(bytes) ready ahead of need, their pages taken, until count of them
// are kept, within the pool's bounds; returns how many are kept. The caller keeps count within
// the budget. Slow: for a thread of low priority, so that the one that takes them never waits on
// new pages; it allocates nothing else (a thread's first malloc can reserve 64 MB of address
// space).
unsigned CxPrepareBlocks(size_t bytes, unsigned count);
// Kept blocks that a CxMalloc(bytes) would take; bytes kept in all; every kept block given back.
unsigned CxKeptBlocks(size_t bytes);
uint64_t CxKeptBytes();
void CxReleaseKept();
// New mappings the calling thread has made for blocks so far (each one pays for new pages).
unsigned CxThreadMappings();
// Bytes the blocks with mappings of their own hold now, and the most they held since the last
// CxResetMappedPeak (which starts a new peak from now).
uint64_t CxMappedBytes();
uint64_t CxMappedPeak();
void CxResetMappedPeak();
// Kept free for the program itself (windows, libraries, the encoder's small buffers).
const uint64_t CX_MEMORY_MARGIN = 384ull << 20;
// Bytes as whole mebibytes, rounded up (for messages); UINT32_MAX past what that holds.
inline unsigned CxMegabytes(uint64_t bytes)
{
    const uint64_t mb = (bytes >> 20) + ((bytes & ((1u << 20) - 1)) != 0);
    return mb > UINT32_MAX ? UINT32_MAX : (unsigned)mb;
}
