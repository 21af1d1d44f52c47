#include "win_gtest.h"
#include "TovrelApp.h"
#include "TempDir.h"
#include <vector>

namespace {

// Points APPDATA at a fresh folder for one test and puts the old value back afterwards.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() : m_dir(L"settings") {}
    void SetUp() override
    {
        m_oldLen = ::GetEnvironmentVariableW(L"APPDATA", m_old, 1024);
        ::SetEnvironmentVariableW(L"APPDATA", m_dir.Path());
    }
    void TearDown() override { ::SetEnvironmentVariableW(L"APPDATA", m_oldLen ? m_old : NULL); }
    CString IniPath() const { return m_dir.File(L"brislowe.ini"); }
    void WriteIni(LPCWSTR section, LPCWSTR key, LPCWSTR value) { ::WritePrivateProfileStringW(section, key, value, IniPath()); }
    CString ReadIni(LPCWSTR section, LPCWSTR key)
    {
        WCHAR buf[300] = {0};
        ::GetPrivateProfileStringW(section, key, L"<missing>", buf, 300, IniPath());
        return buf;
    }
    CTempDir m_dir;
    WCHAR m_old[1024];
    DWORD m_oldLen = 0;
};

void ExpectConstructorDefaults(const CTovrelApp& a)
{
    EXPECT_EQ(15, a.m_nRate1);
    EXPECT_EQ(15, a.m_nRate2);
    EXPECT_EQ(300, a.m_nWndPosLeft);
    EXPECT_EQ(200, a.m_nWndPosTop);
    EXPECT_EQ(310, a.m_nWndEmptyWidth);
    EXPECT_EQ(250, a.m_nWndEmptyHeight);
    EXPECT_EQ(1, a.m_bTopWnd);
    EXPECT_EQ(1, a.m_bAero);
    EXPECT_EQ(1, a.m_nExpandFont);
    EXPECT_FLOAT_EQ(1.0f, a.m_fOutputScale);
    EXPECT_EQ(0x0000FFFFu, a.m_clrDefFont);
    EXPECT_EQ(0x00FFFFFFu, a.m_clrLogoBk);
    EXPECT_EQ("Verdana", U8(a.m_szDefFontName));
    EXPECT_EQ("Verdana", U8(a.m_szLogoFontName));
    EXPECT_EQ("", U8(a.m_szImgLogoFile));
}

TEST_F(SettingsTest, WithoutAppDataNothingIsReadOrWritten)
{
    ::SetEnvironmentVariableW(L"APPDATA", NULL);
    CTovrelApp app;
    CString path;
    EXPECT_FALSE(CTovrelApp::GetSettingsPath(path));
    app.LoadSettings();
    ExpectConstructorDefaults(app);
    app.SaveSettings();
    EXPECT_FALSE(FileExists(IniPath()));
}

TEST_F(SettingsTest, AppDataLengthLimit)
{
    CString path;
    CString longest(L'a', 255), tooLong(L'a', 256);
    ::SetEnvironmentVariableW(L"APPDATA", longest);
    EXPECT_TRUE(CTovrelApp::GetSettingsPath(path));
    EXPECT_EQ(255 + 13, path.GetLength());
    ::SetEnvironmentVariableW(L"APPDATA", tooLong);
    EXPECT_FALSE(CTovrelApp::GetSettingsPath(path));
    CTovrelApp app;
    app.LoadSettings();
    ExpectConstructorDefaults(app);
    ::SetEnvironmentVariableW(L"APPDATA", L"");
    EXPECT_FALSE(CTovrelApp::GetSettingsPath(path));
}

TEST_F(SettingsTest, MissingFileGivesTheReaderDefaults)
{
    CTovrelApp app;
    app.LoadSettings();
    EXPECT_EQ(20, app.m_nRate1);  // the reader's default differs from the constructor's
    EXPECT_EQ(20, app.m_nRate2);
    EXPECT_EQ(300, app.m_nWndPosLeft);
    EXPECT_EQ(250, app.m_nWndEmptyHeight);
    EXPECT_EQ(0x0000FFFFu, app.m_clrDefFont);
    EXPECT_EQ(0u, app.m_clrDefBk);
    EXPECT_EQ(0x00FFFFFFu, app.m_clrLogoBk);
    EXPECT_EQ(2, app.m_nDefBkStyle);
    EXPECT_EQ(14, app.m_nLogoFontSize);
    EXPECT_EQ(100, app.m_nImgLogoSize);
    EXPECT_EQ(1, app.m_bNotice);
    EXPECT_FALSE(FileExists(IniPath()));
}

TEST_F(SettingsTest, EveryKeyRoundTrips)
{
    CTovrelApp a;
    a.m_nRate1 = 25; a.m_nRate2 = 3; a.m_bLossless = 1; a.m_bLast10 = 1; a.m_bWhiteBk = 1; a.m_bAero = 0;
    a.m_bNotice = 0; a.m_bTopWnd = 0; a.m_nMouse = 3; a.m_bTxtLogo = 1; a.m_nTxtLogoPos = 2; a.m_nLogoFontSize = 22;
    a.m_bLogoBk = 1; a.m_bLogoBold = 0; a.m_bLogoItalic = 1; a.m_bImgLogo = 1; a.m_nImgLogoPos = 3;
    a.m_nImgLogoSize = 64; a.m_nExpandFont = 3; a.m_nWndPosLeft = -1200; a.m_nWndPosTop = -5;
    a.m_nWndEmptyWidth = 640; a.m_nWndEmptyHeight = 480; a.m_nDefFontSize = 30; a.m_bDefFontBold = 0;
    a.m_bDefFontItalic = 1; a.m_bDefFontVertical = 1; a.m_nDefBkStyle = 3;
    a.m_clrDefFont = RGB(0x12, 0x34, 0x56); a.m_clrDefBk = RGB(0xAB, 0xCD, 0xEF);
    a.m_clrLogo = RGB(1, 2, 3); a.m_clrLogoBk = RGB(250, 251, 252);
    lstrcpyW(a.m_szDefFontName, L"微软雅黑");
    lstrcpyW(a.m_szLogoFontName, L"Courier New");
    lstrcpyW(a.m_szLogoText, L"水印 %s %d");
    lstrcpyW(a.m_szImgLogoFile, L"C:\\logos\\商标.png");
    a.SaveSettings();

    EXPECT_EQ("-1200", U8(ReadIni(L"POS", L"WndPosLeft")));
    EXPECT_EQ("#123456", U8(ReadIni(L"Param", L"DEFAULT_FONTCOLOR")));
    EXPECT_EQ("#ABCDEF", U8(ReadIni(L"Param", L"DEFAULT_FONT_BK_COLOR")));

    CTovrelApp b;
    b.LoadSettings();
    EXPECT_EQ(25, b.m_nRate1); EXPECT_EQ(3, b.m_nRate2); EXPECT_EQ(1, b.m_bLossless); EXPECT_EQ(1, b.m_bLast10);
    EXPECT_EQ(1, b.m_bWhiteBk); EXPECT_EQ(0, b.m_bAero); EXPECT_EQ(0, b.m_bNotice); EXPECT_EQ(0, b.m_bTopWnd);
    EXPECT_EQ(3, b.m_nMouse); EXPECT_EQ(1, b.m_bTxtLogo); EXPECT_EQ(2, b.m_nTxtLogoPos); EXPECT_EQ(22, b.m_nLogoFontSize);
    EXPECT_EQ(1, b.m_bLogoBk); EXPECT_EQ(0, b.m_bLogoBold); EXPECT_EQ(1, b.m_bLogoItalic); EXPECT_EQ(1, b.m_bImgLogo);
    EXPECT_EQ(3, b.m_nImgLogoPos); EXPECT_EQ(64, b.m_nImgLogoSize); EXPECT_EQ(3, b.m_nExpandFont);
    EXPECT_EQ(-1200, b.m_nWndPosLeft); EXPECT_EQ(-5, b.m_nWndPosTop); EXPECT_EQ(640, b.m_nWndEmptyWidth);
    EXPECT_EQ(480, b.m_nWndEmptyHeight); EXPECT_EQ(30, b.m_nDefFontSize); EXPECT_EQ(0, b.m_bDefFontBold);
    EXPECT_EQ(1, b.m_bDefFontItalic); EXPECT_EQ(1, b.m_bDefFontVertical); EXPECT_EQ(3, b.m_nDefBkStyle);
    EXPECT_EQ(a.m_clrDefFont, b.m_clrDefFont); EXPECT_EQ(a.m_clrDefBk, b.m_clrDefBk);
    EXPECT_EQ(a.m_clrLogo, b.m_clrLogo); EXPECT_EQ(a.m_clrLogoBk, b.m_clrLogoBk);
    EXPECT_EQ("微软雅黑", U8(b.m_szDefFontName));
    EXPECT_EQ("Courier New", U8(b.m_szLogoFontName));
    EXPECT_EQ("水印 %s %d", U8(b.m_szLogoText));
    EXPECT_EQ("C:\\logos\\商标.png", U8(b.m_szImgLogoFile));
    // not stored
    EXPECT_FLOAT_EQ(1.0f, b.m_fOutputScale);
    EXPECT_EQ(0, b.m_nFilterIndex);
}

TEST_F(SettingsTest, WriteOrderAndFormats)
{
    CTovrelApp a;
    a.SaveSettings();
    // Read the keys back in file order (the file is UTF-16).
    std::string raw = ReadFileBytes(IniPath());
    ASSERT_GE(raw.size(), 2u);
    CString text;
    if ((unsigned char)raw[0] == 0xFF && (unsigned char)raw[1] == 0xFE)
        text = CString((LPCWSTR)(raw.data() + 2), (int)(raw.size() - 2) / 2);
    else
        text = CString(raw.c_str());
    std::vector<std::string> keys;
    int pos = 0;
    for (CString line = text.Tokenize(L"\r\n", pos); pos >= 0; line = text.Tokenize(L"\r\n", pos)) {
        int eq = line.Find(L'=');
        if (eq > 0) keys.push_back(U8(line.Left(eq)));
        else keys.push_back(U8(line));
    }
    const char* expected[] = {
        "[Param]", "Rate1", "Rate2", "File", "Last10", "WhiteBK", "Aero", "Notice", "TopWnd", "Mouse",
        "TxtEnableLogo", "TxtLogoPos", "LogoFont", "LogoBK", "LOGO_FONTBOLD", "LOGO_FONTITALIC",
        "ImgEnableLogo", "ImgLogoPos", "ImgLogoSize", "LogoImgFile", "ExpandFont", "LogoFontName",
        "LogoText", "LogoColor", "LogoBKColor", "DEFAULT_FONTNAME", "DEFAULT_FONTSIZE", "DEFAULT_FONTBOLD",
        "DEFAULT_FONTITALIC", "DEFAULT_FONTVERTICAL", "DEFAULT_FONTCOLOR", "DEFAULT_FONT_BK_STYLE",
        "DEFAULT_FONT_BK_COLOR", "[POS]", "WndPosLeft", "WndPosTop", "WndPosEmptyWidth", "WndPosEmptyHeight"};
    std::vector<std::string> want(expected, expected + sizeof(expected) / sizeof(expected[0]));
    EXPECT_EQ(want, keys);
    EXPECT_EQ("#FFFF00", U8(ReadIni(L"Param", L"DEFAULT_FONTCOLOR")));
    EXPECT_EQ("#FFFFFF", U8(ReadIni(L"Param", L"LogoBKColor")));
    EXPECT_EQ("15", U8(ReadIni(L"Param", L"Rate1")));
    EXPECT_EQ("", U8(ReadIni(L"Param", L"LogoText")));
}

TEST_F(SettingsTest, ValuesAsOthersWroteThem)
{
    // An ANSI file as a text editor or an older version leaves it.
    WriteIni(L"Param", L"DEFAULT_FONTCOLOR", L"#ffff00");
    WriteIni(L"Param", L"TopWnd", L"5");
    WriteIni(L"Param", L"Rate1", L"0");
    WriteIni(L"Param", L"ExpandFont", L"7");
    WriteIni(L"Param", L"DEFAULT_FONTNAME", L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd");
    WriteIni(L"Param", L"LogoText", L"%s%d%n");
    WriteIni(L"POS", L"WndPosLeft", L"-1200");
    CTovrelApp a;
    a.LoadSettings();
    EXPECT_EQ(0x0000FFFFu, a.m_clrDefFont);
    EXPECT_EQ(1, a.m_bTopWnd);
    EXPECT_EQ(1, a.m_nRate1);
    EXPECT_EQ(3, a.m_nExpandFont);
    EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", U8(a.m_szDefFontName));
    EXPECT_EQ("%s%d%n", U8(a.m_szLogoText));
    EXPECT_EQ(-1200, a.m_nWndPosLeft);
    a.SaveSettings();
    EXPECT_EQ("#FFFF00", U8(ReadIni(L"Param", L"DEFAULT_FONTCOLOR")));
    EXPECT_EQ("-1200", U8(ReadIni(L"POS", L"WndPosLeft")));

    WriteIni(L"Param", L"Rate1", L"5000");
    WriteIni(L"Param", L"ExpandFont", L"0");
    a.LoadSettings();
    EXPECT_EQ(100, a.m_nRate1);
    EXPECT_EQ(1, a.m_nExpandFont);
}

struct ColorCase {
    const WCHAR* text;
    COLORREF expected;
};

TEST(ColorText, ParseTable)
{
    const ColorCase cases[] = {
        {L"#FFFF00", 0x0000FFFF}, {L"#ffff00", 0x0000FFFF}, {L"#123456", 0x00563412},
        {L"#000000", 0}, {L"#FFFFFF", 0x00FFFFFF}, {L"", 0}, {L"#", 0},
        {L"#A", 0x000A000A},       // red "A", green "", blue "A"
        {L"#12345", 0x00453412},   // blue from the last two characters
        {L"x1234567890", 0x00903412}, {L"#GG00ZZ", 0}, {L"#1G2H3I", 0x00030201},
    };
    for (const ColorCase& c : cases) EXPECT_EQ(c.expected, ParseColorText(c.text)) << U8(c.text);
    EXPECT_EQ(0u, ParseColorText(NULL));
}

TEST(ColorText, FormatAndHex)
{
    EXPECT_EQ("#FFFF00", U8(FormatColorText(0x0000FFFF)));
    EXPECT_EQ("#010203", U8(FormatColorText(RGB(1, 2, 3))));
    EXPECT_EQ(0, HexToInt(L""));
    EXPECT_EQ(255, HexToInt(L"fF"));
    EXPECT_EQ(0x1A, HexToInt(L"1Az9"));
    EXPECT_EQ(0, HexToInt(L"g1"));
    for (int v = 0; v < 0x1000000; v += 0x10101 * 7) EXPECT_EQ((COLORREF)v, ParseColorText(FormatColorText(v)));
}

}  // namespace
