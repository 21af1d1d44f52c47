/*
 * Checks the MFC pieces the list code relies on. A critical section may be re-entered by the same
 * thread and is released once the locks go, as a second thread's try-lock shows. A manual-reset
 * event opens a zero-wait lock only while it is set. A plain CListCtrl in report view is also
 * checked: long and non-ASCII text, item data, selected rows in order, and sub-item rectangles.
 */
#include "list_test_util.h"
#include <afxcmn.h>
#include <afxmt.h>

namespace {

struct TryArg {
    CCriticalSection* cs;
    BOOL got;
};

DWORD WINAPI TryLock(LPVOID p)
{
    TryArg* a = (TryArg*)p;
    // TryEnterCriticalSection does not block; on success the section is left again so the exiting
    // thread does not keep it owned.
    a->got = ::TryEnterCriticalSection(&a->cs->m_sect);
    if (a->got) ::LeaveCriticalSection(&a->cs->m_sect);
    return 0;
}

TEST(SyncObjects, CriticalSectionIsRecursiveAndTheLockReleasesIt)
{
    CCriticalSection cs;
    {
        CSingleLock outer(&cs, TRUE);
        EXPECT_TRUE(outer.IsLocked());
        CSingleLock inner(&cs, TRUE);  // the same thread may lock again
        EXPECT_TRUE(inner.IsLocked());
        EXPECT_TRUE(inner.Unlock());
        EXPECT_FALSE(inner.IsLocked());
    }
    // Released: another thread can take it.
    TryArg arg = {&cs, FALSE};
    HANDLE h = ::CreateThread(NULL, 0, TryLock, &arg, 0, NULL);
    ASSERT_TRUE(h);
    ::WaitForSingleObject(h, INFINITE);
    ::CloseHandle(h);
    EXPECT_TRUE(arg.got);
}

TEST(SyncObjects, EventSignalsALock)
{
    // The arguments mean not initially set and manual reset, so the event stays set until
    // ResetEvent.
    CEvent ev(FALSE, TRUE);
    CSingleLock lock(&ev);
    EXPECT_FALSE(lock.Lock(0));
    ev.SetEvent();
    EXPECT_TRUE(lock.Lock(0));
    ev.ResetEvent();
    CSingleLock again(&ev);
    EXPECT_FALSE(again.Lock(0));
}

class ListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &m_host, 1));
        m_list.InsertColumn(0, L"a", LVCFMT_LEFT, 100);
        m_list.InsertColumn(1, L"b", LVCFMT_LEFT, 100);
    }
    void TearDown() override
    {
        m_list.DestroyWindow();
        PumpAndIdle();
    }
    ListCtrlTest() : m_host(Host(0)) {}
    CTestHost& m_host;
    CListCtrl m_list;
};

TEST_F(ListCtrlTest, TextsOfAnyLengthAndData)
{
    // 1500 characters plus one non-ASCII character must round-trip unchanged through U8.
    CString longText(L'x', 1500);
    longText += L"末";
    ASSERT_EQ(0, m_list.InsertItem(0, L"first"));
    EXPECT_TRUE(m_list.SetItemText(0, 1, longText));
    EXPECT_EQ(U8(longText), U8(m_list.GetItemText(0, 1)));
    EXPECT_EQ("first", U8(m_list.GetItemText(0, 0)));
    // Row 5 does not exist, and its text reads empty.
    EXPECT_EQ("", U8(m_list.GetItemText(5, 0)));
    EXPECT_TRUE(m_list.SetItemData(0, 0xABCD));
    EXPECT_EQ(0xABCDu, m_list.GetItemData(0));
    EXPECT_EQ(2, m_list.GetHeaderCtrl()->GetItemCount());
}

TEST_F(ListCtrlTest, SelectedRowsInOrder)
{
    for (int i = 0; i < 5; i++) m_list.InsertItem(i, L"row");
    m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    m_list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<int> rows;
    POSITION pos = m_list.GetFirstSelectedItemPosition();
    while (pos) rows.push_back(m_list.GetNextSelectedItem(pos));
    EXPECT_EQ(std::vector<int>({1, 3}), rows);
    EXPECT_EQ(2u, m_list.GetSelectedCount());
}

TEST_F(ListCtrlTest, SubItemRectanglesFollowTheColumns)
{
    m_list.InsertItem(0, L"row");
    CRect r0, r1;
    ASSERT_TRUE(m_list.GetSubItemRect(0, 0, LVIR_LABEL, r0));
    ASSERT_TRUE(m_list.GetSubItemRect(0, 1, LVIR_LABEL, r1));
    // Column 0 is 100 pixels wide, so column 1's label spans 100 to 200 on the same row top.
    EXPECT_EQ(100, r1.left);
    EXPECT_EQ(200, r1.right);
    EXPECT_EQ(r0.top, r1.top);
}

}  // namespace
