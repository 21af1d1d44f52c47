// The version page: the installed version beside the maker's page about the latest one.
#pragma once
#include <afxwin.h>
#include "DialogFontScaler.h"
#include "Gifexplorer.h"
#include "resource.h"

class CUpdateDlg : public CDialog {
    DECLARE_DYNAMIC(CUpdateDlg)
public:
    enum { IDD = IDD_UPDATE_DIALOG };
    explicit CUpdateDlg(CWnd* pParent = NULL);
    ~CUpdateDlg() override;

    CGifexplorer m_browser;
    CString m_strVersion;
    CDialogFontScaler m_fontScaler;

    // "a.b.c.d" of the program's product version; empty without a version resource.
    CString GetVersionString();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter does not close the page.
    void OnOK() override;
    DECLARE_MESSAGE_MAP()
    DECLARE_EVENTSINK_MAP()
};
