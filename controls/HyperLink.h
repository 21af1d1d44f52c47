// A link static that opens its URL in the default browser and shows the URL as a tooltip.
#pragma once
#include "LinkStatic.h"
#include <afxcmn.h>

class CHyperLink : public CLinkStatic {
    DECLARE_DYNAMIC(CHyperLink)
public:
    CHyperLink();
    ~CHyperLink() override;

    void SetURL(CString strURL);
    CString GetURL() const { return m_strUrl; }
    void ActivateTooltip(BOOL bActivate = TRUE);

    // Opens the URL; the result follows ShellExecute: above 32 is success, else an error code.
    HINSTANCE GotoURL(LPCTSTR url, int showcmd);
    // Tells the user why the link could not be opened.
    void ReportError(int nError);
    // "Unable to open hyperlink:..." with the explanation of a ShellExecute error code.
    static CString GetErrorText(int nError);

    // The fallback's command for a handler command line (as registered for ".htm" files):
    // the program, and the command line that starts it with the URL as one quoted argument.
    // FALSE when the handler names no program or the line would not fit the limit.
    static BOOL BuildHandlerCommand(LPCWSTR lpszHandler, LPCWSTR lpszUrl, CString& strProgram,
                                    CString& strCommandLine);
    // Longest command line the fallback runs, in characters.
    static const int kMaxCommand = 519;

    // How GotoURL reaches the system; tests put their own functions here so nothing opens.
    typedef HINSTANCE (*PFN_SHELLOPEN)(LPCWSTR lpszUrl, int nShowCmd);
    typedef UINT (*PFN_RUNPROGRAM)(LPCWSTR lpszProgram, LPCWSTR lpszCommandLine, int nShowCmd);
    static PFN_SHELLOPEN s_pfnShellOpen;
    static PFN_RUNPROGRAM s_pfnRunProgram;
    // ShellExecute "open" of the URL.
    static HINSTANCE ShellOpen(LPCWSTR lpszUrl, int nShowCmd);
    // Starts the program (searched for like a command's first word) with the command line;
    // above 31 on success, else an error code as WinExec gives it.
    static UINT RunProgram(LPCWSTR lpszProgram, LPCWSTR lpszCommandLine, int nShowCmd);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PreSubclassWindow() override;
    CString& LinkString() override { return m_strUrl; }
    void OnClicked() override;

    CString m_strUrl;
    CToolTipCtrl m_tipCtrl;
};
