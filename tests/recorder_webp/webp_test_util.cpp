/*
 * Builds inputs for the WebP recorder tests and reads the recorder's output back with libwebp.
 * MakeImage paints a 24-bit CxImage from a colour function, and AddFrame hangs that image on a new
 * frame in a CGifThread's frame list. DataFile and WriteBytes place fixture bytes on disk.
 * DecodeAnim and FrameFormats turn a produced file into RGBA canvases, end times and per-frame
 * bitstream formats for the tests to compare.
 */
#include "webp_test_util.h"
#include <webp/decode.h>
#include <webp/demux.h>

CString DataFile(LPCWSTR name)
{
    CString dir(WEBP_TEST_DATA);
    dir.Replace(L'/', L'\\');
    // Slashes become backslashes and the path goes under drive Z:, so a folder "/a/b" and the name
    // "c.webp" give "Z:\a\b\c.webp".
    return L"Z:" + dir + L"\\" + name;
}

BOOL WriteBytes(LPCWSTR path, const std::string& bytes)
{
    HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    DWORD n = 0;
    // An empty string writes nothing and still succeeds, leaving an empty file; otherwise the
    // write must report every byte as written.
    BOOL ok = bytes.empty() || (::WriteFile(h, bytes.data(), (DWORD)bytes.size(), &n, NULL) && n == bytes.size());
    ::CloseHandle(h);
    return ok;
}

CxImage* MakeImage(int w, int h, const std::function<COLORREF(int, int)>& colour)
{
    CxImage* img = new CxImage;
    // When Create fails, the half-made object is deleted so the caller only ever sees NULL.
    if (!img->Create(w, h, 24, CXIMAGE_FORMAT_BMP)) {
        delete img;
        return NULL;
    }
    for (int y = 0; y < h; y++) {
        // Kit rows are stored bottom-up, so row y from the top is GetBits(h - 1 - y); with h = 4,
        // y = 0 lands in row 3. Each pixel is stored as blue, green, red.
        BYTE* row = img->GetBits(h - 1 - y);
        for (int x = 0; x < w; x++) {
            COLORREF c = colour(x, y);
            row[x * 3] = GetBValue(c);
            row[x * 3 + 1] = GetGValue(c);
            row[x * 3 + 2] = GetRValue(c);
        }
    }
    return img;
}

void AddFrame(CGifThread& thread, CxImage* image, int delay, BOOL bInclude)
{
    // Flag value 1 marks the frame as included and 0 as left out; the frame keeps the image
    // pointer itself, not a copy.
    image->SetFlags(bInclude ? 1 : 0, false);
    CxFrame* f = new CxFrame;
    f->image = image;
    f->delay = delay;
    thread.m_frames.Add(f);
}

COLORREF DecodedAnim::Pixel(size_t frame, int x, int y) const
{
    // Byte offset is (y * width + x) * 4, so width 10, x 3, y 2 gives byte 92. Widening to size_t
    // first keeps large canvases from overflowing int.
    const uint8_t* p = &frames[frame][((size_t)y * width + x) * 4];
    return RGB(p[0], p[1], p[2]);
}

BYTE DecodedAnim::Alpha(size_t frame, int x, int y) const { return frames[frame][((size_t)y * width + x) * 4 + 3]; }

DecodedAnim DecodeAnim(const std::string& bytes)
{
    DecodedAnim out;
    // The WebPData points into bytes, so bytes must stay alive until the decoder is deleted.
    WebPData data = {(const uint8_t*)bytes.data(), bytes.size()};
    WebPAnimDecoderOptions opt;
    if (!WebPAnimDecoderOptionsInit(&opt)) return out;
    // Pixel and Alpha rely on this mode: bytes 0 to 3 of each pixel are R, G, B, A.
    opt.color_mode = MODE_RGBA;
    WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &opt);
    if (!dec) return out;
    WebPAnimInfo info;
    if (WebPAnimDecoderGetInfo(dec, &info)) {
        out.width = (int)info.canvas_width;
        out.height = (int)info.canvas_height;
        // ok turns true once the canvas size is known and false again if a frame fails; frames
        // decoded before the failure are kept.
        out.ok = true;
        while (WebPAnimDecoderHasMoreFrames(dec)) {
            uint8_t* buf = NULL;
            int ts = 0;
            if (!WebPAnimDecoderGetNext(dec, &buf, &ts)) {
                out.ok = false;
                break;
            }
            // buf belongs to the decoder and is reused by the next GetNext, so the canvas is
            // copied now.
            out.frames.emplace_back(buf, buf + (size_t)out.width * out.height * 4);
            out.timestamps.push_back(ts);
        }
    }
    WebPAnimDecoderDelete(dec);
    return out;
}

std::vector<int> FrameFormats(const std::string& bytes)
{
    std::vector<int> formats;
    WebPData data = {(const uint8_t*)bytes.data(), bytes.size()};
    WebPDemuxer* demux = WebPDemux(&data);
    if (!demux) return formats;
    WebPIterator it;
    // The demuxer numbers frames from 1. The iterator is released only when a frame was actually
    // obtained.
    if (WebPDemuxGetFrame(demux, 1, &it)) {
        do {
            WebPBitstreamFeatures features;
            if (WebPGetFeatures(it.fragment.bytes, it.fragment.size, &features) == VP8_STATUS_OK)
                formats.push_back(features.format);
            else
                formats.push_back(-1);
        } while (WebPDemuxNextFrame(&it));
        WebPDemuxReleaseIterator(&it);
    }
    WebPDemuxDelete(demux);
    return formats;
}
