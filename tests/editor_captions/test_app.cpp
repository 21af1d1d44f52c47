#include "TovrelApp.h"
#include "caption_test_util.h"
#include <stdlib.h>
#include <new>

// The application object of the test program (the program's own lives in TheApp.cpp).
CTovrelApp theApp;

// Every block freed goes through here, so the tests can count how often a caption was freed.
namespace {
const int kWatch = 8;
void* g_watched[kWatch];
int g_freed[kWatch];

void NoteFree(void* p)
{
    for (int i = 0; i < kWatch; i++)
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
    for (int i = 0; i < kWatch; i++) g_watched[i] = NULL;
}

void* operator new(size_t n)
{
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
