/*
 * Starts the process. The constructor gives every setting its default. InitInstance turns on DPI
 * awareness and lets the browser library run this process as one of its sub-processes when it is
 * one; otherwise it initializes that library and runs the recording window as a modal dialog.
 * InitInstance always returns FALSE, so MFC goes on to ExitInstance, which returns a sub-process's
 * exit code as it is or shuts the browser library down.
 */
#include "TovrelApp.h"
#include "TovrelDlg.h"
#include "cef_app.h"

BEGIN_MESSAGE_MAP(CTovrelApp, CWinApp)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

CTovrelApp::CTovrelApp()
    : m_nFilterIndex(0), m_nOutputOption(0), m_bLossless(0), m_bLast10(0), m_bAero(1), m_bTopWnd(1),
      m_bWhiteBk(0), m_nMouse(0), m_nRate1(15), m_nRate2(15), m_fOutputScale(1.0f), m_bNotice(1),
      m_nWndPosLeft(300), m_nWndPosTop(200), m_nWndEmptyWidth(310), m_nWndEmptyHeight(250),
      m_nDefFontSize(14), m_bDefFontBold(1), m_bDefFontItalic(0), m_bDefFontVertical(0),
      m_clrDefFont(0x0000FFFF), m_nDefBkStyle(2), m_clrDefBk(0), m_bImgLogo(0), m_nImgLogoPos(0),
      m_nImgLogoSize(100), m_bTxtLogo(0), m_clrLogo(0), m_clrLogoBk(0x00FFFFFF), m_nTxtLogoPos(0),
      m_nLogoFontSize(14), m_bLogoBk(0), m_bLogoBold(1), m_bLogoItalic(0), m_nExpandFont(1),
      m_nSubprocessExitCode(-1)
{
    lstrcpynW(m_szDefFontName, L"Verdana", _countof(m_szDefFontName));
    m_szImgLogoFile[0] = 0;
    m_szLogoText[0] = 0;
    lstrcpynW(m_szLogoFontName, L"Verdana", _countof(m_szLogoFontName));
}

BOOL CTovrelApp::InitInstance()
{
    InitCommonControls();
    CWinApp::InitInstance();

    if (HMODULE user32 = ::LoadLibraryW(L"user32.dll")) {
        typedef BOOL(WINAPI * SetDpiAwareFn)();
        if (SetDpiAwareFn fn = (SetDpiAwareFn)::GetProcAddress(user32, "SetProcessDPIAware")) fn();
        ::FreeLibrary(user32);
    }
    AfxEnableControlContainer();
    CefEnableHighDPISupport();

    CefMainArgs mainArgs(m_hInstance);
    int exitCode = CefExecuteProcess(mainArgs, NULL, NULL);
    if (exitCode >= 0) {
        // A browser sub-process: its work is done; ExitInstance hands back its exit code.
        m_nSubprocessExitCode = exitCode;
        return FALSE;
    }

    CefSettings settings;
    settings.single_process = 0;
    settings.no_sandbox = 1;
    // With the library's message loop on threads of its own, the dialog's modal loop below does
    // not pump browser messages.
    settings.multi_threaded_message_loop = 1;
    CefInitialize(mainArgs, settings, NULL, NULL);

    {
        CTovrelDlg dlg;
        // GetRecordingWindow finds the dialog through the main window, which points at it only
        // while it runs and is cleared before the dialog is destroyed at the end of the block.
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = NULL;
    }
    return FALSE;
}

int CTovrelApp::ExitInstance()
{
    if (m_nSubprocessExitCode >= 0) return m_nSubprocessExitCode;
    // Last of the shutdown calls: the windows are gone by now.
    CefShutdown();
    return CWinApp::ExitInstance();
}
