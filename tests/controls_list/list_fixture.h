// A report list in a host window with an edit field as its editor, and callback recorders.
#pragma once
#include "list_test_util.h"
#include "ListCtrlEx.h"

// Records the sorting hook and can add rows when asked.
class CTestList : public CListCtrlEx {
public:
    BOOL SortColumn(int nColumn, BOOL bAscending) override
    {
        m_sorts.push_back(std::make_pair(nColumn, bAscending));
        return FALSE;
    }
    BOOL OnAddRow() override
    {
        m_nAddRowCalls++;
        if (!m_bAddRows) return FALSE;
        CString s;
        s.Format(L"new%d", GetItemCount());
        InsertItem(GetItemCount(), s);
        return TRUE;
    }
    std::vector<std::pair<int, BOOL>> m_sorts;
    int m_nAddRowCalls = 0;
    BOOL m_bAddRows = FALSE;
};

// What the editor callbacks saw, and what the end callback does.
struct EditLog {
    int nBegins = 0, nEnds = 0;
    int nRow = -2, nCol = -2, nFlag = -2;
    CString strText;
    DWORD_PTR dwData = 0;
    CListCtrlEx* pList = NULL;
    CWnd* pReplacement = NULL;  // begin: put this window in the record
    int nEndResult = 1;
    CString strStore;           // end: stored text (empty: the editor's text)
};
extern EditLog g_edit;
int RecordBegin(CWnd** ppEditor, int nRow, int nCol, CString* pText, DWORD_PTR dwData, CListCtrlEx* pList, BOOL bBegin);
int RecordEnd(CWnd** ppEditor, int nRow, int nCol, CString* pText, DWORD_PTR dwData, CListCtrlEx* pList, int nUpdate);

class ListTest : public ::testing::Test {
protected:
    enum { kListId = 1019, kEditId = 1020 };
    void SetUp() override;
    void TearDown() override;
    // rows x columns, cell texts "r<row>c<col>"
    void Fill(int nRows, int nCols);
    CString Text(int r, int c) { return m_list.GetItemText(r, c); }
    CString EditorText();
    // Sends the list's parent a notification from the list, as the control would.
    LRESULT Notify(NMHDR* p, UINT code);
    ListTest() : m_host(Host(0)), m_other(Host(1)) {}
    CTestHost& m_host;
    CTestHost& m_other;
    CTestList m_list;
    CEdit m_edit, m_edit2;
};
