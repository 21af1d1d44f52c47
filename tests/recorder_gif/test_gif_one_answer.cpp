// The frame reader and the kit's reading of a GIF give every file one answer: both refuse it, or
// both take the same frames at the same size, over many damaged copies of the fixtures.
#include "gif_test_util.h"
#include "gif_bytes.h"
#include "ximagifblocks.h"
#include "TovrelUtil.h"
#include <stdlib.h>

namespace {

// What a reader made of a file: "refused", "one frame", or its frames.
struct Answer {
    std::string what;
    std::vector<CxImage> frames;
    std::vector<int> delays;
};

std::string Describe(const std::vector<CxImage>& frames)
{
    return std::to_string(frames.size()) + " of " + std::to_string(frames[0].GetWidth()) + " x " +
           std::to_string(frames[0].GetHeight());
}

Answer KitAnswer(const std::string& bytes)
{
    Answer a;
    CxImage all;
    all.SetRetreiveAllFrames(true);
    all.SetFrame(1 << 20);
    std::vector<BYTE> copy(bytes.begin(), bytes.end());
    if (!all.Decode(copy.data(), (DWORD)copy.size(), CXIMAGE_FORMAT_GIF)) {
        a.what = "refused";
        return a;
    }
    if (all.GetNumFrames() <= 1) {
        a.what = "one frame";
        return a;
    }
    for (long i = 0; i < all.GetNumFrames(); i++) {
        a.frames.emplace_back(*all.GetFrame(i));
        a.delays.push_back((int)all.GetFrame(i)->GetFrameDelay() < 1 ? 5 : (int)all.GetFrame(i)->GetFrameDelay());
    }
    a.what = Describe(a.frames);
    return a;
}

Answer FrameReaderAnswer(const std::string& bytes)
{
    Answer a;
    CPictureEx pic;
    if (!LoadBytes(pic, bytes)) {
        a.what = "refused";
        return a;
    }
    if (!pic.IsAnimatedGif()) {
        a.what = "one frame";
        return a;
    }
    CxFrameArray out;
    const int n = pic.ExtractFramesAsIs(&out, NULL);
    for (INT_PTR i = 0; i < out.GetSize(); i++) {
        a.frames.emplace_back(*out[i]->image);
        a.delays.push_back(out[i]->delay);
    }
    FreeFrames(out);
    a.what = n == (int)pic.GetFrameCount() ? Describe(a.frames)
                                           : "played " + std::to_string(n) + " of " + std::to_string(pic.GetFrameCount());
    return a;
}

bool SamePixels(const CxImage& a, const CxImage& b)
{
    for (long y = 0; y < (long)a.GetHeight(); y++)
        for (long x = 0; x < (long)a.GetWidth(); x++) {
            const RGBQUAD p = a.GetPixelColor(x, y, false), q = b.GetPixelColor(x, y, false);
            if (p.rgbRed != q.rgbRed || p.rgbGreen != q.rgbGreen || p.rgbBlue != q.rgbBlue) return false;
        }
    return true;
}

// Copies of src damaged inside its frames, frame by frame: in the pixel data, where only a decoder
// finds the fault (a data byte changed, the data cut short, the code size changed, the colour table
// cut to half: pixels of no colour), and in the control block's size.
std::vector<std::string> FrameDamagedCopies(const std::string& src)
{
    std::vector<std::string> out;
    const uint8_t* d = (const uint8_t*)src.data();
    const uint32_t size = (uint32_t)src.size();
    GifHeader h;
    if (!GifReadHeader(d, size, &h)) return out;
    uint32_t pos = GifFirstBlock(h.gctSize);
    GifFrameSpan f;
    while (GifNextFrame(d, size, pos, &f) == GIFSTEP_FRAME) {
        const uint8_t packed = d[f.imagePos + 9];
        const uint32_t lct = (packed & 0x80) ? 3u << ((packed & 7) + 1) : 0;
        const uint32_t code = f.imagePos + 10 + lct;  // the minimum code size
        const uint32_t end = f.start + f.span;           // past the chain's terminator
        // The data bytes (not the sub-block lengths), and the last sub-block's length byte.
        std::vector<uint32_t> bytes;
        uint32_t last = 0;
        for (uint32_t p = code + 1; p < end && d[p];) {
            last = p;
            for (uint32_t k = 1; k <= d[p]; k++) bytes.push_back(p + k);
            p += d[p] + 1;
        }
        if (bytes.empty()) continue;
        for (size_t i = 0; i < bytes.size(); i += 1 + bytes.size() / 6) {
            for (uint8_t x : {0x01, 0x10, 0xFF}) {
                std::string m = src;
                m[bytes[i]] = (char)(d[bytes[i]] ^ x);
                out.push_back(m);
            }
        }
        for (uint32_t cut = 1; cut <= 2 && cut < d[last]; cut++) {
            std::string m = src;
            m.erase(last + 1 + d[last] - cut, cut);
            m[last] = (char)(d[last] - cut);
            out.push_back(m);
        }
        for (int delta : {-1, 1}) {
            std::string m = src;
            m[code] = (char)(d[code] + delta);
            out.push_back(m);
        }
        // The frame's control block with its fields in a first sub-block of another size than 4
        // bytes: cut, or padded with zeros.
        if (f.start != f.imagePos && d[f.start + 2] == 4)
            for (size_t n : {0, 3, 5, 255}) {
                std::string fields = src.substr(f.start + 3, 4);
                fields.resize(n, '\0');
                out.push_back(src.substr(0, f.start + 2) + (char)n + fields + src.substr(f.start + 7));
            }
        // Or followed by more sub-blocks, which look like other fields.
        if (f.start != f.imagePos && d[f.start + 2] == 4)
            for (const char* more : {"\x04\x00\x00\x00\x00", "\x04\x09\x07\x00\x01", "\x01\x00"}) {
                const std::string m = src.substr(0, f.start + 7) + std::string(more, more[0] + 1) + src.substr(f.start + 7);
                out.push_back(m);
            }
        // The table that colours this frame cut to half its entries.
        const uint32_t table = lct ? f.imagePos + 10 : 13, tableSize = lct ? lct : h.gctSize;
        const uint32_t field = lct ? f.imagePos + 9 : 10;
        if (tableSize >= 6) {
            std::string m = src;
            m.erase(table + tableSize / 2, tableSize / 2);
            m[field] = (char)(d[field] - 1);
            out.push_back(m);
        }
    }
    return out;
}

TEST(GifOneAnswer, DamagedCopiesGetTheSameAnswerFromBothReaders)
{
    const std::string sources[] = {ReadData(L"im_anim3.gif"),         ReadData(L"gs_moving.gif"),
                                   ReadData(L"gs_small_first.gif"),   ReadData(L"dmg_past_screen.gif"),
                                   ReadData(L"dmg_later_outside.gif"), ReadData(L"dmg_plain_text.gif"),
                                   ReadData(L"dmg_control_255.gif")};  // frames drawn through transparency
    srand(43);
    int refused = 0, taken = 0;
    for (const std::string& src : sources) {
        ASSERT_GT(src.size(), 100u);
        std::vector<std::string> copies;
        for (int k = 0; k < 150; k++) {
            std::string m = src;
            // A few bytes changed past the signature, sometimes the end cut off too.
            for (int j = 0, n = 1 + rand() % 3; j < n; j++) m[6 + (size_t)rand() % (m.size() - 6)] = (char)(rand() & 0xFF);
            if (k % 4 == 3) m.resize(6 + (size_t)rand() % (m.size() - 6));
            copies.push_back(m);
        }
        const std::vector<std::string> inData = FrameDamagedCopies(src);
        ASSERT_GT(inData.size(), 20u);
        copies.insert(copies.end(), inData.begin(), inData.end());
        for (size_t k = 0; k < copies.size(); k++) {
            const std::string& m = copies[k];
            // A screen too large to make at its own size is read by the frame reader on every road,
            // and one larger than a frame can be is refused by every road before either reader.
            CxImage probe;
            probe.SetInfoOnly(true);
            std::vector<BYTE> copy(m.begin(), m.end());
            probe.Decode(copy.data(), (DWORD)copy.size(), CXIMAGE_FORMAT_GIF);
            const SIZE played = CPictureEx::FrameSizeFor((int)probe.GetWidth(), (int)probe.GetHeight());
            if (played.cx != (LONG)probe.GetWidth() || played.cy != (LONG)probe.GetHeight()) continue;
            if (!IsFrameSizeAllowed(probe.GetWidth(), probe.GetHeight())) continue;
            const Answer kit = KitAnswer(m), reader = FrameReaderAnswer(m);
            EXPECT_EQ(kit.what, reader.what) << "copy " << k << " of a " << src.size() << "-byte file";
            (kit.what == "refused" ? refused : taken)++;
            if (kit.what != reader.what || kit.frames.empty()) continue;
            EXPECT_EQ(kit.delays, reader.delays) << "copy " << k << " of a " << src.size() << "-byte file";
            for (size_t i = 0; i < kit.frames.size(); i++)
                EXPECT_TRUE(SamePixels(kit.frames[i], reader.frames[i]))
                    << "frame " << i + 1 << " of copy " << k << " of a " << src.size() << "-byte file";
        }
    }
    // Both kinds of answer are among them.
    EXPECT_GT(refused, 100);
    EXPECT_GT(taken, 100);
}

}  // namespace
