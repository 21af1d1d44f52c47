/*
 * Shows the frames of the shared frame store as a vertical strip of slides. Mouse and keyboard
 * input becomes selection, include marks, delay changes and saving. Frame numbers here are
 * 1-based: m_nCurFrame is the current one, 0 for none, and each change made here is posted to the
 * parent as UM_GOTO_FRAME. Item height comes from laying out a scratch CSlide at the client width.
 * OnDraw paints only the visible slides into a memory bitmap, and StripVScroll keeps scrolling on
 * whole items.
 */
#include "XListView.h"
#include "FileCopy.h"
#include "StripScroll.h"
#include <afxdlgs.h>
#include <algorithm>
#include <string.h>
#include "TovrelDlg.h"
#include "resource.h"

namespace {
const UINT kDeleteMenuCommand = 7;  // the editor's delete-menu button
}

IMPLEMENT_DYNCREATE(XListView, CScrollView)

BEGIN_MESSAGE_MAP(XListView, CScrollView)
    ON_WM_LBUTTONDOWN()
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_ERASEBKGND()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

XListView::XListView() : m_nCurFrame(0), m_nItemHeight(1000) {}

// The editor deletes the slides when it closes; any left are freed here (never their frames).
XListView::~XListView() { DeleteAllSlides(); }

// NULL when the editor has no frame store.
CxFrameArray* XListView::GetFrameList()
{
    CGifThread* store = CTovrelDlg::GetFrameStore();
    return store ? &store->m_frames : NULL;
}

BOOL XListView::PreCreateWindow(CREATESTRUCTW& cs) { return CScrollView::PreCreateWindow(cs); }

// The slide does not own pFrame; the slide itself belongs to the view until DeleteAllSlides.
void XListView::AddSlide(CxFrame* pFrame)
{
    if (!pFrame) return;
    CSlide* pSlide = new CSlide;
    pSlide->m_pFrame = pFrame;
    m_slides.Add(pSlide);
}

void XListView::DeleteAllSlides()
{
    for (INT_PTR i = 0; i < m_slides.GetSize(); i++) delete m_slides[i];
    m_slides.RemoveAll();
}

void XListView::Initialize() { OnInitialUpdate(); }

// The first layout leaves room for the vertical bar, which StripSetScrollSizes keeps shown even
// when disabled.
void XListView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    CRect rc;
    GetClientRect(&rc);
    LayoutScroll(rc.Width() - ::GetSystemMetrics(SM_CXVSCROLL));
}

// Later layouts use the client width as it is.
void XListView::RecalcLayout()
{
    CRect rc;
    GetClientRect(&rc);
    LayoutScroll(rc.Width());
}

void XListView::LayoutScroll(int width)
{
    CSlide scratch;
    // At least 1, since GetTopIndex, HitFrame and OnDraw divide by it.
    m_nItemHeight = std::max(scratch.Layout(width, 0), 1);
    StripSetScrollSizes(this, (int)m_slides.GetSize(), m_nItemHeight);
}

// Example: scroll position 298 with items 149 high gives index 2.
int XListView::GetTopIndex() const { return GetScrollPosition().y / m_nItemHeight; }

int XListView::HitFrame(CPoint point) const
{
    int y = GetScrollPosition().y + point.y;
    // Example: with no scroll, y 0 to 148 is frame 1. The result may pass the last slide, so
    // callers check it.
    return y < 0 ? 0 : y / m_nItemHeight + 1;
}

int XListView::VisibleCount() const
{
    CRect rc;
    GetClientRect(&rc);
    return StripVisibleCount(rc.Height(), m_nItemHeight, (int)m_slides.GetSize());
}

void XListView::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CSlide scratch;
    // The layout follows the current client width on every paint.
    m_nItemHeight = std::max(scratch.Layout(rc.Width(), 0), 1);
    const int h = m_nItemHeight;
    const int count = (int)m_slides.GetSize();
    const int n = VisibleCount();
    // At least the client height, so the blit below never reads past the bitmap.
    const int bufHeight = std::max(n * h, (int)rc.Height());
    const CPoint pos = GetScrollPosition();
    const int top = pos.y / h;
    if (rc.Width() <= 0 || bufHeight <= 0) return;

    CDC mem;
    CBitmap bmp;
    // The bitmap is made compatible with pDC, because one compatible with a fresh memory DC would
    // be monochrome.
    if (!mem.CreateCompatibleDC(NULL) || !bmp.CreateCompatibleBitmap(pDC, rc.Width(), bufHeight)) return;
    CBitmap* pOld = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, rc.Width(), bufHeight, ::GetSysColor(COLOR_WINDOW));
    for (int k = 0, i = top; k < n && i < count; k++, i++) {
        // Each visible slide gets the scratch rectangles moved down k items. Its rectangles then
        // count from the client's top edge, which is how the click handlers test them.
        if (k > 0) scratch.Offset(h);
        m_slides[i]->CopyRects(scratch);
        m_slides[i]->Draw(&mem, i + 1);
    }
    // The viewport sits at minus the scroll position: this lands at the client's top edge.
    pDC->BitBlt(0, pos.y, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(pOld);
}

// OnDraw covers the whole client area, so no erase is needed.
BOOL XListView::OnEraseBkgnd(CDC*) { return TRUE; }

void XListView::PostGotoFrame()
{
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent) ::PostMessageW(hParent, UM_GOTO_FRAME, 0, m_nCurFrame);
}

void XListView::SelectOnly(int nFrame)
{
    // nFrame is 1-based; 0, or a number past the end, clears every slide.
    for (int i = 0; i < (int)m_slides.GetSize(); i++) m_slides[i]->m_bSelected = i + 1 == nFrame;
}

void XListView::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    const int n = HitFrame(point);
    if (n < 1 || n > (int)m_slides.GetSize()) return;
    CSlide* pSlide = m_slides[n - 1];
    // The delay line and the include box are tested first, and they leave the selection to
    // EditDelay and ToggleIncludeAt.
    if (pSlide->m_rcDelay.PtInRect(point)) {
        pSlide->EditDelay(this, n);
        CScrollView::OnLButtonDown(nFlags, point);
        return;
    }
    if (pSlide->m_rcNumber.PtInRect(point)) {
        ToggleIncludeAt(n);
        CScrollView::OnLButtonDown(nFlags, point);
        return;
    }
    if (nFlags & MK_SHIFT) {
        // Shift selects the range between the current frame and n; the current frame stays and
        // nothing is posted. Without a current frame, nothing happens at all.
        if (m_nCurFrame == 0) return;
        if (n != m_nCurFrame) {
            const int lo = std::min(n, m_nCurFrame), hi = std::max(n, m_nCurFrame);
            for (int i = 1; i <= (int)m_slides.GetSize(); i++) m_slides[i - 1]->m_bSelected = i >= lo && i <= hi;
        }
    } else if (nFlags & MK_CONTROL) {
        // Ctrl toggles one slide, which becomes current only when it ends up selected; the current
        // frame is posted either way.
        pSlide->m_bSelected = !pSlide->m_bSelected;
        if (pSlide->m_bSelected) m_nCurFrame = n;
        PostGotoFrame();
    } else {
        SelectOnly(n);
        m_nCurFrame = n;
        PostGotoFrame();
    }
    InvalidateRect(NULL, TRUE);
    CScrollView::OnLButtonDown(nFlags, point);
}

void XListView::OnRButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    const int n = HitFrame(point);
    if (n < 1 || n > (int)m_slides.GetSize()) return;
    // The right button selects only the hit frame, so the menu that follows acts on it.
    SelectOnly(n);
    m_nCurFrame = n;
    PostGotoFrame();
    InvalidateRect(NULL, TRUE);
    CScrollView::OnRButtonDown(nFlags, point);
}

void XListView::OnRButtonUp(UINT nFlags, CPoint point)
{
    SetFocus();
    const int n = HitFrame(point);
    if (n >= 1 && n <= (int)m_slides.GetSize()) {
        CPoint pt = point;
        ClientToScreen(&pt);
        CMenu menu;
        if (menu.LoadMenu(IDR_SLIDE_MENU)) {
            CMenu* pPopup = menu.GetSubMenu(0);
            // TPM_RETURNCMD returns the chosen command here instead of sending it to the window.
            UINT nCmd = pPopup ? (UINT)pPopup->TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL, pt.x,
                                                               pt.y, this)
                               : 0;
            if (nCmd == ID_SLIDE_DELETE) {
                HWND hParent = ::GetParent(m_hWnd);
                // Deleting is forwarded to the parent as its delete-menu command and is handled
                // there before SendMessageW returns.
                if (hParent) ::SendMessageW(hParent, WM_COMMAND, kDeleteMenuCommand, 0);
            } else if (nCmd == ID_SLIDE_SAVE_FRAME) {
                SaveFrameAs(n);
            }
        }
    }
    CScrollView::OnRButtonUp(nFlags, point);
}

void XListView::SaveFrameAs(int nFrame)
{
    if (nFrame < 1 || nFrame > (int)m_slides.GetSize()) return;
    // A save dialog with jpg as the default extension that asks before overwriting a file.
    CFileDialog dlg(FALSE, L"*.jpg", NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    L"BMP (*.bmp)|*.bmp|JPG (*.jpg)|*.jpg|PNG (*.png)|*.png||", NULL, 0, TRUE);
    if (dlg.DoModal() != IDOK) return;
    // The slide is looked up again: the dialog's message loop may have changed the strip.
    if (nFrame > (int)m_slides.GetSize()) return;
    SaveFrameImage(m_slides[nFrame - 1]->m_pFrame, dlg.GetPathName());
}

BOOL XListView::SaveFrameImage(const CxFrame* pFrame, LPCWSTR pszPath)
{
    if (!pFrame || !pFrame->image || !pFrame->image->IsValid() || !pszPath) return FALSE;
    CString path(pszPath);
    int dot = path.ReverseFind(L'.');
    // The format comes from the extension alone; no dot or an unknown extension returns FALSE
    // without a message.
    CString ext = dot < 0 ? CString() : path.Mid(dot + 1);
    DWORD type = CxImage::GetTypeIdFromName(ext);
    if (type == CXIMAGE_FORMAT_UNKNOWN) return FALSE;
    BYTE* data = NULL;
    int32_t size = 0;
    // Encode allocates data for the whole file, freed below with FreeMemory.
    if (!pFrame->image->Encode(data, size, type)) {
        // Nothing written: the message says why (no memory for it - each encoder's text names
        // memory then - or a picture the format cannot hold).
        const bool memory = strstr(pFrame->image->GetLastError(), "memory") != NULL;
        ReportSaveError(memory ? ERROR_NOT_ENOUGH_MEMORY : ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    // Over an existing file only once the new one is whole; a failed write says why.
    DWORD err = WriteBytesInPlace(path, data, (DWORD)size);
    CxImage::FreeMemory(data);
    if (err) ReportSaveError(err);
    // err is 0 on success.
    return err == 0;
}

void XListView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    SetFocus();
    // The lambda lets StripVScroll call the base handler after it sets the line and page sizes.
    StripVScroll(this, m_nItemHeight, m_lineDev, m_pageDev, nSBCode, nPos, pScrollBar,
                 [this](UINT c, UINT p, CScrollBar* b) { CScrollView::OnVScroll(c, p, b); });
}

BOOL XListView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    CRect rc;
    GetClientRect(&rc);
    // The wheel scrolls only when the slides are taller than the client area, one item per message
    // whatever the size of zDelta.
    if ((int)m_slides.GetSize() * m_nItemHeight > rc.Height())
        SendMessage(WM_VSCROLL, zDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return TRUE;
}

void XListView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { CScrollView::OnKeyDown(nChar, nRepCnt, nFlags); }

BOOL XListView::PreTranslateMessage(MSG* pMsg)
{
    // Keys are taken when they go to the view or to any of its child windows.
    if (pMsg->message == WM_KEYDOWN && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        switch (pMsg->wParam) {
        case VK_DOWN:
        // The page keys move one item, as the arrows do.
        case VK_NEXT:
            SelectNext();
            return TRUE;
        case VK_UP:
        case VK_PRIOR:
            SelectPrevious();
            return TRUE;
        case 'A':
            if (::GetKeyState(VK_CONTROL) < 0) {
                // Ctrl+A selects every slide without changing the current frame or posting it.
                if (m_slides.GetSize() == 0) return TRUE;
                for (INT_PTR i = 0; i < m_slides.GetSize(); i++) m_slides[i]->m_bSelected = TRUE;
                InvalidateRect(NULL, TRUE);
                return TRUE;
            }
            break;
        }
    }
    return CScrollView::PreTranslateMessage(pMsg);
}

void XListView::SelectNext() { SelectStep(1); }

void XListView::SelectPrevious() { SelectStep(-1); }

void XListView::SelectStep(int nStep)
{
    const int count = (int)m_slides.GetSize();
    if (count == 0) return;
    // The anchor is the last selected slide, or the first slide when none is selected.
    int anchor = 0;
    for (int i = 0; i < count; i++)
        if (m_slides[i]->m_bSelected) anchor = i;
    int target = anchor + nStep;
    // At either end the selection stays on the anchor, but it is still cut to that one slide and
    // posted. Example: with slides 2 and 5 selected, a step back selects slide 4 alone.
    if (target < 0 || target >= count) target = anchor;
    SelectOnly(target + 1);
    ScrollIntoView(target);
    m_nCurFrame = target + 1;
    PostGotoFrame();
    InvalidateRect(NULL, TRUE);
}

void XListView::ScrollIntoView(int nIndex)
{
    const int top = GetTopIndex();
    // A slide outside the visible items is scrolled to the top.
    if (nIndex < top || nIndex > top + VisibleCount() - 1) ScrollToPosition(CPoint(0, nIndex * m_nItemHeight));
}

void XListView::ToggleIncludeAt(int nFrame)
{
    if (nFrame < 1 || nFrame > (int)m_slides.GetSize()) return;
    CSlide* pSlide = m_slides[nFrame - 1];
    CxImage* pImage = pSlide->m_pFrame ? pSlide->m_pFrame->image : NULL;
    if (!pImage) return;
    // The new mark is the opposite of the clicked frame's. When that frame is selected, every
    // selected frame takes it, so mixed marks all follow the clicked one.
    const DWORD mark = pImage->GetFlags() == 0 ? 1 : 0;
    if (pSlide->m_bSelected) {
        for (INT_PTR i = 0; i < m_slides.GetSize(); i++) {
            CSlide* p = m_slides[i];
            if (p->m_bSelected && p->m_pFrame && p->m_pFrame->image) p->m_pFrame->image->SetFlags(mark, false);
        }
    } else {
        SelectOnly(nFrame);
        pImage->SetFlags(mark, false);
    }
    m_nCurFrame = nFrame;
    PostGotoFrame();
    InvalidateRect(NULL, TRUE);
}

void XListView::SetFrameDelay(int nFrame, int nDelay)
{
    if (nFrame < 1 || nFrame > (int)m_slides.GetSize()) return;
    // Delays are hundredths of a second, kept between 1 and 999.
    nDelay = std::max(1, std::min(nDelay, 999));
    CSlide* pSlide = m_slides[nFrame - 1];
    // For a selected frame, every selected frame's delay changes and the current frame stays. An
    // unselected frame is selected alone, made current and posted.
    if (pSlide->m_bSelected) {
        for (INT_PTR i = 0; i < m_slides.GetSize(); i++)
            if (m_slides[i]->m_bSelected && m_slides[i]->m_pFrame) m_slides[i]->m_pFrame->delay = nDelay;
    } else {
        SelectOnly(nFrame);
        m_nCurFrame = nFrame;
        if (pSlide->m_pFrame) pSlide->m_pFrame->delay = nDelay;
        PostGotoFrame();
    }
    InvalidateRect(NULL, TRUE);
}
