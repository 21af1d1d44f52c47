// The editor's crop rectangle: it stays inside the shown image and labels its size in frame pixels.
#pragma once
#include <afxext.h>

class CMyRectTracker : public CRectTracker {
public:
    CMyRectTracker();
    CMyRectTracker(LPCRECT lpSrcRect, UINT nStyle);

    CRect m_rcBound;  // client coordinates; empty = no bound

    // Pushes a moved rectangle back inside the bound; a resize past an edge keeps the size it had.
    void OnChangedRect(const CRect& rectOld) override;
    // "W*H" in frame pixels, white on black in the rectangle's top-left corner.
    void DrawSizeLabel(CDC* pDC, float fScale);
    // Frame pixels (left, top, right, bottom) of a preview rectangle over the image shown at
    // rcImage with fScale frame pixels per preview pixel (scales up to 1 count as 1).
    static CRect FrameRect(const CRect& rcTrack, const CRect& rcImage, float fScale);
};
