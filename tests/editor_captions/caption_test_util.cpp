/*
 * Helpers that build captions and drive the editor's dialog controls the way user input would
 * arrive. PutCaption fills a new caption and appends it to the caption list. PostCommand queues
 * the control's WM_COMMAND, while SelectCombo sends its CBN_SELCHANGE at once.
 */
#include "caption_test_util.h"

CAPTION* PutCaption(int first, int last, int x, int y, int cx, int cy, const WCHAR* text)
{
    CAPTION* c = new CAPTION;
    c->nStartFrame = first;
    c->nEndFrame = last;
    c->x = x;
    c->y = y;
    c->cx = cx;
    c->cy = cy;
    c->SetText(text);
    AddCaption(c);
    return c;
}

void PostCommand(CWnd* pDlg, int nID, int nCode)
{
    pDlg->PostMessage(WM_COMMAND, MAKEWPARAM(nID, nCode), (LPARAM)pDlg->GetDlgItem(nID)->GetSafeHwnd());
}

void SelectCombo(CWnd* pDlg, int nID, int nIndex)
{
    pDlg->SendDlgItemMessage(nID, CB_SETCURSEL, nIndex);
    pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE), (LPARAM)pDlg->GetDlgItem(nID)->GetSafeHwnd());
}

CString ComboSelection(CWnd* pDlg, int nID)
{
    CString s;
    CComboBox* pCombo = (CComboBox*)pDlg->GetDlgItem(nID);
    const int i = pCombo->GetCurSel();
    // GetCurSel gives -1 when nothing is selected, and then the empty string is returned.
    if (i >= 0) pCombo->GetLBText(i, s);
    return s;
}
