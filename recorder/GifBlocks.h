// The block structure of GIF data: what each block is, how long it is, and the frames it
// holds. Plain C++ over a byte range: every read is checked against the end of the data.
#pragma once
#include <stdint.h>

enum GifBlock {
    GIFBLOCK_UNKNOWN = 0,
    GIFBLOCK_APPEXT,     // 0x21 0xFF
    GIFBLOCK_COMMENT,    // 0x21 0xFE
    GIFBLOCK_CONTROL,    // 0x21 0xF9, graphic control extension
    GIFBLOCK_PLAINTEXT,  // 0x21 0x01
    GIFBLOCK_IMAGE,      // 0x2C
    GIFBLOCK_TRAILER     // 0x3B
};

struct GifHeader {
    uint32_t screenWidth;
    uint32_t screenHeight;
    uint32_t gctSize;   // bytes of the global colour table, 0 without one
    int bkIndex;        // background entry, -1 without a table or past its end
    uint8_t bkRed, bkGreen, bkBlue;
};

// One frame as the walk finds it: the bytes from its graphic control extension (or its data
// block when there is none) to the end of its data block.
struct GifFrameSpan {
    uint32_t start;
    uint32_t span;
    uint32_t delay;     // 1/100 s; 0xFFFFFFFF without a graphic control extension
    uint32_t disposal;  // 0 without an extension
    bool image;         // an image block (else plain text: no size or offset)
    uint32_t width, height, left, top;
};

// The header, the logical screen descriptor and the global colour table; false when the data
// does not begin with "GIF" or these are cut short.
bool GifReadHeader(const uint8_t* data, uint32_t size, GifHeader* out);
// Offset of the first block after the header and the global colour table.
inline uint32_t GifFirstBlock(uint32_t gctSize) { return 13 + gctSize; }
GifBlock GifPeekBlock(const uint8_t* data, uint32_t size, uint32_t pos);
// A sub-block chain from pos: the sum of (n + 1) plus the terminator; 0 when it runs past the end.
int64_t GifSubBlockLength(const uint8_t* data, uint32_t size, uint32_t pos);
// Length of the block at pos: -1 for an unknown block, 0 when it is cut short.
int64_t GifBlockLength(const uint8_t* data, uint32_t size, uint32_t pos);
// Moves pos past the block; false (pos unchanged) when it cannot be skipped.
bool GifSkipBlock(const uint8_t* data, uint32_t size, uint32_t& pos);
// Moves pos past the next frame and describes it (out may be NULL); false at the trailer, an
// unknown block or a block that is cut short.
bool GifNextFrame(const uint8_t* data, uint32_t size, uint32_t& pos, GifFrameSpan* out);
