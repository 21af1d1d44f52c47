#include "WebpStream.h"
#include "WebpReader.h"
#include "ximadef.h"
#include "ximamemory.h"
#include <process.h>
#include <string.h>

CWebpFrameStream::CWebpFrameStream()
    : m_pDecoder(NULL), m_nPrevTimestamp(0), m_hAhead(NULL), m_nSlots(0), m_nDecoded(0), m_nReleased(0), m_nGiven(0),
      m_bAheadEnded(false), m_bAheadQuit(false), m_nFault(CXLOAD_OK), m_nNeeded(0), m_nAnnouncedWidth(0),
      m_nAnnouncedHeight(0)
{
    WebPDataInit(&m_data);
    memset(&m_info, 0, sizeof(m_info));
    memset(m_pSlots, 0, sizeof(m_pSlots));
    memset(m_nSlotDuration, 0, sizeof(m_nSlotDuration));
    InitializeSRWLock(&m_lock);
    InitializeConditionVariable(&m_changed);
}

CWebpFrameStream::~CWebpFrameStream() { Close(); }

void CWebpFrameStream::Close()
{
    StopAhead();
    if (m_pDecoder) WebPAnimDecoderDelete(m_pDecoder);
    m_pDecoder = NULL;
    WebPDataClear(&m_data);
    memset(&m_info, 0, sizeof(m_info));
    m_nPrevTimestamp = 0;
}

BOOL CWebpFrameStream::Open(LPCWSTR pszPath)
{
    Close();
    m_nNeeded = 0;
    m_nAnnouncedWidth = m_nAnnouncedHeight = 0;
    m_nFault = CXLOAD_UNREADABLE;
    if (!pszPath) return FALSE;
    // The budget before the file is read: the file's bytes count against it with the frames.
    const uint64_t budget = CxMemoryBudget();
    WIN32_FILE_ATTRIBUTE_DATA attrs;
    if (::GetFileAttributesExW(pszPath, GetFileExInfoStandard, &attrs)) {
        const uint64_t size = ((uint64_t)attrs.nFileSizeHigh << 32) | attrs.nFileSizeLow;
        if (size > budget) {
            m_nFault = CXLOAD_NO_MEMORY;
            m_nNeeded = size;
            return FALSE;
        }
    }
    // A file shortened while it is read fails here; one changed later is decoded as it was read.
    if (!ReadWholeFile(pszPath, &m_data.bytes, &m_data.size)) return FALSE;
    m_nFault = CXLOAD_NOT_IMAGE;
    if (!IsWebpData(&m_data)) {
        Close();
        return FALSE;
    }
    // The decoder allocates its canvases as soon as it is made: the canvas and the frame count
    // come from the demuxer first, which holds no pixels.
    m_nFault = CXLOAD_DAMAGED;
    WebPDemuxer* demux = WebPDemux(&m_data);
    const uint32_t w = demux ? WebPDemuxGetI(demux, WEBP_FF_CANVAS_WIDTH) : 0;
    const uint32_t h = demux ? WebPDemuxGetI(demux, WEBP_FF_CANVAS_HEIGHT) : 0;
    const uint32_t n = demux ? WebPDemuxGetI(demux, WEBP_FF_FRAME_COUNT) : 0;
    if (demux) WebPDemuxDelete(demux);
    m_nAnnouncedWidth = w;
    m_nAnnouncedHeight = h;
    // A canvas wider or taller than WebP allows is a damaged file, not a memory need.
    const uint64_t need = WebpDecodeNeed(w, h, n, (((uint64_t)w * 3 + 3) & ~(uint64_t)3) * h);
    if (n == 0 || need == UINT64_MAX) {
        Close();
        return FALSE;
    }
    m_nNeeded = need + m_data.size;
    if (m_nNeeded > budget) {
        m_nFault = CXLOAD_NO_MEMORY;
        Close();
        return FALSE;
    }
    WebPAnimDecoderOptions options;
    memset(&options, 0, sizeof(options));
    options.color_mode = MODE_BGRA;
    options.use_threads = 0;
    m_pDecoder = WebPAnimDecoderNew(&m_data, &options);
    if (!m_pDecoder || !WebPAnimDecoderGetInfo(m_pDecoder, &m_info) || m_info.frame_count == 0 ||
        m_info.canvas_width == 0 || m_info.canvas_height == 0) {
        Close();
        return FALSE;
    }
    m_nFault = CXLOAD_OK;
    return TRUE;
}

BOOL CWebpFrameStream::Next(const BYTE** ppPixels, int* pDurationMs, const std::function<void()>& whileWaiting)
{
    if (!m_hAhead) return DecodeNext(ppPixels, pDurationMs);
    AcquireSRWLockExclusive(&m_lock);
    // The frame given last is done with: its canvas may take the one after the next.
    m_nReleased = m_nGiven;
    WakeAllConditionVariable(&m_changed);
    while (m_nDecoded <= m_nGiven && !m_bAheadEnded) {
        if (!whileWaiting) {
            SleepConditionVariableSRW(&m_changed, &m_lock, INFINITE, 0);
            continue;
        }
        if (SleepConditionVariableSRW(&m_changed, &m_lock, 50, 0) || m_nDecoded > m_nGiven) continue;
        ReleaseSRWLockExclusive(&m_lock);
        whileWaiting();
        AcquireSRWLockExclusive(&m_lock);
    }
    const BOOL ok = m_nDecoded > m_nGiven;
    if (ok) {
        *ppPixels = m_pSlots[m_nGiven % m_nSlots];
        *pDurationMs = m_nSlotDuration[m_nGiven % m_nSlots];
        m_nGiven++;
    }
    ReleaseSRWLockExclusive(&m_lock);
    return ok;
}

BOOL CWebpFrameStream::DecodeAhead()
{
    if (m_hAhead) return TRUE;
    if (!m_pDecoder) return FALSE;
    const size_t canvas = (size_t)m_info.canvas_width * m_info.canvas_height * 4;
    m_nSlots = AheadCanvases(m_info.canvas_width, m_info.canvas_height);
    // Only where they fit the budget with what the decode needs besides (the file is held now).
    if (!CxFitsMemoryBudget(m_nNeeded - m_data.size + (uint64_t)m_nSlots * canvas)) return FALSE;
    bool made = true;
    for (UINT k = 0; k < m_nSlots; k++) made = (m_pSlots[k] = (BYTE*)WebPMalloc(canvas)) != NULL && made;
    m_nDecoded = m_nReleased = m_nGiven = 0;
    m_bAheadEnded = m_bAheadQuit = false;
    if (made) m_hAhead = (HANDLE)_beginthreadex(NULL, 0, AheadProc, this, 0, NULL);
    if (!m_hAhead) {
        FreeSlots();
        return FALSE;
    }
    return TRUE;
}

UINT CWebpFrameStream::AheadCanvases(UINT nWidth, UINT nHeight)
{
    // As many as kAheadBytes hold, two at least: the worker runs ahead by that many frames, so
    // neither thread waits on the other at each frame on a busy machine.
    const uint64_t canvas = (uint64_t)nWidth * nHeight * 4;
    const uint64_t fit = kAheadBytes / (canvas ? canvas : 1);
    return fit < 2 ? 2 : fit > kMaxSlots ? kMaxSlots : (UINT)fit;
}

unsigned __stdcall CWebpFrameStream::AheadProc(void* pThis)
{
    CWebpFrameStream* self = (CWebpFrameStream*)pThis;
    const size_t canvas = (size_t)self->m_info.canvas_width * self->m_info.canvas_height * 4;
    for (UINT i = 0;; i++) {
        AcquireSRWLockExclusive(&self->m_lock);
        // Frame i's canvas is free once the caller is done with the frame that had it before.
        while (!self->m_bAheadQuit && i >= self->m_nReleased + self->m_nSlots)
            SleepConditionVariableSRW(&self->m_changed, &self->m_lock, INFINITE, 0);
        const bool quit = self->m_bAheadQuit;
        ReleaseSRWLockExclusive(&self->m_lock);
        const BYTE* pixels = NULL;
        int duration = 0;
        const BOOL ok = !quit && self->DecodeNext(&pixels, &duration);
        if (ok) memcpy(self->m_pSlots[i % self->m_nSlots], pixels, canvas);
        AcquireSRWLockExclusive(&self->m_lock);
        if (ok) {
            self->m_nSlotDuration[i % self->m_nSlots] = duration;
            self->m_nDecoded = i + 1;
        } else {
            self->m_bAheadEnded = true;
        }
        WakeAllConditionVariable(&self->m_changed);
        ReleaseSRWLockExclusive(&self->m_lock);
        if (!ok) return 0;
    }
}

void CWebpFrameStream::StopAhead()
{
    if (!m_hAhead) return;
    AcquireSRWLockExclusive(&m_lock);
    m_bAheadQuit = true;
    WakeAllConditionVariable(&m_changed);
    ReleaseSRWLockExclusive(&m_lock);
    ::WaitForSingleObject(m_hAhead, INFINITE);
    ::CloseHandle(m_hAhead);
    m_hAhead = NULL;
    FreeSlots();
}

void CWebpFrameStream::FreeSlots()
{
    for (UINT k = 0; k < kMaxSlots; k++) {
        WebPFree(m_pSlots[k]);
        m_pSlots[k] = NULL;
    }
}

BOOL CWebpFrameStream::DecodeNext(const BYTE** ppPixels, int* pDurationMs)
{
    if (!m_pDecoder || !WebPAnimDecoderHasMoreFrames(m_pDecoder)) return FALSE;
    uint8_t* canvas = NULL;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(m_pDecoder, &canvas, &timestamp) || !canvas) return FALSE;
    *ppPixels = canvas;
    *pDurationMs = timestamp - m_nPrevTimestamp;
    m_nPrevTimestamp = timestamp;
    return TRUE;
}
