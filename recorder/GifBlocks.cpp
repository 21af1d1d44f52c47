/*
 * Walks GIF data block by block, checking every read against size. GifPeekBlock names the block at
 * a position, GifBlockLength measures it (a fixed part plus any sub-block chain) and GifSkipBlock
 * moves a position past it. GifNextFrame builds on these to step over one frame: it skips
 * application and comment extensions, then reads the control extension's timing and the image
 * descriptor's geometry. Callers start at GifFirstBlock after GifReadHeader and call GifNextFrame
 * until it fails.
 */
#include "GifBlocks.h"

namespace {

// Little-endian 16-bit read; callers first check that both bytes lie inside the data.
uint32_t Word(const uint8_t* p) { return (uint32_t)p[0] | ((uint32_t)p[1] << 8); }

// True when n bytes from pos lie inside the data.
bool Fits(uint32_t size, uint32_t pos, uint64_t n) { return (uint64_t)pos + n <= size; }

// Skips application and comment extensions; false at anything that is not a frame's block.
bool SkipToGraphic(const uint8_t* data, uint32_t size, uint32_t& pos)
{
    for (;;) {
        GifBlock b = GifPeekBlock(data, size, pos);
        if (b == GIFBLOCK_APPEXT || b == GIFBLOCK_COMMENT) {
            if (!GifSkipBlock(data, size, pos)) return false;
            continue;
        }
        // Stops without moving at the frame's first block; a trailer or an unknown block ends the
        // walk with false.
        return b == GIFBLOCK_CONTROL || b == GIFBLOCK_IMAGE || b == GIFBLOCK_PLAINTEXT;
    }
}

// Skips every block up to the next image or plain-text block.
bool SkipToData(const uint8_t* data, uint32_t size, uint32_t& pos)
{
    for (;;) {
        GifBlock b = GifPeekBlock(data, size, pos);
        if (b == GIFBLOCK_IMAGE || b == GIFBLOCK_PLAINTEXT) return true;
        if (b == GIFBLOCK_UNKNOWN || b == GIFBLOCK_TRAILER) return false;
        // Skips the control extension itself and any other extension, a second control extension
        // too, up to the data block.
        if (!GifSkipBlock(data, size, pos)) return false;
    }
}

}  // namespace

bool GifReadHeader(const uint8_t* data, uint32_t size, GifHeader* out)
{
    if (!data || size < 13 || data[0] != 'G' || data[1] != 'I' || data[2] != 'F') return false;
    GifHeader h = {};
    h.screenWidth = Word(data + 6);
    h.screenHeight = Word(data + 8);
    h.bkIndex = -1;
    const uint8_t packed = data[10];
    if (packed & 0x80) {
        // The low three bits give 2^(bits+1) entries of 3 bytes: 7 gives 3 << 8 = 768 bytes, 0
        // gives 6.
        h.gctSize = 3u << ((packed & 7) + 1);
        if (!Fits(size, 13, h.gctSize)) return false;
        const uint32_t index = data[11];
        // An index past the table's entries leaves bkIndex at -1 and the colours at 0.
        if (index < h.gctSize / 3) {
            h.bkIndex = (int)index;
            h.bkRed = data[13 + 3 * index];
            h.bkGreen = data[13 + 3 * index + 1];
            h.bkBlue = data[13 + 3 * index + 2];
        }
    }
    if (out) *out = h;
    return true;
}

GifBlock GifPeekBlock(const uint8_t* data, uint32_t size, uint32_t pos)
{
    if (!data || pos >= size) return GIFBLOCK_UNKNOWN;
    switch (data[pos]) {
    case 0x2C: return GIFBLOCK_IMAGE;
    case 0x3B: return GIFBLOCK_TRAILER;
    case 0x21:
        // An extension needs its label byte too; a lone 0x21 at the end is unknown.
        if (pos + 1 >= size) return GIFBLOCK_UNKNOWN;
        switch (data[pos + 1]) {
        case 0xFF: return GIFBLOCK_APPEXT;
        case 0xFE: return GIFBLOCK_COMMENT;
        case 0xF9: return GIFBLOCK_CONTROL;
        case 0x01: return GIFBLOCK_PLAINTEXT;
        }
        return GIFBLOCK_UNKNOWN;
    }
    return GIFBLOCK_UNKNOWN;
}

int64_t GifSubBlockLength(const uint8_t* data, uint32_t size, uint32_t pos)
{
    uint64_t p = pos;
    // Each sub-block is a length byte n and n bytes; e.g. 3,a,b,c,0 moves p by 4, then by 1,
    // giving 5. A chain whose end lies past size leaves the loop and gives 0.
    while (p < size) {
        const uint8_t n = data[p];
        p += (uint64_t)n + 1;
        if (n == 0) return (int64_t)(p - pos);
    }
    return 0;
}

int64_t GifBlockLength(const uint8_t* data, uint32_t size, uint32_t pos)
{
    // A fixed part of n bytes followed by sub-blocks; 0 when either is cut short.
    auto withSubBlocks = [&](uint32_t n) -> int64_t {
        if (!Fits(size, pos, n)) return 0;
        int64_t sub = GifSubBlockLength(data, size, pos + n);
        // A zero sub-block length means the chain was cut short, so the whole block counts as cut
        // short.
        return sub > 0 ? n + sub : 0;
    };
    switch (GifPeekBlock(data, size, pos)) {
    case GIFBLOCK_APPEXT: return withSubBlocks(14);
    case GIFBLOCK_COMMENT: return withSubBlocks(2);
    // Introducer, label, size byte, four data bytes and the terminator.
    case GIFBLOCK_CONTROL: return Fits(size, pos, 8) ? 8 : 0;
    case GIFBLOCK_PLAINTEXT: return withSubBlocks(15);
    case GIFBLOCK_TRAILER: return 1;
    case GIFBLOCK_IMAGE: {
        if (!Fits(size, pos, 10)) return 0;
        const uint8_t packed = data[pos + 9];
        // The local colour table follows the descriptor and is sized as the global one is.
        const uint32_t lct = (packed & 0x80) ? 3u << ((packed & 7) + 1) : 0;
        return withSubBlocks(10 + lct + 1);  // descriptor, local table, minimum code size
    }
    default: return -1;
    }
}

bool GifSkipBlock(const uint8_t* data, uint32_t size, uint32_t& pos)
{
    if (!data) return false;
    int64_t n = GifBlockLength(data, size, pos);
    // Both -1 (unknown) and 0 (cut short) fail here, before pos is changed.
    if (n <= 0 || !Fits(size, pos, (uint64_t)n)) return false;
    pos += (uint32_t)n;
    return true;
}

bool GifNextFrame(const uint8_t* data, uint32_t size, uint32_t& pos, GifFrameSpan* out)
{
    // Works on a copy so that pos only moves when the whole frame was read.
    uint32_t p = pos;
    if (!SkipToGraphic(data, size, p)) return false;
    GifFrameSpan f = {};
    f.start = p;
    f.delay = 0xFFFFFFFFu;
    if (GifPeekBlock(data, size, p) == GIFBLOCK_CONTROL) {
        if (!Fits(size, p, 8)) return false;
        f.delay = Word(data + p + 4);
        // Bits 2 to 4 of the control extension's packed byte.
        f.disposal = (data[p + 3] >> 2) & 7;
        if (!GifSkipBlock(data, size, p) || !SkipToData(data, size, p)) return false;
    }
    if (GifPeekBlock(data, size, p) == GIFBLOCK_IMAGE) {
        if (!Fits(size, p, 10)) return false;
        f.image = true;
        f.left = Word(data + p + 1);
        f.top = Word(data + p + 3);
        f.width = Word(data + p + 5);
        f.height = Word(data + p + 7);
    }
    // Skips the image or plain-text block itself, the frame's last block.
    if (!GifSkipBlock(data, size, p)) return false;
    f.span = p - f.start;
    pos = p;
    if (out) *out = f;
    return true;
}
