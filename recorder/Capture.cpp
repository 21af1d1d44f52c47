// One screen capture of the capture rectangle, with the cursor drawn as the cursor mode says.
#include "GifThread.h"
#include "TovrelUtil.h"
#include "ximamemory.h"

namespace {

// Highlight colour of the translucent square for cursor modes 2 to 4; CLR_INVALID for none.
COLORREF HighlightColor(int mode)
{
    switch (mode) {
    case 2: return 0x00FF00FF;  // magenta
    case 3: return 0x00FFFF00;  // cyan
    case 4: return 0x0000FFFF;  // yellow
    default: return CLR_INVALID;
    }
}

void DrawCursor(HDC hMem, const RECT& rc, int mode)
{
    CURSORINFO ci;
    ZeroMemory(&ci, sizeof(ci));
    ci.cbSize = sizeof(ci);
    if (!::GetCursorInfo(&ci)) return;
    int cx = ci.ptScreenPos.x, cy = ci.ptScreenPos.y;

    COLORREF clr = HighlightColor(mode);
    if (clr != CLR_INVALID) {
        const int kSize = 40;
        HDC hSquare = ::CreateCompatibleDC(hMem);
        HBITMAP hBmp = ::CreateCompatibleBitmap(hMem, kSize, kSize);
        if (hSquare && hBmp) {
            HGDIOBJ old = ::SelectObject(hSquare, hBmp);
            RECT r = {0, 0, kSize, kSize};
            HBRUSH br = ::CreateSolidBrush(clr);
            ::FillRect(hSquare, &r, br);
            ::DeleteObject(br);
            BLENDFUNCTION bf = {AC_SRC_OVER, 0, 100, 0};
            ::GdiAlphaBlend(hMem, cx - rc.left - kSize / 2, cy - rc.top - kSize / 2, kSize, kSize,
                            hSquare, 0, 0, kSize, kSize, bf);
            ::SelectObject(hSquare, old);
        }
        if (hBmp) ::DeleteObject(hBmp);
        if (hSquare) ::DeleteDC(hSquare);
    }
    if (ci.hCursor) ::DrawIcon(hMem, cx - rc.left - 10, cy - rc.top - 10, ci.hCursor);
}

}  // namespace

// A screen blit whose source reaches past the virtual screen fails as a whole, so only the part on
// the screen is copied; the rest of the frame stays black.
static void CopyScreenPart(HDC hDst, HDC hScreen, const RECT& rc)
{
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    RECT screen = GetVirtualScreenRect();
    RECT part;
    // Blackened only where the copy leaves something (the bitmap is kept from frame to frame).
    if (!::IntersectRect(&part, &rc, &screen) || !::EqualRect(&part, &rc)) ::PatBlt(hDst, 0, 0, w, h, BLACKNESS);
    if (::IsRectEmpty(&part)) return;
    ::BitBlt(hDst, part.left - rc.left, part.top - rc.top, part.right - part.left, part.bottom - part.top, hScreen,
             part.left, part.top, SRCCOPY | CAPTUREBLT);
}

unsigned long long CGifThread::FrameStoreBytes(int w, int h)
{
    return ((((unsigned long long)w * 3 + 3) & ~3ull) * (unsigned long long)h) + sizeof(BITMAPINFOHEADER) +
           sizeof(CxImage) + sizeof(CxFrame);
}

namespace {

// Frames made ready ahead of a recording's need: enough for a stall of a few periods, within
// the picture memory's bounds.
unsigned FramesAhead(size_t block)
{
    const unsigned kAhead = 8;
    const unsigned fit = (unsigned)(CX_KEEP_BYTES / 2 / (block ? block : 1));
    return fit < kAhead ? (fit ? fit : 1) : kAhead;
}

void FreeSurface(CGifThread::CaptureSurface& s)
{
    if (s.hOld) ::SelectObject(s.hMem, s.hOld);
    if (s.hBmp) ::DeleteObject(s.hBmp);
    if (s.hMem) ::DeleteDC(s.hMem);
    if (s.hScreen) ::ReleaseDC(NULL, s.hScreen);
    ZeroMemory(&s, sizeof(s));
}

// The screen context, and a memory context with a w x h picture selected into it, made when
// missing. The picture is a 24-bit bottom-up DIB section: the screen is copied straight into a
// frame's own row layout, and stays selected for the whole recording.
bool ReadySurface(CGifThread::CaptureSurface& s, int w, int h)
{
    if (s.hBmp && s.w == w && s.h == h) return true;
    FreeSurface(s);
    s.hScreen = ::GetDC(NULL);
    s.hMem = s.hScreen ? ::CreateCompatibleDC(s.hScreen) : NULL;
    void* bits = NULL;
    s.hBmp = s.hMem ? CreateImageRowsDib(w, h, &bits) : NULL;
    s.hOld = s.hBmp ? ::SelectObject(s.hMem, s.hBmp) : NULL;
    s.bits = (const BYTE*)bits;
    if (!s.hOld || !s.bits) {
        FreeSurface(s);
        return false;
    }
    s.w = w;
    s.h = h;
    return true;
}

}  // namespace

void CGifThread::BeginCapture()
{
    const int w = m_rcCapture.right - m_rcCapture.left, h = m_rcCapture.bottom - m_rcCapture.top;
    m_nRecordBudget = CxMemoryBudget();
    if (w <= 0 || h <= 0) return;
    // The first screen copy makes the display's buffers: taken before the budget is read, not
    // from the frames' room.
    if (ReadySurface(m_surface, w, h)) {
        CopyScreenPart(m_surface.hMem, m_surface.hScreen, m_rcCapture);
        ::GdiFlush();
        m_nRecordBudget = CxMemoryBudget();
    }
    const size_t block = CxImage::BlockBytes((DWORD)w, (DWORD)h, 24);
    const unsigned ahead = FramesToPrepare(w, h, block);
    CxPrepareBlocks(block, ahead < 2 ? ahead : 2);  // the first frames, before the helper thread runs
    m_preparer.Want(block, ahead);
}

unsigned CGifThread::FramesToPrepare(int w, int h, size_t block) const
{
    // Within what the recording may take: the budget at its start less the frames it holds.
    const unsigned long long frame = FrameStoreBytes(w, h), bitmap = (unsigned long long)w * h * 4;
    const unsigned long long held = (unsigned long long)m_frames.GetSize() * frame + bitmap;
    const unsigned long long room = m_nRecordBudget > held ? (m_nRecordBudget - held) / frame : 0;
    const unsigned ahead = FramesAhead(block);
    return room < ahead ? (unsigned)room : ahead;
}

void CGifThread::EndCapture()
{
    m_preparer.Want(0, 0);  // idle until the next recording
    FreeSurface(m_surface);
}

unsigned long long CGifThread::StopRoomBytes(float fScale, INT_PTR nFrames) const
{
    // Measured on recordings of 1190x800 and 600x400 stopped at the budget (the process's
    // address space at each step of editing and generating in turn): opening and closing the
    // editor keeps about 2.8 MB and a 32-bit picture of a frame; a Generate about 3.7 MB, three
    // 32-bit canvases of the output size and the file the preview holds, about 1% of the
    // frames at the output size for a changing test picture (lossy). Kept: 8 MB, the frame's
    // picture, four output canvases and 2% of the frames.
    int w = 0, h = 0;
    GetOutputSize(fScale, w, h);
    const unsigned long long cw = m_rcCapture.right > m_rcCapture.left ? m_rcCapture.right - m_rcCapture.left : 0;
    const unsigned long long ch = m_rcCapture.bottom > m_rcCapture.top ? m_rcCapture.bottom - m_rcCapture.top : 0;
    const unsigned long long canvas = (unsigned long long)w * h * 4;
    const unsigned long long file = (unsigned long long)(nFrames > 0 ? nFrames : 0) * w * h * 3 / 50;
    return (8ull << 20) + cw * ch * 4 + 4 * canvas + file;
}

unsigned long long CGifThread::StopKeepsBytes(float fScale, INT_PTR nFrames) const
{
    return OutputNeedBytes(fScale, OUTPUT_WEBP, TRUE) + StopRoomBytes(fScale, nFrames);
}

BOOL CGifThread::CaptureFrame()
{
    const RECT rc = m_rcCapture;
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0) return FALSE;
    // The store with one more frame, the screen bitmap it is copied through and what a stop
    // leaves free (generating the frames at the output size, and what the program takes for
    // itself meanwhile) must fit what was free when the recording started and what is free now:
    // a recording stopped at the budget can still be edited and generated.
    const unsigned long long frame = FrameStoreBytes(w, h), bitmap = (unsigned long long)w * h * 4;
    const unsigned long long keep = StopKeepsBytes(m_fRecordScale, m_frames.GetSize() + 1);
    if ((unsigned long long)(m_frames.GetSize() + 1) * frame + bitmap + keep > m_nRecordBudget ||
        !CxFitsMemoryBudget(frame + bitmap + keep)) {
        m_bBudgetReached = TRUE;
        return FALSE;
    }

    // The copying objects live for the recording; the frame's block was made ready ahead.
    if (!ReadySurface(m_surface, w, h)) return FALSE;
    HDC hMem = m_surface.hMem;
    CopyScreenPart(hMem, m_surface.hScreen, rc);
    if (m_nCursorMode != 0) DrawCursor(hMem, rc, m_nCursorMode);
    ::GdiFlush();  // the section's bits are read directly

    BOOL added = FALSE;
    CxImage* img = new (std::nothrow) CxImage;
    const DWORD stride = ((DWORD)w * 3 + 3) & ~3u;
    if (img && img->CreateFromArray(m_surface.bits, (DWORD)w, (DWORD)h, 24, stride, false) && img->IsValid()) {
        img->SetFlags(1, false);
        CxFrame* f = new (std::nothrow) CxFrame;
        if (f) {
            f->image = img;
            f->delay = (int)(100.0 / m_nFps);
            m_frames.Add(f);
            added = TRUE;
        }
    }
    if (!added) delete img;
    const size_t block = CxImage::BlockBytes((DWORD)w, (DWORD)h, 24);
    m_preparer.Want(block, FramesToPrepare(w, h, block));  // the next frames' blocks
    return added;
}
