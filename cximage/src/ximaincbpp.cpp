// Widening an image to 24 or 32 bits per pixel.
#include "ximage.h"

// Copies each pixel through GetPixelColor, so palette images come out as their colours; 32-bit
// pixels get an opaque fourth byte.
bool CxImage::IncreaseBpp(DWORD nbit)
{
    if (nbit != 24 && nbit != 32) {
        SetError("unsupported bit depth %u", (unsigned)nbit);
        return false;
    }
    if (!IsValid()) {
        SetError("no image to convert");
        return false;
    }
    // An image already this wide or wider is left unchanged, never narrowed.
    if (GetBpp() >= nbit) return true;
    CxImage wide;
    if (!wide.Create(GetWidth(), GetHeight(), nbit, info.dwType)) {
        SetError("%s", wide.GetLastError());
        return false;
    }
    for (DWORD y = 0; y < GetHeight(); y++) {
        BYTE* out = wide.GetBits(y);
        for (DWORD x = 0; x < GetWidth(); x++, out += nbit / 8) {
            RGBQUAD c = GetPixelColor((long)x, (long)y, false);
            out[0] = c.rgbBlue;
            out[1] = c.rgbGreen;
            out[2] = c.rgbRed;
            if (nbit == 32) out[3] = 255;
        }
    }
    // The pixels change; settings and the alpha plane (same size) stay.
    const CXIMAGEINFO keep = info;
    // The alpha plane is held aside across Transfer and put back, so the image ends with its own
    // alpha plane.
    BYTE* alpha = pAlpha;
    pAlpha = NULL;
    Transfer(wide);
    pAlpha = alpha;
    // Only the new stride and pixel buffer come from wide; every other info field returns to its
    // saved value.
    const DWORD eff = info.dwEffWidth;
    BYTE* bits = info.pImage;
    info = keep;
    info.dwEffWidth = eff;
    info.pImage = bits;
    return true;
}
