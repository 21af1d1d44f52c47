#include "FontSizeDlg.h"
#include "TovrelApp.h"

IMPLEMENT_DYNAMIC(CFontSizeDlg, CDialog)

BEGIN_MESSAGE_MAP(CFontSizeDlg, CDialog)
    ON_BN_CLICKED(IDOK, OnBnClickedOk)
    ON_BN_CLICKED(IDCANCEL, OnBnClickedCancel)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CFontSizeDlg::CFontSizeDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CFontSizeDlg::~CFontSizeDlg() {}

void CFontSizeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FONTSIZE_SLIDER, m_sliderSize);
}

BOOL CFontSizeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_sliderSize.SetRangeMin(1, FALSE);
    m_sliderSize.SetRangeMax(3, FALSE);
    m_sliderSize.SetTicFreq(1);
    m_sliderSize.SetPos(theApp.m_nExpandFont);
    return TRUE;
}

// Enter leaves the dialog open.
void CFontSizeDlg::OnBnClickedOk() {}

// Esc: closes without storing.
void CFontSizeDlg::OnBnClickedCancel() { CDialog::OnCancel(); }

// The close box stores the choice; it reaches the settings file when the program ends.
void CFontSizeDlg::OnClose()
{
    theApp.m_nExpandFont = m_sliderSize.GetPos();
    CDialog::OnClose();
}
