/*
 * Copies each watermark setting between the application object and a snapshot struct using two
 * Move overloads. FALSE takes the application value into the struct; TRUE writes it back.
 */
#include "LogoSettings.h"
#include "TovrelApp.h"

namespace {
// T is deduced from both arguments, so each field must have exactly the type of its application
// member.
template <class T>
void Move(T& app, T& kept, BOOL bToApp)
{
    if (bToApp) app = kept;
    else kept = app;
}

// Chosen for WCHAR arrays: both arrays must have the same N, and lstrcpynW copies at most N-1
// characters and always terminates the string.
template <int N>
void Move(WCHAR (&app)[N], WCHAR (&kept)[N], BOOL bToApp)
{
    if (bToApp) lstrcpynW(app, kept, N);
    else lstrcpynW(kept, app, N);
}
}  // namespace

void CImageLogoSettings::Exchange(BOOL bToApp)
{
    Move(theApp.m_bImgLogo, bOn, bToApp);
    Move(theApp.m_nImgLogoPos, nCorner, bToApp);
    Move(theApp.m_nImgLogoSize, nWidth, bToApp);
    Move(theApp.m_szImgLogoFile, szFile, bToApp);
}

void CTextLogoSettings::Exchange(BOOL bToApp)
{
    Move(theApp.m_bTxtLogo, bOn, bToApp);
    Move(theApp.m_bLogoBk, bBk, bToApp);
    Move(theApp.m_bLogoBold, bBold, bToApp);
    Move(theApp.m_bLogoItalic, bItalic, bToApp);
    Move(theApp.m_nTxtLogoPos, nCorner, bToApp);
    Move(theApp.m_nLogoFontSize, nFontSize, bToApp);
    Move(theApp.m_clrLogo, clrText, bToApp);
    Move(theApp.m_clrLogoBk, clrBk, bToApp);
    Move(theApp.m_szLogoText, szText, bToApp);
    Move(theApp.m_szLogoFontName, szFontName, bToApp);
}
