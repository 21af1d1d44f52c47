// The image watermark's picture, read by its content whatever its file name says: one rule for
// the watermark dialog, the compositor and the choice of the output road.
#pragma once
#include <windows.h>

class CxImage;

// The picture, or NULL when the file is missing, unreadable, no image the kit reads, or empty.
CxImage* LoadWatermarkImage(LPCWSTR pszPath);
// TRUE when LoadWatermarkImage would give a picture.
BOOL IsWatermarkImageReadable(LPCWSTR pszPath);
