// One item of the frame strip: the rectangles of its last painting and the frame it shows.
#pragma once
#include <afxwin.h>
#include "GifThread.h"

class XListView;

// A picture fitted into box (2 px margin, never enlarged), framed by a 3 px highlight when
// selected or a 1 px grey outline otherwise.
void DrawFittedThumbnail(CDC* pDC, const CRect& box, BOOL bSelected, CxImage* pImage);

// The strip's font, "Verdana" at height pixels (12 times the interface scale for its texts).
void CreateStripFont(CFont& font, int height);

class CSlide {
public:
    CSlide();

    // Lays the item out for a strip width; returns the item height.
    int Layout(int width, int yOffset);
    void Offset(int dy);
    void CopyRects(const CSlide& from);
    // Thumbnail, number, delay and include box; number is 1-based.
    void Draw(CDC* pDC, int number);
    void DrawThumbnail(CDC* pDC);
    void DrawNumberBox(CDC* pDC);
    // The delay line as Draw draws it: its text and rectangle, and the height of its font (the
    // strip's, or a smaller one where the whole text would not fit the item otherwise), measured
    // on pDC, whose font is left as it was.
    int DelayLabel(CDC* pDC, CString& text, CRect& rc) const;
    // Opens the delay editor over the delay line of frame nFrame.
    void EditDelay(XListView* pView, int nFrame);

    CRect m_rcItem;
    CRect m_rcThumb;
    CRect m_rcNumber;  // include box
    CRect m_rcDelay;
    BYTE m_bSelected;
    CxFrame* m_pFrame;  // not owned
};
