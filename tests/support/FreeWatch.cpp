/*
 * Replaces the global new and delete with malloc and free, so every delete passes through
 * NoteFree. NoteFree adds one to each slot watching that pointer. The slots are plain globals with
 * no locking.
 */
#include "FreeWatch.h"
#include <stdlib.h>
#include <new>

namespace {
void* g_watched[kFreeWatchSlots];
int g_freed[kFreeWatchSlots];

void NoteFree(void* p)
{
    // A null delete is never counted. A pointer watched in two slots counts in both.
    for (int i = 0; i < kFreeWatchSlots; i++)
        if (p && g_watched[i] == p) g_freed[i]++;
}
}  // namespace

void WatchFree(int i, void* p)
{
    g_watched[i] = p;
    g_freed[i] = 0;
}

int FreedCount(int i) { return g_freed[i]; }

void UnwatchAll()
{
    for (int i = 0; i < kFreeWatchSlots; i++) g_watched[i] = nullptr;
}

void* operator new(size_t n)
{
    // A zero-size request is rounded up to 1 byte, so each new still returns its own non-null
    // block.
    void* p = malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new(size_t n, const std::nothrow_t&) noexcept { return malloc(n ? n : 1); }
void operator delete(void* p) noexcept
{
    NoteFree(p);
    free(p);
}
void operator delete(void* p, size_t) noexcept
{
    NoteFree(p);
    free(p);
}
