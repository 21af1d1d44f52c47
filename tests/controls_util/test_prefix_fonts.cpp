// The Wine prefix gives the faces the windows ask for: Marlett (title-bar buttons, scroll
// arrows) is a real font, not a fallback, and the dialog faces map to the CJK font.
#include "win_gtest.h"
#include <afxwin.h>

namespace {

// Runs f on a memory DC with a 12-pixel font of the given face selected.
template <class F>
void WithFont(LPCWSTR face, F f)
{
    LOGFONTW lf = {};
    lf.lfHeight = -12;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    HFONT font = ::CreateFontIndirectW(&lf);
    HDC dc = ::CreateCompatibleDC(NULL);
    HGDIOBJ old = ::SelectObject(dc, font);
    f(dc);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(font);
}

// Size of the font file chosen for a face (a replaced face answers GetTextFace by its own name).
DWORD FontFileSize(LPCWSTR face)
{
    DWORD size = 0;
    WithFont(face, [&](HDC dc) { size = ::GetFontData(dc, 0, 0, NULL, 0); });
    return size == GDI_ERROR ? 0 : size;
}

}  // namespace

TEST(PrefixFonts, MarlettIsInstalled)
{
    wchar_t name[LF_FACESIZE] = {};
    WithFont(L"Marlett", [&](HDC dc) { ::GetTextFaceW(dc, LF_FACESIZE, name); });
    EXPECT_EQ(0, lstrcmpW(L"Marlett", name));
}

TEST(PrefixFonts, DialogFacesMapToTheCjkFont)
{
    const DWORD cjk = FontFileSize(L"WenQuanYi Micro Hei");
    ASSERT_GT(cjk, 0u);
    const LPCWSTR faces[] = {L"MS Shell Dlg", L"\x5b8b\x4f53" /* 宋体 */, L"SimSun", L"Verdana", L"Arial"};
    for (size_t i = 0; i < sizeof(faces) / sizeof(faces[0]); i++) EXPECT_EQ(cjk, FontFileSize(faces[i])) << "face " << i;
}
