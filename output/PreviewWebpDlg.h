// The preview of the last result: the animation in the embedded browser, and "save as".
#pragma once
#include <afxwin.h>
#include "LinkButton.h"
#include "WebClient.h"
#include "resource.h"

#define UM_SAVE_AS (WM_USER + 189)

class CPreviewWebpDlg : public CDialog {
    DECLARE_DYNAMIC(CPreviewWebpDlg)
public:
    enum { IDD = IDD_PREVIEW_WEBP };
    explicit CPreviewWebpDlg(CWnd* pParent = NULL);
    ~CPreviewWebpDlg() override;

    // Titles the window with the file's size and canvas; the browser shows it whenever the
    // window is shown.
    void LoadResult(LPCWSTR pszPath);
    afx_msg LRESULT OnSaveAs(WPARAM wParam, LPARAM lParam);
    // Copies the result to pszDest, also when the system copy fails; FALSE after a failure
    // message. A partial copy is removed; copying the file onto itself changes nothing.
    BOOL CopyResultTo(LPCWSTR pszDest);

    CLinkButton m_btnSaveAs;
    CefRefPtr<CWebClient> m_client;
    WCHAR m_szResultFile[260];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pPos);
    afx_msg void OnDestroy();
    // Loads the result into the browser, or an empty page that holds nothing.
    void ShowPage(BOOL bResult);
    BOOL m_bPageLoaded = FALSE;
    // Top of the browser area: 6 pixels below the link.
    int BrowserTop();
    DECLARE_MESSAGE_MAP()
};
