#include "CinemagraphDlg.h"
#include "AddTextDlg.h"
#include "HyperLink.h"

namespace {
const UINT UM_PALETTE_DISMISS = WM_USER + 209;  // posted to the palette by Dismiss
const UINT UM_PALETTE_ON_TOP = WM_USER + 210;   // posted when another window takes the activation
const COLORREF kBrushColour = RGB(228, 0, 127);
const int kMinSize = 10, kMaxSize = 50;

// Hides a tooltip that shows for one of the palette's buttons.
BOOL CALLBACK PopPaletteTip(HWND hWnd, LPARAM lParam)
{
    const HWND hPalette = (HWND)lParam;
    const HWND hOwner = ::GetWindow(hWnd, GW_OWNER);
    WCHAR cls[32] = {0};
    if (hOwner && (hOwner == hPalette || ::IsChild(hPalette, hOwner)) && ::IsWindowVisible(hWnd) &&
        ::GetClassNameW(hWnd, cls, 32) && !lstrcmpiW(cls, TOOLTIPS_CLASSW))
        ::SendMessageW(hWnd, TTM_POP, 0, 0);
    return TRUE;
}
}  // namespace

IMPLEMENT_DYNAMIC(CCinemagraphDlg, CDialog)

BEGIN_MESSAGE_MAP(CCinemagraphDlg, CDialog)
    ON_BN_CLICKED(IDOK, OnBnClickedOk)
    ON_BN_CLICKED(IDCANCEL, OnBnClickedCancel)
    ON_BN_CLICKED(IDC_CG_APPLY, OnBnClickedApply)
    ON_BN_CLICKED(IDC_CG_HELP, OnBnClickedHelp)
    ON_BN_CLICKED(IDC_CG_STILL, OnBnClickedStill)
    ON_BN_CLICKED(IDC_CG_BRUSH, OnBnClickedBrush)
    ON_BN_CLICKED(IDC_CG_ERASER, OnBnClickedEraser)
    ON_WM_VSCROLL()
    ON_WM_PAINT()
    ON_WM_CLOSE()
    ON_WM_ACTIVATE()
    ON_MESSAGE(UM_PALETTE_DISMISS, OnDismiss)
    ON_MESSAGE(UM_PALETTE_ON_TOP, OnKeepOnTop)
END_MESSAGE_MAP()

CCinemagraphDlg::CCinemagraphDlg(CAddTextDlg* pEditor)
    : CDialog(IDD, pEditor), m_pEditor(pEditor), m_nStillFrame(1), m_nBusy(0), m_bDismissed(FALSE)
{
}

CCinemagraphDlg::~CCinemagraphDlg() {}

void CCinemagraphDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CG_HELP, m_btnHelp);
    DDX_Control(pDX, IDC_CG_APPLY, m_btnApply);
    DDX_Control(pDX, IDC_CG_STILL, m_btnStill);
    DDX_Control(pDX, IDC_CG_BRUSH, m_btnBrush);
    DDX_Control(pDX, IDC_CG_ERASER, m_btnEraser);
    DDX_Control(pDX, IDC_CG_SIZE, m_sliderSize);
}

BOOL CCinemagraphDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const struct { CButtonST* pButton; UINT nIcon; } icons[] = {
        {&m_btnStill, IDI_CG_STILL}, {&m_btnApply, IDI_CG_APPLY}, {&m_btnHelp, IDI_CG_HELP},
        {&m_btnBrush, IDI_CG_BRUSH}, {&m_btnEraser, IDI_CG_ERASER}};
    for (const auto& icon : icons) {
        icon.pButton->SetIcon(icon.nIcon);
        icon.pButton->OffsetColor(CButtonST::BTNST_COLOR_BK_IN, 30, TRUE);
    }
    m_nStillFrame = m_pEditor ? m_pEditor->GetCurFrame() : 1;
    ShowStillFrame();
    m_btnBrush.SetTooltipText(IDS_CG_BRUSH_TIP, TRUE);
    m_btnEraser.SetTooltipText(IDS_CG_ERASER_TIP, TRUE);
    const int size = m_pEditor ? m_pEditor->m_nBrushSize : kMaxSize;
    m_btnBrush.SetCheck(size > 0 ? 1 : 0, TRUE);
    m_btnEraser.SetCheck(size > 0 ? 0 : 1, TRUE);
    m_sliderSize.SetRange(kMinSize, kMaxSize, FALSE);
    m_sliderSize.SetTicFreq(1);
    m_sliderSize.SetPos(size < 0 ? -size : size);
    return TRUE;
}

void CCinemagraphDlg::ShowStillFrame()
{
    CString format, text;
    format.LoadString(IDS_CG_STILL_FRAME);
    text.Format(format, m_nStillFrame);
    m_btnStill.SetWindowText(text);
}

void CCinemagraphDlg::StoreBrushSize()
{
    if (!m_pEditor) return;
    const int pos = m_sliderSize.GetPos();
    m_pEditor->m_nBrushSize = m_btnBrush.GetCheck() ? pos : -pos;
}

void CCinemagraphDlg::Dismiss()
{
    m_pEditor = NULL;
    m_bDismissed = TRUE;
    if (!m_hWnd) return;
    ShowWindow(SW_HIDE);
    if (!m_nBusy && !PostMessage(UM_PALETTE_DISMISS)) DestroyWindow();
}

LRESULT CCinemagraphDlg::OnDismiss(WPARAM, LPARAM)
{
    if (m_bDismissed && !m_nBusy) DestroyWindow();  // the object goes with the window
    return 0;
}

void CCinemagraphDlg::LeaveHandler()
{
    if (--m_nBusy == 0 && m_bDismissed) PostMessage(UM_PALETTE_DISMISS);
}

void CCinemagraphDlg::PostNcDestroy()
{
    // Destroyed with its owner while still open: the editor forgets it and drops the mask.
    if (CAddTextDlg* pEditor = m_pEditor) {
        m_pEditor = NULL;
        if (pEditor->m_pCinemagraphDlg == this) {
            pEditor->m_pCinemagraphDlg = NULL;
            if (::IsWindow(pEditor->m_hWnd)) pEditor->CloseCinemagraph();
        }
    }
    delete this;
}

void CCinemagraphDlg::OnBnClickedApply()
{
    EnterHandler();
    if (m_pEditor) m_pEditor->ApplyCinemagraph(m_nStillFrame);
    LeaveHandler();
}

void CCinemagraphDlg::OnBnClickedHelp()
{
    CString url;
    url.LoadString(IDS_CG_HELP_URL);
    EnterHandler();
    CHyperLink::s_pfnShellOpen(url, SW_SHOWMAXIMIZED);
    LeaveHandler();
}

void CCinemagraphDlg::OnBnClickedStill()
{
    EnterHandler();
    const int answer = AfxMessageBox(IDS_CG_ASK_STILL, MB_OKCANCEL | MB_ICONQUESTION);
    if (answer != IDCANCEL && m_pEditor) {
        m_nStillFrame = m_pEditor->GetCurFrame();
        ShowStillFrame();
    }
    LeaveHandler();
}

void CCinemagraphDlg::OnBnClickedBrush()
{
    m_btnEraser.SetCheck(m_btnBrush.GetCheck() ? 0 : 1, TRUE);
    StoreBrushSize();
}

void CCinemagraphDlg::OnBnClickedEraser()
{
    m_btnBrush.SetCheck(m_btnEraser.GetCheck() ? 0 : 1, TRUE);
    StoreBrushSize();
}

void CCinemagraphDlg::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar && pScrollBar->GetSafeHwnd() == m_sliderSize.GetSafeHwnd()) StoreBrushSize();
    CDialog::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CCinemagraphDlg::OnPaint()
{
    CPaintDC dc(this);
    CBrush brush(kBrushColour);
    CBrush* pOldBrush = dc.SelectObject(&brush);
    CGdiObject* pOldPen = dc.SelectStockObject(NULL_PEN);
    CRect b, slider;
    m_btnBrush.GetWindowRect(&b);
    ScreenToClient(&b);
    m_sliderSize.GetClientRect(&slider);
    b.OffsetRect((int)(b.Width() * 1.5), 0);
    CRect c(b);
    // The smallest pen left of the slider's top, the largest below it.
    b.DeflateRect(b.Width() / 4, b.Width() / 4);
    dc.Ellipse(&b);
    c.OffsetRect(0, (int)(c.Height() * 1.5 + slider.Height()));
    dc.Ellipse(&c);
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldBrush);
}

void CCinemagraphDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CDialog::OnActivate(nState, pWndOther, bMinimized);
    // Without a window manager, the window clicked into (the editor, for a stroke) is raised on
    // the display above the palette although the palette stays first in the z-order: once that
    // activation is done, the palette is put on top again.
    if (nState == WA_INACTIVE) KeepOnTop();
}

void CCinemagraphDlg::KeepOnTop()
{
    if (m_hWnd && !m_bDismissed) PostMessage(UM_PALETTE_ON_TOP);
}

LRESULT CCinemagraphDlg::OnKeepOnTop(WPARAM, LPARAM)
{
    if (!m_bDismissed && IsWindowVisible()) {
        // The brush's or eraser's tooltip, still shown after a click on its button, would take the
        // top in the palette's place (its owner is put under it and stays under the editor on the
        // display): it goes first.
        ::EnumThreadWindows(::GetCurrentThreadId(), PopPaletteTip, (LPARAM)m_hWnd);
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return 0;
}

void CCinemagraphDlg::OnClose()
{
    CDialog::OnClose();
    if (m_pEditor) m_pEditor->CloseCinemagraph();
}
