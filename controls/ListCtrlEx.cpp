/*
 * Wraps a report-mode list view so each row can carry an owned record (ItemData) in its native
 * item parameter, with per-cell entries inside it. Per-column settings live in a separate owned
 * array keyed by column index. The InsertItem overrides attach a record to each new row, and the
 * Ensure helpers create records, column entries and cell entries the first time a setting is
 * stored. GetItemData and SetItemData read and write the user value inside the record, not the
 * native parameter. Deleting rows frees their records, cancelling first an edit whose row is
 * going; setup runs either when an existing window is subclassed or, for windows created by code,
 * after WM_CREATE returns.
 */
#include "ListCtrlEx.h"

IMPLEMENT_DYNAMIC(CListCtrlEx, CListCtrl)

BEGIN_MESSAGE_MAP(CListCtrlEx, CListCtrl)
    ON_NOTIFY_REFLECT_EX(NM_DBLCLK, OnDblClick)
    ON_NOTIFY_REFLECT_EX(NM_CUSTOMDRAW, OnCustomDraw)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

CListCtrlEx::ItemData::~ItemData()
{
    // Cell entries are owned by the record and are deleted with it.
    for (INT_PTR i = 0; i < m_aCellInfo.GetSize(); i++) delete m_aCellInfo[i];
    m_aCellInfo.RemoveAll();
}

CListCtrlEx::CListCtrlEx()
    : m_pCurEditor(NULL), m_nEditRow(-1), m_nEditCol(-1), m_nTabRow(-1), m_nTabCol(-1),
      m_clrDefBk(CLR_UNSET), m_clrDefText(CLR_UNSET), m_bDeleteKey(FALSE), m_bAutoAppend(FALSE), m_hAccel(NULL),
      m_pEditItem(NULL), m_bInitOnCreate(FALSE)
{
}

CListCtrlEx::~CListCtrlEx()
{
    // The hook registration goes first, so the hook no longer routes end-edit messages to this
    // object.
    m_hook.Detach();
    m_pCurEditor = NULL;
    // The rows point at the records: the window goes first.
    if (m_hWnd && CWnd::FromHandlePermanent(m_hWnd) == this) DestroyWindow();
    for (INT_PTR i = 0; i < m_arrItemData.GetSize(); i++) delete (ItemData*)m_arrItemData[i];
    m_arrItemData.RemoveAll();
    for (INT_PTR i = 0; i < m_arrColumnInfo.GetSize(); i++) delete (ColumnInfo*)m_arrColumnInfo[i];
    m_arrColumnInfo.RemoveAll();
}

// Window set-up

BOOL CListCtrlEx::PreCreateWindow(CREATESTRUCTW& cs)
{
    cs.dwExStyle |= WS_EX_TRANSPARENT | WS_EX_DLGMODALFRAME;
    // The control does not exist yet while the creation hook attaches it.
    m_bInitOnCreate = TRUE;
    return CListCtrl::PreCreateWindow(cs);
}

void CListCtrlEx::PreSubclassWindow()
{
    // Subclassing an existing control, such as one from a dialog template, takes the other path
    // and sets up at once.
    if (m_bInitOnCreate) {
        CListCtrl::PreSubclassWindow();
        return;
    }
    // Default colours are read before any per-row colour is set; until then they hold CLR_UNSET.
    m_clrDefBk = GetTextBkColor();
    m_clrDefText = GetTextColor();
    CListCtrl::PreSubclassWindow();
    InitReportView();
}

void CListCtrlEx::InitReportView()
{
    // Full-row selection and report view are forced, whatever style the window was given.
    SetExtendedStyle(LVS_EX_FULLROWSELECT);
    ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
}

LRESULT CListCtrlEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The hook sends wParam 1 to commit and 0 to cancel; the message still goes on to the base
    // procedure afterwards.
    if (message == UM_HOOK_ENDEDIT) EndEdit((int)wParam);
    LRESULT r = CListCtrl::WindowProc(message, wParam, lParam);
    if (message == WM_CREATE && m_bInitOnCreate) {
        m_bInitOnCreate = FALSE;
        // WM_CREATE returning -1 means creation failed, so nothing is set up; the flag is cleared
        // either way.
        if (r != -1) {
            m_clrDefBk = GetTextBkColor();
            m_clrDefText = GetTextColor();
            InitReportView();
        }
    }
    return r;
}

// Records

CListCtrlEx::ItemData* CListCtrlEx::GetRecord(int nItem) const
{
    if (!IsValidRow(nItem)) return NULL;
    // The native item parameter is read as the row's record; rows set up through the InsertItem
    // overrides hold one.
    return (ItemData*)CListCtrl::GetItemData(nItem);
}

int CListCtrlEx::FindRecordRow(const ItemData* pData) const
{
    if (!pData) return -1;
    LVFINDINFOW fi;
    ZeroMemory(&fi, sizeof(fi));
    // Searching by parameter finds the row whose native parameter is this record, wherever the row
    // has moved; -1 when none has it.
    fi.flags = LVFI_PARAM;
    fi.lParam = (LPARAM)pData;
    return CListCtrl::FindItem(&fi, -1);
}

CListCtrlEx::ItemData* CListCtrlEx::AttachRecord(int nItem, DWORD_PTR dwUserData)
{
    ItemData* p = new ItemData(dwUserData);
    // Added to the owned array before attaching, so FreeRecord can find and delete it if attaching
    // fails.
    m_arrItemData.Add(p);
    // The base call is used because the override would store the pointer as user data inside a
    // record instead.
    if (!CListCtrl::SetItemData(nItem, (DWORD_PTR)p)) {
        FreeRecord(p);
        return NULL;
    }
    return p;
}

CListCtrlEx::ItemData* CListCtrlEx::EnsureRecord(int nItem)
{
    if (!IsValidRow(nItem)) return NULL;
    // A valid row without a record gets one holding user data 0.
    if (ItemData* p = GetRecord(nItem)) return p;
    return AttachRecord(nItem, 0);
}

void CListCtrlEx::FreeRecord(ItemData* pData)
{
    if (!pData) return;
    // The edit pointer is cleared so it never refers to a deleted record.
    if (pData == m_pEditItem) m_pEditItem = NULL;
    for (INT_PTR i = 0; i < m_arrItemData.GetSize(); i++) {
        // A pointer not found in the array is not deleted.
        if (m_arrItemData[i] == pData) {
            m_arrItemData.RemoveAt(i);
            delete pData;
            return;
        }
    }
}

CListCtrlEx::ColumnInfo* CListCtrlEx::GetColumnInfo(int nColumn) const
{
    // Linear search by the stored column index, not by array position; NULL when the column has no
    // settings yet.
    for (INT_PTR i = 0; i < m_arrColumnInfo.GetSize(); i++) {
        ColumnInfo* p = (ColumnInfo*)m_arrColumnInfo[i];
        if (p->m_nColumn == nColumn) return p;
    }
    return NULL;
}

CListCtrlEx::ColumnInfo* CListCtrlEx::EnsureColumnInfo(int nColumn)
{
    if (ColumnInfo* p = GetColumnInfo(nColumn)) return p;
    ColumnInfo* p = new ColumnInfo(nColumn);
    m_arrColumnInfo.Add(p);
    return p;
}

BOOL CListCtrlEx::DeleteColumnInfo(int nColumn)
{
    if (!IsValidColumn(nColumn)) return FALSE;
    for (INT_PTR i = 0; i < m_arrColumnInfo.GetSize(); i++) {
        ColumnInfo* p = (ColumnInfo*)m_arrColumnInfo[i];
        if (p->m_nColumn != nColumn) continue;
        // The editor in use lives inside this entry, so the edit is cancelled before the entry is
        // deleted.
        if (m_pCurEditor == &p->m_eiEditor) EndEdit(0);
        m_arrColumnInfo.RemoveAt(i);
        delete p;
        return TRUE;
    }
    return FALSE;
}

CListCtrlEx::CellInfo* CListCtrlEx::GetCellInfo(int nItem, int nSubItem) const
{
    ItemData* d = GetRecord(nItem);
    if (!d) return NULL;
    for (INT_PTR i = 0; i < d->m_aCellInfo.GetSize(); i++)
        if (d->m_aCellInfo[i]->m_nColumn == nSubItem) return d->m_aCellInfo[i];
    return NULL;
}

CListCtrlEx::CellInfo* CListCtrlEx::EnsureCellInfo(int nItem, int nSubItem)
{
    // An invalid column gives NULL without creating a row record.
    if (!IsValidColumn(nSubItem)) return NULL;
    ItemData* d = EnsureRecord(nItem);
    if (!d) return NULL;
    if (CellInfo* c = GetCellInfo(nItem, nSubItem)) return c;
    CellInfo* c = new CellInfo(nSubItem);
    // A row holds at most one cell entry per column, since the lookup comes before adding.
    d->m_aCellInfo.Add(c);
    return c;
}

// Rows and user data

int CListCtrlEx::InsertItem(int nItem, LPCWSTR lpszItem)
{
    int n = CListCtrl::InsertItem(nItem, lpszItem);
    // If attaching fails the row stays in the list without a record.
    if (n >= 0) AttachRecord(n, 0);
    return n;
}

int CListCtrlEx::InsertItem(int nItem, LPCWSTR lpszItem, int nImage)
{
    int n = CListCtrl::InsertItem(nItem, lpszItem, nImage);
    if (n >= 0) AttachRecord(n, 0);
    return n;
}

int CListCtrlEx::InsertItem(const LVITEMW* pItem)
{
    LVITEMW item = *pItem;
    // The native parameter is kept for the record: a caller passing lParam 42 with LVIF_PARAM
    // later reads 42 from GetItemData, while the native parameter holds the record pointer.
    item.mask &= ~LVIF_PARAM;
    int n = CListCtrl::InsertItem(&item);
    if (n >= 0) AttachRecord(n, (pItem->mask & LVIF_PARAM) ? (DWORD_PTR)pItem->lParam : 0);
    return n;
}

BOOL CListCtrlEx::SetItemData(int nItem, DWORD_PTR dwData)
{
    ItemData* d = EnsureRecord(nItem);
    if (!d) return FALSE;
    // The value is stored in the record; an invalid row returns FALSE.
    d->m_dwUserData = dwData;
    return TRUE;
}

DWORD_PTR CListCtrlEx::GetItemData(int nItem) const
{
    ItemData* d = GetRecord(nItem);
    // An invalid row also gives 0, which cannot be told apart from a stored 0.
    return d ? d->m_dwUserData : 0;
}

BOOL CListCtrlEx::DeleteItem(int nItem)
{
    ItemData* d = GetRecord(nItem);
    // The row being edited goes away: its edit is cancelled first.
    if (m_pCurEditor && d && d == m_pEditItem) EndEdit(0);
    // Ending the edit can run callbacks that reorder rows, so the position is looked up again from
    // the record.
    nItem = d ? FindRecordRow(d) : nItem;
    BOOL ok = CListCtrl::DeleteItem(nItem);
    // The record is freed only when the native deletion succeeded.
    if (ok) FreeRecord(d);
    return ok;
}

BOOL CListCtrlEx::DeleteAllItems()
{
    if (m_pCurEditor) EndEdit(0);
    BOOL ok = CListCtrl::DeleteAllItems();
    if (ok) {
        for (INT_PTR i = 0; i < m_arrItemData.GetSize(); i++) delete (ItemData*)m_arrItemData[i];
        m_arrItemData.RemoveAll();
        // Every record is gone, so no edit record can remain.
        m_pEditItem = NULL;
    }
    return ok;
}

void CListCtrlEx::DeleteSelectedItems()
{
    int n;
    // The search restarts from -1 because deletion shifts later rows; stopping on a failed delete
    // keeps it from looping on the same row.
    while ((n = GetNextItem(-1, LVNI_SELECTED)) != -1)
        if (!DeleteItem(n)) break;
}

int CListCtrlEx::FindItem(LVFINDINFOW* pFindInfo, int nStart) const
{
    // Any search without the user-data flag goes to the native search.
    if (!(pFindInfo->flags & LVFI_USERDATA)) return CListCtrl::FindItem(pFindInfo, nStart);
    int n = GetItemCount();
    // Like the native search it starts after nStart and does not wrap: nStart -1 scans from row 0,
    // nStart 2 from row 3.
    for (int i = nStart < 0 ? 0 : nStart + 1; i < n; i++)
        if (GetItemData(i) == (DWORD_PTR)pFindInfo->lParam) return i;
    return -1;
}

void CListCtrlEx::SelectItem(int nItem, BOOL bSelect)
{
    // -1 stands for all rows.
    if (nItem != -1) {
        SetItemState(nItem, bSelect ? LVIS_SELECTED : 0, LVIS_SELECTED);
        return;
    }
    // Selecting all sets every row; deselecting walks only the selected ones.
    if (bSelect) {
        for (int i = 0, n = GetItemCount(); i < n; i++) SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        return;
    }
    for (int i = GetNextItem(-1, LVNI_SELECTED); i != -1; i = GetNextItem(i, LVNI_SELECTED))
        SetItemState(i, 0, LVIS_SELECTED);
}

int CListCtrlEx::SetItemTextEx(int nItem, int nSubItem, LPCWSTR lpszText, int nImage)
{
    // Column 0 inserts a new row through this class's InsertItem so it gets a record; nImage -1
    // leaves the image unset.
    if (nSubItem == 0) {
        LVITEMW item;
        ZeroMemory(&item, sizeof(item));
        item.mask = LVIF_TEXT;
        item.iItem = nItem;
        item.pszText = (LPWSTR)lpszText;
        if (nImage != -1) {
            item.mask |= LVIF_IMAGE;
            item.iImage = nImage;
        }
        return InsertItem(&item);
    }
    if (!IsValidRow(nItem)) return -1;
    // On success the row index is returned.
    return SetItemText(nItem, nSubItem, lpszText) ? nItem : -1;
}

// Columns

int CListCtrlEx::GetColumnCount() const
{
    // With a header its item count is used; otherwise columns are probed from 0 until GetColumn
    // fails.
    HWND hHeader = (HWND)SendMessage(LVM_GETHEADER);
    if (hHeader) return (int)::SendMessageW(hHeader, HDM_GETITEMCOUNT, 0, 0);
    LVCOLUMNW col;
    ZeroMemory(&col, sizeof(col));
    col.mask = LVCF_WIDTH;
    int n = 0;
    while (GetColumn(n, &col)) n++;
    return n;
}

BOOL CListCtrlEx::DeleteAllColumns()
{
    // Keeps removing the first column until deletion fails; success is judged by the remaining
    // count.
    while (DeleteColumn(0)) {
    }
    return GetColumnCount() == 0;
}

BOOL CListCtrlEx::Reset()
{
    // Both steps run even when the first fails.
    BOOL bItems = DeleteAllItems();
    BOOL bColumns = DeleteAllColumns();
    return bItems && bColumns;
}

// Editors, flags, colours and values

void CListCtrlEx::SetDefaultEditor(BeginEditFunc pfnBegin, EndEditFunc pfnEnd, CWnd* pWnd)
{
    // Set replaces the callbacks and window but keeps the read-only flag.
    m_defaultEditor.Set(pfnBegin, pfnEnd, pWnd);
}

void CListCtrlEx::SetDefaultEditor(CWnd* pWnd) { SetDefaultEditor(NULL, NULL, pWnd); }

CListCtrlEx::ColumnInfo* CListCtrlEx::SetColumnEditor(int nColumn, BeginEditFunc pfnBegin, EndEditFunc pfnEnd, CWnd* pWnd)
{
    ColumnInfo* c = EnsureColumnInfo(nColumn);
    // The column entry is created on demand and returned so the caller can adjust it further.
    c->m_eiEditor.Set(pfnBegin, pfnEnd, pWnd);
    return c;
}

CListCtrlEx::ColumnInfo* CListCtrlEx::SetColumnEditor(int nColumn, CWnd* pWnd)
{
    return SetColumnEditor(nColumn, NULL, NULL, pWnd);
}

void CListCtrlEx::SetRowEditor(int nItem, BeginEditFunc pfnBegin, EndEditFunc pfnEnd, CWnd* pWnd)
{
    // An invalid row is ignored.
    if (ItemData* d = EnsureRecord(nItem)) d->m_eiEditor.Set(pfnBegin, pfnEnd, pWnd);
}

void CListCtrlEx::SetRowEditor(int nItem, CWnd* pWnd) { SetRowEditor(nItem, NULL, NULL, pWnd); }

void CListCtrlEx::SetCellEditor(int nItem, int nSubItem, BeginEditFunc pfnBegin, EndEditFunc pfnEnd, CWnd* pWnd)
{
    if (CellInfo* c = EnsureCellInfo(nItem, nSubItem)) c->m_eiEditor.Set(pfnBegin, pfnEnd, pWnd);
}

void CListCtrlEx::SetCellEditor(int nItem, int nSubItem, CWnd* pWnd) { SetCellEditor(nItem, nSubItem, NULL, NULL, pWnd); }

void CListCtrlEx::SetColumnReadOnly(int nColumn, BOOL bReadOnly)
{
    // The flag sits in the column's EditorInfo, leaving its editor as it was.
    if (IsValidColumn(nColumn)) EnsureColumnInfo(nColumn)->m_eiEditor.m_bReadOnly = bReadOnly;
}

void CListCtrlEx::SetRowReadOnly(int nItem, BOOL bReadOnly)
{
    if (ItemData* d = EnsureRecord(nItem)) d->m_eiEditor.m_bReadOnly = bReadOnly;
}

void CListCtrlEx::SetCellReadOnly(int nItem, int nSubItem, BOOL bReadOnly)
{
    if (CellInfo* c = EnsureCellInfo(nItem, nSubItem)) c->m_eiEditor.m_bReadOnly = bReadOnly;
}

BOOL CListCtrlEx::IsColumnReadOnly(int nColumn) const
{
    // An invalid column counts as writable.
    if (!IsValidColumn(nColumn)) return FALSE;
    ColumnInfo* c = GetColumnInfo(nColumn);
    return c && c->m_eiEditor.m_bReadOnly;
}

BOOL CListCtrlEx::IsRowReadOnly(int nItem) const
{
    ItemData* d = GetRecord(nItem);
    return d && d->m_eiEditor.m_bReadOnly;
}

BOOL CListCtrlEx::IsCellReadOnly(int nItem, int nSubItem) const
{
    if (!IsValidRow(nItem) || !IsValidColumn(nSubItem)) return FALSE;
    // A cell entry decides alone, even when its flag is FALSE: a read-only row with such a cell is
    // still editable there. Without one, row or column read-only is enough.
    if (CellInfo* c = GetCellInfo(nItem, nSubItem)) return c->m_eiEditor.m_bReadOnly;
    return IsRowReadOnly(nItem) || IsColumnReadOnly(nSubItem);
}

void CListCtrlEx::SetRowColors(int nItem, COLORREF clrBack, COLORREF clrText)
{
    ItemData* d = EnsureRecord(nItem);
    if (!d) return;
    d->m_clrBack = clrBack;
    d->m_clrText = clrText;
    // The row is repainted at once; column and cell colours show at the next paint.
    Update(nItem);
}

void CListCtrlEx::SetColumnColors(int nColumn, COLORREF clrBack, COLORREF clrText)
{
    if (!IsValidColumn(nColumn)) return;
    ColumnInfo* c = EnsureColumnInfo(nColumn);
    // CLR_UNSET in either colour means no colour of its own.
    c->m_clrBack = clrBack;
    c->m_clrText = clrText;
}

void CListCtrlEx::SetCellColors(int nItem, int nSubItem, COLORREF clrBack, COLORREF clrText)
{
    CellInfo* c = EnsureCellInfo(nItem, nSubItem);
    if (!c) return;
    c->m_clrBack = clrBack;
    c->m_clrText = clrText;
}

void CListCtrlEx::SetCellData(int nItem, int nSubItem, DWORD dwData)
{
    if (CellInfo* c = EnsureCellInfo(nItem, nSubItem)) c->m_dwUserData = dwData;
}

DWORD CListCtrlEx::GetCellData(int nItem, int nSubItem) const
{
    CellInfo* c = GetCellInfo(nItem, nSubItem);
    return c ? c->m_dwUserData : 0;
}

BOOL CListCtrlEx::SetColumnSortData(int nColumn, int nKind, DWORD_PTR dwValue)
{
    // nKind must set one of its low three bits: 1, 2 or 4 is accepted, 8 alone is rejected.
    if (!(nKind & 7) || !IsValidColumn(nColumn)) return FALSE;
    ColumnInfo* c = EnsureColumnInfo(nColumn);
    c->m_nSortKind = nKind;
    // Sort data and a sort function exclude each other: setting one clears the other.
    c->m_dwSortA = dwValue;
    c->m_dwSortB = 0;
    return TRUE;
}

BOOL CListCtrlEx::SetColumnSortFunc(int nColumn, int nKind, DWORD_PTR dwValue)
{
    if (!(nKind & 7) || !IsValidColumn(nColumn)) return FALSE;
    ColumnInfo* c = EnsureColumnInfo(nColumn);
    c->m_nSortKind = nKind;
    c->m_dwSortA = 0;
    c->m_dwSortB = dwValue;
    return TRUE;
}

// The base class sorts nothing and reports FALSE.
BOOL CListCtrlEx::SortColumn(int, BOOL) { return FALSE; }

// The base class adds no row and reports FALSE.
BOOL CListCtrlEx::OnAddRow() { return FALSE; }
