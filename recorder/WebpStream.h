// Reading an animated WebP one composed frame at a time: only the file's bytes and the decoder's
// canvases are held, so a caller that converts each frame at once never keeps the whole animation
// twice. The file is read into memory when it is opened: another program that changes or
// shortens it afterwards changes nothing of what is decoded.
#pragma once
#include <windows.h>
#include <stdint.h>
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
    // display time in milliseconds; FALSE when there is none or it does not decode.
    BOOL Next(const BYTE** ppPixels, int* pDurationMs);

private:
    WebPData m_data;  // the file's bytes, from WebPMalloc
    WebPAnimDecoder* m_pDecoder;
    WebPAnimInfo m_info;
    int m_nPrevTimestamp;
    int m_nFault;
    uint64_t m_nNeeded;
    UINT m_nAnnouncedWidth;
    UINT m_nAnnouncedHeight;
};
