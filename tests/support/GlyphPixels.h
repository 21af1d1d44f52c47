// Reading what a drawing put on a DC, and telling drawn glyphs from missing-glyph boxes.
#pragma once
#include <afxwin.h>
#include <afxstr.h>
#include <vector>

// The pixels of rectangle r of hdc, rows from the top.
std::vector<COLORREF> ReadPixels(HDC hdc, const CRect& r);
// Pixels that differ between two pictures of one size (all of them when the sizes differ).
int DifferentPixels(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b);
// As many characters as text has, none of which any font has (noncharacters): drawn in a face
// they give its missing-glyph boxes, which is what a Chinese text gives in a face that has no
// Chinese of its own and no link to a font that has.
CString MissingGlyphText(const CString& text);
