// Reading the frames of a GIF: each image is drawn onto the logical screen and the screen is
// taken as the frame, then the image's disposal (keep, restore to background, restore previous)
// prepares the screen for the next one.
#include "ximacodec.h"
#include "ximamemory.h"
#include <gif_lib.h>
#include <new>
#include <string.h>
#include <vector>

namespace {

// The graphic control extension that applies to the next image.
struct GifControl {
    int transparent = -1;
    int disposal = 0;
    DWORD delay = 0;
};

void ReadControl(const GifByteType* ext, GifControl& ctl)
{
    if (!ext || ext[0] < 4) return;
    ctl.disposal = (ext[1] >> 2) & 7;
    ctl.delay = (DWORD)ext[2] | ((DWORD)ext[3] << 8);
    ctl.transparent = (ext[1] & 1) ? ext[4] : -1;
}

// Reads past the rest of an extension; false when the file ends inside it.
bool SkipExtension(GifFileType* gf, GifByteType* ext)
{
    while (ext)
        if (DGifGetExtensionNext(gf, &ext) == GIF_ERROR) return false;
    return true;
}

// Reads past an image's compressed data; false when the file ends inside it.
bool SkipImageData(GifFileType* gf)
{
    int codeSize = 0;
    GifByteType* block = NULL;
    if (DGifGetCode(gf, &codeSize, &block) == GIF_ERROR) return false;
    while (block)
        if (DGifGetCodeNext(gf, &block) == GIF_ERROR) return false;
    return true;
}

void FillRect(CxImage& canvas, long left, long top, long right, long bottom, const BYTE bgr[3])
{
    const long cw = (long)canvas.GetWidth(), ch = (long)canvas.GetHeight();
    if (right > cw) right = cw;
    if (bottom > ch) bottom = ch;
    for (long y = top; y < bottom; y++) {
        BYTE* p = canvas.GetBits((DWORD)(ch - 1 - y)) + (size_t)left * 3;
        for (long x = left; x < right; x++, p += 3) {
            p[0] = bgr[0];
            p[1] = bgr[1];
            p[2] = bgr[2];
        }
    }
}

// Decodes the current image onto the canvas (clipped to it); transparent pixels keep the canvas.
bool DrawImage(GifFileType* gf, CxImage& canvas, const ColorMapObject* map, int transparent, CxImage& err)
{
    const GifImageDesc& d = gf->Image;
    const long cw = (long)canvas.GetWidth(), ch = (long)canvas.GetHeight();
    std::vector<GifPixelType> line((size_t)d.Width);
    static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    const int passes = d.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; pass++) {
        for (int fy = d.Interlace ? start[pass] : 0; fy < d.Height; fy += d.Interlace ? step[pass] : 1) {
            if (DGifGetLine(gf, line.data(), d.Width) == GIF_ERROR) {
                err.SetError("GIF: %s", GifReason(gf->Error));
                return false;
            }
            const long y = (long)d.Top + fy;
            if (y >= ch) continue;
            BYTE* out = canvas.GetBits((DWORD)(ch - 1 - y)) + (size_t)d.Left * 3;
            for (long x = 0; x < d.Width && d.Left + x < cw; x++, out += 3) {
                const int i = line[(size_t)x];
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

}  // namespace

// Size of the canvas a GIF is read onto: its logical screen, grown to hold the first image.
static void CanvasSize(const GifFileType* gf, const GifImageDesc& d, uint64_t& cw, uint64_t& ch)
{
    cw = (uint64_t)d.Left + d.Width;
    ch = (uint64_t)d.Top + d.Height;
    if (gf->SWidth > 0 && (uint64_t)gf->SWidth > cw) cw = (uint64_t)gf->SWidth;
    if (gf->SHeight > 0 && (uint64_t)gf->SHeight > ch) ch = (uint64_t)gf->SHeight;
}

// A canvas that cannot be made is refused with its size.
static bool CanvasAllowed(CxImage& img, uint64_t cw, uint64_t ch)
{
    if (cw <= CXIMAGE_MAX_DIMENSION && ch <= CXIMAGE_MAX_DIMENSION && CxImage::IsSizeAllowed((DWORD)cw, (DWORD)ch))
        return true;
    img.SetError("GIF image too large (%ux%u)", (unsigned)cw, (unsigned)ch);
    return false;
}

bool ReadGifFrames(GifFileType* gf, CxImage& img)
{
    // Info-only: every image's data is skipped and nothing is allocated; the size and the count.
    const bool infoOnly = img.GetInfoOnly();
    const bool all = img.GetRetreiveAllFrames();
    // What this load may allocate, taken once: the frames already made are part of it.
    const uint64_t budget = CxMemoryBudget();
    const long wanted = img.GetFrame() < 0 ? 0 : img.GetFrame();
    std::vector<CxImage*> frames;  // all-frames load: every composed frame
    CxImage canvas, previous, chosen;
    BYTE bg[3] = {0, 0, 0};
    GifControl ctl;
    uint64_t cw = 0, ch = 0;  // the canvas
    long count = 0;  // frames read whole (info-only: found)
    bool failed = false;
    // The data ends or breaks inside a block: the file is not whole, and no frame of it is taken.
    // Data that simply stops after a whole frame (no trailer) is whole.
    bool cut = false;
    bool framePending = false;  // a graphic control extension read, its image not yet
    const char* why = NULL;

    auto release = [&]() {
        for (CxImage* f : frames) delete f;
        frames.clear();
    };

    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gf, &type) == GIF_ERROR) {
            cut = framePending && gf->Error == D_GIF_ERR_READ_FAILED;
            break;
        }
        if (type == TERMINATE_RECORD_TYPE) break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = NULL;
            cut = true;
            if (DGifGetExtension(gf, &code, &ext) == GIF_ERROR) break;
            if (code == GRAPHICS_EXT_FUNC_CODE) {
                ReadControl(ext, ctl);
                framePending = true;
            }
            if (!SkipExtension(gf, ext)) break;
            cut = false;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        cut = true;
        if (DGifGetImageDesc(gf) == GIF_ERROR) break;
        cut = false;
        const GifImageDesc& d = gf->Image;
        if (d.Left < 0 || d.Top < 0 || d.Width <= 0 || d.Height <= 0) {
            why = "GIF frame has a bad size";
            break;
        }
        if (count == 0) {
            CanvasSize(gf, d, cw, ch);
            if (!infoOnly && !CanvasAllowed(img, cw, ch)) {
                failed = true;
                break;
            }
        }
        // Frames past the one asked for (info-only: every frame) are only counted.
        if (infoOnly || (!all && count > wanted)) {
            if (!SkipImageData(gf)) {
                cut = true;
                break;
            }
            count++;
            ctl = GifControl();
            framePending = false;
            continue;
        }
        if (!canvas.IsValid()) {
            // The canvas, a copy for disposal "previous", the frame taken and the result: four
            // canvases before the first frame is drawn.
            const uint64_t canvasBytes = ((cw * 3 + 3) & ~(uint64_t)3) * ch + sizeof(BITMAPINFOHEADER);
            if (canvasBytes * 4 > budget) {
                img.CheckMemory(canvasBytes * 4);
                failed = true;
                break;
            }
            if (!canvas.Create((DWORD)cw, (DWORD)ch, 24, CXIMAGE_FORMAT_GIF)) {
                img.TakeError(canvas);
                failed = true;
                break;
            }
            if (gf->SColorMap && gf->SBackGroundColor >= 0 && gf->SBackGroundColor < gf->SColorMap->ColorCount) {
                const GifColorType& c = gf->SColorMap->Colors[gf->SBackGroundColor];
                bg[0] = c.Blue;
                bg[1] = c.Green;
                bg[2] = c.Red;
            }
            FillRect(canvas, 0, 0, (long)cw, (long)ch, bg);
        }
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gf->SColorMap;
        if (!map || map->ColorCount <= 0) {
            why = "GIF has no colour table";
            break;
        }
        if (all && (uint64_t)(frames.size() + 4) * canvas.GetSize() > budget) {
            img.CheckMemory((uint64_t)(frames.size() + 4) * canvas.GetSize());
            failed = true;
            break;
        }
        if (ctl.disposal == 3) {
            previous.Copy(canvas);
            if (!previous.IsValid()) {
                img.TakeError(previous);
                failed = true;
                break;
            }
        }
        if (!DrawImage(gf, canvas, map, ctl.transparent, img)) {
            cut = true;
            break;
        }
        canvas.SetFrameDelay(ctl.delay);
        if (all) {
            CxImage* f = new (std::nothrow) CxImage(canvas);
            if (!f || !f->IsValid()) {
                if (f) img.TakeError(*f);
                else img.SetNoMemory(sizeof(CxImage));
                delete f;
                failed = true;
                break;
            }
            frames.push_back(f);
        } else if (count == wanted) {
            chosen.Copy(canvas);
            if (!chosen.IsValid()) {
                img.TakeError(chosen);
                failed = true;
                break;
            }
        }
        count++;
        if (ctl.disposal == 2)
            FillRect(canvas, d.Left, d.Top, (long)d.Left + d.Width, (long)d.Top + d.Height, bg);
        else if (ctl.disposal == 3 && previous.IsValid())
            canvas.Copy(previous);
        ctl = GifControl();
        framePending = false;
        if (img.pfnLoadProgress) img.pfnLoadProgress(img.pLoadProgressContext);
    }

    // The frames before an unknown block are kept; a file cut inside a block, or without any
    // frame, fails.
    if (failed || cut || count == 0) {
        release();
        if (!failed) {
            if (cut && !img.GetLastError()[0]) img.SetError("GIF data ends inside a frame");
            else if (why) img.SetError("%s", why);
            else if (img.GetLastError()[0]) {
            } else if (gf->Error) img.SetError("GIF: %s", GifReason(gf->Error));
            else img.SetError("GIF holds no image");
        }
        return false;
    }
    if (infoOnly) {
        img.head.biWidth = (LONG)cw;
        img.head.biHeight = (LONG)ch;
        img.info.nNumFrames = count;
        return true;
    }
    const CxImage& main = all ? *frames[(size_t)(wanted < (long)frames.size() ? wanted : (long)frames.size() - 1)]
                              : (chosen.IsValid() ? chosen : canvas);
    if (!img.Create(main.GetWidth(), main.GetHeight(), 24, CXIMAGE_FORMAT_GIF)) {
        release();
        return false;
    }
    memcpy(img.GetBits(0), main.GetBits(0), (size_t)main.GetEffWidth() * main.GetHeight());
    img.SetFrameDelay(main.GetFrameDelay());
    img.info.nNumFrames = count;
    if (all) {
        img.ppFrames = new (std::nothrow) CxImage*[frames.size()];
        if (!img.ppFrames) {
            release();
            img.Destroy();
            img.SetNoMemory(frames.size() * sizeof(CxImage*));
            return false;
        }
        for (size_t i = 0; i < frames.size(); i++) img.ppFrames[i] = frames[i];
        img.nFrames = (long)frames.size();
        img.info.nNumFrames = img.nFrames;
    }
    return true;
}

CxImage* CxImage::GetFrame(long nFrame) const
{
    if (!ppFrames || nFrame < 0 || nFrame >= nFrames) return NULL;
    return ppFrames[nFrame];
}

CxImage* CxImage::DetachFrame(long nFrame)
{
    CxImage* f = GetFrame(nFrame);
    if (f) ppFrames[nFrame] = NULL;
    return f;
}

void CxImage::DestroyFrames()
{
    if (ppFrames) {
        for (long i = 0; i < nFrames; i++) delete ppFrames[i];
        delete[] ppFrames;
    }
    ppFrames = NULL;
    nFrames = 0;
}
