/*
 * Adds a URL and a tooltip to the link static. The tooltip is created when the window is
 * subclassed and is fed mouse messages through PreTranslateMessage; its text follows SetURL. A
 * click opens the URL through GotoURL, then either marks the link visited or reports the error.
 */
#include "HyperLink.h"

IMPLEMENT_DYNAMIC(CHyperLink, CLinkStatic)

static const UINT_PTR kTipToolId = 1;

CHyperLink::CHyperLink() : CLinkStatic(RGB(0, 0, 238), RGB(85, 26, 139), RGB(255, 0, 0)) {}

CHyperLink::~CHyperLink() {}

void CHyperLink::SetURL(CString strURL)
{
    m_strUrl = strURL;
    if (::IsWindow(m_hWnd)) {
        PositionWindow();
        // The tooltip exists only once PreSubclassWindow has made it; before that, AddTool there
        // picks up the stored URL.
        if (m_tipCtrl.GetSafeHwnd()) m_tipCtrl.UpdateTipText(m_strUrl, this, kTipToolId);
    }
}

void CHyperLink::ActivateTooltip(BOOL bActivate)
{
    if (m_tipCtrl.GetSafeHwnd()) m_tipCtrl.Activate(bActivate);
}

void CHyperLink::PreSubclassWindow()
{
    CLinkStatic::PreSubclassWindow();
    // The handle check keeps a second subclassing from creating another tooltip.
    if (!m_tipCtrl.GetSafeHwnd() && m_tipCtrl.Create(this)) {
        CRect rc;
        GetClientRect(rc);
        m_tipCtrl.AddTool(this, m_strUrl, rc, kTipToolId);
    }
}

BOOL CHyperLink::PreTranslateMessage(MSG* pMsg)
{
    if (m_tipCtrl.GetSafeHwnd()) m_tipCtrl.RelayEvent(pMsg);
    return CLinkStatic::PreTranslateMessage(pMsg);
}

void CHyperLink::OnClicked()
{
    m_bOver = FALSE;
    INT_PTR nResult = (INT_PTR)GotoURL(m_strUrl, SW_SHOW);
    // As with ShellExecute, values above 32 mean success; 32 and below are error codes handed to
    // ReportError.
    m_bVisited = nResult > 32;
    if (m_bVisited) {
        SetVisited(TRUE);
    } else {
        ::MessageBeep(MB_ICONEXCLAMATION);
        ReportError((int)nResult);
    }
}
