// The image watermark's picture, read by its content whatever its file name says, fitted to its
// width and laid over a frame: one rule for the watermark dialog, the compositor and the choice
// of the output road.
#pragma once
#include <windows.h>

class CxImage;
struct StillVerdict;

// The picture, or NULL when the file is missing, unreadable, no image the kit reads, empty, or
// refused as an import refuses a still (incomplete, larger than a frame can be, too large for
// memory), judged before it is decoded; then pVerdict says why.
CxImage* LoadWatermarkImage(LPCWSTR pszPath, StillVerdict* pVerdict = NULL);
// TRUE when LoadWatermarkImage would give a picture.
BOOL IsWatermarkImageReadable(LPCWSTR pszPath);
// A new 24-bit copy of the picture nWidth pixels wide and in proportion (the height truncated),
// each pixel the nearest of the picture's, its alpha plane and transparent colour kept; NULL when
// no such size can be made. The picture itself is not changed.
CxImage* FitWatermarkImage(CxImage& picture, int nWidth);
// Lays a fitted watermark over the frame (rows bottom-up, as the kit keeps them) flush in corner
// nCorner (1 bottom left, 2 top right, 3 bottom right, anything else top left): its transparent
// colour leaves the frame's pixels, its alpha blends it over them, the rest replaces them.
bool MixWatermark(CxImage* pFrame, const CxImage& logo, int nCorner);
