// Helpers of the recording window that other windows use too.
#pragma once
#include <afxwin.h>

// Pointer just behind the last '.' of a file name, or to its terminating zero when there is none.
LPCWSTR GetFileExtension(LPCWSTR fileName);
// File size / 1024; 0 when the file cannot be opened.
float GetFileSizeKB(LPCWSTR path);
// 6, 7 or 8 from the system version (8 for anything newer), 0 for other major versions.
int GetWindowsVersion();
// TRUE when the system reports major version 10.
BOOL IsWindows10();
// Physical / logical screen width; 0 when the display mode cannot be read.
float GetDisplayScale();
// The capture rectangle the capture thread gets for a capture area: unchanged when the scale
// is (within 0.00001 of) 1 or not usable, else scaled and pulled one pixel inwards.
CRect ScaleCaptureRect(const RECT& rc, BOOL bWin10, float fDisplayScale);
// Vertical gradient from top colour to bottom colour over rc.
void FillGradientV(CDC* pDC, const RECT& rc, COLORREF top, COLORREF bottom);
