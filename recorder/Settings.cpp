// The settings file brislowe.ini under APPDATA.
#include "TovrelApp.h"
#include "ColorText.h"
#include "IniSections.h"
#include "LogoPreview.h"

namespace {

const WCHAR kPos[] = L"POS";
const WCHAR kParam[] = L"Param";
const int kMaxFontPoints = 999;                      // three digits in the size boxes
const int kMinLogoWidth = 20, kMaxLogoWidth = 200;  // the watermark width slider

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

CString UIntText(int value)
{
    CString s;
    s.Format(L"%u", (unsigned)value);
    return s;
}

CString SignedText(int value)
{
    CString s;
    s.Format(L"%d", value);
    return s;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// A choice from a list: one outside it reads as the value the program then uses.
int Choice(int v, int lo, int hi, int use) { return v >= lo && v <= hi ? v : use; }

}  // namespace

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

    // Numbers are taken as the program can use them, so that they are written back as used: the
    // frame rate divides 1000, the text size scales every window, the others are list choices
    // and sizes the dialogs offer.
    m_nRate1 = Clamp(ReadInt(kParam, L"Rate1", 20, f), 1, 100);
    m_nRate2 = Clamp(ReadInt(kParam, L"Rate2", 20, f), 1, 100);
    m_bLossless = ReadFlag(L"File", 0, f);
    m_bNotice = ReadFlag(L"Notice", 1, f);
    m_bTopWnd = ReadFlag(L"TopWnd", 1, f);
    m_bWhiteBk = ReadFlag(L"WhiteBK", 0, f);
    m_nMouse = Choice(ReadInt(kParam, L"Mouse", 0, f), 0, 4, 1);  // the capture draws the cursor alone
    m_bLast10 = ReadFlag(L"Last10", 0, f);
    m_bAero = ReadFlag(L"Aero", 1, f);
    m_nExpandFont = Clamp(ReadInt(kParam, L"ExpandFont", 1, f), 1, 3);
    m_nDefFontSize = Clamp(ReadInt(kParam, L"DEFAULT_FONTSIZE", 14, f), 1, kMaxFontPoints);
    m_bDefFontBold = ReadFlag(L"DEFAULT_FONTBOLD", 1, f);
    m_bDefFontItalic = ReadFlag(L"DEFAULT_FONTITALIC", 0, f);
    m_bDefFontVertical = ReadFlag(L"DEFAULT_FONTVERTICAL", 0, f);
    m_nDefBkStyle = Choice(ReadInt(kParam, L"DEFAULT_FONT_BK_STYLE", 2, f), 0, 3, 2);
    m_bTxtLogo = ReadFlag(L"TxtEnableLogo", 0, f);
    m_nTxtLogoPos = ClampCorner(ReadInt(kParam, L"TxtLogoPos", 0, f));
    m_nLogoFontSize = Clamp(ReadInt(kParam, L"LogoFont", 14, f), 1, kMaxFontPoints);
    m_bLogoBk = ReadFlag(L"LogoBK", 0, f);
    m_bLogoBold = ReadFlag(L"LOGO_FONTBOLD", 1, f);
    m_bLogoItalic = ReadFlag(L"LOGO_FONTITALIC", 0, f);
    m_bImgLogo = ReadFlag(L"ImgEnableLogo", 0, f);
    m_nImgLogoPos = ClampCorner(ReadInt(kParam, L"ImgLogoPos", 0, f));
    m_nImgLogoSize = Clamp(ReadInt(kParam, L"ImgLogoSize", 100, f), kMinLogoWidth, kMaxLogoWidth);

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
    // Each section in one write of the file, in the order the keys have always had; the rest of
    // the file (whatever else keeps its settings there) is left as it is.
    const CIniKey param[] = {
        {L"Rate1", UIntText(m_nRate1)},
        {L"Rate2", UIntText(m_nRate2)},
        {L"File", UIntText(m_bLossless)},
        {L"Last10", UIntText(m_bLast10)},
        {L"WhiteBK", UIntText(m_bWhiteBk)},
        {L"Aero", UIntText(m_bAero)},
        {L"Notice", UIntText(m_bNotice)},
        {L"TopWnd", UIntText(m_bTopWnd)},
        {L"Mouse", UIntText(m_nMouse)},
        {L"TxtEnableLogo", UIntText(m_bTxtLogo)},
        {L"TxtLogoPos", UIntText(m_nTxtLogoPos)},
        {L"LogoFont", UIntText(m_nLogoFontSize)},
        {L"LogoBK", UIntText(m_bLogoBk)},
        {L"LOGO_FONTBOLD", UIntText(m_bLogoBold)},
        {L"LOGO_FONTITALIC", UIntText(m_bLogoItalic)},
        {L"ImgEnableLogo", UIntText(m_bImgLogo)},
        {L"ImgLogoPos", UIntText(m_nImgLogoPos)},
        {L"ImgLogoSize", UIntText(m_nImgLogoSize)},
        {L"LogoImgFile", m_szImgLogoFile},
        {L"ExpandFont", UIntText(m_nExpandFont)},
        {L"LogoFontName", m_szLogoFontName},
        {L"LogoText", m_szLogoText},
        {L"LogoColor", FormatColorText(m_clrLogo)},
        {L"LogoBKColor", FormatColorText(m_clrLogoBk)},
        {L"DEFAULT_FONTNAME", m_szDefFontName},
        {L"DEFAULT_FONTSIZE", UIntText(m_nDefFontSize)},
        {L"DEFAULT_FONTBOLD", UIntText(m_bDefFontBold)},
        {L"DEFAULT_FONTITALIC", UIntText(m_bDefFontItalic)},
        {L"DEFAULT_FONTVERTICAL", UIntText(m_bDefFontVertical)},
        {L"DEFAULT_FONTCOLOR", FormatColorText(m_clrDefFont)},
        {L"DEFAULT_FONT_BK_STYLE", UIntText(m_nDefBkStyle)},
        {L"DEFAULT_FONT_BK_COLOR", FormatColorText(m_clrDefBk)},
    };
    const CIniKey pos[] = {
        {L"WndPosLeft", SignedText(m_nWndPosLeft)},
        {L"WndPosTop", SignedText(m_nWndPosTop)},
        {L"WndPosEmptyWidth", UIntText(m_nWndEmptyWidth)},
        {L"WndPosEmptyHeight", UIntText(m_nWndEmptyHeight)},
    };
    const CIniSection sections[] = {{kParam, param, _countof(param)}, {kPos, pos, _countof(pos)}};
    WriteIniSections(path, sections, _countof(sections));  // a file that cannot be written is not reported
}
