/*
 * Exercises CArray, CPtrList and CMap through inserts, removals, lookups and iteration, checking
 * the contents after each step against the sequences written out in the comments and asserts.
 */
#include "win_gtest.h"
#include <afxtempl.h>

namespace {

TEST(CArray, InsertRemoveAndBounds)
{
    CArray<int, int> a;
    for (int i = 0; i < 5; i++) a.Add(i);
    a.InsertAt(0, 100);
    // Two copies of 200 go in at index 3, after 100 0 1.
    a.InsertAt(3, 200, 2);
    // 100 0 1 200 200 2 3 4
    ASSERT_EQ(8, a.GetSize());
    EXPECT_EQ(100, a[0]);
    EXPECT_EQ(200, a[4]);
    EXPECT_EQ(4, a[7]);
    // Removes three elements from index 1, that is 0 1 200.
    a.RemoveAt(1, 3);
    // 100 200 2 3 4
    ASSERT_EQ(5, a.GetSize());
    EXPECT_EQ(200, a[1]);
    EXPECT_EQ(2, a[2]);
    bool threw = false;
    // GetAt one past the end (size 5) is expected to throw a heap CException pointer, which the
    // handler must Delete.
    try { a.GetAt(5); } catch (CException* e) { threw = true; e->Delete(); }
    EXPECT_TRUE(threw);
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
}

TEST(CArray, HoldsStrings)
{
    CArray<CString, LPCWSTR> a;
    for (int i = 0; i < 100; i++) {
        CString s;
        s.Format(L"item%d", i);
        a.Add(s);
    }
    // Dropping the first 50 leaves item50 to item99, with item50 at index 0.
    a.RemoveAt(0, 50);
    EXPECT_EQ("item50", U8(a[0]));
    a.InsertAt(1, L"x");
    EXPECT_EQ("x", U8(a[1]));
    EXPECT_EQ("item51", U8(a[2]));
}

TEST(CPtrList, OrderAndRemoval)
{
    CPtrList l;
    int v[4] = {0, 1, 2, 3};
    l.AddTail(&v[1]);
    l.AddTail(&v[2]);
    l.AddHead(&v[0]);
    POSITION p2 = l.Find(&v[2]);
    l.InsertAfter(p2, &v[3]);
    ASSERT_EQ(4, l.GetCount());
    int expect = 0;
    // GetNext returns the element at pos and moves pos on, to NULL after the tail; the list holds
    // v[0] to v[3] in order, so the values count up from 0.
    for (POSITION pos = l.GetHeadPosition(); pos;) EXPECT_EQ(expect++, *(int*)l.GetNext(pos));
    // Index 1 is v[1]; removing it leaves v[0] v[2] v[3].
    l.RemoveAt(l.FindIndex(1));
    EXPECT_EQ(&v[0], l.RemoveHead());
    EXPECT_EQ(&v[3], l.RemoveTail());
    EXPECT_EQ(&v[2], l.GetHead());
    EXPECT_EQ(1, l.GetCount());
    l.RemoveAll();
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_EQ(NULL, l.GetHeadPosition());
}

TEST(CMap, IterationSurvivesRemovingTheCurrentEntry)
{
    CMap<int, int, int, int> m;
    for (int i = 0; i < 100; i++) m[i] = i * 2;
    EXPECT_EQ(100, m.GetCount());
    int seen = 0;
    POSITION pos = m.GetStartPosition();
    while (pos) {
        int k, v;
        m.GetNextAssoc(pos, k, v);
        EXPECT_EQ(k * 2, v);
        // Removes the entry GetNextAssoc just returned, as pos already points past it; all 100 are
        // still seen and the 50 even keys go.
        if (k % 2 == 0) m.RemoveKey(k);
        seen++;
    }
    EXPECT_EQ(100, seen);
    EXPECT_EQ(50, m.GetCount());
    int v = 0;
    EXPECT_FALSE(m.Lookup(4, v));
    EXPECT_TRUE(m.Lookup(5, v));
    EXPECT_EQ(10, v);
}

TEST(CMap, StringKeys)
{
    CMapStringToPtr m;
    int a = 1;
    // A non-ASCII key is found again by comparing the wide strings.
    m.SetAt(L"键", &a);
    void* p = NULL;
    EXPECT_TRUE(m.Lookup(L"键", p));
    EXPECT_EQ(&a, p);
    EXPECT_FALSE(m.Lookup(L"other", p));
}

}  // namespace
