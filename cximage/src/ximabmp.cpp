// BMP codec: reads 1/4/8-bit (also RLE), 16, 24 and 32-bit files; writes the DIB as it is.
#include "ximacodec.h"
#include <string.h>

namespace {

DWORD Rd16(const BYTE* p) { return (DWORD)p[0] | ((DWORD)p[1] << 8); }
DWORD Rd32(const BYTE* p) { return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24); }
void Wr16(BYTE* p, DWORD v) { p[0] = (BYTE)v; p[1] = (BYTE)(v >> 8); }
void Wr32(BYTE* p, DWORD v) { Wr16(p, v); Wr16(p + 2, v >> 16); }

const DWORD kFileHeader = 14;
const DWORD kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6;

// One colour channel of a 16/32-bit pixel, given by a bit mask.
struct Channel {
    DWORD mask = 0;
    int shift = 0;
    DWORD max = 0;
    // Finds the mask's lowest set bit and the channel's largest value; a 0x03E0 mask gives shift 5
    // and max 31.
    void Set(DWORD m)
    {
        mask = m;
        shift = 0;
        max = 0;
        if (!m) return;
        while (!((m >> shift) & 1)) shift++;
        max = m >> shift;
    }
    BYTE Get(DWORD px) const
    {
        if (!max) return 0;
        // Scales the field to 0..255 with rounding: with max 31, a field of 16 gives (16 * 255 +
        // 15) / 31 = 132.
        return (BYTE)((((px & mask) >> shift) * 255 + max / 2) / max);
    }
};

// What the headers give; pal starts all zero, so entries the file leaves out are black.
struct BmpInfo {
    long width = 0, height = 0;
    bool topdown = false;
    DWORD bpp = 0, compression = 0;
    RGBQUAD pal[256];
    Channel r, g, b;
};

// Walks RLE8/RLE4 data, giving put(x, y, index) each pixel that lies inside the picture (y
// counted from the bottom row); false when the data ends before its end-of-bitmap mark and last row.
template <class Put>
bool WalkRle(const BmpInfo& bi, const BYTE* p, size_t n, Put put)
{
    const long w = bi.width, h = bi.height;
    // RLE4 packs two pixels a byte, the high nibble first, and an encoded run alternates the two
    // nibbles of its code byte.
    const bool rle4 = bi.compression == kBiRle4;
    long x = 0, y = 0;
    size_t i = 0;
    auto at = [&](BYTE v) {
        // Pixels past the right edge or above the top are counted but dropped, so a run or delta
        // that overshoots writes nothing outside the picture.
        if (x < w && y < h) put(x, y, v);
        x++;
    };
    while (i + 2 <= n) {
        BYTE count = p[i], code = p[i + 1];
        i += 2;
        if (count) {
            for (int k = 0; k < count; k++) at(rle4 ? ((k & 1) ? (code & 15) : (code >> 4)) : code);
            continue;
        }
        if (code == 0) {  // end of line
            x = 0;
            y++;
        } else if (code == 1) {  // end of bitmap
            return true;
        } else if (code == 2) {  // delta
            if (i + 2 > n) return false;
            x += p[i];
            y += p[i + 1];
            i += 2;
        } else {  // absolute run
            // An absolute run is padded to an even byte count: 5 RLE4 pixels take 3 bytes, read as
            // 4.
            size_t bytes = rle4 ? (code + 1) / 2 : code;
            if (bytes & 1) bytes++;
            if (i + bytes > n) return false;
            for (int k = 0; k < code; k++) at(rle4 ? ((k & 1) ? (p[i + k / 2] & 15) : (p[i + k / 2] >> 4)) : p[i + k]);
            i += bytes;
        }
        // Rows past the last one end the walk as complete, even without an end-of-bitmap mark.
        if (y >= h) return true;
    }
    return false;  // data ended without an end-of-bitmap mark
}

void PutPixel(BYTE* out, RGBQUAD c)
{
    out[0] = c.rgbBlue;
    out[1] = c.rgbGreen;
    out[2] = c.rgbRed;
}

// Converts one uncompressed file row to 24-bit BGR.
void ConvertRow(const BmpInfo& bi, const BYTE* in, BYTE* out)
{
    for (long x = 0; x < bi.width; x++, out += 3) {
        switch (bi.bpp) {
        case 1: PutPixel(out, bi.pal[(in[x >> 3] >> (7 - (x & 7))) & 1]); break;
        case 4: PutPixel(out, bi.pal[(in[x >> 1] >> ((x & 1) ? 0 : 4)) & 15]); break;
        case 8: PutPixel(out, bi.pal[in[x]]); break;
        case 16: {
            DWORD px = Rd16(in + x * 2);
            out[0] = bi.b.Get(px);
            out[1] = bi.g.Get(px);
            out[2] = bi.r.Get(px);
            break;
        }
        case 24: memcpy(out, in + x * 3, 3); break;
        case 32: {
            DWORD px = Rd32(in + x * 4);
            out[0] = bi.b.Get(px);
            out[1] = bi.g.Get(px);
            out[2] = bi.r.Get(px);
            break;
        }
        }
    }
}

}  // namespace

bool DecodeBmp(CxImage& img, const BYTE* p, DWORD n)
{
    // Needs the 14-byte file header and at least a 12-byte core header before any field is read.
    if (n < kFileHeader + 12 || p[0] != 'B' || p[1] != 'M') {
        img.SetError(n >= 2 && p[0] == 'B' && p[1] == 'M' ? "truncated BMP header" : "not a BMP file");
        return false;
    }
    BmpInfo bi;
    memset(bi.pal, 0, sizeof(bi.pal));
    DWORD offbits = Rd32(p + 10);
    DWORD hsize = Rd32(p + kFileHeader);
    DWORD pos = kFileHeader;  // end of the headers read so far
    DWORD palentry = 4, clrused = 0;
    // The 12-byte core header has 16-bit sizes, no compression field and 3-byte palette entries.
    if (hsize == 12) {
        bi.width = (long)Rd16(p + pos + 4);
        bi.height = (long)Rd16(p + pos + 6);
        bi.bpp = Rd16(p + pos + 10);
        palentry = 3;
    } else if (hsize >= 40 && hsize <= 1024) {
        if (n < kFileHeader + hsize) {
            img.SetError("truncated BMP header");
            return false;
        }
        // Sizes are signed: a negative height marks rows stored top row first.
        bi.width = (long)(int32_t)Rd32(p + pos + 4);
        long h = (long)(int32_t)Rd32(p + pos + 8);
        bi.topdown = h < 0;
        bi.height = h < 0 ? -h : h;
        bi.bpp = Rd16(p + pos + 14);
        bi.compression = Rd32(p + pos + 16);
        clrused = Rd32(p + pos + 32);
    } else {
        img.SetError("unsupported BMP header");
        return false;
    }
    pos += hsize;
    if (bi.width <= 0 || bi.height <= 0) {
        img.SetError("BMP empty (%ldx%ld)", bi.width, bi.height);
        return false;
    }
    bool bpp_ok;
    switch (bi.compression) {
    case BI_RGB: bpp_ok = bi.bpp == 1 || bi.bpp == 4 || bi.bpp == 8 || bi.bpp == 16 || bi.bpp == 24 || bi.bpp == 32; break;
    // RLE data is only taken bottom-up, as WalkRle counts y from the bottom row.
    case kBiRle8: bpp_ok = bi.bpp == 8 && !bi.topdown; break;
    case kBiRle4: bpp_ok = bi.bpp == 4 && !bi.topdown; break;
    case kBiBitfields:
    case kBiAlphaBitfields: bpp_ok = bi.bpp == 16 || bi.bpp == 32; break;
    default: bpp_ok = false;
    }
    if (!bpp_ok) {
        img.SetError("unsupported BMP format (%u bits, compression %u)", (unsigned)bi.bpp, (unsigned)bi.compression);
        return false;
    }
    if (bi.compression == kBiBitfields || bi.compression == kBiAlphaBitfields) {
        const BYTE* m;
        // A header of 52 bytes or more holds the masks itself at offset 40; a 40-byte one has them
        // right after it, and pos moves past them.
        if (hsize >= 52) {
            m = p + kFileHeader + 40;
        } else {  // masks follow a 40-byte header
            DWORD masks = bi.compression == kBiAlphaBitfields ? 16 : 12;
            if (n < pos + masks) {
                img.SetError("truncated BMP header");
                return false;
            }
            m = p + pos;
            pos += masks;
        }
        bi.r.Set(Rd32(m));
        bi.g.Set(Rd32(m + 4));
        bi.b.Set(Rd32(m + 8));
    } else if (bi.bpp == 16) {
        bi.r.Set(0x7C00);
        bi.g.Set(0x03E0);
        bi.b.Set(0x001F);
    } else if (bi.bpp == 32) {
        bi.r.Set(0xFF0000);
        bi.g.Set(0xFF00);
        bi.b.Set(0xFF);
    }
    if (bi.bpp <= 8) {
        // clrused 0, or more than the depth allows, means the full table: 256 entries at 8 bits.
        DWORD maxcolors = 1u << bi.bpp;
        DWORD ncolors = (clrused == 0 || clrused > maxcolors) ? maxcolors : clrused;
        // Some writers leave fewer entries than they claim: read what lies before the bits.
        if (offbits > pos && (offbits - pos) / palentry < ncolors) ncolors = (offbits - pos) / palentry;
        if ((uint64_t)pos + (uint64_t)ncolors * palentry > n) {
            img.SetError("truncated BMP palette");
            return false;
        }
        for (DWORD i = 0; i < ncolors; i++) {
            const BYTE* e = p + pos + i * palentry;
            bi.pal[i].rgbBlue = e[0];
            bi.pal[i].rgbGreen = e[1];
            bi.pal[i].rgbRed = e[2];
        }
        pos += ncolors * palentry;
    }
    // An offset of 0 puts the pixels right after the headers and palette.
    if (offbits == 0) offbits = pos;
    // The pixels must begin past the headers and inside the data, so avail is at least 1.
    if (offbits < kFileHeader + hsize || offbits >= n) {
        img.SetError("truncated BMP or bad pixel offset");
        return false;
    }
    const BYTE* bits = p + offbits;
    size_t avail = n - offbits;

    // Before anything of the picture's size is made: pixel data too short for what the header
    // says is refused here, however large a picture it announces.
    const bool packed = bi.compression == kBiRle8 || bi.compression == kBiRle4;
    if (packed) {
        // A walk that only checks, with a put that does nothing, so damaged RLE data is refused
        // before the picture is allocated.
        if (!WalkRle(bi, bits, avail, [](long, long, BYTE) {})) {
            img.SetError("truncated or corrupt BMP RLE data");
            return false;
        }
    } else {
        // Rows are padded to 4 bytes: width 10 at 24 bits gives stride 32 and a last row of 30
        // bytes, so 5 rows need 32 * 4 + 30 = 158 bytes.
        uint64_t stride = (((uint64_t)bi.width * bi.bpp + 31) / 32) * 4;
        uint64_t lastrow = ((uint64_t)bi.width * bi.bpp + 7) / 8;  // the final row's padding may be missing
        if (stride * (bi.height - 1) + lastrow > avail) {
            img.SetError("truncated BMP pixel data");
            return false;
        }
    }
    // The picture is all it takes: RLE data is unpacked straight into it.
    const uint64_t need = (((uint64_t)bi.width * 3 + 3) & ~(uint64_t)3) * bi.height;
    // Info-only reads stop here with the size and the memory the picture would need.
    if (img.GetInfoOnly()) {
        img.SetInfoSize((DWORD)bi.width, (DWORD)bi.height);
        img.SetInfoNeed(need);
        return true;
    }
    if (!CxImage::IsSizeAllowed((DWORD)bi.width, (DWORD)bi.height)) {
        img.SetError("BMP too large (%ldx%ld)", bi.width, bi.height);
        return false;
    }
    if (!img.CheckMemory(need)) return false;
    if (!img.Create((DWORD)bi.width, (DWORD)bi.height, 24, CXIMAGE_FORMAT_BMP)) return false;
    if (packed) {
        // What the data leaves out (skipped by a delta, or past an end of line) is colour 0.
        const RGBQUAD none = bi.pal[0];
        // The fill is skipped when colour 0 is black, which leaves the rows as Create made them.
        if (none.rgbBlue || none.rgbGreen || none.rgbRed)
            for (long y = 0; y < bi.height; y++) {
                BYTE* out = img.GetBits((DWORD)y);
                for (long x = 0; x < bi.width; x++) PutPixel(out + x * 3, none);
            }
        // Its result is not checked: the checking walk above already went over the same data.
        WalkRle(bi, bits, avail, [&](long x, long y, BYTE v) { PutPixel(img.GetBits((DWORD)y) + x * 3, bi.pal[v]); });
        return true;
    }
    size_t stride = (size_t)((((uint64_t)bi.width * bi.bpp + 31) / 32) * 4);
    for (long fy = 0; fy < bi.height; fy++) {
        // For a top-down file the first stored row is the last row of the picture.
        long row = bi.topdown ? bi.height - 1 - fy : fy;
        ConvertRow(bi, bits + (size_t)fy * stride, img.GetBits((DWORD)row));
    }
    return true;
}

bool EncodeBmp(CxImage& img, XMemBuf& out)
{
    BITMAPINFOHEADER bih = *(const BITMAPINFOHEADER*)img.GetDIB();
    // The file header's offset assumes the DIB block is the header, then biClrUsed palette
    // entries, then the pixels, and the whole of it is appended unchanged.
    DWORD palbytes = bih.biClrUsed * sizeof(RGBQUAD);
    DWORD offbits = kFileHeader + bih.biSize + palbytes;
    DWORD total = offbits + bih.biSizeImage;
    BYTE fh[kFileHeader];
    fh[0] = 'B';
    fh[1] = 'M';
    Wr32(fh + 2, total);
    Wr32(fh + 6, 0);
    Wr32(fh + 10, offbits);
    if (!out.Append(fh, sizeof(fh)) || !out.Append(img.GetDIB(), (size_t)img.GetSize())) {
        img.SetError("out of memory");
        return false;
    }
    return true;
}
