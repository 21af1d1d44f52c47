// Report list with settings per row, column and cell (editor, read-only flag, colours, a value)
// and in-place editing: an editor window is moved over the cell, and its text is written back
// when the edit ends (Enter, Tab, or what the message hook reports).
#pragma once
#include <afxcmn.h>
#include <afxmt.h>
#include "MsgHook.h"

class CListCtrlEx : public CListCtrl {
    DECLARE_DYNAMIC(CListCtrlEx)
public:
    // Begin: called before the editor is shown; may replace the window and should fill it.
    // The result is ignored; the last argument is always TRUE.
    typedef int (*BeginEditFunc)(CWnd** ppEditor, int nRow, int nColumn, CString* pText, DWORD_PTR dwUserData,
                                 CListCtrlEx* pList, BOOL bBegin);
    // End: nUpdate 1 commit, 0 cancel. Returns 0 to leave the cell, non-zero to store *pText,
    // -1 to store it and sort the column.
    typedef int (*EndEditFunc)(CWnd** ppEditor, int nRow, int nColumn, CString* pText, DWORD_PTR dwUserData,
                               CListCtrlEx* pList, int nUpdate);

    // FindItem flag: search the rows' user data for the lParam of the find record.
    enum { LVFI_USERDATA = 0x0004 };
    // "No colour" in the colour settings.
    static const COLORREF CLR_UNSET = (COLORREF)-1;

    struct EditorInfo {
        EditorInfo() : m_pfnBeginEditor(NULL), m_pfnEndEditor(NULL), m_pWnd(NULL), m_bReadOnly(FALSE) {}
        BOOL IsValid() const { return m_pfnBeginEditor != NULL || m_pWnd != NULL; }
        void Set(BeginEditFunc pfnBegin, EndEditFunc pfnEnd, CWnd* pWnd)
        {
            m_pfnBeginEditor = pfnBegin;
            m_pfnEndEditor = pfnEnd;
            m_pWnd = pWnd;
        }
        BeginEditFunc m_pfnBeginEditor;
        EndEditFunc m_pfnEndEditor;
        CWnd* m_pWnd;  // not owned
        BOOL m_bReadOnly;
    };

    struct CellInfo {
        explicit CellInfo(int nColumn) : m_clrBack(CLR_UNSET), m_clrText(CLR_UNSET), m_dwUserData(0), m_nColumn(nColumn) {}
        EditorInfo m_eiEditor;
        COLORREF m_clrBack;
        COLORREF m_clrText;
        DWORD m_dwUserData;
        int m_nColumn;
    };

    struct ItemData {
        explicit ItemData(DWORD_PTR dwUserData = 0) : m_clrBack(CLR_UNSET), m_clrText(CLR_UNSET), m_dwUserData(dwUserData) {}
        virtual ~ItemData();
        EditorInfo m_eiEditor;
        CArray<CellInfo*, CellInfo*> m_aCellInfo;  // owned
        COLORREF m_clrBack;
        COLORREF m_clrText;
        DWORD_PTR m_dwUserData;  // not owned
    };

    struct ColumnInfo {
        explicit ColumnInfo(int nColumn)
            : m_nColumn(nColumn), m_clrBack(CLR_UNSET), m_clrText(CLR_UNSET), m_nSortKind(0), m_dwSortA(0), m_dwSortB(0) {}
        EditorInfo m_eiEditor;
        int m_nColumn;
        COLORREF m_clrBack;
        COLORREF m_clrText;
        int m_nSortKind;
        DWORD_PTR m_dwSortA;
        DWORD_PTR m_dwSortB;
    };

    CListCtrlEx();
    ~CListCtrlEx() override;

    // rows and user data
    int InsertItem(int nItem, LPCWSTR lpszItem);
    int InsertItem(int nItem, LPCWSTR lpszItem, int nImage);
    int InsertItem(const LVITEMW* pItem);
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    void DeleteSelectedItems();
    int FindItem(LVFINDINFOW* pFindInfo, int nStart = -1) const;
    void SelectItem(int nItem, BOOL bSelect);
    // Column 0 inserts a new row at nItem; other columns set the text of that row's cell.
    // Returns the row, or -1 on failure.
    int SetItemTextEx(int nItem, int nSubItem, LPCWSTR lpszText, int nImage = -1);

    // columns and housekeeping
    int GetColumnCount() const;
    BOOL DeleteAllColumns();
    BOOL Reset();
    ColumnInfo* GetColumnInfo(int nColumn) const;
    BOOL DeleteColumnInfo(int nColumn);
    CellInfo* GetCellInfo(int nItem, int nSubItem) const;

    // editors, read-only flags, colours and values
    void SetDefaultEditor(BeginEditFunc pfnBegin, EndEditFunc pfnEnd, CWnd* pWnd);
    void SetDefaultEditor(CWnd* pWnd);
    ColumnInfo* SetColumnEditor(int nColumn, BeginEditFunc pfnBegin, EndEditFunc pfnEnd, CWnd* pWnd);
    ColumnInfo* SetColumnEditor(int nColumn, CWnd* pWnd);
    void SetRowEditor(int nItem, BeginEditFunc pfnBegin, EndEditFunc pfnEnd, CWnd* pWnd);
    void SetRowEditor(int nItem, CWnd* pWnd);
    void SetCellEditor(int nItem, int nSubItem, BeginEditFunc pfnBegin, EndEditFunc pfnEnd, CWnd* pWnd);
    void SetCellEditor(int nItem, int nSubItem, CWnd* pWnd);
    void SetColumnReadOnly(int nColumn, BOOL bReadOnly = TRUE);
    void SetRowReadOnly(int nItem, BOOL bReadOnly = TRUE);
    void SetCellReadOnly(int nItem, int nSubItem, BOOL bReadOnly = TRUE);
    BOOL IsColumnReadOnly(int nColumn) const;
    BOOL IsRowReadOnly(int nItem) const;
    BOOL IsCellReadOnly(int nItem, int nSubItem) const;
    void SetRowColors(int nItem, COLORREF clrBack, COLORREF clrText);
    void SetColumnColors(int nColumn, COLORREF clrBack, COLORREF clrText);
    void SetCellColors(int nItem, int nSubItem, COLORREF clrBack, COLORREF clrText);
    void SetCellData(int nItem, int nSubItem, DWORD dwData);
    DWORD GetCellData(int nItem, int nSubItem) const;
    BOOL SetColumnSortData(int nColumn, int nKind, DWORD_PTR dwValue);
    BOOL SetColumnSortFunc(int nColumn, int nKind, DWORD_PTR dwValue);
    void EnableDeleteKey(BOOL bEnable = TRUE) { m_bDeleteKey = bEnable; }
    void EnableAutoAppend(BOOL bEnable = TRUE) { m_bAutoAppend = bEnable; }
    void SetAccelerators(HACCEL hAccel) { m_hAccel = hAccel; }

    // in-place editing
    BOOL StartEdit(int nItem, int nSubItem);
    // Ends the edit in progress (1 commit, 0 cancel); FALSE when there was none.
    BOOL EndEdit(int nUpdate);
    BOOL IsEditing() const { return m_pCurEditor != NULL; }
    BOOL EnsureCellVisible(int nItem, int nSubItem, RECT* pRect = NULL);
    // Sorting hook: does nothing here.
    virtual BOOL SortColumn(int nColumn, BOOL bAscending);
    // Asked for a new row (Tab in an empty list, or past the end with auto-append);
    // an override that adds one returns TRUE.
    virtual BOOL OnAddRow();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CCriticalSection m_cs;
    CPtrArray m_arrItemData;    // ItemData*, owned
    CPtrArray m_arrColumnInfo;  // ColumnInfo*, owned
    EditorInfo* m_pCurEditor;
    EditorInfo m_defaultEditor;
    int m_nEditRow, m_nEditCol;
    int m_nTabRow, m_nTabCol;
    COLORREF m_clrDefBk, m_clrDefText;
    CMsgHook m_hook;
    BOOL m_bDeleteKey;
    BOOL m_bAutoAppend;
    HACCEL m_hAccel;

protected:
    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    afx_msg BOOL OnDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void InitReportView();
    BOOL IsValidRow(int nItem) const { return nItem >= 0 && nItem < GetItemCount(); }
    BOOL IsValidColumn(int nColumn) const { return nColumn >= 0 && nColumn < GetColumnCount(); }
    ItemData* GetRecord(int nItem) const;  // the row's native item parameter
    int FindRecordRow(const ItemData* pData) const;
    ItemData* AttachRecord(int nItem, DWORD_PTR dwUserData);
    ItemData* EnsureRecord(int nItem);
    CellInfo* EnsureCellInfo(int nItem, int nSubItem);
    ColumnInfo* EnsureColumnInfo(int nColumn);
    void FreeRecord(ItemData* pData);
    BOOL TabWalk(MSG* pMsg);

    ItemData* m_pEditItem;   // row record of the edit in progress: rows may move meanwhile
    BOOL m_bInitOnCreate;    // created by code: set the view up once the control exists
};
