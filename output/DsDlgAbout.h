// The about box: version and legal line from the version block, web-site and support links,
// banner, and an optional line from the application profile.
#pragma once
#include <afxwin.h>
#include "HyperLink.h"
#include "resource.h"

class CVersionBlock;

// Version line "<title> Version a.b.c.d" and legal line of the running program; each keeps
// its fallback text when the block lacks what it needs.
void GetVersionStrings(CString& strVersion, CString& strLegal);
// The same from a given block.
void GetVersionStrings(const CVersionBlock& block, CString& strVersion, CString& strLegal);

class CDsDlgAbout : public CDialog {
public:
    enum { IDD = IDD_ABOUTBOX };
    explicit CDsDlgAbout(CWnd* pParent = NULL);
    ~CDsDlgAbout() override;

    CStatic m_stVersion;
    CStatic m_stLegal;
    CStatic m_stCustom;
    CHyperLink m_linkWeb;
    CHyperLink m_linkSupport;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Text, target, pure blue colours and no tooltip.
    static void SetupAboutLink(CHyperLink& link, const CString& text, const CString& target);
    // Widens the banner to the dialog (less 3 pixels), its height in proportion.
    void FitBanner();
    // The banner bitmap that the picture control loaded from the template is freed with the box.
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
