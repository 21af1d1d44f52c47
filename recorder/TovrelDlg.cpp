#include "TovrelDlg.h"
#include "TovrelApp.h"
#include "cef_app.h"

float theUIScale = 1.0f;

BEGIN_MESSAGE_MAP(CTovrelDlg, CDialog)
    ON_WM_CLOSE()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CTovrelDlg::CTovrelDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_rcCaptureArea(0, 0, 310, 250), m_nState(0), m_nFrameCount(0)
{
    m_hIcon = theApp.LoadIcon(IDR_MAINFRAME);
    theUIScale = 1.0f;
}

void CTovrelDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CTovrelDlg::PreTranslateMessage(MSG* pMsg) { return CDialog::PreTranslateMessage(pMsg); }

BOOL CTovrelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    theApp.LoadSettings();
    theUIScale = theApp.m_nExpandFont / 2.0f + 0.5f;

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    ModifyStyle(0, WS_SYSMENU | WS_MINIMIZEBOX);
    CString title;
    title.LoadString(IDS_APP_TITLE);
    SetWindowText(title);

    m_rcCaptureArea.right = m_rcCaptureArea.left + theApp.m_nWndEmptyWidth + 10;
    m_rcCaptureArea.bottom = m_rcCaptureArea.top + theApp.m_nWndEmptyHeight;
    int x = theApp.m_nWndPosLeft, y = theApp.m_nWndPosTop;
    if (x < 0 || x > 1000 || y < 0 || y > 700) x = y = 100;
    SetWindowPos(NULL, x, y, m_rcCaptureArea.Width(), (int)(60 * theUIScale), SWP_NOZORDER);
    if (theApp.m_bTopWnd) SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    m_gifThread.SetNotifyWnd(m_hWnd);
    m_gifThread.Start();
    return TRUE;
}

void CTovrelDlg::OnCancel()
{
    if (m_nState == 3) {
        AfxMessageBox(IDS_ENCODING_WAIT, MB_OK);
        return;
    }
    CRect rc;
    GetWindowRect(&rc);
    theApp.m_nWndPosLeft = rc.left;
    theApp.m_nWndPosTop = rc.top;
    theApp.m_nWndEmptyWidth = m_rcCaptureArea.Width() - 10;
    theApp.m_nWndEmptyHeight = m_rcCaptureArea.Height();
    theApp.SaveSettings();
    if (!m_strResultFile.IsEmpty()) ::DeleteFileW(m_strResultFile);
    m_gifThread.Stop();
    CDialog::OnCancel();
}

void CTovrelDlg::OnClose()
{
    CefShutdown();
    CDialog::OnClose();
}

HCURSOR CTovrelDlg::OnQueryDragIcon() { return (HCURSOR)m_hIcon; }
