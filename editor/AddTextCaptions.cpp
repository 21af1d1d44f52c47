// The editor's captions: adding and deleting them, their style controls, the caption list with
// its in-place edits, and selecting and dragging them on the preview.
#include "AddTextDlg.h"
#include "XListView.h"
#include <algorithm>
#include <new>
#include <stdlib.h>
#include <time.h>

namespace {
// Columns of the caption list; kColY is the last, and bounds the column check in
// OnCaptionEditBegin.
enum { kColStart, kColEnd, kColText, kColX, kColY };

// The leading decimal digits of a text (0 when there are none), saturating at UINT_MAX.
unsigned int LeadingNumber(LPCWSTR s)
{
    // Accumulating in 64 bits and checking after each digit keeps the sum from overflowing: "12ab"
    // gives 12, null or "x" gives 0, and eleven nines give 4294967295.
    unsigned long long v = 0;
    for (; s && *s >= L'0' && *s <= L'9'; s++) {
        v = v * 10 + (*s - L'0');
        if (v > 0xFFFFFFFFull) return 0xFFFFFFFFu;
    }
    return (unsigned int)v;
}

// The same as a position: at most INT_MAX.
int LeadingPosition(LPCWSTR s)
{
    const unsigned int n = LeadingNumber(s);
    return n > 0x7FFFFFFFu ? 0x7FFFFFFF : (int)n;
}

CString Number(int n)
{
    CString s;
    s.Format(L"%d", n);
    return s;
}

// pCaption becomes the one selected caption (none for NULL); FALSE when it is not in the list.
BOOL MarkSelected(CAPTION* pCaption)
{
    // Sets bSelected on every caption, so at most one stays selected; NULL clears them all.
    BOOL found = FALSE;
    for (POSITION pos = theCaptionList.GetHeadPosition(); pos;) {
        CAPTION* c = (CAPTION*)theCaptionList.GetNext(pos);
        c->bSelected = c == pCaption ? 1 : 0;
        if (c == pCaption) found = TRUE;
    }
    return found;
}

BOOL InCaptionList(CAPTION* pCaption)
{
    // A caption pointer kept as list row data is acted on only while theCaptionList still holds
    // it.
    return pCaption && theCaptionList.Find(pCaption) != NULL;
}

// The list row whose user data is the caption, or -1.
int FindCaptionRow(CListCtrlEx& list, CAPTION* pCaption)
{
    // LVFI_USERDATA makes the search match lParam against the rows' item data; -1 searches from
    // the first row.
    LVFINDINFOW fi;
    memset(&fi, 0, sizeof(fi));
    fi.flags = CListCtrlEx::LVFI_USERDATA;
    fi.lParam = (LPARAM)pCaption;
    return list.FindItem(&fi, -1);
}

// The text with every line feed removed, as the list shows it.
CString ListText(LPCWSTR text)
{
    CString s(text);
    s.Remove(L'\n');
    return s;
}
}  // namespace

int CAddTextDlg::GetPixelsPerInchY()
{
    // Stays 0 when no DC is obtained.
    int ppi = 0;
    if (CDC* pDC = GetDC()) {
        ppi = pDC->GetDeviceCaps(LOGPIXELSY);
        ReleaseDC(pDC);
    }
    return ppi;
}

CAPTION* CAddTextDlg::GetSelectedCaption()
{
    for (POSITION pos = theCaptionList.GetHeadPosition(); pos;) {
        CAPTION* c = (CAPTION*)theCaptionList.GetNext(pos);
        // A selected caption whose frame range leaves out the current frame counts as none, so the
        // style controls leave it alone there.
        if (c->bSelected == 1 && c->Covers(m_nCurFrame)) return c;
    }
    return NULL;
}

// Needs frame 1 for its height. The caption starts near the bottom-left: x in 0 .. 4 and y, the
// bottom of its box, 20 to 24 pixels above the frame's bottom (80 down to 76 for a 100-pixel
// frame); it covers the current frame to the last. cx and cy stay 0 until it is measured.
void CAddTextDlg::OnAddCaption()
{
    CGifThread* pStore = FrameStore();
    CxImage* pFirst = pStore ? pStore->GetFrameImage(1) : NULL;
    if (!pFirst) return;
    const int h1 = (int)pFirst->GetHeight();
    CAPTION* c = new (std::nothrow) CAPTION;
    if (!c) return;

    srand((unsigned)time(NULL));
    c->x = rand() % 5;
    c->y = h1 - rand() % 5 - 20;
    c->nStartFrame = m_nCurFrame;
    c->nEndFrame = pStore->GetFrameCount();
    c->cx = c->cy = 0;

    CString face, size;
    m_comboFace.GetWindowText(face);
    GetDlgItemText(IDC_ED_SIZE, size);
    c->SetFont(face, CaptionFontHeight((int)LeadingNumber(size), GetPixelsPerInchY()),
               IsDlgButtonChecked(IDC_ED_BOLD) == BST_CHECKED, IsDlgButtonChecked(IDC_ED_ITALIC) == BST_CHECKED);
    c->bVertical = IsDlgButtonChecked(IDC_ED_VERTICAL) == BST_CHECKED ? 1 : 0;
    c->textInfo.fcolor = m_pickerText.GetColor();
    c->textInfo.bcolor = m_pickerBack.GetColor();

    CString text;
    text.LoadString(IDS_ED_NEW_CAPTION);
    CString stored(text);
    // The caption stores the vertical form, while the list row shows the text as loaded.
    if (c->bVertical) MakeVerticalText(stored);
    c->SetText(stored);
    c->SetBkStyle((int)SendDlgItemMessage(IDC_ED_BK_STYLE, CB_GETCURSEL));
    AddCaption(c);

    // Row 0 carries the caption as its item data, which FindCaptionRow and the edit callbacks look
    // it up by.
    m_listCaptions.InsertItem(0, Number(c->nStartFrame));
    m_listCaptions.SetItemData(0, (DWORD_PTR)c);
    m_listCaptions.SetItemText(0, kColEnd, Number(c->nEndFrame));
    m_listCaptions.SetItemText(0, kColText, ListText(text));
    m_listCaptions.SetItemText(0, kColX, Number(c->x));
    m_listCaptions.SetItemText(0, kColY, Number(c->y));
    // The new caption is the selected one: the row's style controls act on it.
    MarkSelected(c);
    InvalidateRect(&m_rcImage, FALSE);

    // Open the text cell for editing, as a double click on it would.
    NMITEMACTIVATE nm;
    memset(&nm, 0, sizeof(nm));
    nm.hdr.hwndFrom = m_listCaptions.GetSafeHwnd();
    nm.hdr.idFrom = IDC_ED_CAPTIONS;
    nm.hdr.code = NM_DBLCLK;
    nm.iItem = 0;
    nm.iSubItem = kColText;
    if (CWnd* pParent = m_listCaptions.GetParent())
        pParent->SendMessage(WM_NOTIFY, IDC_ED_CAPTIONS, (LPARAM)&nm);
    SelectCaptionRow(c);  // after the edit's start, which clears the list's selection
}

void CAddTextDlg::OnDeleteCaption()
{
    // Only the first selected row is deleted, and only when RemoveCaption accepts its caption.
    const int row = m_listCaptions.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    CAPTION* c = (CAPTION*)m_listCaptions.GetItemData(row);
    if (RemoveCaption(c)) m_listCaptions.DeleteItem(row);
    InvalidateRect(&m_rcImage, FALSE);
}

void CAddTextDlg::OnCaptionFace()
{
    CAPTION* c = GetSelectedCaption();
    if (!c) return;
    CString face;
    m_comboFace.GetWindowText(face);
    c->SetFaceName(face);
    InvalidateRect(&m_rcImage, FALSE);
}

void CAddTextDlg::OnCaptionSize()
{
    CAPTION* c = GetSelectedCaption();
    if (!c) return;
    CString size;
    GetDlgItemText(IDC_ED_SIZE, size);
    // The size box's leading number and the screen's pixels per inch go through CaptionFontHeight;
    // ShowCaptionStyle turns the height back with CaptionFontPoints.
    c->textInfo.lfont.lfHeight = CaptionFontHeight((int)LeadingNumber(size), GetPixelsPerInchY());
    InvalidateRect(&m_rcImage, FALSE);
}

void CAddTextDlg::OnCaptionBkStyle()
{
    CAPTION* c = GetSelectedCaption();
    if (!c) return;
    c->SetBkStyle((int)SendDlgItemMessage(IDC_ED_BK_STYLE, CB_GETCURSEL));
    InvalidateRect(&m_rcImage, FALSE);
}

void CAddTextDlg::OnCaptionTextColor()
{
    CAPTION* c = GetSelectedCaption();
    if (!c) return;
    c->textInfo.fcolor = m_pickerText.GetColor();
    InvalidateRect(&m_rcImage, FALSE);
}

void CAddTextDlg::OnCaptionBackColor()
{
    CAPTION* c = GetSelectedCaption();
    if (!c) return;
    c->textInfo.bcolor = m_pickerBack.GetColor();
    InvalidateRect(&m_rcImage, FALSE);
}

void CAddTextDlg::OnCaptionBold()
{
    CAPTION* c = GetSelectedCaption();
    if (!c) return;
    // Only FW_BOLD or FW_NORMAL is set, matching ShowCaptionStyle, which checks the box for
    // exactly FW_BOLD.
    c->textInfo.lfont.lfWeight = IsDlgButtonChecked(IDC_ED_BOLD) == BST_CHECKED ? FW_BOLD : FW_NORMAL;
    InvalidateRect(&m_rcImage, FALSE);
}

void CAddTextDlg::OnCaptionItalic()
{
    CAPTION* c = GetSelectedCaption();
    if (!c) return;
    c->textInfo.lfont.lfItalic = IsDlgButtonChecked(IDC_ED_ITALIC) == BST_CHECKED ? 1 : 0;
    InvalidateRect(&m_rcImage, FALSE);
}

void CAddTextDlg::OnCaptionVertical()
{
    CAPTION* c = GetSelectedCaption();
    if (!c) return;
    const BOOL bChecked = IsDlgButtonChecked(IDC_ED_VERTICAL) == BST_CHECKED;
    // Switching on stores the vertical form of the current text and keeps x at 0 or more;
    // switching off stores the text with every line feed removed and keeps y at most the frame's
    // height, taken from the current frame or else frame 1.
    if (bChecked && !c->bVertical) {
        CString text(c->textInfo.text);
        MakeVerticalText(text);
        c->SetText(text);
        c->bVertical = 1;
        if (c->x < 0) c->x = 0;
    } else if (!bChecked && c->bVertical) {
        c->SetText(ListText(c->textInfo.text));
        c->bVertical = 0;
        // y stays within the frame's height, in frame pixels
        CGifThread* pStore = FrameStore();
        CxImage* pImage = pStore ? pStore->GetFrameImage(m_nCurFrame) : NULL;
        if (!pImage && pStore) pImage = pStore->GetFrameImage(1);
        if (pImage && c->y > (int)pImage->GetHeight()) c->y = (int)pImage->GetHeight();
    }
    InvalidateRect(&m_rcImage, FALSE);
}

void CAddTextDlg::ShowCaptionStyle(CAPTION* c)
{
    if (!c) return;
    const LOGFONTW& lf = c->textInfo.lfont;
    // When no entry matches the face or the size, that combo box's selection is left as it was.
    m_comboFace.SelectString(0, lf.lfFaceName);
    SendDlgItemMessage(IDC_ED_SIZE, CB_SELECTSTRING, 0,
                       (LPARAM)(LPCWSTR)Number(CaptionFontPoints(lf.lfHeight, GetPixelsPerInchY())));
    CheckDlgButton(IDC_ED_BOLD, lf.lfWeight == FW_BOLD ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ED_ITALIC, lf.lfItalic == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ED_VERTICAL, c->bVertical == 1 ? BST_CHECKED : BST_UNCHECKED);
    SendDlgItemMessage(IDC_ED_BK_STYLE, CB_SETCURSEL, c->nBkStyle);
    m_pickerText.SetColor(c->textInfo.fcolor, TRUE);
    m_pickerBack.SetColor(c->textInfo.bcolor, TRUE);
}

// Adds selection and focus to the caption's row without clearing other rows; nothing happens when
// no row holds it.
void CAddTextDlg::SelectCaptionRow(CAPTION* pCaption)
{
    const int row = FindCaptionRow(m_listCaptions, pCaption);
    if (row >= 0) m_listCaptions.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CAddTextDlg::SelectCaption(CAPTION* pCaption)
{
    // The style controls follow only a caption found in the list.
    if (MarkSelected(pCaption)) ShowCaptionStyle(pCaption);
    if (!pCaption) return;
    // Its first frame, or the last frame when that one is gone.
    CGifThread* pStore = FrameStore();
    const int n = pStore ? pStore->GetFrameCount() : 0;
    if (n <= 0) return;
    int frame = pCaption->nStartFrame;
    // Frame numbers run from 1: a start of 12 with 8 frames goes to frame 8. Posting lets the
    // frame change run after this message is handled.
    if (frame > n) frame = n;
    if (frame < 1) frame = 1;
    PostMessage(UM_GOTO_FRAME, 0, frame);
}

void CAddTextDlg::OnCaptionListClick(NMHDR*, LRESULT* pResult)
{
    // Each selected row selects its caption in turn, so the last one ends up selected and one
    // frame change is posted per row.
    for (int row = m_listCaptions.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_listCaptions.GetNextItem(row, LVNI_SELECTED)) {
        CAPTION* c = (CAPTION*)m_listCaptions.GetItemData(row);
        if (InCaptionList(c)) SelectCaption(c);
    }
    *pResult = 0;
}

void CAddTextDlg::OnCaptionListChanged(NMHDR*, LRESULT* pResult) { *pResult = 0; }

int CAddTextDlg::OnCaptionEditBegin(CWnd** ppEditor, int, int nColumn, CString* pText, DWORD_PTR, CListCtrlEx*,
                                    BOOL)
{
    CWnd* pEdit = ppEditor ? *ppEditor : NULL;
    // The text column takes any characters and the number columns digits only; the edit then shows
    // the cell's text, all of it selected.
    if (!pEdit || !pEdit->GetSafeHwnd() || nColumn < 0 || nColumn > kColY) return 1;
    if (nColumn == kColText)
        pEdit->ModifyStyle(ES_NUMBER, 0);
    else
        pEdit->ModifyStyle(0, ES_NUMBER);
    pEdit->SetWindowText(pText ? (LPCWSTR)*pText : L"");
    pEdit->SendMessage(EM_SETSEL, 0, -1);
    pEdit->SendMessage(EM_SCROLLCARET);
    return 1;
}

int CAddTextDlg::OnCaptionEditEnd(CWnd** ppEditor, int, int nColumn, CString* pText, DWORD_PTR dwUserData,
                                  CListCtrlEx* pList, int)
{
    CAPTION* c = (CAPTION*)dwUserData;
    // Returns 0 when the caption has left the list or the editor or text is missing; *pText gets
    // the typed text only where the value is kept.
    if (!InCaptionList(c) || !ppEditor || !*ppEditor || !pText) return 0;
    CString v;
    (*ppEditor)->GetWindowText(v);
    const unsigned int n = LeadingNumber(v);
    switch (nColumn) {
    case kColStart:
        // The start must lie in 1 .. nEndFrame: with an end of 10, both 12 and 0 are refused.
        if (n >= 1 && n <= (unsigned int)c->nEndFrame) {
            c->nStartFrame = (int)n;
            *pText = v;
        }
        break;
    case kColEnd: {
        CGifThread* pStore = FrameStore();
        // Without a frame store count is 0, so no end above 0 is accepted.
        const unsigned int count = pStore ? (unsigned int)pStore->GetFrameCount() : 0;
        if ((unsigned int)c->nStartFrame <= n && n <= count) {
            c->nEndFrame = (int)n;
            *pText = v;
        }
        break;
    }
    case kColText:
        if (!v.IsEmpty()) {
            *pText = v;
            CString stored(v);
            if (c->bVertical) MakeVerticalText(stored);
            c->SetText(stored);
        }
        break;
    case kColX:
        *pText = v;
        // Text with no leading digits gives 0, and large values stop at INT_MAX.
        c->x = LeadingPosition(v);
        break;
    case kColY:
        *pText = v;
        c->y = LeadingPosition(v);
        break;
    default:
        break;
    }
    if (CWnd* pParent = pList ? pList->GetParent() : NULL) pParent->InvalidateRect(NULL, TRUE);
    return 1;
}

void CAddTextDlg::ShowCaptionPlace(CAPTION* pCaption)
{
    const int row = FindCaptionRow(m_listCaptions, pCaption);
    if (row < 0) return;
    m_listCaptions.SetItemText(row, kColX, Number(pCaption->x));
    m_listCaptions.SetItemText(row, kColY, Number(pCaption->y));
}

void CAddTextDlg::HitTestCaption(CPoint pt)
{
    CAPTION* pHit = NULL;
    for (POSITION pos = theCaptionList.GetHeadPosition(); pos;) {
        CAPTION* c = (CAPTION*)theCaptionList.GetNext(pos);
        // The first caption in list order that covers the current frame and holds the point wins;
        // every other one is deselected, all of them when none is hit. The box is (x, y - cy) with
        // the size from the last drawing, and the offset is taken from its top-left corner.
        if (!pHit && c->Covers(m_nCurFrame) && c->GetRect().PtInRect(pt)) {
            pHit = c;
            c->bSelected = 1;
            m_ptDragOffset = CPoint(pt.x - c->x, pt.y - (c->y - c->cy));
        } else {
            c->bSelected = 0;
        }
    }
    if (pHit) {
        ShowCaptionStyle(pHit);
        SelectCaptionRow(pHit);
    }
}

void CAddTextDlg::DragCaption(CPoint pt)
{
    CAPTION* c = GetSelectedCaption();
    if (!c) return;
    // Undoes the offset taken at the hit: the box's top goes to pt.y minus the offset and y to
    // that top plus cy, so with pt (50, 40), offset (10, 5) and cy 20, x is 40 and y is 55. No
    // limit to the frame is applied here.
    c->x = pt.x - m_ptDragOffset.x;
    c->y = pt.y + c->cy - m_ptDragOffset.y;
    ShowCaptionPlace(c);
    InvalidateRect(&m_rcImage, FALSE);
}
