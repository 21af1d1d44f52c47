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
// The stored frame made usable: a capture width below nMinWidth (at least the 50 the sizing drags
// allow) takes nMinWidth, a height below 60 takes 60, a size larger than the screen is cut so that
// the whole frame (top bar of nBarHeight, hole, bottom panel of nPanelHeight) can fit on it; a top
// bar that would not lie wholly on the virtual screen is moved onto the primary screen.
void FitStoredFrame(int& x, int& y, int& nWidth, int& nHeight, int nMinWidth, int nBarHeight, int nPanelHeight,
                    const RECT& rcVirtual, const RECT& rcPrimary);
CRect GetVirtualScreenRect();
CRect GetPrimaryScreenRect();
// The work area (the screen less the task bars) of the monitor nearest to pt.
CRect GetWorkAreaAt(POINT pt);
// A window of nWidth x nHeight placed at (x, y), cut to the size of the work area and moved
// the least that puts it wholly inside it.
CRect PlaceInsideWorkArea(int x, int y, int nWidth, int nHeight, const RECT& rcWork);
// Puts a top-level window into the topmost band (or out of it) together with the windows it
// owns, right above it: the ones marked as its frame's parts first, every other one above them
// (the active one on top), each in the order it had. Wine leaves a window that owns other
// windows out of the band when it is asked alone.
void SetWindowTopmost(HWND hWnd, BOOL bTopmost);
// Marks a window its owner keeps right above itself, below the owner's other windows (the
// recording window's panels, under its previews and dialogs).
void MarkFramePart(HWND hWnd);
// Shows string nID, whose two %u name the megabytes needed, rounded up, and the megabytes
// available, rounded down (so a refusal's figures show the shortfall): nAvailableBytes, the
// budget the need was refused against, or by default the memory budget now (ximamemory.h).
void ShowMemoryMessage(UINT nID, unsigned long long nNeededBytes, unsigned long long nAvailableBytes = ~0ull);
// The message for a picture file that could not be read, by its fault (CXLOAD_*): the memory it
// needs (nNeededBytes), not a picture, or damaged (any other fault).
void ShowLoadFaultMessage(int nFault, unsigned long long nNeededBytes);
// TRUE when a width x height picture can be a frame: no side longer than a WebP file can hold,
// so that every output can be made of it.
BOOL IsFrameSizeAllowed(unsigned nWidth, unsigned nHeight);
// Says that a width x height picture is larger than a frame can be and was not imported.
void ShowTooLargeMessage(unsigned nWidth, unsigned nHeight);
// Puts a window and the windows it owns on top of its band again (the topmost band for a
// topmost window), in SetWindowTopmost's order, without activating any: each one is restacked
// on the display as well.
void RestackWithOwned(HWND hWnd);
