// Timing and C-heap measurements shared by the benchmarks.
#pragma once
#include <windows.h>
#include <malloc.h>
#include <algorithm>

inline double NowMs()
{
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return c.QuadPart * 1000.0 / f.QuadPart;
}

// Bytes in use on the C heap (where the kit and libwebp allocate).
inline long long HeapInUse()
{
    struct mallinfo2 m = mallinfo2();
    return (long long)(m.uordblks + m.hblkhd);
}

// Samples HeapInUse every millisecond from its own thread until Stop, which gives the peak
// above base.
class CHeapSampler {
public:
    explicit CHeapSampler(long long base) : m_base(base), m_peak(base), m_stop(0)
    {
        m_hThread = ::CreateThread(NULL, 0, Proc, this, 0, NULL);
    }
    long long Stop()
    {
        ::InterlockedExchange(&m_stop, 1);
        ::WaitForSingleObject(m_hThread, INFINITE);
        ::CloseHandle(m_hThread);
        m_peak = std::max(m_peak, HeapInUse());
        return m_peak - m_base;
    }

private:
    static DWORD WINAPI Proc(void* p)
    {
        CHeapSampler* s = (CHeapSampler*)p;
        while (!s->m_stop) {
            s->m_peak = std::max(s->m_peak, HeapInUse());
            ::Sleep(1);
        }
        return 0;
    }
    long long m_base, m_peak;
    volatile LONG m_stop;
    HANDLE m_hThread;
};
