// Encoding the frame store into an animated WebP.
#include "GifThread.h"

BOOL CGifThread::EncodeWebP(BOOL bLossless)
{
    (void)bLossless;
    return FALSE;  // no encoder yet
}
