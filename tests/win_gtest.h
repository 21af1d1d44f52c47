// GoogleTest for Winelib test programs: gtest's headers must not see the Windows macros.
#pragma once
#include "native_begin.h"
#include <gtest/gtest.h>
#include "native_end.h"
#include <windows.h>
#include <string>

// UTF-8 copy of a 16-bit string, for comparing and printing wide texts.
inline std::string U8(const WCHAR* s)
{
    if (!s) return std::string("(null)");
    int n = WideCharToMultiByte(CP_UTF8, 0, s, -1, NULL, 0, NULL, NULL);
    std::string r(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, s, -1, &r[0], n, NULL, NULL);
    return r;
}
