// A picture the browser shows: every frame of an animated GIF composed onto the canvas as
// the file's disposals say, or one frame of a still image.
#pragma once
#include <windows.h>
#include <memory>
#include <vector>

class WbPicture
{
public:
    // Canvases larger than this many pixels are refused; an animation keeps only the frames
    // that fit kMaxTotalPixels together.
    static const UINT64 kMaxCanvasPixels = UINT64(1) << 24;
    static const UINT64 kMaxTotalPixels = UINT64(1) << 25;

    // Reads a GIF (by its signature) through giflib, anything else through the image kit.
    // NULL for a file that cannot be read or decoded.
    static std::shared_ptr<WbPicture> Load(LPCWSTR path);
    // From GIF bytes in memory; NULL when they do not decode to at least one frame.
    static std::shared_ptr<WbPicture> FromGif(const BYTE* data, size_t size);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int FrameCount() const { return (int)m_frames.size(); }
    // Times the animation plays; 0 forever.
    UINT PlayCount() const { return m_playCount; }
    // Frame i: Width() x Height() BGRA pixels, top row first, alpha 0 or 255.
    const BYTE* Frame(int i) const { return m_frames[i].bits.data(); }
    // The file's delay of frame i, in hundredths of a second.
    int Delay(int i) const { return m_frames[i].delay; }
    // How long frame i stays on screen in milliseconds (delays of 10 ms or less show 100 ms,
    // as browsers do).
    UINT DisplayDelay(int i) const;

    // Frame i over a solid colour as a packed 24-bit bottom-up DIB (header and pixels) in
    // movable global memory, for the clipboard's CF_DIB; NULL when out of memory.
    HGLOBAL MakeDib(int i, COLORREF background) const;
    // Frame i over a solid colour, as 32-bit pixels with zero alpha (top row first).
    void Compose(int i, COLORREF background, std::vector<BYTE>& out) const;

private:
    struct Frame_ {
        std::vector<BYTE> bits;
        int delay;
    };
    int m_width = 0, m_height = 0;
    UINT m_playCount = 1;
    std::vector<Frame_> m_frames;
};
