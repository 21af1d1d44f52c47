// Plays a WebP file (animated or still) one full canvas frame at a time, through libwebp.
#pragma once
#include <windows.h>
#include <vector>

struct WebPAnimDecoder;

class CefWebpAnimation
{
public:
    // Canvases larger than this many pixels are refused.
    static const UINT64 kMaxCanvasPixels = UINT64(1) << 24;

    CefWebpAnimation();
    ~CefWebpAnimation();

    // Reads the whole file and decodes its first frame. False, leaving the player empty, for a
    // file that cannot be read, is not a WebP, is cut short, has a too large canvas or a first
    // frame that does not decode.
    bool OpenFile(LPCWSTR path);
    // The same for bytes in memory; the player keeps its own copy.
    bool Open(const BYTE* data, size_t size);
    void Close();

    bool IsOpen() const { return m_decoder != NULL; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int FrameCount() const { return m_frameCount; }
    // Times the animation is played; 0: forever.
    UINT LoopCount() const { return m_loopCount; }

    // Canvas of the current frame: Width() x Height() BGRA pixels, top row first, alpha not
    // premultiplied. NULL when nothing is open.
    const BYTE* Pixels() const { return m_pixels; }
    // Index of the current frame within its loop, and of the loop.
    int FrameIndex() const { return m_frame; }
    UINT LoopIndex() const { return m_loop; }
    // Duration of the current frame as the file gives it, in milliseconds.
    int FrameDuration() const { return m_duration; }
    // How long the current frame stays on screen: durations of 10 ms or less show for 100 ms.
    UINT DisplayDelay() const { return DisplayDelayFor(m_duration); }
    static UINT DisplayDelayFor(int duration) { return duration <= 10 ? 100 : (UINT)duration; }

    // True when another frame follows: the current loop goes on, or another loop is due.
    // Never for a still picture.
    bool HasNextFrame() const;
    // Decodes the next frame. False at the end of the last loop or when the frame does not
    // decode; no further frame follows then, and the canvas may be partly overwritten.
    bool NextFrame();

private:
    // Decodes the frame after the current one, or the first one after a restart.
    bool DecodeNext(bool restart);

    std::vector<BYTE> m_data;
    WebPAnimDecoder* m_decoder;
    const BYTE* m_pixels;
    int m_width, m_height, m_frameCount;
    UINT m_loopCount, m_loop;
    int m_frame, m_duration, m_timestamp;
    bool m_broken;
};
