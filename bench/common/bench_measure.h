// Time and memory of a benchmark run: wall and thread CPU time, the process's resident memory
// from the kernel, and the C heap in use (where the kit and the codecs allocate).
#pragma once
#include <windows.h>
#include <stdio.h>
#include <vector>

double NowMs();
double ThreadCpuMs(HANDLE hThread = ::GetCurrentThread());
// CPU time of the whole process so far.
double ProcessCpuMs();
// A field of /proc/self/status in KB ("VmRSS", "VmHWM"); -1 when unreadable.
long StatusKb(const char* field);
// Resets the kernel's peak resident mark (VmHWM); FALSE when it cannot.
bool ResetPeak();
long long HeapInUse();
// Minor page faults the process has taken so far (pages first touched).
long long MinorFaults();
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
double Worst(const std::vector<double>& v);

// Round r of an alternating benchmark: a then b, or b then a on odd rounds, so neither side
// always runs on a warmer machine.
template <class A, class B>
void Alternate(int round, A a, B b)
{
    if (round % 2) {
        b();
        a();
    } else {
        a();
        b();
    }
}

// The ratio ours / reference of each round: its median and its range.
struct RatioStats {
    double median, low, high;
    size_t rounds;
};
RatioStats Ratios(const std::vector<double>& ours, const std::vector<double>& ref);
// "LABEL: median M (range L - H, N rounds)[ SUFFIX]" and a newline.
void PrintRatio(const char* label, const std::vector<double>& ours, const std::vector<double>& ref,
                const char* suffix = "");
// The same line with its target judged on the median: "... (target <= T: met)" or "MISSED";
// bAtMost FALSE for a target the ratio must reach (>= T). The median is returned.
double PrintRatioTarget(const char* label, const std::vector<double>& ours, const std::vector<double>& ref,
                        bool bAtMost, double target, const char* note = "");

// One line "COMMAND ARGUMENT" of the standard input (command of up to 31, argument of up to 999
// characters); FALSE at its end or at "quit".
bool ReadCommand(char* command, char* argument);
// For a run.sh that alternates a program of ours with an outside tool: prints "ready" (and the
// text given), then for each command line until "quit" calls run(command, argument), which
// returns bool, and prints "ms WALL cpu CPU" when it succeeded, "failed COMMAND" otherwise.
template <class F>
int ServeTimed(const char* readyText, F run)
{
    printf("ready%s%s\n", readyText && *readyText ? " " : "", readyText ? readyText : "");
    fflush(stdout);
    char cmd[32], arg[1000];
    while (ReadCommand(cmd, arg)) {
        const double t0 = NowMs(), c0 = ThreadCpuMs();
        const bool ok = run(cmd, arg);
        const double cpu = ThreadCpuMs() - c0, ms = NowMs() - t0;
        if (ok) printf("ms %.0f cpu %.0f\n", ms, cpu);
        else printf("failed %s\n", cmd);
        fflush(stdout);
    }
    return 0;
}
