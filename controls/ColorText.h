// Colours as the settings file and the colour buttons write them: "#RRGGBB".
#pragma once
#include <afxwin.h>

// Colour text "#RRGGBB" to a COLORREF, and the hexadecimal reader behind it.
COLORREF ParseColorText(LPCWSTR text);
int HexToInt(LPCWSTR text);
// COLORREF to "#RRGGBB".
CString FormatColorText(COLORREF clr);
