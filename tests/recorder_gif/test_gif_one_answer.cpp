// The frame reader and the kit's reading of a GIF give every file one answer: both refuse it, or
// both take the same frames at the same size, over many damaged copies of the fixtures.
#include "gif_test_util.h"
#include "gif_bytes.h"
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

TEST(GifOneAnswer, DamagedCopiesGetTheSameAnswerFromBothReaders)
{
    const std::string sources[] = {ReadData(L"im_anim3.gif"),         ReadData(L"gs_moving.gif"),
                                   ReadData(L"gs_small_first.gif"),   ReadData(L"dmg_past_screen.gif"),
                                   ReadData(L"dmg_later_outside.gif"), ReadData(L"dmg_plain_text.gif")};
    srand(43);
    int refused = 0, taken = 0;
    for (const std::string& src : sources) {
        ASSERT_GT(src.size(), 100u);
        for (int k = 0; k < 150; k++) {
            std::string m = src;
            // A few bytes changed past the signature, sometimes the end cut off too.
            for (int j = 0, n = 1 + rand() % 3; j < n; j++) m[6 + (size_t)rand() % (m.size() - 6)] = (char)(rand() & 0xFF);
            if (k % 4 == 3) m.resize(6 + (size_t)rand() % (m.size() - 6));
            // A screen too large to make at its own size is read by the frame reader on every road.
            CxImage probe;
            probe.SetInfoOnly(true);
            std::vector<BYTE> copy(m.begin(), m.end());
            probe.Decode(copy.data(), (DWORD)copy.size(), CXIMAGE_FORMAT_GIF);
            const SIZE played = CPictureEx::FrameSizeFor((int)probe.GetWidth(), (int)probe.GetHeight());
            if (played.cx != (LONG)probe.GetWidth() || played.cy != (LONG)probe.GetHeight()) continue;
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
