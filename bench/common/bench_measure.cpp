/*
 * Measurement helpers shared by the benchmarks: wall and CPU clocks, file sizes, resident memory
 * and page faults read from /proc, C-heap use sampled by a background thread, and summaries of
 * per-round values as median, best, worst and paired ratios. ResetPeak clears the peak resident
 * mark, so a later StatusKb("VmHWM") covers only what ran since. CHeapSampler takes a base from
 * HeapInUse, and Stop returns the peak above it. Ratios pairs rounds by index and feeds both
 * PrintRatio and PrintRatioTarget.
 */
#include "bench_measure.h"
#include "ximamemory.h"
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>

double NowMs()
{
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    // Counter ticks turned into milliseconds; the frequency is queried again on each call.
    return c.QuadPart * 1000.0 / f.QuadPart;
}

long long FileSize(LPCWSTR path)
{
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!::GetFileAttributesExW(path, GetFileExInfoStandard, &d)) return -1;
    // Gives -1 when the attributes cannot be read; otherwise the high and low halves are joined
    // into one 64-bit size.
    return ((long long)d.nFileSizeHigh << 32) | d.nFileSizeLow;
}

namespace {

double KernelAndUserMs(const FILETIME& k, const FILETIME& u)
{
    const ULONGLONG kk = ((ULONGLONG)k.dwHighDateTime << 32) | k.dwLowDateTime;
    const ULONGLONG uu = ((ULONGLONG)u.dwHighDateTime << 32) | u.dwLowDateTime;
    // FILETIME counts 100-nanosecond units, so 10000 make a millisecond: kernel plus user of
    // 25,000,000 units gives 2500 ms.
    return (double)(kk + uu) / 10000.0;
}

}  // namespace

double ThreadCpuMs(HANDLE hThread)
{
    FILETIME c, e, k, u;
    // Gives -1 when the times cannot be read.
    if (!::GetThreadTimes(hThread, &c, &e, &k, &u)) return -1;
    return KernelAndUserMs(k, u);
}

double ProcessCpuMs()
{
    FILETIME c, e, k, u;
    if (!::GetProcessTimes(::GetCurrentProcess(), &c, &e, &k, &u)) return -1;
    return KernelAndUserMs(k, u);
}

long StatusKb(const char* field)
{
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long v = -1;
    size_t n = strlen(field);
    // Lines read like "VmRSS:   1234 kB"; requiring the colon right after the name stops a longer
    // field sharing the prefix from matching, and atol stops at " kB". The last match wins; -1 if
    // none.
    while (fgets(line, sizeof(line), f))
        if (strncmp(line, field, n) == 0 && line[n] == ':') v = atol(line + n + 1);
    fclose(f);
    return v;
}

bool ResetPeak()
{
    FILE* f = fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    // Writing 5 to clear_refs resets the process's peak resident size (VmHWM).
    bool ok = fputs("5", f) >= 0;
    return fclose(f) == 0 && ok;
}

long long HeapInUse()
{
    struct mallinfo2 m = mallinfo2();
    // Large picture blocks have mappings of their own, outside malloc's figures.
    return (long long)(m.uordblks + m.hblkhd + CxMappedBytes());
}

long long MinorFaults()
{
    // The tenth field of /proc/self/stat, after the command name in parentheses (which may hold
    // spaces). getrusage is not used: Wine's headers give struct timeval another size.
    FILE* f = fopen("/proc/self/stat", "r");
    if (!f) return 0;
    char line[1024];
    const bool got = fgets(line, sizeof(line), f) != NULL;
    fclose(f);
    // The last ')' is used so that a command name holding ')' or spaces is skipped whole.
    const char* p = got ? strrchr(line, ')') : NULL;
    long long v = 0;
    // After ')' come the state character, five integers and the flags, then minor faults as the
    // tenth field; v stays 0 if the parse fails.
    if (p && sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %lld", &v) != 1) v = 0;
    return v;
}

CHeapSampler::CHeapSampler(long long base) : m_base(base), m_peak(base), m_stop(0)
{
    m_hThread = ::CreateThread(NULL, 0, Proc, this, 0, NULL);
}

long long CHeapSampler::Stop()
{
    ::InterlockedExchange(&m_stop, 1);
    ::WaitForSingleObject(m_hThread, INFINITE);
    ::CloseHandle(m_hThread);
    // One last reading after the thread has ended catches a peak between its final sample and
    // Stop.
    return std::max(m_peak, HeapInUse()) - m_base;
}

DWORD WINAPI CHeapSampler::Proc(void* p)
{
    CHeapSampler* s = (CHeapSampler*)p;
    while (!s->m_stop) {
        s->m_peak = std::max(s->m_peak, HeapInUse());
        ::Sleep(1);
    }
    return 0;
}

double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // Even counts average the two middle values: {1, 3, 5, 7} gives 4. The vector is a copy, so
    // sorting leaves the caller's order intact.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

double Worst(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

RatioStats Ratios(const std::vector<double>& ours, const std::vector<double>& ref)
{
    std::vector<double> r;
    for (size_t i = 0; i < ours.size() && i < ref.size(); i++)
        if (ref[i] > 0) r.push_back(ours[i] / ref[i]);
    if (r.empty()) return RatioStats{0, 0, 0, 0};
    return RatioStats{Median(r), Best(r), Worst(r), r.size()};
}

void PrintRatio(const char* label, const std::vector<double>& ours, const std::vector<double>& ref,
                const char* suffix)
{
    const RatioStats s = Ratios(ours, ref);
    printf("%s: median %.3f (range %.3f - %.3f, %u rounds)%s%s\n", label, s.median, s.low, s.high,
           (unsigned)s.rounds, *suffix ? " " : "", suffix);
}

double PrintRatioTarget(const char* label, const std::vector<double>& ours, const std::vector<double>& ref,
                        bool bAtMost, double target, const char* note)
{
    const RatioStats s = Ratios(ours, ref);
    // With no ratio kept the target counts as missed; bAtMost picks <= or >=.
    const bool met = s.rounds > 0 && (bAtMost ? s.median <= target : s.median >= target);
    char suffix[200];
    snprintf(suffix, sizeof(suffix), "(target %s %g: %s)%s%s", bAtMost ? "<=" : ">=", target, met ? "met" : "MISSED",
             *note ? " " : "", note);
    PrintRatio(label, ours, ref, suffix);
    return s.median;
}

bool ReadCommand(char* command, char* argument)
{
    char line[1100];
    command[0] = argument[0] = 0;
    if (!fgets(line, sizeof(line), stdin)) return false;
    // The command takes up to 31 characters and the argument the rest of the line, up to 999,
    // without its line ending; false on end of input, a blank line or "quit".
    return sscanf(line, "%31s %999[^\r\n]", command, argument) >= 1 && strcmp(command, "quit") != 0;
}
