/*
 * Implements the dialog wrapper: it finds a template in the resource module and creates it with
 * CreateDialogIndirectParamW, while a creation hook ties the new window to this C++ object.
 * DoModal disables the owner and runs the framework's modal loop on a modelessly created dialog.
 * It then hides and destroys the window and re-enables the owner. EndDialog stops that loop or
 * just records a result. AfxDlgProc answers only WM_INITDIALOG by calling the virtual
 * OnInitDialog, whose default loads member data into the controls.
 */
#include "afximpl.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_MESSAGE(WM_SETFONT, HandleSetFont)
END_MESSAGE_MAP()

CDialog::CDialog() : m_nIDHelp(0), m_lpszTemplateName(NULL), m_pParentWnd(NULL) {}

// An integer template ID also serves as the help ID.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
    : m_nIDHelp(0), m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog()
{
    // The window is destroyed only if this object is still the permanent wrapper mapped to the
    // handle.
    if (m_hWnd && AfxLookupPermanent(m_hWnd) == this) DestroyWindow();
}

// The dialog procedure sees only what the subclassed window procedure passes on; it runs
// OnInitDialog so that the dialog manager sets the focus as the result asks.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        CWnd* pWnd = AfxLookupPermanent(hWnd);
        CDialog* pDlg = pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CDialog)) ? static_cast<CDialog*>(pWnd) : NULL;
        // With no dialog object mapped, TRUE lets the dialog manager choose the focus.
        if (!pDlg) return TRUE;
        BOOL r = TRUE;
        try {
            // An exception from OnInitDialog is deleted here instead of unwinding through the
            // system dialog manager; r then stays TRUE.
            r = pDlg->OnInitDialog();
        } catch (CException* e) {
            e->Delete();
        }
        // TRUE asks the dialog manager to focus the first tab-stop control; FALSE means
        // OnInitDialog set the focus itself.
        return r;
    }
    // Returning FALSE for every other message leaves it to default dialog processing.
    return FALSE;
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM)
{
    OnSetFont(CFont::FromHandle((HFONT)wParam));
    // After the override has seen the font, Default passes WM_SETFONT on to the window's earlier
    // procedure.
    Default();
    return 0;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

static LPCDLGTEMPLATEW FindTemplate(LPCWSTR name, HINSTANCE* phInst)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = ::FindResourceW(hInst, name, (LPCWSTR)RT_DIALOG);
    // NULL means the template could not be found or loaded; phInst is written only on success.
    if (!hRes) return NULL;
    HGLOBAL hGlob = ::LoadResource(hInst, hRes);
    if (!hGlob) return NULL;
    *phInst = hInst;
    return (LPCDLGTEMPLATEW)::LockResource(hGlob);
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATEW lpTemplate, HWND hWndParent, HINSTANCE hInst)
{
    if (!lpTemplate) return FALSE;
    // The hook must stay in place during creation, so that messages sent while the window is being
    // built, including WM_INITDIALOG, reach this object.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamW(hInst, lpTemplate, hWndParent, AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    return hWnd != NULL;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd); }

BOOL CDialog::Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    // A template given by name leaves the help ID unchanged.
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0) m_nIDHelp = (UINT)(UINT_PTR)lpszTemplateName;
    HINSTANCE hInst = NULL;
    LPCDLGTEMPLATEW t = FindTemplate(lpszTemplateName, &hInst);
    if (!pParentWnd) pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    return CreateDlgIndirect(t, pParentWnd->GetSafeHwnd(), hInst);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd)
{
    if (!pParentWnd) pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd->GetSafeHwnd(), AfxGetInstanceHandle());
}

HWND CDialog::PreModal()
{
    return AfxGetSafeOwner(m_pParentWnd);
}

void CDialog::PostModal() {}

INT_PTR CDialog::DoModal()
{
    HINSTANCE hInst = NULL;
    LPCDLGTEMPLATEW t = FindTemplate(m_lpszTemplateName, &hInst);
    // A missing template returns -1 before the owner is disabled.
    if (!t) return -1;
    HWND hParent = PreModal();
    BOOL bEnableParent = FALSE;
    // The owner is disabled only if it is enabled and is not the desktop; bEnableParent makes sure
    // only a window disabled here is re-enabled later.
    if (hParent && hParent != ::GetDesktopWindow() && ::IsWindowEnabled(hParent)) {
        ::EnableWindow(hParent, FALSE);
        bEnableParent = TRUE;
    }
    // -1 stays the result if the dialog closes without EndDialog setting a value.
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    if (CreateDlgIndirect(t, hParent, hInst)) {
        // If OnInitDialog already called EndDialog during creation, the flag is cleared and the
        // loop is skipped.
        if (m_nFlags & WF_CONTINUEMODAL) RunModalLoop(MLF_SHOWONIDLE);
        if (m_hWnd)
            ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_nFlags &= ~WF_CONTINUEMODAL;
    if (bEnableParent) ::EnableWindow(hParent, TRUE);
    if (hParent && m_hWnd && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hParent);
    if (m_hWnd) DestroyWindow();
    PostModal();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    // During a modal run the result goes through EndModalLoop; otherwise it is only recorded.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
    else m_nModalResult = nResult;
    if (m_hWnd) ::EndDialog(m_hWnd, nResult);
}

void CDialog::OnOK()
{
    // If data exchange fails, the dialog stays open.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // Only keyboard messages aimed at the dialog or one of its descendants go to
    // PreTranslateInput.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        // Keys for one of our controls (or ourselves) go to the dialog manager.
        if (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)) return PreTranslateInput(pMsg);
    }
    return FALSE;
}

HWND AfxGetSafeOwner(CWnd* pParent, HWND* phTopLevel)
{
    HWND hWnd = pParent->GetSafeHwnd();
    // With no usable parent window, the main window is used instead, and a handle that no longer
    // names a window is dropped.
    if (!hWnd) {
        CWnd* pMain = AfxGetMainWnd();
        hWnd = pMain->GetSafeHwnd();
        if (hWnd && !::IsWindow(hWnd)) hWnd = NULL;
    }
    // the top-level window, then its last active popup
    while (hWnd && (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
    HWND hTop = hWnd;
    if (phTopLevel) *phTopLevel = hTop;
    // Without an explicit parent, the owner becomes the top-level window's last active popup. For
    // example, when an active tool window is open over the main frame, that tool window becomes
    // the owner.
    if (hWnd && !pParent) hWnd = ::GetLastActivePopup(hWnd);
    return hWnd;
}
