// The codecs behind Decode/Encode: each reads a memory buffer into a 24-bit image or
// writes a 24-bit image into a growing memory buffer. On failure they set the image's error.
#pragma once
#include "ximage.h"
#include <stddef.h>
#include <vector>

// Growing output buffer (malloc'd, so FreeMemory can release what is handed out).
struct XMemBuf {
    BYTE* data = NULL;
    size_t size = 0;
    size_t cap = 0;
    ~XMemBuf();
    bool Append(const void* p, size_t n);
    // Gives up ownership of the bytes.
    BYTE* Release();
};

DWORD DetectImageType(const BYTE* data, DWORD size);

// Median-cut palette of at most maxColors for a 24-bit image, and each pixel's index
// (rows from the top).
bool QuantizeImage(const CxImage& img, int maxColors, std::vector<RGBQUAD>& palette, std::vector<BYTE>& indices);

bool DecodeBmp(CxImage& img, const BYTE* data, DWORD size);
bool DecodePng(CxImage& img, const BYTE* data, DWORD size);
bool DecodeJpg(CxImage& img, const BYTE* data, DWORD size);
bool DecodeGif(CxImage& img, const BYTE* data, DWORD size);
// Every frame of a GIF into img as its settings ask (ximagifanim.cpp).
bool ReadGifFrames(const BYTE* data, DWORD size, CxImage& img);
// giflib's text for an error code.
const char* GifReason(int code);

// BMP writes any bit depth as it is, GIF 8 and 24 bits; the others take a 24-bit image.
bool EncodeBmp(CxImage& img, XMemBuf& out);
bool EncodePng(CxImage& img, XMemBuf& out);
bool EncodeJpg(CxImage& img, XMemBuf& out);
bool EncodeGif(CxImage& img, XMemBuf& out);
