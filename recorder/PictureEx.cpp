// Loading: the block walk, the one-image GIF of every frame and its decoding.
#include "PictureEx.h"
#include <math.h>
#include <string.h>
#include "GifJudge.h"
#include "ximagifblocks.h"

namespace {

// Largest GIF file read into memory.
const ULONGLONG kMaxFileSize = CXIMAGE_MAX_FILE_SIZE;

}  // namespace

IPicture* CPictureEx::DecodePicture(HGLOBAL hGlobal, DWORD dwSize, BOOL bFreeOnRelease)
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

BOOL CPictureEx::Load(LPCTSTR pszFileName, int nFrameWidth, int nFrameHeight)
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
    const BOOL ok = LoadFromMemory(hGlobal, dwSize, nFrameWidth, nFrameHeight);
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

BOOL CPictureEx::LoadFromMemory(HGLOBAL hGlobal, DWORD dwSize, int nFrameWidth, int nFrameHeight)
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

    // Judged as every road judges the file: the kit's reading of it answers alike.
    const GifJudgement judged = JudgeGif(data, m_dataSize, FALSE, nFrameWidth, nFrameHeight);
    const GifLayout& layout = judged.layout;
    if (judged.answer == GIFANSWER_NOT_GIF) {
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
    if (judged.answer != GIFANSWER_TAKEN) {
        if (judged.answer == GIFANSWER_NO_MEMORY) m_nMemoryNeeded = judged.need;
        return fail();
    }

    // Each frame as the walk found it, a one-image GIF for the system's decoder, decoded only
    // when it is played: one decoded frame at a time, however many the file holds.
    ResetReadPos();
    UINT nLength = 0, nDelay = 0, nDisposal = 0;
    SIZE size = {0, 0}, offset = {0, 0};
    const UINT count = layout.frames;
    if (count == 1) {
        HGLOBAL hFrame = BuildFrameGif(nLength, nDelay, size, offset, nDisposal);
        m_picture = hFrame ? DecodePicture(hFrame, nLength, TRUE) : NULL;
        if (!m_picture) return fail();
    } else {
        for (UINT i = 0; i < count; i++) {
            GIFFRAME frame = {};
            frame.gif = BuildFrameGif(nLength, nDelay, size, offset, nDisposal);
            if (!frame.gif) {
                ReleaseFrames();
                return fail();
            }
            frame.gifLength = nLength;
            frame.size = size;
            frame.offset = offset;
            frame.delay = nDelay;
            frame.disposal = nDisposal;
            m_frameList.Add(frame);
        }
    }
    unlock();
    // A screen too large to make is made later, at the size the frames are taken at.
    if ((unsigned long long)layout.width * layout.height > kMaxScreenPixels) return TRUE;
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
    // The frame's control as the walk read it, in its usual eight bytes (none when the walk took
    // nothing from it), so the decoder cannot read it otherwise; the blocks after it as they are.
    BYTE control[8] = {0x21, 0xF9, 4, 0, 0, 0, 0, 0};
    UINT controlLength = 0, from = f.start;
    if (f.start != f.imagePos) {
        from += (UINT)GifBlockLength(m_data, m_dataSize, f.start);  // the walk skipped it whole
        if (f.delay != 0xFFFFFFFFu) {
            control[3] = (BYTE)((f.disposal << 2) | (f.transparent >= 0 ? 1 : 0));
            control[4] = (BYTE)(f.delay & 0xFF);
            control[5] = (BYTE)((f.delay >> 8) & 0xFF);
            control[6] = (BYTE)(f.transparent >= 0 ? f.transparent : 0);
            controlLength = sizeof(control);
        }
    }
    const UINT head = 13 + m_gctSize, rest = f.start + f.span - from;
    nLength = head + controlLength + rest + 1;
    HGLOBAL hFrame = ::GlobalAlloc(GMEM_FIXED, nLength);
    if (!hFrame) return NULL;
    BYTE* p = (BYTE*)hFrame;
    memcpy(p, m_data, head);
    memcpy(p + head, control, controlLength);
    memcpy(p + head + controlLength, m_data + from, rest);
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
    for (INT_PTR i = 0; i < m_frameList.GetSize(); i++) {
        if (m_frameList[i].picture) m_frameList[i].picture->Release();
        if (m_frameList[i].gif) ::GlobalFree(m_frameList[i].gif);
    }
    m_frameList.RemoveAll();
}
