#include "win_gtest.h"
#include "wb_fixture.h"
#include "wb_picture.h"
#include "ximamemory.h"

namespace {

COLORREF Px(WbPicture& p, int frame, int x, int y)
{
    const BYTE* b = p.Frame(frame) + (size_t(y) * p.Width() + x) * 4;
    if (b[3] == 0) return (COLORREF)-1;  // transparent
    return RGB(b[2], b[1], b[0]);
}

TEST(WbPicture, AnimatedGifKeepsFramesDelaysAndLoop)
{
    auto p = WbPicture::Load(WbTestFile(L"anim3.gif"));
    ASSERT_TRUE(p);
    EXPECT_EQ(40, p->Width());
    EXPECT_EQ(30, p->Height());
    ASSERT_EQ(3, p->FrameCount());
    EXPECT_EQ(0u, p->PlayCount());  // loops forever
    const COLORREF colours[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    const int delays[3] = {10, 30, 10};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(colours[i], Px(*p, i, 20, 15)) << i;
        EXPECT_EQ(delays[i], p->Delay(i)) << i;
        EXPECT_EQ(UINT(delays[i] * 10), p->DisplayDelay(i)) << i;
    }
}

// Frame 2 (a green square) is disposed to the background, frame 3 (a blue corner) to the
// previous canvas, frame 4 adds a yellow corner.
TEST(WbPicture, DisposalsShapeTheCanvas)
{
    auto p = WbPicture::Load(WbTestFile(L"dispose.gif"));
    ASSERT_TRUE(p);
    ASSERT_EQ(4, p->FrameCount());
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255), yellow = RGB(255, 255, 0);
    const COLORREF clear = (COLORREF)-1;
    struct { int frame, x, y; COLORREF c; } cases[] = {
        {0, 15, 15, red},   {0, 1, 1, red},
        {1, 15, 15, green}, {1, 5, 5, red},
        {2, 15, 15, clear}, {2, 1, 1, blue},  {2, 25, 25, red},
        {3, 15, 15, clear}, {3, 1, 1, red},   {3, 39, 29, yellow}, {3, 37, 27, red},
    };
    for (auto& c : cases) EXPECT_EQ(c.c, Px(*p, c.frame, c.x, c.y)) << c.frame << " " << c.x << "," << c.y;
}

// Frames asked in any order, again and again, are the frames of one play from the start.
TEST(WbPicture, FramesAskedInAnyOrderAreTheFramesOfOnePlay)
{
    auto p = WbPicture::Load(WbTestFile(L"dispose.gif"));
    ASSERT_TRUE(p);
    const size_t bytes = size_t(p->Width()) * p->Height() * 4;
    std::vector<std::vector<BYTE>> played;
    for (int i = 0; i < p->FrameCount(); i++) played.emplace_back(p->Frame(i), p->Frame(i) + bytes);
    for (int i : {3, 0, 2, 1, 3, 3, 0, 1, 2}) {
        const BYTE* f = p->Frame(i);
        ASSERT_TRUE(f) << i;
        EXPECT_TRUE(std::equal(f, f + bytes, played[i].begin())) << "frame " << i;
    }
    EXPECT_FALSE(p->Frame(4));
    EXPECT_FALSE(p->Frame(-1));
    // A copy for the clipboard leaves the shown frame where it was.
    const BYTE* shown = p->Frame(2);
    HGLOBAL dib = p->MakeDib(0, RGB(255, 255, 255));
    ASSERT_TRUE(dib);
    GlobalFree(dib);
    EXPECT_TRUE(std::equal(shown, shown + bytes, played[2].begin()));
}

// The rows of an interlaced frame are put back in their order.
TEST(WbPicture, InterlacedRowsComeOutInOrder)
{
    auto plain = WbPicture::Load(WbTestFile(L"rows.gif"));
    auto interlaced = WbPicture::Load(WbTestFile(L"rows_interlaced.gif"));
    ASSERT_TRUE(plain && interlaced);
    ASSERT_EQ(16, interlaced->Width());
    ASSERT_EQ(12, interlaced->Height());
    EXPECT_NE(Px(*plain, 0, 3, 0), Px(*plain, 0, 3, 11));  // red at the top, blue at the bottom
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 16; x += 5) EXPECT_EQ(Px(*plain, 0, x, y), Px(*interlaced, 0, x, y)) << x << "," << y;
}

// Playing holds one canvas (and the file), whatever the number of frames, and gives it back.
TEST(WbPicture, PlayingHoldsOneCanvasAndGivesItBack)
{
    const uint64_t before = CxMappedBytes();
    {
        auto p = WbPicture::Load(WbTestFile(L"moving.gif"));  // 60 frames of 640 x 480
        ASSERT_TRUE(p);
        ASSERT_EQ(60, p->FrameCount());
        EXPECT_EQ(4, p->Delay(59));
        CxResetMappedPeak();
        const uint64_t canvas = 640 * 480 * 4;
        WbBlock composed;
        for (int loop = 0; loop < 2; loop++)
            for (int i = 0; i < p->FrameCount(); i++) {
                ASSERT_TRUE(p->Compose(i, RGB(255, 255, 255), composed)) << i;
                // The square moves 10 pixels a frame over white.
                const BYTE* px = composed.Data() + (size_t(220) * 640 + i * 10 + 5) * 4;
                ASSERT_EQ(255, px[2]) << i;
                ASSERT_EQ(0, px[1]) << i;
            }
        EXPECT_LE(CxMappedPeak() - before, 2 * canvas + 2 * 4096);  // the canvas and the composed copy
    }
    EXPECT_EQ(before, CxMappedBytes());
}

TEST(WbPicture, StillImageIsOneFrame)
{
    auto p = WbPicture::Load(WbTestFile(L"still.png"));
    ASSERT_TRUE(p);
    EXPECT_EQ(16, p->Width());
    EXPECT_EQ(12, p->Height());
    ASSERT_EQ(1, p->FrameCount());
    EXPECT_EQ(RGB(0x33, 0x66, 0x99), Px(*p, 0, 3, 3));
}

TEST(WbPicture, TruncatedGifKeepsTheWholeFrames)
{
    auto p = WbPicture::Load(WbTestFile(L"truncated.gif"));
    ASSERT_TRUE(p);
    EXPECT_EQ(1, p->FrameCount());
    EXPECT_EQ(RGB(255, 0, 0), Px(*p, 0, 20, 15));
}

TEST(WbPicture, UnreadableOrWrongFilesGiveNothing)
{
    EXPECT_FALSE(WbPicture::Load(WbTestFile(L"missing.gif")));
    EXPECT_FALSE(WbPicture::Load(WbTestFile(L"")));
    const BYTE notGif[] = "GIF89a\x01";
    EXPECT_FALSE(WbPicture::FromGif(notGif, sizeof(notGif) - 1));
    // A header announcing a canvas beyond the limit.
    const BYTE huge[] = {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, ';'};
    EXPECT_FALSE(WbPicture::FromGif(huge, sizeof(huge)));
}

TEST(WbPicture, DibIsBottomUpOverTheBackground)
{
    auto p = WbPicture::Load(WbTestFile(L"dispose.gif"));
    ASSERT_TRUE(p);
    HGLOBAL h = p->MakeDib(2, RGB(255, 255, 255));
    ASSERT_TRUE(h);
    const BITMAPINFOHEADER* bih = (const BITMAPINFOHEADER*)GlobalLock(h);
    EXPECT_EQ(40, bih->biWidth);
    EXPECT_EQ(30, bih->biHeight);
    EXPECT_EQ(24, bih->biBitCount);
    const BYTE* rows = (const BYTE*)(bih + 1);
    const int stride = 120;
    auto at = [&](int x, int y) { const BYTE* b = rows + (29 - y) * stride + x * 3; return RGB(b[2], b[1], b[0]); };
    EXPECT_EQ(RGB(0, 0, 255), at(1, 1));        // top-left blue corner
    EXPECT_EQ(RGB(255, 255, 255), at(15, 15));  // cleared square shows the page
    EXPECT_EQ(RGB(255, 0, 0), at(30, 25));
    GlobalUnlock(h);
    GlobalFree(h);
}

}  // namespace
