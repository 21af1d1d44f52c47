// Every decoder checks what it will allocate, its own buffers included, against the memory
// budget before it allocates, and an allocation that fails all the same is a memory fault; an
// info-only load walks a GIF's blocks without any pixels and decodes no other picture.
#include "cximage_test_util.h"
#include "MemoryBudget.h"

TEST(CxImageBudget, DecodersRefuseWhatDoesNotFit)
{
    CxImage big;
    ASSERT_TRUE(big.Create(1600, 1200, 24));  // 5.8 MB of pixels
    for (DWORD y = 0; y < 1200; y++) memset(big.GetBits(y), (int)(y & 0xFF), big.GetEffWidth());
    const struct {
        const char* name;
        DWORD type;
        uint64_t need;  // at least this much is named
    } cases[] = {
        {"bmp", CXIMAGE_FORMAT_BMP, 1600ull * 1200 * 3},
        {"png", CXIMAGE_FORMAT_PNG, 1600ull * 1200 * 3},
        {"jpg", CXIMAGE_FORMAT_JPG, 1600ull * 1200 * 3},
        {"gif", CXIMAGE_FORMAT_GIF, 4ull * 1600 * 1200 * 3},  // canvas, copies and result
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile tmp(c.name);
        ASSERT_TRUE(big.Save(tmp.path, c.type));
        {
            CBudgetCap cap(4u << 20);
            CxImage img;
            EXPECT_FALSE(img.Load(tmp.path, CXIMAGE_FORMAT_UNKNOWN));
            EXPECT_FALSE(img.IsValid());
            EXPECT_EQ(CXLOAD_NO_MEMORY, img.GetLoadFault());
            EXPECT_GE(img.GetMemoryNeeded(), c.need);
            EXPECT_TRUE(strstr(img.GetLastError(), "not enough memory") != NULL) << img.GetLastError();
        }
        CxImage img;
        EXPECT_TRUE(img.Load(tmp.path, CXIMAGE_FORMAT_UNKNOWN));
        EXPECT_EQ(CXLOAD_OK, img.GetLoadFault());
        EXPECT_EQ(1600u, img.GetWidth());
    }
}

TEST(CxImageBudget, FaultsTellNotAPictureFromADamagedOne)
{
    CxImage tiny;
    ASSERT_TRUE(tiny.Create(8, 8, 24));
    TempFile png("png");
    ASSERT_TRUE(tiny.Save(png.path, CXIMAGE_FORMAT_PNG));
    std::vector<BYTE> bytes = ReadBytes(png.path);
    TempFile cut("cut"), text("text");
    ASSERT_TRUE(WriteBytes(cut.path, std::vector<BYTE>(bytes.begin(), bytes.begin() + bytes.size() / 2)));
    ASSERT_TRUE(WriteBytes(text.path, std::vector<BYTE>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}));
    CxImage img;
    EXPECT_FALSE(img.Load(cut.path, CXIMAGE_FORMAT_UNKNOWN));
    EXPECT_EQ(CXLOAD_DAMAGED, img.GetLoadFault());
    EXPECT_FALSE(img.Load(text.path, CXIMAGE_FORMAT_UNKNOWN));
    EXPECT_EQ(CXLOAD_NOT_IMAGE, img.GetLoadFault());
    EXPECT_FALSE(img.Load(L"Z:\\no\\such\\file.png", CXIMAGE_FORMAT_UNKNOWN));
    EXPECT_EQ(CXLOAD_UNREADABLE, img.GetLoadFault());
    // PNG bytes asked for as JPEG: not a JPEG; by content they load.
    EXPECT_FALSE(img.Load(png.path, CXIMAGE_FORMAT_JPG));
    EXPECT_EQ(CXLOAD_NOT_IMAGE, img.GetLoadFault());
    EXPECT_TRUE(img.Load(png.path, CXIMAGE_FORMAT_UNKNOWN));
}

TEST(CxImageBudget, InfoOnlyGifGivesSizeAndFramesWithoutPixels)
{
    CxImage frame;
    ASSERT_TRUE(frame.Create(40, 30, 24));
    TempFile gif("gif");
    ASSERT_TRUE(frame.Save(gif.path, CXIMAGE_FORMAT_GIF));
    CBudgetCap cap(1);  // no pixels may be made at all
    CxImage info;
    info.SetInfoOnly(true);
    ASSERT_TRUE(info.Load(gif.path, CXIMAGE_FORMAT_UNKNOWN));
    EXPECT_FALSE(info.IsValid());
    EXPECT_EQ(CXIMAGE_FORMAT_GIF, info.GetType());
    EXPECT_EQ(40u, info.GetWidth());
    EXPECT_EQ(30u, info.GetHeight());
    EXPECT_EQ(1, info.GetNumFrames());
}

// Megabytes for the messages round up and stop at the largest number, never wrap to 0.
TEST(CxImageBudget, MegabytesRoundUpAndSaturate)
{
    const struct {
        uint64_t bytes;
        unsigned mb;
    } cases[] = {
        {0, 0},
        {1, 1},
        {1ull << 20, 1},
        {(1ull << 20) + 1, 2},
        {3ull << 30, 3072},
        {(uint64_t)UINT32_MAX << 20, UINT32_MAX},
        {((uint64_t)UINT32_MAX << 20) + 1, UINT32_MAX},
        {UINT64_MAX - (1u << 19), UINT32_MAX},
        {UINT64_MAX, UINT32_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(c.mb, CxMegabytes(c.bytes)) << c.bytes;
}

// An info-only load of a PNG, JPEG or BMP gives its type and decodes no pixel; bytes of another
// type than the one asked for are refused as such.
TEST(CxImageBudget, InfoOnlyLoadsOfStillsDecodeNothing)
{
    const struct {
        const char* file;
        DWORD type;
    } cases[] = {{"quad24.png", CXIMAGE_FORMAT_PNG}, {"quad.jpg", CXIMAGE_FORMAT_JPG}, {"quad.bmp", CXIMAGE_FORMAT_BMP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CAllocationLimit limit(1);  // no pixels may be made at all
        CxImage info;
        info.SetInfoOnly(true);
        ASSERT_TRUE(info.Load(Fixture(c.file), CXIMAGE_FORMAT_UNKNOWN)) << info.GetLastError();
        EXPECT_EQ(c.type, info.GetType());
        EXPECT_FALSE(info.IsValid());
        EXPECT_EQ(CXLOAD_OK, info.GetLoadFault());
        EXPECT_TRUE(info.Load(Fixture(c.file), c.type));
        EXPECT_FALSE(info.Load(Fixture(c.file), c.type == CXIMAGE_FORMAT_PNG ? CXIMAGE_FORMAT_JPG : CXIMAGE_FORMAT_PNG));
        EXPECT_EQ(CXLOAD_NOT_IMAGE, info.GetLoadFault());
    }
}

// An allocation that really fails is a memory fault with what was asked for, not a damaged file.
TEST(CxImageBudget, FailedAllocationsAreMemoryFaults)
{
    {
        CAllocationLimit limit(64 * 1024);
        CxImage img;
        EXPECT_EQ(NULL, img.Create(1000, 1000, 24));
        EXPECT_EQ(CXLOAD_NO_MEMORY, img.GetLoadFault());
        EXPECT_EQ(3000ull * 1000 + sizeof(BITMAPINFOHEADER), img.GetMemoryNeeded());
    }
    CxImage quad;
    ASSERT_TRUE(quad.Load(Fixture("quad24.png"), CXIMAGE_FORMAT_UNKNOWN));
    {
        CAllocationLimit limit(256);
        CxImage copy(quad);
        EXPECT_FALSE(copy.IsValid());
        EXPECT_EQ(CXLOAD_NO_MEMORY, copy.GetLoadFault());
        EXPECT_EQ((uint64_t)quad.GetSize(), copy.GetMemoryNeeded());
    }
    // Every decoder, the all-frames GIF load and a PNG with alpha included.
    const struct {
        const char* file;
        bool allFrames;
        uint64_t limit;  // below the picture's block
    } cases[] = {
        {"quad24.png", false, 256}, {"quadi.png", false, 256}, {"quad.jpg", false, 256}, {"quadp.jpg", false, 256},
        {"quad24.bmp", false, 256}, {"quad.gif", false, 256},  {"anim.gif", true, 64},   {"alpha.png", false, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CAllocationLimit limit(c.limit);
        CxImage img;
        img.SetRetreiveAllFrames(c.allFrames);
        EXPECT_FALSE(img.Load(Fixture(c.file), CXIMAGE_FORMAT_UNKNOWN));
        EXPECT_FALSE(img.IsValid());
        EXPECT_EQ(CXLOAD_NO_MEMORY, img.GetLoadFault()) << img.GetLastError();
        EXPECT_GT(img.GetMemoryNeeded(), 0u);
    }
}
