// Reads an animated GIF into frame records: walks its blocks, has the system's picture
// decoder decode each frame as a one-image GIF, and plays the frames onto a logical screen
// the way a GIF player does.
#pragma once
#include <afxwin.h>
#include <ole2.h>
#include <olectl.h>
#include "GifThread.h"

class CProgressWnd;

struct GIFFRAME {
    IPicture* picture;  // owned; decoded from gif while the frame is played, released after it
    HGLOBAL gif;        // the frame as a one-image GIF until it is decoded; owned
    UINT gifLength;
    SIZE size;          // from the image descriptor
    SIZE offset;
    UINT delay;     // 1/100 s; 0xFFFFFFFF without a graphic control extension
    UINT disposal;  // 0 without an extension
};

typedef CArray<CxImage*, CxImage* const&> CxImageArray;

class CPictureEx {
public:
    CPictureEx();
    virtual ~CPictureEx();

    // The file is judged as every road judges a GIF (GifJudge.h), with its frames taken at
    // nFrameWidth x nFrameHeight (0 x 0: the size its screen is played at); no frame is decoded
    // until it is played.
    BOOL Load(LPCTSTR pszFileName, int nFrameWidth = 0, int nFrameHeight = 0);
    BOOL LoadFromResource(LPCTSTR pszResourceName, LPCTSTR pszResourceType);
    // The caller keeps and frees hGlobal.
    BOOL LoadFromMemory(HGLOBAL hGlobal, DWORD dwSize, int nFrameWidth = 0, int nFrameHeight = 0);
    void UnLoad();

    // Each frame still to play, fitted and centred on a black width x height canvas, appended
    // to out. A screen larger than its fitted size is played at that size, so each frame costs
    // its own area and the canvas, not the whole screen. Returns the number of records appended.
    // A progress window steps twice a frame: decoded, played.
    int ExtractFrames(int width, int height, CxFrameArray* out, CProgressWnd* pProgress);
    // The same with each record holding the whole logical screen (none for a screen too large
    // to make at its own size).
    int ExtractFramesAsIs(CxFrameArray* out, CProgressWnd* pProgress);
    // The logical screen after each frame, as images (none for such a screen either).
    int ExtractImages(CxImageArray* out, CProgressWnd* pProgress);
    BOOL PumpProgress(CProgressWnd* pProgress);

    SIZE GetSize() const { return m_screenSize; }
    // Bytes a refused load would have needed (the frames taken and what reading them takes); 0
    // when the last load was not refused for memory.
    unsigned long long GetMemoryNeeded() const { return m_nMemoryNeeded; }
    // A logical screen of more pixels than this is not made at its own size: it is played at
    // the size the frames are taken at (ExtractFrames).
    static const unsigned long long kMaxScreenPixels = 1ull << 24;
    // The size frames of a width x height screen are made at when nothing else sets it: the
    // screen's own, or for a screen of more than kMaxScreenPixels the largest of its aspect
    // within them.
    static SIZE FrameSizeFor(int width, int height);
    BOOL IsGif() const { return m_isGif; }
    BOOL IsAnimatedGif() const { return m_isGif && m_frameList.GetSize() > 1; }
    UINT GetFrameCount() const { return IsAnimatedGif() ? (UINT)m_frameList.GetSize() : 0; }
    COLORREF GetBkColor() const { return m_bkColor; }
    void SetBkColor(COLORREF clr);

    SIZE m_screenSize;
    COLORREF m_bkColor;
    UINT m_curFrame;
    UINT m_dataSize;
    UINT m_readPos;
    UINT m_gctSize;
    BOOL m_isGif;
    BOOL m_screenReady;
    HDC m_screenDC;
    HBITMAP m_screenBitmap;
    HGDIOBJ m_screenOldBitmap;
    HDC m_saveDC;
    HBITMAP m_saveBitmap;
    HGDIOBJ m_saveOldBitmap;
    IPicture* m_picture;
    const BYTE* m_header;
    const BYTE* m_data;
    CArray<GIFFRAME, const GIFFRAME&> m_frameList;
    SIZE m_playSize;  // size of m_screenBitmap: the logical screen's, or smaller (see above)
    unsigned long long m_nMemoryNeeded;

protected:
    void ResetReadPos() { m_readPos = 13 + m_gctSize; }
    // The next frame as a one-image GIF in a fixed global block; NULL when there are no more.
    HGLOBAL BuildFrameGif(UINT& nLength, UINT& nDelay, SIZE& size, SIZE& offset, UINT& nDisposal);
    BOOL PrepareScreen(int width, int height);
    // The screen made (again, while no frame has been played) at width x height, the logical
    // screen's aspect, when it is not that size yet. TRUE when a screen is ready.
    BOOL PrepareScaledScreen(int width, int height);
    // A logical rectangle on the screen as it is played (scaled when the screen is smaller).
    RECT PlayRect(const SIZE& offset, const SIZE& size) const;

    // Plays the frames from m_curFrame on; take() receives the screen after each frame that
    // rendered and returns FALSE to stop the play there.
    template <class Take> void Play(CProgressWnd* pProgress, Take take);
    void DisposeFrame(const GIFFRAME& frame);
    // Puts the memory DC's first bitmap back and deletes the DC and its bitmap; all three NULL.
    static void ReleaseMemoryDC(HDC& hDC, HBITMAP& hBitmap, HGDIOBJ& hOldBitmap);
    static int FrameDelay(UINT nDelay);
    // A one-image GIF decoded by the system's picture decoder; NULL when it refuses it.
    static IPicture* DecodePicture(HGLOBAL hGlobal, DWORD dwSize, BOOL bFreeOnRelease);

private:
    // Releases the decoded frames and empties the list.
    void ReleaseFrames();
};
