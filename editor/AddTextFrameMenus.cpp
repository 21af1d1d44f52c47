// The editor's frame operation menus: delete or undelete, insert, speed, and reverse, rotate,
// flip and mirror on the whole frame list.
#include "AddTextDlg.h"
#include "TovrelApp.h"
#include "TovrelUtil.h"
#include "XListView.h"
#include "ximamemory.h"
#include <algorithm>
#include <functional>

namespace {

// Shows the first popup of menu nMenu at the bottom-left corner of the button and returns the
// chosen command, 0 when the menu was dismissed. prepare may change the popup first.
UINT TrackButtonMenu(CWnd* pOwner, UINT nMenu, UINT nButton, const std::function<void(HMENU)>& prepare = nullptr)
{
    HMENU hBar = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nMenu));
    if (!hBar) return 0;
    UINT nCmd = 0;
    CWnd* pButton = pOwner->GetDlgItem(nButton);
    if (HMENU hPopup = ::GetSubMenu(hBar, 0)) {
        if (prepare) prepare(hPopup);
        CRect rc(0, 0, 0, 0);
        if (pButton) pButton->GetWindowRect(&rc);
        nCmd = (UINT)::TrackPopupMenu(hPopup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL | TPM_LEFTALIGN | TPM_TOPALIGN,
                                      rc.left, rc.bottom, 0, pOwner->GetSafeHwnd(), NULL);
    }
    ::DestroyMenu(hBar);
    return nCmd;
}

// The picture block of an image of w x h at its depth, as the kit makes one.
uint64_t PictureBytes(uint64_t w, uint64_t h, WORD bpp)
{
    return sizeof(BITMAPINFOHEADER) + (bpp == 8 ? 256 * sizeof(RGBQUAD) : 0) + (w * bpp + 31) / 32 * 4 * h;
}

bool TurnQuarter(CxImage* pImage, bool bLeft) { return bLeft ? pImage->RotateLeft() : pImage->RotateRight(); }

enum TurnResult { TURN_DONE, TURN_NONE, TURN_MIXED };

// Turns every frame a quarter, all of them or none. A turn makes the new picture before it
// frees the old one; should one fail, the frames turned before it are turned back, in the room
// of a block as large as the largest frame, kept aside until then. TURN_NONE (said to the user)
// when the frames are as they were; TURN_MIXED when a turn back failed as well (memory taken
// meanwhile): the user is told how many stayed turned, and the first of them.
TurnResult TurnEveryFrame(CGifThread* pStore, bool bLeft)
{
    const int n = pStore->GetFrameCount();
    uint64_t largest = 0, largestTurned = 0;
    for (int i = 1; i <= n; i++) {
        const CxImage* img = pStore->GetFrameImage(i);
        if (!img || !img->IsValid()) continue;
        largest = std::max(largest, PictureBytes(img->GetWidth(), img->GetHeight(), img->GetBpp()));
        largestTurned = std::max(largestTurned, PictureBytes(img->GetHeight(), img->GetWidth(), img->GetBpp()));
    }
    const uint64_t need = largest + largestTurned;
    void* pKeptAside = CxFitsMemoryBudget(need) ? CxMalloc((size_t)largest) : NULL;
    if (!pKeptAside) {
        ShowMemoryMessage(IDS_NO_MEMORY_TURN, need);
        return TURN_NONE;
    }
    int turned = 0;
    for (; turned < n; turned++) {
        CxImage* img = pStore->GetFrameImage(turned + 1);
        if (img && img->IsValid() && !TurnQuarter(img, bLeft)) break;
    }
    CxFree(pKeptAside);
    if (turned == n) return TURN_DONE;
    int stuck = 0, first = 0;
    for (int i = turned; i >= 1; i--) {
        CxImage* img = pStore->GetFrameImage(i);
        if (img && img->IsValid() && !TurnQuarter(img, !bLeft)) {
            stuck++;
            first = i;
        }
    }
    if (!stuck) {
        ShowMemoryMessage(IDS_NO_MEMORY_TURN, need);
        return TURN_NONE;
    }
    CString format;
    format.LoadString(IDS_TURN_LEFT_MIXED);
    WCHAR text[512];
    ::wsprintfW(text, format, stuck, first);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return TURN_MIXED;
}

}  // namespace

void CAddTextDlg::OnBnClickedDeleteFrames()
{
    const UINT nCmd = TrackButtonMenu(this, IDR_FRAME_DELETE_MENU, IDC_ED_DELETE_FRAMES);
    if (!m_pFrameStrip) return;
    if (nCmd == ID_FRAMES_TOGGLE) {
        m_pFrameStrip->ToggleIncludeSelected();
        m_pFrameStrip->InvalidateRect(NULL, TRUE);
        InvalidateRect(&m_rcImage, FALSE);
        m_pFrameStrip->SetFocus();
    } else if (nCmd == ID_FRAMES_REMOVE) {
        m_pFrameStrip->DeleteSelectedFrames();
    }
}

void CAddTextDlg::OnBnClickedInsertFrames()
{
    if (!m_pFrameStrip) return;
    if (m_nCurFrame < 1) {
        m_pFrameStrip->InsertImages(0);
        return;
    }
    CString fmt, before, after;
    fmt.LoadString(IDS_INSERT_BEFORE);
    before.Format(fmt, m_nCurFrame);
    fmt.LoadString(IDS_INSERT_AFTER);
    after.Format(fmt, m_nCurFrame);
    const UINT nCmd = TrackButtonMenu(this, IDR_FRAME_INSERT_MENU, IDC_ED_INSERT_FRAMES, [&](HMENU hPopup) {
        ::ModifyMenuW(hPopup, ID_INSERT_BEFORE, MF_BYCOMMAND | MF_STRING, ID_INSERT_BEFORE, before);
        ::ModifyMenuW(hPopup, ID_INSERT_AFTER, MF_BYCOMMAND | MF_STRING, ID_INSERT_AFTER, after);
    });
    if (nCmd == ID_INSERT_BEFORE) m_pFrameStrip->InsertImages(m_nCurFrame - 1);
    else if (nCmd == ID_INSERT_AFTER) m_pFrameStrip->InsertImages(m_nCurFrame);
}

void CAddTextDlg::OnBnClickedSpeed()
{
    const UINT nCmd = TrackButtonMenu(this, IDR_FRAME_SPEED_MENU, IDC_ED_SPEED);
    if (!m_pFrameStrip) return;
    if (nCmd == ID_SPEED_FASTER) m_pFrameStrip->DecreaseAllDelays();
    else if (nCmd == ID_SPEED_SLOWER) m_pFrameStrip->IncreaseAllDelays();
}

void CAddTextDlg::OnBnClickedReverse()
{
    const UINT nCmd = TrackButtonMenu(this, IDR_FRAME_REVERSE_MENU, IDC_ED_REVERSE);
    if (!OnFrameOperation(nCmd) && nCmd == ID_FRAMES_REVERSE) return;  // nothing to reverse, nothing to repaint
    if (m_pFrameStrip) m_pFrameStrip->InvalidateRect(NULL, TRUE);
    InvalidateRect(&m_rcPreview, TRUE);
}

BOOL CAddTextDlg::OnFrameOperation(UINT nCmd)
{
    switch (nCmd) {
    case ID_FRAMES_REVERSE: return ReverseFrames();
    case ID_FRAMES_ROTATE_LEFT: return RotateFrames(TRUE);
    case ID_FRAMES_ROTATE_RIGHT: return RotateFrames(FALSE);
    case ID_FRAMES_FLIP: return FlipFrames(FALSE);
    case ID_FRAMES_MIRROR: return FlipFrames(TRUE);
    default: return FALSE;
    }
}

BOOL CAddTextDlg::ReverseFrames()
{
    CGifThread* pStore = FrameStore();
    const int n = pStore ? pStore->GetFrameCount() : 0;
    if (n < 2) return FALSE;
    CxFrameArray& frames = pStore->m_frames;
    // Only the records move; each keeps its image, delay and include mark.
    for (int k = 1; k <= n / 2; k++) {
        CxFrame* t = frames[k - 1];
        frames[k - 1] = frames[n - k];
        frames[n - k] = t;
    }
    if (m_pFrameStrip) {
        for (INT_PTR s = 0; s < m_pFrameStrip->m_slides.GetSize(); s++) {
            CSlide* pSlide = m_pFrameStrip->m_slides[s];
            pSlide->m_pFrame = s < n ? frames[s] : NULL;
            pSlide->m_bSelected = 0;
        }
        // The strip's current frame follows the same picture as the editor's.
        if (m_pFrameStrip->m_nCurFrame >= 1 && m_pFrameStrip->m_nCurFrame <= n)
            m_pFrameStrip->m_nCurFrame = n - m_pFrameStrip->m_nCurFrame + 1;
    }
    if (m_nCurFrame >= 1 && m_nCurFrame <= n) m_nCurFrame = n - m_nCurFrame + 1;
    return TRUE;
}

BOOL CAddTextDlg::RotateFrames(BOOL bLeft)
{
    CGifThread* pStore = FrameStore();
    CxImage* pFirst = pStore ? pStore->GetFrameImage(1) : NULL;
    if (!pFirst) return FALSE;  // no frame, no size
    const CSize before((int)pFirst->GetWidth(), (int)pFirst->GetHeight());
    const TurnResult result = TurnEveryFrame(pStore, bLeft != FALSE);
    if (result == TURN_NONE) return FALSE;
    if (result == TURN_DONE) TurnCaptions(bLeft ? ID_FRAMES_ROTATE_LEFT : ID_FRAMES_ROTATE_RIGHT, before);
    // The knob and the output size follow the first frame, turned (or left turned).
    const int w = (int)pFirst->GetWidth(), h = (int)pFirst->GetHeight();
    if (result == TURN_MIXED && CSize(w, h) == before) return FALSE;
    m_knobWidth.SetRange(50, w, FALSE);
    m_knobWidth.SetPos((int)(w * theApp.m_fOutputScale + 0.5f));
    m_knobWidth.Invalidate();
    pStore->SetCaptureRect(0, 0, w, h, 0);
    return result == TURN_DONE;
}

BOOL CAddTextDlg::FlipFrames(BOOL bMirror)
{
    CGifThread* pStore = FrameStore();
    CxImage* pFirst = pStore ? pStore->GetFrameImage(1) : NULL;
    if (!pFirst) return FALSE;
    const CSize size((int)pFirst->GetWidth(), (int)pFirst->GetHeight());
    for (int i = 1; i <= pStore->GetFrameCount(); i++) {
        CxImage* img = pStore->GetFrameImage(i);
        if (bMirror) img->Mirror();
        else img->Flip();
    }
    TurnCaptions(bMirror ? ID_FRAMES_MIRROR : ID_FRAMES_FLIP, size);
    return TRUE;
}
