/*
 * Edits the image-watermark settings of the application object while showing a preview of them.
 * m_opened takes a copy of the settings when the dialog opens, and Esc puts that copy back through
 * OnCancel. The enable box and the corner list write theApp as soon as they change. The slider and
 * the file name are written back only in OnClose, which ends the dialog with IDCANCEL without
 * calling OnCancel, so the copy is not restored. m_pLogo is the loaded picture and belongs to the
 * dialog. OnPaint passes DrawPreview to PaintLogoPreview, which lays the fitted logo over the
 * hatch.
 */
#include "LogoSettingDlg.h"
#include "LogoPreview.h"
#include "TovrelApp.h"
#include "StillJudgement.h"
#include "TovrelUtil.h"
#include "WatermarkImage.h"
#include "ximage.h"
#include <afxdlgs.h>

IMPLEMENT_DYNAMIC(CLogoSettingDlg, CDialog)

BEGIN_MESSAGE_MAP(CLogoSettingDlg, CDialog)
    ON_BN_CLICKED(IDC_LOGO_ENABLE, OnEnable)
    ON_WM_CLOSE()
    ON_WM_PAINT()
    ON_CBN_SELCHANGE(IDC_LOGO_CORNER, OnPosition)
    ON_WM_HSCROLL()
    ON_BN_CLICKED(IDC_LOGO_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CLogoSettingDlg::CLogoSettingDlg(CWnd* pParent) : CDialog(IDD, pParent), m_pLogo(NULL)
{
    // The brush is made in the constructor so it exists before the first WM_PAINT; every preview
    // paint reuses it.
    m_brHatch.CreateHatchBrush(HS_DIAGCROSS, RGB(0xBF, 0xBF, 0xBF));
}

// OnClose sets m_pLogo to NULL after deleting it, so this delete never frees the same picture
// twice.
CLogoSettingDlg::~CLogoSettingDlg() { delete m_pLogo; }

void CLogoSettingDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOGO_WIDTH, m_sliderWidth);
}

void CLogoSettingDlg::EnableSettings(BOOL bOn)
{
    GetDlgItem(IDC_LOGO_CORNER)->EnableWindow(bOn);
    GetDlgItem(IDC_LOGO_BROWSE)->EnableWindow(bOn);
    m_sliderWidth.EnableWindow(bOn);
}

BOOL CLogoSettingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The copy is taken before any handler can write theApp, so Esc restores exactly what the
    // dialog found.
    m_opened.Take();
    // The trackbar clamps SetPos to this range, so a stored width of 250 appears as 200, both on
    // the slider and in the width text.
    m_sliderWidth.SetRange(20, 200, FALSE);
    m_sliderWidth.SetTicFreq(20);
    m_sliderWidth.SetPos(theApp.m_nImgLogoSize);
    FillCornerList((CComboBox*)GetDlgItem(IDC_LOGO_CORNER), theApp.m_nImgLogoPos);
    SetDlgItemText(IDC_LOGO_FILE, theApp.m_szImgLogoFile);
    // Deleting first means a second OnInitDialog on the same object does not leave the old picture
    // behind; a NULL result is allowed, because DrawPreview then draws nothing.
    delete m_pLogo;
    m_pLogo = LoadWatermarkImage(theApp.m_szImgLogoFile);
    CString s;
    s.Format(L"%d", m_sliderWidth.GetPos());  // the width as the slider holds it
    SetDlgItemText(IDC_LOGO_WIDTH_TEXT, s);
    CheckDlgButton(IDC_LOGO_ENABLE, theApp.m_bImgLogo ? BST_CHECKED : BST_UNCHECKED);
    EnableSettings(theApp.m_bImgLogo != 0);
    return TRUE;
}

void CLogoSettingDlg::OnEnable()
{
    BOOL bOn = IsDlgButtonChecked(IDC_LOGO_ENABLE) == BST_CHECKED;
    EnableSettings(bOn);
    // DrawPreview reads theApp.m_bImgLogo, so this must be stored before the repaint for the
    // preview to follow the box.
    theApp.m_bImgLogo = bOn ? 1 : 0;
    Invalidate(FALSE);
}

void CLogoSettingDlg::OnPosition()
{
    // CB_GETCURSEL gives -1 when nothing is selected, and ClampCorner turns that into corner 0;
    // MixWatermark reads this value during the next paint.
    theApp.m_nImgLogoPos = ClampCorner((int)SendDlgItemMessage(IDC_LOGO_CORNER, CB_GETCURSEL));
    Invalidate(FALSE);
}

// The width is not stored here: DrawPreview reads the slider position directly, and OnClose stores
// it.
void CLogoSettingDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CString s;
    s.Format(L"%d", m_sliderWidth.GetPos());
    SetDlgItemText(IDC_LOGO_WIDTH_TEXT, s);
    Invalidate(FALSE);
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

BOOL CLogoSettingDlg::ChooseFile(CString& strPath)
{
    CFileDialog dlg(TRUE, L"*.*", NULL, 0,
                    L"All Formats|*.JPG;*.JPEG;*.BMP;*.PNG|Bitmap Files (*.BMP)|*.BMP|JPEG (*.JPG;*.JPEG)|*.JPG;*.JPEG|"
                    L"PNG (*.PNG)|*.PNG||",
                    this);
    if (dlg.DoModal() != IDOK) return FALSE;
    strPath = dlg.GetPathName();
    return TRUE;
}

BOOL CLogoSettingDlg::UseLogoFile(LPCWSTR pszPath)
{
    // Loaded aside: a file that does not load leaves the current logo as it was.
    StillVerdict verdict;
    // The picture loads into a local pointer, so verdict can describe the failure without the
    // current logo changing.
    CxImage* img = LoadWatermarkImage(pszPath, &verdict);
    if (!img) {
        // As an import says it: no picture, an incomplete one, one larger than a frame can be, or
        // one too large for memory.
        ShowStillVerdict(verdict);
        return FALSE;
    }
    delete m_pLogo;
    m_pLogo = img;
    // OnClose stores the file from this text, so the stored file is always the last one that
    // loaded successfully.
    SetDlgItemText(IDC_LOGO_FILE, pszPath);
    Invalidate(FALSE);
    return TRUE;
}

void CLogoSettingDlg::OnBrowse()
{
    CString path;
    if (ChooseFile(path)) UseLogoFile(path);
}

void CLogoSettingDlg::DrawPreview(CDC* pDC, int W, int H)
{
    if (!theApp.m_bImgLogo || !m_pLogo || !m_pLogo->IsValid()) return;
    // Fitted and laid over the hatch as the compositor lays it over a frame: its transparency kept.
    CxImage* logo = FitWatermarkImage(*m_pLogo, m_sliderWidth.GetPos());
    if (!logo) return;
    ChangeDCPixels(pDC->GetSafeHdc(), W, H, [&](CxImage& area) { MixWatermark(&area, *logo, theApp.m_nImgLogoPos); });
    delete logo;
}

void CLogoSettingDlg::OnPaint()
{
    CPaintDC dc(this);
    // PaintLogoPreview draws into a memory DC and copies it in one blit, which is why the handlers
    // call Invalidate(FALSE) and skip erasing the background.
    PaintLogoPreview(&dc, LogoPreviewRect(this), m_brHatch, [this](CDC& mem, int W, int H) { DrawPreview(&mem, W, H); });
}

void CLogoSettingDlg::OnClose()
{
    // The live settings are written back once more here, so the stored values are whatever the
    // controls show at close.
    theApp.m_bImgLogo = IsDlgButtonChecked(IDC_LOGO_ENABLE) == BST_CHECKED ? 1 : 0;
    theApp.m_nImgLogoPos = ClampCorner((int)SendDlgItemMessage(IDC_LOGO_CORNER, CB_GETCURSEL));
    theApp.m_nImgLogoSize = m_sliderWidth.GetPos();
    // 260 matches the snapshot's szFile, and GetDlgItemText cuts a longer text at that size.
    GetDlgItemText(IDC_LOGO_FILE, theApp.m_szImgLogoFile, 260);
    delete m_pLogo;
    m_pLogo = NULL;
    EndDialog(IDCANCEL);  // the settings kept: not through OnCancel
}

void CLogoSettingDlg::OnCancel()
{
    // Restore also undoes the enable and corner values that OnEnable and OnPosition wrote
    // immediately.
    m_opened.Restore();
    CDialog::OnCancel();
}
