// WebP playback through libwebp's animation decoder.
#include "cef_webp_animation.h"
// libwebp is a native library: its headers must not see _WIN32.
#include "native_begin.h"
#include <webp/decode.h>
#include <webp/demux.h>
#include "native_end.h"

namespace {

// Larger files are not read.
const LONGLONG kMaxFileBytes = LONGLONG(512) << 20;

// The share flags let other processes keep writing or deleting the file while it is read. Empty
// files and files over kMaxFileBytes (512 << 20 = 536,870,912 bytes) are refused, so the size fits
// the single DWORD-sized ReadFile.
bool ReadWholeFile(LPCWSTR path, std::vector<BYTE>& out)
{
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(h, &size) && size.QuadPart > 0 && size.QuadPart <= kMaxFileBytes;
    if (ok) {
        out.resize((size_t)size.QuadPart);
        DWORD got = 0;
        // A short read counts as failure, and out is emptied.
        ok = ReadFile(h, out.data(), (DWORD)out.size(), &got, NULL) && got == out.size();
    }
    CloseHandle(h);
    if (!ok) out.clear();
    return ok;
}

} // namespace

CefWebpAnimation::CefWebpAnimation()
    : m_decoder(NULL), m_pixels(NULL), m_width(0), m_height(0), m_frameCount(0),
      m_loopCount(0), m_loop(0), m_frame(-1), m_duration(0), m_timestamp(0), m_broken(false)
{
}

CefWebpAnimation::~CefWebpAnimation()
{
    Close();
}

// Each field goes back to the constructor's value. m_pixels points into the decoder's canvas, so
// it is cleared together with the decoder.
void CefWebpAnimation::Close()
{
    if (m_decoder) WebPAnimDecoderDelete(m_decoder);
    m_decoder = NULL;
    std::vector<BYTE>().swap(m_data);  // the bytes go back, not only the size
    m_pixels = NULL;
    m_width = m_height = m_frameCount = 0;
    m_loopCount = m_loop = 0;
    m_frame = -1;
    m_duration = m_timestamp = 0;
    m_broken = false;
}

bool CefWebpAnimation::OpenFile(LPCWSTR path)
{
    // The file lands in m_data and is then swapped into a local. Open begins with Close, which
    // would free m_data while Open still reads from it.
    Close();
    if (!path || !path[0] || !ReadWholeFile(path, m_data)) return false;
    std::vector<BYTE> data;
    data.swap(m_data);
    return Open(data.data(), data.size());
}

bool CefWebpAnimation::Open(const BYTE* data, size_t size)
{
    Close();
    if (!data || size == 0) return false;
    WebPBitstreamFeatures features;
    // The header is checked before any decoder memory is allocated.
    if (WebPGetFeatures(data, size, &features) != VP8_STATUS_OK) return false;
    // The products use UINT64 so that large sizes cannot overflow int. The limit is 1 << 24 =
    // 16,777,216 pixels: 4096 x 4096 passes and 4097 x 4096 is refused.
    if (features.width <= 0 || features.height <= 0 ||
        UINT64(features.width) * UINT64(features.height) > kMaxCanvasPixels)
        return false;
    // The decoder is given this copy, which lives until Close, so the caller's buffer may go away
    // after Open returns.
    m_data.assign(data, data + size);

    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return false;
    // BGRA without premultiplied alpha, as Pixels() promises, and decoding stays on the calling
    // thread.
    options.color_mode = MODE_BGRA;
    options.use_threads = 0;
    WebPData webp;
    webp.bytes = m_data.data();
    webp.size = m_data.size();
    m_decoder = WebPAnimDecoderNew(&webp, &options);
    WebPAnimInfo info;
    // The animation info's canvas is checked again; a file without frames is refused too.
    if (!m_decoder || !WebPAnimDecoderGetInfo(m_decoder, &info) || info.frame_count == 0 ||
        UINT64(info.canvas_width) * UINT64(info.canvas_height) > kMaxCanvasPixels) {
        Close();
        return false;
    }
    m_width = (int)info.canvas_width;
    m_height = (int)info.canvas_height;
    m_frameCount = (int)info.frame_count;
    m_loopCount = info.loop_count;
    // Passing true makes m_frame 0 and keeps m_loop at 0, because m_frame is still -1 here.
    if (!DecodeNext(true)) {
        Close();
        return false;
    }
    return true;
}

bool CefWebpAnimation::HasNextFrame() const
{
    // Example for 3 frames with loop count 2: frames 0 and 1 of loop 0 have a next frame, and so
    // does frame 2 because 0 + 1 < 2. In loop 1, frame 2 has none. A loop count of 0 repeats
    // forever.
    if (!m_decoder || m_broken || m_frameCount <= 1) return false;
    if (m_frame + 1 < m_frameCount) return true;
    return m_loopCount == 0 || m_loop + 1 < m_loopCount;
}

bool CefWebpAnimation::NextFrame()
{
    if (!HasNextFrame()) return false;
    // Past the last frame the decoder is rewound and decoding starts from frame 0 again.
    bool restart = m_frame + 1 >= m_frameCount;
    if (restart) WebPAnimDecoderReset(m_decoder);
    return DecodeNext(restart);
}

bool CefWebpAnimation::DecodeNext(bool restart)
{
    uint8_t* pixels = NULL;
    int timestamp = 0;
    if (!WebPAnimDecoderHasMoreFrames(m_decoder) ||
        !WebPAnimDecoderGetNext(m_decoder, &pixels, &timestamp) || !pixels) {
        // m_broken makes HasNextFrame false until the next Close or Open.
        m_broken = true;
        return false;
    }
    // The decoder gives each frame's end time within the loop.
    int start = restart ? 0 : m_timestamp;
    // Only rewinds count as new loops. The first decode in Open has m_frame -1, so it leaves
    // m_loop at 0.
    if (restart && m_frame >= 0) ++m_loop;
    m_frame = restart ? 0 : m_frame + 1;
    // Frames ending at 100 and 250 ms give durations of 100 and 150; after a restart the start is
    // 0 again.
    m_duration = timestamp - start;
    m_timestamp = timestamp;
    m_pixels = pixels;
    return true;
}
