// Captures a 1280x720 rectangle of a changing window at 25 frames per second, in alternating
// rounds: through the capture thread, through the floor (a screen blit into one bitmap and each
// frame's pixels read into new memory that is kept, as the thread keeps its frames) and through a
// loop that reads every frame into one reused buffer; the last two on a thread that lives for all
// runs, as the capture thread does. Each run keeps the thread's schedule (one frame per period, a
// late frame restarting it). Prints the frames delivered and the CPU time per frame of each, the
// ratios thread / floor of each round with their median and range, and the cost of the first
// write to new memory per frame. First, before anything else has run in the process, the
// program's recording window (CTovrelDlg, its settings for 1280x720 at 25 fps) records a moving
// window behind its capture area through its own Start and Stop, alternating with the floor:
// frames kept / frames asked (the recording's own length at the rate) of each round.
//   capture_bench.exe [--seconds S] [--rounds N] [--window-seconds S] [--window-only]
#include "GifThread.h"
#include "bench_measure.h"
#include "TovrelApp.h"
#include "TovrelDlg.h"
#include "res_recorder.h"
#include "ximamemory.h"
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

CTovrelApp theApp;

namespace {

const int X = 0, Y = 100, W = 1280, H = 720, FPS = 25;
const size_t kStride = ((W * 3 + 3) & ~3), kFrameBytes = kStride * H;

// A window whose content moves every 20 ms.
class CChangingWnd : public CWnd {
public:
    BOOL Open()
    {
        if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"bench", WS_POPUP | WS_VISIBLE,
                      X, Y, W, H, NULL, NULL))
            return FALSE;
        SetTimer(1, 20, NULL);
        return TRUE;
    }
protected:
    int m_nPhase = 0;
    void OnTimer(UINT_PTR) { m_nPhase += 7; Invalidate(FALSE); }
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint()
    {
        CPaintDC dc(this);
        for (int i = 0; i < 16; i++) {
            int x = (m_nPhase * (i + 1) / 4 + i * 50) % W;
            dc.FillSolidRect(0, i * (H / 16), W, H / 16, RGB((i * 16) & 255, (m_nPhase + i * 30) & 255, 128));
            dc.FillSolidRect(x, i * (H / 16), 60, H / 16, RGB(255 - i * 10, 40, (m_nPhase * 3) & 255));
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CChangingWnd, CWnd)
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

class CSink : public CWnd {
public:
    int m_nStopped = 0;
protected:
    LRESULT OnStopped(WPARAM, LPARAM) { m_nStopped++; return 0; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSink, CWnd)
    ON_MESSAGE(UM_CAPTURE_STOPPED, OnStopped)
END_MESSAGE_MAP()

void PumpFor(DWORD ms, int* stopFlag = NULL, int stopValue = 0)
{
    DWORD start = ::GetTickCount();
    MSG msg;
    while (::GetTickCount() - start < ms) {
        while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (stopFlag && *stopFlag >= stopValue) return;
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
    }
}

struct Run {
    bool keep;   // each frame into new memory, kept until the run ends
    int seconds;
    int frames;
    double cpuMs;
    long long faults;  // the process's minor faults during the run
};

// The floor, and with keep false the reused-buffer loop: the same rectangle blitted into one
// bitmap and read out as 24-bit rows, on the capture thread's schedule.
void BareLoop(Run* r)
{
    std::vector<BYTE*> kept;
    std::vector<BYTE> reused(kFrameBytes);
    HDC screen = ::GetDC(NULL);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, W, H);
    BITMAPINFO bi;
    ZeroMemory(&bi, sizeof(bi));
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = W;
    bi.bmiHeader.biHeight = H;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    LARGE_INTEGER freq, t0, t1, start;
    ::QueryPerformanceFrequency(&freq);
    ::QueryPerformanceCounter(&start);
    const LONGLONG period = freq.QuadPart * (1000 / FPS) / 1000;
    LONGLONG next = start.QuadPart;
    const double cpu0 = ThreadCpuMs();
    const long long faults0 = MinorFaults();
    for (;;) {
        ::QueryPerformanceCounter(&t0);
        if ((t0.QuadPart - start.QuadPart) * 1000 / freq.QuadPart >= r->seconds * 1000LL) break;
        HGDIOBJ old = ::SelectObject(mem, bmp);
        ::BitBlt(mem, 0, 0, W, H, screen, X, Y, SRCCOPY | CAPTUREBLT);
        ::SelectObject(mem, old);
        BYTE* bits = r->keep ? (BYTE*)calloc(1, kFrameBytes) : reused.data();
        if (bits && ::GetDIBits(screen, bmp, 0, H, bits, &bi, DIB_RGB_COLORS) == H) r->frames++;
        if (r->keep && bits) kept.push_back(bits);
        ::QueryPerformanceCounter(&t1);
        next += period;  // the capture thread's schedule: one frame per period, no catching up
        if (next <= t1.QuadPart) next = t1.QuadPart;
        else ::Sleep((DWORD)((next - t1.QuadPart) * 1000 / freq.QuadPart));
    }
    r->cpuMs = ThreadCpuMs() - cpu0;
    r->faults = MinorFaults() - faults0;
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(NULL, screen);
    for (BYTE* b : kept) free(b);
}

// Freed memory goes back to the system (the picture blocks kept for reuse too), so that every
// run writes its frames into new memory (as a first recording does), not into what the run
// before left.
void GiveBackMemory()
{
    CxReleaseKept();
    malloc_trim(0);
}

// The floor's own thread, started once and kept, as the capture thread is.
class CFloorThread {
public:
    CFloorThread() : m_pRun(NULL)
    {
        m_hGo = ::CreateEventW(NULL, FALSE, FALSE, NULL);
        m_hDone = ::CreateEventW(NULL, FALSE, FALSE, NULL);
        m_hThread = ::CreateThread(NULL, 0, Proc, this, 0, NULL);
    }
    ~CFloorThread()
    {
        m_pRun = NULL;
        ::SetEvent(m_hGo);
        ::WaitForSingleObject(m_hThread, INFINITE);
        for (HANDLE h : {m_hThread, m_hGo, m_hDone}) ::CloseHandle(h);
    }
    void Run(Run& r)
    {
        m_pRun = &r;
        ::SetEvent(m_hGo);
        while (::WaitForSingleObject(m_hDone, 0) == WAIT_TIMEOUT) PumpFor(50);  // the window keeps changing
        GiveBackMemory();
    }

private:
    static DWORD WINAPI Proc(LPVOID p)
    {
        CFloorThread* self = (CFloorThread*)p;
        for (;;) {
            ::WaitForSingleObject(self->m_hGo, INFINITE);
            if (!self->m_pRun) return 0;
            BareLoop(self->m_pRun);
            ::SetEvent(self->m_hDone);
        }
    }
    ::Run* volatile m_pRun;
    HANDLE m_hGo, m_hDone, m_hThread;
};

void RunThread(CGifThread& thread, CSink& sink, Run& r)
{
    const double cpu0 = ThreadCpuMs(thread.m_hThread);
    const long long faults0 = MinorFaults();
    sink.m_nStopped = 0;
    thread.PostCommand(UM_CAPTURE_START, 0, 1000 / FPS);
    PumpFor(r.seconds * 1000);
    thread.PostCommand(UM_CAPTURE_STOP);
    PumpFor(5000, &sink.m_nStopped, 1);
    r.cpuMs = ThreadCpuMs(thread.m_hThread) - cpu0;
    r.faults = MinorFaults() - faults0;
    r.frames = thread.GetFrameCount();
    thread.ClearFrames();  // the thread is stopped
    GiveBackMemory();
}

// Milliseconds per frame of the first write to new memory, and of writing a reused buffer.
void WriteCost(double& first, double& again)
{
    const int n = 10;
    std::vector<BYTE*> b(n);
    double t0 = NowMs();
    for (int i = 0; i < n; i++) {
        b[i] = (BYTE*)malloc(kFrameBytes);
        if (b[i]) memset(b[i], i + 1, kFrameBytes);
    }
    first = (NowMs() - t0) / n;
    t0 = NowMs();
    for (int i = 0; i < n; i++)
        if (b[i]) memset(b[i], i + 2, kFrameBytes);
    again = (NowMs() - t0) / n;
    for (BYTE* p : b) free(p);
}

// The program's recording window as the program opens it, with its settings in a fresh
// folder: the capture area 1280x720 at (X, Y), 25 fps.
class CRecordingWindow {
public:
    bool Open()
    {
        WCHAR tmp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, tmp);
        m_dir.Format(L"%scapture_bench_%u", tmp, (unsigned)::GetCurrentProcessId());
        ::CreateDirectoryW(m_dir, NULL);
        ::SetEnvironmentVariableW(L"APPDATA", m_dir);
        const CString ini = m_dir + L"\\brislowe.ini";
        const struct { LPCWSTR section, key; int value; } settings[] = {
            {L"POS", L"WndPosEmptyWidth", W}, {L"POS", L"WndPosEmptyHeight", H},
            {L"Param", L"Rate1", FPS},        {L"Param", L"Last10", 0},
            {L"Param", L"TopWnd", 0},
        };
        for (const auto& e : settings) {
            CString v;
            v.Format(L"%d", e.value);
            ::WritePrivateProfileStringW(e.section, e.key, v, ini);
        }
        m_dlg = new CTovrelDlg;
        theApp.m_pMainWnd = m_dlg;
        if (!m_dlg->Create(CTovrelDlg::IDD, NULL)) return false;
        PumpFor(500);  // the posted size and layout messages
        // The top bar where the capture area's top-left corner is (X, Y).
        const CRect area = m_dlg->GetThreadCaptureRect();
        CRect bar;
        m_dlg->GetWindowRect(&bar);
        m_dlg->SetWindowPos(NULL, bar.left + X - area.left, bar.top + Y - area.top, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_dlg->OnLayoutBorders(0, 0);
        PumpFor(300);
        return true;
    }
    // One recording of about seconds; frames kept and asked (its length at the rate).
    bool Record(int seconds, int* kept, int* asked)
    {
        m_dlg->PostMessage(WM_COMMAND, IDC_BTN_START);
        for (int i = 0; i < 200 && m_dlg->m_nState != 1; i++) PumpFor(10);
        PumpFor(seconds * 1000);
        m_dlg->PostMessage(WM_COMMAND, IDC_BTN_START);
        for (int i = 0; i < 500 && m_dlg->m_nState != 2; i++) PumpFor(10);
        if (m_dlg->m_nState != 2) return false;
        *kept = m_dlg->m_gifThread.GetFrameCount();
        *asked = (m_dlg->m_gifThread.PlayLength() * FPS + 50) / 100;
        return true;
    }
    CRect CaptureArea() const { return m_dlg->GetThreadCaptureRect(); }
    void Close()
    {
        if (!m_dlg) return;
        m_dlg->DestroyWindow();
        delete m_dlg;
        m_dlg = NULL;
        theApp.m_pMainWnd = NULL;
        // The settings the window saved on closing, and their folder.
        ::DeleteFileW(m_dir + L"\\brislowe.ini");
        ::RemoveDirectoryW(m_dir);
    }

private:
    CTovrelDlg* m_dlg = NULL;
    CString m_dir;
};

double PerFrame(const Run& r) { return r.frames ? r.cpuMs / r.frames : 0; }
double FaultsPerFrame(const Run& r) { return r.frames ? (double)r.faults / r.frames : 0; }

}  // namespace

int main(int argc, char** argv)
{
    int seconds = 4, rounds = 5, windowSeconds = 0;
    bool windowOnly = false;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--window-seconds") && i + 1 < argc) windowSeconds = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--window-only")) windowOnly = true;
    }
    if (seconds <= 0) seconds = 4;
    if (windowSeconds <= 0) windowSeconds = seconds;
    if (rounds < 5) rounds = 5;

    CChangingWnd wnd;
    if (!wnd.Open()) { fprintf(stderr, "cannot open the window\n"); return 1; }
    PumpFor(500);

    // The recording window first: its first recording is the first after the program's start.
    CRecordingWindow rec;
    if (!rec.Open()) { fprintf(stderr, "cannot open the recording window\n"); return 1; }
    {
        const CRect area = rec.CaptureArea();
        wnd.SetWindowPos(NULL, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        PumpFor(300);
        CFloorThread floor;
        std::vector<double> kepts, askeds, floorKept, floorAsked;
        printf("recording window: %dx%d at %d fps, %d s a recording, %d rounds\n", area.Width(), area.Height(), FPS,
               windowSeconds, rounds);
        for (int r = 0; r < rounds; r++) {
            int kept = 0, asked = 0;
            Run f = {true, windowSeconds, 0, 0, 0};
            bool ok = true;
            if (r % 2 == 0) {
                ok = rec.Record(windowSeconds, &kept, &asked);
                floor.Run(f);
            } else {
                floor.Run(f);
                ok = rec.Record(windowSeconds, &kept, &asked);
            }
            if (!ok || asked <= 0) { fprintf(stderr, "the recording did not stop\n"); return 1; }
            kepts.push_back(kept);
            askeds.push_back(asked);
            floorKept.push_back(f.frames);
            floorAsked.push_back(windowSeconds * FPS);
            printf("round %d: recording window %3d of %3d frames (%.3f)%s, floor %3d of %3d (%.3f)\n", r + 1, kept, asked,
                   (double)kept / asked, r == 0 ? " (first after start)" : "", f.frames, windowSeconds * FPS,
                   (double)f.frames / (windowSeconds * FPS));
            fflush(stdout);
        }
        PrintRatioTarget("recording window: frames kept / asked", kepts, askeds, false, 0.99);
        PrintRatio("floor beside it: frames kept / asked", floorKept, floorAsked);
        fflush(stdout);
    }
    rec.Close();
    if (windowOnly) {
        wnd.DestroyWindow();
        return 0;
    }
    wnd.SetWindowPos(NULL, X, Y, W, H, SWP_NOZORDER | SWP_NOACTIVATE);
    PumpFor(300);
    CSink sink;
    sink.CreateEx(0, AfxRegisterWndClass(0), L"sink", WS_POPUP, 0, 0, 1, 1, NULL, NULL);
    CGifThread thread;
    thread.SetNotifyWnd(sink.m_hWnd);
    thread.Start();
    thread.SetCaptureRect(X, Y, X + W, Y + H, 0);

    CFloorThread floor;
    const int asked = seconds * FPS;
    printf("%dx%d at %d fps, %d s per run (%d frames asked), %d rounds\n", W, H, FPS, seconds, asked, rounds);
    std::vector<double> tf, ff, rf, tc, fc, rc, tp, fp, first, again;
    for (int r = 0; r < rounds; r++) {
        Run t = {true, seconds, 0, 0, 0}, f = {true, seconds, 0, 0, 0}, u = {false, seconds, 0, 0, 0};
        // Each round in the other order, so neither side always runs on a warmer machine.
        if (r % 2 == 0) {
            RunThread(thread, sink, t);
            floor.Run(f);
            floor.Run(u);
        } else {
            floor.Run(u);
            floor.Run(f);
            RunThread(thread, sink, t);
        }
        double a, b;
        WriteCost(a, b);
        tf.push_back(t.frames);
        ff.push_back(f.frames);
        rf.push_back(u.frames);
        tc.push_back(PerFrame(t));
        fc.push_back(PerFrame(f));
        rc.push_back(PerFrame(u));
        tp.push_back(FaultsPerFrame(t));
        fp.push_back(FaultsPerFrame(f));
        first.push_back(a);
        again.push_back(b);
        printf("round %d: capture thread %3d frames (CPU %5.2f ms, %4.0f page faults each), floor %3d (%5.2f, %4.0f), "
               "reused buffer %3d (%5.2f)\n",
               r + 1, t.frames, PerFrame(t), FaultsPerFrame(t), f.frames, PerFrame(f), FaultsPerFrame(f), u.frames,
               PerFrame(u));
        fflush(stdout);
    }
    thread.Stop();

    printf("\nframes delivered of %d (median, range):\n", asked);
    printf("  capture thread                   %5.0f  (%.0f - %.0f)\n", Median(tf), Best(tf), Worst(tf));
    printf("  floor, each frame in new memory  %5.0f  (%.0f - %.0f)\n", Median(ff), Best(ff), Worst(ff));
    printf("  reused-buffer loop               %5.0f  (%.0f - %.0f)\n", Median(rf), Best(rf), Worst(rf));
    printf("CPU per frame (median): capture thread %.2f ms, floor %.2f ms, reused-buffer loop %.2f ms\n", Median(tc),
           Median(fc), Median(rc));
    printf("page faults per frame (median, whole process): capture thread %.0f, floor %.0f\n", Median(tp), Median(fp));
    printf("first write to new memory: %.2f ms per %dx%d frame (range %.2f - %.2f; %.1f us per 4 KB page); "
           "rewriting it %.2f ms\n",
           Median(first), W, H, Best(first), Worst(first), Median(first) * 1000 / (kFrameBytes / 4096.0),
           Median(again));
    PrintRatio("ratio frames capture thread / floor", tf, ff, "(target >= 0.95)");
    PrintRatio("ratio CPU per frame capture thread / floor", tc, fc);
    PrintRatio("ratio frames floor / reused-buffer loop", ff, rf);
    fflush(stdout);
    sink.DestroyWindow();
    wnd.DestroyWindow();
    return 0;
}
