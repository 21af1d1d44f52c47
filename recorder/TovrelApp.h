// The application object: process start-up, the browser library, and the settings.
#pragma once
#include <afxwin.h>

class CTovrelApp : public CWinApp {
public:
    CTovrelApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Settings file: read when the recording window starts, written when it closes.
    void LoadSettings();
    void SaveSettings();
    // Full path of the settings file; FALSE when APPDATA is missing, empty or too long.
    static BOOL GetSettingsPath(CString& path);

    int m_nFilterIndex;
    int m_nOutputOption;
    BYTE m_bLossless;
    BYTE m_bLast10;
    BYTE m_bAero;
    BYTE m_bTopWnd;
    BYTE m_bWhiteBk;
    int m_nMouse;
    int m_nRate1;
    int m_nRate2;
    float m_fOutputScale;
    BYTE m_bNotice;
    int m_nWndPosLeft;
    int m_nWndPosTop;
    int m_nWndEmptyWidth;
    int m_nWndEmptyHeight;
    WCHAR m_szDefFontName[32];
    int m_nDefFontSize;
    BYTE m_bDefFontBold;
    BYTE m_bDefFontItalic;
    BYTE m_bDefFontVertical;
    COLORREF m_clrDefFont;
    int m_nDefBkStyle;
    COLORREF m_clrDefBk;
    BYTE m_bImgLogo;
    int m_nImgLogoPos;
    int m_nImgLogoSize;
    WCHAR m_szImgLogoFile[260];
    BYTE m_bTxtLogo;
    WCHAR m_szLogoText[32];
    WCHAR m_szLogoFontName[32];
    COLORREF m_clrLogo;
    COLORREF m_clrLogoBk;
    int m_nTxtLogoPos;
    int m_nLogoFontSize;
    BYTE m_bLogoBk;
    BYTE m_bLogoBold;
    BYTE m_bLogoItalic;
    int m_nExpandFont;

    // Exit code of a browser sub-process run; -1 in the main process.
    int m_nSubprocessExitCode;

    DECLARE_MESSAGE_MAP()
};

extern CTovrelApp theApp;

