/*
 * Lays out and paints one item of the frame strip: thumbnail, frame number, include box and delay
 * line. Layout computes the rectangles for a width at the top of the strip. The list view lays out
 * one scratch slide, shifts it with Offset and copies its rectangles into each visible slide with
 * CopyRects before Draw. So a slide's rectangles are those of its last painting. Draw uses
 * DelayLabel to fit the delay text, and EditDelay opens an editor over the same line.
 */
#include "Slide.h"
#include "NumEdit.h"
#include "TovrelDlg.h"
#include "XListView.h"
#include <algorithm>

CSlide::CSlide() : m_bSelected(FALSE), m_pFrame(NULL) {}

// Example at scale 1 and width 187: th = 160 * 3 / 4 = 120, and the item is 120 + 7 + 22 = 149
// high. The thumbnail spans y 5 to 125 and the delay line y 127 to 142.
int CSlide::Layout(int width, int yOffset)
{
    const float s = theUIScale;
    int th = (width - 27) * 3 / 4;
    m_rcItem.SetRect(0, 0, width, (int)(th + 7 + 22 * s));
    m_rcThumb.SetRect(22, 5, width - 5, 5 + th);
    int t = (int)(15 * s);
    m_rcNumber.SetRect(5, t, 17, t + 12);
    m_rcDelay.SetRect(22, 5 + th + 2, width - 5, (int)(5 + th + 2 + 15 * s));
    if (yOffset) Offset(yOffset);
    return m_rcItem.Height();
}

void CSlide::Offset(int dy)
{
    m_rcItem.OffsetRect(0, dy);
    m_rcThumb.OffsetRect(0, dy);
    m_rcNumber.OffsetRect(0, dy);
    m_rcDelay.OffsetRect(0, dy);
}

void CSlide::CopyRects(const CSlide& from)
{
    m_rcItem = from.m_rcItem;
    m_rcThumb = from.m_rcThumb;
    m_rcNumber = from.m_rcNumber;
    m_rcDelay = from.m_rcDelay;
}

void CreateStripFont(CFont& font, int height)
{
    font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, L"Verdana");
}

int CSlide::DelayLabel(CDC* pDC, CString& text, CRect& rc) const
{
    int height = (int)(12 * theUIScale);
    // %4d pads short delays with spaces; a slide without a frame shows 0.
    text.Format(L"%4dX0.01 sec", m_pFrame ? m_pFrame->delay : 0);
    rc = m_rcDelay;
    CFont font;
    CreateStripFont(font, height);
    CFont* pOld = pDC->SelectObject(&font);
    // A long delay that does not fit its line drops the padding and takes the free room left of
    // the line (under the include box) rather than losing its last letters; where the strip's
    // text is larger than its width holds (a large interface text size), a smaller font does.
    if (pDC->GetTextExtent(text).cx > rc.Width()) {
        text.TrimLeft();
        rc.left = m_rcItem.left + 5;
        if (pDC->GetTextExtent(text).cx > rc.Width()) rc.right = m_rcItem.right;
        for (int cx = pDC->GetTextExtent(text).cx; cx > rc.Width() && height > 6; cx = pDC->GetTextExtent(text).cx) {
            // The next height follows the overflow but is at least one less and never below 6.
            // Example: height 12, room 100 and text 150 wide give min(11, 8) = 8.
            height = std::max(6, std::min(height - 1, height * rc.Width() / cx));
            // The font is deselected before it is deleted and recreated, since GDI cannot delete a
            // font still selected into a DC.
            pDC->SelectObject(pOld);
            font.DeleteObject();
            CreateStripFont(font, height);
            pDC->SelectObject(&font);
        }
    }
    // pDC gets its previous font back before font is destroyed on return.
    pDC->SelectObject(pOld);
    return height;
}

void CSlide::Draw(CDC* pDC, int number)
{
    if (m_pFrame) DrawThumbnail(pDC);

    CFont font;
    CreateStripFont(font, (int)(12 * theUIScale));
    CFont* pOldFont = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    CString text;
    // The frame number goes at the item's top-left, padded to three characters.
    text.Format(L"%3d", number);
    CRect rc = m_rcItem;
    pDC->DrawText(text, &rc, 0);
    if (m_pFrame) {
        const int height = DelayLabel(pDC, text, rc);
        CFont fitted;
        // A second font is made only when DelayLabel shrank the text.
        if (height != (int)(12 * theUIScale)) {
            CreateStripFont(fitted, height);
            pDC->SelectObject(&fitted);
        }
        pDC->DrawText(text, &rc, DT_SINGLELINE | DT_BOTTOM);
        // The strip font is selected again before fitted goes out of scope, so no destroyed font
        // stays selected in the DC.
        pDC->SelectObject(&font);
    }
    DrawNumberBox(pDC);
    pDC->SelectObject(pOldFont);
}

void DrawFittedThumbnail(CDC* pDC, const CRect& box, BOOL bSelected, CxImage* pImage)
{
    CPen pen;
    if (bSelected) pen.CreatePen(PS_SOLID, 3, ::GetSysColor(COLOR_HIGHLIGHT));
    else pen.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_INACTIVEBORDER));
    CPen* pOldPen = pDC->SelectObject(&pen);
    CRect frame = box;
    // Growing the frame by 3 puts the wide highlight pen outside the picture's area.
    if (bSelected) frame.InflateRect(3, 3);
    pDC->Rectangle(&frame);
    pDC->SelectObject(pOldPen);

    if (!pImage || !pImage->IsValid()) return;
    CRect b = box;
    b.DeflateRect(2, 2);
    if (b.Width() <= 0 || b.Height() <= 0) return;  // a strip too narrow for any picture
    const int w0 = (int)pImage->GetWidth(), h0 = (int)pImage->GetHeight();
    // The larger ratio sets the scale. Example: a 640 x 480 picture in a 156 x 116 area gives rw
    // 4.10 and rh 4.14, so it is drawn 154 x 116, centred across.
    const float rw = (float)w0 / b.Width(), rh = (float)h0 / b.Height();
    const CPoint c = b.CenterPoint();
    HDC hdc = pDC->GetSafeHdc();
    // A picture far wider than high (or higher than wide) keeps at least one pixel across.
    if (rw < 1 && rh < 1)
        pImage->Draw(hdc, c.x - w0 / 2, c.y - h0 / 2);
    else if (rw > rh)
        pImage->Stretch(hdc, b.left, (int)(c.y - h0 / (2 * rw)), b.Width(), std::max(1, (int)(h0 / rw)), SRCCOPY);
    else
        pImage->Stretch(hdc, (int)(c.x - w0 / (2 * rh)), b.top, std::max(1, (int)(w0 / rh)), b.Height(), SRCCOPY);
}

void CSlide::DrawThumbnail(CDC* pDC) { DrawFittedThumbnail(pDC, m_rcThumb, m_bSelected, m_pFrame ? m_pFrame->image : NULL); }

void CSlide::DrawNumberBox(CDC* pDC)
{
    const CRect& r = m_rcNumber;
    pDC->Rectangle(&r);
    // The tick shows the include mark: a non-zero flags value on the frame's image, as
    // ToggleIncludeAt sets it.
    if (m_pFrame && m_pFrame->image && m_pFrame->image->GetFlags() != 0) {
        CPoint c = r.CenterPoint();
        pDC->MoveTo(r.left + 2, c.y);
        pDC->LineTo(c.x, r.bottom - 3);
        pDC->LineTo(r.right - 2, r.top + 2);
    }
}

void CSlide::EditDelay(XListView* pView, int nFrame)
{
    if (!pView || !m_pFrame) return;
    CNumEdit* pEdit = new CNumEdit;
    pEdit->BeginEdit(pView, m_rcDelay, nFrame, m_pFrame->delay);  // a failed edit went with its window
}
