/*
 * Gives the link static a text of its own and makes a click post the stored message to the parent.
 */
#include "LinkButton.h"

IMPLEMENT_DYNAMIC(CLinkButton, CLinkStatic)

CLinkButton::CLinkButton() : CLinkStatic(RGB(0, 0, 238), RGB(0, 0, 238), RGB(0, 0, 238)), m_nClickMessage(0) {}

CLinkButton::~CLinkButton() {}

void CLinkButton::SetLinkText(CString strText)
{
    m_strText = strText;
    if (::IsWindow(m_hWnd)) PositionWindow();
}

void CLinkButton::OnClicked()
{
    // While m_nClickMessage is still 0, this posts WM_NULL.
    if (CWnd* pParent = GetParent()) pParent->PostMessage(m_nClickMessage, 0, 0);
}
