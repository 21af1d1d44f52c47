// GIF codec through giflib: reads frames into 24-bit images (ximagifanim.cpp); writes one frame
// with the image's own colours when there are at most 256, else a median-cut palette (an
// 8-bit image is written with its palette and indices as they are).
#include "ximacodec.h"
#include <gif_lib.h>
#include <unordered_map>
#include <vector>

namespace {

int OnGifWrite(GifFileType* gf, const GifByteType* buf, int n)
{
    XMemBuf* out = (XMemBuf*)gf->UserData;
    // Returns n when every byte was appended and 0 otherwise, a short count that giflib takes as a
    // write error.
    return (n > 0 && out->Append(buf, (size_t)n)) ? n : 0;
}

// Palette and top-down indices of a 24-bit image: its own colours when they fit.
bool BuildPalette(CxImage& img, std::vector<GifColorType>& colors, std::vector<GifByteType>& idx)
{
    const DWORD w = img.GetWidth(), h = img.GetHeight();
    const size_t n = (size_t)w * h;
    idx.resize(n);
    if (img.GetBpp() == 8) {
        const RGBQUAD* pal = img.GetPalette();
        // An 8-bit image keeps at most 256 palette entries and its own indices, and an index past
        // the palette is written as 0.
        const DWORD count = pal ? (img.GetNumColors() < 256 ? img.GetNumColors() : 256) : 0;
        if (!count) return false;
        for (DWORD i = 0; i < count; i++) colors.push_back(GifColorType{pal[i].rgbRed, pal[i].rgbGreen, pal[i].rgbBlue});
        for (DWORD y = 0; y < h; y++) {
            // Rows are read from h-1-y, so idx runs top-down as GIF stores it.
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
                // The 257th distinct colour ends the exact pass, and the outer loop stops as well
                // because exact is false.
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
    // QuantizeImage rebuilds the palette and every index, replacing the partial table from the
    // exact pass.
    if (!QuantizeImage(img, 256, pal, idx)) return false;
    colors.clear();
    for (const RGBQUAD& q : pal) colors.push_back(GifColorType{q.rgbRed, q.rgbGreen, q.rgbBlue});
    return true;
}

}  // namespace

const char* GifReason(int code)
{
    const char* s = GifErrorString(code);
    // Codes for which giflib has no text get a generic reason.
    return s ? s : "corrupt data";
}

bool DecodeGif(CxImage& img, const BYTE* data, DWORD size) { return ReadGifFrames(data, size, img); }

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
    // The encoder is opened only when the map was made, so a null gf with a map means EGifOpen
    // failed and err holds its code.
    GifFileType* gf = map ? EGifOpen(&out, OnGifWrite, &err) : NULL;
    if (!gf) {
        GifFreeMapObject(map);
        img.SetError("GIF: %s", map ? GifReason(err) : "out of memory");
        return false;
    }
    const int w = (int)img.GetWidth(), h = (int)img.GetHeight();
    // Writes one screen-sized, non-interlaced image at the origin that uses the global table, with
    // background index 0.
    bool ok = EGifPutScreenDesc(gf, w, h, map->BitsPerPixel, 0, map) != GIF_ERROR &&
              EGifPutImageDesc(gf, 0, 0, w, h, false, NULL) != GIF_ERROR;
    for (int y = 0; ok && y < h; y++) ok = EGifPutLine(gf, &idx[(size_t)y * w], w) != GIF_ERROR;
    if (!ok) err = gf->Error;
    int closeerr = 0;
    // EGifCloseFile runs even after a failure, which frees gf. Its error is reported only when
    // nothing failed earlier, so the first error wins.
    if (EGifCloseFile(gf, &closeerr) == GIF_ERROR && ok) {
        ok = false;
        err = closeerr;
    }
    GifFreeMapObject(map);
    if (!ok) img.SetError("GIF: %s", GifReason(err));
    return ok;
}
