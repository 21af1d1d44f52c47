#include "WatermarkImage.h"
#include "ximage.h"
#include <new>

CxImage* LoadWatermarkImage(LPCWSTR pszPath)
{
    if (!pszPath || !*pszPath) return NULL;
    CxImage* img = new (std::nothrow) CxImage;
    if (!img) return NULL;
    // The format is found from the file's first bytes.
    if (!img->Load(pszPath, CXIMAGE_FORMAT_UNKNOWN) || !img->IsValid() || img->GetWidth() == 0 ||
        img->GetHeight() == 0) {
        delete img;
        return NULL;
    }
    return img;
}

BOOL IsWatermarkImageReadable(LPCWSTR pszPath)
{
    CxImage* img = LoadWatermarkImage(pszPath);
    const BOOL bReadable = img != NULL;
    delete img;
    return bReadable;
}
