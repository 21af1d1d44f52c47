// The block structure of GIF data: what each block is, how long it is, the frames it holds and
// the screen they are played on. Every GIF reader walks a file with these, so a file is whole or
// damaged, and its frames are where they are, alike for all of them. Plain C++ over a byte range:
// every read is checked against the end of the data.
#pragma once
#include <stdint.h>

enum GifBlock {
    GIFBLOCK_UNKNOWN = 0,
    GIFBLOCK_APPEXT,     // 0x21 0xFF
    GIFBLOCK_COMMENT,    // 0x21 0xFE
    GIFBLOCK_CONTROL,    // 0x21 0xF9, graphic control extension
    GIFBLOCK_PLAINTEXT,  // 0x21 0x01
    GIFBLOCK_EXTENSION,  // 0x21 with any other label: passed over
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

// One frame as the walk finds it: the bytes from its graphic control extension (or its image
// block when there is none) to the end of its image block.
struct GifFrameSpan {
    uint32_t start;
    uint32_t span;
    uint32_t imagePos;  // offset of the image block
    uint32_t delay;     // 1/100 s; 0xFFFFFFFF without a graphic control extension
    uint32_t disposal;  // 0 without an extension
    int transparent;    // palette index drawn as nothing, -1 for none
    uint32_t width, height, left, top;
};

enum GifStep {
    GIFSTEP_END = 0,  // the trailer, the end of the data between blocks, or a byte that begins no block
    GIFSTEP_FRAME,
    GIFSTEP_DAMAGED   // a block cut short, or a frame no reader can draw (no size, no colours)
};

// What a whole file holds, as every reader takes it.
struct GifLayout {
    GifHeader header;
    // The screen the frames are played on: the logical screen, grown to hold the first frame
    // (a screen of 0, or one the first frame lies outside of, is a writer's slip).
    uint32_t width, height;
    uint32_t frames;
    uint64_t framePixels;  // width x height of every frame, summed
    uint64_t largestFrame; // width x height of the largest frame
};

enum GifVerdict {
    GIFREAD_WHOLE = 0,
    GIFREAD_NOT_GIF,  // no "GIF87a" or "GIF89a" at the start
    GIFREAD_DAMAGED   // header cut short, a frame damaged, or no frame at all
};

// The header, the logical screen descriptor and the global colour table; false when the data
// does not begin with "GIF87a" or "GIF89a" or these are cut short.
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
// From pos, past the blocks that are no frame, to the end of the next frame; out (may be NULL)
// describes it. pos moves only when a frame is found.
GifStep GifNextFrame(const uint8_t* data, uint32_t size, uint32_t& pos, GifFrameSpan* out);
// Walks the whole file; out is filled as far as the walk went.
GifVerdict GifReadLayout(const uint8_t* data, uint32_t size, GifLayout* out);
// Decodes the compressed pixels of every frame the walk finds, without keeping them: true when
// the file is whole and each frame's codes are all ones a decoder knows at that point and give all
// of its pixels. Stricter than some decoders (a code not yet in the table is an error here), so a
// frame it takes decodes alike in every one.
bool GifFramesDecodeWhole(const uint8_t* data, uint32_t size);
// The same for a file whose whole layout GifReadLayout has just given.
bool GifFramesDecodeWhole(const uint8_t* data, uint32_t size, const GifLayout& layout);
