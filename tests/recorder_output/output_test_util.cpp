/*
 * Test helpers that build pictures whose rows run top first, own frame records, copy what the
 * composite feed hands out, and decode GIF bytes. MakeOutImage flips a MakeImage picture.
 * CFrameList owns each record together with its image. CompositeAll drains a CCompositeFeed into
 * such a list. DecodeGifFile reads an in-memory byte string through a giflib read callback, then
 * paints every frame over one running canvas and keeps a copy of it after each frame.
 */
#include "output_test_util.h"
#include <gif_lib.h>
#include <string.h>

CxImage* MakeOutImage(int w, int h, const std::function<COLORREF(int, int)>& colour)
{
    CxImage* img = MakeImage(w, h, colour);
    // The flip reverses the row order of the MakeImage picture; a NULL from MakeImage is passed
    // through unflipped.
    if (img) img->Flip(false, true);
    return img;
}

// The list owns both the record and its image, so each image given to Add is deleted here and must
// not be deleted elsewhere.
CFrameList::~CFrameList()
{
    for (CxFrame* f : m_frames) {
        delete f->image;
        delete f;
    }
}

void CFrameList::Add(CxImage* image, int delay)
{
    CxFrame* f = new CxFrame;
    f->image = image;
    f->delay = delay;
    m_frames.push_back(f);
}

void CompositeAll(CGifThread& thread, CFrameList& out)
{
    CCompositeFeed feed(thread, true);
    const CxFrame* f = NULL;
    // Next returns false once the feed is done. A NULL frame is passed over, and each kept image
    // is copied because the feed's own frame is not handed to the list.
    while (feed.Next(&f))
        if (f) out.Add(new CxImage(*f->image), f->delay);
}

namespace {
struct GifSource {
    const std::string* bytes;
    size_t pos;
};

// This is the giflib read callback. It copies at most n bytes from the current position, advances
// it and returns the count, which is 0 once all bytes have been read.
int ReadGif(GifFileType* gf, GifByteType* buf, int n)
{
    GifSource* s = (GifSource*)gf->UserData;
    size_t k = s->bytes->size() - s->pos;
    if ((size_t)n < k) k = (size_t)n;
    memcpy(buf, s->bytes->data() + s->pos, k);
    s->pos += k;
    return (int)k;
}
}  // namespace

bool DecodedGif::HasColour(COLORREF c) const
{
    for (COLORREF p : palette)
        if (p == c) return true;
    return false;
}

DecodedGif DecodeGifFile(const std::string& bytes)
{
    DecodedGif out;
    GifSource src = {&bytes, 0};
    int err = 0;
    GifFileType* gf = DGifOpen(&src, ReadGif, &err);
    // When giflib cannot open the bytes, the result keeps ok false and empty lists.
    if (!gf) return out;
    if (DGifSlurp(gf) == GIF_OK) {
        out.ok = true;
        out.width = gf->SWidth;
        out.height = gf->SHeight;
        out.globalMap = gf->SColorMap != NULL;
        for (int i = 0; out.globalMap && i < gf->SColorMap->ColorCount; i++) {
            const GifColorType& c = gf->SColorMap->Colors[i];
            out.palette.push_back(RGB(c.Red, c.Green, c.Blue));
        }
        // The canvas starts black and is carried from frame to frame. Each frame paints over what
        // the earlier ones left, and nothing clears it in between.
        std::vector<COLORREF> canvas((size_t)out.width * out.height, RGB(0, 0, 0));
        for (int i = 0; i < gf->ImageCount; i++) {
            const SavedImage& si = gf->SavedImages[i];
            // The loop count lives in the sub-block after the NETSCAPE2.0 application block, hence
            // e + 1. Bytes 1 and 2 are read little-endian, so 05 00 gives 5 and 00 00 gives 0.
            for (int e = 0; e + 1 < si.ExtensionBlockCount; e++) {
                const ExtensionBlock& b = si.ExtensionBlocks[e];
                if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 && !memcmp(b.Bytes, "NETSCAPE2.0", 11)) {
                    const ExtensionBlock& d = si.ExtensionBlocks[e + 1];
                    if (d.ByteCount >= 3) out.loopCount = d.Bytes[1] | (d.Bytes[2] << 8);
                }
            }
            GraphicsControlBlock gcb;
            out.delays.push_back(DGifSavedExtensionToGCB(gf, i, &gcb) == GIF_OK ? gcb.DelayTime : -1);
            const ColorMapObject* map = si.ImageDesc.ColorMap ? si.ImageDesc.ColorMap : gf->SColorMap;
            if (si.ImageDesc.ColorMap) out.localMaps = true;
            const int transparent = out.delays.back() >= 0 ? gcb.TransparentColor : -1;
            for (int y = 0; y < si.ImageDesc.Height; y++)
                for (int x = 0; x < si.ImageDesc.Width; x++) {
                    const int k = si.RasterBits[(size_t)y * si.ImageDesc.Width + x];
                    const int cx = si.ImageDesc.Left + x, cy = si.ImageDesc.Top + y;
                    // Skipped are transparent indices, frames with no colour map, indices past the
                    // map, and pixels that fall outside the logical screen.
                    if (k == transparent || !map || k >= map->ColorCount || cx >= out.width || cy >= out.height) continue;
                    canvas[(size_t)cy * out.width + cx] = RGB(map->Colors[k].Red, map->Colors[k].Green, map->Colors[k].Blue);
                }
            out.canvases.push_back(canvas);
        }
    }
    DGifCloseFile(gf, &err);
    return out;
}
