// The editor's preview: the current frame fitted over the hatch, mouse routing, slow playback.
#include "AddTextDlg.h"
#include "XListView.h"
#include <algorithm>

namespace {
const UINT_PTR kPlayTimer = 1;
const UINT kPlayInterval = 200;  // five frames a second
}  // namespace

// Returns frame pixels per preview pixel. The larger of the two ratios is taken so that both sides
// fit. For 800 x 600 in 400 x 400, fx is 2 and fy is 1.5, so the scale is 2 and the frame shows at
// 400 x 300. For 200 x 100 the scale would be 0.5, which is raised to 1: small frames are never
// enlarged.
float CAddTextDlg::FitScale(int w, int h, int wp, int hp)
{
    const float fx = (float)((double)w / wp);
    const float fy = (float)((double)h / hp);
    float f = fy < fx ? fx : fy;
    return f < 1.0f ? 1.0f : f;
}

// This inverts DrawFrame's mapping, using the m_rcImage and m_fScale of the last draw, and
// truncates the result. At scale 2, a point 10 pixels right of the image's left edge gives frame x
// 20.
CPoint CAddTextDlg::ToFrame(CPoint point) const
{
    return CPoint((int)((point.x - m_rcImage.left) * m_fScale), (int)((point.y - m_rcImage.top) * m_fScale));
}

void CAddTextDlg::OnPaint()
{
    CPaintDC dc(this);
    const int wp = m_rcPreview.Width(), hp = m_rcPreview.Height();
    if (wp <= 0 || hp <= 0) return;
    CDC mem;
    mem.CreateCompatibleDC(NULL);
    CBitmap bmp;
    // The bitmap is made compatible with the paint DC, not with the fresh memory DC, whose bitmap
    // would be monochrome.
    bmp.CreateCompatibleBitmap(&dc, wp, hp);
    CBitmap* pOld = mem.SelectObject(&bmp);
    // Resetting the brush origin aligns the hatch with the buffer's corner instead of the
    // window's.
    if (m_brHatch.GetSafeHandle()) {
        ::UnrealizeObject(m_brHatch.GetSafeHandle());
        ::SetBrushOrgEx(mem.GetSafeHdc(), 0, 0, NULL);
        ::FillRect(mem.GetSafeHdc(), CRect(0, 0, wp, hp), (HBRUSH)m_brHatch.GetSafeHandle());
    }
    DrawFrame(&mem);
    if (m_pMaskDC) {
        // The mask stretched over the shown image, whatever size the image is shown at now.
        BLENDFUNCTION bf = {AC_SRC_OVER, 0, 63, 0};
        const CSize mask = MaskSize();
        ::GdiAlphaBlend(mem.GetSafeHdc(), m_rcImage.left - m_rcPreview.left, m_rcImage.top - m_rcPreview.top,
                        m_rcImage.Width(), m_rcImage.Height(), m_pMaskDC->GetSafeHdc(), 0, 0, mask.cx, mask.cy, bf);
    }
    dc.BitBlt(m_rcPreview.left, m_rcPreview.top, wp, hp, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(pOld);
    bmp.DeleteObject();
    mem.DeleteDC();
    // The tracker is drawn on the window after the buffer is copied, so it stays on top of the
    // picture.
    if (m_pTracker) DrawTracker(&dc);
}

void CAddTextDlg::DrawFrame(CDC* pDC)
{
    CGifThread* pStore = FrameStore();
    CxImage* pImage = pStore ? pStore->GetFrameImage(m_nCurFrame) : NULL;
    // A frame whose flags are 0 is not drawn and leaves the bare hatch; playback skips such frames
    // too.
    if (!pImage || pImage->GetFlags() == 0) return;
    const int w = (int)pImage->GetWidth(), h = (int)pImage->GetHeight();
    if (w <= 0 || h <= 0) return;

    CxImage* pCopy = NULL;
    if (m_pFilterTable && m_pFilterTable->IsValid()) {
        // The filter works on a copy, so the stored frame keeps its own pixels.
        pCopy = new CxImage(*pImage, true, true, true);
        ApplyFilterTable(pCopy);
    }
    CDC frame;
    frame.CreateCompatibleDC(NULL);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(pDC, w, h);
    CBitmap* pOld = frame.SelectObject(&bmp);
    (pCopy ? pCopy : pImage)->Draw(frame.GetSafeHdc(), 0, 0, w, h, NULL, true);
    delete pCopy;
    // Captions are drawn at the frame's own size, in frame pixels, so they scale together with the
    // picture.
    for (POSITION pos = theCaptionList.GetHeadPosition(); pos;) {
        CAPTION* c = (CAPTION*)theCaptionList.GetNext(pos);
        if (c->Covers(m_nCurFrame)) DrawCaption(&frame, c);
    }

    const int wp = m_rcPreview.Width(), hp = m_rcPreview.Height();
    // The scale is recomputed on every draw, and ToFrame relies on the latest value.
    m_fScale = FitScale(w, h, wp, hp);
    // Never scaled below one pixel in either direction (a 16383 x 8 still stays a line).
    const int ws = std::max(1, (int)(w / m_fScale)), hs = std::max(1, (int)(h / m_fScale));
    // Centres the image within the buffer. With a 400 x 400 preview and a 400 x 300 image, x is
    // 200 - 200 = 0 and y is 200 - 150 = 50.
    const int x = m_rcPreview.CenterPoint().x - m_rcPreview.left - ws / 2;
    const int y = m_rcPreview.CenterPoint().y - m_rcPreview.top - hs / 2;
    // HALFTONE stretching needs the brush origin to be set again, which the next line does.
    pDC->SetStretchBltMode(HALFTONE);
    ::SetBrushOrgEx(pDC->GetSafeHdc(), x, y, NULL);
    pDC->StretchBlt(x, y, ws, hs, &frame, 0, 0, w, h, SRCCOPY);
    // m_rcImage is stored in client coordinates for hit tests, strokes and the mask overlay.
    m_rcImage.SetRect(m_rcPreview.left + x, m_rcPreview.top + y, m_rcPreview.left + x + ws, m_rcPreview.top + y + hs);
    frame.SelectObject(pOld);
    bmp.DeleteObject();
    frame.DeleteDC();
}

void CAddTextDlg::DrawCaption(CDC* pDC, CAPTION* c)
{
    // The box is measured again on every draw, and c->y is its bottom edge, so the box spans y -
    // cy to y.
    const CSize size = c->MeasureText(pDC->GetSafeHdc());
    c->cx = size.cx;
    c->cy = size.cy;
    CFont font;
    font.CreateFontIndirect(&c->textInfo.lfont);
    CFont* pOldFont = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(c->textInfo.fcolor);
    const WCHAR* text = c->textInfo.text;
    const CRect r(c->x, c->y - c->cy, c->x + c->cx, c->y);
    // DT_NOPREFIX shows "&" literally instead of as an underline mark.
    const UINT fmt = DT_NOPREFIX | DT_VCENTER;
    // Background style 1 fills the box with the back colour. Styles 2 and 3 draw the text in the
    // back colour at every offset within plus or minus 1 or plus or minus 3 pixels, which is 9 or
    // 49 passes, to make an outline. Any other value draws plain text.
    if (c->nBkStyle == 1) {
        pDC->FillSolidRect(&r, c->textInfo.bcolor);
    } else if (c->nBkStyle == 2 || c->nBkStyle == 3) {
        const int d = c->nBkStyle == 2 ? 1 : 3;
        pDC->SetTextColor(c->textInfo.bcolor);
        for (int dx = -d; dx <= d; dx++)
            for (int dy = -d; dy <= d; dy++) {
                CRect o(r);
                o.OffsetRect(dx, dy);
                ::DrawTextW(pDC->GetSafeHdc(), text, -1, &o, fmt);
            }
    }
    pDC->SetTextColor(c->textInfo.fcolor);
    CRect t(r);
    ::DrawTextW(pDC->GetSafeHdc(), text, -1, &t, fmt);
    pDC->SelectObject(pOldFont);
    font.DeleteObject();
    // The selected caption gets a highlight-coloured frame 2 pixels outside its box.
    if (c->bSelected == 1) {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_HIGHLIGHT));
        CPen* pOldPen = pDC->SelectObject(&pen);
        pDC->MoveTo(c->x - 2, c->y - c->cy - 2);
        pDC->LineTo(c->x - 2, c->y + 2);
        pDC->LineTo(c->x + c->cx + 2, c->y + 2);
        pDC->LineTo(c->x + c->cx + 2, c->y - c->cy - 2);
        pDC->LineTo(c->x - 2, c->y - c->cy - 2);
        pDC->SelectObject(pOldPen);
        pen.DeleteObject();
    }
}

void CAddTextDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    // In crop mode every click goes to the tracker.
    if (m_pTracker) {
        TrackCrop(point);
        InvalidateRect(&m_rcPreview, TRUE);
        return;
    }
    if (m_rcImage.PtInRect(point)) {
        m_ptLast = point;
        HitTestCaption(ToFrame(point));
        InvalidateRect(&m_rcImage, FALSE);
    } else if (m_pMaskDC) {
        m_ptLast = point;  // a stroke begun beside the image enters it from here
    }
    CDialog::OnLButtonDown(nFlags, point);
}

void CAddTextDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    // While cropping, mouse moves are ignored.
    if (m_pTracker) return;
    if ((nFlags & MK_LBUTTON) && m_pMaskDC) {
        // The stroke follows the pointer outside the image too: a drag that leaves the image
        // paints up to its edge, and one that comes back (or began beside it) comes in where the
        // pointer does. The mask clips the line at its edge.
        if (m_rcImage.PtInRect(point) || m_rcImage.PtInRect(m_ptLast)) {
            MaskStroke(m_ptLast, point);
            InvalidateRect(&m_rcImage, FALSE);
        }
        m_ptLast = point;
    } else if ((nFlags & MK_LBUTTON) && m_rcImage.PtInRect(point)) {
        DragCaption(ToFrame(point));
    }
    CDialog::OnMouseMove(nFlags, point);
}

void CAddTextDlg::OnLButtonUp(UINT nFlags, CPoint point) { CDialog::OnLButtonUp(nFlags, point); }

void CAddTextDlg::OnBnClickedSlowPlay()
{
    // A second click on the play button stops playback and enables the controls again.
    if (m_bPlaying) {
        KillTimer(kPlayTimer);
        m_bPlaying = 0;
        EnableControls(TRUE);
        return;
    }
    // At least two slides are needed to play.
    if (!m_pFrameStrip || m_pFrameStrip->m_slides.GetSize() <= 1) return;
    for (INT_PTR i = 0; i < m_pFrameStrip->m_slides.GetSize(); i++) m_pFrameStrip->m_slides[i]->m_bSelected = 0;
    // Playback starts from the strip's top visible slide. With an item height of 80 and a scroll
    // position of 240, this is frame 4.
    m_nCurFrame = m_pFrameStrip->GetScrollPosition().y / m_pFrameStrip->GetItemHeight() + 1;
    CGifThread* pStore = FrameStore();
    CxImage* pImage = pStore ? pStore->GetFrameImage(m_nCurFrame) : NULL;
    if (pImage && pImage->GetFlags() == 1 && m_nCurFrame <= m_pFrameStrip->m_slides.GetSize()) {
        m_pFrameStrip->m_slides[m_nCurFrame - 1]->m_bSelected = 1;
        m_pFrameStrip->InvalidateRect(NULL, TRUE);
        InvalidateRect(&m_rcImage, FALSE);
    }
    m_bPlaying = 1;
    EnableControls(FALSE);
    // The play button alone stays enabled so that it can stop playback.
    GetDlgItem(IDC_ED_SLOW_PLAY)->EnableWindow(TRUE);
    SetTimer(kPlayTimer, kPlayInterval, NULL);
}

void CAddTextDlg::OnTimer(UINT_PTR nIDEvent)
{
    CGifThread* pStore = FrameStore();
    const int n = pStore ? pStore->GetFrameCount() : 0;
    // After the last frame, playback wraps to frame 1.
    m_nCurFrame = m_nCurFrame + 1 > n ? 1 : m_nCurFrame + 1;
    int i = m_nCurFrame, tries = 0;
    // Frames with flags 0 are skipped. Once more than n have been skipped, no frame can be shown,
    // so playback stops and the button is unchecked.
    for (CxImage* pImage; (pImage = pStore ? pStore->GetFrameImage(i) : NULL) && pImage->GetFlags() == 0;) {
        if (++tries > n) {
            OnBnClickedSlowPlay();
            m_btnSlowPlay.SetCheck(0, TRUE);
            return;
        }
        i = i >= n ? 1 : i + 1;
    }
    m_nCurFrame = i;
    if (m_pFrameStrip) {
        CArray<CSlide*, CSlide* const&>& slides = m_pFrameStrip->m_slides;
        for (INT_PTR k = 0; k < slides.GetSize(); k++) slides[k]->m_bSelected = 0;
        if (i >= 1 && i <= slides.GetSize()) slides[i - 1]->m_bSelected = 1;
        const int item = m_pFrameStrip->GetItemHeight();
        CRect client;
        m_pFrameStrip->GetClientRect(&client);
        // A partly visible row counts as a row: a client height of 250 with items of 80 gives 3 +
        // 1 = 4.
        int v = client.Height() / item + (client.Height() % item ? 1 : 0);
        if (v > slides.GetSize()) v = (int)slides.GetSize();
        const int f = m_pFrameStrip->GetScrollPosition().y / item + 1;
        // When the current frame is outside the visible rows, the strip scrolls to put it at the
        // top.
        if (m_nCurFrame < f || m_nCurFrame > f + v - 1)
            m_pFrameStrip->ScrollToPosition(CPoint(0, (m_nCurFrame - 1) * item));
        m_pFrameStrip->InvalidateRect(NULL, TRUE);
    }
    InvalidateRect(&m_rcImage, FALSE);
    CDialog::OnTimer(nIDEvent);
}
