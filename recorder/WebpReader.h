// Reading an animated WebP file into fully composed BGRA frames (libwebp's animation decoder).
#pragma once
#include <windows.h>
#include <stdint.h>
#include <webp/encode.h>
#include <webp/mux_types.h>

// One composed frame: canvas_width x canvas_height x 4 bytes (blue, green, red, alpha), rows from the top.
struct WEBPANIMFRAME {
    BYTE* pixels;
    int duration;  // milliseconds since the previous frame's timestamp
    int key_frame; // always 0
};

struct WEBPANIM {
    int format;  // 1 once read completely
    uint32_t canvas_width;
    uint32_t canvas_height;
    uint32_t bgcolor;
    uint32_t loop_count;
    WEBPANIMFRAME* frames;
    uint32_t frame_count;
    void* raw_mem;  // one block for all pixels; this reader keeps it NULL
};

// Canvas-sized buffers libwebp's animation decoder holds besides the frames it hands out: its
// composed canvas, the disposed previous one and the frame being decoded.
const uint64_t WEBP_DECODER_CANVASES = 3;
// What each frame costs beyond its pixels once imported (records, the frame store's image, the
// strip's slide), and what bounds the frame count of a file with tiny frames.
const uint64_t WEBP_FRAME_OVERHEAD_BYTES = 64 * 1024;

// WEBP_MAX_DIMENSION (libwebp's encode.h) is the largest side a WebP file can hold; the demuxer
// accepts larger announced canvases.
// Bytes that decoding count frames of a width x height canvas takes when each frame is kept as
// frameBytes: the decoder's canvases and the frames with their overhead. UINT64_MAX for a size
// no WebP file can hold (a damaged file, not a memory need).
uint64_t WebpDecodeNeed(uint32_t width, uint32_t height, uint32_t count, uint64_t frameBytes);
// 1 when decoding count BGRA frames of a w x h canvas fits the memory budget (ximamemory.h).
int WebpDecodeFitsBudget(uint32_t width, uint32_t height, uint32_t count);

// 1 when the file was read and decoded; 0 leaves *anim empty (all zero).
int ReadWebpAnimation(LPCWSTR pszPath, WEBPANIM* anim);
// Frees every frame's pixels and the frame array; anim may be NULL.
void FreeWebpAnimation(WEBPANIM* anim);
// Canvas size of a WebP file; 0 when it cannot be read or is not WebP.
BYTE GetWebpCanvasSize(LPCWSTR pszPath, int* pWidth, int* pHeight);

// The whole file in a block from WebPMalloc, with a 0 byte after the data. An empty file fails.
int ReadWholeFile(LPCWSTR pszPath, const uint8_t** pData, size_t* pSize);
int IsWebpData(const WebPData* data);
int DecodeWebpAnimation(const WebPData* data, WEBPANIM* anim);
// Frame array of count records, each with its own canvas-sized pixel buffer.
int AllocWebpFrames(WEBPANIM* anim, uint32_t count);
int FitsInSizeT(uint64_t size);
// Frees raw_mem and the frame array, not the frames' own pixels.
void FreeWebpAnimationBlock(WEBPANIM* anim);

// Largest channel difference and PSNR of two BGRA frames; premultiply weighs colours by alpha.
void CompareWebpFrames(const BYTE* pixels1, const BYTE* pixels2, UINT width, UINT height, int premultiply,
                       int* pMaxDiff, double* pPsnr);
void AccumulateDiff(double value1, double value2, double* pMaxDiff, double* pSse);
// Each packed as major * 65536 + minor * 256 + revision.
void GetWebpLibVersions(int* pDecoderVersion, int* pDemuxVersion);
