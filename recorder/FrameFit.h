// Fitting a picture into a frame of a given size: scaled down with its aspect kept (never
// enlarged) and centred on black.
#pragma once
#include "ximage.h"

struct FitPlacement {
    int width;   // size the picture is resampled to (never below 1)
    int height;
    int xOffset;  // frame pixel (x, y) shows fitted pixel (x + xOffset, y + yOffset)
    int yOffset;
};

// Where a srcWidth x srcHeight picture lands in a width x height frame.
FitPlacement FitInto(int srcWidth, int srcHeight, int width, int height);
// A new black width x height image made from a screen-compatible bitmap; NULL when GDI or the
// kit cannot make one.
CxImage* CreateBlackCanvas(int width, int height);
// Draws src fitted and centred into canvas (its size is the frame size). FALSE when the
// resample or the copy fails; canvas may then be partly drawn.
BOOL FitOnCanvas(CxImage& canvas, const CxImage& src);
// A new width x height frame image with src fitted and centred on black; NULL on failure.
CxImage* FitAndCentre(const CxImage& src, int width, int height);
