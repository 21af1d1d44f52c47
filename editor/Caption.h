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
};

// Every caption, head to tail in drawing order. The list owns its captions.
extern CPtrList theCaptionList;

// Appends a caption (allocated with new) at the tail; the list owns it from now on.
void AddCaption(CAPTION* pCaption);
// Removes the caption from the list and destroys it; FALSE (and nothing destroyed) when it is not in the list.
BOOL RemoveCaption(CAPTION* pCaption);
// Removes and destroys every caption.
void EmptyCaptionList();
