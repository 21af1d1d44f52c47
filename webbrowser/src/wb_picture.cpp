// Decoding of the pictures the browser shows.
#include "wb_picture.h"
#include "ximage.h"
#include "src/cef_page_view.h"
#include "src/cef_webp_animation.h"
#include <string.h>
#include "native_begin.h"
#include <gif_lib.h>
#include "ximagifmem.h"
#include "native_end.h"

namespace {

bool ReadFile(LPCWSTR path, std::vector<BYTE>& data)
{
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(h, &size) && size.QuadPart > 0 && size.QuadPart < (LONGLONG(1) << 30);
    if (ok) {
        data.resize((size_t)size.QuadPart);
        DWORD got = 0;
        ok = ::ReadFile(h, data.data(), (DWORD)data.size(), &got, NULL) && got == data.size();
    }
    CloseHandle(h);
    return ok;
}

// The NETSCAPE2.0 loop count among a frame's extensions: -1 when there is none.
int LoopCount(const SavedImage& im)
{
    for (int i = 0; i + 1 < im.ExtensionBlockCount; i++) {
        const ExtensionBlock& b = im.ExtensionBlocks[i];
        if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
            (!memcmp(b.Bytes, "NETSCAPE2.0", 11) || !memcmp(b.Bytes, "ANIMEXTS1.0", 11))) {
            const ExtensionBlock& d = im.ExtensionBlocks[i + 1];
            if (d.Function == CONTINUE_EXT_FUNC_CODE && d.ByteCount >= 3 && d.Bytes[0] == 1)
                return d.Bytes[1] | (d.Bytes[2] << 8);
        }
    }
    return -1;
}

}  // namespace

UINT WbPicture::DisplayDelay(int i) const { return CefWebpAnimation::DisplayDelayFor(Delay(i) * 10); }

std::shared_ptr<WbPicture> WbPicture::FromGif(const BYTE* data, size_t size)
{
    CxGifMemory src = {data, size, 0};
    int err = 0;
    GifFileType* gf = CxOpenGifMemory(&src, &err);
    if (!gf) return NULL;
    // A file cut short keeps the frames before the one it broke in (whose pixels may be
    // missing; a file that lacks only its trailer loses its last frame).
    int usable = DGifSlurp(gf) == GIF_OK ? gf->ImageCount : gf->ImageCount - 1;
    std::shared_ptr<WbPicture> pic;
    const int W = gf->SWidth, H = gf->SHeight;
    if (W > 0 && H > 0 && UINT64(W) * UINT64(H) <= kMaxCanvasPixels && usable > 0) {
        pic = std::make_shared<WbPicture>();
        pic->m_width = W;
        pic->m_height = H;
        int loops = LoopCount(gf->SavedImages[0]);
        pic->m_playCount = loops < 0 ? 1 : loops == 0 ? 0 : (UINT)loops + 1;
        const size_t stride = size_t(W) * 4;
        std::vector<BYTE> canvas(stride * H, 0), saved;
        UINT64 total = 0;
        for (int n = 0; n < usable; n++) {
            const SavedImage& im = gf->SavedImages[n];
            const GifImageDesc& d = im.ImageDesc;
            const ColorMapObject* map = d.ColorMap ? d.ColorMap : gf->SColorMap;
            if (!im.RasterBits || !map || d.Width <= 0 || d.Height <= 0) break;
            total += UINT64(W) * UINT64(H);
            if (total > kMaxTotalPixels) break;
            GraphicsControlBlock gcb = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
            DGifSavedExtensionToGCB(gf, n, &gcb);
            if (gcb.DisposalMode == DISPOSE_PREVIOUS) saved = canvas;
            for (int y = 0; y < d.Height; y++) {
                int cy = d.Top + y;
                if (cy < 0 || cy >= H) continue;
                const GifByteType* row = im.RasterBits + size_t(y) * d.Width;
                for (int x = 0; x < d.Width; x++) {
                    int cx = d.Left + x, c = row[x];
                    if (cx < 0 || cx >= W || c == gcb.TransparentColor || c >= map->ColorCount) continue;
                    BYTE* p = &canvas[cy * stride + size_t(cx) * 4];
                    p[0] = map->Colors[c].Blue;
                    p[1] = map->Colors[c].Green;
                    p[2] = map->Colors[c].Red;
                    p[3] = 255;
                }
            }
            pic->m_frames.push_back({canvas, gcb.DelayTime});
            // What the next frame starts from.
            if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
                for (int y = d.Top < 0 ? 0 : d.Top; y < d.Top + d.Height && y < H; y++) {
                    int x0 = d.Left < 0 ? 0 : d.Left, x1 = d.Left + d.Width < W ? d.Left + d.Width : W;
                    if (x1 > x0) memset(&canvas[y * stride + size_t(x0) * 4], 0, size_t(x1 - x0) * 4);
                }
            } else if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
                canvas.swap(saved);
            }
        }
        if (pic->m_frames.empty()) pic.reset();
    }
    DGifCloseFile(gf, &err);
    return pic;
}

std::shared_ptr<WbPicture> WbPicture::Load(LPCWSTR path)
{
    std::vector<BYTE> data;
    if (!ReadFile(path, data)) return NULL;
    if (data.size() >= 6 && !memcmp(data.data(), "GIF8", 4)) return FromGif(data.data(), data.size());
    CxImage img;
    if (!img.Decode(data.data(), (DWORD)data.size(), 0) || !img.IsValid()) return NULL;
    const int W = (int)img.GetWidth(), H = (int)img.GetHeight();
    if (W <= 0 || H <= 0 || UINT64(W) * UINT64(H) > kMaxCanvasPixels) return NULL;
    auto pic = std::make_shared<WbPicture>();
    pic->m_width = W;
    pic->m_height = H;
    std::vector<BYTE> bits(size_t(W) * H * 4);
    for (int y = 0; y < H; y++) {
        BYTE* p = &bits[size_t(y) * W * 4];
        for (int x = 0; x < W; x++, p += 4) {
            RGBQUAD c = img.GetPixelColor(x, H - 1 - y, false);
            p[0] = c.rgbBlue;
            p[1] = c.rgbGreen;
            p[2] = c.rgbRed;
            p[3] = 255;
        }
    }
    pic->m_frames.push_back({std::move(bits), 0});
    return pic;
}

void WbPicture::Compose(int i, COLORREF background, std::vector<BYTE>& out) const
{
    size_t count = size_t(m_width) * m_height;
    out.resize(count * 4);
    CefComposeOver(Frame(i), count, background, out.data());
}

HGLOBAL WbPicture::MakeDib(int i, COLORREF background) const
{
    std::vector<BYTE> px;
    Compose(i, background, px);
    const size_t stride = (size_t(m_width) * 3 + 3) & ~size_t(3);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + stride * m_height);
    BYTE* p = h ? (BYTE*)GlobalLock(h) : NULL;
    if (!p) {
        if (h) GlobalFree(h);
        return NULL;
    }
    BITMAPINFOHEADER* bih = (BITMAPINFOHEADER*)p;
    memset(bih, 0, sizeof(*bih));
    bih->biSize = sizeof(*bih);
    bih->biWidth = m_width;
    bih->biHeight = m_height;
    bih->biPlanes = 1;
    bih->biBitCount = 24;
    bih->biCompression = BI_RGB;
    bih->biSizeImage = (DWORD)(stride * m_height);
    BYTE* rows = p + sizeof(*bih);
    for (int y = 0; y < m_height; y++) {
        const BYTE* s = &px[size_t(m_height - 1 - y) * m_width * 4];
        BYTE* d = rows + size_t(y) * stride;
        memset(d, 0, stride);
        for (int x = 0; x < m_width; x++, s += 4, d += 3) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
    GlobalUnlock(h);
    return h;
}
