// GIF codec through giflib: reads the first frame into a 24-bit image; writes one frame
// with the image's own colours when there are at most 256, else a median-cut palette (an
// 8-bit image is written with its palette and indices as they are).
#include "ximacodec.h"
#include <gif_lib.h>
#include <string.h>
#include <unordered_map>
#include <vector>

namespace {

struct GifIn {
    const BYTE* data;
    size_t size;
    size_t pos;
};

int OnGifRead(GifFileType* gf, GifByteType* buf, int n)
{
    GifIn* in = (GifIn*)gf->UserData;
    if (n <= 0) return 0;
    size_t k = in->size - in->pos;
    if ((size_t)n < k) k = (size_t)n;
    memcpy(buf, in->data + in->pos, k);
    in->pos += k;
    return (int)k;
}

int OnGifWrite(GifFileType* gf, const GifByteType* buf, int n)
{
    XMemBuf* out = (XMemBuf*)gf->UserData;
    return (n > 0 && out->Append(buf, (size_t)n)) ? n : 0;
}

const char* GifReason(int code)
{
    const char* s = GifErrorString(code);
    return s ? s : "corrupt data";
}

// Reads records up to the first image into img; false with img's error set on failure.
bool ReadFirstFrame(GifFileType* gf, CxImage& img)
{
    int transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gf, &type) == GIF_ERROR) break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = NULL;
            if (DGifGetExtension(gf, &code, &ext) == GIF_ERROR) break;
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) transparent = (ext[1] & 1) ? ext[4] : -1;
            while (ext) {
                if (DGifGetExtensionNext(gf, &ext) == GIF_ERROR) {
                    img.SetError("GIF: %s", GifReason(gf->Error));
                    return false;
                }
            }
            continue;
        }
        if (type == TERMINATE_RECORD_TYPE) {
            img.SetError("GIF holds no image");
            return false;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gf) == GIF_ERROR) break;
        const GifImageDesc& d = gf->Image;
        if (d.Left < 0 || d.Top < 0 || d.Width <= 0 || d.Height <= 0) {
            img.SetError("GIF frame has a bad size");
            return false;
        }
        uint64_t cw = (uint64_t)d.Left + d.Width, ch = (uint64_t)d.Top + d.Height;
        if (gf->SWidth > 0 && (uint64_t)gf->SWidth > cw) cw = (uint64_t)gf->SWidth;
        if (gf->SHeight > 0 && (uint64_t)gf->SHeight > ch) ch = (uint64_t)gf->SHeight;
        if (cw > CXIMAGE_MAX_DIMENSION || ch > CXIMAGE_MAX_DIMENSION || !CxImage::IsSizeAllowed((DWORD)cw, (DWORD)ch)) {
            img.SetError("GIF image too large (%ux%u)", (unsigned)cw, (unsigned)ch);
            return false;
        }
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gf->SColorMap;
        if (!map || map->ColorCount <= 0) {
            img.SetError("GIF has no colour table");
            return false;
        }
        if (!img.Create((DWORD)cw, (DWORD)ch, 24, CXIMAGE_FORMAT_GIF)) return false;
        if (gf->SColorMap && gf->SBackGroundColor >= 0 && gf->SBackGroundColor < gf->SColorMap->ColorCount) {
            const GifColorType& c = gf->SColorMap->Colors[gf->SBackGroundColor];
            for (DWORD y = 0; y < (DWORD)ch; y++) {
                BYTE* p = img.GetBits(y);
                for (DWORD x = 0; x < (DWORD)cw; x++, p += 3) {
                    p[0] = c.Blue;
                    p[1] = c.Green;
                    p[2] = c.Red;
                }
            }
        }
        std::vector<GifPixelType> line((size_t)d.Width);
        static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        const int passes = d.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; pass++) {
            for (int fy = d.Interlace ? start[pass] : 0; fy < d.Height; fy += d.Interlace ? step[pass] : 1) {
                if (DGifGetLine(gf, line.data(), d.Width) == GIF_ERROR) {
                    img.SetError("GIF: %s", GifReason(gf->Error));
                    return false;
                }
                BYTE* out = img.GetBits((DWORD)(ch - 1 - (d.Top + fy))) + (size_t)d.Left * 3;
                for (int x = 0; x < d.Width; x++, out += 3) {
                    int i = line[x];
                    if (i == transparent) continue;
                    if (i >= map->ColorCount) {
                        out[0] = out[1] = out[2] = 0;
                        continue;
                    }
                    out[0] = map->Colors[i].Blue;
                    out[1] = map->Colors[i].Green;
                    out[2] = map->Colors[i].Red;
                }
            }
        }
        return true;
    }
    img.SetError("GIF: %s", GifReason(gf->Error));
    return false;
}

// Palette and top-down indices of a 24-bit image: its own colours when they fit.
bool BuildPalette(CxImage& img, std::vector<GifColorType>& colors, std::vector<GifByteType>& idx)
{
    const DWORD w = img.GetWidth(), h = img.GetHeight();
    const size_t n = (size_t)w * h;
    idx.resize(n);
    if (img.GetBpp() == 8) {
        const RGBQUAD* pal = img.GetPalette();
        const DWORD count = pal ? (img.GetNumColors() < 256 ? img.GetNumColors() : 256) : 0;
        if (!count) return false;
        for (DWORD i = 0; i < count; i++) colors.push_back(GifColorType{pal[i].rgbRed, pal[i].rgbGreen, pal[i].rgbBlue});
        for (DWORD y = 0; y < h; y++) {
            const BYTE* p = img.GetBits(h - 1 - y);
            for (DWORD x = 0; x < w; x++) idx[(size_t)y * w + x] = p[x] < count ? p[x] : 0;
        }
        return true;
    }
    std::unordered_map<DWORD, BYTE> seen;
    bool exact = true;
    for (DWORD y = 0; y < h && exact; y++) {
        const BYTE* p = img.GetBits(h - 1 - y);
        for (DWORD x = 0; x < w; x++, p += 3) {
            DWORD key = (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16);
            auto it = seen.find(key);
            if (it == seen.end()) {
                if (seen.size() == 256) {
                    exact = false;
                    break;
                }
                GifColorType c = {p[2], p[1], p[0]};
                it = seen.emplace(key, (BYTE)colors.size()).first;
                colors.push_back(c);
            }
            idx[(size_t)y * w + x] = it->second;
        }
    }
    if (exact) return true;
    std::vector<RGBQUAD> pal;
    if (!QuantizeImage(img, 256, pal, idx)) return false;
    colors.clear();
    for (const RGBQUAD& q : pal) colors.push_back(GifColorType{q.rgbRed, q.rgbGreen, q.rgbBlue});
    return true;
}

}  // namespace

bool DecodeGif(CxImage& img, const BYTE* data, DWORD size)
{
    if (size < 6 || (memcmp(data, "GIF87a", 6) != 0 && memcmp(data, "GIF89a", 6) != 0)) {
        img.SetError("not a GIF file");
        return false;
    }
    GifIn in = {data, size, 0};
    int err = 0;
    GifFileType* gf = DGifOpen(&in, OnGifRead, &err);
    if (!gf) {
        img.SetError("GIF: %s", GifReason(err));
        return false;
    }
    bool ok = ReadFirstFrame(gf, img);
    DGifCloseFile(gf, &err);
    return ok;
}

bool EncodeGif(CxImage& img, XMemBuf& out)
{
    std::vector<GifColorType> colors;
    std::vector<GifByteType> idx;
    if (!BuildPalette(img, colors, idx)) {
        img.SetError("GIF: out of memory");
        return false;
    }
    int mapsize = 2;
    while (mapsize < (int)colors.size()) mapsize *= 2;
    colors.resize((size_t)mapsize, GifColorType{0, 0, 0});
    ColorMapObject* map = GifMakeMapObject(mapsize, colors.data());
    int err = 0;
    GifFileType* gf = map ? EGifOpen(&out, OnGifWrite, &err) : NULL;
    if (!gf) {
        GifFreeMapObject(map);
        img.SetError("GIF: %s", map ? GifReason(err) : "out of memory");
        return false;
    }
    const int w = (int)img.GetWidth(), h = (int)img.GetHeight();
    bool ok = EGifPutScreenDesc(gf, w, h, map->BitsPerPixel, 0, map) != GIF_ERROR &&
              EGifPutImageDesc(gf, 0, 0, w, h, false, NULL) != GIF_ERROR;
    for (int y = 0; ok && y < h; y++) ok = EGifPutLine(gf, &idx[(size_t)y * w], w) != GIF_ERROR;
    if (!ok) err = gf->Error;
    int closeerr = 0;
    if (EGifCloseFile(gf, &closeerr) == GIF_ERROR && ok) {
        ok = false;
        err = closeerr;
    }
    GifFreeMapObject(map);
    if (!ok) img.SetError("GIF: %s", GifReason(err));
    return ok;
}
