// CListCtrlEx: in-place editing, keys, notifications and colours.
#include "ListCtrlEx.h"

// Scrolls the row into view, then scrolls horizontally. A cell past the right edge is brought to
// the right edge, or to its own left edge when wider than the client. For example, client 300 and
// cell 250..400 scroll by 100. The rectangle is read again after scrolling and clipped 4 pixels
// short of the right edge; the result is EnsureVisible's.
BOOL CListCtrlEx::EnsureCellVisible(int nItem, int nSubItem, RECT* pRect)
{
    BOOL bResult = EnsureVisible(nItem, FALSE);
    CRect rc, rcClient;
    GetSubItemRect(nItem, nSubItem, LVIR_LABEL, rc);
    GetClientRect(&rcClient);
    int w = rcClient.Width();
    if (rc.right > w) Scroll(CSize(rc.Width() > w ? rc.left : rc.right - w, 0));
    else if (rc.left < 0) Scroll(CSize(rc.left, 0));
    if (pRect) {
        GetSubItemRect(nItem, nSubItem, LVIR_LABEL, rc);
        if (rc.right > w - 4) rc.right = w - 4;
        *pRect = rc;
    }
    return bResult;
}

// Returns TRUE only when an editor window ends up shown, focused and hooked. An invalid cell, or
// any read-only column, row or cell, refuses the edit.
BOOL CListCtrlEx::StartEdit(int nItem, int nSubItem)
{
    ItemData* pRow = GetRecord(nItem);
    EndEdit(1);
    // Ending the previous edit may have moved the row.
    if (pRow) nItem = FindRecordRow(pRow);
    if (!IsValidRow(nItem) || !IsValidColumn(nSubItem)) return FALSE;
    if (IsColumnReadOnly(nSubItem) || IsRowReadOnly(nItem) || IsCellReadOnly(nItem, nSubItem)) return FALSE;

    CRect rc;
    EnsureCellVisible(nItem, nSubItem, &rc);

    // Cell over row over column over the list's default; any read-only level refuses.
    EditorInfo* pEditor = &m_defaultEditor;
    BOOL bReadOnly = FALSE;
    EditorInfo* levels[3] = {NULL, NULL, NULL};
    if (ColumnInfo* c = GetColumnInfo(nSubItem)) levels[0] = &c->m_eiEditor;
    if (ItemData* d = GetRecord(nItem)) levels[1] = &d->m_eiEditor;
    if (CellInfo* c = GetCellInfo(nItem, nSubItem)) levels[2] = &c->m_eiEditor;
    // Example: with a valid column editor, a valid non-read-only row editor and a valid cell
    // editor, the cell's editor wins. A read-only level stops the loop, so later levels cannot
    // override it.
    for (EditorInfo* e : levels) {
        if (bReadOnly) break;
        if (!e) continue;
        bReadOnly = bReadOnly || e->m_bReadOnly;
        if (e->IsValid()) pEditor = e;
    }
    // Even the list's default editor can be marked read-only.
    if (bReadOnly || !pEditor->IsValid() || pEditor->m_bReadOnly) {
        m_pCurEditor = NULL;
        return FALSE;
    }

    m_pCurEditor = pEditor;
    m_pEditItem = GetRecord(nItem);
    // The tab position starts at the edited cell, so TabWalk continues from here.
    m_nEditRow = m_nTabRow = nItem;
    m_nEditCol = m_nTabCol = nSubItem;

    CString text = GetItemText(nItem, nSubItem);
    // The editor takes its cell's size before its text: an edit scrolled at a narrower size
    // keeps that scroll and would hide the text's start.
    if (pEditor->m_pWnd && ::IsWindow(pEditor->m_pWnd->m_hWnd)) {
        pEditor->m_pWnd->SetParent(this);
        pEditor->m_pWnd->SetWindowPos(NULL, rc.left, rc.top, rc.Width(), rc.Height() + 1,
                                      SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The begin callback gets the address of m_pWnd, so it can create or replace the editor window
    // before the check below.
    if (pEditor->m_pfnBeginEditor)
        pEditor->m_pfnBeginEditor(&pEditor->m_pWnd, nItem, nSubItem, &text, GetItemData(nItem), this, TRUE);
    CWnd* pWnd = pEditor->m_pWnd;
    // With no window after the callback there is no edit, and the state set above is cleared.
    if (!pWnd || !::IsWindow(pWnd->m_hWnd)) {
        m_pCurEditor = NULL;
        m_pEditItem = NULL;
        return FALSE;
    }

    SelectItem(-1, FALSE);
    // Only without a begin callback is the cell text written into the editor.
    if (!pEditor->m_pfnBeginEditor) pWnd->SetWindowText(text);
    pWnd->SetParent(this);
    pWnd->SetWindowPos(&wndTop, rc.left, rc.top, rc.Width(), rc.Height() + 1, SWP_SHOWWINDOW);
    pWnd->ShowWindow(SW_SHOW);
    pWnd->SetFocus();
    // EndEdit detaches this hook; if the detach fails, no edit of this list is running.
    m_hook.Attach(pWnd->m_hWnd, m_hWnd, NULL);
    return TRUE;
}

BOOL CListCtrlEx::EndEdit(int nUpdate)
{
    CSingleLock lock(&m_cs, TRUE);
    // Detach first: hiding the editor moves the focus, which must not end the edit again.
    // Without a registration (its editor was destroyed, or another list took the editor)
    // there is no edit to end.
    EditorInfo* pEditor = m_pCurEditor;
    if (!m_hook.Detach() || !pEditor || !pEditor->m_pWnd) {
        m_pCurEditor = NULL;
        m_pEditItem = NULL;
        return FALSE;
    }

    pEditor->m_pWnd->ShowWindow(SW_HIDE);
    // The row is found again through its record. If that row is no longer valid, nUpdate is forced
    // to 0 and nothing is written.
    int nRow = m_pEditItem ? FindRecordRow(m_pEditItem) : m_nEditRow;
    m_nEditRow = nRow;
    CString text;
    DWORD_PTR dwData = 0;
    BOOL bRowExists = IsValidRow(nRow);
    if (bRowExists) {
        text = GetItemText(nRow, m_nEditCol);
        dwData = GetItemData(nRow);
    } else {
        nUpdate = 0;
    }
    // The end callback decides the outcome: 0 discards the text, -1 writes it and resorts the
    // column, and any other non-zero value writes it.
    if (pEditor->m_pfnEndEditor)
        nUpdate = pEditor->m_pfnEndEditor(&pEditor->m_pWnd, nRow, m_nEditCol, &text, dwData, this, nUpdate);
    else
        pEditor->m_pWnd->GetWindowText(text);
    if (nUpdate != 0 && bRowExists) {
        SetItemText(nRow, m_nEditCol, text);
        Update(nRow);
        if (nUpdate == -1) SortColumn(m_nEditCol, FALSE);
    }
    m_pCurEditor = NULL;
    m_pEditItem = NULL;
    return TRUE;
}

BOOL CListCtrlEx::TabWalk(MSG* pMsg)
{
    // The original key is swallowed here, and only the posted copy moves the edit.
    if (m_pCurEditor && m_pCurEditor->m_pWnd && pMsg->hwnd == m_pCurEditor->m_pWnd->m_hWnd) {
        // Walk when the copy reaches the list, after the editor's key is done with.
        PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    // Shift+Tab walks backwards.
    BOOL bBack = ::GetKeyState(VK_SHIFT) < 0;
    int n = GetItemCount(), m = GetColumnCount();
    BOOL bAdded = FALSE;
    // An empty list gets a first row when OnAddRow agrees, and the walk starts at column 0.
    if (!bBack && n == 0 && OnAddRow()) {
        bAdded = TRUE;
        n = GetItemCount();
        m_nTabCol = 0;
    }
    if (n == 0 || m == 0) return FALSE;
    for (;;) {
        // A position outside the grid restarts at the first cell, or at the last when going
        // backwards: 3 rows and 4 columns give row 2, column 3.
        if (m_nTabRow < 0 || m_nTabRow >= n || m_nTabCol < 0 || m_nTabCol >= m) {
            m_nTabRow = bBack ? n - 1 : 0;
            m_nTabCol = bBack ? m - 1 : 0;
        } else {
            // Stepping past a row's end wraps to the next row's first column, or to the previous
            // row's last column.
            m_nTabCol += bBack ? -1 : 1;
            if (m_nTabCol < 0 || m_nTabCol >= m) {
                m_nTabRow += bBack ? -1 : 1;
                m_nTabCol = bBack ? m - 1 : 0;
            }
        }
        // Past the last row with auto-append on, the open edit is committed before a row is added.
        if (m_bAutoAppend && m_nTabRow >= n) {
            EndEdit(1);
            // One new row per key: a row that takes no edit must not make the walk add more.
            if (bAdded || !OnAddRow()) return TRUE;
            bAdded = TRUE;
            n = GetItemCount();
            m_nTabCol = 0;
        }
        // Leaving either end of the list returns FALSE, so the Tab key falls through to normal
        // handling.
        if (m_nTabRow < 0 || m_nTabRow >= n) return FALSE;
        // A cell that refuses editing is skipped, and the loop tries the next one.
        if (StartEdit(m_nTabRow, m_nTabCol)) return TRUE;
    }
}

BOOL CListCtrlEx::PreTranslateMessage(MSG* pMsg)
{
    HWND hParent = ::GetParent(m_hWnd);
    // Accelerators are translated only while the list itself has focus, not the editor.
    if (m_hAccel && hParent && ::GetFocus() == m_hWnd && ::TranslateAcceleratorW(hParent, m_hAccel, pMsg))
        return TRUE;
    if (pMsg->message == WM_KEYDOWN) {
        switch (pMsg->wParam) {
        case VK_TAB:
            // Ctrl+Tab is left to default handling.
            if (::GetKeyState(VK_CONTROL) >= 0 && TabWalk(pMsg)) return TRUE;
            break;
        case VK_RETURN:
            // Enter commits any edit and is swallowed even when no edit is open.
            EndEdit(1);
            return TRUE;
        case VK_DELETE:
            // Delete typed into the editor stays the editor's.
            if (m_bDeleteKey && !(m_pCurEditor && m_pCurEditor->m_pWnd && pMsg->hwnd == m_pCurEditor->m_pWnd->m_hWnd)) {
                DeleteSelectedItems();
                return TRUE;
            }
            break;
        default:
            break;
        }
    }
    return CListCtrl::PreTranslateMessage(pMsg);
}

// Notifications reflected from the parent

BOOL CListCtrlEx::OnDblClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMITEMACTIVATE* p = (NMITEMACTIVATE*)pNMHDR;
    // A double-click on empty space gives iItem -1, which StartEdit refuses.
    BOOL bStarted = StartEdit(p->iItem, p->iSubItem);
    *pResult = bStarted;
    return bStarted;
}

void CListCtrlEx::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMLISTVIEW* p = (NMLISTVIEW*)pNMHDR;
    SortColumn(p->iSubItem, TRUE);
    *pResult = 0;
}

BOOL CListCtrlEx::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMLVCUSTOMDRAW* cd = (NMLVCUSTOMDRAW*)pNMHDR;
    LRESULT r = CDRF_DODEFAULT;
    DWORD stage = cd->nmcd.dwDrawStage;
    // Requesting item and then sub-item notifications makes the cell branch below run once per
    // cell.
    if (stage == CDDS_PREPAINT) {
        r = CDRF_NOTIFYITEMDRAW;
    } else if (stage == CDDS_ITEMPREPAINT) {
        r = CDRF_NOTIFYSUBITEMDRAW;
    } else if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
        int nRow = (int)cd->nmcd.dwItemSpec, nCol = cd->iSubItem;
        // The first level that sets either colour supplies both.
        COLORREF bk = CLR_UNSET, fg = CLR_UNSET;
        // Example: a cell with only a text colour also passes on its unset background. The
        // background then falls to m_clrDefBk, skipping the row and column levels.
        if (CellInfo* c = GetCellInfo(nRow, nCol)) {
            bk = c->m_clrBack;
            fg = c->m_clrText;
        }
        if (bk == CLR_UNSET && fg == CLR_UNSET) {
            if (ItemData* d = GetRecord(nRow)) {
                bk = d->m_clrBack;
                fg = d->m_clrText;
            }
        }
        if (bk == CLR_UNSET && fg == CLR_UNSET) {
            if (ColumnInfo* c = GetColumnInfo(nCol)) {
                bk = c->m_clrBack;
                fg = c->m_clrText;
            }
        }
        if (bk == CLR_UNSET) bk = m_clrDefBk;
        if (bk != CLR_UNSET) {
            cd->clrTextBk = bk;
            // CDRF_NEWFONT makes the control draw with the changed colours.
            r = CDRF_NEWFONT;
        }
        if (fg == CLR_UNSET) fg = m_clrDefText;
        if (fg != CLR_UNSET) {
            cd->clrText = fg;
            r = CDRF_NEWFONT;
        }
    }
    *pResult = r;
    // Returns FALSE when nothing changed, leaving default drawing.
    return r != CDRF_DODEFAULT;
}
