/*
 * Tests how CTovrelApp reads and writes its settings file under APPDATA, and the helpers that turn
 * colours into "#RRGGBB" text and back. The SettingsTest fixture points APPDATA at a fresh folder
 * before each test and restores it afterwards, so LoadSettings and SaveSettings touch only that
 * folder's brislowe.ini. The tests cover defaults, clamping of bad values, key order, and keeping
 * other content in each of four encodings. They read the file back either through the profile API
 * or as raw bytes, so both what the program reads and how it lays the file out are checked.
 */
#include "win_gtest.h"
#include "TovrelApp.h"
#include "ColorText.h"
#include "TempDir.h"
#include <vector>

namespace {

// Points APPDATA at a fresh folder for one test and puts the old value back afterwards.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() : m_dir(L"settings") {}
    void SetUp() override
    {
        // GetEnvironmentVariableW returns 0 when APPDATA is unset, and that zero is how TearDown
        // knows to delete the variable rather than restore a value.
        m_oldLen = ::GetEnvironmentVariableW(L"APPDATA", m_old, 1024);
        ::SetEnvironmentVariableW(L"APPDATA", m_dir.Path());
    }
    // Passing NULL deletes APPDATA instead of leaving it set to an empty string, so a machine
    // without APPDATA stays without it for the next test.
    void TearDown() override { ::SetEnvironmentVariableW(L"APPDATA", m_oldLen ? m_old : NULL); }
    // This matches the program's path only while APPDATA points at m_dir, which SetUp arranges.
    CString IniPath() const { return m_dir.File(L"brislowe.ini"); }
    void WriteIni(LPCWSTR section, LPCWSTR key, LPCWSTR value) { ::WritePrivateProfileStringW(section, key, value, IniPath()); }
    CString ReadIni(LPCWSTR section, LPCWSTR key)
    {
        // The "<missing>" default lets a test tell an absent key from one stored with an empty
        // value.
        WCHAR buf[300] = {0};
        ::GetPrivateProfileStringW(section, key, L"<missing>", buf, 300, IniPath());
        return buf;
    }
    CTempDir m_dir;
    WCHAR m_old[1024];
    DWORD m_oldLen = 0;
};

// These are the values of a freshly constructed app, before any LoadSettings. Rate1 and Rate2 are
// 15 here, while the reader's defaults are 20, so seeing 15 proves LoadSettings read nothing.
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

// With APPDATA deleted no settings path can be made: loading keeps the constructor values and
// saving creates no file.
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
    // 13 is a backslash plus the 12 characters of "brislowe.ini", so a 255-character APPDATA gives
    // a 268-character path. One character more is refused, as is an empty APPDATA.
    EXPECT_EQ(255 + 13, path.GetLength());
    ::SetEnvironmentVariableW(L"APPDATA", tooLong);
    EXPECT_FALSE(CTovrelApp::GetSettingsPath(path));
    CTovrelApp app;
    app.LoadSettings();
    ExpectConstructorDefaults(app);
    ::SetEnvironmentVariableW(L"APPDATA", L"");
    EXPECT_FALSE(CTovrelApp::GetSettingsPath(path));
}

// With a path but no file, LoadSettings applies its own defaults and does not create the file.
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

// Every stored field gets a value different from its default: negative positions, colours whose
// bytes differ, and non-ASCII texts. A second instance then reloads them all.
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

    // RGB(0x12, 0x34, 0x56) is the COLORREF 0x00563412, yet it is written "#123456": red first, as
    // on the web.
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
    // A file starting FF FE is UTF-16LE. After the two BOM bytes the byte count halves into
    // characters, so 202 bytes give 100 characters.
    if ((unsigned char)raw[0] == 0xFF && (unsigned char)raw[1] == 0xFE)
        text = CString((LPCWSTR)(raw.data() + 2), (int)(raw.size() - 2) / 2);
    else
        text = CString(raw.c_str());
    std::vector<std::string> keys;
    int pos = 0;
    // Tokenize skips the empty lines between sections and sets pos to -1 after the last token,
    // which ends the loop before an empty string is added.
    for (CString line = text.Tokenize(L"\r\n", pos); pos >= 0; line = text.Tokenize(L"\r\n", pos)) {
        int eq = line.Find(L'=');
        // Section headers have no '=', so they land in keys whole, e.g. "[Param]".
        if (eq > 0) keys.push_back(U8(line.Left(eq)));
        else keys.push_back(U8(line));
    }
    // Both the section order and the key order inside each section are fixed by this list.
    const char* expected[] = {
        "[Param]", "Rate1", "Rate2", "File", "Last10", "WhiteBK", "Aero", "Notice", "TopWnd", "Mouse",
        "TxtEnableLogo", "TxtLogoPos", "LogoFont", "LogoBK", "LOGO_FONTBOLD", "LOGO_FONTITALIC",
        "ImgEnableLogo", "ImgLogoPos", "ImgLogoSize", "LogoImgFile", "ExpandFont", "LogoFontName",
        "LogoText", "LogoColor", "LogoBKColor", "DEFAULT_FONTNAME", "DEFAULT_FONTSIZE", "DEFAULT_FONTBOLD",
        "DEFAULT_FONTITALIC", "DEFAULT_FONTVERTICAL", "DEFAULT_FONTCOLOR", "DEFAULT_FONT_BK_STYLE",
        "DEFAULT_FONT_BK_COLOR", "[POS]", "WndPosLeft", "WndPosTop", "WndPosEmptyWidth", "WndPosEmptyHeight"};
    std::vector<std::string> want(expected, expected + sizeof(expected) / sizeof(expected[0]));
    EXPECT_EQ(want, keys);
    // The constructor's 0x0000FFFF has red FF, green FF and blue 00, hence "#FFFF00". An empty
    // LogoText is still written, as an empty value.
    EXPECT_EQ("#FFFF00", U8(ReadIni(L"Param", L"DEFAULT_FONTCOLOR")));
    EXPECT_EQ("#FFFFFF", U8(ReadIni(L"Param", L"LogoBKColor")));
    EXPECT_EQ("15", U8(ReadIni(L"Param", L"Rate1")));
    EXPECT_EQ("", U8(ReadIni(L"Param", L"LogoText")));
}

// Out-of-range values are clamped on load. Here TopWnd 5 becomes 1, Rate1 0 becomes 1 and 5000
// becomes 100, and ExpandFont 7 becomes 3 and 0 becomes 1. Lowercase hex is accepted and written
// back in uppercase.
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
    // The 40-character name keeps its first 31 characters: 26 letters and "01234".
    EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", U8(a.m_szDefFontName));
    // Format specifiers in the watermark text are kept as plain characters.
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

// Every number the file can hold badly, and what the program uses and so writes back.
struct HostileCase {
    // The key, the raw text stored for it, and the text expected after one load and save.
    LPCWSTR key, stored;
    const char* written;
};
// The colour rows follow ParseColorText. For "#abc", red is "ab", green "c" and blue the last two
// characters "bc", giving "#AB0CBC". For "#12345678", red is 12, green 34 and blue the last two,
// 78.
const HostileCase kHostile[] = {
    {L"Rate1", L"99999", "100"},
    {L"Rate2", L"4294967276", "1"},
    {L"File", L"5", "1"},
    {L"Last10", L"4294967276", "1"},
    {L"WhiteBK", L"0", "0"},
    {L"Aero", L"-3", "1"},
    {L"Notice", L"2", "1"},
    {L"TopWnd", L"0", "0"},
    {L"Mouse", L"7", "1"},  // the capture draws the cursor alone for it
    {L"TxtEnableLogo", L"9", "1"},
    {L"TxtLogoPos", L"9", "0"},
    {L"LogoFont", L"99999", "999"},
    {L"LogoBK", L"4294967276", "1"},
    {L"LOGO_FONTBOLD", L"0", "0"},
    {L"LOGO_FONTITALIC", L"8", "1"},
    {L"ImgEnableLogo", L"1", "1"},
    {L"ImgLogoPos", L"4294967276", "0"},
    {L"ImgLogoSize", L"99999", "200"},
    {L"ExpandFont", L"4294967276", "1"},
    {L"DEFAULT_FONTSIZE", L"4294967276", "1"},
    {L"DEFAULT_FONTBOLD", L"3", "1"},
    {L"DEFAULT_FONTITALIC", L"0", "0"},
    {L"DEFAULT_FONTVERTICAL", L"4294967276", "1"},
    {L"DEFAULT_FONT_BK_STYLE", L"4294967276", "2"},
    {L"DEFAULT_FONTCOLOR", L"#abc", "#AB0CBC"},
    {L"DEFAULT_FONT_BK_COLOR", L"zz", "#000000"},
    {L"LogoColor", L"#12345678", "#123478"},
    {L"LogoBKColor", L"", "#000000"},
    {L"DEFAULT_FONTNAME", L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
    {L"LogoFontName", L"Courier New", "Courier New"},
    {L"LogoText", L"%s%n", "%s%n"},
    {L"LogoImgFile", L"C:\\x.png", "C:\\x.png"},
};

// Every key is stored badly at once, then loaded and saved. A second load and save must give the
// same text, so each written value reads back as itself.
TEST_F(SettingsTest, NumbersAreWrittenBackAsTheProgramUsesThem)
{
    for (const HostileCase& c : kHostile) WriteIni(L"Param", c.key, c.stored);
    CTovrelApp a;
    a.LoadSettings();
    EXPECT_EQ(100, a.m_nRate1);
    EXPECT_EQ(1, a.m_nMouse);
    EXPECT_EQ(1, a.m_nDefFontSize);
    EXPECT_EQ(2, a.m_nDefBkStyle);
    EXPECT_EQ(200, a.m_nImgLogoSize);
    a.SaveSettings();
    for (const HostileCase& c : kHostile) EXPECT_EQ(c.written, U8(ReadIni(L"Param", c.key))) << U8(c.key);
    // and read again they stay what they are
    CTovrelApp b;
    b.LoadSettings();
    b.SaveSettings();
    for (const HostileCase& c : kHostile) EXPECT_EQ(c.written, U8(ReadIni(L"Param", c.key))) << U8(c.key);
}

// The file's bytes in the encodings the profile functions read, and back.
std::string EncodeText(const CString& text, int enc)
{
    std::string b;
    if (enc == 0 || enc == 1) {
        if (enc == 1) b = "\xEF\xBB\xBF";
        // The first call, with no buffer, only measures the bytes needed; the second call fills
        // the string.
        int n = ::WideCharToMultiByte(enc ? CP_UTF8 : CP_ACP, 0, text, text.GetLength(), NULL, 0, NULL, NULL);
        std::string body(n, '\0');
        ::WideCharToMultiByte(enc ? CP_UTF8 : CP_ACP, 0, text, text.GetLength(), &body[0], n, NULL, NULL);
        return b + body;
    }
    b = enc == 2 ? "\xFF\xFE" : "\xFE\xFF";
    for (int i = 0; i < text.GetLength(); i++) {
        // Each UTF-16 unit is split into its two bytes and ordered by encoding. For example, '['
        // (0x005B) becomes 5B 00 in LE and 00 5B in BE.
        char lo = (char)(text[i] & 0xFF), hi = (char)(text[i] >> 8);
        b += enc == 2 ? lo : hi;
        b += enc == 2 ? hi : lo;
    }
    return b;
}

// This reverses EncodeText and drops the BOM: 3 bytes for UTF-8, 2 for UTF-16 (the loop starts at
// index 2).
CString DecodeText(const std::string& b, int enc)
{
    if (enc == 0 || enc == 1) {
        const size_t skip = enc == 1 ? 3 : 0;
        if (b.size() < skip) return CString();
        const UINT cp = enc ? CP_UTF8 : CP_ACP;
        int n = ::MultiByteToWideChar(cp, 0, b.data() + skip, (int)(b.size() - skip), NULL, 0);
        CString s;
        ::MultiByteToWideChar(cp, 0, b.data() + skip, (int)(b.size() - skip), s.GetBufferSetLength(n), n);
        return s;
    }
    CString s;
    // The loop stops when fewer than two bytes remain, so a trailing odd byte is ignored.
    for (size_t i = 2; i + 1 < b.size(); i += 2) {
        BYTE lo = (BYTE)b[enc == 2 ? i : i + 1], hi = (BYTE)b[enc == 2 ? i + 1 : i];
        s += (WCHAR)(lo | hi << 8);
    }
    return s;
}

void WriteRaw(LPCWSTR path, const std::string& bytes)
{
    // CREATE_ALWAYS truncates any existing file. The bytes bypass the profile API, so the test
    // controls the encoding and layout exactly.
    HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD done = 0;
    ::WriteFile(h, bytes.data(), (DWORD)bytes.size(), &done, NULL);
    ::CloseHandle(h);
}

TEST_F(SettingsTest, WhatTheProgramDoesNotOwnIsKept)
{
    // Others' lines before, inside and after the program's sections; a second [Param] the profile
    // reader never reads; a section name in other letters; no [POS] yet.
    const CString before = L"; written by hand\r\n[Other]\r\nkey = some value ; not a comment\r\n\r\n";
    // The lowercase [param] header and the spaces around "Rate1 = 7" must still be read: the load
    // below expects 7.
    const CString param = L"[param]\r\n  Rate1 = 7  \r\nForeign=kept\r\n;note\r\nTopWnd=0\r\n\r\n";
    // These lines end in bare LF; they must come back unchanged after the save.
    const CString after = L"[Later]\nA=1\n[Param]\nRate1=3\n";
    const char* names[] = {"ANSI", "UTF-8", "UTF-16LE", "UTF-16BE"};
    for (int enc = 0; enc < 4; enc++) {
        SCOPED_TRACE(names[enc]);
        WriteRaw(IniPath(), EncodeText(before + param + after, enc));
        CTovrelApp a;
        a.LoadSettings();
        EXPECT_EQ(7, a.m_nRate1);
        a.m_nRate1 = 25;
        a.m_nWndPosLeft = -40;
        a.SaveSettings();
        const std::string raw = ReadFileBytes(IniPath());
        const std::string bom = EncodeText(L"", enc);
        ASSERT_EQ(bom, raw.substr(0, bom.size()));  // the file keeps its encoding
        const std::string text = U8(DecodeText(raw, enc));
        // The value is replaced in place, keeping the line's leading and trailing spaces. The
        // first missing key, Rate2, gets the reader's default 20 and is added at the end of the
        // first [Param] section, before its blank line.
        const std::string head = U8(before + L"[param]\r\n  Rate1=25  \r\nForeign=kept\r\n;note\r\nTopWnd=0\r\nRate2=20\r\n");
        EXPECT_EQ(0, text.compare(0, head.size(), head)) << text;  // the lines before, the key in its place
        // [POS] did not exist, so it is appended after all other content.
        EXPECT_NE(std::string::npos, text.find(U8(after + L"[POS]\r\nWndPosLeft=-40\r\n"))) << text;
        EXPECT_EQ("25", U8(ReadIni(L"Param", L"Rate1")));
        EXPECT_EQ("kept", U8(ReadIni(L"Param", L"Foreign")));
        EXPECT_EQ("some value ; not a comment", U8(ReadIni(L"Other", L"key")));
        EXPECT_EQ("1", U8(ReadIni(L"Later", L"A")));
        EXPECT_EQ("-40", U8(ReadIni(L"POS", L"WndPosLeft")));
        EXPECT_EQ("#FFFF00", U8(ReadIni(L"Param", L"DEFAULT_FONTCOLOR")));  // added to the section
        CTovrelApp b;
        b.LoadSettings();
        EXPECT_EQ(25, b.m_nRate1);
        EXPECT_EQ(-40, b.m_nWndPosLeft);
        // TopWnd=0 came from the hand-written file and must survive the save.
        EXPECT_EQ(0, b.m_bTopWnd);
    }
}

// The file is ANSI until texts the code page cannot hold are saved; then the whole file becomes
// UTF-16LE, with other sections and keys carried over.
TEST_F(SettingsTest, AnAnsiFileTakesTextsItCannotHoldAsUtf16)
{
    WriteRaw(IniPath(), "[Other]\r\nx=1\r\n[Param]\r\nRate1=10\r\n");
    CTovrelApp a;
    a.LoadSettings();
    lstrcpyW(a.m_szDefFontName, L"微软雅黑");
    lstrcpyW(a.m_szLogoText, L"水印\r\n[POS]");  // a line break cannot start a section
    a.SaveSettings();
    const std::string raw = ReadFileBytes(IniPath());
    ASSERT_GE(raw.size(), 2u);
    EXPECT_EQ("\xFF\xFE", raw.substr(0, 2));
    CTovrelApp b;
    b.LoadSettings();
    EXPECT_EQ("微软雅黑", U8(b.m_szDefFontName));
    // Each of the two break characters reads back as a space, so the text stays on one line and
    // cannot open a [POS] section.
    EXPECT_EQ("水印  [POS]", U8(b.m_szLogoText));
    EXPECT_EQ(10, b.m_nRate1);
    EXPECT_EQ("1", U8(ReadIni(L"Other", L"x")));
    // The new [POS] section holds the default 300, since the loaded file had none.
    EXPECT_EQ("300", U8(ReadIni(L"POS", L"WndPosLeft")));
}

// Texts whose characters the ANSI code page would only approximate (Ł as L, ∞ as 8) are not
// altered: the file becomes UTF-16 and each reads back as it was.
TEST_F(SettingsTest, AnAnsiFileDoesNotApproximateTexts)
{
    const struct {
        const char* what;
        LPCWSTR text;
    } cases[] = {
        {"watermark text", L"\x0141\x00f3d\x017a"},   // Łódź
        {"font name", L"Font \x221e"},                  // Font ∞
        {"both", L"\x0150 \x2260"},                     // Ő ≠
    };
    // shown counts the cases this machine's code page actually alters; at least one must be
    // tested, or the test fails and reports the code page.
    int shown = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The code page turns the text into another one.
        char ansi[64] = {0};
        ::WideCharToMultiByte(CP_ACP, 0, c.text, -1, ansi, sizeof(ansi), NULL, NULL);
        WCHAR back[64] = {0};
        ::MultiByteToWideChar(CP_ACP, 0, ansi, -1, back, 64);
        if (lstrcmpW(back, c.text) == 0) continue;  // this code page holds it: nothing to show
        shown++;
        WriteRaw(IniPath(), "[Param]\r\nRate1=10\r\n");
        CTovrelApp a;
        a.LoadSettings();
        // "watermark text" sets only the logo text, "font name" only the font name, and "both"
        // sets both. Each copy is capped at 32 units including the terminator.
        if (strcmp(c.what, "font name") != 0) lstrcpynW(a.m_szLogoText, c.text, 32);
        if (strcmp(c.what, "watermark text") != 0) lstrcpynW(a.m_szLogoFontName, c.text, 32);
        a.SaveSettings();
        EXPECT_EQ("\xFF\xFE", ReadFileBytes(IniPath()).substr(0, 2));
        CTovrelApp b;
        b.LoadSettings();
        if (strcmp(c.what, "font name") != 0) EXPECT_EQ(U8(c.text), U8(b.m_szLogoText));
        if (strcmp(c.what, "watermark text") != 0) EXPECT_EQ(U8(c.text), U8(b.m_szLogoFontName));
        EXPECT_EQ(10, b.m_nRate1);
    }
    EXPECT_GT(shown, 0) << "code page " << ::GetACP();
}

struct ColorCase {
    const WCHAR* text;
    COLORREF expected;
};

// Reading these cases: the first character is skipped whatever it is, red comes from the next two,
// green from the two after, and blue from the last two. Hex stops at the first non-hex character,
// so "#1G2H3I" gives red 1, green 2 and blue 3.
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
    // A NULL text parses as black instead of failing.
    EXPECT_EQ(0u, ParseColorText(NULL));
}

TEST(ColorText, FormatAndHex)
{
    EXPECT_EQ("#FFFF00", U8(FormatColorText(0x0000FFFF)));
    EXPECT_EQ("#010203", U8(FormatColorText(RGB(1, 2, 3))));
    EXPECT_EQ(0, HexToInt(L""));
    EXPECT_EQ(255, HexToInt(L"fF"));
    // Reading stops at 'z', so only "1A" counts: 0x1A.
    EXPECT_EQ(0x1A, HexToInt(L"1Az9"));
    EXPECT_EQ(0, HexToInt(L"g1"));
    // Stepping by 0x070707 raises each channel by 7 per step. That is 37 colours below 0x1000000,
    // each of which must survive formatting and parsing unchanged.
    for (int v = 0; v < 0x1000000; v += 0x10101 * 7) EXPECT_EQ((COLORREF)v, ParseColorText(FormatColorText(v)));
}

}  // namespace
