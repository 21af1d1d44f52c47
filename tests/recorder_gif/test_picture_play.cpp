// Playing the frames: delays, disposals, transparency, and fitting onto the canvas.
#include "gif_test_util.h"
#include "gif_bytes.h"

namespace {

// Fixture shared by the play tests: it owns one picture and the frames extracted from it, and
// TearDown frees those frames after each test.
class PicturePlay : public ::testing::Test {
protected:
    void TearDown() override { FreeFrames(m_out); }
    // Loads bytes and plays every frame as the logical screen.
    void PlayAsIs(const std::string& bytes, int expect)
    {
        // A fatal assertion here returns only from this helper, not from the calling test, so a
        // failed load lets the test run on against an empty m_out.
        ASSERT_TRUE(LoadBytes(m_pic, bytes));
        ASSERT_EQ(expect, m_pic.ExtractFramesAsIs(&m_out, NULL));
        ASSERT_EQ(expect, (int)m_out.GetSize());
    }
    // No bounds check: callers index only below the count that PlayAsIs or the test has already
    // asserted.
    const CxImage& Img(int i) { return *m_out[i]->image; }
    CPictureEx m_pic;
    CxFrameArray m_out;
};

// Four frames with delays of 7, 0, no control and 999: 7 and 999 are kept, while both 0 and the
// missing delay come out as 5.
TEST_F(PicturePlay, DelaysBelowOneAndMissingOnesBecomeFive)
{
    PlayAsIs(GifBytes(4, 4, kPalette)
                 .Control(0, 7)
                 .Fill(0, 0, 4, 4, 1)
                 .Control(0, 0)
                 .Fill(0, 0, 4, 4, 2)
                 .Fill(0, 0, 4, 4, 3)  // no control
                 .Control(0, 999)
                 .Fill(0, 0, 4, 4, 1)
                 .Trailer()
                 .Data(),
             4);
    EXPECT_EQ(7, m_out[0]->delay);
    EXPECT_EQ(5, m_out[1]->delay);
    EXPECT_EQ(5, m_out[2]->delay);
    EXPECT_EQ(999, m_out[3]->delay);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(1u, Img(i).GetFlags()) << i;
        EXPECT_EQ(4u, Img(i).GetWidth());
    }
}

TEST_F(PicturePlay, DisposalNoneKeepsTheFrame)
{
    // Frame 1 fills the screen with entry 1 (red) and frame 2 paints a 2 x 2 square of entry 2
    // (green) at the origin; with disposal 1 the red outside that square survives into frame 2.
    PlayAsIs(GifBytes(8, 6, kPalette).Control(1, 5).Fill(0, 0, 8, 6, 1).Control(1, 5).Fill(0, 0, 2, 2, 2).Trailer().Data(), 2);
    EXPECT_EQ(0x00FF00u, Rgb(Img(1), 1, 1));
    EXPECT_EQ(0xFF0000u, Rgb(Img(1), 5, 4));
}

TEST_F(PicturePlay, DisposalBackgroundClearsTheFramesRectangle)
{
    PlayAsIs(GifBytes(8, 6, kPalette)
                 .Control(1, 5)
                 .Fill(0, 0, 8, 6, 3)
                 .Control(2, 5)
                 .Fill(4, 2, 4, 4, 1)
                 .Control(1, 5)
                 .Fill(0, 0, 1, 1, 2)
                 .Trailer()
                 .Data(),
             3);
    // Frame 2's rectangle starts at (4,2) and is 4 x 4, so it covers x 4..7 and y 2..5: (5,3) and
    // (7,5) lie inside it, and (3,3) lies just to its left.
    EXPECT_EQ(0xFF0000u, Rgb(Img(1), 5, 3));  // shown while it is the current frame
    const uint32_t bk = kPalette[0];  // the GIF's background entry
    EXPECT_EQ(bk, Rgb(Img(2), 5, 3));  // gone before the next frame
    EXPECT_EQ(bk, Rgb(Img(2), 7, 5));
    EXPECT_EQ(0x0000FFu, Rgb(Img(2), 3, 3));  // outside its rectangle the screen stays
    EXPECT_EQ(0x00FF00u, Rgb(Img(2), 0, 0));
}

TEST_F(PicturePlay, DisposalPreviousRestoresWhatWasUnderTheFrame)
{
    // Frame 2 (disposal 3) covers x 2..5 and y 2..4. Before frame 3 is drawn, that area must
    // return to frame 1's red.
    PlayAsIs(GifBytes(8, 6, kPalette)
                 .Control(1, 5)
                 .Fill(0, 0, 8, 6, 1)
                 .Control(3, 5)
                 .Fill(2, 2, 4, 3, 2)
                 .Control(1, 5)
                 .Fill(0, 0, 1, 1, 3)
                 .Trailer()
                 .Data(),
             3);
    EXPECT_EQ(0x00FF00u, Rgb(Img(1), 3, 3));
    EXPECT_EQ(0xFF0000u, Rgb(Img(2), 3, 3));  // red again under the green frame
    EXPECT_EQ(0x0000FFu, Rgb(Img(2), 0, 0));
    // Once playing ends, no saved screen is left behind in m_saveDC.
    EXPECT_EQ(NULL, m_pic.m_saveDC);
}

TEST_F(PicturePlay, TransparentPixelShowsThePreviousFrame)
{
    // The pixels are 8 x 6 and all index 0. Row 2 runs from 2*8 to 2*8+7, and only that row is set
    // to 2. The third argument of Control makes index 0 transparent.
    std::vector<uint8_t> px(8 * 6, 0);
    for (int x = 0; x < 8; x++) px[2 * 8 + x] = 2;  // one green row, the rest transparent
    PlayAsIs(GifBytes(8, 6, kPalette).Control(1, 5).Fill(0, 0, 8, 6, 1).Control(1, 5, 0).Image(0, 0, 8, 6, px).Trailer().Data(), 2);
    EXPECT_EQ(0x00FF00u, Rgb(Img(1), 4, 2));
    EXPECT_EQ(0xFF0000u, Rgb(Img(1), 4, 0));
    EXPECT_EQ(0xFF0000u, Rgb(Img(1), 4, 5));
}

// gifsicle's optimised frames (offsets, transparency) come out as ImageMagick coalesces them.
TEST_F(PicturePlay, OptimisedGifMatchesImageMagicksCoalescedFrames)
{
    // Each played frame is compared pixel by pixel with a reference PNG of the same size, and any
    // differing pixel counts towards diff.
    ASSERT_TRUE(m_pic.Load(DataFile(L"gs_moving.gif")));
    ASSERT_EQ(6, m_pic.ExtractFramesAsIs(&m_out, NULL));
    for (int i = 0; i < 6; i++) {
        WCHAR name[64];
        wsprintfW(name, L"gs_moving_coalesced_%d.png", i);
        CxImage ref;
        ASSERT_TRUE(ref.Load(DataFile(name), CXIMAGE_FORMAT_PNG)) << i;
        ASSERT_EQ(ref.GetWidth(), Img(i).GetWidth());
        ASSERT_EQ(ref.GetHeight(), Img(i).GetHeight());
        int diff = 0;
        for (int y = 0; y < (int)ref.GetHeight(); y++)
            for (int x = 0; x < (int)ref.GetWidth(); x++) diff += Rgb(ref, x, y) != Rgb(Img(i), x, y);
        EXPECT_EQ(0, diff) << "frame " << i;
        EXPECT_EQ(7, m_out[i]->delay);
    }
}

TEST_F(PicturePlay, ASecondExtractionAddsNothing)
{
    // The first extraction plays all three frames and leaves m_curFrame at 3, past the last one.
    // Every later call on the same picture then returns 0 and appends nothing.
    ASSERT_TRUE(m_pic.Load(DataFile(L"im_anim3.gif")));
    EXPECT_EQ(3, m_pic.ExtractFrames(20, 20, &m_out, NULL));
    EXPECT_EQ(3u, m_pic.m_curFrame);
    EXPECT_EQ(0, m_pic.ExtractFrames(20, 20, &m_out, NULL));
    EXPECT_EQ(0, m_pic.ExtractFramesAsIs(&m_out, NULL));
    CxImageArray images;
    EXPECT_EQ(0, m_pic.ExtractImages(&images, NULL));
    EXPECT_EQ(3, (int)m_out.GetSize());
    CPictureEx empty;
    // A picture that never loaded also returns 0, whether asked for frames or for images.
    EXPECT_EQ(0, empty.ExtractFrames(20, 20, &m_out, NULL));
    EXPECT_EQ(0, empty.ExtractImages(&images, NULL));
    EXPECT_EQ(0, (int)images.GetSize());
}

TEST_F(PicturePlay, ImagesAreTheLogicalScreen)
{
    ASSERT_TRUE(m_pic.Load(DataFile(L"im_anim3.gif")));
    CxImageArray images;
    ASSERT_EQ(3, m_pic.ExtractImages(&images, NULL));
    const uint32_t want[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(40u, images[i]->GetWidth());
        EXPECT_EQ(30u, images[i]->GetHeight());
        EXPECT_EQ(want[i], Rgb(*images[i], 20, 15));
        EXPECT_EQ(1u, images[i]->GetFlags());
        // ExtractImages hands the images to the caller, and the fixture frees only m_out, so each
        // image is deleted here.
        delete images[i];
    }
}

// One fit case: the GIF screen size, the canvas size, and the rectangle the picture is expected to
// fill.
struct FitCase {
    int gifW, gifH, w, h;
    int left, top, right, bottom;  // where the picture lands, right and bottom exclusive
};

class PictureFit : public PicturePlay, public ::testing::WithParamInterface<FitCase> {};

// The GIF is scaled down with its aspect kept, never enlarged, and centred on black.
TEST_P(PictureFit, LandsCentredOnBlack)
{
    const FitCase& c = GetParam();
    ASSERT_TRUE(LoadBytes(m_pic, GifBytes(c.gifW, c.gifH, kPalette)
                                     .Control(1, 5)
                                     .Fill(0, 0, c.gifW, c.gifH, 1)
                                     .Control(1, 5)
                                     .Fill(0, 0, c.gifW, c.gifH, 3)
                                     .Trailer()
                                     .Data()));
    ASSERT_EQ(2, m_pic.ExtractFrames(c.w, c.h, &m_out, NULL));
    const CxImage& img = Img(1);
    ASSERT_EQ((DWORD)c.w, img.GetWidth());
    ASSERT_EQ((DWORD)c.h, img.GetHeight());
    // Frame 2 fills with entry 3 (blue), so both corners and the centre of the landing rectangle
    // must be blue.
    EXPECT_EQ(0x0000FFu, Rgb(img, c.left, c.top));
    EXPECT_EQ(0x0000FFu, Rgb(img, c.right - 1, c.bottom - 1));
    EXPECT_EQ(0x0000FFu, Rgb(img, (c.left + c.right) / 2, (c.top + c.bottom) / 2));
    // A black margin is checked only on the sides where one exists, that is, where the rectangle
    // does not reach the canvas edge.
    if (c.left > 0) {
        EXPECT_EQ(0u, Rgb(img, c.left - 1, c.top));
    }
    if (c.top > 0) {
        EXPECT_EQ(0u, Rgb(img, c.left, c.top - 1));
    }
    if (c.right < c.w) {
        EXPECT_EQ(0u, Rgb(img, c.right, c.bottom - 1));
    }
    if (c.bottom < c.h) {
        EXPECT_EQ(0u, Rgb(img, c.right - 1, c.bottom));
    }
    EXPECT_EQ(0xFF0000u, Rgb(Img(0), (c.left + c.right) / 2, (c.top + c.bottom) / 2));
}

// The GIF 100 x 50 on 400 x 300 is not enlarged and lands at ((400-100)/2, (300-50)/2) =
// (150,125). The GIF 800 x 600 on 400 x 400 halves to 400 x 300 with top (400-300)/2 = 50. The GIF
// 30 x 60 on 60 x 60 stays the same size, with left 15.
INSTANTIATE_TEST_SUITE_P(Table, PictureFit,
                         ::testing::Values(FitCase{100, 50, 400, 300, 150, 125, 250, 175},
                                           FitCase{800, 600, 400, 400, 0, 50, 400, 350},
                                           FitCase{40, 30, 40, 30, 0, 0, 40, 30},
                                           FitCase{30, 60, 60, 60, 15, 0, 45, 60}));

// A first frame smaller than the logical screen: the whole screen is fitted, nothing moves.
TEST_F(PicturePlay, FitUsesTheLogicalScreenNotTheFirstFrame)
{
    // At 80 x 60 the screen is not scaled. The first frame's red spans (30,25) to (49,34), and
    // (29,25), just left of it, shows blue background, so the frame keeps its offset instead of
    // being stretched.
    ASSERT_TRUE(m_pic.Load(DataFile(L"gs_small_first.gif")));
    ASSERT_EQ(2, m_pic.ExtractFrames(80, 60, &m_out, NULL));
    EXPECT_EQ(0xFF0000u, Rgb(Img(0), 30, 25));
    EXPECT_EQ(0xFF0000u, Rgb(Img(0), 49, 34));
    EXPECT_EQ(0x0000FFu, Rgb(Img(0), 29, 25));  // the GIF's background entry around it
    EXPECT_EQ(0x0000FFu, Rgb(Img(0), 0, 0));
    EXPECT_EQ(0x0000FFu, Rgb(Img(1), 0, 0));
    EXPECT_EQ(0x0000FFu, Rgb(Img(1), 79, 59));
}

}  // namespace
