/*
 * Records what the editor callbacks receive into the shared g_edit log and supplies the ListTest
 * fixture around one report list. SetUp clears the log and creates the list and two edit fields in
 * host 0, and TearDown destroys them and pumps. Fill, EditorText and Notify let tests set cells,
 * read the editor and fake the list's notifications.
 */
#include "list_fixture.h"

EditLog g_edit;

int RecordBegin(CWnd** ppEditor, int nRow, int nCol, CString* pText, DWORD_PTR dwData, CListCtrlEx* pList, BOOL bBegin)
{
    g_edit.nBegins++;
    g_edit.nRow = nRow;
    g_edit.nCol = nCol;
    g_edit.strText = *pText;
    g_edit.dwData = dwData;
    g_edit.pList = pList;
    g_edit.nFlag = bBegin;
    // A replacement goes into *ppEditor before the editor is filled, so the bracketed text lands
    // in the replacement; for cell "r1c0" the editor reads "<r1c0>".
    if (g_edit.pReplacement) *ppEditor = g_edit.pReplacement;
    if (*ppEditor) (*ppEditor)->SetWindowText(L"<" + *pText + L">");
    return 0;
}

int RecordEnd(CWnd** ppEditor, int nRow, int nCol, CString* pText, DWORD_PTR dwData, CListCtrlEx* pList, int nUpdate)
{
    g_edit.nEnds++;
    g_edit.nRow = nRow;
    g_edit.nCol = nCol;
    g_edit.strText = *pText;
    g_edit.dwData = dwData;
    g_edit.pList = pList;
    g_edit.nFlag = nUpdate;
    // A non-empty strStore overrides the result; with it empty, the current editor's text is read
    // into the cell string.
    if (!g_edit.strStore.IsEmpty()) *pText = g_edit.strStore;
    else (*ppEditor)->GetWindowText(*pText);
    // The list receives nEndResult, which is 1 unless a test sets another value.
    return g_edit.nEndResult;
}

void ListTest::SetUp()
{
    // g_edit is global and lives across tests, so each test starts from a fresh log.
    g_edit = EditLog();
    ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL, CRect(10, 10, 410, 210), &m_host, kListId));
    ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 250, 100, 270), &m_host, kEditId));
    ASSERT_TRUE(m_edit2.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, CRect(120, 250, 220, 270), &m_host, kEditId + 1));
}

void ListTest::TearDown()
{
    m_list.DestroyWindow();
    m_edit.DestroyWindow();
    m_edit2.DestroyWindow();
    // Host 0 is reused by later tests, so messages caused by the destruction are drained and
    // temporary wrappers freed before the next test.
    PumpAndIdle();
}

void ListTest::Fill(int nRows, int nCols)
{
    for (int c = 0; c < nCols; c++) {
        CString s;
        s.Format(L"col%d", c);
        m_list.InsertColumn(c, s, LVCFMT_LEFT, 90);
    }
    for (int r = 0; r < nRows; r++) {
        CString s;
        s.Format(L"r%dc0", r);
        m_list.InsertItem(r, s);
        for (int c = 1; c < nCols; c++) {
            s.Format(L"r%dc%d", r, c);
            m_list.SetItemText(r, c, s);
        }
    }
}

CString ListTest::EditorText()
{
    CString s;
    m_edit.GetWindowText(s);
    return s;
}

LRESULT ListTest::Notify(NMHDR* p, UINT code)
{
    // The header claims to come from the list, so the host's OnNotify reflects it to the list as
    // it would a real notification.
    p->hwndFrom = m_list.m_hWnd;
    p->idFrom = kListId;
    p->code = code;
    return m_host.SendMessage(WM_NOTIFY, kListId, (LPARAM)p);
}
