// Captions: texts shown on a range of frames, kept in the process-wide list theCaptionList.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>
#include "ximage.h"

// One caption. Created with new and destroyed with delete by whoever removes it from the list.
struct CAPTION {
    BYTE bVertical;   // 1: vertical text, a line feed between every two characters
    BYTE bSelected;   // 1 for the caption selected last
    int x;            // left edge, frame pixels
    int y;            // bottom edge, frame pixels from the top row
    int cx;           // size measured at the last drawing
    int cy;
    int nStartFrame;  // first and last frame showing it, 1-based, inclusive
    int nEndFrame;
    int nBkStyle;     // 0 none, 1 box, 2 thin outline, 3 thick outline
    CXTEXTINFO textInfo;

    // All fields zero, the text record at the kit's defaults.
    CAPTION();
    ~CAPTION() {}

    // Whether frame nFrame (1-based) shows the caption.
    BOOL Covers(int nFrame) const { return nStartFrame <= nFrame && nFrame <= nEndFrame; }
    // (x, y - cy, x + cx, y) on the frame.
    CRect GetRect() const { return CRect(x, y - cy, x + cx, y); }
    // Copies the text, cut to the record's 4095 characters.
    void SetText(LPCWSTR lpszText);
    // Copies the font's face name, cut to 31 characters.
    void SetFaceName(LPCWSTR lpszFace);
    // The font of a new caption: LOGFONTW cleared, then face (cut to 31 characters), height,
    // weight 700 (bold) or 400, italic 1 or 0, character set 1; alignment 1, no rounded or
    // translucent box.
    void SetFont(LPCWSTR lpszFace, LONG lfHeight, BOOL bBold, BOOL bItalic);
    // The size of the text in its font, as DrawText measures it (DT_CALCRECT | DT_NOPREFIX from
    // the rectangle 0, 0, 1000, 1000) on hdc, or on a memory DC when hdc is NULL.
    CSize MeasureText(HDC hdc) const;
    // The background style with the opaque flag that goes with it (1 for the box, style 1).
    void SetBkStyle(int nStyle);

    // Onto an output image (any thread, no window needed), the text's box at (x, y - height),
    // measured anew for each image: the plain style draws the text alone in the text colour, the
    // boxed style fills the box with the background colour first; the outlines first draw the
    // text in the background colour at every offset up to 1 (thin) or 3 (thick) pixels.
    void DrawPlain(CxImage* pImage) const;
    void DrawBoxed(CxImage* pImage) const;
    void DrawThinOutline(CxImage* pImage) const;
    void DrawThickOutline(CxImage* pImage) const;
    // The drawer of the background style: 3 thick, 2 thin, 0 plain, any other boxed.
    void DrawOnImage(CxImage* pImage) const;
};

// lfHeight of a size in points: -MulDiv(points, pixels per inch, 72).
LONG CaptionFontHeight(int nPoints, int nPixelsPerInch);
// Points of an lfHeight: 0.5 - lfHeight * 72 / pixels per inch, truncated toward zero.
int CaptionFontPoints(LONG lfHeight, int nPixelsPerInch);
// Inserts a line feed between every two characters ("abc" becomes "a\nb\nc").
void MakeVerticalText(CString& s);

// Every caption, head to tail in drawing order. The list owns its captions.
extern CPtrList theCaptionList;

// Appends a caption (allocated with new) at the tail; the list owns it from now on.
void AddCaption(CAPTION* pCaption);
// Removes the caption from the list and destroys it; FALSE (and nothing destroyed) when it is not in the list.
BOOL RemoveCaption(CAPTION* pCaption);
// Removes and destroys every caption.
void EmptyCaptionList();
