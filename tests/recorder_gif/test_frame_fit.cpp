// The fit-and-centre helper shared by the GIF reader and the frame strip.
#include "gif_test_util.h"
#include "FrameFit.h"

namespace {

// One row of the FitInto table, with its source size, target size and expected placement.
struct PlaceCase {
    int srcW, srcH, w, h;
    FitPlacement want;
};

class FitPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FitPlace, Table)
{
    const PlaceCase& c = GetParam();
    const FitPlacement p = FitInto(c.srcW, c.srcH, c.w, c.h);
    EXPECT_EQ(c.want.width, p.width);
    EXPECT_EQ(c.want.height, p.height);
    EXPECT_EQ(c.want.xOffset, p.xOffset);
    EXPECT_EQ(c.want.yOffset, p.yOffset);
}

// 100x50 into 400x300 is not enlarged, and its offsets are the negated margins -150 and -125;
// 800x600 into 400x400 halves to 400x300 with offset -50; 401x300 gives 300*400/401 = 299.25,
// rounded down to 299.
INSTANTIATE_TEST_SUITE_P(Sizes, FitPlace,
                         ::testing::Values(PlaceCase{100, 50, 400, 300, {100, 50, -150, -125}},
                                           PlaceCase{800, 600, 400, 400, {400, 300, 0, -50}},
                                           PlaceCase{5000, 10, 100, 100, {100, 1, 0, -49}},  // never below 1
                                           PlaceCase{10, 5000, 100, 100, {1, 100, -49, 0}},
                                           PlaceCase{400, 300, 400, 300, {400, 300, 0, 0}},
                                           PlaceCase{400, 100, 400, 300, {400, 100, 0, -100}},
                                           PlaceCase{401, 300, 400, 300, {400, 299, 0, 0}}));

CxImage Solid(int w, int h, BYTE r, BYTE g, BYTE b)
{
    CxImage img;
    img.Create(w, h, 24);
    // RGBQUAD fields are ordered blue, green, red.
    RGBQUAD c = {b, g, r, 0};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) img.SetPixelColor(x, y, c);
    return img;
}

TEST(FitAndCentre, StillImageOnBlack)
{
    CxImage src = Solid(5000, 10, 0, 255, 0);
    CxImage* out = FitAndCentre(src, 100, 100);
    ASSERT_NE((CxImage*)NULL, out);
    EXPECT_EQ(100u, out->GetWidth());
    EXPECT_EQ(100u, out->GetHeight());
    int green = 0;
    // The 5000x10 source fits as 100x1, so exactly one row of column 50 is green.
    for (int y = 0; y < 100; y++) green += Rgb(*out, 50, y) == 0x00FF00u;
    EXPECT_EQ(1, green);  // one row, centred
    // Area outside the fitted image stays black.
    EXPECT_EQ(0u, Rgb(*out, 0, 0));
    EXPECT_EQ(5000u, src.GetWidth());  // the source stays as it is
    delete out;
}

TEST(FitAndCentre, ExactSizeIsCopiedUnchanged)
{
    CxImage src;
    src.Create(6, 4, 24);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 6; x++) src.SetPixelColor(x, y, RGB(x * 40, y * 60, 7));
    CxImage* out = FitAndCentre(src, 6, 4);
    ASSERT_NE((CxImage*)NULL, out);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 6; x++) EXPECT_EQ(Rgb(src, x, y), Rgb(*out, x, y)) << x << "," << y;
    delete out;
}

TEST(FitAndCentre, FailuresGiveNoImage)
{
    CxImage empty;
    // An image with no pixels gives NULL.
    EXPECT_EQ((CxImage*)NULL, FitAndCentre(empty, 10, 10));
    CxImage src = Solid(4, 4, 1, 2, 3);
    // A zero or negative target size gives NULL.
    EXPECT_EQ((CxImage*)NULL, FitAndCentre(src, 0, 10));
    EXPECT_EQ((CxImage*)NULL, FitAndCentre(src, 10, -1));
    // A canvas 70000 wide also gives NULL.
    EXPECT_EQ((CxImage*)NULL, CreateBlackCanvas(70000, 10));
}

}  // namespace
