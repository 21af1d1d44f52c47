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
// Why a Load or Decode failed (CxImage::GetLoadFault).
enum ENUM_CXIMAGE_LOAD_FAULTS {
    CXLOAD_OK = 0,
    CXLOAD_UNREADABLE = 1,  // the file cannot be opened or read (or is empty)
    CXLOAD_NOT_IMAGE = 2,   // its bytes are no format the kit knows
    CXLOAD_DAMAGED = 3,     // a known format, but cut or corrupt
    CXLOAD_NO_MEMORY = 4    // it would need more memory than the budget (GetMemoryNeeded)
};
// Allocations from this size on are checked against the memory budget by Create and Copy.
const uint64_t CXIMAGE_BUDGET_CHECK_BYTES = 16ull << 20;
// Largest file Load reads into memory.
const DWORD CXIMAGE_MAX_FILE_SIZE = 1u << 30;
// Quality a JPEG is written with unless SetJpegQuality says otherwise.
const BYTE CXIMAGE_DEFAULT_JPEG_QUALITY = 90;
// Bits of the flag word SetFlags keeps when asked to lock them.
const DWORD CXIMAGE_RESERVED_FLAGS = 0xFFFF0000u;
// Size of the last-error text, terminator included.
const int CXIMAGE_ERROR_LEN = 256;
