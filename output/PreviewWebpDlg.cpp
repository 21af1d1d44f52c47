/*
 * Shows the latest result file in an embedded browser below a save-as link. LoadResult records the
 * path and puts the file size and canvas size in the title. The page is loaded only while the
 * window is visible: OnWindowPosChanged loads it when the window is shown and switches to
 * about:blank when it is hidden, and m_bPageLoaded records which page is up. The browser is
 * created as a child window in OnInitDialog, and OnSize keeps it below the link.
 */
#include "PreviewWebpDlg.h"
#include "FileCopy.h"
#include "TovrelUtil.h"
#include "WebpReader.h"
#include "cef_app.h"
#include "cef_browser.h"
#include <afxdlgs.h>

IMPLEMENT_DYNAMIC(CPreviewWebpDlg, CDialog)

BEGIN_MESSAGE_MAP(CPreviewWebpDlg, CDialog)
    ON_MESSAGE(UM_SAVE_AS, OnSaveAs)
    ON_WM_SIZE()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPreviewWebpDlg::CPreviewWebpDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    // With the first character 0, a show loads nothing until LoadResult has run.
    ZeroMemory(m_szResultFile, sizeof(m_szResultFile));
}

CPreviewWebpDlg::~CPreviewWebpDlg() {}

void CPreviewWebpDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PREVIEW_SAVEAS, m_btnSaveAs);
}

int CPreviewWebpDlg::BrowserTop()
{
    CRect rc;
    m_btnSaveAs.GetWindowRect(&rc);
    ScreenToClient(&rc);
    return rc.bottom + 6;
}

BOOL CPreviewWebpDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Clicking the link arrives as UM_SAVE_AS and is handled by OnSaveAs.
    m_btnSaveAs.SetClickMessage(UM_SAVE_AS);
    m_client = new CWebClient;
    CRect rc;
    GetClientRect(&rc);
    rc.top += BrowserTop();
    CefWindowInfo info;
    info.SetAsChild(m_hWnd, rc);
    CefBrowserSettings settings;
    // CEF creates browsers asynchronously, so m_client may have no browser yet; ShowPage and
    // OnSize check for that.
    CefBrowserHost::CreateBrowser(info, m_client.get(), m_szResultFile, settings, NULL);
    return TRUE;
}

void CPreviewWebpDlg::LoadResult(LPCWSTR pszPath)
{
    // A NULL path becomes empty, and longer paths are cut to 259 characters.
    lstrcpynW(m_szResultFile, pszPath ? pszPath : L"", _countof(m_szResultFile));
    float kb = GetFileSizeKB(m_szResultFile);
    int w = 0, h = 0;
    CString title;
    // For example, the title reads "153.2K, 480X270"; if the canvas size cannot be read, only the
    // file size is shown.
    if (GetWebpCanvasSize(m_szResultFile, &w, &h)) title.Format(L"%.1fK, %dX%d", kb, w, h);
    else title.Format(L"%.1fK", kb);
    SetWindowText(title);
    // Clearing the flag makes the next show load the new file even if an older page was up; a
    // window that is already visible loads it now.
    m_bPageLoaded = FALSE;
    if (IsWindowVisible()) ShowPage(TRUE);
}

void CPreviewWebpDlg::ShowPage(BOOL bResult)
{
    CefRefPtr<CefBrowser> browser = m_client ? m_client->GetBrowser() : NULL;
    if (!browser) return;
    browser->GetMainFrame()->LoadURL(bResult ? m_szResultFile : L"about:blank");
    m_bPageLoaded = bResult;
}

void CPreviewWebpDlg::OnWindowPosChanged(WINDOWPOS* pPos)
{
    CDialog::OnWindowPosChanged(pPos);
    // The animation's file and pictures are held only while they can be seen: a hidden preview
    // (its close, Esc, a new generate) leaves that memory to the next generate.
    if ((pPos->flags & SWP_SHOWWINDOW) && !m_bPageLoaded && m_szResultFile[0]) ShowPage(TRUE);
    else if ((pPos->flags & SWP_HIDEWINDOW) && m_bPageLoaded) ShowPage(FALSE);
}

void CPreviewWebpDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (!m_client || !m_btnSaveAs.m_hWnd) return;
    CefRefPtr<CefBrowser> browser = m_client->GetBrowser();
    if (!browser) return;
    int top = BrowserTop();
    ::MoveWindow(browser->GetHost()->GetWindowHandle(), 0, top, cx, cy - top, TRUE);
}

LRESULT CPreviewWebpDlg::OnSaveAs(WPARAM, LPARAM)
{
    CFileDialog dlg(FALSE, L"*.webp", NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, L"动图WebP文件(*.webp)|*.webp||",
                    NULL, 0, TRUE);
    if (dlg.DoModal() != IDOK) return 0;
    // Returns 0 when cancelled or copied, and -1 when the copy failed.
    return CopyResultTo(dlg.GetPathName()) ? 0 : -1;
}

BOOL CPreviewWebpDlg::CopyResultTo(LPCWSTR pszDest)
{
    return SaveFileCopy(m_szResultFile, pszDest);
}

void CPreviewWebpDlg::OnDestroy()
{
    CDialog::OnDestroy();
    if (!m_client) return;
    CefRefPtr<CefBrowser> browser = m_client->GetBrowser();
    if (!browser) return;
    browser->GetHost()->CloseBrowser(true);
    CefShutdown();
}
