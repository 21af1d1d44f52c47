// Format ids and limits of the imaging kit.
#pragma once
#include <windows.h>
#include <stdint.h>

enum ENUM_CXIMAGE_FORMATS {
    CXIMAGE_FORMAT_UNKNOWN = 0,
    CXIMAGE_FORMAT_BMP = 1,
    CXIMAGE_FORMAT_GIF = 2,
    CXIMAGE_FORMAT_JPG = 3,
    CXIMAGE_FORMAT_PNG = 4,
    CMAX_IMAGE_FORMATS = 5  // first id without a codec
};

// Largest width or height an image may have.
const DWORD CXIMAGE_MAX_DIMENSION = 32767;
// Largest number of pixels (width * height) an image may have.
const DWORD CXIMAGE_MAX_PIXELS = 1u << 28;
// Most memory the frames of one all-frames GIF load may take together.
const uint64_t CXIMAGE_MAX_FRAMES_BYTES = 1ull << 30;
// Largest file Load reads into memory.
const DWORD CXIMAGE_MAX_FILE_SIZE = 1u << 30;
// Quality a JPEG is written with unless SetJpegQuality says otherwise.
const BYTE CXIMAGE_DEFAULT_JPEG_QUALITY = 90;
// Bits of the flag word SetFlags keeps when asked to lock them.
const DWORD CXIMAGE_RESERVED_FLAGS = 0xFFFF0000u;
// Size of the last-error text, terminator included.
const int CXIMAGE_ERROR_LEN = 256;
