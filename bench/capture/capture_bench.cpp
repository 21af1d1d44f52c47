// Captures an 800x600 rectangle of a changing window at 25 frames per second for 10 seconds,
// once through the capture thread and once with a bare BitBlt + GetDIBits loop, and prints
// the frames delivered and the CPU time per frame of each, and their ratio.
//   capture_bench.exe [seconds]          both runs
//   capture_bench.exe --window SECONDS   only shows the changing window (for an outside capturer)
#include "GifThread.h"
#include "bench_measure.h"
#include "TovrelApp.h"
#include <stdio.h>
#include <stdlib.h>
#include <vector>

CTovrelApp theApp;

namespace {

const int X = 100, Y = 100, W = 800, H = 600, FPS = 25;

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
    int m_nFrames = 0;
    int m_nStopped = 0;
protected:
    LRESULT OnFrame(WPARAM, LPARAM l) { m_nFrames = (int)l; return 0; }
    LRESULT OnStopped(WPARAM, LPARAM) { m_nStopped++; return 0; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSink, CWnd)
    ON_MESSAGE(UM_FRAME_CAPTURED, OnFrame)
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

struct BareResult {
    int frames;
    double cpuMs;
    int seconds;
};

// The floor: screen BitBlt and 24-bit GetDIBits of the same rectangle, on the same schedule.
DWORD WINAPI BareLoop(LPVOID p)
{
    BareResult* r = (BareResult*)p;
    std::vector<BYTE> bits(((W * 3 + 3) & ~3) * H);
    LARGE_INTEGER freq, t0, t1, start;
    ::QueryPerformanceFrequency(&freq);
    ::QueryPerformanceCounter(&start);
    const LONGLONG period = freq.QuadPart / FPS;
    LONGLONG next = start.QuadPart;
    for (;;) {
        ::QueryPerformanceCounter(&t0);
        if ((t0.QuadPart - start.QuadPart) * 1000 / freq.QuadPart >= r->seconds * 1000LL) break;
        HDC screen = ::GetDC(NULL);
        HDC mem = ::CreateCompatibleDC(screen);
        HBITMAP bmp = ::CreateCompatibleBitmap(screen, W, H);
        HGDIOBJ old = ::SelectObject(mem, bmp);
        ::BitBlt(mem, 0, 0, W, H, screen, X, Y, SRCCOPY | CAPTUREBLT);
        ::SelectObject(mem, old);
        BITMAPINFO bi;
        ZeroMemory(&bi, sizeof(bi));
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = W;
        bi.bmiHeader.biHeight = H;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 24;
        if (::GetDIBits(mem, bmp, 0, H, bits.data(), &bi, DIB_RGB_COLORS) == H) r->frames++;
        ::DeleteObject(bmp);
        ::DeleteDC(mem);
        ::ReleaseDC(NULL, screen);
        ::QueryPerformanceCounter(&t1);
        next += period;  // the same schedule as the capture thread keeps
        if (next <= t1.QuadPart) next = t1.QuadPart;
        else ::Sleep((DWORD)((next - t1.QuadPart) * 1000 / freq.QuadPart));
    }
    r->cpuMs = ThreadCpuMs(::GetCurrentThread());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int seconds = 10;
    bool windowOnly = false;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--window") && i + 1 < argc) { windowOnly = true; seconds = atoi(argv[++i]); }
        else seconds = atoi(argv[i]);
    }
    if (seconds <= 0) seconds = 10;

    CChangingWnd wnd;
    if (!wnd.Open()) { fprintf(stderr, "cannot open the window\n"); return 1; }
    PumpFor(500);
    if (windowOnly) {
        PumpFor(seconds * 1000);
        return 0;
    }
    const int asked = seconds * FPS;

    // 1. the capture thread
    CSink sink;
    sink.CreateEx(0, AfxRegisterWndClass(0), L"sink", WS_POPUP, 0, 0, 1, 1, NULL, NULL);
    CGifThread thread;
    thread.SetNotifyWnd(sink.m_hWnd);
    thread.Start();
    thread.SetCaptureRect(X, Y, X + W, Y + H, 0);
    double cpu0 = ThreadCpuMs(thread.m_hThread);
    thread.PostCommand(UM_CAPTURE_START, 0, 1000 / FPS);
    PumpFor(seconds * 1000);
    thread.PostCommand(UM_CAPTURE_STOP);
    PumpFor(5000, &sink.m_nStopped, 1);
    double threadCpu = ThreadCpuMs(thread.m_hThread) - cpu0;
    int threadFrames = thread.GetFrameCount();
    thread.Stop();

    // 2. the bare loop, on its own thread while this one keeps the window changing
    BareResult bare = {0, 0, seconds};
    HANDLE h = ::CreateThread(NULL, 0, BareLoop, &bare, 0, NULL);
    while (::WaitForSingleObject(h, 0) == WAIT_TIMEOUT) PumpFor(50);
    ::CloseHandle(h);

    double perThread = threadFrames ? threadCpu / threadFrames : 0;
    double perBare = bare.frames ? bare.cpuMs / bare.frames : 0;
    printf("frames asked                    %d\n", asked);
    printf("capture thread: frames           %d (%.1f%% of asked)\n", threadFrames, 100.0 * threadFrames / asked);
    printf("capture thread: CPU per frame    %.2f ms\n", perThread);
    printf("bare loop:      frames           %d (%.1f%% of asked)\n", bare.frames, 100.0 * bare.frames / asked);
    printf("bare loop:      CPU per frame    %.2f ms\n", perBare);
    printf("ratio CPU capture thread / bare  %.2f\n", perBare > 0 ? perThread / perBare : 0);
    fflush(stdout);
    sink.DestroyWindow();
    wnd.DestroyWindow();
    return 0;
}
