// Hand-built GIF bytes for cases that need exact blocks: a four-colour global table and
// frames whose pixels are palette indices.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>

class GifBytes {
public:
    // Palette entries 0..3 as 0xRRGGBB; bkIndex goes into the logical screen descriptor.
    GifBytes(int width, int height, const uint32_t palette[4], int bkIndex = 0);
    GifBytes& Comment(const std::string& text);
    GifBytes& Netscape(int loops = 0);
    // Graphic control extension; transparent -1 for none.
    GifBytes& Control(int disposal, int delay, int transparent = -1);
    // An image block of w x h indices (0..3), row by row.
    GifBytes& Image(int left, int top, int w, int h, const std::vector<uint8_t>& pixels);
    // One colour over the whole block.
    GifBytes& Fill(int left, int top, int w, int h, uint8_t index);
    GifBytes& Trailer();
    GifBytes& Raw(const std::string& bytes);
    const std::string& Data() const { return m_data; }

private:
    std::string m_data;
};

// Colours of the hand-built tests' palette.
extern const uint32_t kPalette[4];  // black, red, green, blue
