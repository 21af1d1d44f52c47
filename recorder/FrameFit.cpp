/*
 * Fits a picture into a width x height area, keeping its aspect ratio, and centres it on a black
 * 24-bit canvas. FitInto works out the fitted size and offsets, and FitOnCanvas resamples only
 * when that size differs from the source before mixing it in. FitAndCentreReleasing swaps the
 * caller's picture for its fitted copy, and FittedCopyBytes reports the memory that copy takes.
 */
#include "FrameFit.h"
#include <new>

FitPlacement FitInto(int srcWidth, int srcHeight, int width, int height)
{
    FitPlacement p = {srcWidth, srcHeight, 0, 0};
    // A side of zero or less leaves the source size with zero offsets.
    if (srcWidth <= 0 || srcHeight <= 0 || width <= 0 || height <= 0) return p;
    const float rx = (float)srcWidth / width, ry = (float)srcHeight / height;
    // A source smaller on both sides keeps its size and is never enlarged; 100x50 in 200x100 gives
    // offsets -50 and -25.
    if (rx < 1 && ry < 1) {
        p.xOffset = (srcWidth - width) / 2;
        p.yOffset = (srcHeight - height) / 2;
    } else if (rx > ry) {
        p.width = width;
        p.height = (int)(srcHeight / rx);
        // A very thin source still keeps at least one pixel.
        if (p.height < 1) p.height = 1;
        p.yOffset = (p.height - height) / 2;
    } else {
        p.height = height;
        p.width = (int)(srcWidth / ry);
        if (p.width < 1) p.width = 1;
        p.xOffset = (p.width - width) / 2;
    }
    return p;
}

CxImage* CreateBlackCanvas(int width, int height)
{
    if (width <= 0 || height <= 0 || !CxImage::IsSizeAllowed((DWORD)width, (DWORD)height)) return NULL;
    // The kit's pixels start at zero: black, with no screen bitmap made beside them.
    CxImage* canvas = new (std::nothrow) CxImage;
    if (canvas && !canvas->Create((DWORD)width, (DWORD)height, 24)) {
        delete canvas;
        canvas = NULL;
    }
    return canvas;
}

BOOL FitOnCanvas(CxImage& canvas, const CxImage& src)
{
    if (!canvas.IsValid() || !src.IsValid()) return FALSE;
    const FitPlacement p = FitInto((int)src.GetWidth(), (int)src.GetHeight(), (int)canvas.GetWidth(),
                                   (int)canvas.GetHeight());
    // At its own size the source is mixed in directly, with no resampled copy.
    if (p.width == (int)src.GetWidth() && p.height == (int)src.GetHeight())
        return canvas.Mix(src, CxImage::OpDstCopy, p.xOffset, p.yOffset, false) ? TRUE : FALSE;
    CxImage fitted;
    CxImage& from = const_cast<CxImage&>(src);  // the result goes to `fitted`; src stays as it is
    if (!from.Resample2(p.width, p.height, CxImage::IM_BICUBIC2, CxImage::OM_REPEAT, &fitted) || !fitted.IsValid())
        return FALSE;
    return canvas.Mix(fitted, CxImage::OpDstCopy, p.xOffset, p.yOffset, false) ? TRUE : FALSE;
}

CxImage* FitAndCentre(const CxImage& src, int width, int height)
{
    CxImage* canvas = CreateBlackCanvas(width, height);
    if (canvas && !FitOnCanvas(*canvas, src)) {
        delete canvas;
        canvas = NULL;
    }
    return canvas;
}

CxImage* FitAndCentreReleasing(CxImage*& pPicture, int width, int height)
{
    if (!pPicture || !pPicture->IsValid()) return NULL;
    const FitPlacement p = FitInto((int)pPicture->GetWidth(), (int)pPicture->GetHeight(), width, height);
    // The fitted copy replaces the caller's picture, which is deleted. On failure the picture
    // stays as it was and NULL is returned.
    if (p.width != (int)pPicture->GetWidth() || p.height != (int)pPicture->GetHeight()) {
        CxImage* fitted = new (std::nothrow) CxImage;
        if (!fitted || !pPicture->Resample2(p.width, p.height, CxImage::IM_BICUBIC2, CxImage::OM_REPEAT, fitted) ||
            !fitted->IsValid()) {
            delete fitted;
            return NULL;
        }
        delete pPicture;
        pPicture = fitted;
    }
    // At its fitted size it is placed as it is, where the fit puts it.
    return FitAndCentre(*pPicture, width, height);
}

uint64_t FittedCopyBytes(int srcWidth, int srcHeight, int width, int height)
{
    const FitPlacement p = FitInto(srcWidth, srcHeight, width, height);
    // Zero when no resampled copy is made, which includes sizes of zero or less.
    if (p.width == srcWidth && p.height == srcHeight) return 0;
    return CxImage::BlockBytes((DWORD)p.width, (DWORD)p.height, 24);
}
