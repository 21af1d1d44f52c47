// Loading: the block walk, the one-image GIF of every frame and its decoding.
#include "PictureEx.h"
#include <math.h>
#include <string.h>
#include "ximagifblocks.h"
#include "ximamemory.h"

namespace {

// Largest GIF file read into memory.
const ULONGLONG kMaxFileSize = CXIMAGE_MAX_FILE_SIZE;

IPicture* DecodePicture(HGLOBAL hGlobal, DWORD dwSize, BOOL bFreeOnRelease)
{
    IStream* pStream = NULL;
    if (FAILED(::CreateStreamOnHGlobal(hGlobal, bFreeOnRelease, &pStream)) || !pStream) {
        if (bFreeOnRelease) ::GlobalFree(hGlobal);
        return NULL;
    }
    IPicture* pPicture = NULL;
    if (FAILED(::OleLoadPicture(pStream, (LONG)dwSize, FALSE, IID_IPicture, (void**)&pPicture))) pPicture = NULL;
    pStream->Release();
    return pPicture;
}

}  // namespace

CPictureEx::CPictureEx()
    : m_bkColor(0xFFFFFF), m_curFrame(0), m_dataSize(0), m_readPos(0), m_gctSize(0), m_isGif(FALSE),
      m_screenReady(FALSE), m_screenDC(NULL), m_screenBitmap(NULL), m_screenOldBitmap(NULL), m_saveDC(NULL),
      m_saveBitmap(NULL), m_saveOldBitmap(NULL), m_picture(NULL), m_header(NULL), m_data(NULL),
      m_nMemoryNeeded(0)
{
    m_screenSize.cx = m_screenSize.cy = 0;
    m_playSize.cx = m_playSize.cy = 0;
}

CPictureEx::~CPictureEx() { UnLoad(); }

BOOL CPictureEx::Load(LPCTSTR pszFileName, unsigned long long nKeepBytes, CProgressWnd* pProgress)
{
    UnLoad();
    CFile file;
    if (!pszFileName || !file.Open(pszFileName, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
    HGLOBAL hGlobal = NULL;
    DWORD dwSize = 0;
    try {
        const ULONGLONG len = file.GetLength();
        if (len == 0 || len > kMaxFileSize) return FALSE;
        dwSize = (DWORD)len;
        hGlobal = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_NODISCARD, dwSize);
        void* p = hGlobal ? ::GlobalLock(hGlobal) : NULL;
        if (!p) {
            if (hGlobal) ::GlobalFree(hGlobal);
            return FALSE;
        }
        const UINT got = file.Read(p, dwSize);
        ::GlobalUnlock(hGlobal);
        if (got != dwSize) {
            ::GlobalFree(hGlobal);
            return FALSE;
        }
    } catch (CException* e) {
        e->Delete();
        if (hGlobal) ::GlobalFree(hGlobal);
        return FALSE;
    }
    file.Close();
    const BOOL ok = LoadFromMemory(hGlobal, dwSize, nKeepBytes, pProgress);
    ::GlobalFree(hGlobal);
    return ok;
}

BOOL CPictureEx::LoadFromResource(LPCTSTR pszResourceName, LPCTSTR pszResourceType)
{
    UnLoad();
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = ::FindResourceW(hInst, pszResourceName, pszResourceType);
    if (!hRes) return FALSE;
    HGLOBAL hResData = ::LoadResource(hInst, hRes);
    const DWORD dwSize = ::SizeofResource(hInst, hRes);
    const void* pRes = hResData ? ::LockResource(hResData) : NULL;
    if (!pRes || dwSize == 0) return FALSE;
    HGLOBAL hGlobal = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_NODISCARD, dwSize);
    void* p = hGlobal ? ::GlobalLock(hGlobal) : NULL;
    if (!p) {
        if (hGlobal) ::GlobalFree(hGlobal);
        return FALSE;
    }
    memcpy(p, pRes, dwSize);
    ::GlobalUnlock(hGlobal);
    ::FreeResource(hResData);
    const BOOL ok = LoadFromMemory(hGlobal, dwSize);
    ::GlobalFree(hGlobal);
    return ok;
}

BOOL CPictureEx::LoadFromMemory(HGLOBAL hGlobal, DWORD dwSize, unsigned long long nKeepBytes, CProgressWnd* pProgress)
{
    UnLoad();
    m_nMemoryNeeded = 0;
    if (!hGlobal) return FALSE;
    const BYTE* data = (const BYTE*)::GlobalLock(hGlobal);
    if (!data) return FALSE;
    const SIZE_T blockSize = ::GlobalSize(hGlobal);
    if (blockSize < dwSize) dwSize = (DWORD)blockSize;  // never read past the block
    m_dataSize = dwSize;
    m_header = m_data = data;
    auto unlock = [&]() {
        ::GlobalUnlock(hGlobal);
        m_header = m_data = NULL;
    };
    auto fail = [&]() {
        unlock();
        return FALSE;
    };

    // The walk that judges the file for every reader: the kit's own reading of it answers alike.
    GifLayout layout;
    const GifVerdict verdict = GifReadLayout(data, m_dataSize, &layout);
    if (verdict == GIFREAD_NOT_GIF) {
        m_isGif = m_dataSize >= 3 && memcmp(data, "GIF", 3) == 0;
        return fail();
    }
    const GifHeader& gh = layout.header;
    m_isGif = TRUE;
    m_gctSize = gh.gctSize;
    // Where no frame has drawn, and where a frame is disposed of to the background, the GIF's
    // background colour shows (black without one), as the kit's reading of the file draws it.
    m_bkColor = gh.bkIndex >= 0 ? RGB(gh.bkRed, gh.bkGreen, gh.bkBlue) : RGB(0, 0, 0);
    // The frames are played on the logical screen grown to hold the first of them.
    m_screenSize.cx = (LONG)layout.width;
    m_screenSize.cy = (LONG)layout.height;
    // A frame cut short or one no reader can draw: the file is damaged, none of it is taken.
    if (verdict != GIFREAD_WHOLE) return fail();
    // A screen that cannot be made is refused before anything is allocated.
    if (!CxImage::IsSizeAllowed(layout.width, layout.height)) return fail();

    // The decoded pictures (4 bytes a pixel), the screen and what the caller keeps beside them,
    // counted before any is decoded.
    const unsigned long long screenPixels = (unsigned long long)layout.width * layout.height;
    const UINT count = layout.frames;
    const unsigned long long need = nKeepBytes + (screenPixels < kMaxScreenPixels ? screenPixels : kMaxScreenPixels) * 4 +
                                    layout.framePixels * 4 + (unsigned long long)count * (sizeof(GIFFRAME) + 1024);
    if (!CxFitsMemoryBudget(need)) {
        m_nMemoryNeeded = need;
        return fail();
    }
    // Each frame's codes must be whole and known, judged as the kit's reading judges them: the
    // system's decoder is not left to take or drop a frame by its own rules.
    if (!GifFramesDecodeWhole(data, m_dataSize, layout)) return fail();

    // The system's decoder gets each frame as the walk found it (a one-image GIF), so the blocks
    // the walk took as the end of the file are no reason for it to refuse one.
    ResetReadPos();
    UINT nLength = 0, nDelay = 0, nDisposal = 0;
    SIZE size = {0, 0}, offset = {0, 0};
    if (count == 1) {
        HGLOBAL hFrame = BuildFrameGif(nLength, nDelay, size, offset, nDisposal);
        m_picture = hFrame ? DecodePicture(hFrame, nLength, TRUE) : NULL;
        if (!m_picture) return fail();
    } else {
        for (UINT i = 0; i < count; i++) {
            HGLOBAL hFrame = BuildFrameGif(nLength, nDelay, size, offset, nDisposal);
            GIFFRAME frame;
            frame.picture = hFrame ? DecodePicture(hFrame, nLength, TRUE) : NULL;  // the stream frees the block
            PumpProgress(pProgress);
            if (!frame.picture) {
                // Every frame or none: the file without one of them is not the file.
                ReleaseFrames();
                return fail();
            }
            frame.size = size;
            frame.offset = offset;
            frame.delay = nDelay;
            frame.disposal = nDisposal;
            m_frameList.Add(frame);
        }
    }
    unlock();
    // A screen too large to make is made later, at the size the frames are taken at.
    if (screenPixels > kMaxScreenPixels) return TRUE;
    return PrepareScreen(m_screenSize.cx, m_screenSize.cy);
}

SIZE CPictureEx::FrameSizeFor(int width, int height)
{
    SIZE size = {width, height};
    const unsigned long long pixels = (unsigned long long)width * height;
    if (width <= 0 || height <= 0 || pixels <= kMaxScreenPixels) return size;
    const double scale = sqrt((double)kMaxScreenPixels / (double)pixels);
    size.cx = (LONG)(width * scale);
    size.cy = (LONG)(height * scale);
    while ((unsigned long long)size.cx * size.cy > kMaxScreenPixels) size.cx > size.cy ? size.cx-- : size.cy--;
    if (size.cx < 1) size.cx = 1;
    if (size.cy < 1) size.cy = 1;
    return size;
}

BOOL CPictureEx::PrepareScaledScreen(int width, int height)
{
    if (m_screenReady && m_playSize.cx == width && m_playSize.cy == height) return TRUE;
    if (m_frameList.GetSize() == 0 || width <= 0 || height <= 0) return FALSE;
    if (m_screenReady) {
        // Only a screen nothing was played on yet is made again.
        if (m_curFrame != 0 || m_saveDC) return TRUE;
        ReleaseMemoryDC(m_screenDC, m_screenBitmap, m_screenOldBitmap);
        m_screenReady = FALSE;
    }
    if (!PrepareScreen(width, height)) return FALSE;
    // Frames drawn smaller are averaged, not picked pixel by pixel.
    ::SetStretchBltMode(m_screenDC, HALFTONE);
    ::SetBrushOrgEx(m_screenDC, 0, 0, NULL);
    return TRUE;
}

RECT CPictureEx::PlayRect(const SIZE& offset, const SIZE& size) const
{
    RECT rc = {offset.cx, offset.cy, offset.cx + size.cx, offset.cy + size.cy};
    if (m_playSize.cx == m_screenSize.cx && m_playSize.cy == m_screenSize.cy) return rc;
    // Both edges scaled the same way, so frames that meet on the logical screen meet here.
    auto scale = [](LONG v, LONG to, LONG from) { return from > 0 ? (LONG)((long long)v * to / from) : v; };
    rc.left = scale(rc.left, m_playSize.cx, m_screenSize.cx);
    rc.right = scale(rc.right, m_playSize.cx, m_screenSize.cx);
    rc.top = scale(rc.top, m_playSize.cy, m_screenSize.cy);
    rc.bottom = scale(rc.bottom, m_playSize.cy, m_screenSize.cy);
    if (rc.right <= rc.left) rc.right = rc.left + 1;
    if (rc.bottom <= rc.top) rc.bottom = rc.top + 1;
    return rc;
}

HGLOBAL CPictureEx::BuildFrameGif(UINT& nLength, UINT& nDelay, SIZE& size, SIZE& offset, UINT& nDisposal)
{
    nDisposal = 0;
    GifFrameSpan f;
    if (!m_data || GifNextFrame(m_data, m_dataSize, m_readPos, &f) != GIFSTEP_FRAME) return NULL;
    nDelay = f.delay;
    nDisposal = f.disposal;
    size.cx = (LONG)f.width;
    size.cy = (LONG)f.height;
    offset.cx = (LONG)f.left;
    offset.cy = (LONG)f.top;
    const UINT head = 13 + m_gctSize;
    nLength = head + f.span + 1;
    HGLOBAL hFrame = ::GlobalAlloc(GMEM_FIXED, nLength);
    if (!hFrame) return NULL;
    BYTE* p = (BYTE*)hFrame;
    memcpy(p, m_data, head);
    memcpy(p + head, m_data + f.start, f.span);
    p[nLength - 1] = 0x3B;
    return hFrame;
}

BOOL CPictureEx::PrepareScreen(int width, int height)
{
    HDC hScreen = ::GetDC(NULL);
    if (!hScreen) return FALSE;
    HDC hMem = ::CreateCompatibleDC(hScreen);
    if (!hMem) {
        ::ReleaseDC(NULL, hScreen);
        return FALSE;
    }
    // A 24-bit DIB section, rows as the kit keeps them: each picture of it is one copy.
    void* bits = NULL;
    HBITMAP hBmp = CreateImageRowsDib(width, height, &bits);
    ::ReleaseDC(NULL, hScreen);
    if (!hBmp) {
        ::DeleteDC(hMem);
        return FALSE;
    }
    m_screenDC = hMem;
    m_screenBitmap = hBmp;
    m_playSize.cx = width;
    m_playSize.cy = height;
    m_screenOldBitmap = ::SelectObject(hMem, hBmp);
    m_screenReady = TRUE;
    SetBkColor(m_bkColor);  // the whole screen in the background colour
    return TRUE;
}

void CPictureEx::SetBkColor(COLORREF clr)
{
    if (!m_screenReady) return;
    m_bkColor = clr;
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    RECT rc = {0, 0, m_playSize.cx, m_playSize.cy};
    ::FillRect(m_screenDC, &rc, hBrush);
    ::DeleteObject(hBrush);
}

void CPictureEx::ReleaseMemoryDC(HDC& hDC, HBITMAP& hBitmap, HGDIOBJ& hOldBitmap)
{
    if (hDC) {
        ::SelectObject(hDC, hOldBitmap);
        ::DeleteDC(hDC);
    }
    if (hBitmap) ::DeleteObject(hBitmap);
    hDC = NULL;
    hBitmap = NULL;
    hOldBitmap = NULL;
}

void CPictureEx::UnLoad()
{
    if (m_picture) {
        m_picture->Release();
        m_picture = NULL;
    }
    ReleaseFrames();
    ReleaseMemoryDC(m_screenDC, m_screenBitmap, m_screenOldBitmap);
    ReleaseMemoryDC(m_saveDC, m_saveBitmap, m_saveOldBitmap);
    m_header = m_data = NULL;
    m_screenReady = m_isGif = FALSE;
    m_bkColor = 0xFFFFFF;
    m_gctSize = m_readPos = m_curFrame = m_dataSize = 0;
}

void CPictureEx::ReleaseFrames()
{
    for (INT_PTR i = 0; i < m_frameList.GetSize(); i++)
        if (m_frameList[i].picture) m_frameList[i].picture->Release();
    m_frameList.RemoveAll();
}
