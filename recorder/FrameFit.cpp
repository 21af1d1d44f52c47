#include "FrameFit.h"

FitPlacement FitInto(int srcWidth, int srcHeight, int width, int height)
{
    FitPlacement p = {srcWidth, srcHeight, 0, 0};
    if (srcWidth <= 0 || srcHeight <= 0 || width <= 0 || height <= 0) return p;
    const float rx = (float)srcWidth / width, ry = (float)srcHeight / height;
    if (rx < 1 && ry < 1) {
        p.xOffset = (srcWidth - width) / 2;
        p.yOffset = (srcHeight - height) / 2;
    } else if (rx > ry) {
        p.width = width;
        p.height = (int)(srcHeight / rx);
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
    HDC hScreen = ::GetDC(NULL);
    if (!hScreen) return NULL;
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBmp = hMem ? ::CreateCompatibleBitmap(hScreen, width, height) : NULL;
    ::ReleaseDC(NULL, hScreen);
    CxImage* canvas = NULL;
    if (hBmp) {
        HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
        RECT rc = {0, 0, width, height};
        HBRUSH hBlack = ::CreateSolidBrush(RGB(0, 0, 0));
        ::FillRect(hMem, &rc, hBlack);
        ::DeleteObject(hBlack);
        ::SelectObject(hMem, hOld);
        canvas = new CxImage;
        if (!canvas->CreateFromHBITMAP(hBmp)) {
            delete canvas;
            canvas = NULL;
        }
        ::DeleteObject(hBmp);
    }
    if (hMem) ::DeleteDC(hMem);
    return canvas;
}

BOOL FitOnCanvas(CxImage& canvas, const CxImage& src)
{
    if (!canvas.IsValid() || !src.IsValid()) return FALSE;
    const FitPlacement p = FitInto((int)src.GetWidth(), (int)src.GetHeight(), (int)canvas.GetWidth(),
                                   (int)canvas.GetHeight());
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
