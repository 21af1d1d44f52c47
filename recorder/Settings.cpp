// The settings file brislowe.ini under APPDATA.
#include "TovrelApp.h"

namespace {

const WCHAR kPos[] = L"POS";
const WCHAR kParam[] = L"Param";

int ReadInt(LPCWSTR section, LPCWSTR key, int def, LPCWSTR file)
{
    return (int)::GetPrivateProfileIntW(section, key, def, file);
}

BYTE ReadFlag(LPCWSTR key, int def, LPCWSTR file) { return ReadInt(kParam, key, def, file) != 0 ? 1 : 0; }

// Reads a string value into a cleared 260-character buffer, then cuts it to the member.
void ReadText(LPCWSTR key, LPCWSTR def, WCHAR* member, int memberChars, LPCWSTR file)
{
    WCHAR buf[260];
    ZeroMemory(buf, sizeof(buf));
    ::GetPrivateProfileStringW(kParam, key, def, buf, 260, file);
    lstrcpynW(member, buf, memberChars);
}

COLORREF ReadColor(LPCWSTR key, LPCWSTR def, LPCWSTR file)
{
    WCHAR buf[260];
    ZeroMemory(buf, sizeof(buf));
    ::GetPrivateProfileStringW(kParam, key, def, buf, 260, file);
    return ParseColorText(buf);
}

void WriteText(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file)
{
    ::WritePrivateProfileStringW(section, key, value, file);
}

void WriteUInt(LPCWSTR section, LPCWSTR key, int value, LPCWSTR file)
{
    CString s;
    s.Format(L"%u", (unsigned)value);
    WriteText(section, key, s, file);
}

void WriteSigned(LPCWSTR section, LPCWSTR key, int value, LPCWSTR file)
{
    CString s;
    s.Format(L"%d", value);
    WriteText(section, key, s, file);
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

int HexToInt(LPCWSTR text)
{
    int value = 0;
    for (LPCWSTR p = text; p && *p; p++) {
        int d;
        if (*p >= '0' && *p <= '9') d = *p - '0';
        else if (*p >= 'A' && *p <= 'F') d = *p - 'A' + 10;
        else if (*p >= 'a' && *p <= 'f') d = *p - 'a' + 10;
        else break;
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
    return (COLORREF)(red | (green << 8) | (blue << 16));
}

CString FormatColorText(COLORREF clr)
{
    CString s;
    s.Format(L"#%02X%02X%02X", GetRValue(clr), GetGValue(clr), GetBValue(clr));
    return s;
}

BOOL CTovrelApp::GetSettingsPath(CString& path)
{
    WCHAR buf[256];
    DWORD n = ::GetEnvironmentVariableW(L"APPDATA", buf, 256);
    if (n == 0 || n >= 256) return FALSE;
    path = CString(buf, (int)n) + L"\\brislowe.ini";
    return TRUE;
}

void CTovrelApp::LoadSettings()
{
    CString path;
    if (!GetSettingsPath(path)) return;
    LPCWSTR f = path;

    m_nWndPosLeft = ReadInt(kPos, L"WndPosLeft", 300, f);
    m_nWndPosTop = ReadInt(kPos, L"WndPosTop", 200, f);
    m_nWndEmptyWidth = ReadInt(kPos, L"WndPosEmptyWidth", 310, f);
    m_nWndEmptyHeight = ReadInt(kPos, L"WndPosEmptyHeight", 250, f);

    // The frame rate divides 1000 and the text size scales every window: keep both usable.
    m_nRate1 = Clamp(ReadInt(kParam, L"Rate1", 20, f), 1, 100);
    m_nRate2 = ReadInt(kParam, L"Rate2", 20, f);
    m_bLossless = ReadFlag(L"File", 0, f);
    m_bNotice = ReadFlag(L"Notice", 1, f);
    m_bTopWnd = ReadFlag(L"TopWnd", 1, f);
    m_bWhiteBk = ReadFlag(L"WhiteBK", 0, f);
    m_nMouse = ReadInt(kParam, L"Mouse", 0, f);
    m_bLast10 = ReadFlag(L"Last10", 0, f);
    m_bAero = ReadFlag(L"Aero", 1, f);
    m_nExpandFont = Clamp(ReadInt(kParam, L"ExpandFont", 1, f), 1, 3);
    m_nDefFontSize = ReadInt(kParam, L"DEFAULT_FONTSIZE", 14, f);
    m_bDefFontBold = ReadFlag(L"DEFAULT_FONTBOLD", 1, f);
    m_bDefFontItalic = ReadFlag(L"DEFAULT_FONTITALIC", 0, f);
    m_bDefFontVertical = ReadFlag(L"DEFAULT_FONTVERTICAL", 0, f);
    m_nDefBkStyle = ReadInt(kParam, L"DEFAULT_FONT_BK_STYLE", 2, f);
    m_bTxtLogo = ReadFlag(L"TxtEnableLogo", 0, f);
    m_nTxtLogoPos = ReadInt(kParam, L"TxtLogoPos", 0, f);
    m_nLogoFontSize = ReadInt(kParam, L"LogoFont", 14, f);
    m_bLogoBk = ReadFlag(L"LogoBK", 0, f);
    m_bLogoBold = ReadFlag(L"LOGO_FONTBOLD", 1, f);
    m_bLogoItalic = ReadFlag(L"LOGO_FONTITALIC", 0, f);
    m_bImgLogo = ReadFlag(L"ImgEnableLogo", 0, f);
    m_nImgLogoPos = ReadInt(kParam, L"ImgLogoPos", 0, f);
    m_nImgLogoSize = ReadInt(kParam, L"ImgLogoSize", 100, f);

    ReadText(L"DEFAULT_FONTNAME", L"Verdana", m_szDefFontName, _countof(m_szDefFontName), f);
    m_clrDefFont = ReadColor(L"DEFAULT_FONTCOLOR", L"#FFFF00", f);
    m_clrDefBk = ReadColor(L"DEFAULT_FONT_BK_COLOR", L"#000000", f);
    ReadText(L"LogoText", L"", m_szLogoText, _countof(m_szLogoText), f);
    ReadText(L"LogoFontName", L"Verdana", m_szLogoFontName, _countof(m_szLogoFontName), f);
    m_clrLogo = ReadColor(L"LogoColor", L"#000000", f);
    m_clrLogoBk = ReadColor(L"LogoBKColor", L"#FFFFFF", f);
    ReadText(L"LogoImgFile", L"", m_szImgLogoFile, _countof(m_szImgLogoFile), f);
}

void CTovrelApp::SaveSettings()
{
    CString path;
    if (!GetSettingsPath(path)) return;
    LPCWSTR f = path;
    // A new file starts as UTF-16 so that face names and texts in any script survive.
    HANDLE h = ::CreateFileW(f, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h != INVALID_HANDLE_VALUE) {
        static const BYTE bom[2] = {0xFF, 0xFE};
        DWORD done = 0;
        ::WriteFile(h, bom, sizeof(bom), &done, NULL);
        ::CloseHandle(h);
    }

    WriteUInt(kParam, L"Rate1", m_nRate1, f);
    WriteUInt(kParam, L"Rate2", m_nRate2, f);
    WriteUInt(kParam, L"File", m_bLossless, f);
    WriteUInt(kParam, L"Last10", m_bLast10, f);
    WriteUInt(kParam, L"WhiteBK", m_bWhiteBk, f);
    WriteUInt(kParam, L"Aero", m_bAero, f);
    WriteUInt(kParam, L"Notice", m_bNotice, f);
    WriteUInt(kParam, L"TopWnd", m_bTopWnd, f);
    WriteUInt(kParam, L"Mouse", m_nMouse, f);
    WriteUInt(kParam, L"TxtEnableLogo", m_bTxtLogo, f);
    WriteUInt(kParam, L"TxtLogoPos", m_nTxtLogoPos, f);
    WriteUInt(kParam, L"LogoFont", m_nLogoFontSize, f);
    WriteUInt(kParam, L"LogoBK", m_bLogoBk, f);
    WriteUInt(kParam, L"LOGO_FONTBOLD", m_bLogoBold, f);
    WriteUInt(kParam, L"LOGO_FONTITALIC", m_bLogoItalic, f);
    WriteUInt(kParam, L"ImgEnableLogo", m_bImgLogo, f);
    WriteUInt(kParam, L"ImgLogoPos", m_nImgLogoPos, f);
    WriteUInt(kParam, L"ImgLogoSize", m_nImgLogoSize, f);
    WriteText(kParam, L"LogoImgFile", m_szImgLogoFile, f);
    WriteUInt(kParam, L"ExpandFont", m_nExpandFont, f);

    WriteSigned(kPos, L"WndPosLeft", m_nWndPosLeft, f);
    WriteSigned(kPos, L"WndPosTop", m_nWndPosTop, f);
    WriteUInt(kPos, L"WndPosEmptyWidth", m_nWndEmptyWidth, f);
    WriteUInt(kPos, L"WndPosEmptyHeight", m_nWndEmptyHeight, f);

    WriteText(kParam, L"LogoFontName", m_szLogoFontName, f);
    WriteText(kParam, L"LogoText", m_szLogoText, f);
    WriteText(kParam, L"LogoColor", FormatColorText(m_clrLogo), f);
    WriteText(kParam, L"LogoBKColor", FormatColorText(m_clrLogoBk), f);
    WriteText(kParam, L"DEFAULT_FONTNAME", m_szDefFontName, f);
    WriteUInt(kParam, L"DEFAULT_FONTSIZE", m_nDefFontSize, f);
    WriteUInt(kParam, L"DEFAULT_FONTBOLD", m_bDefFontBold, f);
    WriteUInt(kParam, L"DEFAULT_FONTITALIC", m_bDefFontItalic, f);
    WriteUInt(kParam, L"DEFAULT_FONTVERTICAL", m_bDefFontVertical, f);
    WriteText(kParam, L"DEFAULT_FONTCOLOR", FormatColorText(m_clrDefFont), f);
    WriteUInt(kParam, L"DEFAULT_FONT_BK_STYLE", m_nDefBkStyle, f);
    WriteText(kParam, L"DEFAULT_FONT_BK_COLOR", FormatColorText(m_clrDefBk), f);
}
