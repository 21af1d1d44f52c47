// Broken, truncated, mistyped and oversized input must fail cleanly with an invalid image.
#include "cximage_test_util.h"
#include <string.h>
// zlib is native: keep its headers off the Windows branches.
#include "native_begin.h"
#include <zlib.h>
#include "native_end.h"

namespace {

// n is clamped to the size, so asking for 33 bytes of a 20-byte vector gives 20.
std::vector<BYTE> Head(const std::vector<BYTE>& v, size_t n) { return std::vector<BYTE>(v.begin(), v.begin() + (n < v.size() ? n : v.size())); }

std::vector<BYTE> RandomBytes(size_t n)
{
    std::vector<BYTE> r(n);
    // A fixed seed and a linear congruential step give the same bytes on every run. Each byte
    // takes bits 16..23 of the state.
    uint32_t s = 12345;
    for (auto& b : r) {
        s = s * 1103515245u + 12345u;
        b = (BYTE)(s >> 16);
    }
    return r;
}

void Put32LE(std::vector<BYTE>& v, size_t at, uint32_t x)
{
    // Writes little-endian: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; i++) v[at + i] = (BYTE)(x >> (8 * i));
}

// IHDR claims 100000x100000; its CRC is fixed so only the size is wrong.
std::vector<BYTE> HugePng(std::vector<BYTE> v)
{
    for (int i = 0; i < 4; i++) {
        // Width sits at offset 16 and height at 20, both big-endian. 100000 = 0x000186A0 is
        // written as 00 01 86 A0.
        v[16 + i] = (BYTE)(100000u >> (24 - 8 * i));
        v[20 + i] = (BYTE)(100000u >> (24 - 8 * i));
    }
    // The CRC covers the chunk type and data: 17 bytes from offset 12 ("IHDR" plus 13 data bytes).
    // It is stored big-endian at offset 29.
    uLong crc = crc32(0L, &v[12], 17);
    for (int i = 0; i < 4; i++) v[29 + i] = (BYTE)(crc >> (24 - 8 * i));
    return v;
}

std::vector<BYTE> HugeJpeg(std::vector<BYTE> v)
{
    for (size_t i = 2; i + 9 < v.size(); i++) {
        // Matches a baseline, extended or progressive frame header. Its height is at i+5..6 and
        // its width at i+7..8, big-endian; 0x9C40 = 40000.
        if (v[i] == 0xFF && (v[i + 1] == 0xC0 || v[i + 1] == 0xC1 || v[i + 1] == 0xC2)) {
            v[i + 5] = v[i + 7] = 0x9C;  // 40000 x 40000
            v[i + 6] = v[i + 8] = 0x40;
            return v;
        }
    }
    return std::vector<BYTE>();
}

std::vector<BYTE> HugeGif(std::vector<BYTE> v)
{
    // The logical screen width is at bytes 6-7 and the height at 8-9, little-endian.
    v[6] = v[7] = v[8] = v[9] = 0xFF;  // logical screen 65535 x 65535
    return v;
}

std::vector<BYTE> PatchBmp(std::vector<BYTE> v, size_t at, uint32_t value)
{
    // The offsets used are 10 for the pixel data offset, 18 for the width and 22 for the height.
    // 0xFFFFFFF0 read as signed is -16.
    Put32LE(v, at, value);
    return v;
}

}  // namespace

TEST(CxImageBadInput, FailsCleanlyWithInvalidImage)
{
    const std::vector<BYTE> png = ReadBytes(Fixture("noise.png"));
    const std::vector<BYTE> jpg = ReadBytes(Fixture("noise.jpg"));
    const std::vector<BYTE> gif = ReadBytes(Fixture("noise.gif"));
    const std::vector<BYTE> bmp = ReadBytes(Fixture("noise.bmp"));
    const std::vector<BYTE> rle = ReadBytes(Fixture("quadrle.bmp"));
    // Every fixture is over 1000 bytes, so cuts at 60% or 100 bytes short still leave real partial
    // data.
    ASSERT_TRUE(png.size() > 1000 && jpg.size() > 1000 && gif.size() > 1000 && bmp.size() > 1000 && rle.size() > 1000);
    const std::vector<BYTE> noise = RandomBytes(3000);
    const struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        DWORD type;
        const char* reason;  // expected in GetLastError, or NULL
    } cases[] = {
        {"empty file", {}, CXIMAGE_FORMAT_UNKNOWN, "empty"},
        {"empty file as png", {}, CXIMAGE_FORMAT_PNG, "empty"},
        {"truncated png", Head(png, png.size() * 6 / 10), CXIMAGE_FORMAT_PNG, NULL},
        {"truncated png, detected", Head(png, png.size() * 6 / 10), CXIMAGE_FORMAT_UNKNOWN, NULL},
        {"png header only", Head(png, 33), CXIMAGE_FORMAT_PNG, NULL},
        {"png signature only", Head(png, 8), CXIMAGE_FORMAT_PNG, NULL},
        {"truncated jpg", Head(jpg, jpg.size() * 6 / 10), CXIMAGE_FORMAT_JPG, NULL},
        {"jpg without its end", Head(jpg, jpg.size() - 2), CXIMAGE_FORMAT_JPG, NULL},
        {"jpg start marker only", Head(jpg, 3), CXIMAGE_FORMAT_UNKNOWN, NULL},
        {"truncated gif", Head(gif, gif.size() * 6 / 10), CXIMAGE_FORMAT_GIF, NULL},
        {"gif signature only", Head(gif, 6), CXIMAGE_FORMAT_GIF, NULL},
        {"truncated bmp", Head(bmp, bmp.size() - 100), CXIMAGE_FORMAT_BMP, "truncated"},
        {"bmp file header only", Head(bmp, 14), CXIMAGE_FORMAT_BMP, NULL},
        {"bmp letters only", Head(bmp, 2), CXIMAGE_FORMAT_UNKNOWN, NULL},
        {"truncated rle bmp", Head(rle, rle.size() - 60), CXIMAGE_FORMAT_BMP, NULL},
        {"bmp pixels past the end", PatchBmp(bmp, 10, 0xFFFFFF00u), CXIMAGE_FORMAT_BMP, NULL},
        {"bmp negative width", PatchBmp(bmp, 18, 0xFFFFFFF0u), CXIMAGE_FORMAT_BMP, NULL},
        {"random bytes", noise, CXIMAGE_FORMAT_UNKNOWN, "unknown"},
        {"random bytes as bmp", noise, CXIMAGE_FORMAT_BMP, NULL},
        {"random bytes as png", noise, CXIMAGE_FORMAT_PNG, NULL},
        {"random bytes as jpg", noise, CXIMAGE_FORMAT_JPG, NULL},
        {"random bytes as gif", noise, CXIMAGE_FORMAT_GIF, NULL},
        {"png bytes as jpg", png, CXIMAGE_FORMAT_JPG, NULL},
        {"jpg bytes as png", jpg, CXIMAGE_FORMAT_PNG, NULL},
        {"gif bytes as bmp", gif, CXIMAGE_FORMAT_BMP, NULL},
        {"bmp bytes as gif", bmp, CXIMAGE_FORMAT_GIF, NULL},
        {"png bytes as an unsupported type", png, 7, "unsupported"},
        // A header claiming far more than its data holds: the data is judged first.
        {"png claiming 100000x100000", HugePng(png), CXIMAGE_FORMAT_UNKNOWN, "is whole"},
        {"jpg claiming 40000x40000", HugeJpeg(jpg), CXIMAGE_FORMAT_JPG, "is whole"},
        {"gif claiming 65535x65535", HugeGif(gif), CXIMAGE_FORMAT_GIF, "too large"},
        {"bmp claiming 100000x100000", PatchBmp(PatchBmp(bmp, 18, 100000), 22, 100000), CXIMAGE_FORMAT_BMP, "truncated"},
        // Run-length data ending in its end-of-bitmap mark is whole for any size.
        {"rle bmp claiming 100000x100000", PatchBmp(PatchBmp(rle, 18, 100000), 22, 100000), CXIMAGE_FORMAT_BMP,
         "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new TempFile per case overwrites and later removes the previous bytes.
        TempFile tmp("bad.img");
        ASSERT_TRUE(WriteBytes(tmp.path, c.bytes));
        CxImage img;
        // A valid 4x4 picture exists before the load, so the checks prove a failed load discards
        // it (not valid, width 0).
        img.Create(4, 4, 24);
        EXPECT_FALSE(img.Load(tmp.path, c.type));
        EXPECT_FALSE(img.IsValid());
        EXPECT_EQ(0u, img.GetWidth());
        EXPECT_STRNE("", img.GetLastError());
        if (c.reason) {
            // The expected reason only needs to appear somewhere in the message.
            EXPECT_TRUE(strstr(img.GetLastError(), c.reason) != NULL) << img.GetLastError();
        }

        // The same bytes from an exactly sized block of memory.
        if (c.bytes.empty()) continue;
        // The copy has exactly the data's size, so a decoder reading past the end leaves the
        // block. The memory error text must equal the file error text.
        std::vector<BYTE> exact(c.bytes);
        CxImage mem;
        mem.Create(4, 4, 24);
        EXPECT_FALSE(mem.Decode(exact.data(), (DWORD)exact.size(), c.type));
        EXPECT_FALSE(mem.IsValid());
        EXPECT_STREQ(img.GetLastError(), mem.GetLastError());
    }
}

TEST(CxImageBadInput, MissingFileAndNullArguments)
{
    CxImage img;
    img.Create(4, 4, 24);
    // The missing folder must produce a message that mentions "open".
    EXPECT_FALSE(img.Load(L"Z:\\no\\such\\folder\\picture.png", CXIMAGE_FORMAT_PNG));
    EXPECT_FALSE(img.IsValid());
    EXPECT_TRUE(strstr(img.GetLastError(), "open") != NULL) << img.GetLastError();
    // The loading constructor must also leave an invalid image when the file is missing.
    CxImage ctor(L"Z:\\no\\such\\picture.bmp", CXIMAGE_FORMAT_BMP);
    EXPECT_FALSE(ctor.IsValid());
    // A NULL path or NULL buffer must return false.
    EXPECT_FALSE(img.Load(NULL));
    EXPECT_FALSE(img.Decode(NULL, 10, CXIMAGE_FORMAT_PNG));
}

TEST(CxImageBadInput, AGoodLoadAfterABadOneWorks)
{
    CxImage img;
    std::vector<BYTE> junk = RandomBytes(100);
    // The object must stay usable after a failed decode, and the next load must reproduce the quad
    // exactly.
    EXPECT_FALSE(img.Decode(junk.data(), (DWORD)junk.size(), CXIMAGE_FORMAT_PNG));
    ASSERT_TRUE(img.Load(Fixture("quad.png"))) << img.GetLastError();
    EXPECT_TRUE(MatchesQuad(img, 0));
}
