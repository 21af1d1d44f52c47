/*
 * Builds a GIF file byte by byte in m_data, starting with the header, logical screen descriptor
 * and four-entry global colour table written by the constructor. Each builder method appends one
 * block and returns the object, so calls chain in file order and Data() gives the bytes so far.
 * Image compresses its indices through Lzw, and Fill is Image with one index repeated. Nothing is
 * checked, so the caller must call the methods in a valid order and end with Trailer.
 */
#include "gif_bytes.h"

const uint32_t kPalette[4] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

namespace {

// Appends v as a 16-bit little-endian word; bits above 16 are dropped.
void Word(std::string& s, int v)
{
    s += (char)(v & 0xFF);
    s += (char)((v >> 8) & 0xFF);
}

// LZW with 2-bit pixels and 3-bit codes: a clear code before every two pixels keeps the
// table from ever growing past 3 bits.
std::string Lzw(const std::vector<uint8_t>& pixels)
{
    // Code 4 is the clear code and 5 the end code for a minimum code size of 2; pixels {1,2,3}
    // give codes 4,1,2,4,3,5.
    std::vector<int> codes;
    for (size_t i = 0; i < pixels.size(); i++) {
        if (i % 2 == 0) codes.push_back(4);
        codes.push_back(pixels[i] & 3);
    }
    codes.push_back(5);
    std::string bits;
    unsigned acc = 0;
    int n = 0;
    for (int c : codes) {
        // Codes are packed least significant bit first, three bits each, and a whole byte is
        // emitted as soon as eight bits are pending.
        acc |= (unsigned)c << n;
        n += 3;
        while (n >= 8) {
            bits += (char)(acc & 0xFF);
            acc >>= 8;
            n -= 8;
        }
    }
    // Flushes the last partial byte, with its high bits zero.
    if (n > 0) bits += (char)(acc & 0xFF);
    std::string out(1, (char)2);  // minimum code size
    // Splits the data into sub-blocks of at most 255 bytes, each led by its length.
    for (size_t i = 0; i < bits.size(); i += 255) {
        const size_t k = bits.size() - i < 255 ? bits.size() - i : 255;
        out += (char)k;
        out += bits.substr(i, k);
    }
    // A zero-length sub-block ends the image data.
    out += (char)0;
    return out;
}

}  // namespace

GifBytes::GifBytes(int width, int height, const uint32_t palette[4], int bkIndex)
{
    m_data = "GIF89a";
    Word(m_data, width);
    Word(m_data, height);
    // Bit 7 marks the global table, bits 4-6 hold 1 for two bits of colour resolution, and bits
    // 0-2 hold 1 for 2^(1+1) = 4 entries.
    m_data += (char)0x91;  // global table of 4 entries, colour resolution 2
    m_data += (char)bkIndex;
    // Pixel aspect ratio 0, meaning none given.
    m_data += (char)0;
    for (int i = 0; i < 4; i++) {
        m_data += (char)((palette[i] >> 16) & 0xFF);
        m_data += (char)((palette[i] >> 8) & 0xFF);
        m_data += (char)(palette[i] & 0xFF);
    }
}

GifBytes& GifBytes::Comment(const std::string& text)
{
    m_data += "\x21\xFE";
    m_data += (char)text.size();
    m_data += text;
    m_data += (char)0;
    return *this;
}

GifBytes& GifBytes::Netscape(int loops)
{
    // Application extension with an 11-byte identifier, then a 3-byte sub-block whose first byte 1
    // introduces the loop count.
    m_data += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    Word(m_data, loops);
    m_data += (char)0;
    return *this;
}

GifBytes& GifBytes::Control(int disposal, int delay, int transparent)
{
    m_data += "\x21\xF9\x04";
    // Disposal goes in bits 2-4 and the transparency flag in bit 0, so disposal 2 with a
    // transparent index gives 0x09.
    m_data += (char)(((disposal & 7) << 2) | (transparent >= 0 ? 1 : 0));
    Word(m_data, delay);
    m_data += (char)(transparent >= 0 ? transparent : 0);
    m_data += (char)0;
    return *this;
}

GifBytes& GifBytes::Image(int left, int top, int w, int h, const std::vector<uint8_t>& pixels)
{
    m_data += (char)0x2C;
    Word(m_data, left);
    Word(m_data, top);
    Word(m_data, w);
    Word(m_data, h);
    // Packed byte 0: no local colour table and not interlaced.
    m_data += (char)0;
    m_data += Lzw(pixels);
    return *this;
}

GifBytes& GifBytes::Fill(int left, int top, int w, int h, uint8_t index)
{
    // The count is computed in size_t so w * h does not overflow int first.
    return Image(left, top, w, h, std::vector<uint8_t>((size_t)w * h, index));
}

GifBytes& GifBytes::Trailer()
{
    // 0x3B ends the GIF stream.
    m_data += (char)0x3B;
    return *this;
}

GifBytes& GifBytes::Raw(const std::string& bytes)
{
    m_data += bytes;
    return *this;
}
