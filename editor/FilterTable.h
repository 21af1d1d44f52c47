// Colour lookup tables: a 64-level colour cube drawn as a 512 x 512 picture of 8 x 8 tiles.
// Colour (R, G, B) reads the pixel at x = (b % 8) * 64 + r, y = (b / 8) * 64 + g from the
// picture's top, with r, g, b the channels divided by 4. Usable on any thread.
#pragma once
#include <afxwin.h>
#include "ximage.h"

const int FILTER_TABLE_COUNT = 15;     // tables 1.fff ... 15.fff
const DWORD FILTER_TABLE_SIDE = 512;   // a table is exactly this wide and high

// Table pixel of a colour, counted from the picture's top-left corner.
inline POINT FilterTablePoint(BYTE r, BYTE g, BYTE b)
{
    const int ri = r >> 2, gi = g >> 2, bi = b >> 2;
    POINT p = {(bi & 7) * 64 + ri, (bi >> 3) * 64 + gi};
    return p;
}

// The file of table nIndex: "<pszProgramDir>\<n>.fff" when that file exists, else
// "<pszAppData>\zelmo\<n>.fff" (existing or not) when pszAppData is given, else the first.
CString FilterTablePathIn(int nIndex, LPCWSTR pszProgramDir, LPCWSTR pszAppData);
// The same for this program: its own folder and the APPDATA variable (not used when longer
// than 255 characters).
CString FilterTablePath(int nIndex);

// A usable table: a valid image of 512 x 512 pixels.
BOOL IsFilterTable(const CxImage* pTable);
// Table nIndex (1 to 15) read as PNG from FilterTablePath; NULL when it is missing, is not a
// PNG or is not 512 x 512.
CxImage* LoadFilterTableImage(int nIndex);
// Frees *ppTable and loads table nIndex into it. nIndex < 1: no table, TRUE. Otherwise TRUE
// when a usable table was loaded; FALSE leaves *ppTable NULL.
BOOL LoadFilterTable(int nIndex, CxImage** ppTable);
// Maps every pixel of pImage through the table in place; alpha stays. Nothing when either
// is missing or the table is not usable.
void ApplyFilterTable(CxImage* pImage, const CxImage* pTable);
