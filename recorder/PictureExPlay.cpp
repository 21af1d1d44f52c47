// Playing the decoded frames onto the logical screen and taking a picture after each.
#include "PictureEx.h"
#include "FrameFit.h"
#include "ProgressWnd.h"

// A delay below 1, such as 0 or the 0xFFFFFFFF of a frame with no graphic control extension (which
// casts to -1), becomes 5; any other value is kept.
int CPictureEx::FrameDelay(UINT nDelay) { return (int)nDelay < 1 ? 5 : (int)nDelay; }

BOOL CPictureEx::PumpProgress(CProgressWnd* pProgress) { return ::PumpProgress(pProgress); }

// Applies a frame's disposal after it has been taken. Disposal 2 fills its rectangle with the
// background colour. Disposal 3 copies back the area saved before the frame was rendered, then
// frees that save so the next such frame saves afresh. Any other value leaves the screen as the
// frame drew it.
void CPictureEx::DisposeFrame(const GIFFRAME& frame)
{
    const RECT rc = PlayRect(frame.offset, frame.size);
    if (frame.disposal == 2) {
        HBRUSH hBrush = ::CreateSolidBrush(m_bkColor);
        ::FillRect(m_screenDC, &rc, hBrush);
        ::DeleteObject(hBrush);
    } else if (frame.disposal == 3 && m_saveDC) {
        ::BitBlt(m_screenDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, m_saveDC, 0, 0, SRCCOPY);
        ReleaseMemoryDC(m_saveDC, m_saveBitmap, m_saveOldBitmap);
    }
}

template <class Take> void CPictureEx::Play(CProgressWnd* pProgress, Take take)
{
    // Without a prepared screen nothing is played, so ExtractFramesAsIs and ExtractImages return
    // 0.
    if (!m_screenReady) return;
    const UINT count = (UINT)m_frameList.GetSize();
    // A frame left from an earlier play is disposed of first.
    if (m_curFrame < count) DisposeFrame(m_frameList[m_curFrame]);
    for (; m_curFrame < count; m_curFrame++) {
        GIFFRAME& frame = m_frameList[m_curFrame];
        bool keepOn = true;
        // Decoded now and released once played: one decoded frame at a time.
        if (!frame.picture && frame.gif) {
            frame.picture = DecodePicture(frame.gif, frame.gifLength, TRUE);  // the stream frees the block
            frame.gif = NULL;
        }
        PumpProgress(pProgress);
        if (frame.picture) {
            const RECT rc = PlayRect(frame.offset, frame.size);
            const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
            // Disposal 3 needs the area under the frame as it was before rendering. When the save
            // bitmap cannot be made, the DC is dropped and the frame is later left in place.
            if (frame.disposal == 3 && !m_saveDC) {
                m_saveDC = ::CreateCompatibleDC(m_screenDC);
                m_saveBitmap = m_saveDC ? ::CreateCompatibleBitmap(m_screenDC, cx, cy) : NULL;
                if (m_saveBitmap) {
                    m_saveOldBitmap = ::SelectObject(m_saveDC, m_saveBitmap);
                    ::BitBlt(m_saveDC, 0, 0, cx, cy, m_screenDC, rc.left, rc.top, SRCCOPY);
                } else if (m_saveDC) {
                    ::DeleteDC(m_saveDC);
                    m_saveDC = NULL;
                }
            }
            OLE_XSIZE_HIMETRIC hmWidth = 0;
            OLE_YSIZE_HIMETRIC hmHeight = 0;
            frame.picture->get_Width(&hmWidth);
            frame.picture->get_Height(&hmHeight);
            // The source starts at the picture's bottom edge with a negative height, which is the
            // HIMETRIC form that draws it upright, stretched to the played rectangle.
            HRESULT hr = frame.picture->Render(m_screenDC, rc.left, rc.top, cx, cy, 0, hmHeight, hmWidth, -hmHeight, NULL);
            if (SUCCEEDED(hr)) {
                ::GdiFlush();
                keepOn = take(frame);
            }
            // Disposal comes only after take(), so each picture shows the frame as drawn; the
            // decoded picture is then released at once.
            DisposeFrame(frame);
            frame.picture->Release();
            frame.picture = NULL;
        }
        PumpProgress(pProgress);
        // break skips the loop's own increment, so the stopped frame counts as played and a later
        // Play resumes after it.
        if (!keepOn) {
            m_curFrame++;
            break;
        }
    }
}

namespace {

// The logical screen as a new included image; NULL when it cannot be read.
CxImage* TakeScreen(HBITMAP hScreen)
{
    CxImage* image = new CxImage;
    if (!image->CreateFromHBITMAP(hScreen)) {
        delete image;
        return NULL;
    }
    image->SetFlags(1, false);
    return image;
}

void AppendFrame(CxFrameArray* out, CxImage* image, int delay)
{
    CxFrame* record = new CxFrame;
    record->image = image;
    record->delay = delay;
    out->Add(record);
}

}  // namespace

int CPictureEx::ExtractFrames(int width, int height, CxFrameArray* out, CProgressWnd* pProgress)
{
    if (!out || m_curFrame >= (UINT)m_frameList.GetSize()) return 0;
    // Played at the size the screen is fitted to when that is smaller than the screen.
    const FitPlacement p = FitInto((int)m_screenSize.cx, (int)m_screenSize.cy, width, height);
    const BOOL bSmaller = p.width < m_screenSize.cx || p.height < m_screenSize.cy;
    // A new screen is made when the fitted size is below the logical one or no screen is ready
    // yet; if that fails, nothing is extracted.
    if ((bSmaller || !m_screenReady) && !PrepareScaledScreen(p.width, p.height)) return 0;
    CxImage* canvas = CreateBlackCanvas(width, height);
    if (!canvas) return 0;
    // A screen played at the frame size is the frame itself.
    const BOOL bWhole = p.width == width && p.height == height && p.xOffset == 0 && p.yOffset == 0 &&
                        m_playSize.cx == width && m_playSize.cy == height;
    int added = 0;
    Play(pProgress, [&](const GIFFRAME& frame) {
        if (bWhole) {
            CxImage* image = TakeScreen(m_screenBitmap);
            if (!image) return FALSE;
            AppendFrame(out, image, FrameDelay(frame.delay));
            added++;
            return TRUE;
        }
        // Each record gets its own copy of the black canvas with the screen fitted onto it; the
        // canvas itself is deleted after the play.
        CxImage* image = new CxImage(*canvas);
        CxImage screen;
        if (!image->IsValid() || !screen.CreateFromHBITMAP(m_screenBitmap) || !FitOnCanvas(*image, screen)) {
            delete image;
            return FALSE;
        }
        image->SetFlags(1, false);
        AppendFrame(out, image, FrameDelay(frame.delay));
        added++;
        return TRUE;
    });
    delete canvas;
    return added;
}

int CPictureEx::ExtractFramesAsIs(CxFrameArray* out, CProgressWnd* pProgress)
{
    if (!out) return 0;
    int added = 0;
    Play(pProgress, [&](const GIFFRAME& frame) {
        CxImage* image = TakeScreen(m_screenBitmap);
        if (!image) return FALSE;
        AppendFrame(out, image, FrameDelay(frame.delay));
        added++;
        return TRUE;
    });
    return added;
}

int CPictureEx::ExtractImages(CxImageArray* out, CProgressWnd* pProgress)
{
    if (!out) return 0;
    int added = 0;
    Play(pProgress, [&](const GIFFRAME&) {
        CxImage* image = TakeScreen(m_screenBitmap);
        if (!image) return FALSE;
        out->Add(image);
        added++;
        return TRUE;
    });
    return added;
}
