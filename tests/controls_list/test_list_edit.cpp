/*
 * Tests in-place editing in CListCtrlEx: starting an edit, committing and cancelling it, the begin
 * and end callbacks, which editor and read-only setting wins, keys and clicks that end or move an
 * edit, and the message hook the lists share. Key tests post a key-down and pump it through the
 * program's loop. The pump returns the key-downs nothing took in PreTranslateMessage, so an empty
 * result means the list or its hook used the key. The last test runs steps from a modal dialog's
 * own loop, so posted input goes through the dialog's handling as well.
 */
#include "list_fixture.h"
#include <functional>
#include "resource.h"

namespace {

// Key-downs left after PreTranslateMessage, as (window, key) pairs.
typedef std::vector<std::pair<HWND, WPARAM>> Keys;

// Posts a key-down as the keyboard would and runs the program's loop over it.
Keys PressKey(HWND hWnd, WPARAM vk)
{
    ::PostMessageW(hWnd, WM_KEYDOWN, vk, 0);
    // The key goes through PreTranslateMessage first, so the result holds it only if neither the
    // list nor the hook took it.
    return PumpMessages();
}

// The cell the list is editing, read from its members.
std::pair<int, int> EditCell(const CListCtrlEx& list) { return std::make_pair(list.m_nEditRow, list.m_nEditCol); }

TEST_F(ListTest, StartEditPutsTheEditorOverTheCellAndCommitWritesItBack)
{
    Fill(2, 2);
    m_list.SetDefaultEditor(&m_edit);
    // Row 1 is selected first so the check below shows that starting the edit clears the
    // selection.
    m_list.SelectItem(1, TRUE);
    ASSERT_TRUE(m_list.StartEdit(1, 1));
    EXPECT_TRUE(m_list.IsEditing());
    EXPECT_EQ(m_list.m_hWnd, ::GetParent(m_edit));
    EXPECT_TRUE(m_edit.IsWindowVisible());
    EXPECT_EQ(m_edit.m_hWnd, ::GetFocus());
    EXPECT_EQ("r1c1", U8(EditorText()));
    EXPECT_EQ(0u, m_list.GetSelectedCount());
    // The hook records the editor and its owning list for the length of the edit.
    EXPECT_EQ(m_edit.m_hWnd, m_list.m_hook.m_hWndEditor);
    EXPECT_EQ(m_list.m_hWnd, m_list.m_hook.m_hWndOwner);
    CRect cell, ed;
    m_list.GetSubItemRect(1, 1, LVIR_LABEL, cell);
    m_edit.GetWindowRect(&ed);
    m_list.ScreenToClient(&ed);
    EXPECT_EQ(cell.TopLeft(), ed.TopLeft());
    EXPECT_EQ(cell.Width(), ed.Width());
    // The editor starts at the cell's label corner with the label's width and is one pixel taller
    // than the label.
    EXPECT_EQ(cell.Height() + 1, ed.Height());

    m_edit.SetWindowText(L"changed");
    // An update flag of 1 commits, so the editor's text replaces the cell's.
    EXPECT_TRUE(m_list.EndEdit(1));
    EXPECT_EQ("changed", U8(Text(1, 1)));
    EXPECT_FALSE(m_edit.IsWindowVisible());
    EXPECT_FALSE(m_list.IsEditing());
    EXPECT_EQ(NULL, m_list.m_hook.m_hWndEditor);
    EXPECT_FALSE(m_list.EndEdit(1));  // nothing in progress

    ASSERT_TRUE(m_list.StartEdit(0, 0));
    m_edit.SetWindowText(L"dropped");
    // An update flag of 0 cancels: EndEdit still reports that an edit ended, but the cell keeps
    // its text.
    EXPECT_TRUE(m_list.EndEdit(0));
    EXPECT_EQ("r0c0", U8(Text(0, 0)));
}

TEST_F(ListTest, TheHookEndsTheEdit)
{
    Fill(2, 2);
    m_list.SetDefaultEditor(&m_edit);
    // Each case edits cell (0, 1) with "typed" in the editor; the expected text is "typed" when
    // the action commits and "r0c1" when it cancels.
    struct Case { const char* name; std::function<void()> act; const char* text; } cases[] = {
        {"Esc in the editor cancels", [&] { m_edit.SendMessage(WM_KEYDOWN, VK_ESCAPE); }, "r0c1"},
        {"Enter in the editor commits", [&] { m_edit.SendMessage(WM_KEYDOWN, VK_RETURN); }, "typed"},
        {"the list taking the focus commits", [&] { m_list.SetFocus(); }, "typed"},
        {"another window taking the focus commits", [&] { m_other.SetFocus(); }, "typed"},
        {"a click elsewhere commits", [&] { m_other.SendMessage(WM_LBUTTONDOWN); }, "typed"},
        {"the end message itself", [&] { m_list.SendMessage(UM_HOOK_ENDEDIT, 0); }, "r0c1"},
    };
    for (const Case& c : cases) {
        // Committing cases overwrite the cell, so its text is put back before each case.
        m_list.SetItemText(0, 1, L"r0c1");
        ASSERT_TRUE(m_list.StartEdit(0, 1)) << c.name;
        m_edit.SetWindowText(L"typed");
        c.act();
        EXPECT_FALSE(m_list.IsEditing()) << c.name;
        EXPECT_FALSE(m_edit.IsWindowVisible()) << c.name;
        EXPECT_EQ(c.text, U8(Text(0, 1))) << c.name;
    }
}

TEST_F(ListTest, EnterIsTakenByTheListWithOrWithoutAnEdit)
{
    Fill(2, 2);
    m_list.SetDefaultEditor(&m_edit);
    // Enter on the list with no edit running is still used up, not left for the dialog or loop.
    EXPECT_TRUE(PressKey(m_list, VK_RETURN).empty());
    ASSERT_TRUE(m_list.StartEdit(1, 0));
    m_edit.SetWindowText(L"entered");
    // Enter in the editor is used up, ends the edit and stores the editor's text.
    EXPECT_TRUE(PressKey(m_edit, VK_RETURN).empty());
    EXPECT_FALSE(m_list.IsEditing());
    EXPECT_EQ("entered", U8(Text(1, 0)));
}

TEST_F(ListTest, CallbacksSeeTheCellAndDecideWhatIsStored)
{
    Fill(2, 2);
    // The begin and end callbacks run around every edit, with m_edit as the editor they receive.
    m_list.SetDefaultEditor(RecordBegin, RecordEnd, &m_edit);
    // The row's item data reaches both callbacks as dwData.
    m_list.SetItemData(1, 0x55);
    ASSERT_TRUE(m_list.StartEdit(1, 0));
    EXPECT_EQ(1, g_edit.nBegins);
    EXPECT_EQ(1, g_edit.nRow);
    EXPECT_EQ(0, g_edit.nCol);
    EXPECT_EQ("r1c0", U8(g_edit.strText));
    EXPECT_EQ(0x55u, g_edit.dwData);
    EXPECT_EQ(&m_list, g_edit.pList);
    // The begin callback receives TRUE in its flag argument.
    EXPECT_EQ(TRUE, g_edit.nFlag);
    EXPECT_EQ("<r1c0>", U8(EditorText()));  // the callback filled the editor; the list did not

    // For each case: the update flag passed to EndEdit, the end callback's return value, what it
    // stores (empty means the editor's text), the cell text expected afterwards and how many sorts
    // follow.
    struct Case { int update, result; const char* stored; const char* text; size_t sorts; } cases[] = {
        {1, 0, "", "r1c0", 0},        // 0 leaves the cell
        {1, 1, "", "typed", 0},       // the editor's text, read by the callback
        {1, 1, "other", "other", 0},  // what the callback puts in the string
        {1, -1, "", "typed", 1},      // stored, and the column is sorted
        {0, 0, "", "r1c0", 0},        // cancel passed on
        {0, 1, "", "typed", 0},       // the callback may store even on cancel
    };
    // The first edit is ended with the default result of 1 before the cases run.
    EXPECT_TRUE(m_list.EndEdit(1));
    for (const Case& c : cases) {
        m_list.SetItemText(1, 0, L"r1c0");
        m_list.m_sorts.clear();
        g_edit.nEndResult = c.result;
        // An empty string makes RecordEnd read the editor instead of storing fixed text.
        g_edit.strStore = c.stored;
        ASSERT_TRUE(m_list.StartEdit(1, 0));
        m_edit.SetWindowText(L"typed");
        // Reset so the check below counts only the call made by this EndEdit.
        g_edit.nEnds = 0;
        EXPECT_TRUE(m_list.EndEdit(c.update));
        EXPECT_EQ(1, g_edit.nEnds);
        EXPECT_EQ(c.update, g_edit.nFlag);
        EXPECT_EQ("r1c0", U8(g_edit.strText));  // the cell's text goes in
        EXPECT_EQ(0x55u, g_edit.dwData);
        EXPECT_EQ(c.text, U8(Text(1, 0))) << c.update << "/" << c.result;
        ASSERT_EQ(c.sorts, m_list.m_sorts.size());
        if (c.sorts) {
            // A result of -1 also sorts the edited column, with FALSE as the ascending flag.
            EXPECT_EQ(std::make_pair(0, FALSE), m_list.m_sorts[0]);
        }
    }
}

TEST_F(ListTest, BeginCallbackMayReplaceOrDropTheEditor)
{
    Fill(1, 2);
    m_list.SetDefaultEditor(RecordBegin, NULL, &m_edit);
    // The begin callback swaps m_edit2 in for m_edit.
    g_edit.pReplacement = &m_edit2;
    ASSERT_TRUE(m_list.StartEdit(0, 1));
    EXPECT_TRUE(m_edit2.IsWindowVisible());
    EXPECT_FALSE(m_edit.IsWindowVisible());
    // The replacement stays as the list's default editor after the edit starts.
    EXPECT_EQ(&m_edit2, m_list.m_defaultEditor.m_pWnd);
    m_edit2.SetWindowText(L"second");
    EXPECT_TRUE(m_list.EndEdit(1));  // no end callback: the editor's text
    EXPECT_EQ("second", U8(Text(0, 1)));

    // With no editor window and no replacement, the begin callback still runs but leaves the
    // editor NULL, and the test expects the edit to be refused.
    m_list.SetDefaultEditor(RecordBegin, RecordEnd, NULL);
    g_edit.pReplacement = NULL;
    g_edit.nBegins = 0;
    EXPECT_FALSE(m_list.StartEdit(0, 0));
    EXPECT_EQ(1, g_edit.nBegins);
    EXPECT_FALSE(m_list.IsEditing());
}

TEST_F(ListTest, ReadOnlyLevelsRefuseTheEdit)
{
    // A setup per case, the cell to edit and whether the edit should start; a row or column
    // outside 2 x 2, or row -1, is refused.
    struct Case { const char* name; std::function<void()> setup; int row, col; BOOL started; } cases[] = {
        {"default editor", [] {}, 0, 1, TRUE},
        {"no editor", [&] { m_list.SetDefaultEditor(NULL); }, 0, 1, FALSE},
        {"read-only column beats the cell's own editor",
         [&] { m_list.SetColumnReadOnly(1); m_list.SetCellEditor(0, 1, &m_edit2); m_list.SetCellReadOnly(0, 1, FALSE); }, 0, 1, FALSE},
        {"read-only row", [&] { m_list.SetRowReadOnly(0); }, 0, 1, FALSE},
        {"read-only row, cell not", [&] { m_list.SetRowReadOnly(0); m_list.SetCellReadOnly(0, 1, FALSE); }, 0, 1, FALSE},
        {"read-only cell", [&] { m_list.SetCellReadOnly(0, 1); }, 0, 1, FALSE},
        {"read-only cell, another cell", [&] { m_list.SetCellReadOnly(0, 1); }, 1, 1, TRUE},
        {"read-only column record beside an editor", [&] { m_list.SetColumnEditor(1, &m_edit2)->m_eiEditor.m_bReadOnly = TRUE; }, 1, 1, FALSE},
        {"row past the end", [] {}, 2, 0, FALSE},
        {"column past the end", [] {}, 0, 2, FALSE},
        {"no row", [] {}, -1, 0, FALSE},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh 2 x 2 list with m_edit as default editor and no column
        // record left over from the last case.
        m_list.Reset();
        Fill(2, 2);
        m_list.DeleteColumnInfo(1);
        m_list.SetDefaultEditor(&m_edit);
        c.setup();
        EXPECT_EQ(c.started, m_list.StartEdit(c.row, c.col)) << c.name;
        EXPECT_EQ(c.started, m_list.IsEditing()) << c.name;
        // A refused edit leaves the hook with no owner.
        EXPECT_EQ(c.started ? m_list.m_hWnd : NULL, m_list.m_hook.m_hWndOwner) << c.name;
        if (!c.started) {
            EXPECT_FALSE(m_edit.IsWindowVisible()) << c.name;
            EXPECT_FALSE(m_edit2.IsWindowVisible()) << c.name;
        }
        // Ends any edit so the next case starts idle; with none running it just returns FALSE.
        m_list.EndEdit(0);
    }
}

// The most specific editor wins: cell over row over column over the list's default.
TEST_F(ListTest, CellEditorOverRowOverColumnOverDefault)
{
    CEdit colEdit, rowEdit, cellEdit;
    // All three editors start as hidden children of the host, and StartEdit moves the chosen one
    // onto the list.
    ASSERT_TRUE(colEdit.Create(WS_CHILD | WS_BORDER, CRect(0, 0, 50, 20), &m_host, 2100));
    ASSERT_TRUE(rowEdit.Create(WS_CHILD | WS_BORDER, CRect(0, 0, 50, 20), &m_host, 2101));
    ASSERT_TRUE(cellEdit.Create(WS_CHILD | WS_BORDER, CRect(0, 0, 50, 20), &m_host, 2102));
    struct Case { bool column, row, cell; CWnd* expected; } cases[] = {
        {false, false, false, &m_edit},
        {true, false, false, &colEdit},
        {true, true, false, &rowEdit},
        {true, true, true, &cellEdit},
        {false, false, true, &cellEdit},
        {true, false, true, &cellEdit},
    };
    for (const Case& c : cases) {
        m_list.Reset();
        Fill(1, 2);
        m_list.DeleteColumnInfo(1);
        m_list.SetDefaultEditor(&m_edit);
        if (c.column) m_list.SetColumnEditor(1, &colEdit);
        if (c.row) m_list.SetRowEditor(0, &rowEdit);
        if (c.cell) m_list.SetCellEditor(0, 1, &cellEdit);
        ASSERT_TRUE(m_list.StartEdit(0, 1));
        // The message shows the column, row and cell flags of the failing case.
        EXPECT_EQ(c.expected->m_hWnd, m_list.m_hook.m_hWndEditor) << c.column << c.row << c.cell;
        EXPECT_TRUE(c.expected->IsWindowVisible());
        m_list.EndEdit(0);
    }
}

// A double-click below the rows is passed to the parent; one on a cell starts editing that cell
// and is kept from the parent.
TEST_F(ListTest, DoubleClickStartsAnEditOrGoesToTheParent)
{
    Fill(2, 2);
    m_list.SetDefaultEditor(&m_edit);
    m_host.m_notifyCodes.clear();
    NMITEMACTIVATE na;
    ZeroMemory(&na, sizeof(na));
    na.iItem = -1;  // below the rows
    na.iSubItem = 0;
    // Returns 0 and the host records NM_DBLCLK, so the parent received the notification.
    EXPECT_EQ(0, Notify(&na.hdr, NM_DBLCLK));
    EXPECT_FALSE(m_list.IsEditing());
    EXPECT_EQ(std::vector<UINT>({(UINT)NM_DBLCLK}), m_host.m_notifyCodes);

    m_host.m_notifyCodes.clear();
    na.iItem = 1;
    na.iSubItem = 1;
    // Returns 1, with the list editing (1, 1) and the parent not told.
    EXPECT_EQ(1, Notify(&na.hdr, NM_DBLCLK));
    EXPECT_TRUE(m_list.IsEditing());
    EXPECT_EQ(std::make_pair(1, 1), EditCell(m_list));
    EXPECT_TRUE(m_host.m_notifyCodes.empty());
}

// A header click calls the list's sort hook and is not passed to the parent.
TEST_F(ListTest, ColumnClickGoesToTheSortHookOnly)
{
    Fill(1, 3);
    m_host.m_notifyCodes.clear();
    NMLISTVIEW nm;
    ZeroMemory(&nm, sizeof(nm));
    nm.iItem = -1;
    nm.iSubItem = 2;
    EXPECT_EQ(0, Notify(&nm.hdr, LVN_COLUMNCLICK));
    ASSERT_EQ(1u, m_list.m_sorts.size());
    // The first click on column 2 asks for an ascending sort.
    EXPECT_EQ(std::make_pair(2, TRUE), m_list.m_sorts[0]);
    EXPECT_TRUE(m_host.m_notifyCodes.empty());
}

// Starting a second edit while one is running commits the first edit's text before the editor
// moves.
TEST_F(ListTest, StartingAnotherEditCommitsTheFirst)
{
    Fill(2, 2);
    m_list.SetDefaultEditor(&m_edit);
    ASSERT_TRUE(m_list.StartEdit(0, 0));
    m_edit.SetWindowText(L"first");
    ASSERT_TRUE(m_list.StartEdit(1, 1));
    EXPECT_EQ("first", U8(Text(0, 0)));
    EXPECT_EQ("r1c1", U8(EditorText()));
    EXPECT_EQ(std::make_pair(1, 1), EditCell(m_list));
}

TEST_F(ListTest, RowsMovingDuringAnEditKeepTheEditOnItsRow)
{
    Fill(3, 1);
    m_list.SetDefaultEditor(&m_edit);
    ASSERT_TRUE(m_list.StartEdit(2, 0));
    // Traced: the edit is on the third row, index 2. Deleting row 0 moves it to index 1, and two
    // inserts at 0 move it to 3, so "kept" lands in row 3 and "r1c0" sits in row 2.
    ASSERT_TRUE(m_list.DeleteItem(0));
    m_list.InsertItem(0, L"inserted");
    m_list.InsertItem(0, L"inserted too");
    m_edit.SetWindowText(L"kept");
    EXPECT_TRUE(m_list.EndEdit(1));
    EXPECT_EQ("kept", U8(Text(3, 0)));
    EXPECT_EQ("r1c0", U8(Text(2, 0)));

    // Deleting the row being edited cancels its edit.
    ASSERT_TRUE(m_list.StartEdit(2, 0));
    // Rows are now "inserted too", "inserted", "r1c0", "kept"; the edit is on "r1c0", so "kept"
    // moves up to index 2 when that row goes.
    m_edit.SetWindowText(L"lost");
    ASSERT_TRUE(m_list.DeleteItem(2));
    EXPECT_FALSE(m_list.IsEditing());
    EXPECT_FALSE(m_edit.IsWindowVisible());
    ASSERT_EQ(3, m_list.GetItemCount());
    EXPECT_EQ("kept", U8(Text(2, 0)));
}

TEST_F(ListTest, TabWalksA2x2ListThenLeavesAndStartsOver)
{
    Fill(2, 2);
    m_list.SetDefaultEditor(&m_edit);
    ASSERT_TRUE(m_list.StartEdit(0, 0));
    // Tab walks row by row: across the columns, then to the first column of the next row.
    const std::pair<int, int> walk[] = {{0, 1}, {1, 0}, {1, 1}};
    for (const auto& cell : walk) {
        Keys left = PressKey(m_edit, VK_TAB);
        EXPECT_TRUE(left.empty());
        EXPECT_EQ(cell, EditCell(m_list));
        EXPECT_TRUE(m_list.IsEditing());
    }
    // Past the last cell: the key goes on to the normal handling (the list's copy of it).
    EXPECT_EQ(Keys({{m_list.m_hWnd, (WPARAM)VK_TAB}}), PressKey(m_edit, VK_TAB));
    // The Tab that passes the last cell is not used up, and the edit stays on (1, 1).
    EXPECT_EQ(std::make_pair(1, 1), EditCell(m_list));
    // The next Tab starts at the first cell.
    m_edit.SetWindowText(L"last");
    EXPECT_TRUE(PressKey(m_edit, VK_TAB).empty());
    EXPECT_EQ(std::make_pair(0, 0), EditCell(m_list));
    EXPECT_EQ("last", U8(Text(1, 1)));
}

TEST_F(ListTest, ShiftTabWalksBackward)
{
    Fill(2, 2);
    m_list.SetDefaultEditor(&m_edit);
    ASSERT_TRUE(m_list.StartEdit(0, 0));
    // Shift reads as down until the end of the test.
    CShiftDown shift;
    ASSERT_LT(::GetKeyState(VK_SHIFT), 0);
    // Shift+Tab at the first cell is passed on, as Tab is at the last cell; the next one wraps to
    // the last cell.
    EXPECT_EQ(Keys({{m_list.m_hWnd, (WPARAM)VK_TAB}}), PressKey(m_edit, VK_TAB));
    const std::pair<int, int> walk[] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
    for (const auto& cell : walk) {
        EXPECT_TRUE(PressKey(m_edit, VK_TAB).empty());
        EXPECT_EQ(cell, EditCell(m_list));
    }
}

TEST_F(ListTest, TabSkipsCellsThatTakeNoEdit)
{
    Fill(2, 2);
    m_list.SetDefaultEditor(&m_edit);
    // (0, 1) refuses edits, so Tab from (0, 0) goes to (1, 0).
    m_list.SetCellReadOnly(0, 1);
    ASSERT_TRUE(m_list.StartEdit(0, 0));
    EXPECT_TRUE(PressKey(m_edit, VK_TAB).empty());
    EXPECT_EQ(std::make_pair(1, 0), EditCell(m_list));
    // Ctrl+Tab is not walked.
    BYTE keys[256], old[256];
    ::GetKeyboardState(old);
    memcpy(keys, old, sizeof(keys));
    // Ctrl is marked as held through the thread's key state, in the same way CShiftDown holds
    // Shift.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    Keys left = PressKey(m_edit, VK_TAB);
    ::SetKeyboardState(old);
    // Ctrl+Tab is not used up; it reaches the editor, where the Tab past the end reached the list.
    EXPECT_EQ(Keys({{m_edit.m_hWnd, (WPARAM)VK_TAB}}), left);
    EXPECT_EQ(std::make_pair(1, 0), EditCell(m_list));
}

TEST_F(ListTest, TabAsksForRowsWhenTheListIsEmptyOrWithAutoAppend)
{
    Fill(0, 2);
    m_list.SetDefaultEditor(&m_edit);
    // CTestList now inserts a row whenever the list asks for one.
    m_list.m_bAddRows = TRUE;
    m_list.SetFocus();
    // With no rows, Tab on the list asks once for a row and starts editing its first cell.
    EXPECT_TRUE(PressKey(m_list, VK_TAB).empty());
    EXPECT_EQ(1, m_list.m_nAddRowCalls);
    EXPECT_EQ(1, m_list.GetItemCount());
    EXPECT_EQ(std::make_pair(0, 0), EditCell(m_list));

    // With auto-append on, a Tab past the last cell asks for a new row.
    m_list.EnableAutoAppend();
    ASSERT_TRUE(m_list.StartEdit(0, 1));
    m_edit.SetWindowText(L"before");
    // Tab from (0, 1), the last cell, commits "before", gets row 1 from OnAddRow and moves to (1,
    // 0).
    EXPECT_TRUE(PressKey(m_edit, VK_TAB).empty());
    EXPECT_EQ(2, m_list.m_nAddRowCalls);
    EXPECT_EQ(2, m_list.GetItemCount());
    EXPECT_EQ("before", U8(Text(0, 1)));
    EXPECT_EQ(std::make_pair(1, 0), EditCell(m_list));

    // A refused row: the key is used up and the edit committed.
    m_list.m_bAddRows = FALSE;
    ASSERT_TRUE(m_list.StartEdit(1, 1));
    EXPECT_TRUE(PressKey(m_edit, VK_TAB).empty());
    // The list asks for a third row, is refused, and ends the edit instead of wrapping.
    EXPECT_EQ(3, m_list.m_nAddRowCalls);
    EXPECT_FALSE(m_list.IsEditing());
}

TEST_F(ListTest, DeleteKeyRemovesSelectedRowsButNotInTheEditor)
{
    Fill(3, 1);
    m_list.SetDefaultEditor(&m_edit);
    EXPECT_EQ(Keys({{m_list.m_hWnd, (WPARAM)VK_DELETE}}), PressKey(m_list, VK_DELETE));  // off by default
    m_list.EnableDeleteKey();
    m_list.SelectItem(1, TRUE);
    // With the Delete key enabled, the selected row 1 is removed and "r2c0" moves up to index 1.
    EXPECT_TRUE(PressKey(m_list, VK_DELETE).empty());
    ASSERT_EQ(2, m_list.GetItemCount());
    EXPECT_EQ("r2c0", U8(Text(1, 0)));
    ASSERT_TRUE(m_list.StartEdit(0, 0));
    // Inside the editor, Delete is left to the editor, so no row is removed and the edit
    // continues.
    EXPECT_EQ(Keys({{m_edit.m_hWnd, (WPARAM)VK_DELETE}}), PressKey(m_edit, VK_DELETE));
    EXPECT_EQ(2, m_list.GetItemCount());
    EXPECT_TRUE(m_list.IsEditing());
}

TEST_F(ListTest, TwoListsShareOneHook)
{
    Fill(1, 1);
    m_list.SetDefaultEditor(&m_edit);
    // No hook before an edit: every message of the thread would pass through it.
    EXPECT_EQ(NULL, CMsgHook::s_hHook);
    ASSERT_TRUE(m_list.StartEdit(0, 0));
    // The first edit installs the hook.
    HHOOK h = CMsgHook::s_hHook;
    ASSERT_NE((HHOOK)NULL, h);
    {
        CListCtrlEx second;
        ASSERT_TRUE(second.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 220, 200, 240), &m_host, 2200));
        // The test expects creating the second list to raise the count to 2 while keeping the same
        // hook handle.
        EXPECT_EQ(2, CMsgHook::s_nRefCount);
        EXPECT_EQ(h, CMsgHook::s_hHook);
        second.DestroyWindow();
    }
    // Destroying the second list lowers the count but leaves the hook in place, because the first
    // list is still editing.
    EXPECT_EQ(1, CMsgHook::s_nRefCount);
    EXPECT_EQ(h, CMsgHook::s_hHook);
    // Esc still ends the edit, so the shared hook still serves the first list.
    m_edit.SendMessage(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(m_list.IsEditing());
}

}  // namespace

namespace {

// A dialog (the output-size template) holding a report list whose editor is an edit field; the
// steps run one after the other from its own modal loop, each posted behind the input of the last.
class CEditDialog : public CDialog {
public:
    // IDD_SIZE_DIALOG is used as the template, and the list and editor are added in OnInitDialog.
    CEditDialog() : CDialog(IDD_SIZE_DIALOG) {}
    // Run in order, one for each WM_APP message.
    std::vector<std::function<void(CEditDialog&)>> m_steps;
    // The number of steps started, which the test checks after the dialog closes.
    size_t m_nDone = 0;
    CTestList m_list;
    CEdit m_edit;
    // Posts a key-down, a character and a key-up. In the key-up's lParam, bits 30 and 31 mark a
    // key that was down and is being released, with a repeat count of 1.
    void PostKey(WPARAM vk, WCHAR ch)
    {
        ::PostMessageW(m_edit, WM_KEYDOWN, vk, 1);
        ::PostMessageW(m_edit, WM_CHAR, ch, 1);
        ::PostMessageW(m_edit, WM_KEYUP, vk, 0xC0000001);
    }
protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, CRect(0, 0, 250, 60), this, 2000);
        m_edit.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 10, 10), this, 2001);
        for (int c = 0; c < 2; c++) m_list.InsertColumn(c, c ? L"b" : L"a", LVCFMT_LEFT, 100);
        for (int r = 0; r < 2; r++) {
            CString s;
            s.Format(L"r%dc0", r);
            m_list.InsertItem(r, s);
            s.Format(L"r%dc1", r);
            m_list.SetItemText(r, 1, s);
        }
        m_list.SetDefaultEditor(&m_edit);
        // Posted rather than run here, so the first step runs from the modal loop after the dialog
        // is up.
        PostMessage(WM_APP);
        return TRUE;
    }
    LRESULT OnStep(WPARAM, LPARAM)
    {
        if (m_nDone < m_steps.size()) {
            m_steps[m_nDone++](*this);
            // The next step is posted behind the input this step posted, so that input is handled
            // first.
            PostMessage(WM_APP);
        } else {
            // IDRETRY tells a normal end of the steps apart from the dialog closing as OK or
            // Cancel.
            EndDialog(IDRETRY);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEditDialog, CDialog)
    ON_MESSAGE(WM_APP, OnStep)
END_MESSAGE_MAP()

// Real keys and clicks arrive posted, through the dialog's loop: Esc cancels and Enter commits the
// edit without reaching the dialog as Cancel or OK, and a click elsewhere commits.
TEST(ListEditInADialog, PostedKeysAndClicksEndTheEditOnly)
{
    CEditDialog dlg;
    CString t00, t01, t10;
    // Starts at TRUE so a step that never runs shows up as a failed check.
    BOOL editing[3] = {TRUE, TRUE, TRUE};
    dlg.m_steps = {
        [](CEditDialog& d) {
            // A failed fatal assertion returns only from this lambda, and the dialog carries on
            // with the next step.
            ASSERT_TRUE(d.m_list.StartEdit(0, 0));
            d.m_edit.SetWindowText(L"dropped");
            // Esc should cancel, so the cell keeps "r0c0".
            d.PostKey(VK_ESCAPE, 27);
        },
        [&](CEditDialog& d) {
            editing[0] = d.m_list.IsEditing();
            t00 = d.m_list.GetItemText(0, 0);
            ASSERT_TRUE(d.m_list.StartEdit(0, 1));
            d.m_edit.SetWindowText(L"entered");
            // Enter should commit "entered" into (0, 1).
            d.PostKey(VK_RETURN, 13);
        },
        [&](CEditDialog& d) {
            editing[1] = d.m_list.IsEditing();
            t01 = d.m_list.GetItemText(0, 1);
            ASSERT_TRUE(d.m_list.StartEdit(1, 0));
            d.m_edit.SetWindowText(L"clicked");
            // the source-size label takes no focus: only the click itself can end the edit
            HWND label = ::GetDlgItem(d.m_hWnd, IDC_SIZE_SOURCE);
            ::PostMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
            ::PostMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        },
        [&](CEditDialog& d) {
            editing[2] = d.m_list.IsEditing();
            t10 = d.m_list.GetItemText(1, 0);
        },
    };
    EXPECT_EQ(IDRETRY, dlg.DoModal());  // neither IDCANCEL nor IDOK ended it
    // Three steps posted input and the fourth read the results; all four ran before the dialog
    // ended.
    EXPECT_EQ(4u, dlg.m_nDone);
    EXPECT_FALSE(editing[0]);
    // Esc cancelled the edit, so the cell kept its text.
    EXPECT_EQ("r0c0", U8(t00));
    EXPECT_FALSE(editing[1]);
    EXPECT_EQ("entered", U8(t01));
    EXPECT_FALSE(editing[2]);
    EXPECT_EQ("clicked", U8(t10));
}

}  // namespace
