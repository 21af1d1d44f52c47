// The capture thread and the frame store.
#pragma once
#include <afxwin.h>
#include "ximage.h"
#include "ximatext.h"
#include "BlockPreparer.h"

// One frame: its picture (24-bit, rows bottom-up) and display time in hundredths of a second.
struct CxFrame {
    CxImage* image;
    int delay;
};

typedef CArray<CxFrame*, CxFrame* const&> CxFrameArray;

// Output-size canvases (4 bytes a pixel) an encoder works with at a time: libwebp's animation
// encoder keeps the previous and current canvas and several candidate encodings of a frame.
const int OUTPUT_ENCODER_CANVASES = 8;

// What a keep-the-last-10-seconds recording keeps, in hundredths of a second of play.
const int KEEP_LAST_HUNDREDTHS = 1000;

// UM_CAPTURE_STOPPED's lParam when the frames reached the memory budget.
enum { CAPTURE_STOPPED_BUDGET = 1 };

// The file a composited output run writes.
enum { OUTPUT_WEBP = 0, OUTPUT_GIF = 1 };
// Whether the GIF command's writer spreads the palette's error over neighbouring pixels: it does
// not, since on screen content diffusion sprinkles dots over flat areas and text, and makes the
// file larger and slower to write.
enum { GIF_ERROR_DIFFUSION = 0 };

// Commands posted to the capture thread
#define UM_CAPTURE_START (WM_USER + 210)  // wParam keep-last-10 flag, lParam milliseconds per frame
#define UM_CAPTURE_STOP (WM_USER + 211)
#define UM_ENCODE (WM_USER + 212)         // wParam filter index, lParam lossless flag
#define UM_CAPTURE_TICK (WM_USER + 214)
#define UM_ENCODE_OUTPUT (WM_USER + 215)  // wParam filter index, lParam OUTPUT_WEBP or OUTPUT_GIF
// Reports posted to the recording window
#define UM_FRAME_CAPTURED (WM_USER + 220)   // wParam hundredths recorded, lParam frames captured since the start
#define UM_CAPTURE_STOPPED (WM_USER + 221)  // once a recording; lParam CAPTURE_STOPPED_BUDGET when it stopped by itself
#define UM_ENCODE_PROGRESS (WM_USER + 222)  // lParam percent
#define UM_ENCODE_DONE (WM_USER + 223)      // lParam 1 when the result was written

// The frames a writer turns into a file, handed out one at a time in order: an array of
// frames, or the compositor making each copy when it is asked for and dropping it at the next.
class CFrameFeed {
public:
    CFrameFeed() : m_nFirstPercent(60) {}
    virtual ~CFrameFeed() {}
    // Frames it hands out at most.
    virtual UINT Count() const = 0;
    // Starts again at the first frame.
    virtual void Rewind() = 0;
    // FALSE after the last frame; else *ppFrame is the next one (NULL when it could not be
    // made), valid until the next call.
    virtual BOOL Next(const CxFrame** ppFrame) = 0;
    // Where a writer's progress starts (it ends at 95 before the file is written).
    int m_nFirstPercent;
};

// The frames of an array, as they are.
class CFrameArrayFeed : public CFrameFeed {
public:
    CFrameArrayFeed(CxFrame* const* ppFrames, UINT nCount) : m_ppFrames(ppFrames), m_nCount(ppFrames ? nCount : 0), m_i(0) {}
    UINT Count() const override { return m_nCount; }
    void Rewind() override { m_i = 0; }
    BOOL Next(const CxFrame** ppFrame) override
    {
        if (m_i >= m_nCount) return FALSE;
        *ppFrame = m_ppFrames[m_i++];
        return TRUE;
    }

private:
    CxFrame* const* m_ppFrames;
    UINT m_nCount, m_i;
};

// Appends one line (at most 95 characters of the message) to the fixed debug log; 0 when
// written or when the log cannot be opened.
int WriteDebugLog(const char* pszFormat, ...);

class CGifThread {
public:
    CGifThread();
    ~CGifThread();

    void SetNotifyWnd(HWND hWnd) { m_hNotifyWnd = hWnd; }
    // Starts the worker; its message queue exists when this returns TRUE.
    BOOL Start();
    // Ends the worker (it frees the frames) and waits for it.
    void Stop();
    DWORD GetThreadId() const { return m_nThreadId; }
    // Posts a command to the worker; FALSE when it could not be delivered.
    BOOL PostCommand(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    int GetFrameCount() const { return (int)m_frames.GetSize(); }
    // Hundredths of a second the frames in the store play (their delays added up). Not while a
    // recording adds and drops frames: the worker reports its own figure then.
    int PlayLength() const;
    CxFrame* GetFrame(int n) const;         // n counts from 1
    CxImage* GetFrameImage(int n) const;
    void SetCaptureRect(int left, int top, int right, int bottom, int nCursorMode);
    void ClearFrames();
    // Deletes the records and their pictures and empties the array.
    static void FreeFrames(CxFrameArray& frames);

    // One screen capture appended to the store (worker thread). FALSE when no frame was added;
    // m_bBudgetReached is set then when another frame would not fit the memory budget with
    // what the output at m_fRecordScale needs still free.
    // A recording then gives each frame its real display time (tests slow it down).
    virtual BOOL CaptureFrame();
    // With m_bKeepLast10: drops the oldest frames while the frames after them still play
    // KEEP_LAST_HUNDREDTHS (worker thread, once the newest frame has its delay).
    void KeepLastTenSeconds();
    // Bytes a w x h frame takes in the store.
    static unsigned long long FrameStoreBytes(int w, int h);
    // The start and end of a recording (worker thread): what every frame is copied through is
    // made once, and blocks for the next frames are made ready ahead of need by a thread of low
    // priority (started with the worker); the end gives the copying objects back. The start
    // reads the recording's budget once the copying objects are made and the screen copied
    // once, so what they take is counted before the frames'.
    void BeginCapture();
    void EndCapture();
    // Blocks of w x h frames to have ready: a few, within the recording's budget. block is
    // such a frame's CxImage::BlockBytes.
    unsigned FramesToPrepare(int w, int h, size_t block) const;
    unsigned FramesToPrepare(int w, int h) const
    {
        return FramesToPrepare(w, h, CxImage::BlockBytes((DWORD)w, (DWORD)h, 24));
    }
    // Output settings, handed over by the user-interface thread before UM_ENCODE.
    void SetOutput(float fScale, LPCWSTR pszOutFile, int nOption, BYTE bWhiteBk);
    void SetImageWatermark(BYTE bOn, int nCorner, int nWidth, LPCWSTR pszFile);
    void SetTextWatermark(BYTE bOn, int nCorner, COLORREF clrText, COLORREF clrBk, int nFontHeight, BYTE bBold,
                          BYTE bItalic, BYTE bBkOn, LPCWSTR pszText, LPCWSTR pszFaceName);
    // UM_ENCODE: EncodeWebP into m_szOutFile.
    BOOL EncodeWebP(BOOL bLossless);
    // Encodes the included frames into an animated WebP (worker thread). 1 only when the whole
    // file was written; on failure no file is left at the path.
    int EncodeWebP(LPCWSTR pszPath, BYTE bLossless);
    // A new copy of the frame at the output size (multiples of 4), rows top first; NULL on failure.
    CxImage* PrepareFrame(const CxFrame* pFrame) const;
    // The image resampled to the scaled capture size, then its top-left part kept at multiples
    // of 4: every frame of every road goes to the output size this one way.
    bool FitToOutputSize(CxImage* pImage) const;
    // The size the encoder makes at output scale fScale: the capture size scaled to the nearest
    // pixel, then down to multiples of 4 (0 when below 4).
    void GetOutputSize(float fScale, int& w, int& h) const;
    static int ScaledSide(int n, float fScale) { return (int)((float)n * fScale + 0.5); }

    // Second output road (worker thread): a CCompositeFeed composites the included frames one
    // at a time as a writer reads them into a file. Progress: compositor 0-59, writers 60-100.
    // BeginComposite prepares the watermarks and gives the output size; CompositeFrame makes
    // the finished copy of frame i (0-based) at that size: filter, captions, output size
    // (multiples of 4), watermarks, rows top first (NULL when it is excluded or a step fails);
    // EndComposite drops the watermark picture.
    void BeginComposite(int& w, int& h);
    CxImage* CompositeFrame(INT_PTR i, int w, int h);
    void EndComposite();
    // Loads lookup table nIndex (0: none) into m_pFilterTable; FALSE when it does not load.
    BOOL LoadFilterTable(int nIndex);
    void ApplyFilterTable(CxImage* pImage);
    // Draws the captions that cover frame nFrame (1-based) onto the image.
    void DrawCaptions(CxImage* pImage, int nFrame);
    void MeasureTextLogo(int* pWidth, int* pHeight);
    // The text watermark onto a frame at the output size (rows bottom-up), as the text-watermark
    // dialog previews it; nothing when it is off or has no text.
    void DrawTextLogo(CxImage* pImage);
    // Bytes an output road needs beyond the frame store at output scale fScale: the encoder's
    // working canvases, and with compositing (always for a GIF) every output frame besides.
    unsigned long long OutputNeedBytes(float fScale, int nRoad, BOOL bComposite) const;
    // What a recording of nFrames frames stopped at the budget leaves free at output scale
    // fScale: what generating the frames needs (the WebP road, composited) and the room the
    // program then takes for itself (StopRoomBytes).
    unsigned long long StopKeepsBytes(float fScale, INT_PTR nFrames) const;
    // The program's own spending after a budget stop of nFrames frames, measured: the editor
    // opened and closed, a Generate or two with the preview holding the last result, the dialogs
    // and the heap's growth.
    unsigned long long StopRoomBytes(float fScale, INT_PTR nFrames) const;
    // UM_ENCODE_OUTPUT: filter nFilterIndex loaded, the frames composited and written to
    // m_szOutFile as an animated GIF (play for ever, GIF_ERROR_DIFFUSION) or WebP; 1 when written.
    int RunOutputRoad(int nFilterIndex, int nRoad);
    // Animated GIF of frames as the compositor leaves them (24-bit, one size, rows top first)
    // with one shared palette; the frames are not changed. nPlayCount 0 plays for ever. 1 when
    // the whole file was written, 0 otherwise (no file is left then).
    int WriteGif(LPCWSTR pszPath, CxFrame* const* ppFrames, UINT nCount, BYTE bErrorDiffusion, int nPlayCount);
    // The same from a feed, read twice (the palette, then the file), keeping no more than the
    // frame it is given and the two last palette pictures.
    int WriteGif(LPCWSTR pszPath, CFrameFeed& feed, BYTE bErrorDiffusion, int nPlayCount);
    // The one palette WriteGif gives such frames: the octree of their pixels in their order,
    // with a white background the brightest of the first 255 entries white; unused entries are
    // left as they were. FALSE when a frame's pixels cannot be read or the frames are not all
    // 24-bit of the first one's size. The feed's form is read once; w and h get the frames' size.
    BOOL MakeGifPalette(CxFrame* const* ppFrames, UINT nCount, RGBQUAD* pTable) const;
    BOOL MakeGifPalette(CFrameFeed& feed, RGBQUAD* pTable, int* pWidth, int* pHeight) const;
    // Lossy animated WebP of such frames; the same results.
    int WriteWebPFrames(LPCWSTR pszPath, CxFrame* const* ppFrames, UINT nCount);
    int WriteWebPFrames(LPCWSTR pszPath, CFrameFeed& feed);
    // TRUE when there are frames, all valid, 24-bit and of the first one's size.
    static BOOL IsUniformFrameSet(CxFrame* const* ppFrames, UINT nCount);
    // TRUE for a valid 24-bit frame of w x h.
    static BOOL IsOutputFrame(const CxFrame* pFrame, int w, int h);

    CxFrameArray m_frames;
    BYTE m_bKeepLast10;
    BYTE m_bWhiteBk;
    int m_nOutputOption;
    int m_nCursorMode;
    RECT m_rcCapture;
    int m_nFps;
    float m_fScale;
    WCHAR m_szOutFile[260];
    BYTE m_bImgLogo;
    int m_nImgLogoPos;
    int m_nImgLogoSize;
    WCHAR m_szImgLogoFile[260];
    CxImage* m_pLogoImage;
    CXTEXTINFO m_txtLogo;
    BYTE m_bTxtLogo;
    int m_nTxtLogoPos;
    HANDLE m_hThread;
    DWORD m_nThreadId;
    HWND m_hNotifyWnd;
    CxImage* m_pFilterTable;
    // The memory budget when the recording started, and whether a capture reached it.
    unsigned long long m_nRecordBudget;
    BOOL m_bBudgetReached;
    // Output scale a recording keeps free the memory to generate at (WebP, composited), set
    // before UM_CAPTURE_START.
    float m_fRecordScale;

    // How the worker waits between frames and reads the performance counter; tests replace them
    // to run without real waiting or on a clock of their own.
    void (*m_pfnSleep)(DWORD ms);
    LONGLONG (*m_pfnNow)();

    // What a recording copies the screen through, from its first frame to its end: hBmp, a DIB
    // section, stays selected into hMem (hOld is what it replaced).
    struct CaptureSurface {
        HDC hScreen;
        HDC hMem;
        HBITMAP hBmp;
        HGDIOBJ hOld;
        const BYTE* bits;  // hBmp's rows, bottom-up, 24-bit
        int w, h;
    };
    CaptureSurface m_surface;
    CBlockPreparer m_preparer;

    // Posts a report to the recording window.
    void Notify(UINT message, LPARAM lParam, WPARAM wParam = 0) const;

protected:
    virtual unsigned Run();
    static unsigned __stdcall ThreadProc(void* pThis);
    HANDLE m_hReady;  // set by the worker once its queue exists
};
