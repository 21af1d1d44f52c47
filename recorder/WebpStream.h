// Reading an animated WebP one composed frame at a time: only the decoder's canvases are held,
// so a caller that converts each frame at once never keeps the whole animation twice. The file
// is mapped, not read into memory: its pages are the system's file cache, which it can take back.
#pragma once
#include <windows.h>
#include <stdint.h>
#include <webp/demux.h>

class CWebpFrameStream {
public:
    CWebpFrameStream();
    ~CWebpFrameStream();

    // Reads the file and starts the decoder, once decoding it and keeping every frame as a
    // 24-bit image is known to fit the memory budget. FALSE when it cannot be read, is not WebP
    // or does not fit; Fault() tells which (CXLOAD_*), NeededBytes() what it would take.
    BOOL Open(LPCWSTR pszPath);
    int Fault() const { return m_nFault; }
    uint64_t NeededBytes() const { return m_nNeeded; }
    void Close();
    UINT Width() const { return m_info.canvas_width; }
    UINT Height() const { return m_info.canvas_height; }
    UINT FrameCount() const { return m_info.frame_count; }
    // The canvas the file states, also when Open refused it (0 when it was not read).
    UINT AnnouncedWidth() const { return m_nAnnouncedWidth; }
    UINT AnnouncedHeight() const { return m_nAnnouncedHeight; }
    // The next composed canvas (BGRA, rows from the top, valid until the next call) and its
    // display time in milliseconds; FALSE when there is none or it does not decode.
    BOOL Next(const BYTE** ppPixels, int* pDurationMs);

private:
    WebPData m_data;  // the mapped view of the file
    WebPAnimDecoder* m_pDecoder;
    WebPAnimInfo m_info;
    int m_nPrevTimestamp;
    int m_nFault;
    uint64_t m_nNeeded;
    UINT m_nAnnouncedWidth;
    UINT m_nAnnouncedHeight;
};
