// Time and memory of a benchmark run: wall and thread CPU time, the process's resident memory
// from the kernel, and the C heap in use (where the kit and the codecs allocate).
#pragma once
#include <windows.h>
#include <vector>

double NowMs();
double ThreadCpuMs(HANDLE hThread = ::GetCurrentThread());
// A field of /proc/self/status in KB ("VmRSS", "VmHWM"); -1 when unreadable.
long StatusKb(const char* field);
// Resets the kernel's peak resident mark (VmHWM); FALSE when it cannot.
bool ResetPeak();
long long HeapInUse();
// Size of a file in bytes; -1 when it cannot be read.
long long FileSize(LPCWSTR path);

// Samples the bytes in use on the C heap every millisecond until Stop.
class CHeapSampler {
public:
    explicit CHeapSampler(long long base);
    // The peak above the base, in bytes.
    long long Stop();

private:
    static DWORD WINAPI Proc(void* p);
    long long m_base, m_peak;
    volatile LONG m_stop;
    HANDLE m_hThread;
};

double Median(std::vector<double> v);
double Best(const std::vector<double>& v);
