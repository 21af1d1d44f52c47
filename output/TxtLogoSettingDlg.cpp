/*
 * The dialog edits the text watermark settings that live on theApp. Each control's handler writes
 * its value straight into theApp and redraws only the preview, which always paints from theApp.
 * OnInitDialog has m_opened take the settings before any handler can run, and Esc restores them
 * from it. Closing the window reads every control once more and keeps the result. The text edit
 * applies on focus loss or Enter, and m_bCancelling stops the focus loss during Esc from writing
 * the edit's text back over the restored one.
 */
#include "TxtLogoSettingDlg.h"
#include "AddTextDlg.h"
#include "LogoPreview.h"
#include "TovrelApp.h"

IMPLEMENT_DYNAMIC(CTxtLogoSettingDlg, CDialog)

BEGIN_MESSAGE_MAP(CTxtLogoSettingDlg, CDialog)
    ON_BN_CLICKED(IDC_LOGO_ENABLE, OnEnable)
    ON_WM_CLOSE()
    ON_WM_PAINT()
    ON_CBN_SELCHANGE(IDC_LOGO_CORNER, OnPosition)
    ON_BN_CLICKED(IDC_TXTLOGO_COLOR, OnTextColor)
    ON_BN_CLICKED(IDC_TXTLOGO_BKCOLOR, OnBkColor)
    ON_EN_KILLFOCUS(IDC_TXTLOGO_TEXT, ApplyText)
    ON_CBN_SELCHANGE(IDC_TXTLOGO_SIZE, OnFontSize)
    ON_BN_CLICKED(IDC_TXTLOGO_BK, OnBackground)
    ON_BN_CLICKED(IDC_TXTLOGO_BOLD, OnBold)
    ON_BN_CLICKED(IDC_TXTLOGO_ITALIC, OnItalic)
    ON_CBN_SELCHANGE(IDC_TXTLOGO_FONT, OnFontFace)
END_MESSAGE_MAP()

namespace {
// The controls switched on and off with the watermark; IDC_LOGO_ENABLE is not among them, so the
// box itself stays usable.
const int kSettingIds[] = {IDC_TXTLOGO_COLOR, IDC_TXTLOGO_BKCOLOR, IDC_LOGO_CORNER,
                           IDC_TXTLOGO_SIZE,  IDC_TXTLOGO_FONT,    IDC_TXTLOGO_TEXT,
                           IDC_TXTLOGO_BK,    IDC_TXTLOGO_BOLD,    IDC_TXTLOGO_ITALIC};
// A stored size is shown by prefix: 20 matches no item and shows 8, and 1 shows 10. theApp keeps
// the stored value until OnFontSize runs.
const WCHAR* const kSizes[] = {L"8", L"10", L"12", L"14", L"16", L"18"};

// CB_SELECTSTRING from index 0: the first item that begins with the text (item 0 tried
// last); item 0 when none does.
void SelectPrefix(CComboBox* pList, LPCWSTR text)
{
    if (pList->SelectString(0, text) == CB_ERR) pList->SetCurSel(0);
}
}  // namespace

// m_bCancelling starts FALSE, so a focus loss in the text edit applies the text until Esc is
// pressed.
CTxtLogoSettingDlg::CTxtLogoSettingDlg(CWnd* pParent) : CDialog(IDD, pParent), m_bCancelling(FALSE)
{
    // The hatch brush is handed to PaintLogoPreview in OnPaint for the preview's frame.
    m_brHatch.CreateHatchBrush(HS_DIAGCROSS, RGB(0xBF, 0xBF, 0xBF));
}

CTxtLogoSettingDlg::~CTxtLogoSettingDlg() {}

void CTxtLogoSettingDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TXTLOGO_COLOR, m_btnTextColor);
    DDX_Control(pDX, IDC_TXTLOGO_BKCOLOR, m_btnBkColor);
    DDX_Control(pDX, IDC_TXTLOGO_FONT, m_cbFont);
}

CString CTxtLogoSettingDlg::TrimLogoText(const CString& text)
{
    CString s = text;
    // Trimming before Left makes the 30 characters count text, not leading spaces: "  abc  "
    // becomes "abc".
    s.Trim();
    return s.Left(30);
}

void CTxtLogoSettingDlg::EnableSettings(BOOL bOn)
{
    // Each listed control is enabled or disabled; the preview is not redrawn here, so callers that
    // change what it shows call RepaintPreview themselves.
    for (int id : kSettingIds) GetDlgItem(id)->EnableWindow(bOn);
}

void CTxtLogoSettingDlg::RepaintPreview()
{
    // Only the preview's rectangle is invalidated, and it is not erased before painting.
    CRect rc = LogoPreviewRect(this);
    InvalidateRect(&rc, FALSE);
}

BOOL CTxtLogoSettingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Taken before the controls are filled and before any handler can write to theApp, so Esc
    // brings back exactly the settings found at opening.
    m_opened.Take();
    m_btnTextColor.SetColor(theApp.m_clrLogo, TRUE);
    m_btnBkColor.SetColor(theApp.m_clrLogoBk, TRUE);
    FillCornerList((CComboBox*)GetDlgItem(IDC_LOGO_CORNER), theApp.m_nTxtLogoPos);
    CDC* pDC = GetDC();
    ::EnumFontFamiliesW(pDC->GetSafeHdc(), NULL, (FONTENUMPROCW)EnumFontFaceProc, (LPARAM)&m_cbFont);
    ReleaseDC(pDC);
    // A stored face name selects the first face that begins with it; an unknown name selects the
    // first face in the list.
    SelectPrefix(&m_cbFont, theApp.m_szLogoFontName);
    CComboBox* sizes = (CComboBox*)GetDlgItem(IDC_TXTLOGO_SIZE);
    for (LPCWSTR s : kSizes) sizes->AddString(s);
    CString size;
    size.Format(L"%d", theApp.m_nLogoFontSize);
    SelectPrefix(sizes, size);
    SetDlgItemText(IDC_TXTLOGO_TEXT, theApp.m_szLogoText);
    CheckDlgButton(IDC_TXTLOGO_BK, theApp.m_bLogoBk ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_TXTLOGO_BOLD, theApp.m_bLogoBold ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_TXTLOGO_ITALIC, theApp.m_bLogoItalic ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_LOGO_ENABLE, theApp.m_bTxtLogo ? BST_CHECKED : BST_UNCHECKED);
    EnableSettings(theApp.m_bTxtLogo != 0);
    return TRUE;
}

BOOL CTxtLogoSettingDlg::PreTranslateMessage(MSG* pMsg)
{
    // Enter is always swallowed (OnOK does nothing anyway). In the text edit, focus does not
    // leave, so Enter applies the text there and then.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        CWnd* focus = GetFocus();
        if (focus && focus->m_hWnd == ::GetDlgItem(m_hWnd, IDC_TXTLOGO_TEXT)) ApplyText();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CTxtLogoSettingDlg::OnEnable()
{
    theApp.m_bTxtLogo = Checked(IDC_LOGO_ENABLE);
    EnableSettings(theApp.m_bTxtLogo);
    RepaintPreview();
}

void CTxtLogoSettingDlg::OnPosition()
{
    // The list index is the corner number, passed through ClampCorner before it is stored.
    theApp.m_nTxtLogoPos = ClampCorner((int)SendDlgItemMessage(IDC_LOGO_CORNER, CB_GETCURSEL));
    RepaintPreview();
}

void CTxtLogoSettingDlg::OnTextColor()
{
    theApp.m_clrLogo = m_btnTextColor.GetColor();
    RepaintPreview();
}

void CTxtLogoSettingDlg::OnBkColor()
{
    theApp.m_clrLogoBk = m_btnBkColor.GetColor();
    RepaintPreview();
}

void CTxtLogoSettingDlg::ApplyText()
{
    // OnCancel restores the settings before the edit loses focus as the dialog goes away; without
    // this check that focus loss would store the edit's text over the restored one.
    if (m_bCancelling) return;
    CString text;
    GetDlgItemText(IDC_TXTLOGO_TEXT, text);
    // 32 counts the terminator, so the 30 characters of TrimLogoText always fit.
    lstrcpynW(theApp.m_szLogoText, TrimLogoText(text), 32);
    RepaintPreview();
}

void CTxtLogoSettingDlg::OnFontSize()
{
    CString text;
    GetDlgItemText(IDC_TXTLOGO_SIZE, text);
    int n = 0;
    // Only leading digits count, and no digit is added once n reaches 10000, so n keeps at most
    // five digits. "14" gives 14, "12pt" gives 12, "123456" gives 12345, and an empty or
    // non-numeric text gives 0.
    for (int i = 0; i < text.GetLength() && text[i] >= L'0' && text[i] <= L'9' && n < 10000; i++)
        n = n * 10 + (text[i] - L'0');
    theApp.m_nLogoFontSize = n;
    RepaintPreview();
}

void CTxtLogoSettingDlg::OnFontFace()
{
    CString face;
    GetDlgItemText(IDC_TXTLOGO_FONT, face);
    // The buffer holds 32 characters with the terminator, so longer face names are cut to 31.
    lstrcpynW(theApp.m_szLogoFontName, face, 32);
    RepaintPreview();
}

void CTxtLogoSettingDlg::OnBackground()
{
    theApp.m_bLogoBk = Checked(IDC_TXTLOGO_BK);
    RepaintPreview();
}

void CTxtLogoSettingDlg::OnBold()
{
    theApp.m_bLogoBold = Checked(IDC_TXTLOGO_BOLD);
    RepaintPreview();
}

void CTxtLogoSettingDlg::OnItalic()
{
    theApp.m_bLogoItalic = Checked(IDC_TXTLOGO_ITALIC);
    RepaintPreview();
}

void CTxtLogoSettingDlg::DrawPreview(CDC* pDC, int W, int H)
{
    // Nothing is drawn while the watermark is off or its text is empty.
    if (!theApp.m_bTxtLogo || !theApp.m_szLogoText[0]) return;
    LOGFONTW lf;
    memset(&lf, 0, sizeof(lf));
    CClientDC screen(this);
    // Points become pixels at the screen's vertical resolution, negative to ask for the character
    // height: 12 points at 96 dpi gives -MulDiv(12, 96, 72) = -16.
    lf.lfHeight = -MulDiv(theApp.m_nLogoFontSize, screen.GetDeviceCaps(LOGPIXELSY), 72);
    lf.lfWeight = theApp.m_bLogoBold ? 700 : 400;
    lf.lfItalic = theApp.m_bLogoItalic ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, theApp.m_szLogoFontName, LF_FACESIZE);
    DrawTextLogo(pDC->GetSafeHdc(), lf, theApp.m_szLogoText, theApp.m_clrLogo, theApp.m_bLogoBk, theApp.m_clrLogoBk,
                 theApp.m_nTxtLogoPos, W, H);
}

void CTxtLogoSettingDlg::OnPaint()
{
    CPaintDC dc(this);
    // PaintLogoPreview paints the frame with the hatch brush and calls back with its memory DC and
    // size, where DrawPreview puts the text.
    PaintLogoPreview(&dc, LogoPreviewRect(this), m_brHatch, [this](CDC& mem, int W, int H) { DrawPreview(&mem, W, H); });
}

void CTxtLogoSettingDlg::OnClose()
{
    // Closing with the window's X keeps the settings: every control is read again, so a value that
    // no handler stored yet, such as text still being typed, is kept too.
    theApp.m_bTxtLogo = Checked(IDC_LOGO_ENABLE);
    theApp.m_bLogoBk = Checked(IDC_TXTLOGO_BK);
    theApp.m_bLogoBold = Checked(IDC_TXTLOGO_BOLD);
    theApp.m_bLogoItalic = Checked(IDC_TXTLOGO_ITALIC);
    theApp.m_clrLogo = m_btnTextColor.GetColor();
    theApp.m_clrLogoBk = m_btnBkColor.GetColor();
    theApp.m_nTxtLogoPos = ClampCorner((int)SendDlgItemMessage(IDC_LOGO_CORNER, CB_GETCURSEL));
    OnFontSize();
    OnFontFace();
    // m_bCancelling is still FALSE on this path, so the edit's text is stored.
    ApplyText();
    EndDialog(IDCANCEL);  // the settings kept: not through OnCancel
}

// Esc: every setting back as the dialog found it.
void CTxtLogoSettingDlg::OnCancel()
{
    // Set before the restore and before the base class ends the dialog, so the edit's focus loss
    // on the way out stores nothing.
    m_bCancelling = TRUE;
    m_opened.Restore();
    CDialog::OnCancel();
}
