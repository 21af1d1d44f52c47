// The block walk: block lengths, frame spans and data that is cut short or wrong.
#include "gif_test_util.h"
#include "ximagifblocks.h"
#include "gif_bytes.h"

namespace {

const uint8_t* U(const std::string& s) { return (const uint8_t*)s.data(); }

uint32_t CountFrames(const uint8_t* data, uint32_t size)
{
    GifHeader h;
    if (!GifReadHeader(data, size, &h)) return 0;
    uint32_t n = 0;
    for (uint32_t pos = GifFirstBlock(h.gctSize); GifNextFrame(data, size, pos, NULL) == GIFSTEP_FRAME;) n++;
    return n;
}

std::string ThreeFrames()
{
    return GifBytes(8, 6, kPalette)
        .Netscape()
        .Control(0, 10)
        .Fill(0, 0, 8, 6, 1)
        .Comment("between")
        .Control(1, 20)
        .Fill(2, 1, 4, 3, 2)
        .Control(2, 30)
        .Fill(0, 0, 8, 6, 3)
        .Trailer()
        .Data();
}

TEST(GifWalk, BlockLengthsFollowTheirLayout)
{
    const std::string head = GifBytes(8, 6, kPalette).Data();
    const uint32_t at = (uint32_t)head.size();
    struct Case {
        const char* name;
        std::string block;
        int64_t length;
    } cases[] = {
        {"comment", GifBytes(1, 1, kPalette).Comment("hello").Data().substr(at), 2 + 1 + 5 + 1},
        {"application", GifBytes(1, 1, kPalette).Netscape().Data().substr(at), 14 + 4 + 1},
        {"control", GifBytes(1, 1, kPalette).Control(2, 7).Data().substr(at), 8},
        {"trailer", "\x3B", 1},
        {"unknown label", std::string("\x21\x77\x02xy\x00", 6), 2 + 3 + 1},  // passed over, as a comment
        {"control of five bytes", std::string("\x21\xF9\x05\x00\x0A\x00\x00\x00\x00", 9), 2 + 6 + 1},
        {"unknown byte", "\x55", -1},
    };
    for (const Case& c : cases) {
        const std::string s = head + c.block;
        EXPECT_EQ(c.length, GifBlockLength(U(s), (uint32_t)s.size(), at)) << c.name;
    }
    // An image: 10-byte descriptor, a local table of 2^(s+1) entries, the code size and the chain.
    std::string img = GifBytes(1, 1, kPalette).Fill(0, 0, 2, 2, 1).Data().substr(at);
    img[9] = (char)0x81;  // local table of 4 entries
    img.insert(10, std::string(12, '\x11'));
    const std::string s = head + img;
    EXPECT_EQ((int64_t)img.size(), GifBlockLength(U(s), (uint32_t)s.size(), at));
}

TEST(GifWalk, FrameSpansHoldEverythingFromTheControlToTheImage)
{
    const std::string s = ThreeFrames();
    GifHeader h;
    ASSERT_TRUE(GifReadHeader(U(s), (uint32_t)s.size(), &h));
    EXPECT_EQ(8u, h.screenWidth);
    EXPECT_EQ(6u, h.screenHeight);
    EXPECT_EQ(12u, h.gctSize);
    uint32_t pos = GifFirstBlock(h.gctSize);
    GifFrameSpan f[3];
    for (int i = 0; i < 3; i++) ASSERT_EQ(GIFSTEP_FRAME, GifNextFrame(U(s), (uint32_t)s.size(), pos, &f[i])) << i;
    EXPECT_EQ(GIFSTEP_END, GifNextFrame(U(s), (uint32_t)s.size(), pos, NULL));  // at the trailer
    EXPECT_EQ(10u, f[0].delay);
    EXPECT_EQ(20u, f[1].delay);
    EXPECT_EQ(1u, f[1].disposal);
    EXPECT_EQ(2u, f[2].disposal);
    EXPECT_EQ(2u, f[1].left);
    EXPECT_EQ(1u, f[1].top);
    EXPECT_EQ(4u, f[1].width);
    EXPECT_EQ(3u, f[1].height);
    // The comment belongs to no span: the second starts at its graphic control extension.
    EXPECT_EQ(0x21, (uint8_t)s[f[1].start]);
    EXPECT_EQ(0xF9, (uint8_t)s[f[1].start + 1]);
    EXPECT_EQ(f[0].start + f[0].span + 2 + 1 + 7 + 1, f[1].start);
}

TEST(GifWalk, AFrameWithoutControlHasNoDelay)
{
    const std::string s = GifBytes(4, 4, kPalette).Fill(0, 0, 4, 4, 1).Trailer().Data();
    uint32_t pos = 13 + 12;
    GifFrameSpan f;
    ASSERT_EQ(GIFSTEP_FRAME, GifNextFrame(U(s), (uint32_t)s.size(), pos, &f));
    EXPECT_EQ(0xFFFFFFFFu, f.delay);
    EXPECT_EQ(0u, f.disposal);
}

TEST(GifWalk, BackgroundPastTheTableIsIgnored)
{
    std::string s = GifBytes(4, 4, kPalette, 2).Data();
    GifHeader h;
    ASSERT_TRUE(GifReadHeader(U(s), (uint32_t)s.size(), &h));
    EXPECT_EQ(2, h.bkIndex);
    EXPECT_EQ(0xFF, h.bkGreen);
    s[11] = (char)200;  // the table has 4 entries
    ASSERT_TRUE(GifReadHeader(U(s), (uint32_t)s.size(), &h));
    EXPECT_EQ(-1, h.bkIndex);
}

TEST(GifWalk, HeaderOrTableCutShortIsNoGif)
{
    const std::string s = GifBytes(4, 4, kPalette).Data();
    for (size_t n = 0; n < s.size(); n++) EXPECT_FALSE(GifReadHeader(U(s), (uint32_t)n, NULL)) << n;
    EXPECT_TRUE(GifReadHeader(U(s), (uint32_t)s.size(), NULL));
    EXPECT_FALSE(GifReadHeader(U(std::string("PNG89a")), 6, NULL));
}

// Every prefix of a valid file: it is whole exactly when it stops between whole blocks and no
// control waits for its image there; the walk then finds the frames that lie inside it.
TEST(GifWalk, EveryCutIsWholeOnlyBetweenWholeBlocks)
{
    const std::string s = ThreeFrames();
    GifHeader h;
    ASSERT_TRUE(GifReadHeader(U(s), (uint32_t)s.size(), &h));
    std::vector<uint32_t> ends;
    uint32_t pos = GifFirstBlock(h.gctSize);
    for (GifFrameSpan f; GifNextFrame(U(s), (uint32_t)s.size(), pos, &f) == GIFSTEP_FRAME;) ends.push_back(f.start + f.span);
    ASSERT_EQ(3u, ends.size());
    const uint32_t afterComment = ends[0] + 2 + 1 + 7 + 1;  // frame 1, then the comment
    for (size_t n = 0; n <= s.size(); n++) {
        // The cut copy lives in a block of its own size, so a read past it lands outside.
        std::vector<uint8_t> cut(s.begin(), s.begin() + n);
        uint32_t frames = 0;
        bool boundary = n == s.size() || n == afterComment;
        for (uint32_t e : ends) {
            if (e <= n) frames++;
            if (e == n) boundary = true;
        }
        GifLayout layout;
        const GifVerdict verdict = GifReadLayout(cut.data(), (uint32_t)n, &layout);
        if (n < 6) {
            EXPECT_EQ(GIFREAD_NOT_GIF, verdict) << "cut at " << n;
        } else if (boundary) {
            EXPECT_EQ(GIFREAD_WHOLE, verdict) << "cut at " << n;
            EXPECT_EQ(frames, layout.frames) << "cut at " << n;
        } else {
            EXPECT_EQ(GIFREAD_DAMAGED, verdict) << "cut at " << n;
        }
    }
}

// What the walk takes as the end of a file, what as damage, and the screen it gives the frames.
TEST(GifWalk, LayoutOfFilesWritersGotWrong)
{
    auto two = [](GifBytes g) { return g.Control(0, 5).Fill(0, 0, 4, 3, 1).Control(0, 5).Fill(0, 0, 4, 3, 2); };
    std::string noTable = two(GifBytes(4, 3, kPalette)).Trailer().Data();
    noTable[10] = (char)(noTable[10] & 0x7F);  // the global table's bytes then read as blocks
    const struct {
        const char* name;
        std::string bytes;
        GifVerdict verdict;
        uint32_t frames, width, height;
    } cases[] = {
        {"whole", two(GifBytes(4, 3, kPalette)).Trailer().Data(), GIFREAD_WHOLE, 2, 4, 3},
        {"no trailer", two(GifBytes(4, 3, kPalette)).Data(), GIFREAD_WHOLE, 2, 4, 3},
        {"a byte of no block after the frames", two(GifBytes(4, 3, kPalette)).Raw("\x55junk").Data(), GIFREAD_WHOLE, 2, 4, 3},
        {"an unknown extension between them", GifBytes(4, 3, kPalette).Fill(0, 0, 4, 3, 1).Raw(std::string("\x21\x99\x01z\0", 5))
                                                  .Fill(0, 0, 4, 3, 2).Trailer().Data(), GIFREAD_WHOLE, 2, 4, 3},
        {"a screen of 0 x 0", two(GifBytes(0, 0, kPalette)).Trailer().Data(), GIFREAD_WHOLE, 2, 4, 3},
        {"a first frame past the screen", GifBytes(4, 3, kPalette).Fill(3, 2, 4, 3, 1).Fill(0, 0, 4, 3, 2).Trailer().Data(),
         GIFREAD_WHOLE, 2, 7, 5},
        {"a later frame past the screen", GifBytes(4, 3, kPalette).Fill(0, 0, 4, 3, 1).Fill(3, 2, 4, 3, 2).Trailer().Data(),
         GIFREAD_WHOLE, 2, 4, 3},
        {"a control with no image before the end", two(GifBytes(4, 3, kPalette)).Control(0, 5).Data(), GIFREAD_DAMAGED, 2, 4, 3},
        {"a frame 0 wide", GifBytes(4, 3, kPalette).Fill(0, 0, 4, 3, 1).Image(0, 0, 0, 3, {}).Trailer().Data(), GIFREAD_DAMAGED,
         1, 4, 3},
        {"no colour table", noTable, GIFREAD_DAMAGED, 0, 4, 3},
        {"header and trailer", GifBytes(4, 3, kPalette).Trailer().Data(), GIFREAD_DAMAGED, 0, 4, 3},
        {"GIF88a", "GIF88a" + two(GifBytes(4, 3, kPalette)).Trailer().Data().substr(6), GIFREAD_NOT_GIF, 0, 0, 0},
    };
    for (const auto& c : cases) {
        GifLayout layout;
        EXPECT_EQ(c.verdict, GifReadLayout(U(c.bytes), (uint32_t)c.bytes.size(), &layout)) << c.name;
        EXPECT_EQ(c.frames, layout.frames) << c.name;
        EXPECT_EQ(c.width, layout.width) << c.name;
        EXPECT_EQ(c.height, layout.height) << c.name;
    }
}

// Blocks that are whole but whose pixel data gives fewer pixels than the frame has.
TEST(GifWalk, FramesThatDoNotDecodeWhole)
{
    const std::string whole = GifBytes(4, 3, kPalette).Fill(0, 0, 4, 3, 1).Fill(0, 0, 4, 3, 2).Trailer().Data();
    EXPECT_TRUE(GifFramesDecodeWhole(U(whole), (uint32_t)whole.size()));
    // The second frame says it is 30 high: its data holds 3 rows.
    uint32_t pos = GifFirstBlock(12);
    GifFrameSpan f;
    ASSERT_EQ(GIFSTEP_FRAME, GifNextFrame(U(whole), (uint32_t)whole.size(), pos, &f));
    ASSERT_EQ(GIFSTEP_FRAME, GifNextFrame(U(whole), (uint32_t)whole.size(), pos, &f));
    const size_t second = f.imagePos;
    std::string tall = whole;
    tall[second + 7] = 30;
    GifLayout layout;
    EXPECT_EQ(GIFREAD_WHOLE, GifReadLayout(U(tall), (uint32_t)tall.size(), &layout));
    EXPECT_FALSE(GifFramesDecodeWhole(U(tall), (uint32_t)tall.size()));
    std::string codeSize = whole;
    codeSize[second + 10] = 12;  // no LZW code size above 8
    EXPECT_FALSE(GifFramesDecodeWhole(U(codeSize), (uint32_t)codeSize.size()));
    const std::string cut = whole.substr(0, whole.size() - 4);
    EXPECT_FALSE(GifFramesDecodeWhole(U(cut), (uint32_t)cut.size()));
}

TEST(GifWalk, SubBlockChainRunningPastTheEndIsInvalid)
{
    const std::string s = std::string("\x05" "abc", 4);
    EXPECT_EQ(0, GifSubBlockLength(U(s), (uint32_t)s.size(), 0));
    const std::string t = std::string("\x02" "ab\x00", 4);
    EXPECT_EQ(4, GifSubBlockLength(U(t), (uint32_t)t.size(), 0));
    EXPECT_EQ(0, GifSubBlockLength(U(t), (uint32_t)t.size(), 4));
}

}  // namespace
