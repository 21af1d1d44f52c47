// Every decoder checks what it will allocate, its own buffers included, against the memory
// budget before it allocates; an info-only GIF load walks the blocks without any pixels.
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
