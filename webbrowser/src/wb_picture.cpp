// Decoding of the pictures the browser shows.
#include "wb_picture.h"
#include "ximage.h"
#include "ximamemory.h"
#include "src/cef_page_view.h"
#include "src/cef_webp_animation.h"
#include <string.h>
#include "native_begin.h"
#include <gif_lib.h>
#include "ximagifmem.h"
#include "native_end.h"

bool WbBlock::Alloc(size_t n, bool zero)
{
    // The old block is freed first, so a failed Alloc leaves the block empty (size 0) rather than
    // holding the old bytes.
    Free();
    m_p = (BYTE*)(zero ? CxCalloc(n) : CxMalloc(n));
    m_n = m_p ? n : 0;
    return m_p != NULL;
}

void WbBlock::Free()
{
    CxFree(m_p);
    // Resetting both fields lets the destructor run after an explicit Free without freeing twice.
    m_p = NULL;
    m_n = 0;
}

namespace {

bool ReadFile(LPCWSTR path, WbBlock& data)
{
    // FILE_SHARE_WRITE lets the file be read while another handle has it open for writing.
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    // Empty files, and files of 2^30 bytes (1 GiB) or more, are refused. The upper limit also
    // keeps the DWORD cast in the read exact.
    bool ok = GetFileSizeEx(h, &size) && size.QuadPart > 0 && size.QuadPart < (LONGLONG(1) << 30) &&
              data.Alloc((size_t)size.QuadPart, false);
    if (ok) {
        DWORD got = 0;
        // A short read, where got is less than the size, counts as failure.
        ok = ::ReadFile(h, data.Data(), (DWORD)data.Size(), &got, NULL) && got == data.Size();
    }
    CloseHandle(h);
    return ok;
}

bool IsLoopExtension(const GifByteType* ext)
{
    // ext[0] is the block's length, and ext+1 holds the 11-byte application identifier. Either
    // identifier marks the loop extension.
    return ext[0] == 11 && (!memcmp(ext + 1, "NETSCAPE2.0", 11) || !memcmp(ext + 1, "ANIMEXTS1.0", 11));
}

// Reads the records up to the next image and that image: its graphic control block into *gcb,
// a NETSCAPE2.0 loop count met on the way into *loops (when given), then start(descriptor, gcb)
// once and row(y, indices) for each of its rows, de-interlaced. 1: an image read whole; 0: the
// end of the file; -1: a record that does not read (a file cut short or damaged).
template <class Start, class Row>
int ReadImage(GifFileType* gf, GraphicsControlBlock* gcb, int* loops, std::vector<GifByteType>& line, Start start,
              Row row)
{
    *gcb = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gf, &type) == GIF_ERROR) return -1;
        if (type == TERMINATE_RECORD_TYPE) return 0;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = NULL;
            if (DGifGetExtension(gf, &code, &ext) == GIF_ERROR) return -1;
            // ext[0] is the block length and ext+1 its data. giflib decodes the disposal, delay
            // and transparent index from it into *gcb.
            if (ext && code == GRAPHICS_EXT_FUNC_CODE) DGifExtensionToGCB(ext[0], ext + 1, gcb);
            bool loop = ext && code == APPLICATION_EXT_FUNC_CODE && IsLoopExtension(ext);
            // The remaining sub-blocks are read and dropped until giflib gives NULL, leaving the
            // reader at the next record.
            while (ext) {
                if (DGifGetExtensionNext(gf, &ext) == GIF_ERROR) return -1;
                // loop is cleared after the first sub-block, so the count is read only there.
                // ext[0] >= 3 ensures three bytes, ext[1] == 1 marks the loop sub-block, and
                // ext[2..3] is a little-endian count: bytes 5, 0 give 5.
                if (loop && loops && ext && ext[0] >= 3 && ext[1] == 1) *loops = ext[2] | (ext[3] << 8);
                loop = false;
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gf) == GIF_ERROR) return -1;
        const GifImageDesc& d = gf->Image;
        // A zero-sized image, or one with neither a local nor a global colour map, is refused. The
        // map that start picks is therefore not NULL.
        if (d.Width <= 0 || d.Height <= 0 || (!d.ColorMap && !gf->SColorMap)) return -1;
        start(d, *gcb);
        line.resize((size_t)d.Width);
        // These are the four interlace passes. With a height of 10, rows arrive in the order 0, 8,
        // 4, 2, 6, 1, 3, 5, 7, 9, and row() receives each row's real y.
        static const int kFirst[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        const int passes = d.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; pass++) {
            const int step = d.Interlace ? kStep[pass] : 1;
            for (int y = d.Interlace ? kFirst[pass] : 0; y < d.Height; y += step) {
                if (DGifGetLine(gf, line.data(), d.Width) == GIF_ERROR) return -1;
                row(y, line.data());
            }
        }
        return 1;
    }
}

}  // namespace

// Plays the frames in order onto a canvas of its own, reading the file as it goes.
class WbPicture::Player
{
public:
    // The Player keeps a reference to the picture and reads its file, width and height. It must
    // not outlive the picture.
    explicit Player(const WbPicture& pic) : m_pic(pic) {}
    ~Player() { Close(); }

    // The canvas after frame i; NULL when it cannot be had.
    const BYTE* Seek(int i)
    {
        if (i < 0 || i >= m_pic.FrameCount()) return NULL;
        // First use, or a frame earlier than the one shown, reopens the file and replays from
        // frame 0. For example, with frame 5 shown, Seek(3) rewinds and steps four times (frames 0
        // to 3), while Seek(5) steps none.
        if ((!m_gif || m_at > i) && !Rewind()) return NULL;
        while (m_at < i)
            if (!Step()) return NULL;
        return m_canvas.Data();
    }

private:
    void Close()
    {
        int err = 0;
        if (m_gif) DGifCloseFile(m_gif, &err);
        m_gif = NULL;
    }

    bool Rewind()
    {
        Close();
        // The read offset returns to 0, so decoding restarts at the file's first byte.
        m_src = {m_pic.m_file.Data(), m_pic.m_file.Size(), 0};
        int err = 0;
        m_gif = CxOpenGifMemory(&m_src, &err);
        const size_t bytes = size_t(m_pic.m_width) * m_pic.m_height * 4;
        // The canvas is kept across rewinds when its size already matches. It is cleared to
        // transparent black in either case.
        if (!m_gif || (m_canvas.Size() != bytes && !m_canvas.Alloc(bytes, true))) {
            Close();
            return false;
        }
        memset(m_canvas.Data(), 0, bytes);
        // -1 means no frame has been drawn yet, so the first Step applies no disposal.
        m_at = -1;
        m_disposal = DISPOSAL_UNSPECIFIED;
        return true;
    }

    // Clears rows top..bottom, columns left..right of the canvas (clipped to it) to transparent.
    void Clear(int left, int top, int right, int bottom)
    {
        const int W = m_pic.m_width, H = m_pic.m_height;
        if (left < 0) left = 0;
        if (top < 0) top = 0;
        if (right > W) right = W;
        if (bottom > H) bottom = H;
        // right > left skips rectangles that clipping leaves empty. For example, with left 120 on
        // a canvas 100 wide, right is clipped to 100 and no row is touched.
        for (int y = top; y < bottom && right > left; y++)
            memset(m_canvas.Data() + (size_t(y) * W + left) * 4, 0, size_t(right - left) * 4);
    }

    // The next frame onto the canvas, after what the shown one leaves for it.
    bool Step()
    {
        // The shown frame's disposal is applied before the next frame is drawn. Background clears
        // its rectangle to transparent, previous restores the canvas saved before that frame was
        // drawn, and any other mode leaves the canvas as it is.
        if (m_at >= 0 && m_disposal == DISPOSE_BACKGROUND)
            Clear(m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
        else if (m_at >= 0 && m_disposal == DISPOSE_PREVIOUS && m_saved.Data())
            memcpy(m_canvas.Data(), m_saved.Data(), m_canvas.Size());
        const int W = m_pic.m_width, H = m_pic.m_height;
        const GifImageDesc* desc = NULL;
        const ColorMapObject* map = NULL;
        int transparent = NO_TRANSPARENT_COLOR;
        bool ok = true;
        auto start = [&](const GifImageDesc& d, const GraphicsControlBlock& gcb) {
            desc = &d;
            map = d.ColorMap ? d.ColorMap : m_gif->SColorMap;
            transparent = gcb.TransparentColor;
            // Only a frame that will be disposed to "previous" saves the canvas, before it draws.
            // If the allocation fails, ok turns false and Step fails.
            if (gcb.DisposalMode != DISPOSE_PREVIOUS) return;
            if (m_saved.Size() != m_canvas.Size()) ok = m_saved.Alloc(m_canvas.Size(), false);
            if (ok) memcpy(m_saved.Data(), m_canvas.Data(), m_canvas.Size());
        };
        auto row = [&](int y, const GifByteType* line) {
            const int cy = desc->Top + y;
            if (cy < 0 || cy >= H) return;
            BYTE* out = m_canvas.Data() + size_t(cy) * W * 4;
            for (int x = 0; x < desc->Width; x++) {
                const int cx = desc->Left + x, c = line[x];
                // Pixels outside the canvas, the transparent index, and indices beyond the colour
                // map are skipped, leaving what lies beneath them.
                if (cx < 0 || cx >= W || c == transparent || c >= map->ColorCount) continue;
                BYTE* p = out + size_t(cx) * 4;
                // The canvas is BGRA, and each drawn pixel is opaque.
                p[0] = map->Colors[c].Blue;
                p[1] = map->Colors[c].Green;
                p[2] = map->Colors[c].Red;
                p[3] = 255;
            }
        };
        GraphicsControlBlock gcb;
        // With loops NULL, the loop count is ignored here. The end of the file, or a frame that
        // does not read whole, makes Seek give NULL.
        if (ReadImage(m_gif, &gcb, NULL, m_line, start, row) != 1 || !ok) return false;
        m_disposal = gcb.DisposalMode;
        // This frame's disposal and rectangle are kept for the next Step.
        m_rect = {m_gif->Image.Left, m_gif->Image.Top, m_gif->Image.Left + m_gif->Image.Width,
                  m_gif->Image.Top + m_gif->Image.Height};
        m_at++;
        return true;
    }

    const WbPicture& m_pic;
    CxGifMemory m_src = {NULL, 0, 0};
    GifFileType* m_gif = NULL;
    WbBlock m_canvas, m_saved;
    std::vector<GifByteType> m_line;
    int m_at = -1;       // the frame the canvas shows
    int m_disposal = 0;  // what that frame leaves for the next, over m_rect
    RECT m_rect = {0, 0, 0, 0};
};

WbPicture::WbPicture() {}

WbPicture::~WbPicture() {}

// Hundredths times 10 gives milliseconds. For example, a delay of 5 passes 50 ms to
// DisplayDelayFor.
UINT WbPicture::DisplayDelay(int i) const { return CefWebpAnimation::DisplayDelayFor(Delay(i) * 10); }

std::shared_ptr<WbPicture> WbPicture::ScanGif(std::shared_ptr<WbPicture> pic)
{
    CxGifMemory src = {pic->m_file.Data(), pic->m_file.Size(), 0};
    int err = 0;
    GifFileType* gf = CxOpenGifMemory(&src, &err);
    if (!gf) return NULL;
    pic->m_width = gf->SWidth;
    pic->m_height = gf->SHeight;
    // A zero-sized screen, or one over kMaxCanvasPixels (4097 x 4097 is 16,785,409), counts no
    // frames, so NULL is returned.
    if (pic->m_width > 0 && pic->m_height > 0 && UINT64(pic->m_width) * UINT64(pic->m_height) <= kMaxCanvasPixels) {
        int loops = -1;
        std::vector<GifByteType> line;
        GraphicsControlBlock gcb;
        auto none = [](const GifImageDesc&, const GraphicsControlBlock&) {};
        auto skip = [](int, const GifByteType*) {};
        // The loop count is looked for only before the first frame, while m_delays is still empty.
        while (ReadImage(gf, &gcb, pic->m_delays.empty() ? &loops : NULL, line, none, skip) == 1)
            pic->m_delays.push_back(gcb.DelayTime);
        // With no loop extension the animation plays once, and a count of 0 means forever.
        // Otherwise the count is extra repeats after the first play, so 2 gives 3 plays.
        pic->m_playCount = loops < 0 ? 1 : loops == 0 ? 0 : (UINT)loops + 1;
    }
    DGifCloseFile(gf, &err);
    if (pic->m_delays.empty()) return NULL;
    return pic;
}

std::shared_ptr<WbPicture> WbPicture::FromGif(const BYTE* data, size_t size)
{
    auto pic = std::make_shared<WbPicture>();
    // The bytes are copied so the picture does not depend on the caller's buffer.
    if (!data || !size || !pic->m_file.Alloc(size, false)) return NULL;
    memcpy(pic->m_file.Data(), data, size);
    return ScanGif(pic);
}

std::shared_ptr<WbPicture> WbPicture::Load(LPCWSTR path)
{
    auto pic = std::make_shared<WbPicture>();
    if (!ReadFile(path, pic->m_file)) return NULL;
    const DWORD n = GetFullPathNameW(path, 0, NULL, NULL);
    if (n > 0) {
        pic->m_path.assign(n, 0);
        // The first call gives the length including the terminator. A second result of n or more
        // means the buffer was too small, and Path() then gives "".
        if (GetFullPathNameW(path, n, pic->m_path.data(), NULL) >= n) pic->m_path.assign(1, 0);
    }
    const BYTE* data = pic->m_file.Data();
    // "GIF8" covers both GIF signatures. Anything else, including a file under 6 bytes, goes to
    // the image kit.
    if (pic->m_file.Size() >= 6 && !memcmp(data, "GIF8", 4))
        return ScanGif(pic);
    CxImage img;
    const bool decoded = img.Decode(pic->m_file.Data(), (DWORD)pic->m_file.Size(), 0) && img.IsValid();
    // A still image's file bytes are dropped once decoded, leaving only m_still.
    pic->m_file.Free();
    if (!decoded) return NULL;
    const int W = (int)img.GetWidth(), H = (int)img.GetHeight();
    if (W <= 0 || H <= 0 || UINT64(W) * UINT64(H) > kMaxCanvasPixels) return NULL;
    pic->m_width = W;
    pic->m_height = H;
    if (!pic->m_still.Alloc(size_t(W) * H * 4, false)) return NULL;
    for (int y = 0; y < H; y++) {
        BYTE* p = pic->m_still.Data() + size_t(y) * W * 4;
        for (int x = 0; x < W; x++, p += 4) {
            // The kit's rows are read from the bottom (H - 1 - y), so m_still is stored top row
            // first like the canvas.
            RGBQUAD c = img.GetPixelColor(x, H - 1 - y, false);
            p[0] = c.rgbBlue;
            p[1] = c.rgbGreen;
            p[2] = c.rgbRed;
            p[3] = 255;
        }
    }
    // A still image is one frame with delay 0.
    pic->m_delays.push_back(0);
    return pic;
}

const BYTE* WbPicture::Frame(int i)
{
    if (m_still.Data()) return i == 0 ? m_still.Data() : NULL;
    // The Player is created on the first request for an animated frame and kept, so frames asked
    // in order cost one decode each.
    if (!m_player) m_player.reset(new Player(*this));
    return m_player->Seek(i);
}

bool WbPicture::Compose(int i, COLORREF background, WbBlock& out)
{
    const BYTE* px = Frame(i);
    const size_t count = size_t(m_width) * m_height;
    // out is reused when its size already fits.
    if (!px || (out.Size() != count * 4 && !out.Alloc(count * 4, false))) return false;
    CefComposeOver(px, count, background, out.Data());
    return true;
}

HGLOBAL WbPicture::MakeDib(int i, COLORREF background) const
{
    // A local Player leaves the position and canvas of the Player behind Frame untouched. It costs
    // a replay from frame 0 up to i.
    Player player(*this);
    const BYTE* px = m_still.Data() ? (i == 0 ? m_still.Data() : NULL) : player.Seek(i);
    if (!px) return NULL;
    // Rows are padded to four bytes: a width of 5 gives 15 bytes, rounded to 16.
    const size_t stride = (size_t(m_width) * 3 + 3) & ~size_t(3);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + stride * m_height);
    BYTE* p = h ? (BYTE*)GlobalLock(h) : NULL;
    if (!p) {
        if (h) GlobalFree(h);
        return NULL;
    }
    BITMAPINFOHEADER* bih = (BITMAPINFOHEADER*)p;
    memset(bih, 0, sizeof(*bih));
    bih->biSize = sizeof(*bih);
    bih->biWidth = m_width;
    bih->biHeight = m_height;
    bih->biPlanes = 1;
    bih->biBitCount = 24;
    bih->biCompression = BI_RGB;
    bih->biSizeImage = (DWORD)(stride * m_height);
    BYTE* rows = p + sizeof(*bih);
    std::vector<BYTE> line(size_t(m_width) * 4);
    for (int y = 0; y < m_height; y++) {
        // DIB row y takes canvas row height - 1 - y, because the DIB is bottom-up. Each row is
        // composed into the BGRA line, and its first three bytes per pixel are copied.
        CefComposeOver(px + size_t(m_height - 1 - y) * m_width * 4, size_t(m_width), background, line.data());
        BYTE* d = rows + size_t(y) * stride;
        // Zeroing the row first leaves the padding bytes zero.
        memset(d, 0, stride);
        const BYTE* s = line.data();
        for (int x = 0; x < m_width; x++, s += 4, d += 3) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
    GlobalUnlock(h);
    return h;
}
