// Reading the frames of a GIF: the block walk finds them and judges the file; each image is
// drawn onto the screen the walk gives and the screen is taken as the frame, then the image's
// disposal (keep, restore to background, restore previous) prepares it for the next one.
#include "ximacodec.h"
#include "ximamemory.h"
#include <gif_lib.h>
#include "ximagifblocks.h"
#include "ximagifmem.h"
#include "ximagifdecode.h"
#include <new>
#include <string.h>
#include <vector>

namespace {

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

// Row fy of the image onto the canvas (clipped to it); transparent pixels keep the canvas.
void DrawRow(CxImage& canvas, const GifImageDesc& d, long fy, const GifPixelType* line, const ColorMapObject* map,
             int transparent)
{
    const long cw = (long)canvas.GetWidth(), ch = (long)canvas.GetHeight();
    const long y = (long)d.Top + fy;
    if (y >= ch) return;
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

// Decodes the current image onto the canvas.
bool DrawImage(GifFileType* gf, CxImage& canvas, const ColorMapObject* map, int transparent, CxImage& err)
{
    const GifImageDesc& d = gf->Image;
    std::vector<GifPixelType> line((size_t)d.Width);
    static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    const int passes = d.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; pass++) {
        for (int fy = d.Interlace ? start[pass] : 0; fy < d.Height; fy += d.Interlace ? step[pass] : 1) {
            if (DGifGetLine(gf, line.data(), d.Width) == GIF_ERROR) {
                err.SetError("GIF: %s", GifReason(gf->Error));
                return false;
            }
            DrawRow(canvas, d, fy, line.data(), map, transparent);
        }
    }
    return true;
}

// Draws frame i of the decoder's onto the canvas, as DrawImage does from the file.
bool DrawDecoded(CxGifFrameDecoder& decoder, uint32_t i, const GifImageDesc& d, CxImage& canvas,
                 const ColorMapObject* map, int transparent, CxImage& err)
{
    int code = 0;
    const GifPixelType* pixels = decoder.Wait(i, &code);
    if (!pixels) {
        err.SetError("GIF: %s", GifReason(code));
        return false;
    }
    for (long fy = 0; fy < d.Height; fy++) DrawRow(canvas, d, fy, pixels + (size_t)fy * d.Width, map, transparent);
    decoder.Release(i);
    return true;
}

// Canvases up to this many pixels have the frames' images decoded ahead by this many workers,
// each with buffers for two frames.
const uint64_t kAheadPixels = 1ull << 22;
const unsigned kAheadWorkers = 3;

// giflib put at a frame the block walk found: its image descriptor read, its pixels next.
bool StartFrame(GifFileType* gf, CxGifMemory* src, const GifFrameSpan& frame)
{
    src->pos = frame.imagePos;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    return DGifGetRecordType(gf, &type) != GIF_ERROR && type == IMAGE_DESC_RECORD_TYPE &&
           DGifGetImageDesc(gf) != GIF_ERROR;
}

}  // namespace

// A canvas that cannot be made is refused with its size.
static bool CanvasAllowed(CxImage& img, uint64_t cw, uint64_t ch)
{
    if (cw <= CXIMAGE_MAX_DIMENSION && ch <= CXIMAGE_MAX_DIMENSION && CxImage::IsSizeAllowed((DWORD)cw, (DWORD)ch))
        return true;
    img.SetError("GIF image too large (%ux%u)", (unsigned)cw, (unsigned)ch);
    return false;
}

bool ReadGifFrames(const BYTE* data, DWORD size, CxImage& img)
{
    // The walk judges the file for every reader alike: a frame cut short, one with no size or no
    // colours, or a file without frames is damaged, and none of its frames is taken.
    GifLayout layout;
    const GifVerdict verdict = GifReadLayout(data, size, &layout);
    if (verdict == GIFREAD_NOT_GIF) {
        img.SetError("not a GIF file");
        return false;
    }
    if (verdict != GIFREAD_WHOLE) {
        img.SetError(layout.frames ? "GIF data ends or breaks inside a frame" : "GIF holds no image");
        return false;
    }
    const uint64_t cw = layout.width, ch = layout.height;  // the canvas
    // Info-only: nothing is decoded or allocated; the size and the count.
    if (img.GetInfoOnly()) {
        img.head.biWidth = (LONG)cw;
        img.head.biHeight = (LONG)ch;
        img.info.nNumFrames = (long)layout.frames;
        return true;
    }
    if (!CanvasAllowed(img, cw, ch)) return false;
    const bool all = img.GetRetreiveAllFrames();
    // What this load may allocate, taken once: the frames already made are part of it.
    const uint64_t budget = CxMemoryBudget();
    const long wanted = img.GetFrame() < 0 ? 0 : img.GetFrame();
    // The canvas, a copy for disposal "previous", a frame copied out and the result: four
    // canvases before the first frame is drawn (an allowed canvas fits a DWORD's range).
    const uint64_t canvasBytes = CxImage::BlockBytes((DWORD)cw, (DWORD)ch, 24);
    if (canvasBytes * 4 > budget) {
        img.CheckMemory(canvasBytes * 4);
        return false;
    }
    // Every frame's codes are checked before any is drawn, the ones not drawn here included.
    if (!GifFramesDecodeWhole(data, size, layout)) {
        img.SetError("GIF frame data is damaged or ends early");
        return false;
    }
    CxGifMemory in = {data, size, 0};
    int err = 0;
    GifFileType* gf = CxOpenGifMemory(&in, &err);
    if (!gf) {
        if (err == D_GIF_ERR_NOT_ENOUGH_MEM) img.SetNoMemory(0);
        else img.SetError("GIF: %s", GifReason(err));
        return false;
    }
    std::vector<CxImage*> frames;  // all-frames load: every composed frame
    CxImage canvas, previous;
    BYTE bg[3] = {0, 0, 0};
    bool failed = false;
    if (!canvas.Create((DWORD)cw, (DWORD)ch, 24, CXIMAGE_FORMAT_GIF)) {
        img.TakeError(canvas);
        failed = true;
    } else {
        if (layout.header.bkIndex >= 0) {
            bg[0] = layout.header.bkBlue;
            bg[1] = layout.header.bkGreen;
            bg[2] = layout.header.bkRed;
        }
        FillRect(canvas, 0, 0, (long)cw, (long)ch, bg);
    }
    uint32_t pos = GifFirstBlock(layout.header.gctSize);
    GifFrameSpan f;
    CxGifFrameDecoder ahead;
    bool bAhead = false;
    // Only where its buffers fit the budget beside every frame the load makes.
    const uint64_t aheadBytes = 2ull * kAheadWorkers * cw * ch;
    if (!failed && all && layout.frames > 1 && cw * ch <= kAheadPixels &&
        ((uint64_t)layout.frames + 4) * canvasBytes + aheadBytes <= budget) {
        std::vector<GifFrameSpan> spans;
        for (uint32_t at = pos; spans.size() < layout.frames && GifNextFrame(data, size, at, &f) == GIFSTEP_FRAME;)
            spans.push_back(f);
        bAhead = spans.size() == layout.frames && ahead.Start(data, size, spans, kAheadWorkers);
    }
    // Frames past the one asked for are not drawn.
    const long drawn = all ? (long)layout.frames : (wanted < (long)layout.frames ? wanted + 1 : (long)layout.frames);
    for (long count = 0; !failed && count < drawn; count++) {
        if (GifNextFrame(data, size, pos, &f) != GIFSTEP_FRAME || !StartFrame(gf, &in, f)) {
            img.SetError("GIF: %s", GifReason(gf->Error));
            failed = true;
            break;
        }
        const GifImageDesc& d = gf->Image;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gf->SColorMap;  // the walk found one
        if (all && (uint64_t)(frames.size() + 4) * canvas.GetSize() > budget) {
            img.CheckMemory((uint64_t)(frames.size() + 4) * canvas.GetSize());
            failed = true;
            break;
        }
        if (f.disposal == 3) {
            previous.Copy(canvas);
            if (!previous.IsValid()) {
                img.TakeError(previous);
                failed = true;
                break;
            }
        }
        if (bAhead ? !DrawDecoded(ahead, (uint32_t)count, d, canvas, map, f.transparent, img)
                   : !DrawImage(gf, canvas, map, f.transparent, img)) {
            failed = true;
            break;
        }
        canvas.SetFrameDelay(f.delay == 0xFFFFFFFFu ? 0 : f.delay);
        if (all) {
            CxImage* frame = new (std::nothrow) CxImage(canvas);
            if (!frame || !frame->IsValid()) {
                if (frame) img.TakeError(*frame);
                else img.SetNoMemory(sizeof(CxImage));
                delete frame;
                failed = true;
                break;
            }
            frames.push_back(frame);
        } else if (count == wanted) {
            // The last frame drawn: taken as it is, before its disposal.
            if (img.pfnLoadProgress) img.pfnLoadProgress(img.pLoadProgressContext);
            break;
        }
        if (f.disposal == 2)
            FillRect(canvas, (long)f.left, (long)f.top, (long)f.left + (long)f.width, (long)f.top + (long)f.height, bg);
        else if (f.disposal == 3 && previous.IsValid())
            canvas.Copy(previous);
        if (img.pfnLoadProgress) img.pfnLoadProgress(img.pLoadProgressContext);
    }
    DGifCloseFile(gf, &err);

    auto release = [&]() {
        for (CxImage* frame : frames) delete frame;
        frames.clear();
    };
    if (failed) {
        release();
        if (!img.GetLastError()[0]) img.SetError("GIF data ends or breaks inside a frame");
        return false;
    }
    const CxImage& main = all ? *frames[(size_t)(wanted < (long)frames.size() ? wanted : (long)frames.size() - 1)]
                              : canvas;
    if (!img.Create(main.GetWidth(), main.GetHeight(), 24, CXIMAGE_FORMAT_GIF)) {
        release();
        return false;
    }
    memcpy(img.GetBits(0), main.GetBits(0), (size_t)main.GetEffWidth() * main.GetHeight());
    img.SetFrameDelay(main.GetFrameDelay());
    img.info.nNumFrames = (long)layout.frames;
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
