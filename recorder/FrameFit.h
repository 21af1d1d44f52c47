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
// A new black width x height image; NULL when the kit cannot make one.
CxImage* CreateBlackCanvas(int width, int height);
// Draws src fitted and centred into canvas (its size is the frame size). FALSE when the
// resample or the copy fails; canvas may then be partly drawn.
BOOL FitOnCanvas(CxImage& canvas, const CxImage& src);
// A new width x height frame image with src fitted and centred on black; NULL on failure.
CxImage* FitAndCentre(const CxImage& src, int width, int height);
// As FitAndCentre, for a picture that is not needed afterwards: one that must be resampled is
// deleted as soon as its fitted copy is made (pPicture then points to that copy, which the caller
// deletes), so that no more than the picture and one copy of at most the frame's size are held
// at once.
CxImage* FitAndCentreReleasing(CxImage*& pPicture, int width, int height);
// Bytes of the fitted copy FitAndCentreReleasing makes of a srcWidth x srcHeight picture for a
// width x height frame; 0 when the picture is placed as it is.
uint64_t FittedCopyBytes(int srcWidth, int srcHeight, int width, int height);
