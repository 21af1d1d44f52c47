/*
 * Reads a WebP file whole into one WebPMalloc block, checks that it is WebP, and decodes it with
 * libwebp's animation decoder into one BGRA canvas copy per frame. Memory is refused from the
 * announced canvas and frame count before anything large is allocated. ReadWebpAnimation runs
 * ReadWholeFile, IsWebpData and DecodeWebpAnimation, which calls AllocWebpFrames; on any failure
 * it frees and zeroes *anim. GetWebpCanvasSize reads only the size, CompareWebpFrames measures how
 * far two frames differ, and GetWebpLibVersions reports the linked libraries.
 */
#include "WebpReader.h"
#include "ximamemory.h"
#include <math.h>
#include <limits.h>
#include <string.h>
#include <webp/decode.h>
#include <webp/demux.h>

// 1 when the cast to size_t loses nothing; on a 32-bit build a value of 2^32 or more gives 0.
int FitsInSizeT(uint64_t size) { return size == (uint64_t)(size_t)size; }

int ReadWholeFile(LPCWSTR pszPath, const uint8_t** pData, size_t* pSize)
{
    if (!pData || !pSize) return 0;
    *pData = NULL;
    *pSize = 0;
    if (!pszPath) return 0;
    HANDLE h = ::CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) return 0;
    LARGE_INTEGER len;
    // One read of the whole file: a WebP file is never larger than its 32-bit RIFF size allows.
    if (!::GetFileSizeEx(h, &len) || len.QuadPart <= 0 || len.QuadPart >= 0xFFFFFFFFll) {
        ::CloseHandle(h);
        return 0;
    }
    // The check above keeps the length below 0xFFFFFFFF, so it fits a DWORD and size + 1 cannot
    // wrap.
    DWORD size = (DWORD)len.QuadPart;
    uint8_t* p = (uint8_t*)WebPMalloc((size_t)size + 1);
    if (!p) {
        ::CloseHandle(h);
        return 0;
    }
    DWORD got = 0;
    BOOL ok = ::ReadFile(h, p, size, &got, NULL);
    ::CloseHandle(h);
    // A file shortened between the size query and the read gives got < size and fails.
    if (!ok || got != size) {
        WebPFree(p);
        return 0;
    }
    p[size] = 0;
    *pData = p;
    *pSize = size;
    return 1;
}

int IsWebpData(const WebPData* data)
{
    // Only the header verdict is used; the size pointers are passed as NULL.
    return data && data->bytes && WebPGetInfo(data->bytes, data->size, NULL, NULL) != 0;
}

void FreeWebpAnimation(WEBPANIM* anim)
{
    if (!anim) return;
    if (anim->frames) {
        // Entries AllocWebpFrames never filled are NULL from its memset, so a partly allocated
        // array frees cleanly.
        for (uint32_t i = 0; i < anim->frame_count; i++) WebPFree(anim->frames[i].pixels);
    }
    WebPFree(anim->frames);
    WebPFree(anim->raw_mem);
    anim->frames = NULL;
    anim->frame_count = 0;
    anim->raw_mem = NULL;
}

// Leaves every frame's pixels alone, so the caller must still own or free them.
void FreeWebpAnimationBlock(WEBPANIM* anim)
{
    if (!anim) return;
    WebPFree(anim->raw_mem);
    WebPFree(anim->frames);
    anim->frames = NULL;
    anim->frame_count = 0;
    anim->raw_mem = NULL;
}

uint64_t WebpDecodeNeed(uint32_t width, uint32_t height, uint32_t count, uint64_t frameBytes)
{
    // Example: a 100x50 canvas with 10 frames of 20000 bytes gives 20000 * 3 + 10 * (20000 +
    // 65536) = 915360 bytes.
    if (width == 0 || height == 0 || width > WEBP_MAX_DIMENSION || height > WEBP_MAX_DIMENSION) return UINT64_MAX;
    const uint64_t canvas = (uint64_t)width * height * 4;
    // A per-frame size above 2^40 is treated like an impossible canvas.
    if (frameBytes > (1ull << 40)) return UINT64_MAX;
    return canvas * WEBP_DECODER_CANVASES + (uint64_t)count * (frameBytes + WEBP_FRAME_OVERHEAD_BYTES);
}

int WebpDecodeFitsBudget(uint32_t width, uint32_t height, uint32_t count)
{
    if (count == 0) return 0;
    // Each frame is counted as a full BGRA canvas, which is what AllocWebpFrames gives it.
    const uint64_t need = WebpDecodeNeed(width, height, count, (uint64_t)width * 4 * height);
    return need != UINT64_MAX && CxFitsMemoryBudget(need) ? 1 : 0;
}

int AllocWebpFrames(WEBPANIM* anim, uint32_t count)
{
    if (!anim || anim->canvas_width == 0 || anim->canvas_height == 0 || count == 0) return 0;
    // Refused before anything is allocated: a small file may announce a huge canvas or many frames.
    if (!WebpDecodeFitsBudget(anim->canvas_width, anim->canvas_height, count)) return 0;
    const uint64_t pixelSize = (uint64_t)anim->canvas_width * 4 * anim->canvas_height;
    const uint64_t arraySize = (uint64_t)count * sizeof(WEBPANIMFRAME);
    // Both sizes are checked so that the casts below cannot truncate on a 32-bit build.
    if (!FitsInSizeT(pixelSize) || !FitsInSizeT(arraySize)) return 0;
    WEBPANIMFRAME* frames = (WEBPANIMFRAME*)WebPMalloc((size_t)arraySize);
    if (!frames) return 0;
    // Cleared first, so a failure part way leaves only real buffers for FreeWebpAnimation.
    memset(frames, 0, (size_t)arraySize);
    // This reader gives each frame its own buffer, so any old single block is dropped.
    WebPFree(anim->raw_mem);
    anim->raw_mem = NULL;
    // The count is set before the pixel loop, so a failure part way lets FreeWebpAnimation free
    // the buffers made so far.
    anim->frame_count = count;
    anim->frames = frames;
    for (uint32_t i = 0; i < count; i++) {
        frames[i].pixels = (BYTE*)WebPMalloc((size_t)pixelSize);
        if (!frames[i].pixels) return 0;
    }
    return 1;
}

int DecodeWebpAnimation(const WebPData* data, WEBPANIM* anim)
{
    if (!data || !anim) return 0;
    // Cleared first, so a failure anywhere below leaves only pointers that ReadWebpAnimation can
    // free.
    memset(anim, 0, sizeof(*anim));
    // The decoder allocates canvases of its own as soon as it is made: check their size (and one
    // frame) first.
    int w = 0, h = 0;
    if (!WebPGetInfo(data->bytes, data->size, &w, &h) || w <= 0 || h <= 0 ||
        !WebpDecodeFitsBudget((uint32_t)w, (uint32_t)h, 1))
        return 0;

    int result = 0;
    WebPAnimDecoderOptions options;
    memset(&options, 0, sizeof(options));
    options.color_mode = MODE_BGRA;
    // The decoder runs on the calling thread only.
    options.use_threads = 0;
    WebPAnimDecoder* dec = WebPAnimDecoderNew(data, &options);
    if (!dec) return 0;

    WebPDecoderConfig config;
    WebPAnimInfo info;
    // All three steps must succeed; otherwise result stays 0 and nothing is decoded.
    if (WebPInitDecoderConfig(&config) && WebPGetFeatures(data->bytes, data->size, &config.input) == VP8_STATUS_OK &&
        WebPAnimDecoderGetInfo(dec, &info)) {
        anim->canvas_width = info.canvas_width;
        anim->canvas_height = info.canvas_height;
        anim->loop_count = info.loop_count;
        anim->bgcolor = info.bgcolor;
        // Refused from the announced count (AllocWebpFrames checks the budget), before any frame
        // is decoded: the decoder's time grows with the square of the frame count.
        if (AllocWebpFrames(anim, info.frame_count)) {
            const size_t size = (size_t)anim->canvas_width * 4 * anim->canvas_height;
            uint32_t prev = 0;
            uint32_t i = 0;
            bool ok = true;
            // Never more frames than announced: that is the size of the array.
            while (ok && i < anim->frame_count && WebPAnimDecoderHasMoreFrames(dec)) {
                uint8_t* canvas = NULL;
                int timestamp = 0;
                // A frame that fails to decode ends the loop, and the check below then rejects the
                // whole file.
                if (!WebPAnimDecoderGetNext(dec, &canvas, &timestamp) || !canvas) {
                    ok = false;
                    break;
                }
                WEBPANIMFRAME& f = anim->frames[i++];
                // The decoder's int timestamps wrap past INT_MAX; a frame's own duration is below
                // 2^24, so the unsigned difference is exact.
                const uint32_t now = (uint32_t)timestamp;
                // Example: prev 2147483600, and the timestamp wraps to -2147483596, which reads as
                // 2147483700 unsigned; the difference is 100 ms.
                const uint64_t duration = (uint64_t)(uint32_t)(now - prev);
                f.duration = duration > (uint64_t)INT_MAX ? INT_MAX : (int)duration;
                f.key_frame = 0;
                // Each frame keeps its own copy of the composed canvas as it stood after this
                // step.
                memcpy(f.pixels, canvas, size);
                prev = now;
            }
            // Success needs exactly the announced count and nothing left over; a file with fewer
            // or more frames is refused.
            if (ok && i == anim->frame_count && !WebPAnimDecoderHasMoreFrames(dec)) {
                anim->format = 1;
                result = 1;
            }
        }
    }
    WebPAnimDecoderDelete(dec);
    return result;
}

int ReadWebpAnimation(LPCWSTR pszPath, WEBPANIM* anim)
{
    if (!anim) return 0;
    WebPData data;
    WebPDataInit(&data);
    memset(anim, 0, sizeof(*anim));
    if (!ReadWholeFile(pszPath, &data.bytes, &data.size)) return 0;
    // Any failure frees whatever was allocated and zeroes *anim, as the header promises.
    int result = IsWebpData(&data) ? DecodeWebpAnimation(&data, anim) : 0;
    if (!result) {
        FreeWebpAnimation(anim);
        memset(anim, 0, sizeof(*anim));
    }
    WebPDataClear(&data);
    return result;
}

BYTE GetWebpCanvasSize(LPCWSTR pszPath, int* pWidth, int* pHeight)
{
    WebPData data;
    WebPDataInit(&data);
    if (!ReadWholeFile(pszPath, &data.bytes, &data.size)) return 0;
    int w = 0, h = 0;
    // The file is read whole, and then only its canvas size is taken.
    BYTE ok = WebPGetInfo(data.bytes, data.size, &w, &h) ? 1 : 0;
    WebPDataClear(&data);
    if (ok) {
        if (pWidth) *pWidth = w;
        if (pHeight) *pHeight = h;
    }
    return ok;
}

void AccumulateDiff(double value1, double value2, double* pMaxDiff, double* pSse)
{
    const double d = fabs(value1 - value2);
    if (d > *pMaxDiff) *pMaxDiff = d;
    *pSse += d * d;
}

void CompareWebpFrames(const BYTE* pixels1, const BYTE* pixels2, UINT width, UINT height, int premultiply,
                       int* pMaxDiff, double* pPsnr)
{
    const size_t stride = (size_t)width * 4;
    double maxDiff = 0.0, sse = 0.0;
    for (UINT y = 0; y < height; y++) {
        for (UINT x = 0; x < width; x++) {
            // The offset is computed in size_t, so large canvases do not overflow a UINT.
            const size_t off = y * stride + (size_t)x * 4;
            const BYTE* a = pixels1 + off;
            const BYTE* b = pixels2 + off;
            AccumulateDiff(a[3], b[3], &maxDiff, &sse);
            for (int c = 0; c < 3; c++) {
                if (premultiply)
                    AccumulateDiff(a[c] * a[3] / 255.0, b[c] * b[3] / 255.0, &maxDiff, &sse);
                else
                    AccumulateDiff(a[c], b[c], &maxDiff, &sse);
            }
        }
    }
    // Truncated, so a difference below 1 reports 0, and the PSNR is then 99.
    const int maxInt = (int)maxDiff;
    if (pMaxDiff) *pMaxDiff = maxInt;
    if (!pPsnr) return;
    // Equal frames would give an infinite PSNR; 99 stands for it.
    if (maxInt == 0 || stride == 0 || height == 0) {
        *pPsnr = 99.0;
    } else {
        // Mean squared error over all width * 4 * height channel samples.
        sse /= (double)stride * height;
        *pPsnr = 4.3429448 * log(65025.0 / sse);
    }
}

void GetWebpLibVersions(int* pDecoderVersion, int* pDemuxVersion)
{
    if (pDecoderVersion) *pDecoderVersion = WebPGetDecoderVersion();
    if (pDemuxVersion) *pDemuxVersion = WebPGetDemuxVersion();
}
