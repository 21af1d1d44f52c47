/*
 * Runs CTestDlg, built from IDD_TEST, modally and modelessly. OnInitDialog posts WM_TEST_FINISH,
 * whose handler posts a 'Q' key to the subclassed edit, changes the edit text and the check box
 * directly, then posts a click of m_nEndWith, so the dialog ends through OnOK or the cancel path.
 * The tests then read the DDX members to see whether the controls were saved back, and the
 * counters to see the PreTranslateMessage walk from edit to dialog.
 */
#include "win_gtest.h"
#include <afxwin.h>
#include "res/test_mfc_res.h"

namespace {

// A private message in the WM_APP range, so it cannot clash with a control's own messages.
const UINT WM_TEST_FINISH = WM_APP + 10;

class CSubclassedEdit : public CWnd {
public:
    int m_nPreSubclass = 0;
    int m_nKeysSeen = 0;
    // Counts the key and returns FALSE, so the message goes on to the dialog's
    // PreTranslateMessage.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'Q') m_nKeysSeen++;
        return FALSE;
    }
protected:
    // Runs when DDX_Control attaches the edit; the count shows it happens once per dialog.
    void PreSubclassWindow() override { m_nPreSubclass++; }
};

class CTestDlg : public CDialog {
public:
    CTestDlg() : CDialog(IDD_TEST) {}
    CSubclassedEdit m_edit;
    // Pushed into the controls when the dialog opens; a cancel leaves these values unchanged.
    CString m_strText = L"初始";
    int m_nCheck = 1;
    int m_nInit = 0;
    int m_nParentKeys = 0;
    int m_nEndWith = IDOK;
    BOOL m_bEndInInit = FALSE;
    int m_nOK = 0;
    BOOL m_bSawSubclassAtInit = FALSE;
    HWND m_hOwnerAtInit = NULL;

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'Q') {
            m_nParentKeys++;
            return TRUE;  // eaten: the edit never receives it
        }
        return CDialog::PreTranslateMessage(pMsg);
    }

protected:
    // DDX_Control attaches the edit to m_edit; DDX_Text and DDX_Check then move the edit text and
    // check state between controls and members, in the direction pDX gives.
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_TEST_EDIT, m_edit);
        DDX_Text(pDX, IDC_TEST_EDIT, m_strText);
        DDX_Check(pDX, IDC_TEST_CHECK, m_nCheck);
    }
    BOOL OnInitDialog() override
    {
        // The base call runs the data exchange, so m_edit is already attached when it is checked
        // next.
        CDialog::OnInitDialog();
        m_nInit++;
        m_bSawSubclassAtInit = m_edit.m_hWnd != NULL;
        m_hOwnerAtInit = ::GetWindow(m_hWnd, GW_OWNER);
        if (m_bEndInInit) {
            // Ending here, before WM_TEST_FINISH is posted, makes DoModal return IDABORT without
            // the finish steps.
            EndDialog(IDABORT);
            return TRUE;
        }
        // Posted rather than sent so it runs once the modal loop is pumping messages.
        PostMessage(WM_TEST_FINISH);
        return TRUE;
    }
    void OnOK() override
    {
        // The base OnOK saves the controls into the members before ending with IDOK.
        m_nOK++;
        CDialog::OnOK();
    }
    LRESULT OnFinish(WPARAM, LPARAM)
    {
        // A key for the edit goes through PreTranslateMessage, from the edit up to the dialog.
        ::PostMessageW(m_edit.m_hWnd, WM_KEYDOWN, 'Q', 0);
        ::SetWindowTextW(m_edit.m_hWnd, L"改了");
        ::SendMessageW(::GetDlgItem(m_hWnd, IDC_TEST_CHECK), BM_SETCHECK, BST_UNCHECKED, 0);
        // Posted after the key, on the same thread's queue, so the key is handled first; the click
        // arrives as WM_COMMAND with BN_CLICKED from the button's own window.
        PostMessage(WM_COMMAND, MAKEWPARAM(m_nEndWith, BN_CLICKED), (LPARAM)::GetDlgItem(m_hWnd, m_nEndWith));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDlg, CDialog)
    ON_MESSAGE(WM_TEST_FINISH, OnFinish)
END_MESSAGE_MAP()

TEST(Dialog, DoModalWithDataExchangeAndPreTranslate)
{
    CTestDlg dlg;
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(1, dlg.m_nInit);
    EXPECT_TRUE(dlg.m_bSawSubclassAtInit);
    EXPECT_EQ(1, dlg.m_edit.m_nPreSubclass);
    EXPECT_EQ(1, dlg.m_nOK);
    EXPECT_EQ("改了", U8(dlg.m_strText));  // saved by OnOK's UpdateData
    EXPECT_EQ(0, dlg.m_nCheck);
    EXPECT_EQ(1, dlg.m_edit.m_nKeysSeen);  // the walk starts at the control
    EXPECT_EQ(1, dlg.m_nParentKeys);       // and reaches its dialog
    // DoModal has destroyed the dialog and its edit before returning.
    EXPECT_EQ(NULL, dlg.m_hWnd);           // destroyed when the loop ended
    EXPECT_EQ(NULL, dlg.m_edit.m_hWnd);
}

TEST(Dialog, CancelKeepsData)
{
    CTestDlg dlg;
    dlg.m_nEndWith = IDCANCEL;
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    // Cancel leaves the members at their initial values though the controls were changed.
    EXPECT_EQ("初始", U8(dlg.m_strText));
    EXPECT_EQ(1, dlg.m_nCheck);
    EXPECT_EQ(0, dlg.m_nOK);
}

TEST(Dialog, EndDialogInsideOnInitDialog)
{
    CTestDlg dlg;
    dlg.m_bEndInInit = TRUE;
    EXPECT_EQ(IDABORT, dlg.DoModal());
    EXPECT_EQ(NULL, dlg.m_hWnd);
}

TEST(Dialog, ModelessCreateAndDestroy)
{
    CTestDlg dlg;
    dlg.m_bEndInInit = FALSE;
    // Create runs OnInitDialog at once; no message loop runs here, so the posted finish message is
    // never handled before DestroyWindow.
    ASSERT_TRUE(dlg.Create(IDD_TEST, NULL));
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
    EXPECT_EQ(1, dlg.m_nInit);
    EXPECT_EQ(&dlg, CWnd::FromHandlePermanent(dlg.m_hWnd));
    dlg.DestroyWindow();
    EXPECT_EQ(NULL, dlg.m_hWnd);
}

}  // namespace
