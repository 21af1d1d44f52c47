// PNG codec through libpng. Every colour type is read as 24-bit BGR; transparent
// pixels are put over white and their alpha kept in the alpha plane. libpng's errors longjmp back into the *Run functions,
// which own nothing: their callers hold and free all memory.
#include "ximacodec.h"
#include "ximamemory.h"
// libpng is a native library: its headers must not see _WIN32, or they declare the
// functions and callbacks with the Windows calling convention.
#include "native_begin.h"
#include <png.h>
#include "native_end.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

struct PngReadCtx {
    const BYTE* data;
    size_t size;
    size_t pos;
    BYTE* rgba;         // 4-channel rows when the image has alpha
    png_bytep* rows;
    char err[CXIMAGE_ERROR_LEN];
};

struct PngWriteCtx {
    XMemBuf* out;
    png_bytep* rows;
    char err[CXIMAGE_ERROR_LEN];
};

void OnPngError(png_structp png, png_const_charp msg)
{
    char* err = (char*)png_get_error_ptr(png);
    if (err && !err[0]) snprintf(err, CXIMAGE_ERROR_LEN, "PNG: %s", msg ? msg : "error");
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void OnPngRead(png_structp png, png_bytep out, png_size_t n)
{
    PngReadCtx* c = (PngReadCtx*)png_get_io_ptr(png);
    if (n > c->size - c->pos) png_error(png, "truncated data");
    memcpy(out, c->data + c->pos, n);
    c->pos += n;
}

void OnPngWrite(png_structp png, png_bytep data, png_size_t n)
{
    PngWriteCtx* c = (PngWriteCtx*)png_get_io_ptr(png);
    if (!c->out->Append(data, n)) png_error(png, "out of memory");
}

void OnPngFlush(png_structp) {}

// A failed allocation: the image's memory fault with what the picture needs, and libpng's error.
void NoMemory(png_structp png, CxImage& img, uint64_t need)
{
    img.SetNoMemory(need);
    png_error(png, "out of memory");
}

BYTE OverWhite(BYTE v, BYTE a) { return (BYTE)((v * a + 255 * (255 - a) + 127) / 255); }

uint32_t Rd32(const BYTE* p) { return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3]; }

// Deflate gives at most 1032 bytes for a byte of its data (a match of 258 bytes in two bits).
const uint64_t kMostInflated = 1032;

// The chunks from the signature to the end chunk, each within the data, as the decoder reads
// them, and image data enough for a w x h picture of bpp bits a pixel; false when the file is
// cut or its image data could not give that many bytes.
bool PngDataWhole(const BYTE* p, size_t n, uint64_t w, uint64_t h, unsigned bpp)
{
    uint64_t idat = 0;
    for (size_t pos = 8;;) {
        if (n - pos < 12) return false;
        const uint32_t len = Rd32(p + pos);
        if (len > 0x7FFFFFFFu || n - pos - 12 < len) return false;
        const BYTE* type = p + pos + 4;
        pos += 12 + (size_t)len;
        if (memcmp(type, "IDAT", 4) == 0) idat += len;
        if (memcmp(type, "IEND", 4) == 0) break;
    }
    // Every row, however filtered or interlaced, holds at least its pixels' bits.
    const uint64_t rowBytes = w * bpp / 8, most = idat * kMostInflated;
    return rowBytes == 0 || h <= most / rowBytes;
}

bool PngReadRun(png_structp png, png_infop info, CxImage& img, PngReadCtx* c)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, c, OnPngRead);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    int depth = png_get_bit_depth(png, info), ctype = png_get_color_type(png, info);
    const unsigned samples = png_get_channels(png, info);
    // Before anything of the picture's size is made: a file too short for what its header says
    // is refused here, however large a picture it announces.
    if (!PngDataWhole(c->data, c->size, w, h, samples * depth)) {
        snprintf(c->err, sizeof(c->err), "PNG: data ends before the %ux%u picture is whole", (unsigned)w,
                 (unsigned)h);
        return false;
    }
    // Read with alpha when it has an alpha channel or a transparent colour.
    const bool alpha = (ctype & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    // The picture, and with alpha the four-channel rows and the alpha plane.
    const uint64_t need = (((uint64_t)w * 3 + 3) & ~(uint64_t)3) * h + (uint64_t)sizeof(png_bytep) * h +
                          (alpha ? (uint64_t)w * 5 * h : 0);
    if (img.GetInfoOnly()) {
        img.SetInfoSize(w, h);
        img.SetInfoNeed(need);
        return true;
    }
    if (!CxImage::IsSizeAllowed(w, h)) {
        snprintf(c->err, sizeof(c->err), "PNG image too large (%ux%u)", (unsigned)w, (unsigned)h);
        return false;
    }
    if (ctype == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (ctype == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (ctype == PNG_COLOR_TYPE_GRAY || ctype == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    int channels = png_get_channels(png, info);
    if (channels != (alpha ? 4 : 3)) png_error(png, "unexpected channel count");
    if (!img.CheckMemory(need)) {
        snprintf(c->err, sizeof(c->err), "%s", img.GetLastError());
        return false;
    }
    if (!img.Create(w, h, 24, CXIMAGE_FORMAT_PNG)) {
        snprintf(c->err, sizeof(c->err), "%s", img.GetLastError());
        return false;
    }
    c->rows = (png_bytep*)CxMalloc(sizeof(png_bytep) * h);
    if (!c->rows) NoMemory(png, img, need);
    if (channels == 4) {
        c->rgba = (BYTE*)CxMalloc((size_t)w * 4 * h);
        if (!c->rgba) NoMemory(png, img, need);
        for (png_uint_32 y = 0; y < h; y++) c->rows[y] = c->rgba + (size_t)y * w * 4;
    } else {
        for (png_uint_32 y = 0; y < h; y++) c->rows[y] = img.GetBits(h - 1 - y);
    }
    png_read_image(png, c->rows);
    png_read_end(png, NULL);
    if (channels == 4) {
        bool opaque = true;
        for (png_uint_32 y = 0; y < h; y++) {
            const BYTE* in = c->rows[y];
            BYTE* out = img.GetBits(h - 1 - y);
            for (png_uint_32 x = 0; x < w; x++, in += 4, out += 3) {
                out[0] = OverWhite(in[0], in[3]);
                out[1] = OverWhite(in[1], in[3]);
                out[2] = OverWhite(in[2], in[3]);
                opaque = opaque && in[3] == 255;
            }
        }
        // An alpha channel that hides nothing is not kept.
        if (!opaque) {
            if (!img.AlphaCreate()) png_error(png, "out of memory");  // the fault is the image's
            for (png_uint_32 y = 0; y < h; y++) {
                const BYTE* in = c->rows[y] + 3;
                BYTE* a = img.AlphaGetPointer(0, (long)(h - 1 - y));
                for (png_uint_32 x = 0; x < w; x++, in += 4) a[x] = *in;
            }
        }
    }
    return true;
}

bool PngWriteRun(png_structp png, png_infop info, CxImage& img, PngWriteCtx* c)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_uint_32 w = img.GetWidth(), h = img.GetHeight();
    png_set_write_fn(png, c, OnPngWrite, OnPngFlush);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    c->rows = (png_bytep*)malloc(sizeof(png_bytep) * h);
    if (!c->rows) png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < h; y++) c->rows[y] = img.GetBits(h - 1 - y);
    png_write_image(png, c->rows);
    png_write_end(png, info);
    return true;
}

}  // namespace

bool DecodePng(CxImage& img, const BYTE* data, DWORD size)
{
    if (size < 8 || png_sig_cmp((png_const_bytep)data, 0, 8) != 0) {
        img.SetError("not a PNG file");
        return false;
    }
    PngReadCtx c;
    memset(&c, 0, sizeof(c));
    c.data = data;
    c.size = size;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, c.err, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : NULL;
    if (!png || !info) img.SetNoMemory(0);
    bool ok = png && info && PngReadRun(png, info, img, &c);
    if (png) png_destroy_read_struct(&png, info ? &info : NULL, NULL);
    CxFree(c.rgba);
    CxFree(c.rows);
    if (!ok) img.SetError("%s", c.err[0] ? c.err : "PNG: out of memory");
    return ok;
}

bool EncodePng(CxImage& img, XMemBuf& out)
{
    PngWriteCtx c;
    memset(&c, 0, sizeof(c));
    c.out = &out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, c.err, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : NULL;
    bool ok = png && info && PngWriteRun(png, info, img, &c);
    if (png) png_destroy_write_struct(&png, info ? &info : NULL);
    free(c.rows);
    if (!ok) img.SetError("%s", c.err[0] ? c.err : "PNG: out of memory");
    return ok;
}
