// Reading a GIF held in memory through giflib (include <gif_lib.h> before this header).
#pragma once
#include <string.h>

struct CxGifMemory {
    const unsigned char* data;
    size_t size;
    size_t pos;
};

inline int CxGifMemoryRead(GifFileType* gf, GifByteType* buf, int n)
{
    CxGifMemory* in = (CxGifMemory*)gf->UserData;
    if (n <= 0 || in->pos >= in->size) return 0;
    size_t k = in->size - in->pos;
    if ((size_t)n < k) k = (size_t)n;
    memcpy(buf, in->data + in->pos, k);
    in->pos += k;
    return (int)k;
}

// giflib's reader over *src, which must outlive it; NULL with *err set when the header is bad.
inline GifFileType* CxOpenGifMemory(CxGifMemory* src, int* err)
{
    return DGifOpen(src, CxGifMemoryRead, err);
}
