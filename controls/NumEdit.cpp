#include "NumEdit.h"
#include "UIScale.h"

IMPLEMENT_DYNAMIC(CNumEdit, CEdit)

BEGIN_MESSAGE_MAP(CNumEdit, CEdit)
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE(CNumEdit::EndMessage(), OnEndMessage)
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
END_MESSAGE_MAP()

CNumEdit::CNumEdit() : m_pFont(NULL), m_nFrame(1), m_bCommitted(FALSE), m_bEnding(FALSE) {}

CNumEdit::~CNumEdit() { delete m_pFont; }

BOOL CNumEdit::BeginEdit(CWnd* pParent, const RECT& rcDelayBox, int nFrame, int nDelay)
{
    CRect rc(rcDelayBox.left, rcDelayBox.top, rcDelayBox.left + 23, rcDelayBox.bottom);
    if (!Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, rc, pParent, 1)) return FALSE;
    ModifyStyleEx(0, WS_EX_RIGHT | WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY, SWP_FRAMECHANGED);
    SetFrame(nFrame);
    CString text;
    text.Format(L"%3d", nDelay);
    SetWindowText(text);
    SetSel(0, -1);
    // Last: from here on the edit may end itself at any focus change.
    SetFocus();
    return TRUE;
}

int CNumEdit::ParseDelay(LPCWSTR p)
{
    long long v = 0;
    if (p) {
        while (*p == ' ' || (*p >= 9 && *p <= 13)) p++;
        bool neg = false;
        if (*p == '+' || *p == '-') neg = *p++ == '-';
        for (; *p >= '0' && *p <= '9'; p++)
            if (v < 100000) v = v * 10 + (*p - '0');  // anything this large clamps anyway
        if (neg) v = -v;
    }
    if (v <= 0) return 1;
    if (v >= 999) return 999;
    return (int)v;
}

int CNumEdit::GetDelay() const
{
    CString text;
    GetWindowText(text);
    return ParseDelay(text);
}

int CNumEdit::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CEdit::OnCreate(lpCreateStruct) == -1) return -1;
    m_pFont = new CFont;
    m_pFont->CreateFont((int)(theUIScale * 12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Verdana");
    SetFont(m_pFont, FALSE);
    return 0;
}

void CNumEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == 8 || (nChar >= '0' && nChar <= '9')) {
        CEdit::OnChar(nChar, nRepCnt, nFlags);
    } else if (nChar == 13) {
        End(GetDelay(), TRUE);  // this is gone now
    }
}

BOOL CNumEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        End(GetDelay(), TRUE);  // this is gone now
        return TRUE;
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CNumEdit::OnKillFocus(CWnd* pNewWnd)
{
    int nDelay = GetDelay();
    CEdit::OnKillFocus(pNewWnd);
    // A hidden edit is being destroyed (or its strip hidden): it must not destroy itself in the
    // middle of that, and goes with its window or at the next message instead.
    End(nDelay, IsWindowVisible());
}

void CNumEdit::End(int nDelay, BOOL bDestroyNow)
{
    if (!m_bCommitted) {
        m_bCommitted = TRUE;
        CommitDelay(nDelay);
    }
    // Destroying the focused edit takes its focus: the kill-focus that comes back finds us ending.
    if (m_bEnding) return;
    m_bEnding = TRUE;
    if (bDestroyNow) DestroyWindow();
    else PostMessage(EndMessage());
}

// Enter and Esc are the edit's own: a dialog around the strip must not take them for OK or Cancel.
LRESULT CNumEdit::OnGetDlgCode(WPARAM, LPARAM lParam)
{
    LRESULT code = Default();
    const MSG* pMsg = (const MSG*)lParam;
    if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
    return code;
}

UINT CNumEdit::EndMessage()
{
    static const UINT msg = ::RegisterWindowMessageW(L"Mirelant.NumEdit.End");
    return msg;
}

LRESULT CNumEdit::OnEndMessage(WPARAM, LPARAM)
{
    DestroyWindow();  // this is gone now
    return 0;
}

void CNumEdit::CommitDelay(int nDelay)
{
    if (INumEditHost* pHost = dynamic_cast<INumEditHost*>(GetParent())) pHost->SetFrameDelay(m_nFrame, nDelay);
}

void CNumEdit::OnDestroy()
{
    CEdit::OnDestroy();
    delete m_pFont;
    m_pFont = NULL;
}

void CNumEdit::PostNcDestroy() { delete this; }

void CNumEdit::DrawFrame()
{
    CRect rc;
    GetClientRect(&rc);
    CDC* pDC = GetDC();
    rc.InflateRect(1, 1);
    pDC->Draw3dRect(&rc, RGB(0, 0, 0), RGB(0, 0, 0));
    rc.InflateRect(1, 1);
    pDC->Draw3dRect(&rc, RGB(0, 0, 0), RGB(0, 0, 0));
    ReleaseDC(pDC);
}
