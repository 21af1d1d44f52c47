// A picture file judged before it is read as a still, alike on every road that reads one (the
// still import, the editor's insert, the image watermark), in one order: its data whole for the
// picture its header states (else incomplete), a size a frame can have (else too large), then the
// memory that reading it and what the road makes of it take (else not enough memory). Nothing of
// the picture's size is made before it is judged.
#pragma once
#include <afxwin.h>
#include <stdint.h>

class CxImage;

struct StillVerdict {
    int fault;          // CXLOAD_OK while it may be read; else why it is refused (CXLOAD_*)
    BOOL bTooLarge;     // refused for its size (fault CXLOAD_OK)
    DWORD width, height;  // as its header states them
    uint64_t decodeBytes;  // the picture and the decoder's buffers
    uint64_t fileBytes;    // the file, which is read whole while it is decoded
    uint64_t need;         // of a refusal for memory: all that was counted
};

// The header and the layout of the file's data, read by an info-only load into probe (which keeps
// its type, size and GIF frame count for the caller). FALSE when it is refused for its data or
// its size; v says why.
BOOL ProbeStill(LPCWSTR pszPath, CxImage& probe, StillVerdict& v);
// TRUE when reading the probed file and nAlongside bytes more that live beside the picture once it
// is read fit the memory budget; otherwise v records the refusal.
BOOL StillFitsMemory(StillVerdict& v, uint64_t nAlongside);
// Tells the user why a file was refused, with the imports' messages.
void ShowStillVerdict(const StillVerdict& v);
