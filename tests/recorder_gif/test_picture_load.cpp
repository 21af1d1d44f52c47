// Loading a GIF: from a file, memory or a resource; what is refused; the one-image GIFs.
#include "MemoryBudget.h"
#include "gif_test_util.h"
#include "ximagifblocks.h"
#include "gif_bytes.h"

namespace {

std::string Three(int d0 = 10, int d1 = 20, int d2 = 30)
{
    return GifBytes(8, 6, kPalette)
        .Control(0, d0)
        .Fill(0, 0, 8, 6, 1)
        .Control(0, d1)
        .Fill(0, 0, 8, 6, 2)
        .Control(0, d2)
        .Fill(0, 0, 8, 6, 3)
        .Trailer()
        .Data();
}

TEST(PictureLoad, AnimatedGifFromAFile)
{
    CPictureEx pic;
    ASSERT_TRUE(pic.Load(DataFile(L"im_anim3.gif")));
    EXPECT_TRUE(pic.IsGif());
    EXPECT_TRUE(pic.IsAnimatedGif());
    EXPECT_EQ(3u, pic.GetFrameCount());
    EXPECT_EQ(40, pic.GetSize().cx);
    EXPECT_EQ(30, pic.GetSize().cy);
    EXPECT_EQ(0u, pic.m_curFrame);
    EXPECT_TRUE(pic.m_screenReady);
    EXPECT_EQ(RGB(255, 0, 0), pic.GetBkColor());  // ImageMagick's background entry
    EXPECT_EQ(NULL, pic.m_data);  // the data is only borrowed
    ASSERT_EQ(3, (int)pic.m_frameList.GetSize());
    EXPECT_EQ(10u, pic.m_frameList[0].delay);
    EXPECT_EQ(20u, pic.m_frameList[1].delay);
    EXPECT_EQ(30u, pic.m_frameList[2].delay);
}

TEST(PictureLoad, FromAResource)
{
    CPictureEx pic;
    ASSERT_TRUE(pic.LoadFromResource(L"ANIM3", L"GIF"));
    EXPECT_EQ(3u, pic.GetFrameCount());
    EXPECT_FALSE(pic.LoadFromResource(L"NOSUCH", L"GIF"));
    EXPECT_FALSE(pic.IsGif());
}

TEST(PictureLoad, MissingFileFails)
{
    CPictureEx pic;
    EXPECT_FALSE(pic.Load(DataFile(L"no_such.gif")));
    EXPECT_FALSE(pic.Load(L"Z:\\"));
}

TEST(PictureLoad, SingleFrameGivesOnePictureAndNoFrames)
{
    CPictureEx pic;
    ASSERT_TRUE(pic.Load(DataFile(L"single.gif")));
    EXPECT_TRUE(pic.IsGif());
    EXPECT_FALSE(pic.IsAnimatedGif());
    EXPECT_EQ(0u, pic.GetFrameCount());
    EXPECT_NE((IPicture*)NULL, pic.m_picture);
    CxFrameArray out;
    EXPECT_EQ(0, pic.ExtractFrames(20, 20, &out, NULL));
    EXPECT_EQ(0, pic.ExtractFramesAsIs(&out, NULL));
    EXPECT_EQ(0, (int)out.GetSize());
}

TEST(PictureLoad, RefusedData)
{
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"png bytes", ReadData(L"still_100x50.png")},
        {"text", "hello, this is no picture"},
        {"header alone", GifBytes(8, 6, kPalette).Data()},
        {"header and trailer", GifBytes(8, 6, kPalette).Trailer().Data()},
        {"header cut in its table", GifBytes(8, 6, kPalette).Data().substr(0, 20)},
        {"unknown block first", GifBytes(8, 6, kPalette).Raw("\x99").Fill(0, 0, 8, 6, 1).Trailer().Data()},
        {"65535 x 65535 screen", GifBytes(65535, 65535, kPalette).Control(0, 5).Fill(0, 0, 2, 2, 1)
                                      .Control(0, 5).Fill(0, 0, 2, 2, 2).Trailer().Data()},
        {"a frame 0 high", GifBytes(8, 6, kPalette).Fill(0, 0, 8, 6, 1).Image(0, 0, 8, 0, {}).Trailer().Data()},
    };
    for (const Case& c : cases) {
        CPictureEx pic;
        EXPECT_FALSE(LoadBytes(pic, c.bytes)) << c.name;
        EXPECT_EQ(0, (int)pic.m_frameList.GetSize()) << c.name;
        EXPECT_EQ(NULL, pic.m_data) << c.name;
        EXPECT_FALSE(pic.m_screenReady) << c.name;
    }
}

// Frames that would need more memory than the budget are refused before any is decoded; frames
// whose data is not whole are refused as damaged first, whatever they would need.
TEST(PictureLoad, FramesTooLargeForMemoryAreRefused)
{
    GifBytes whole(64, 48, kPalette);
    for (int i = 0; i < 3; i++) whole.Control(0, 5).Fill(0, 0, 64, 48, (uint8_t)(1 + i));
    {
        CPictureEx pic;
        CBudgetCap cap(3 * 64 * 48 * 3);  // not even the three frames taken
        EXPECT_FALSE(LoadBytes(pic, whole.Trailer().Data()));
        EXPECT_EQ(0, (int)pic.m_frameList.GetSize());
        EXPECT_GT(pic.GetMemoryNeeded(), 3ull * 64 * 48 * 3);
    }
    GifBytes stub(16000, 16000, kPalette);
    // Three frames that claim 16000 x 16000 each; their data is a stub.
    for (int i = 0; i < 3; i++) stub.Control(0, 5).Image(0, 0, 16000, 16000, {1, 1});
    CPictureEx pic;
    CBudgetCap cap(2ull << 30);  // as on a machine with 2 GB to spare
    EXPECT_FALSE(LoadBytes(pic, stub.Trailer().Data()));
    EXPECT_EQ(0, (int)pic.m_frameList.GetSize());
    EXPECT_EQ(0u, pic.GetMemoryNeeded()) << "damaged, not too large";
}

// A file cut inside its third frame, or whose second frame's data gives fewer pixels than the
// frame has, is damaged: none of its frames is taken.
TEST(PictureLoad, AFrameThatIsNotWholeRefusesTheFile)
{
    const std::string all = ReadData(L"im_anim3.gif");
    ASSERT_FALSE(all.empty());
    // The third frame's image block: the last 0x2C before the trailer.
    CProbePicture probe;
    probe.Borrow(all);
    UINT len, delay, disposal;
    SIZE size, offset;
    std::vector<size_t> ends;
    for (HGLOBAL h; (h = probe.BuildFrameGif(len, delay, size, offset, disposal)) != NULL;) {
        ends.push_back(probe.m_readPos);
        ::GlobalFree(h);
    }
    probe.Return();
    ASSERT_EQ(3u, ends.size());
    std::string tall = all;
    tall[ends[0] + 8 + 7] = 100;  // frame 2 (after its 8-byte control) says it is 100 high
    for (const std::string& bytes : {all.substr(0, ends[2] - 4), tall, ReadData(L"dmg_data_short.gif")}) {
        CPictureEx pic;
        EXPECT_FALSE(LoadBytes(pic, bytes));
        EXPECT_EQ(0, (int)pic.m_frameList.GetSize());
        EXPECT_EQ(0u, pic.GetMemoryNeeded());  // damaged, not too large
        CxFrameArray out;
        EXPECT_EQ(0, pic.ExtractFramesAsIs(&out, NULL));
    }
}

// A screen that cannot hold the first frame (of 0, or with the frame past it) grows to hold it.
TEST(PictureLoad, ScreenGrowsToHoldTheFirstFrame)
{
    const struct {
        const char* name;
        std::string bytes;
        LONG width, height;
    } cases[] = {
        {"0 x 0 screen", GifBytes(0, 0, kPalette).Fill(0, 0, 2, 2, 1).Fill(0, 0, 2, 2, 2).Trailer().Data(), 2, 2},
        {"first frame past the screen", GifBytes(8, 6, kPalette).Fill(5, 4, 8, 6, 1).Fill(0, 0, 8, 6, 2).Trailer().Data(),
         13, 10},
        {"later frame past the screen", GifBytes(8, 6, kPalette).Fill(0, 0, 8, 6, 1).Fill(5, 4, 8, 6, 2).Trailer().Data(),
         8, 6},
    };
    for (const auto& c : cases) {
        CPictureEx pic;
        ASSERT_TRUE(LoadBytes(pic, c.bytes)) << c.name;
        EXPECT_EQ(c.width, pic.GetSize().cx) << c.name;
        EXPECT_EQ(c.height, pic.GetSize().cy) << c.name;
        CxFrameArray out;
        ASSERT_EQ(2, pic.ExtractFramesAsIs(&out, NULL)) << c.name;
        EXPECT_EQ((DWORD)c.width, out[1]->image->GetWidth()) << c.name;
        EXPECT_EQ((DWORD)c.height, out[1]->image->GetHeight()) << c.name;
        // Frame 2 covers this pixel in each.
        EXPECT_EQ(0x00FF00u, Rgb(*out[1]->image, c.width > 6 ? 6 : 1, c.height > 5 ? 5 : 1)) << c.name;
        FreeFrames(out);
    }
}

// Every length of a small GIF: loading and playing never fail in a way other than FALSE.
TEST(PictureLoad, EveryCutLoadsOrFailsCleanly)
{
    const std::string all = Three();
    for (size_t n = 0; n <= all.size(); n++) {
        CPictureEx pic;
        const BOOL ok = LoadBytes(pic, all.substr(0, n));
        CxFrameArray out;
        const int got = pic.ExtractFramesAsIs(&out, NULL);
        EXPECT_EQ(got, (int)out.GetSize());
        EXPECT_LE(got, 3);
        if (!ok) {
            EXPECT_EQ(0, got) << n;
        }
        FreeFrames(out);
    }
}

// Extensions between a frame's control and its image go into its one-image GIF once each.
TEST(PictureLoad, OneImageGifHoldsTheBlocksBetweenControlAndImage)
{
    const std::string s = GifBytes(8, 6, kPalette)
                              .Netscape()
                              .Control(0, 10)
                              .Comment("one")
                              .Netscape(3)
                              .Fill(0, 0, 8, 6, 1)
                              .Comment("not mine")
                              .Fill(0, 0, 8, 6, 2)
                              .Trailer()
                              .Data();
    CProbePicture probe;
    probe.Borrow(s);
    UINT len = 0, delay = 0, disposal = 9;
    SIZE size = {0, 0}, offset = {0, 0};
    HGLOBAL h = probe.BuildFrameGif(len, delay, size, offset, disposal);
    ASSERT_NE((HGLOBAL)NULL, h);
    const std::string one((const char*)h, len);
    ::GlobalFree(h);
    EXPECT_EQ(10u, delay);
    EXPECT_EQ(0u, disposal);
    EXPECT_EQ(s.substr(0, 25), one.substr(0, 25));  // header, screen and global table
    EXPECT_EQ(0x3B, (uint8_t)one.back());
    auto count = [&](const std::string& what) {
        int n = 0;
        for (size_t at = one.find(what); at != std::string::npos; at = one.find(what, at + 1)) n++;
        return n;
    };
    EXPECT_EQ(1, count("one"));
    EXPECT_EQ(1, count("NETSCAPE2.0"));  // the one before the control belongs to no frame
    EXPECT_EQ(1, count(std::string("\x21\xF9", 2)));
    EXPECT_EQ(0, count("not mine"));
    // The second frame has no control: no delay, and the comment before it is left out.
    h = probe.BuildFrameGif(len, delay, size, offset, disposal);
    ASSERT_NE((HGLOBAL)NULL, h);
    EXPECT_EQ(0xFFFFFFFFu, delay);
    EXPECT_EQ(std::string::npos, std::string((const char*)h, len).find("not mine"));
    ::GlobalFree(h);
    EXPECT_EQ((HGLOBAL)NULL, probe.BuildFrameGif(len, delay, size, offset, disposal));
    probe.Return();
}

TEST(PictureLoad, ALoadUnloadsFirstAndUnloadClearsAll)
{
    CPictureEx pic;
    ASSERT_TRUE(pic.Load(DataFile(L"im_anim3.gif")));
    ASSERT_TRUE(LoadBytes(pic, Three()));
    EXPECT_EQ(3u, pic.GetFrameCount());
    EXPECT_EQ(8, pic.GetSize().cx);
    pic.UnLoad();
    EXPECT_FALSE(pic.IsGif());
    EXPECT_EQ(0u, pic.GetFrameCount());
    EXPECT_EQ((COLORREF)0xFFFFFF, pic.GetBkColor());
    EXPECT_EQ(NULL, pic.m_screenDC);
    EXPECT_EQ(8, pic.GetSize().cx);  // the screen size stays
    CxFrameArray out;
    EXPECT_EQ(0, pic.ExtractFrames(10, 10, &out, NULL));
}

}  // namespace
