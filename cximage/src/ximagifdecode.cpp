/*
 * Decodes a GIF's frames on worker threads into a ring of pixel slots that the drawer takes in
 * order. Worker k decodes frames k, k + workers and so on, each through its own reader. Before
 * each frame it waits until that frame's slot is free. Wait blocks until a frame's state is set,
 * and Release frees slots by raising the released count. All shared state sits under one SRW lock,
 * with one condition variable woken on every change.
 */
#include <gif_lib.h>
#include "ximagifblocks.h"
#include "ximagifdecode.h"
#include "ximagifmem.h"
#include <new>

CxGifFrameDecoder::CxGifFrameDecoder() : m_data(NULL), m_size(0), m_nWorkers(0), m_nReleased(0), m_bQuit(false)
{
    InitializeSRWLock(&m_lock);
    InitializeConditionVariable(&m_changed);
}

CxGifFrameDecoder::~CxGifFrameDecoder() { Stop(); }

bool CxGifFrameDecoder::Start(const BYTE* data, DWORD size, const std::vector<GifFrameSpan>& spans, unsigned nWorkers)
{
    // A second Start while workers exist is refused, as are an empty frame list and zero workers.
    if (!m_workers.empty() || spans.empty() || nWorkers == 0) return false;
    size_t largest = 0;
    for (const GifFrameSpan& f : spans)
        if ((size_t)f.width * f.height > largest) largest = (size_t)f.width * f.height;
    try {
        m_spans = spans;
        m_state.assign(spans.size(), 0);
        m_error.assign(spans.size(), 0);
        // Two frames for each worker: one it decodes while the one before waits to be drawn.
        m_slots.assign(2 * nWorkers, std::vector<GifPixelType>(largest));
        // Reserved up front so push_back never reallocates: each thread holds a pointer to its own
        // Worker entry, which must not move.
        m_workers.reserve(nWorkers);
    } catch (const std::bad_alloc&) {
        // No thread has started yet, so dropping the slots that were made leaves no buffers
        // behind.
        m_slots.clear();
        return false;
    }
    m_data = data;
    m_size = size;
    m_nReleased = 0;
    m_bQuit = false;
    m_nWorkers = nWorkers;
    for (unsigned k = 0; k < nWorkers; k++) {
        m_workers.push_back(Worker{this, k, NULL});
        m_workers.back().thread = ::CreateThread(NULL, 0, WorkerProc, &m_workers.back(), 0, NULL);
        if (!m_workers.back().thread) {
            m_workers.pop_back();
            break;
        }
    }
    // A frame whose worker was never made would never be decoded, so the whole start is undone;
    // Stop joins the threads already running.
    if (m_workers.size() < nWorkers) {  // every frame needs its worker
        Stop();
        return false;
    }
    return true;
}

DWORD WINAPI CxGifFrameDecoder::WorkerProc(void* pWorker)
{
    Worker* w = (Worker*)pWorker;
    CxGifFrameDecoder* self = w->owner;
    // The position is local, so each worker reads the shared bytes through its own cursor.
    CxGifMemory in = {self->m_data, self->m_size, 0};
    int err = 0;
    GifFileType* gf = CxOpenGifMemory(&in, &err);
    const uint32_t n = (uint32_t)self->m_spans.size(), slots = (uint32_t)self->m_slots.size();
    const uint32_t step = self->m_nWorkers;
    for (uint32_t i = w->first; i < n; i += step) {
        // Example with 2 workers (4 slots): frame 5 uses slot 1 and waits while m_nReleased is
        // below 2, that is until frame 1, the slot's last holder, is released.
        AcquireSRWLockExclusive(&self->m_lock);
        // Frame i's slot is free once the frames before the one that held it are drawn.
        while (!self->m_bQuit && i >= self->m_nReleased + slots)
            SleepConditionVariableSRW(&self->m_changed, &self->m_lock, INFINITE, 0);
        const bool quit = self->m_bQuit;
        ReleaseSRWLockExclusive(&self->m_lock);
        if (quit) break;
        // If the reader could not be opened, the worker's first frame fails with the open's error.
        const bool ok = gf && self->DecodeFrame(gf, &in, i, &err);
        AcquireSRWLockExclusive(&self->m_lock);
        // Set and broadcast under the lock, since Wait and the other workers sleep on the same
        // condition variable.
        self->m_state[i] = ok ? 1 : 2;
        self->m_error[i] = err;
        WakeAllConditionVariable(&self->m_changed);
        ReleaseSRWLockExclusive(&self->m_lock);
        if (!ok) break;  // nothing after a frame that does not decode is drawn
    }
    if (gf) DGifCloseFile(gf, &err);
    return 0;
}

bool CxGifFrameDecoder::DecodeFrame(GifFileType* gf, void* src, uint32_t i, int* pError)
{
    const GifFrameSpan& f = m_spans[i];
    ((CxGifMemory*)src)->pos = f.imagePos;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gf, &type) == GIF_ERROR || type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gf) == GIF_ERROR) {
        *pError = gf->Error;
        return false;
    }
    const GifImageDesc& d = gf->Image;
    // An image larger than the largest span would overrun the slot, so it fails instead.
    if ((size_t)d.Width * d.Height > m_slots[0].size()) {
        *pError = D_GIF_ERR_WRONG_RECORD;
        return false;
    }
    GifPixelType* out = m_slots[i % m_slots.size()].data();
    // Interlaced rows arrive in four passes: rows 0, 8, 16…; then 4, 12…; then 2, 6, 10…; then 1,
    // 3, 5…. Each row is written at its own place, so the slot reads top to bottom.
    static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    const int passes = d.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; pass++)
        for (int y = d.Interlace ? start[pass] : 0; y < d.Height; y += d.Interlace ? step[pass] : 1)
            if (DGifGetLine(gf, out + (size_t)y * d.Width, d.Width) == GIF_ERROR) {
                *pError = gf->Error;
                return false;
            }
    return true;
}

const GifPixelType* CxGifFrameDecoder::Wait(uint32_t i, int* pError)
{
    // An index out of range or a decoder that was never started gives NULL without touching
    // *pError.
    if (i >= m_state.size() || m_workers.empty()) return NULL;
    AcquireSRWLockExclusive(&m_lock);
    while (m_state[i] == 0) SleepConditionVariableSRW(&m_changed, &m_lock, INFINITE, 0);
    const bool ok = m_state[i] == 1;
    *pError = m_error[i];
    ReleaseSRWLockExclusive(&m_lock);
    // The slot is read after the lock is dropped: no worker rewrites it until frame i is released.
    return ok ? m_slots[i % m_slots.size()].data() : NULL;
}

void CxGifFrameDecoder::Release(uint32_t i)
{
    AcquireSRWLockExclusive(&m_lock);
    // Kept as a maximum, so releasing an earlier frame again never takes back slots already freed.
    if (i + 1 > m_nReleased) m_nReleased = i + 1;
    WakeAllConditionVariable(&m_changed);
    ReleaseSRWLockExclusive(&m_lock);
}

void CxGifFrameDecoder::Stop()
{
    AcquireSRWLockExclusive(&m_lock);
    m_bQuit = true;
    WakeAllConditionVariable(&m_changed);
    ReleaseSRWLockExclusive(&m_lock);
    // Each thread sees m_bQuit at its next wait or next frame and returns; it is joined before its
    // handle is closed.
    for (Worker& w : m_workers) {
        ::WaitForSingleObject(w.thread, INFINITE);
        ::CloseHandle(w.thread);
    }
    m_workers.clear();
    m_slots.clear();
}
