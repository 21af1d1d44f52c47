// The memory budget lowered for a test, and the process's peak memory measured around a step.
#pragma once
#include <stdint.h>
#include "ximamemory.h"

// Caps the memory budget for the life of the object.
class CBudgetCap {
public:
    explicit CBudgetCap(uint64_t bytes) : m_old(CxGetMemoryBudgetCap()) { CxSetMemoryBudgetCap(bytes); }
    ~CBudgetCap() { CxSetMemoryBudgetCap(m_old); }

private:
    uint64_t m_old;
};

// Makes every picture allocation larger than bytes fail, as when the system has no memory, for
// the life of the object.
class CAllocationLimit {
public:
    explicit CAllocationLimit(uint64_t bytes) { CxSetAllocationLimit(bytes); }
    ~CAllocationLimit() { CxSetAllocationLimit(0); }
};

// Lets n more picture allocations succeed and fails every one after them, for the life of the
// object.
class CBlocksLeft {
public:
    explicit CBlocksLeft(long n) { CxSetBlocksLeft(n); }
    ~CBlocksLeft() { CxSetBlocksLeft(-1); }
};

// Limits the process's address space (as ulimit -v does) to what it uses now plus bytes, for
// the life of the object.
class CAddressSpaceLimit {
public:
    explicit CAddressSpaceLimit(uint64_t bytes);
    ~CAddressSpaceLimit();

private:
    uint64_t m_old;
};

// Starts a new peak: the resident-memory high-water mark is set back to what is resident now.
void ResetPeakMemory();
// Resident memory now and its peak since ResetPeakMemory, in bytes (0 when unknown).
uint64_t ResidentMemory();
uint64_t PeakMemory();
