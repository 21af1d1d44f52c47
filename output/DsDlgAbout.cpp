/*
 * Fills the about box with version and legal lines from the program's version block, two links, a
 * stretched banner and a free line from the profile, and frees the banner bitmap when the box
 * closes. After DoDataExchange binds the controls, OnInitDialog calls GetVersionStrings, then
 * SetupAboutLink twice, then FitBanner. OnDestroy detaches the banner image before the base
 * handler runs and deletes it afterwards.
 */
#include "DsDlgAbout.h"
#include "VersionBlock.h"

void GetVersionStrings(const CVersionBlock& block, CString& strVersion, CString& strLegal)
{
    // Both fallbacks are set first, so any early return keeps them; the legal line can keep its
    // fallback even when the version is found.
    strVersion = L"<failed to retrieve version info>";
    strLegal = L"<failed to retrieve legal info>";
    CString name;
    name.LoadString(IDS_APP_TITLE);
    DWORD key = 0;
    if (!block.FirstTranslation(key)) return;
    const VS_FIXEDFILEINFO* fi = block.FixedInfo();
    if (!fi) return;
    strVersion.Format(L"%s Version %u.%u.%u.%u", (LPCWSTR)name, (UINT)HIWORD(fi->dwProductVersionMS),
                      (UINT)LOWORD(fi->dwProductVersionMS), (UINT)HIWORD(fi->dwProductVersionLS),
                      (UINT)LOWORD(fi->dwProductVersionLS));
    CString legal;
    if (block.String(key, L"LegalCopyright", legal)) strLegal = legal;
}

void GetVersionStrings(CString& strVersion, CString& strLegal)
{
    CVersionBlock block;
    block.LoadModule(AfxGetInstanceHandle());
    GetVersionStrings(block, strVersion, strLegal);
}

BEGIN_MESSAGE_MAP(CDsDlgAbout, CDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDsDlgAbout::CDsDlgAbout(CWnd* pParent) : CDialog(IDD, pParent) {}

CDsDlgAbout::~CDsDlgAbout() {}

void CDsDlgAbout::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ABOUT_VERSION, m_stVersion);
    DDX_Control(pDX, IDC_ABOUT_LEGAL, m_stLegal);
    DDX_Control(pDX, IDC_ABOUT_CUSTOM, m_stCustom);
    DDX_Control(pDX, IDC_ABOUT_URL, m_linkWeb);
    DDX_Control(pDX, IDC_ABOUT_EMAIL, m_linkSupport);
}

void CDsDlgAbout::SetupAboutLink(CHyperLink& link, const CString& text, const CString& target)
{
    link.SetWindowText(text);
    link.SetURL(target);
    link.SetColors(RGB(0, 0, 255), RGB(0, 0, 255), RGB(0, 0, 255));
    link.ActivateTooltip(FALSE);
}

void CDsDlgAbout::FitBanner()
{
    CWnd* banner = GetDlgItem(IDC_ABOUT_BANNER);
    if (!banner) return;
    CRect D, B;
    GetWindowRect(&D);
    ScreenToClient(&D);
    banner->GetWindowRect(&B);
    ScreenToClient(&B);
    // A control without width cannot give the proportion: it keeps its size.
    if (B.Width() <= 0) return;
    // Example: a dialog 403 wide and a banner 200 by 50 give w 400 and h 50*400/200 = 100; the
    // division truncates.
    int w = D.Width() - 3;
    int h = B.Height() * w / B.Width();
    banner->SetWindowPos(NULL, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CDsDlgAbout::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString version, legal;
    GetVersionStrings(version, legal);
    m_stVersion.SetWindowText(version);
    m_stLegal.SetWindowText(legal);

    CString site;
    site.LoadString(IDS_ABOUT_WEBSITE);
    CString target = AfxGetApp()->GetProfileString(L"Custom", L"ProductLink", L"");
    // An empty ProductLink setting makes the site text its own target.
    SetupAboutLink(m_linkWeb, site, target.IsEmpty() ? site : target);
    CString supportUrl, supportText;
    supportUrl.LoadString(IDS_ABOUT_SUPPORT_URL);
    supportText.LoadString(IDS_ABOUT_SUPPORT_TEXT);
    SetupAboutLink(m_linkSupport, supportText, supportUrl);

    FitBanner();
    m_stCustom.SetWindowText(AfxGetApp()->GetProfileString(L"Custom", L"CustomInfo", L""));
    return TRUE;
}

void CDsDlgAbout::OnDestroy()
{
    // Taken back from the control, so that nothing refers to it when it is deleted.
    HGDIOBJ banner = (HGDIOBJ)SendDlgItemMessage(IDC_ABOUT_BANNER, STM_GETIMAGE, IMAGE_BITMAP, 0);
    if (banner) SendDlgItemMessage(IDC_ABOUT_BANNER, STM_SETIMAGE, IMAGE_BITMAP, 0);
    CDialog::OnDestroy();
    // The bitmap is deleted only after the base handler, and only if the handle still names a
    // bitmap.
    if (banner && ::GetObjectType(banner) == OBJ_BITMAP) ::DeleteObject(banner);
}
