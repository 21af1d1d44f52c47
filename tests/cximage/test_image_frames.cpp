// Multi-frame GIF: frame count, every frame composed at the logical-screen size, delays.
#include "cximage_test_util.h"

namespace {

const RGBQUAD kRed = {0, 0, 255, 0}, kLime = {0, 255, 0, 0}, kBlue = {255, 0, 0, 0};

::testing::AssertionResult IsColor(const CxImage* img, long x, long yTop, RGBQUAD want)
{
    if (!img) return ::testing::AssertionFailure() << "no frame";
    RGBQUAD got = PixelTop(*img, x, yTop);
    if (ColorDiff(got, want) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << "," << yTop << ") is " << ColorText(got) << ", expected "
                                         << ColorText(want);
}

// All frames of a file, the last one as the image, as the GIF importer loads them.
bool LoadAll(CxImage& img, const WCHAR* path, long last)
{
    img.SetRetreiveAllFrames(true);
    img.SetFrame(last);
    return img.Load(path, CXIMAGE_FORMAT_GIF);
}

}  // namespace

TEST(CxImageGifFrames, PlainLoadCountsFramesAndGivesTheFirst)
{
    CxImage img;
    ASSERT_TRUE(img.Load(DataFile("anim3.gif"), CXIMAGE_FORMAT_GIF)) << img.GetLastError();
    EXPECT_EQ(3, img.GetNumFrames());
    EXPECT_EQ(8u, img.GetWidth());
    EXPECT_EQ(6u, img.GetHeight());
    EXPECT_TRUE(IsColor(&img, 0, 0, kRed));
    EXPECT_EQ(10u, img.GetFrameDelay());
    EXPECT_EQ(NULL, img.GetFrame(0L));  // frames are kept only when asked for
}

TEST(CxImageGifFrames, StillImagesHaveNoFrameCount)
{
    CxImage img;
    ASSERT_TRUE(img.Load(Fixture("quad.png"), CXIMAGE_FORMAT_PNG));
    EXPECT_LE(img.GetNumFrames(), 1);
    ASSERT_TRUE(img.Load(Fixture("quad.gif"), CXIMAGE_FORMAT_GIF));
    EXPECT_EQ(1, img.GetNumFrames());
}

TEST(CxImageGifFrames, AllFramesWithTheirDelays)
{
    CxImage img;
    ASSERT_TRUE(LoadAll(img, DataFile("anim3.gif"), 2)) << img.GetLastError();
    ASSERT_EQ(3, img.GetNumFrames());
    const RGBQUAD colors[3] = {kRed, kLime, kBlue};
    const DWORD delays[3] = {10, 20, 35};
    for (long i = 0; i < 3; i++) {
        CxImage* f = img.GetFrame(i);
        ASSERT_TRUE(f != NULL) << i;
        EXPECT_EQ(8u, f->GetWidth());
        EXPECT_EQ(6u, f->GetHeight());
        EXPECT_EQ(24, f->GetBpp());
        EXPECT_EQ(delays[i], f->GetFrameDelay()) << i;
        EXPECT_TRUE(IsColor(f, 7, 5, colors[i])) << i;
    }
    EXPECT_EQ(NULL, img.GetFrame(3L));
    EXPECT_EQ(NULL, img.GetFrame(-1L));
    EXPECT_TRUE(IsColor(&img, 0, 0, kBlue));  // the image itself is the frame SetFrame named
}

TEST(CxImageGifFrames, CopyOfAFrameKeepsItsPixelsAndOutlivesTheFile)
{
    CxImage* copy = NULL;
    {
        CxImage img;
        ASSERT_TRUE(LoadAll(img, DataFile("anim3.gif"), 2));
        copy = new CxImage(*img.GetFrame(1L));
        CxImage again(img);  // a copy of the all-frames image does not share its frames
        EXPECT_EQ(NULL, again.GetFrame(0L));
    }
    EXPECT_TRUE(IsColor(copy, 3, 3, kLime));
    EXPECT_EQ(20u, copy->GetFrameDelay());
    delete copy;
}

// disp2.gif (gifsicle): 8x8 red; a 4x4 blue at (2,2) whose corner (2,2) is transparent,
// disposed to the background (lime); a 2x2 lime at (0,0).
TEST(CxImageGifFrames, BackgroundDisposalAndTransparency)
{
    CxImage img;
    ASSERT_TRUE(LoadAll(img, DataFile("disp2.gif"), 2)) << img.GetLastError();
    ASSERT_EQ(3, img.GetNumFrames());
    CxImage* f1 = img.GetFrame(1L);
    EXPECT_TRUE(IsColor(f1, 2, 2, kRed));  // transparent: the previous frame shows
    EXPECT_TRUE(IsColor(f1, 3, 3, kBlue));
    EXPECT_TRUE(IsColor(f1, 7, 7, kRed));
    CxImage* f2 = img.GetFrame(2L);
    EXPECT_TRUE(IsColor(f2, 0, 0, kLime));
    EXPECT_TRUE(IsColor(f2, 3, 3, kLime));  // restored to the background
    EXPECT_TRUE(IsColor(f2, 5, 5, kLime));
    EXPECT_TRUE(IsColor(f2, 6, 6, kRed));
}

// disp3.gif: as disp2 but the blue square (no transparency) is disposed to the previous frame.
TEST(CxImageGifFrames, PreviousDisposalRestoresTheFrameBefore)
{
    CxImage img;
    ASSERT_TRUE(LoadAll(img, DataFile("disp3.gif"), 2)) << img.GetLastError();
    EXPECT_TRUE(IsColor(img.GetFrame(1L), 3, 3, kBlue));
    EXPECT_TRUE(IsColor(img.GetFrame(2L), 3, 3, kRed));
    EXPECT_TRUE(IsColor(img.GetFrame(2L), 1, 1, kLime));
}

// A file that ends inside a frame is not whole: neither the probe nor the load takes any frame
// of it. One whose frames are whole but whose trailer is missing loads every frame.
TEST(CxImageGifFrames, FileCutInsideAFrameIsDamagedAndOneWithoutTrailerLoads)
{
    const std::vector<BYTE> whole = ReadBytes(DataFile("disp3.gif"));
    ASSERT_GT(whole.size(), 10u);
    ASSERT_EQ(0x3B, whole.back());
    const struct {
        const char* what;
        size_t size;
        bool loads;
    } cuts[] = {{"inside the last frame", whole.size() - 4, false},
                {"in the middle", whole.size() / 2, false},
                {"without its trailer", whole.size() - 1, true}};
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.what);
        TempFile tmp("cut.gif");
        ASSERT_TRUE(WriteBytes(tmp.path, std::vector<BYTE>(whole.begin(), whole.begin() + c.size)));
        CxImage probe;
        probe.SetInfoOnly(true);
        EXPECT_EQ(c.loads, probe.Load(tmp.path, CXIMAGE_FORMAT_GIF));
        CxImage img;
        EXPECT_EQ(c.loads, LoadAll(img, tmp.path, 2)) << img.GetLastError();
        if (c.loads) {
            EXPECT_EQ(3, probe.GetNumFrames());
            EXPECT_EQ(3, img.GetNumFrames());
            EXPECT_TRUE(IsColor(img.GetFrame(2L), 3, 3, kRed));
        } else {
            EXPECT_EQ(CXLOAD_DAMAGED, probe.GetLoadFault());
            EXPECT_EQ(CXLOAD_DAMAGED, img.GetLoadFault());
            EXPECT_FALSE(img.IsValid());
            EXPECT_EQ(NULL, img.GetFrame(0L));
        }
    }
}

TEST(CxImageGifFrames, EveryCutOfAFileLoadsOrFailsCleanly)
{
    const std::vector<BYTE> whole = ReadBytes(DataFile("disp2.gif"));
    for (size_t n = 0; n < whole.size(); n++) {
        std::vector<BYTE> part(whole.begin(), whole.begin() + n);
        CxImage img;
        img.SetRetreiveAllFrames(true);
        img.SetFrame(2);
        if (img.Decode(part.data(), (DWORD)part.size(), CXIMAGE_FORMAT_GIF)) {
            EXPECT_GE(img.GetNumFrames(), 1) << n;
            EXPECT_TRUE(img.GetFrame(img.GetNumFrames() - 1) != NULL) << n;
        } else {
            EXPECT_FALSE(img.IsValid()) << n;
            EXPECT_EQ(NULL, img.GetFrame(0L)) << n;
        }
    }
}

TEST(CxImageGifFrames, LoadingAgainReplacesTheFrames)
{
    CxImage img;
    ASSERT_TRUE(LoadAll(img, DataFile("anim3.gif"), 2));
    ASSERT_TRUE(img.Load(Fixture("quad.png"), CXIMAGE_FORMAT_PNG));
    EXPECT_EQ(NULL, img.GetFrame(0L));
    EXPECT_LE(img.GetNumFrames(), 1);
}

// The frames of an all-frames load, whose images are decoded ahead on workers, are the frames a
// load of each frame alone draws from the file, interlaced images, transparency and disposals
// included.
TEST(CxImageGifFrames, FramesDecodedAheadAreTheFramesDrawnOneByOne)
{
    for (const char* name : {"anim3.gif", "disp2.gif", "disp3.gif", "interlaced2.gif"}) {
        CxImage all;
        ASSERT_TRUE(LoadAll(all, DataFile(name), 0)) << name << ": " << all.GetLastError();
        ASSERT_GE(all.GetNumFrames(), 2) << name;
        for (long i = 0; i < all.GetNumFrames(); i++) {
            CxImage one;
            one.SetFrame(i);
            ASSERT_TRUE(one.Load(DataFile(name), CXIMAGE_FORMAT_GIF)) << name << " " << i;
            const CxImage* f = all.GetFrame(i);
            ASSERT_TRUE(f != NULL) << name << " " << i;
            ASSERT_EQ(one.GetWidth(), f->GetWidth());
            ASSERT_EQ(one.GetHeight(), f->GetHeight());
            EXPECT_EQ(0, memcmp(one.GetBits(0), f->GetBits(0), (size_t)one.GetEffWidth() * one.GetHeight()))
                << name << " frame " << i;
            EXPECT_EQ(one.GetFrameDelay(), f->GetFrameDelay()) << name << " " << i;
        }
    }
}
