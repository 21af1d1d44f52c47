/*
 * Lets the user choose the animation's output size, kept on the app as one scale factor. Each
 * handler reads the source size again from frame 1 of the frame store. The width and height edits
 * follow each other in that aspect ratio, but only the edit that has focus drives the other, so
 * the program's own writes do not echo back. The slider sets the width as a percentage of the
 * source. OK turns the width into the scale and saves it only if the encoder's output size passes
 * the minimum.
 */
#include "SizeDlg.h"
#include "GifThread.h"
#include "TovrelApp.h"
#include "TovrelDlg.h"

namespace {
// "rounded": add 0.5 and truncate (all values are non-negative)
int Round(double v) { return (int)(v + 0.5); }
}

IMPLEMENT_DYNAMIC(CSizeDlg, CDialog)

BEGIN_MESSAGE_MAP(CSizeDlg, CDialog)
    ON_BN_CLICKED(IDOK, OnBnClickedOk)
    ON_EN_CHANGE(IDC_SIZE_WIDTH, OnChangeWidth)
    ON_EN_CHANGE(IDC_SIZE_HEIGHT, OnChangeHeight)
    ON_EN_SETFOCUS(IDC_SIZE_WIDTH, OnSetFocusWidth)
    ON_EN_KILLFOCUS(IDC_SIZE_WIDTH, OnKillFocusWidth)
    ON_EN_SETFOCUS(IDC_SIZE_HEIGHT, OnSetFocusHeight)
    ON_EN_KILLFOCUS(IDC_SIZE_HEIGHT, OnKillFocusHeight)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CSizeDlg::CSizeDlg(CWnd* pParent, int x, int y)
    : CDialog(IDD, pParent), m_bWidthFocus(0), m_bHeightFocus(0), m_nPosX(x), m_nPosY(y) {}

CSizeDlg::~CSizeDlg() {}

void CSizeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SIZE_SLIDER, m_sliderScale);
}

BOOL CSizeDlg::GetSourceSize(int& w, int& h) const
{
    CGifThread* store = CTovrelDlg::GetFrameStore();
    CxImage* img = store ? store->GetFrameImage(1) : NULL;
    if (!img || !img->IsValid() || img->GetWidth() == 0 || img->GetHeight() == 0) return FALSE;
    w = (int)img->GetWidth();
    h = (int)img->GetHeight();
    return TRUE;
}

int CSizeDlg::ReadNumber(int nID) const
{
    CString s;
    GetDlgItemText(nID, s);
    long long v = 0;
    // Only leading digits count, so "12a3" reads as 12 and an empty edit reads as 0; the value is
    // capped at 0x7FFFFFFF.
    for (int i = 0; i < s.GetLength() && s[i] >= '0' && s[i] <= '9'; i++) {
        v = v * 10 + (s[i] - '0');
        if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
    }
    return (int)v;
}

void CSizeDlg::WriteNumber(int nID, int v)
{
    CString s;
    s.Format(L"%d", v);
    SetDlgItemText(nID, s);
}

BOOL CSizeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Both flags are clear, so the writes below fire EN_CHANGE without FollowEdit answering them.
    m_bWidthFocus = m_bHeightFocus = 0;
    SetWindowPos(NULL, m_nPosX, m_nPosY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    int W = 0, H = 0;
    if (!GetSourceSize(W, H)) {
        // Nothing to size: there is no frame.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    CString s;
    s.Format(L"%d X %d", W, H);
    SetDlgItemText(IDC_SIZE_SOURCE, s);
    float scale = theApp.m_fOutputScale;
    WriteNumber(IDC_SIZE_WIDTH, Round(W * scale));
    WriteNumber(IDC_SIZE_HEIGHT, Round(H * scale));
    m_sliderScale.SetRange(1, 100, FALSE);
    m_sliderScale.SetTicFreq(1);
    // The slider holds the scale in percent, truncated: a scale of 0.5 becomes 50.
    m_sliderScale.SetPos((int)((double)scale * 100.0));
    return TRUE;
}

void CSizeDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    int W = 0, H = 0;
    if (!GetSourceSize(W, H)) return;
    unsigned p = (unsigned)m_sliderScale.GetPos();
    // For example, with a 320 x 240 source at 50, w = 160 and h = Round(160 * 0.75) = 120; at 10,
    // w = 32 is under 50 and the edits stay as they are.
    unsigned w = (unsigned)W * p / 100u;
    float r = (float)((double)H / (double)W);
    int h = Round(w * r);
    if (w < 50 || h < 50) return;
    WriteNumber(IDC_SIZE_WIDTH, (int)w);
    WriteNumber(IDC_SIZE_HEIGHT, h);
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

// The edit nID was typed into: above the source size both edits go back to it, else the other
// edit follows in the source's aspect ratio.
void CSizeDlg::FollowEdit(int nID, int nOtherID, BOOL bWidth)
{
    int W = 0, H = 0;
    if (!GetSourceSize(W, H)) return;
    int v = ReadNumber(nID);
    int src = bWidth ? W : H, other = bWidth ? H : W;
    // A value above the source resets both edits: typing 400 into width for 320 x 240 gives 320 x
    // 240 again, while typing 100 gives a height of Round(100 * 0.75) = 75.
    if ((unsigned)v > (unsigned)src) {
        WriteNumber(IDC_SIZE_WIDTH, W);
        WriteNumber(IDC_SIZE_HEIGHT, H);
        return;
    }
    float r = (float)((double)other / (double)src);
    WriteNumber(nOtherID, Round(v * r));
}

void CSizeDlg::OnChangeWidth()
{
    // The other edit's EN_CHANGE from WriteNumber is ignored, because that edit does not have
    // focus.
    if (m_bWidthFocus) FollowEdit(IDC_SIZE_WIDTH, IDC_SIZE_HEIGHT, TRUE);
}

void CSizeDlg::OnChangeHeight()
{
    if (m_bHeightFocus) FollowEdit(IDC_SIZE_HEIGHT, IDC_SIZE_WIDTH, FALSE);
}

void CSizeDlg::OnBnClickedOk()
{
    int W = 0, H = 0;
    if (!GetSourceSize(W, H)) { EndDialog(IDCANCEL); return; }
    int v = ReadNumber(IDC_SIZE_WIDTH);
    // The scale comes from the width alone; the height already follows it in the aspect ratio.
    const float scale = (float)((double)v / (double)W);
    // The encoder scales the capture size and cuts it to multiples of 4: both sides must keep 4.
    int outW = 0, outH = 0;
    if (CGifThread* store = CTovrelDlg::GetFrameStore()) store->GetOutputSize(scale, outW, outH);
    // Without a frame store, outW and outH stay 0 and the size is refused.
    if (v < kMinWidth || outW < kMinWidth || outH < kMinWidth) {
        AfxMessageBox(IDS_SIZE_TOO_SMALL, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* edit = GetDlgItem(IDC_SIZE_WIDTH)) {
            edit->SetFocus();
            // The whole text is selected, so the user can retype it at once.
            edit->SendMessage(EM_SETSEL, 0, -1);
        }
        return;
    }
    theApp.m_fOutputScale = scale;
    CDialog::OnOK();
}
