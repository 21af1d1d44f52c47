// Combining one image into another at an offset, leaving out the source's transparent colour.
#include "ximage.h"
#include <string.h>

void CxImage::SetTransIndex(long idx) { info.nBkgndIndex = idx < 0 ? -1 : idx; }

void CxImage::SetTransColor(RGBQUAD rgb)
{
    rgb.rgbReserved = 0;
    info.nBkgndColor = rgb;
}
