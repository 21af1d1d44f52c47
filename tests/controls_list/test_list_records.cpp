/*
 * Tests CListCtrlEx's per-row records, which sit in m_arrItemData beside column records in
 * m_arrColumnInfo. The row's native item parameter holds the row's record, and the caller's value
 * is kept as separate user data inside it. The cases cover finding rows by either value, which
 * records survive row and column deletion, and setters ignoring rows and columns outside the list.
 * They also cover how cell, row and column read-only flags combine, deleting selected rows, and
 * inserting through SetItemTextEx. The last two cases check the styles and colours a list gets
 * from Create or SubclassWindow.
 */
#include "list_fixture.h"

namespace {

TEST_F(ListTest, RowsCarryUserDataBesideTheirOwnRecord)
{
    Fill(2, 2);
    // Fill(2, 2) makes two rows, so two records exist, and fresh user data reads 0.
    EXPECT_EQ(2, m_list.m_arrItemData.GetSize());
    EXPECT_EQ(0u, m_list.GetItemData(0));
    EXPECT_TRUE(m_list.SetItemData(1, 0xBEEF));
    EXPECT_EQ(0xBEEFu, m_list.GetItemData(1));
    // Row 2 is one past the last of two rows, so the setter fails; reading row -1 also yields 0.
    EXPECT_FALSE(m_list.SetItemData(2, 1));
    EXPECT_EQ(0u, m_list.GetItemData(-1));

    LVITEMW item;
    ZeroMemory(&item, sizeof(item));
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = 0;
    item.pszText = (LPWSTR)L"first";
    item.lParam = 0x1234;
    // With LVIF_PARAM, lParam becomes the row's user data; the insert also adds a third record,
    // checked at the end.
    ASSERT_EQ(0, m_list.InsertItem(&item));
    EXPECT_EQ(0x1234u, m_list.GetItemData(0));
    EXPECT_EQ("first", U8(m_list.GetItemText(0, 0)));
    // The native item parameter is the row's record, never the caller's value.
    DWORD_PTR native = m_list.CListCtrl::GetItemData(0);
    EXPECT_NE(0x1234u, native);
    BOOL found = FALSE;
    // Each record is compared by address with the native parameter; some record must match.
    for (INT_PTR i = 0; i < m_list.m_arrItemData.GetSize(); i++) found |= (DWORD_PTR)m_list.m_arrItemData[i] == native;
    EXPECT_TRUE(found);
    EXPECT_EQ(3, m_list.m_arrItemData.GetSize());
}

TEST_F(ListTest, FindItemByUserDataOrByNativeParameter)
{
    Fill(4, 1);
    m_list.SetItemData(1, 77);
    m_list.SetItemData(3, 77);
    LVFINDINFOW fi;
    ZeroMemory(&fi, sizeof(fi));
    // LVFI_USERDATA matches user data and searches after the start row: from -1 it finds 1, and
    // from 1 it finds 3. From 3 nothing is found because there is no wrap, and a start of -5
    // behaves like -1.
    fi.flags = CListCtrlEx::LVFI_USERDATA;
    fi.lParam = 77;
    EXPECT_EQ(1, m_list.FindItem(&fi, -1));
    EXPECT_EQ(3, m_list.FindItem(&fi, 1));
    EXPECT_EQ(-1, m_list.FindItem(&fi, 3));
    EXPECT_EQ(1, m_list.FindItem(&fi, -5));
    fi.lParam = 78;
    EXPECT_EQ(-1, m_list.FindItem(&fi, -1));

    // LVFI_PARAM compares the native parameter, which is the record, so only row 2's record value
    // finds row 2.
    fi.flags = LVFI_PARAM;
    fi.lParam = 77;
    EXPECT_EQ(-1, m_list.FindItem(&fi, -1));  // user data is not the native parameter
    fi.lParam = (LPARAM)m_list.CListCtrl::GetItemData(2);
    EXPECT_EQ(2, m_list.FindItem(&fi, -1));
}

TEST_F(ListTest, DeletingRowsFreesTheirRecordsColumnRecordsStay)
{
    Fill(3, 2);
    // CLR_UNSET leaves the cell's text colour unset while its background is RGB(1, 2, 3).
    m_list.SetCellColors(1, 1, RGB(1, 2, 3), CListCtrlEx::CLR_UNSET);
    m_list.SetColumnColors(1, RGB(9, 9, 9), RGB(8, 8, 8));
    ASSERT_TRUE(m_list.DeleteItem(0));
    EXPECT_EQ(2, m_list.m_arrItemData.GetSize());
    EXPECT_EQ("r1c0", U8(Text(0, 0)));
    ASSERT_NE(nullptr, m_list.GetCellInfo(0, 1));  // the cell moved up with its row
    EXPECT_EQ(RGB(1, 2, 3), m_list.GetCellInfo(0, 1)->m_clrBack);
    // Row 5 does not exist among the two remaining rows.
    EXPECT_FALSE(m_list.DeleteItem(5));

    // Deleting every column keeps the column 1 record made by SetColumnColors.
    EXPECT_TRUE(m_list.DeleteAllColumns());
    EXPECT_EQ(0, m_list.GetColumnCount());
    ASSERT_NE(nullptr, m_list.GetColumnInfo(1));  // applies to whatever column 1 is later
    EXPECT_TRUE(m_list.DeleteAllItems());
    EXPECT_EQ(0, m_list.m_arrItemData.GetSize());

    Fill(1, 2);
    // Reset empties rows, columns and row records but keeps the one column record.
    EXPECT_TRUE(m_list.Reset());
    EXPECT_EQ(0, m_list.GetItemCount());
    EXPECT_EQ(0, m_list.GetColumnCount());
    EXPECT_EQ(0, m_list.m_arrItemData.GetSize());
    EXPECT_EQ(1, m_list.m_arrColumnInfo.GetSize());
    EXPECT_FALSE(m_list.DeleteColumnInfo(1));  // no column 1 now
    Fill(1, 2);
    // With two columns again, column 1 exists and its record can be deleted, emptying the array.
    EXPECT_TRUE(m_list.DeleteColumnInfo(1));
    EXPECT_EQ(0, m_list.m_arrColumnInfo.GetSize());
}

TEST_F(ListTest, SettersIgnoreRowsAndColumnsOutsideTheList)
{
    Fill(2, 2);
    // Each target lies outside the 2x2 list (row 2, -1, 5 or 3; column 2, -1 or 4), so no row,
    // cell or column record may appear.
    m_list.SetRowColors(2, RGB(1, 1, 1), RGB(2, 2, 2));
    m_list.SetRowReadOnly(-1);
    m_list.SetRowEditor(5, &m_edit);
    m_list.SetCellColors(0, 2, RGB(1, 1, 1), RGB(2, 2, 2));
    m_list.SetCellData(3, 0, 5);
    m_list.SetCellReadOnly(0, -1);
    m_list.SetColumnColors(2, RGB(1, 1, 1), RGB(2, 2, 2));
    m_list.SetColumnReadOnly(-1);
    EXPECT_FALSE(m_list.SetColumnSortData(4, 1, 5));
    EXPECT_EQ(2, m_list.m_arrItemData.GetSize());
    EXPECT_EQ(nullptr, m_list.GetCellInfo(0, 2));
    EXPECT_EQ(nullptr, m_list.GetCellInfo(0, 0));
    EXPECT_EQ(0, m_list.m_arrColumnInfo.GetSize());
    EXPECT_EQ(0u, m_list.GetCellData(3, 0));
    EXPECT_FALSE(m_list.IsRowReadOnly(-1));
    EXPECT_FALSE(m_list.IsColumnReadOnly(2));

    // A column editor may be prepared before its column exists.
    CListCtrlEx::ColumnInfo* c = m_list.SetColumnEditor(4, &m_edit);
    ASSERT_NE(nullptr, c);
    // The record holds its column number and the editor window.
    EXPECT_EQ(4, c->m_nColumn);
    EXPECT_EQ(&m_edit, c->m_eiEditor.m_pWnd);
    EXPECT_EQ(c, m_list.GetColumnInfo(4));
}

TEST_F(ListTest, CellValuesAndSortSettings)
{
    Fill(2, 2);
    EXPECT_EQ(0u, m_list.GetCellData(1, 1));
    // 4000000000 is above INT_MAX, so the value must come back whole; the neighbouring cell stays
    // 0.
    m_list.SetCellData(1, 1, 4000000000u);
    EXPECT_EQ(4000000000u, m_list.GetCellData(1, 1));
    EXPECT_EQ(0u, m_list.GetCellData(1, 0));

    EXPECT_FALSE(m_list.SetColumnSortData(0, 8, 5));  // none of bits 0-2
    // A rejected sort kind creates no column record.
    EXPECT_EQ(nullptr, m_list.GetColumnInfo(0));
    EXPECT_TRUE(m_list.SetColumnSortData(0, 2, 5));
    EXPECT_EQ(2, m_list.GetColumnInfo(0)->m_nSortKind);
    EXPECT_EQ(5u, m_list.GetColumnInfo(0)->m_dwSortA);
    // Setting a sort function stores 6 in m_dwSortB and clears m_dwSortA to 0.
    EXPECT_TRUE(m_list.SetColumnSortFunc(0, 4, 6));
    EXPECT_EQ(0u, m_list.GetColumnInfo(0)->m_dwSortA);
    EXPECT_EQ(6u, m_list.GetColumnInfo(0)->m_dwSortB);
    // CListCtrlEx's own SortColumn is called directly and returns FALSE with these settings.
    EXPECT_FALSE(m_list.CListCtrlEx::SortColumn(0, TRUE));
}

TEST_F(ListTest, ReadOnlyFlagsOfCellsRowsAndColumns)
{
    Fill(2, 2);
    m_list.SetRowReadOnly(0);
    m_list.SetColumnReadOnly(1);
    m_list.SetCellReadOnly(0, 0, FALSE);  // the cell's own flag wins for the cell query
    // Row 0 and column 1 are read-only, but cell (0,0)'s own FALSE wins, while (1,1) is read-only
    // through its column. Cells outside the list report FALSE.
    struct Case { int r, c; BOOL expected; } cases[] = {
        {0, 0, FALSE}, {0, 1, TRUE}, {1, 0, FALSE}, {1, 1, TRUE}, {2, 0, FALSE}, {0, 2, FALSE}, {-1, 0, FALSE},
    };
    for (const Case& k : cases) EXPECT_EQ(k.expected, m_list.IsCellReadOnly(k.r, k.c)) << k.r << "," << k.c;
    EXPECT_TRUE(m_list.IsRowReadOnly(0));
    EXPECT_FALSE(m_list.IsRowReadOnly(1));
    EXPECT_TRUE(m_list.IsColumnReadOnly(1));
    EXPECT_FALSE(m_list.IsColumnReadOnly(0));
}

TEST_F(ListTest, SelectAndDeleteSelectedRows)
{
    // Clearing LVS_SINGLESEL lets several rows be selected; a row of -1 selects or clears all of
    // them.
    m_list.ModifyStyle(LVS_SINGLESEL, 0);
    Fill(4, 1);
    m_list.SelectItem(-1, TRUE);
    EXPECT_EQ(4u, m_list.GetSelectedCount());
    m_list.SelectItem(-1, FALSE);
    EXPECT_EQ(0u, m_list.GetSelectedCount());
    m_list.SelectItem(0, TRUE);
    m_list.SelectItem(2, TRUE);
    // Clearing and reselecting row 0 leaves rows 0 and 2 selected, so rows r1 and r3 remain in
    // order after deletion.
    m_list.SelectItem(0, FALSE);
    m_list.SelectItem(0, TRUE);
    EXPECT_EQ(2u, m_list.GetSelectedCount());
    m_list.DeleteSelectedItems();
    ASSERT_EQ(2, m_list.GetItemCount());
    EXPECT_EQ("r1c0", U8(Text(0, 0)));
    EXPECT_EQ("r3c0", U8(Text(1, 0)));
    EXPECT_EQ(2, m_list.m_arrItemData.GetSize());
}

TEST_F(ListTest, SetItemTextExInsertsForColumnZero)
{
    Fill(1, 2);
    // Column 0 inserts a new row at index 0 with image 3 and returns its index; other columns set
    // text on an existing row, and a missing row gives -1.
    EXPECT_EQ(0, m_list.SetItemTextEx(0, 0, L"top", 3));
    EXPECT_EQ(2, m_list.GetItemCount());
    EXPECT_EQ(0, m_list.SetItemTextEx(0, 1, L"right"));
    EXPECT_EQ("right", U8(Text(0, 1)));
    EXPECT_EQ("r0c0", U8(Text(1, 0)));
    EXPECT_EQ(-1, m_list.SetItemTextEx(5, 1, L"x"));
    LVITEMW item;
    ZeroMemory(&item, sizeof(item));
    item.mask = LVIF_IMAGE;
    item.iItem = 0;
    m_list.GetItem(&item);
    EXPECT_EQ(3, item.iImage);
    EXPECT_EQ(2, m_list.m_arrItemData.GetSize());
}

TEST_F(ListTest, CreatedListIsAReportWithFullRowSelectOnly)
{
    CListCtrlEx list;
    // LVS_SMALLICON is asked for, yet the view type must be LVS_REPORT and the extended style
    // exactly LVS_EX_FULLROWSELECT.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_SMALLICON, CRect(0, 0, 100, 100), &m_host, 2000));
    EXPECT_EQ((DWORD)LVS_REPORT, list.GetStyle() & LVS_TYPEMASK);  // not SMALLICON | REPORT
    EXPECT_EQ((DWORD)LVS_EX_FULLROWSELECT, list.GetExtendedStyle());
    EXPECT_EQ((DWORD)(WS_EX_TRANSPARENT | WS_EX_DLGMODALFRAME), list.GetExStyle() & (WS_EX_TRANSPARENT | WS_EX_DLGMODALFRAME));
    // The colours are read from the finished control.
    EXPECT_EQ(list.GetTextBkColor(), list.m_clrDefBk);
    EXPECT_EQ(list.GetTextColor(), list.m_clrDefText);
}

TEST_F(ListTest, SubclassedListKeepsItsColoursAndBecomesAReport)
{
    // A plain list view with LVS_LIST, grid lines, check boxes and its own colours. After
    // subclassing, the colours are kept, but the style becomes report and the extended style only
    // full-row select.
    HWND h = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_LIST, 0, 0, 100, 100, m_host, (HMENU)2001,
                               ::GetModuleHandleW(NULL), NULL);
    ASSERT_TRUE(h);
    ::SendMessageW(h, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES);
    ::SendMessageW(h, LVM_SETTEXTBKCOLOR, 0, RGB(1, 2, 3));
    ::SendMessageW(h, LVM_SETTEXTCOLOR, 0, RGB(4, 5, 6));
    CListCtrlEx list;
    ASSERT_TRUE(list.SubclassWindow(h));
    EXPECT_EQ(RGB(1, 2, 3), list.m_clrDefBk);
    EXPECT_EQ(RGB(4, 5, 6), list.m_clrDefText);
    EXPECT_EQ((DWORD)LVS_REPORT, list.GetStyle() & LVS_TYPEMASK);
    EXPECT_EQ((DWORD)LVS_EX_FULLROWSELECT, list.GetExtendedStyle());
    EXPECT_FALSE(list.GetExStyle() & WS_EX_TRANSPARENT);
}

}  // namespace
