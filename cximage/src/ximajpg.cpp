// JPEG codec through libjpeg. Errors longjmp back into the *Run functions, which own
// nothing: their callers destroy the codec state. Data ending early or corrupt is an error.
#include "ximacodec.h"
#include "ximamemory.h"
#include <new>
#include <setjmp.h>
#include <stdio.h>
#include <string.h>
// windows.h has its own `boolean`; libjpeg's is an int.
#define boolean jpeg_boolean
#include <jpeglib.h>
#include <jerror.h>

namespace {

struct JpegErr {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char msg[JMSG_LENGTH_MAX];
    uint64_t need;  // what the picture needs, once known
};

void OnJpegError(j_common_ptr cinfo)
{
    JpegErr* e = (JpegErr*)cinfo->err;
    (*cinfo->err->format_message)(cinfo, e->msg);
    longjmp(e->jump, 1);
}

void OnJpegMessage(j_common_ptr) {}

// A warning that the data is cut or corrupt ends the decode as an error: libjpeg would go on and
// fill the rest of the picture with grey. Other warnings (an unknown JFIF revision, stray bytes
// between markers) leave the picture whole.
void OnJpegEmit(j_common_ptr cinfo, int level)
{
    if (level >= 0) return;
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC: OnJpegError(cinfo); break;
    default: cinfo->err->num_warnings++;
    }
}

void InitJpegErr(JpegErr& e)
{
    memset(&e, 0, sizeof(e));
    jpeg_std_error(&e.pub);
    e.pub.error_exit = OnJpegError;
    e.pub.emit_message = OnJpegEmit;
    e.pub.output_message = OnJpegMessage;
}

// Source: the whole buffer at once; a request for more means the data ended early.
void SrcInit(j_decompress_ptr) {}
jpeg_boolean SrcFill(j_decompress_ptr cinfo)
{
    ERREXIT(cinfo, JERR_INPUT_EOF);
    return FALSE;
}
void SrcSkip(j_decompress_ptr cinfo, long n)
{
    if (n <= 0) return;
    jpeg_source_mgr* s = cinfo->src;
    if ((size_t)n > s->bytes_in_buffer) ERREXIT(cinfo, JERR_INPUT_EOF);
    s->next_input_byte += n;
    s->bytes_in_buffer -= (size_t)n;
}
void SrcTerm(j_decompress_ptr) {}

// Destination: a small block flushed into the growing memory buffer.
struct JpegDest {
    jpeg_destination_mgr pub;
    XMemBuf* out;
    JOCTET block[16384];
};

void DestInit(j_compress_ptr cinfo)
{
    JpegDest* d = (JpegDest*)cinfo->dest;
    d->pub.next_output_byte = d->block;
    d->pub.free_in_buffer = sizeof(d->block);
}
jpeg_boolean DestEmpty(j_compress_ptr cinfo)
{
    JpegDest* d = (JpegDest*)cinfo->dest;
    if (!d->out->Append(d->block, sizeof(d->block))) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    d->pub.next_output_byte = d->block;
    d->pub.free_in_buffer = sizeof(d->block);
    return TRUE;
}
void DestTerm(j_compress_ptr cinfo)
{
    JpegDest* d = (JpegDest*)cinfo->dest;
    if (!d->out->Append(d->block, sizeof(d->block) - d->pub.free_in_buffer)) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
}

BYTE Ink(int v, int k, bool inverted)
{
    if (!inverted) {
        v = 255 - v;
        k = 255 - k;
    }
    return (BYTE)((v * k + 127) / 255);
}

DWORD Rd16(const BYTE* p) { return ((DWORD)p[0] << 8) | p[1]; }

// The markers of JPEG data walked from its start to its end marker, as libjpeg meets them: false
// when a segment runs past the end, the end marker is missing, or a scan's coded data is shorter
// than any coding of its blocks can be. A Huffman code takes at least one bit, so a sequential
// block takes two (its DC difference and its end of block) and a progressive DC scan one bit a
// block; arithmetic coding and progressive AC scans can code a block in less than a bit and are
// not counted.
bool JpegDataWhole(const BYTE* p, DWORD n)
{
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
    struct Component {
        int id, h, v;
    } comps[4];
    int ncomps = 0, hmax = 1, vmax = 1;
    DWORD width = 0, height = 0;
    int process = -1;  // 0 sequential Huffman, 1 progressive Huffman, 2 any other coding
    DWORD i = 2;
    for (;;) {
        // Stray bytes before a marker are passed over, as libjpeg does (with a warning).
        while (i < n && p[i] != 0xFF) i++;
        while (i < n && p[i] == 0xFF) i++;
        if (i >= n) return false;
        const BYTE m = p[i++];
        if (m == 0xD9) return true;
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length
        if (n - i < 2) return false;
        const DWORD len = Rd16(p + i);
        if (len < 2 || n - i < len) return false;
        const BYTE* s = p + i + 2;
        const DWORD sl = len - 2;
        i += len;
        const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (sof && process < 0 && sl >= 6) {
            height = Rd16(s + 1);
            width = Rd16(s + 3);
            ncomps = s[5] <= 4 && sl >= 6 + 3u * s[5] ? s[5] : 0;
            for (int c = 0; c < ncomps; c++) {
                comps[c] = Component{s[6 + 3 * c], s[7 + 3 * c] >> 4, s[7 + 3 * c] & 15};
                if (comps[c].h > hmax) hmax = comps[c].h;
                if (comps[c].v > vmax) vmax = comps[c].v;
            }
            process = (m == 0xC0 || m == 0xC1) ? 0 : m == 0xC2 ? 1 : 2;
        }
        if (m != 0xDA) continue;
        // A scan: the least its coded data can take, from the blocks of its components.
        uint64_t bits = 0;
        const DWORD ns = sl >= 1 ? s[0] : 0;
        const bool dc = sl >= 1 + 2 * ns + 3 && s[1 + 2 * ns] == 0;  // spectral selection from 0
        const int perBlock = process == 0 ? 2 : process == 1 && dc ? 1 : 0;
        for (DWORD k = 0; perBlock && k < ns && 2 + 2 * k < sl; k++) {
            for (int c = 0; c < ncomps; c++) {
                if (comps[c].id != s[1 + 2 * k] || !comps[c].h || !comps[c].v) continue;
                const uint64_t cw = ((uint64_t)width * comps[c].h + hmax - 1) / hmax;
                const uint64_t ch = ((uint64_t)height * comps[c].v + vmax - 1) / vmax;
                bits += perBlock * ((cw + 7) / 8) * ((ch + 7) / 8);
                break;
            }
        }
        // Its coded data runs to the next marker that is not a restart (0xFF 0x00 is a data byte).
        const DWORD start = i;
        for (;;) {
            while (i < n && p[i] != 0xFF) i++;
            DWORD j = i;
            while (j < n && p[j] == 0xFF) j++;
            if (j >= n) return false;
            if (p[j] != 0 && (p[j] < 0xD0 || p[j] > 0xD7)) break;
            i = j + 1;
        }
        if ((uint64_t)(i - start) * 8 < bits) return false;
    }
}

bool JpegReadRun(jpeg_decompress_struct* cinfo, JpegErr* err, jpeg_source_mgr* src, const BYTE* data, DWORD size,
                 CxImage& img)
{
    if (setjmp(err->jump)) return false;
    jpeg_create_decompress(cinfo);
    cinfo->src = src;
    jpeg_read_header(cinfo, TRUE);
    // Before anything of the picture's size is made: a file too short for what its header says
    // is refused here, however large a picture it announces.
    if (!JpegDataWhole(data, size)) {
        snprintf(err->msg, sizeof(err->msg), "data ends before the %ux%u picture is whole",
                 (unsigned)cinfo->image_width, (unsigned)cinfo->image_height);
        return false;
    }
    bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    // The picture, and for a progressive file libjpeg's coefficients of the whole image, which it
    // holds until the last scan.
    uint64_t need = (((uint64_t)cinfo->image_width * 3 + 3) & ~(uint64_t)3) * cinfo->image_height;
    if (cmyk) need += (uint64_t)cinfo->image_width * 4;
    if (jpeg_has_multiple_scans(cinfo) || cinfo->buffered_image)
        for (int c = 0; c < cinfo->num_components; c++)
            need += (uint64_t)cinfo->comp_info[c].width_in_blocks * cinfo->comp_info[c].height_in_blocks *
                    DCTSIZE2 * sizeof(JCOEF);
    if (img.GetInfoOnly()) {
        img.SetInfoSize(cinfo->image_width, cinfo->image_height);
        img.SetInfoNeed(need);
        return true;
    }
    if (!CxImage::IsSizeAllowed(cinfo->image_width, cinfo->image_height)) {
        snprintf(err->msg, sizeof(err->msg), "image too large (%ux%u)", (unsigned)cinfo->image_width,
                 (unsigned)cinfo->image_height);
        return false;
    }
    if (!img.CheckMemory(need)) {
        lstrcpynA(err->msg, img.GetLastError(), (int)sizeof(err->msg));
        return false;
    }
    err->need = need;
    // And no more than that: libjpeg fails rather than take what it was not counted for.
    cinfo->mem->max_memory_to_use = (long)(need + (64u << 20));
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(cinfo);
    DWORD w = cinfo->output_width, h = cinfo->output_height;
    if (!img.Create(w, h, 24, CXIMAGE_FORMAT_JPG)) {
        lstrcpynA(err->msg, img.GetLastError(), (int)sizeof(err->msg));
        return false;
    }
    JSAMPARRAY cmykrow = NULL;
    if (cmyk) cmykrow = (*cinfo->mem->alloc_sarray)((j_common_ptr)cinfo, JPOOL_IMAGE, w * 4, 1);
    while (cinfo->output_scanline < h) {
        DWORD y = cinfo->output_scanline;
        JSAMPROW row = cmyk ? cmykrow[0] : img.GetBits(h - 1 - y);
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) ERREXIT(cinfo, JERR_INPUT_EOF);
        if (cmyk) {
            BYTE* out = img.GetBits(h - 1 - y);
            const bool inv = cinfo->saw_Adobe_marker;
            for (DWORD x = 0; x < w; x++, out += 3) {
                const JSAMPLE* p = row + x * 4;
                out[0] = Ink(p[2], p[3], inv);
                out[1] = Ink(p[1], p[3], inv);
                out[2] = Ink(p[0], p[3], inv);
            }
        }
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

bool JpegWriteRun(jpeg_compress_struct* cinfo, JpegErr* err, JpegDest* dest, CxImage& img)
{
    if (setjmp(err->jump)) return false;
    jpeg_create_compress(cinfo);
    cinfo->dest = &dest->pub;
    cinfo->image_width = img.GetWidth();
    cinfo->image_height = img.GetHeight();
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, img.GetJpegQuality(), TRUE);
    jpeg_start_compress(cinfo, TRUE);
    const DWORD h = img.GetHeight();
    while (cinfo->next_scanline < h) {
        JSAMPROW row = img.GetBits(h - 1 - cinfo->next_scanline);
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

}  // namespace

bool DecodeJpg(CxImage& img, const BYTE* data, DWORD size)
{
    jpeg_decompress_struct cinfo;
    JpegErr err;
    memset(&cinfo, 0, sizeof(cinfo));
    InitJpegErr(err);
    cinfo.err = &err.pub;
    jpeg_source_mgr src;
    memset(&src, 0, sizeof(src));
    src.next_input_byte = data;
    src.bytes_in_buffer = size;
    src.init_source = SrcInit;
    src.fill_input_buffer = SrcFill;
    src.skip_input_data = SrcSkip;
    src.resync_to_restart = jpeg_resync_to_restart;
    src.term_source = SrcTerm;
    bool ok = JpegReadRun(&cinfo, &err, &src, data, size, img);
    jpeg_destroy_decompress(&cinfo);
    // libjpeg's own allocations failed, or went past what it was allowed.
    if (!ok && img.GetLoadFault() != CXLOAD_NO_MEMORY &&
        (err.pub.msg_code == JERR_OUT_OF_MEMORY || err.pub.msg_code == JERR_NO_BACKING_STORE))
        img.SetNoMemory(err.need);
    if (!ok) img.SetError("JPEG: %s", err.msg[0] ? err.msg : "cannot decode");
    return ok;
}

bool EncodeJpg(CxImage& img, XMemBuf& out)
{
    jpeg_compress_struct cinfo;
    JpegErr err;
    memset(&cinfo, 0, sizeof(cinfo));
    InitJpegErr(err);
    cinfo.err = &err.pub;
    JpegDest* dest = new (std::nothrow) JpegDest;
    if (!dest) {
        img.SetError("out of memory");
        return false;
    }
    memset(dest, 0, sizeof(*dest));
    dest->out = &out;
    dest->pub.init_destination = DestInit;
    dest->pub.empty_output_buffer = DestEmpty;
    dest->pub.term_destination = DestTerm;
    bool ok = JpegWriteRun(&cinfo, &err, dest, img);
    jpeg_destroy_compress(&cinfo);
    delete dest;
    if (!ok) img.SetError("JPEG: %s", err.msg[0] ? err.msg : "cannot encode");
    return ok;
}
