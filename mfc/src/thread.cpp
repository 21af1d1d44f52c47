/*
 * Supplies _beginthreadex and _endthreadex on top of CreateThread. The routine and its argument
 * travel to the new thread in a heap block. The trampoline copies that block and frees it before
 * calling the routine, whose return value becomes the thread's exit code.
 */
#include <windows.h>
#include "process.h"

namespace {
struct ThreadStart {
    unsigned (__stdcall* fn)(void*);
    void* arg;
};

DWORD WINAPI ThreadTrampoline(LPVOID p)
{
    ThreadStart s = *(ThreadStart*)p;
    // Freeing the block before the routine runs keeps it from leaking when the thread ends early
    // through ExitThread.
    HeapFree(GetProcessHeap(), 0, p);
    return s.fn(s.arg);
}
}  // namespace

extern "C" uintptr_t _beginthreadex(void* security, unsigned stack_size, unsigned (__stdcall* start)(void*),
                                    void* arg, unsigned initflag, unsigned* thrdaddr)
{
    ThreadStart* s = (ThreadStart*)HeapAlloc(GetProcessHeap(), 0, sizeof(ThreadStart));
    if (!s) return 0;
    s->fn = start;
    s->arg = arg;
    DWORD tid = 0;
    HANDLE h = CreateThread((LPSECURITY_ATTRIBUTES)security, stack_size, ThreadTrampoline, s, initflag, &tid);
    if (!h) {
        // The trampoline never runs when creation fails, so the block is freed here.
        HeapFree(GetProcessHeap(), 0, s);
        return 0;
    }
    if (thrdaddr) *thrdaddr = tid;
    // The thread handle is returned as an integer, and closing it is the caller's job.
    return (uintptr_t)h;
}

// Ends the calling thread at once with the given exit code.
extern "C" void _endthreadex(unsigned retval) { ExitThread(retval); }
