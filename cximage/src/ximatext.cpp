// The kit's text record.
#include "ximage.h"
#include <string.h>

// With a null record nothing is done; otherwise every field is zeroed first, so those not set
// below stay 0, and the negative lfHeight asks GDI for a character height of 16 rather than a cell
// height.
void CxImage::InitTextInfo(CXTEXTINFO* txt)
{
    if (!txt) return;
    memset(txt, 0, sizeof(CXTEXTINFO));
    LOGFONTW& lf = txt->lfont;
    lf.lfHeight = -16;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    lstrcpynW(lf.lfFaceName, L"Arial", LF_FACESIZE);
    txt->fcolor = RGB(255, 255, 255);
    txt->bcolor = RGB(0, 0, 0);
    txt->align = DT_CENTER;
    txt->smooth = 1;
    txt->opaque = 1;
    txt->b_opacity = 0.0f;
    txt->b_outline = 0;
    txt->b_round = 0;
}
