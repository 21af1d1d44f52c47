/*
 * The dialog shows the running program's product version, read from its own version resource,
 * beside a page loaded into the browser control from an address kept in a string resource; Enter
 * leaves it open.
 */
#include "UpdateDlg.h"
#include "VersionBlock.h"

IMPLEMENT_DYNAMIC(CUpdateDlg, CDialog)

BEGIN_MESSAGE_MAP(CUpdateDlg, CDialog)
    ON_BN_CLICKED(IDOK, OnOK)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CUpdateDlg, CDialog)
END_EVENTSINK_MAP()

CUpdateDlg::CUpdateDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CUpdateDlg::~CUpdateDlg() {}

void CUpdateDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_UPDATE_BROWSER, m_browser);
}

CString CUpdateDlg::GetVersionString()
{
    CVersionBlock block;
    // NULL stands for the running program's module. When loading fails, FixedInfo returns NULL and
    // the version text stays empty.
    block.LoadModule(NULL);
    return CVersionBlock::ProductVersionText(block.FixedInfo());
}

BOOL CUpdateDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_strVersion = GetVersionString();
    SetDlgItemText(IDC_UPDATE_VERSION, m_strVersion);
    CString page;
    page.LoadString(IDS_UPDATE_PAGE);
    // The page's address comes from IDS_UPDATE_PAGE, so it can be changed without touching the
    // code.
    m_browser.Navigate(page, NULL, NULL, NULL, NULL);
    return TRUE;
}

void CUpdateDlg::OnOK() {}
