#include "WatermarkImage.h"
#include "LogoPreview.h"
#include "StillJudgement.h"
#include "ximage.h"
#include <new>

CxImage* LoadWatermarkImage(LPCWSTR pszPath, StillVerdict* pVerdict)
{
    StillVerdict v;
    CxImage* img = NULL;
    // Judged as an import judges a still before anything of its size is made; the fitted copy
    // that is made of it is small beside it.
    CxImage probe;
    if (ProbeStill(pszPath, probe, v) && StillFitsMemory(v, 0)) {
        img = new (std::nothrow) CxImage;
        if (!img) {
            v.fault = CXLOAD_NO_MEMORY;
        } else if (!img->Load(pszPath, CXIMAGE_FORMAT_UNKNOWN) || !img->IsValid() || img->GetWidth() == 0 ||
                   img->GetHeight() == 0) {
            // The format is found from the file's first bytes.
            v.fault = img->GetLoadFault() == CXLOAD_OK ? CXLOAD_DAMAGED : img->GetLoadFault();
            v.need = img->GetMemoryNeeded();
            delete img;
            img = NULL;
        }
    }
    if (pVerdict) *pVerdict = v;
    return img;
}

BOOL IsWatermarkImageReadable(LPCWSTR pszPath)
{
    CxImage* img = LoadWatermarkImage(pszPath);
    const BOOL bReadable = img != NULL;
    delete img;
    return bReadable;
}

CxImage* FitWatermarkImage(CxImage& picture, int nWidth)
{
    if (!picture.IsValid() || picture.GetWidth() == 0) return NULL;
    const double h = (double)picture.GetHeight() / (double)picture.GetWidth() * nWidth;
    if (nWidth < 1 || h < 1 || h > CXIMAGE_MAX_DIMENSION || !CxImage::IsSizeAllowed((DWORD)nWidth, (DWORD)h))
        return NULL;
    CxImage* logo = new (std::nothrow) CxImage;
    // Nearest pixels, then widened: the same pixels as widening first, from a smaller copy.
    if (!logo || !picture.Resample(nWidth, (long)h, 1, logo) || !logo->IncreaseBpp(24)) {
        delete logo;
        return NULL;
    }
    return logo;
}

bool MixWatermark(CxImage* pFrame, const CxImage& logo, int nCorner)
{
    if (!pFrame || !pFrame->IsValid() || !logo.IsValid()) return false;
    const int w = (int)pFrame->GetWidth(), h = (int)pFrame->GetHeight();
    const int lw = (int)logo.GetWidth(), lh = (int)logo.GetHeight();
    const CPoint at = LogoCornerOffset(nCorner, lw, lh, w, h);
    // The mix counts its y offset from the bottom row.
    return pFrame->Mix(logo, (CxImage::ImageOpType)9, -at.x, at.y + lh - h, false);
}
