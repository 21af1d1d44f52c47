#include "GifThread.h"
#include "ximamemory.h"
#include <objbase.h>
#include <process.h>
#include "FrameClock.h"

namespace {
void SleepMs(DWORD ms) { ::Sleep(ms); }
LONGLONG CounterNow()
{
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}
}

CGifThread::CGifThread()
    : m_bKeepLast10(0), m_bWhiteBk(0), m_nOutputOption(0), m_nCursorMode(0), m_nFps(20), m_fScale(0.5f),
      m_bImgLogo(0), m_nImgLogoPos(0), m_nImgLogoSize(100), m_pLogoImage(NULL), m_bTxtLogo(0),
      m_nTxtLogoPos(0), m_hThread(NULL), m_nThreadId(0), m_hNotifyWnd(NULL), m_pFilterTable(NULL),
      m_nRecordBudget(~0ull), m_bBudgetReached(FALSE), m_fRecordScale(1.0f), m_pfnSleep(SleepMs), m_pfnNow(CounterNow),
      m_hReady(NULL)
{
    ZeroMemory(&m_surface, sizeof(m_surface));
    m_rcCapture.left = 150;
    m_rcCapture.top = 200;
    m_rcCapture.right = 550;
    m_rcCapture.bottom = 450;
    m_szOutFile[0] = 0;
    m_szImgLogoFile[0] = 0;
    ZeroMemory(&m_txtLogo, sizeof(m_txtLogo));
    lstrcpynW(m_txtLogo.lfont.lfFaceName, L"Arial", LF_FACESIZE);
    m_txtLogo.lfont.lfHeight = -12;
    m_txtLogo.lfont.lfCharSet = 1;
    m_txtLogo.lfont.lfWeight = 400;
    m_txtLogo.fcolor = 0x00FFFFFF;
    m_txtLogo.bcolor = 0;
    m_txtLogo.align = 1;
    m_txtLogo.opaque = 1;
    m_txtLogo.b_opacity = 0.0f;
    m_txtLogo.b_round = 0;
}

CGifThread::~CGifThread()
{
    Stop();
    EndCapture();  // frames captured without the worker (tests) leave their copying objects
    // Frames imported while no worker ran are still ours.
    ClearFrames();
    delete m_pFilterTable;
    delete m_pLogoImage;
}

BOOL CGifThread::Start()
{
    if (m_hThread) return TRUE;
    m_preparer.Start();  // the recordings' helper, made once
    m_hReady = ::CreateEventW(NULL, TRUE, FALSE, NULL);
    if (!m_hReady) return FALSE;
    unsigned tid = 0;
    m_hThread = (HANDLE)_beginthreadex(NULL, 0, ThreadProc, this, 0, &tid);
    if (!m_hThread) {
        ::CloseHandle(m_hReady);
        m_hReady = NULL;
        return FALSE;
    }
    m_nThreadId = tid;
    // Commands may be posted as soon as we return: wait until the worker's queue exists.
    HANDLE waits[2] = {m_hReady, m_hThread};
    ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    ::CloseHandle(m_hReady);
    m_hReady = NULL;
    return TRUE;
}

void CGifThread::Stop()
{
    if (!m_hThread) return;
    BOOL posted = ::PostThreadMessageW(m_nThreadId, WM_QUIT, 0, 0);
    while (::WaitForSingleObject(m_hThread, posted ? INFINITE : 50) == WAIT_TIMEOUT)
        posted = ::PostThreadMessageW(m_nThreadId, WM_QUIT, 0, 0);
    ::CloseHandle(m_hThread);
    m_hThread = NULL;
    m_nThreadId = 0;
}

BOOL CGifThread::PostCommand(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return m_nThreadId && ::PostThreadMessageW(m_nThreadId, message, wParam, lParam);
}

void CGifThread::Notify(UINT message, LPARAM lParam, WPARAM wParam) const
{
    if (m_hNotifyWnd) ::PostMessageW(m_hNotifyWnd, message, wParam, lParam);
}

CxFrame* CGifThread::GetFrame(int n) const
{
    if (n < 1 || n > m_frames.GetSize()) return NULL;
    return m_frames[n - 1];
}

int CGifThread::PlayLength() const
{
    LONGLONG length = 0;
    for (INT_PTR i = 0; i < m_frames.GetSize(); i++)
        if (m_frames[i] && m_frames[i]->delay > 0) length += m_frames[i]->delay;
    return length < 0x7FFFFFFF ? (int)length : 0x7FFFFFFF;
}

void CGifThread::KeepLastTenSeconds()
{
    // The newest frame counts its period: the frames kept play ten seconds, and without the
    // oldest of them they would play less.
    int total = PlayLength();
    while (m_frames.GetSize() > 1 && total - m_frames[0]->delay >= KEEP_LAST_HUNDREDTHS) {
        total -= m_frames[0]->delay;
        delete m_frames[0]->image;
        delete m_frames[0];
        m_frames.RemoveAt(0);
    }
}

CxImage* CGifThread::GetFrameImage(int n) const
{
    CxFrame* f = GetFrame(n);
    return f ? f->image : NULL;
}

void CGifThread::SetCaptureRect(int left, int top, int right, int bottom, int nCursorMode)
{
    if (right < left || bottom < top) return;
    m_rcCapture.left = left;
    m_rcCapture.top = top;
    m_rcCapture.right = right;
    m_rcCapture.bottom = bottom;
    m_nCursorMode = nCursorMode;
}

void CGifThread::ClearFrames() { FreeFrames(m_frames); }

void CGifThread::FreeFrames(CxFrameArray& frames)
{
    for (INT_PTR i = 0; i < frames.GetSize(); i++) {
        if (frames[i]) delete frames[i]->image;
        delete frames[i];
    }
    frames.RemoveAll();
}

unsigned __stdcall CGifThread::ThreadProc(void* pThis) { return static_cast<CGifThread*>(pThis)->Run(); }

unsigned CGifThread::Run()
{
    ::CoInitialize(NULL);
    MSG msg;
    ::PeekMessageW(&msg, NULL, WM_USER, WM_USER, PM_NOREMOVE);  // creates the queue
    // The thread's first use of the picture memory's thread data makes its heap (64 MB of address
    // space for a new thread): at its start, not in the first recording's room.
    CxThreadMappings();
    ::SetEvent(m_hReady);

    LARGE_INTEGER freq;
    ::QueryPerformanceFrequency(&freq);
    LONGLONG next = 0, period = 0;
    CFrameClock clock;
    int nCaptured = 0;
    bool bStopped = true;
    // One stop report a recording: a stop asked for after the worker stopped by itself (the
    // budget, a full queue) is not answered again.
    bool bReported = false;
    auto stop = [&](LPARAM why) {
        if (!bStopped) EndCapture();
        bStopped = true;
        if (bReported) return;
        bReported = true;
        Notify(UM_CAPTURE_STOPPED, why);
    };

    while (::GetMessageW(&msg, NULL, 0, 0) > 0) {
        switch (msg.message) {
        case UM_CAPTURE_START: {
            ClearFrames();
            nCaptured = 0;
            bStopped = false;
            bReported = false;
            m_bBudgetReached = FALSE;
            m_bKeepLast10 = msg.wParam != 0;
            int ms = (int)msg.lParam;
            m_nFps = ms > 0 ? 1000 / ms : 1000;
            if (m_nFps < 1) m_nFps = 1;
            BeginCapture();
            period = freq.QuadPart / m_nFps;
            clock.Start(freq.QuadPart, period);
            next = m_pfnNow();
            if (!::PostThreadMessageW(::GetCurrentThreadId(), UM_CAPTURE_TICK, 0, 0)) stop(0);
            break;
        }
        case UM_CAPTURE_STOP:
            stop(0);
            break;
        case UM_ENCODE: {
            BOOL ok = EncodeWebP(msg.lParam != 0);
            Notify(UM_ENCODE_DONE, ok ? 1 : 0);
            break;
        }
        case UM_ENCODE_OUTPUT:
            Notify(UM_ENCODE_DONE, RunOutputRoad((int)msg.wParam, (int)msg.lParam));
            break;
        case UM_CAPTURE_TICK: {
            if (bStopped) break;
            const LONGLONG taken = m_pfnNow();
            if (CaptureFrame()) {
                nCaptured++;
                // A frame shows until the next one was taken, whenever that is.
                int previous, last;
                clock.Capture(taken, &previous, &last);
                const INT_PTR n = m_frames.GetSize();
                if (previous >= 0 && n >= 2) m_frames[n - 2]->delay = previous;
                if (n >= 1) m_frames[n - 1]->delay = last;
                if (m_bKeepLast10) KeepLastTenSeconds();
                Notify(UM_FRAME_CAPTURED, nCaptured, clock.Length());
            } else if (m_bBudgetReached) {
                // No room for another frame: the recording ends as if stopped, its frames kept.
                stop(CAPTURE_STOPPED_BUDGET);
                break;
            }
            // Ticks keep to a schedule of one per period, so rounding and oversleeping do not
            // slow the rate down. A tick that comes late takes its frame at once and keeps the
            // schedule while it is less than a period behind, so a slow screen read now and
            // then costs no frame; one a whole period behind restarts the schedule (frames
            // missed are not made up in a burst).
            const LONGLONG now = m_pfnNow();
            next += period;
            if (next + period <= now) next = now;
            else if (next > now) m_pfnSleep((DWORD)(((next - now) * 1000 + freq.QuadPart - 1) / freq.QuadPart));  // not before it
            // The queue is full: end the recording rather than stall silently.
            if (!::PostThreadMessageW(::GetCurrentThreadId(), UM_CAPTURE_TICK, 0, 0)) stop(0);
            break;
        }
        default:
            break;
        }
    }
    EndCapture();
    ClearFrames();
    ::CoUninitialize();
    return 0;
}
