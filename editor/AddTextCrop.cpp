// The editor's crop: a tracker over the shown frame, then every frame cut to it.
#include "AddTextDlg.h"
#include "MyRectTracker.h"
#include "TovrelApp.h"
#include "XListView.h"
#include <algorithm>

namespace {
// Dotted outline, with the resize handles drawn outside the rectangle rather than over it.
const UINT kTrackerStyle = CRectTracker::dottedLine | CRectTracker::resizeOutside;
// Set as the tracker's m_sizeMin, the smallest size the crop rectangle is dragged to on the
// preview, whatever the frame's scale.
const int kMinCrop = 60;  // preview pixels
}  // namespace

// Acts as a toggle: a click while a tracker exists ends the crop through EndCrop. Otherwise it
// starts one over m_rcImage and saves the knob position for DeleteTracker to restore. It also
// shows the frame's full width on the knob and disables every control in kEnabled except the crop
// button, which must stay live for the second click.
void CAddTextDlg::OnBnClickedCrop()
{
    if (m_pTracker) {
        EndCrop();
        return;
    }
    CGifThread* pStore = FrameStore();
    CxImage* pImage = pStore ? pStore->GetFrameImage(m_nCurFrame) : NULL;
    // Only a shown (included) frame can be cropped; the check box's own toggle is undone.
    if (!pImage || pImage->GetFlags() == 0 || m_rcImage.IsRectEmpty()) {
        m_btnCrop.SetCheck(0, TRUE);
        return;
    }
    m_pTracker = new CMyRectTracker(&m_rcImage, kTrackerStyle);
    m_pTracker->m_sizeMin = CSize(kMinCrop, kMinCrop);
    m_pTracker->m_rcBound = m_rcImage;
    m_nKnobBeforeCrop = m_knobWidth.GetPos();
    m_knobWidth.SetPos((int)pImage->GetWidth());
    InvalidateRect(&m_rcPreview, TRUE);
    EnableControls(FALSE);
    GetDlgItem(IDC_ED_CROP)->EnableWindow(TRUE);
}

// TPM_RETURNCMD makes the menu's choice come back as the return value instead of a WM_COMMAND, and
// 0 when the menu is dismissed. Only a confirm with a tracker still alive crops, and the tracker
// rectangle is first mapped from preview to frame pixels with m_fScale. The warning comes last,
// after the tracker is gone and the tools are enabled again.
void CAddTextDlg::EndCrop()
{
    CRect rcButton;
    m_btnCrop.GetWindowRect(&rcButton);
    UINT nCmd = 0;
    CMenu menu;
    if (menu.LoadMenu(IDR_CROP_MENU)) {
        CMenu* pPopup = menu.GetSubMenu(0);
        if (pPopup)
            nCmd = (UINT)pPopup->TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL, rcButton.left,
                                                rcButton.bottom, this);
        menu.DestroyMenu();
    }
    // The menu's loop may have ended the crop already (a resize).
    const BOOL bConfirmed = nCmd == ID_CROP_CONFIRM && m_pTracker;
    const BOOL bCropped = bConfirmed && CropFrames(CMyRectTracker::FrameRect(m_pTracker->m_rect, m_rcImage, m_fScale));
    DeleteTracker(bCropped);
    EnableControls(TRUE);
    InvalidateRect(&m_rcPreview, TRUE);
    if (bConfirmed && !bCropped) AfxMessageBox(IDS_CROP_REFUSED, MB_OK | MB_ICONWARNING);
}

// Works in two passes over all frames: the first only checks and the second crops, so a refusal
// leaves every frame untouched. On success the knob, the capture rectangle and the captions are
// set to the first frame's new size, and the output scale goes back to 1.
BOOL CAddTextDlg::CropFrames(const CRect& rcFrame)
{
    CGifThread* pStore = FrameStore();
    if (!pStore || pStore->GetFrameCount() <= 0) return FALSE;
    // A rectangle that leaves nothing of some frame is refused before any frame changes.
    CRect rc(rcFrame);
    rc.NormalizeRect();
    // Only left and top are clamped: a rectangle from (-10,-5) to (100,80) becomes (0,0)-(100,80)
    // before the checks.
    rc.left = std::max(0, (int)rc.left);  // as the kit clips it
    rc.top = std::max(0, (int)rc.top);
    for (int n = 1; n <= pStore->GetFrameCount(); n++) {
        CxImage* pImage = pStore->GetFrameImage(n);
        if (!pImage) continue;
        const CRect whole(0, 0, (int)pImage->GetWidth(), (int)pImage->GetHeight());
        CRect kept;
        // An empty intersection, such as a left edge of 500 on a 400-wide frame, refuses the whole
        // crop.
        if (!kept.IntersectRect(&rc, &whole)) return FALSE;
    }
    int nCropped = 0;
    for (int n = 1; n <= pStore->GetFrameCount(); n++) {
        CxImage* pImage = pStore->GetFrameImage(n);
        if (!pImage) continue;
        // The frame's included mark is reduced to 0 or 1 and put back after Crop.
        const DWORD mark = pImage->GetFlags() != 0 ? 1 : 0;
        if (pImage->Crop(rc.left, rc.top, rc.right, rc.bottom)) nCropped++;
        pImage->SetFlags(mark, false);
    }
    if (nCropped == 0) return FALSE;
    CxImage* pFirst = pStore->GetFrameImage(1);
    if (pFirst) {
        const int w = (int)pFirst->GetWidth();
        m_knobWidth.SetRange(50, w, FALSE);
        m_knobWidth.SetPos(w);
        pStore->SetCaptureRect(0, 0, w, (int)pFirst->GetHeight(), 0);
        CropCaptions(rc, CSize(w, (int)pFirst->GetHeight()));
    }
    theApp.m_fOutputScale = 1.0f;
    m_knobWidth.InvalidateRect(NULL, TRUE);
    if (m_pFrameStrip) m_pFrameStrip->InvalidateRect(NULL, TRUE);
    return TRUE;
}

BOOL CAddTextDlg::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_pTracker && pWnd == this && m_pTracker->SetCursor(this, nHitTest)) return TRUE;
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

void CAddTextDlg::DeleteTracker(BOOL bCropped)
{
    // A crop that did not happen gives the knob back the width it showed.
    if (m_pTracker && !bCropped) {
        m_knobWidth.SetPos(m_nKnobBeforeCrop);
        m_knobWidth.InvalidateRect(NULL, TRUE);
    }
    delete m_pTracker;
    m_pTracker = NULL;
}

void CAddTextDlg::TrackCrop(CPoint point)
{
    if (m_pTracker) m_pTracker->Track(this, point, TRUE, NULL);
}

void CAddTextDlg::DrawTracker(CDC* pDC)
{
    if (!m_pTracker) return;
    m_pTracker->Draw(pDC);
    m_pTracker->DrawSizeLabel(pDC, m_fScale);
}
