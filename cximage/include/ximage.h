// CxImage: an image held as a Windows DIB (bottom-up rows, BGR, rows padded to 4 bytes).
#pragma once
#include "ximadef.h"
#include "ximatext.h"

class CxImage {
public:
    // Interpolation used by Resample2 when a side grows (or averaging is off).
    enum InterpolationMethod {
        IM_NEAREST_NEIGHBOUR = 1,
        IM_BILINEAR = 2,
        IM_BICUBIC2 = 5  // generalised bicubic, a = -0.5, over 4x4 pixels
    };
    // What Resample2 reads past the borders.
    enum OverflowMethod {
        OM_WRAP = 4,
        OM_REPEAT = 5,  // edge pixels repeated
        OM_MIRROR = 6
    };
    // How Mix combines a source image into this one.
    enum ImageOpType {
        OpAdd = 0,
        OpAnd = 1,
        OpXor = 2,
        OpOr = 3,
        OpMask = 4,
        OpSrcCopy = 5,
        OpDstCopy = 6,  // the source's pixels replace ours, except its transparent colour
        OpSub = 7,
        OpSrcBlend = 8,
        OpScreen = 9,
        OpAvg = 10
    };

    CxImage();
    explicit CxImage(DWORD imagetype);
    CxImage(const CxImage& src, bool copypixels = true, bool copyselection = true, bool copyalpha = true);
    CxImage(const TCHAR* filename, DWORD imagetype);
    virtual ~CxImage();
    CxImage& operator=(const CxImage& src);

    // Pixels: 8 (grey palette), 24 or 32 bits; zero-filled. Returns the DIB or NULL.
    void* Create(DWORD width, DWORD height, DWORD bpp, DWORD imagetype = 0);
    // As Create, the pixels left unset (only the rows' padding cleared): for a caller that
    // writes every pixel, so a reused block is not cleared first.
    void* CreateUnset(DWORD width, DWORD height, DWORD bpp, DWORD imagetype = 0);
    // Bytes of the block Create asks for.
    static size_t BlockBytes(DWORD width, DWORD height, DWORD bpp);
    void Destroy();
    bool IsValid() const { return pDib != NULL; }
    void Copy(const CxImage& src, bool copypixels = true, bool copyselection = true, bool copyalpha = true);
    // Always a 24-bit copy of the bitmap, also while it is selected into a DC.
    bool CreateFromHBITMAP(HBITMAP hbmp, HPALETTE hpal = 0);
    // A 24-bit image from 24- or 32-bit BGR(A) rows of dwBytesperline bytes each, the first row
    // the bottom one (the top one when bFlipImage).
    bool CreateFromArray(const BYTE* pArray, DWORD dwWidth, DWORD dwHeight, DWORD dwBitsperpixel,
                         DWORD dwBytesperline, bool bFlipImage);

    // Row `row` counted from the bottom; NULL outside the image.
    BYTE* GetBits(DWORD row = 0);
    const BYTE* GetBits(DWORD row = 0) const;
    DWORD GetWidth() const { return (DWORD)head.biWidth; }
    DWORD GetHeight() const { return (DWORD)head.biHeight; }
    DWORD GetEffWidth() const { return info.dwEffWidth; }
    WORD GetBpp() const { return head.biBitCount; }
    DWORD GetType() const { return info.dwType; }
    long GetSize() const;
    void* GetDIB() const { return pDib; }
    DWORD GetNumColors() const { return head.biClrUsed; }
    RGBQUAD* GetPalette() const;
    void SetPalette(const RGBQUAD* colors, DWORD count);

    // y counted from the bottom row; outside the image Get gives zero and Set does nothing.
    RGBQUAD GetPixelColor(long x, long y, bool bGetAlpha = true) const;
    void SetPixelColor(long x, long y, RGBQUAD c, bool bSetAlpha = false);
    void SetPixelColor(long x, long y, COLORREF cr);

    DWORD GetFlags() const { return info.dwFlags; }
    void SetFlags(DWORD flags, bool bLockReservedFlags = true);
    // Transparent colour: index >= 0 switches it on (for 8 bits the palette index itself).
    long GetTransIndex() const { return info.nBkgndIndex; }
    void SetTransIndex(long idx);
    RGBQUAD GetTransColor() const { return info.nBkgndColor; }
    void SetTransColor(RGBQUAD rgb);
    bool IsTransparent() const { return info.nBkgndIndex >= 0; }
    // Pixel (x, y) of this image takes pixel (x + lXOffset, y + lYOffset) of imgsrc2 (rows
    // from the bottom) where that pixel exists and is not imgsrc2's transparent colour.
    // False (nothing changed) when either image is empty or op is not one the kit knows.
    bool Mix(const CxImage& imgsrc2, ImageOpType op, long lXOffset = 0, long lYOffset = 0, bool bMixAlpha = false);

    void SetJpegQuality(BYTE q);
    BYTE GetJpegQuality() const { return info.nJpegQuality; }
    const char* GetLastError() const { return info.szLastError; }

    static DWORD GetTypeIdFromName(const TCHAR* ext);
    bool Load(const TCHAR* filename, DWORD imagetype = 0);
    bool Save(const TCHAR* filename, DWORD imagetype);
    // imagetype 0: the format is told by the data's first bytes.
    bool Decode(BYTE* buffer, DWORD size, DWORD imagetype);
    // The buffer comes from the kit: release it with FreeMemory.
    bool Encode(BYTE*& buffer, int32_t& size, DWORD imagetype);
    static void FreeMemory(void* memblock);

    bool Resample2(long newx, long newy, int inMethod = IM_BICUBIC2, int ofMethod = OM_REPEAT,
                   CxImage* const iDst = NULL, bool const disableAveraging = false);
    // Rows counted from the top; keeps left <= x < right, top <= y < bottom. Flags come out 0.
    bool Crop(long left, long top, long right, long bottom, CxImage* iDst = NULL);
    bool Crop(const RECT& rect, CxImage* iDst = NULL);
    bool Flip(bool bFlipSelection = false, bool bFlipAlpha = true);
    // Left to right, in place.
    bool Mirror(bool bMirrorSelection = false, bool bMirrorAlpha = true);
    // A quarter turn counter-clockwise (left) or clockwise (right); into iDst, or in place.
    bool RotateLeft(CxImage* iDst = NULL);
    bool RotateRight(CxImage* iDst = NULL);
    // Converts to nbit (24 or 32) bits per pixel when the image has fewer; true when it has them.
    bool IncreaseBpp(DWORD nbit);

    // Multi-frame GIF. Every GIF load counts the file's frames (GetNumFrames) and gives frame
    // GetFrame() composed at the logical-screen size; with SetRetreiveAllFrames(true) the load
    // also keeps every frame, composed by the disposal rules, for GetFrame(n).
    void SetRetreiveAllFrames(bool flag) { info.bGetAllFrames = flag; }
    bool GetRetreiveAllFrames() const { return info.bGetAllFrames; }
    void SetFrame(long nFrame) { info.nFrame = nFrame; }
    long GetFrame() const { return info.nFrame; }
    // Frame n (0-based) of an all-frames load, owned by this image; NULL when there is none.
    CxImage* GetFrame(long nFrame) const;
    // Frame n handed over to the caller (who deletes it); GetFrame(n) is NULL afterwards.
    CxImage* DetachFrame(long nFrame);
    long GetNumFrames() const { return info.nNumFrames; }
    // Display time of this frame in hundredths of a second, as the file gives it.
    DWORD GetFrameDelay() const { return info.dwFrameDelay; }
    void SetFrameDelay(DWORD d) { info.dwFrameDelay = d; }
    // Mode 1: nearest pixel, alpha plane included; other modes go through Resample2 (bicubic).
    bool Resample(long newx, long newy, int mode = 1, CxImage* iDst = NULL);
    // A 24-bit image (or 32-bit) to 8 bits on the palette ppal (2^nbit entries; NULL: the image's
    // own median-cut palette), with Floyd-Steinberg error diffusion when asked. Only nbit 8.
    bool DecreaseBpp(DWORD nbit, bool errordiffusion, RGBQUAD* ppal = 0, DWORD clrimportant = 0);

    // Alpha plane: one byte per pixel (255 opaque), rows bottom-up like the pixels. An image
    // that has one keeps in its pixels the colours as they show over white (what a viewer that
    // ignores alpha shows), so colour over frame F is pixel - (255 - alpha) * (255 - F) / 255.
    bool AlphaCreate();
    void AlphaDelete();
    bool AlphaIsValid() const { return pAlpha != NULL; }
    BYTE AlphaGet(long x, long y) const;
    void AlphaSet(long x, long y, BYTE a);
    // Row y of the plane (from the bottom); NULL without a plane or outside it.
    BYTE* AlphaGetPointer(long x = 0, long y = 0) const;

    // Into a DC at (x, y); cx, cy < 0 mean the image's own size. 1 when drawn.
    long Draw(HDC hdc, long x = 0, long y = 0, long cx = -1, long cy = -1, RECT* pClipRect = 0, bool bSmooth = false);
    // Scaled to xsize x ysize with the raster operation dwRop. 1 when drawn.
    long Stretch(HDC hdc, long xoffset, long yoffset, long xsize, long ysize, DWORD dwRop = SRCCOPY);

    // Text in one colour, the left edge of its box at x and the bottom edge at y (rows counted
    // from the top), in a font of face `font`, lfHeight lSize, weight, italic and underline
    // (character set DEFAULT_CHARSET). Line feeds start new lines. The text is drawn with
    // DrawText onto a copy of the pixels under its box in a DIB section of the kit's own (hdc is
    // not used), clipped to the box, so it looks as on a window's DC and any thread may call it;
    // bSetAlpha also blends the colour's alpha into a 32-bit image by the glyphs' coverage.
    // Pixels outside the image are skipped. 1 when drawn.
    long DrawString(HDC hdc, long x, long y, const TCHAR* text, RGBQUAD color, const TCHAR* font, long lSize = 0,
                    long lWeight = 400, BYTE bItalic = 0, BYTE bUnderline = 0, bool bSetAlpha = false);

    // Clears the text record and sets the kit's defaults: "Arial", normal weight, centred,
    // white text on an opaque black box.
    static void InitTextInfo(CXTEXTINFO* txt);

    // Why the last Load or Decode failed (CXLOAD_*); for CXLOAD_NO_MEMORY the bytes the picture
    // needed, and after an info-only load of a PNG, JPEG or BMP the bytes decoding it takes. A
    // decoder checks what it will allocate, its own buffers included, before it does.
    int GetLoadFault() const { return info.nLoadFault; }
    uint64_t GetMemoryNeeded() const { return info.ullMemoryNeeded; }
    // true when bytes fit the memory budget (ximamemory.h); otherwise the refusal is recorded
    // (error text, CXLOAD_NO_MEMORY, the need).
    bool CheckMemory(uint64_t bytes);
    // Records an allocation that failed (bytes: its size, 0 when unknown): error text and
    // CXLOAD_NO_MEMORY with the need.
    void SetNoMemory(uint64_t bytes);
    // The error of another image, its memory fault included.
    void TakeError(const CxImage& from);
    // Info-only loads: the type and the size the file's header states, however large
    // (GetType, GetWidth, GetHeight), and of a GIF its frame count (GetNumFrames); no pixels are
    // decoded, so the image stays invalid. A PNG, JPEG or BMP whose data is too short for the
    // picture its header states is refused as damaged, as its decode would be.
    void SetInfoOnly(bool flag) { info.bInfoOnly = flag; }
    bool GetInfoOnly() const { return info.bInfoOnly; }
    // Called by a GIF load after each frame it composes, so that a long load can move its
    // progress and keep the windows painted; fn NULL: none. Not copied with the image.
    void SetLoadProgress(void (*fn)(void* context), void* context)
    {
        pfnLoadProgress = fn;
        pLoadProgressContext = context;
    }
    // The size an info-only load read from the header, and what decoding the file takes.
    void SetInfoSize(DWORD width, DWORD height)
    {
        head.biWidth = (LONG)width;
        head.biHeight = (LONG)height;
    }
    void SetInfoNeed(uint64_t bytes) { info.ullMemoryNeeded = bytes; }

    // Text for GetLastError (printf-style).
    void SetError(const char* fmt, ...);
    static bool IsSizeAllowed(DWORD width, DWORD height);

protected:
    void* CreateBlock(DWORD width, DWORD height, DWORD bpp, DWORD imagetype, bool zero);
    struct CXIMAGEINFO {
        DWORD dwEffWidth;
        BYTE* pImage;  // first byte of the bottom row
        DWORD dwType;
        DWORD dwFlags;
        BYTE nJpegQuality;
        long nBkgndIndex;  // transparent colour on when >= 0
        RGBQUAD nBkgndColor;
        char szLastError[CXIMAGE_ERROR_LEN];
        long nFrame;          // frame a GIF load gives as the image
        long nNumFrames;      // frames the last GIF load found
        bool bGetAllFrames;   // a GIF load keeps every frame
        DWORD dwFrameDelay;   // hundredths of a second
        int nLoadFault;       // CXLOAD_* of the last load
        uint64_t ullMemoryNeeded;
        bool bInfoOnly;       // loads decode no pixels (SetInfoOnly)
    };

    void Startup(DWORD imagetype);
    // Takes over src's pixels and settings; src is left empty.
    void Transfer(CxImage& src);
    // A 24-bit copy of this 8- or 32-bit image.
    bool ConvertTo24(CxImage& dst) const;
    BYTE NearestIndex(RGBQUAD c) const;
    // The alpha plane resampled like the pixels into out (already at the new size).
    bool ResampleAlpha(CxImage& out, int inMethod, int ofMethod, bool disableAveraging) const;

    // Frames of an all-frames GIF load (owned); never shared by Copy.
    void DestroyFrames();
    bool TurnQuarter(bool bLeft, CxImage* iDst);
    // Takes over from's pixels and size, keeping this image's settings; from is left empty.
    void AdoptPixels(CxImage& from);

    void* pDib;
    BYTE* pAlpha;  // alpha plane or NULL
    BITMAPINFOHEADER head;
    CXIMAGEINFO info;
    CxImage** ppFrames;
    long nFrames;  // entries of ppFrames
    void (*pfnLoadProgress)(void*);
    void* pLoadProgressContext;

    friend bool ReadGifFrames(const BYTE* data, DWORD size, CxImage& img);
};

// A W x H DIB section of 24 bits with rows bottom-up, as the kit keeps an image's rows; NULL
// when it cannot be made.
HBITMAP CreateImageRowsDib(int W, int H, void** ppBits);
