// Reading an animated WebP one composed frame at a time: only the file's bytes and the decoder's
// canvases are held, so a caller that converts each frame at once never keeps the whole animation
// twice. The file is read into memory when it is opened: another program that changes or
// shortens it afterwards changes nothing of what is decoded.
#pragma once
#include <windows.h>
#include <stdint.h>
#include <functional>
#include <webp/demux.h>

class CWebpFrameStream {
public:
    CWebpFrameStream();
    ~CWebpFrameStream();

    // Reads the file and starts the decoder, once holding the file and decoding it with every
    // frame kept as a 24-bit image is known to fit the memory budget. FALSE when it cannot be
    // read, is not WebP or does not fit; Fault() tells which (CXLOAD_*), NeededBytes() what it
    // would take.
    BOOL Open(LPCWSTR pszPath);
    int Fault() const { return m_nFault; }
    uint64_t NeededBytes() const { return m_nNeeded; }
    void Close();
    UINT Width() const { return m_info.canvas_width; }
    UINT Height() const { return m_info.canvas_height; }
    UINT FrameCount() const { return m_info.frame_count; }
    // Bytes of the file held while the stream is open.
    size_t FileBytes() const { return m_data.size; }
    // The canvas the file states, also when Open refused it (0 when it was not read).
    UINT AnnouncedWidth() const { return m_nAnnouncedWidth; }
    UINT AnnouncedHeight() const { return m_nAnnouncedHeight; }
    // The next composed canvas (BGRA, rows from the top, valid until the next call) and its
    // display time in milliseconds; FALSE when there is none or it does not decode. While the
    // frame is still being decoded ahead, whileWaiting runs about every 50 ms.
    BOOL Next(const BYTE** ppPixels, int* pDurationMs, const std::function<void()>& whileWaiting = nullptr);
    // From now on a worker thread decodes the next frames while the caller works on the one
    // before, into canvases of its own (AheadCanvases of them); FALSE (and the frames decoded in
    // Next as before) when they do not fit the memory budget with the rest of the decode, or they
    // or the thread cannot be made. Close ends the worker.
    BOOL DecodeAhead();
    static UINT AheadCanvases(UINT nWidth, UINT nHeight);
    static const size_t kAheadBytes = 32u << 20;
    static const UINT kMaxSlots = 8;

private:
    CWebpFrameStream(const CWebpFrameStream&);
    CWebpFrameStream& operator=(const CWebpFrameStream&);
    BOOL DecodeNext(const BYTE** ppPixels, int* pDurationMs);
    static unsigned __stdcall AheadProc(void* pThis);
    void StopAhead();
    void FreeSlots();

    WebPData m_data;  // the file's bytes, from WebPMalloc
    WebPAnimDecoder* m_pDecoder;
    WebPAnimInfo m_info;
    int m_nPrevTimestamp;
    // Decoding ahead: frame i goes to m_pSlots[i % m_nSlots]; under m_lock, frames decoded and
    // frames the caller is done with, the worker's end and the stop asked for.
    HANDLE m_hAhead;
    UINT m_nSlots;
    BYTE* m_pSlots[kMaxSlots];
    int m_nSlotDuration[kMaxSlots];
    SRWLOCK m_lock;
    CONDITION_VARIABLE m_changed;
    UINT m_nDecoded, m_nReleased, m_nGiven;
    bool m_bAheadEnded, m_bAheadQuit;
    int m_nFault;
    uint64_t m_nNeeded;
    UINT m_nAnnouncedWidth;
    UINT m_nAnnouncedHeight;
};
