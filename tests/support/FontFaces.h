// The TrueType families of the prefix, as a face list should name them.
#pragma once
#include <afxwin.h>
#include <afxstr.h>
#include <vector>

// Every entry the font enumeration reports for TrueType faces without the "@" of the vertical
// variants: one per family, script and style.
std::vector<CString> EnumeratedTrueTypeFaces();
// Those faces, each family once, in the order lstrcmpiW gives.
std::vector<CString> TrueTypeFamilies();
// The texts of a combo box's items, in order.
std::vector<CString> ComboItems(HWND hCombo);
