// A picture the browser shows: an animated GIF played frame by frame from its file's bytes (the
// canvas composed as the file's disposals say), or one frame of a still image. Only the file
// and one or two canvases are held, however many frames the animation has.
#pragma once
#include <windows.h>
#include <memory>
#include <vector>

struct GifFileType;

// A block of picture memory (the image kit's: a large one is given back to the system when
// freed). Empty until Alloc.
class WbBlock
{
public:
    WbBlock() {}
    ~WbBlock() { Free(); }
    WbBlock(const WbBlock&) = delete;
    WbBlock& operator=(const WbBlock&) = delete;
    // n bytes (zeroed when asked), the old ones dropped; false when there is no memory.
    bool Alloc(size_t n, bool zero);
    void Free();
    BYTE* Data() const { return m_p; }
    size_t Size() const { return m_n; }

private:
    BYTE* m_p = NULL;
    size_t m_n = 0;
};

class WbPicture
{
public:
    // Canvases larger than this many pixels are refused.
    static const UINT64 kMaxCanvasPixels = UINT64(1) << 24;

    WbPicture();
    ~WbPicture();
    // Reads a GIF (by its signature) through giflib, anything else through the image kit.
    // NULL for a file that cannot be read or decoded.
    static std::shared_ptr<WbPicture> Load(LPCWSTR path);
    // The full path of the file Load read; "" for a picture from memory.
    LPCWSTR Path() const { return m_path.data(); }
    // From GIF bytes in memory (copied); NULL when they do not decode to at least one frame.
    static std::shared_ptr<WbPicture> FromGif(const BYTE* data, size_t size);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The frames that decode whole, up to the first that does not.
    int FrameCount() const { return (int)m_delays.size(); }
    // Times the animation plays; 0 forever.
    UINT PlayCount() const { return m_playCount; }
    // Frame i: Width() x Height() BGRA pixels, top row first, alpha 0 or 255; valid until the
    // next call of Frame or Compose. Frames asked in order cost one frame's decoding each; an
    // earlier frame plays the file again from its start. NULL when i is out of range.
    const BYTE* Frame(int i);
    // The file's delay of frame i, in hundredths of a second.
    int Delay(int i) const { return m_delays[i]; }
    // How long frame i stays on screen in milliseconds (delays of 10 ms or less show 100 ms,
    // as browsers do).
    UINT DisplayDelay(int i) const;

    // Frame i over a solid colour as a packed 24-bit bottom-up DIB (header and pixels) in
    // movable global memory, for the clipboard's CF_DIB; NULL when out of memory. Played on a
    // canvas of its own: the frame Frame last gave stays where it is.
    HGLOBAL MakeDib(int i, COLORREF background) const;
    // Frame i over a solid colour, as Width() x Height() 32-bit pixels with zero alpha (top row
    // first) in out; false when it cannot be had.
    bool Compose(int i, COLORREF background, WbBlock& out);

private:
    class Player;
    // Counts the frames of the GIF in pic's file, each decoded once and nothing kept, up to the
    // first that does not read; NULL when none does.
    static std::shared_ptr<WbPicture> ScanGif(std::shared_ptr<WbPicture> pic);
    int m_width = 0, m_height = 0;
    UINT m_playCount = 1;
    std::vector<int> m_delays;
    std::vector<WCHAR> m_path = std::vector<WCHAR>(1, 0);
    WbBlock m_file;   // the GIF's bytes
    WbBlock m_still;  // a still image's one frame
    std::unique_ptr<Player> m_player;
};
