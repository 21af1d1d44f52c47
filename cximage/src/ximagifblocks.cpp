#include "ximagifblocks.h"
#include <string.h>

namespace {

uint32_t Word(const uint8_t* p) { return (uint32_t)p[0] | ((uint32_t)p[1] << 8); }

// True when n bytes from pos lie inside the data.
bool Fits(uint32_t size, uint32_t pos, uint64_t n) { return (uint64_t)pos + n <= size; }

bool IsGifSignature(const uint8_t* data, uint32_t size)
{
    return data && size >= 6 && (memcmp(data, "GIF87a", 6) == 0 || memcmp(data, "GIF89a", 6) == 0);
}

}  // namespace

bool GifReadHeader(const uint8_t* data, uint32_t size, GifHeader* out)
{
    if (!IsGifSignature(data, size) || size < 13) return false;
    GifHeader h = {};
    h.screenWidth = Word(data + 6);
    h.screenHeight = Word(data + 8);
    h.bkIndex = -1;
    const uint8_t packed = data[10];
    if (packed & 0x80) {
        h.gctSize = 3u << ((packed & 7) + 1);
        if (!Fits(size, 13, h.gctSize)) return false;
        const uint32_t index = data[11];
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
        if (pos + 1 >= size) return GIFBLOCK_UNKNOWN;
        switch (data[pos + 1]) {
        case 0xFF: return GIFBLOCK_APPEXT;
        case 0xFE: return GIFBLOCK_COMMENT;
        case 0xF9: return GIFBLOCK_CONTROL;
        case 0x01: return GIFBLOCK_PLAINTEXT;
        }
        return GIFBLOCK_EXTENSION;
    }
    return GIFBLOCK_UNKNOWN;
}

int64_t GifSubBlockLength(const uint8_t* data, uint32_t size, uint32_t pos)
{
    uint64_t p = pos;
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
        return sub > 0 ? n + sub : 0;
    };
    switch (GifPeekBlock(data, size, pos)) {
    // Every extension is its two bytes and a sub-block chain, the fixed fields of an application
    // (11 bytes), plain-text (12) or control extension (4) being its first sub-block, as decoders
    // read them: 14, 15 and 8 bytes before any further sub-block when well formed.
    case GIFBLOCK_APPEXT:
    case GIFBLOCK_PLAINTEXT:
    case GIFBLOCK_COMMENT:
    case GIFBLOCK_CONTROL:
    case GIFBLOCK_EXTENSION: return withSubBlocks(2);
    case GIFBLOCK_TRAILER: return 1;
    case GIFBLOCK_IMAGE: {
        if (!Fits(size, pos, 10)) return 0;
        const uint8_t packed = data[pos + 9];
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
    if (n <= 0 || !Fits(size, pos, (uint64_t)n)) return false;
    pos += (uint32_t)n;
    return true;
}

GifStep GifNextFrame(const uint8_t* data, uint32_t size, uint32_t& pos, GifFrameSpan* out)
{
    if (!data || size < 13) return GIFSTEP_DAMAGED;
    GifFrameSpan f = {};
    f.delay = 0xFFFFFFFFu;
    f.transparent = -1;
    bool control = false;
    uint32_t p = pos;
    for (;;) {
        // Data that stops between blocks ends the file, unless a control waits for its image.
        if (p >= size) return control ? GIFSTEP_DAMAGED : GIFSTEP_END;
        const GifBlock b = GifPeekBlock(data, size, p);
        if (b == GIFBLOCK_IMAGE) break;
        if (b == GIFBLOCK_TRAILER) return GIFSTEP_END;
        // A byte that begins no block ends the file as a trailer would; an extension cut after
        // its first byte does not.
        if (b == GIFBLOCK_UNKNOWN) return data[p] == 0x21 ? GIFSTEP_DAMAGED : GIFSTEP_END;
        const uint32_t at = p;
        if (!GifSkipBlock(data, size, p)) return GIFSTEP_DAMAGED;
        if (b == GIFBLOCK_CONTROL) {
            // The last control before the image is the one that applies to it.
            control = true;
            f.start = at;
            f.delay = 0xFFFFFFFFu;
            f.disposal = 0;
            f.transparent = -1;
            if (data[at + 2] >= 4) {
                const uint8_t packed = data[at + 3];
                f.delay = Word(data + at + 4);
                f.disposal = (packed >> 2) & 7;
                if (packed & 1) f.transparent = data[at + 6];
            }
        }
        // Application, comment, plain-text and unknown extensions: no reader draws them.
    }
    if (!control) f.start = p;
    if (!Fits(size, p, 10)) return GIFSTEP_DAMAGED;
    f.imagePos = p;
    f.left = Word(data + p + 1);
    f.top = Word(data + p + 3);
    f.width = Word(data + p + 5);
    f.height = Word(data + p + 7);
    // A frame without pixels, or without colours to draw them in, is no frame a reader can draw.
    const bool colours = (data[p + 9] & 0x80) || (data[10] & 0x80);
    if (f.width == 0 || f.height == 0 || !colours) return GIFSTEP_DAMAGED;
    if (!GifSkipBlock(data, size, p)) return GIFSTEP_DAMAGED;
    f.span = p - f.start;
    pos = p;
    if (out) *out = f;
    return GIFSTEP_FRAME;
}

GifVerdict GifReadLayout(const uint8_t* data, uint32_t size, GifLayout* out)
{
    GifLayout l = {};
    GifVerdict verdict = GIFREAD_DAMAGED;
    if (!IsGifSignature(data, size)) {
        verdict = GIFREAD_NOT_GIF;
    } else if (GifReadHeader(data, size, &l.header)) {
        l.width = l.header.screenWidth;
        l.height = l.header.screenHeight;
        uint32_t pos = GifFirstBlock(l.header.gctSize);
        GifFrameSpan f;
        GifStep step;
        while ((step = GifNextFrame(data, size, pos, &f)) == GIFSTEP_FRAME) {
            if (l.frames == 0) {
                if (f.left + f.width > l.width) l.width = f.left + f.width;
                if (f.top + f.height > l.height) l.height = f.top + f.height;
            }
            l.frames++;
            l.framePixels += (uint64_t)f.width * f.height;
            if ((uint64_t)f.width * f.height > l.largestFrame) l.largestFrame = (uint64_t)f.width * f.height;
        }
        if (step == GIFSTEP_END && l.frames > 0) verdict = GIFREAD_WHOLE;
    }
    if (out) *out = l;
    return verdict;
}

namespace {

// The LZW data of a frame the walk found gives all its pixels, each a colour of its table (or the
// transparent index).
bool ImageDecodesWhole(const uint8_t* data, const GifFrameSpan& f)
{
    uint32_t p = f.imagePos + 10;
    const uint8_t packed = data[f.imagePos + 9];
    uint32_t colours = (data[10] & 0x80) ? 2u << (data[10] & 7) : 0;
    if (packed & 0x80) {
        colours = 2u << (packed & 7);
        p += 3 * colours;
    }
    const uint32_t minCode = data[p++];
    if (minCode < 2 || minCode > 8) return false;
    const uint32_t clear = 1u << minCode, eoi = clear + 1;
    static const uint32_t kMaxCodes = 4096;
    // For each code: how many pixels it stands for, its first pixel, and whether one of its
    // pixels has no colour.
    uint16_t length[kMaxCodes];
    uint8_t first[kMaxCodes];
    bool noColour[kMaxCodes];
    for (uint32_t i = 0; i < clear; i++) {
        length[i] = 1;
        first[i] = (uint8_t)i;
        noColour[i] = i >= colours && (int)i != f.transparent;
    }
    uint32_t next = clear + 2, bits = minCode + 1, last = kMaxCodes;  // last: none since a clear
    uint64_t pixels = 0;
    const uint64_t want = (uint64_t)f.width * f.height;
    uint32_t acc = 0, have = 0;  // bits read and not yet taken
    uint32_t block = 0;          // bytes left in the current sub-block
    while (pixels < want) {
        while (have < bits) {
            if (block == 0) {
                block = data[p++];  // the walk checked the chain: it ends inside the data
                if (block == 0) return false;  // the data ends before the pixels do
            }
            acc |= (uint32_t)data[p++] << have;
            have += 8;
            block--;
        }
        const uint32_t code = acc & ((1u << bits) - 1);
        acc >>= bits;
        have -= bits;
        if (code == clear) {
            next = clear + 2;
            bits = minCode + 1;
            last = kMaxCodes;
            continue;
        }
        if (code == eoi) return false;
        if (last == kMaxCodes) {
            if (code >= clear) return false;  // after a clear only a pixel value makes sense
        } else if (code > next) {
            return false;  // a code not yet in the table
        } else if (next < kMaxCodes) {
            // The entry made now: the last string and this one's first pixel, which is the last
            // string's own when this code is that entry.
            const uint8_t head = code == next ? first[last] : first[code];
            length[next] = (uint16_t)(length[last] + 1u);
            first[next] = first[last];
            noColour[next] = noColour[last] || noColour[head];
            if (++next == (1u << bits) && bits < 12) bits++;
        }
        if (noColour[code]) return false;
        pixels += length[code];
        last = code;
    }
    return true;
}

}  // namespace

bool GifFramesDecodeWhole(const uint8_t* data, uint32_t size)
{
    GifLayout layout;
    return GifReadLayout(data, size, &layout) == GIFREAD_WHOLE && GifFramesDecodeWhole(data, size, layout);
}

bool GifFramesDecodeWhole(const uint8_t* data, uint32_t size, const GifLayout& layout)
{
    uint32_t pos = GifFirstBlock(layout.header.gctSize);
    GifFrameSpan f;
    for (uint32_t i = 0; i < layout.frames; i++)
        if (GifNextFrame(data, size, pos, &f) != GIFSTEP_FRAME || !ImageDecodesWhole(data, f)) return false;
    return true;
}
