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
    ::PatBlt(hDst, 0, 0, w, h, BLACKNESS);
    RECT screen = GetVirtualScreenRect();
    RECT part;
    if (!::IntersectRect(&part, &rc, &screen)) return;
    ::BitBlt(hDst, part.left - rc.left, part.top - rc.top, part.right - part.left, part.bottom - part.top, hScreen,
             part.left, part.top, SRCCOPY | CAPTUREBLT);
}

unsigned long long CGifThread::FrameStoreBytes(int w, int h)
{
    return ((((unsigned long long)w * 3 + 3) & ~3ull) * (unsigned long long)h) + sizeof(BITMAPINFOHEADER) +
           sizeof(CxImage) + sizeof(CxFrame);
}

BOOL CGifThread::CaptureFrame()
{
    const RECT rc = m_rcCapture;
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0) return FALSE;
    // The store with one more frame, the screen bitmap it is copied through and what generating
    // the frames at the output size needs must fit what was free when the recording started and
    // what is free now: a recording stopped at the budget can still be generated.
    const unsigned long long frame = FrameStoreBytes(w, h), bitmap = (unsigned long long)w * h * 4;
    const unsigned long long output = OutputNeedBytes(m_fRecordScale, OUTPUT_WEBP, TRUE);
    if ((unsigned long long)(m_frames.GetSize() + 1) * frame + bitmap + output > m_nRecordBudget ||
        !CxFitsMemoryBudget(frame + bitmap + output)) {
        m_bBudgetReached = TRUE;
        return FALSE;
    }

    HDC hScreen = ::GetDC(NULL);
    if (!hScreen) return FALSE;
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBmp = hMem ? ::CreateCompatibleBitmap(hScreen, w, h) : NULL;
    if (!hMem || !hBmp) {
        if (hBmp) ::DeleteObject(hBmp);
        if (hMem) ::DeleteDC(hMem);
        ::ReleaseDC(NULL, hScreen);
        return FALSE;
    }
    HGDIOBJ old = ::SelectObject(hMem, hBmp);
    CopyScreenPart(hMem, hScreen, rc);
    if (m_nCursorMode != 0) DrawCursor(hMem, rc, m_nCursorMode);
    ::SelectObject(hMem, old);

    BOOL added = FALSE;
    CxImage* img = new (std::nothrow) CxImage;
    if (img && img->CreateFromHBITMAP(hBmp) && img->IsValid()) {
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

    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
    ::ReleaseDC(NULL, hScreen);
    return added;
}
