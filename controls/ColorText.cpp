/*
 * Converts between COLORREF and "#RRGGBB" text, reading each channel as two hex digits with
 * HexToInt.
 */
#include "ColorText.h"

int HexToInt(LPCWSTR text)
{
    int value = 0;
    // A null pointer or the first non-hex character ends the reading: "1Ag" gives 26.
    for (LPCWSTR p = text; p && *p; p++) {
        int d;
        if (*p >= '0' && *p <= '9') d = *p - '0';
        else if (*p >= 'A' && *p <= 'F') d = *p - 'A' + 10;
        else if (*p >= 'a' && *p <= 'f') d = *p - 'a' + 10;
        else break;
        // Unsigned arithmetic makes more than eight digits wrap rather than overflow an int.
        value = (int)((unsigned)value * 16u + (unsigned)d);
    }
    return value;
}

COLORREF ParseColorText(LPCWSTR text)
{
    CString s(text);
    CString rest = s.Mid(1);  // the leading '#', whatever it is
    int red = HexToInt(rest.Left(2)) & 0xFF;
    int green = HexToInt(rest.Mid(2, 2)) & 0xFF;
    int blue = HexToInt(rest.Right(2)) & 0xFF;
    // "#1A2B3C" reads 0x1A, 0x2B and 0x3C and returns 0x3C2B1A, with blue in the high byte.
    return (COLORREF)(red | (green << 8) | (blue << 16));
}

CString FormatColorText(COLORREF clr)
{
    CString s;
    s.Format(L"#%02X%02X%02X", GetRValue(clr), GetGValue(clr), GetBValue(clr));
    return s;
}
