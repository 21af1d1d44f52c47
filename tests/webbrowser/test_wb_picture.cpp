#include "win_gtest.h"
#include "wb_fixture.h"
#include "wb_picture.h"

namespace {

COLORREF Px(const WbPicture& p, int frame, int x, int y)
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
