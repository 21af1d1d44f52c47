// Collections: CArray, CList, CMap templates and the pointer/string collections built on them.
#pragma once
#include <string.h>
#include <stdlib.h>
#include <new>
#include <utility>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    // m_nGrowBy -1 makes SetSize grow by a fraction of the current size; no storage exists until
    // the first growth.
    CArray() : m_pData(NULL), m_nSize(0), m_nMaxSize(0), m_nGrowBy(-1) {}
    // SetSize(0) runs each element's destructor before the raw block is freed, because the block
    // comes from malloc and not from new[].
    ~CArray() override { SetSize(0); free(m_pData); }

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    INT_PTR GetUpperBound() const { return m_nSize - 1; }
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
    // Does nothing: capacity reserved by earlier growth is kept.
    void FreeExtra() {}
    void RemoveAll() { SetSize(0); }

    // Every accessor checks the index and calls AfxThrowInvalidArgException for anything outside
    // 0..size-1; operator[] goes through these accessors too.
    const TYPE& GetAt(INT_PTR i) const { CheckIndex(i); return m_pData[i]; }
    TYPE& GetAt(INT_PTR i) { CheckIndex(i); return m_pData[i]; }
    void SetAt(INT_PTR i, ARG_TYPE e) { CheckIndex(i); m_pData[i] = e; }
    const TYPE& ElementAt(INT_PTR i) const { CheckIndex(i); return m_pData[i]; }
    TYPE& ElementAt(INT_PTR i) { CheckIndex(i); return m_pData[i]; }
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }
    // Grows to i + 1 when needed, default-constructing any new slots between the old end and i.
    void SetAtGrow(INT_PTR i, ARG_TYPE e) { if (i >= m_nSize) SetSize(i + 1); m_pData[i] = e; }
    // The argument is copied before SetSize, which may move the storage, so adding an element of
    // this same array still reads a live value; the copy is then moved into the new last slot and
    // that slot's index is returned.
    INT_PTR Add(ARG_TYPE e) { TYPE copy(e); INT_PTR i = m_nSize; SetSize(i + 1); m_pData[i] = std::move(copy); return i; }
    INT_PTR Append(const CArray& src);
    void Copy(const CArray& src);
    const TYPE& operator[](INT_PTR i) const { return GetAt(i); }
    TYPE& operator[](INT_PTR i) { return ElementAt(i); }

    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray);

protected:
    void CheckIndex(INT_PTR i) const { if (i < 0 || i >= m_nSize) AfxThrowInvalidArgException(); }
    TYPE* m_pData;
    INT_PTR m_nSize;
    INT_PTR m_nMaxSize;
    INT_PTR m_nGrowBy;
};

void AfxThrowInvalidArgException();

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy)
{
    if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
    if (nNewSize < 0) AfxThrowInvalidArgException();
    // Memory is only reallocated past capacity; shrinking never gives any back.
    if (nNewSize > m_nMaxSize) {
        INT_PTR grow = m_nGrowBy;
        // Without a fixed step the step is one eighth of the current size, kept within 4..1024:
        // size 100 grows capacity by 12, size 0 by 4, size 20000 by 1024. A request larger than
        // that is taken as it is.
        if (grow <= 0) {
            grow = m_nSize / 8;
            grow = grow < 4 ? 4 : (grow > 1024 ? 1024 : grow);
        }
        INT_PTR newMax = m_nMaxSize + grow;
        if (newMax < nNewSize) newMax = nNewSize;
        TYPE* p = (TYPE*)malloc(sizeof(TYPE) * newMax);
        if (!p) AfxThrowMemoryException();
        // Elements are relocated by move-constructing them into the new raw block and destroying
        // the old ones, so TYPE needs a move constructor, and a default constructor for new slots.
        for (INT_PTR i = 0; i < m_nSize; i++) {
            new (&p[i]) TYPE(std::move(m_pData[i]));
            m_pData[i].~TYPE();
        }
        free(m_pData);
        m_pData = p;
        m_nMaxSize = newMax;
    }
    // New slots are default-constructed in place and slots past the new size are destroyed, so
    // constructed objects always occupy exactly 0..size-1.
    for (INT_PTR i = m_nSize; i < nNewSize; i++) new (&m_pData[i]) TYPE();
    for (INT_PTR i = nNewSize; i < m_nSize; i++) m_pData[i].~TYPE();
    m_nSize = nNewSize;
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& src)
{
    INT_PTR old = m_nSize;
    // Appending the array to itself goes through a temporary copy, since SetSize may move the
    // storage the source reads from. Returns the index of the first appended element.
    if (&src == this) { CArray copy; copy.Copy(src); return Append(copy); }
    SetSize(m_nSize + src.m_nSize);
    for (INT_PTR i = 0; i < src.m_nSize; i++) m_pData[old + i] = src.m_pData[i];
    return old;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src)
{
    if (&src == this) return;
    SetSize(src.m_nSize);
    for (INT_PTR i = 0; i < src.m_nSize; i++) m_pData[i] = src.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount)
{
    if (nIndex < 0 || nCount <= 0) AfxThrowInvalidArgException();
    // The value is copied first for the same reason as in Add: growing or shifting could move or
    // overwrite what newElement refers to.
    TYPE copy(newElement);
    INT_PTR old = m_nSize;
    // Inserting at or past the end leaves a gap of default-constructed elements: with size 2,
    // InsertAt(5, x) gives size 6, slots 2..4 default and slot 5 holding x.
    if (nIndex >= old) {
        SetSize(nIndex + nCount);
    } else {
        SetSize(old + nCount);
        // Shifts from the end backwards, so no element is overwritten before it has moved nCount
        // places up.
        for (INT_PTR i = old - 1; i >= nIndex; i--) m_pData[i + nCount] = std::move(m_pData[i]);
    }
    for (INT_PTR i = 0; i < nCount; i++) m_pData[nIndex + i] = copy;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nStart, const CArray* pNew)
{
    // The source is copied first, so an array can be inserted into itself; the gap is opened with
    // copies of its first element, then each slot is overwritten with the matching element.
    if (!pNew || pNew->GetSize() == 0) return;
    CArray copy;
    copy.Copy(*pNew);
    InsertAt(nStart, copy.GetAt(0), copy.GetSize());
    for (INT_PTR i = 0; i < copy.GetSize(); i++) SetAt(nStart + i, copy.GetAt(i));
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount)
{
    // The range must lie wholly inside the array; later elements move down by nCount and SetSize
    // destroys the surplus tail slots.
    if (nIndex < 0 || nCount < 0 || nIndex + nCount > m_nSize) AfxThrowInvalidArgException();
    for (INT_PTR i = nIndex; i + nCount < m_nSize; i++) m_pData[i] = std::move(m_pData[i + nCount]);
    SetSize(m_nSize - nCount);
}

// Doubly linked list; POSITION is a node pointer.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
protected:
    struct CNode { CNode* pNext; CNode* pPrev; TYPE data; };
public:
    CList() : m_pHead(NULL), m_pTail(NULL), m_nCount(0) {}
    // Nodes are allocated one by one: the block size is accepted and not needed.
    explicit CList(INT_PTR nBlockSize) : CList() { (void)nBlockSize; }
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    TYPE& GetHead() { return m_pHead->data; }
    const TYPE& GetHead() const { return m_pHead->data; }
    TYPE& GetTail() { return m_pTail->data; }
    const TYPE& GetTail() const { return m_pTail->data; }

    // The list must not be empty: the node's value is read before the node is unlinked and freed.
    TYPE RemoveHead() { CNode* n = m_pHead; TYPE v = n->data; Unlink(n); return v; }
    TYPE RemoveTail() { CNode* n = m_pTail; TYPE v = n->data; Unlink(n); return v; }
    // On an empty list both pass a NULL position, which InsertBefore and InsertAfter turn into a
    // single node that is both head and tail.
    POSITION AddHead(ARG_TYPE e) { return InsertBefore((POSITION)m_pHead, e); }
    POSITION AddTail(ARG_TYPE e) { return InsertAfter((POSITION)m_pTail, e); }
    // Walks the other list's nodes and appends a copy of each value in order.
    void AddTail(CList* pNewList) { for (CNode* n = pNewList->m_pHead; n; n = n->pNext) AddTail(n->data); }
    void RemoveAll() { while (m_pHead) Unlink(m_pHead); }

    POSITION GetHeadPosition() const { return (POSITION)m_pHead; }
    POSITION GetTailPosition() const { return (POSITION)m_pTail; }
    // Returns the element at pos and advances pos to the following node, NULL after the tail;
    // GetPrev does the same towards the head.
    TYPE& GetNext(POSITION& pos) { CNode* n = (CNode*)pos; pos = (POSITION)n->pNext; return n->data; }
    const TYPE& GetNext(POSITION& pos) const { CNode* n = (CNode*)pos; pos = (POSITION)n->pNext; return n->data; }
    TYPE& GetPrev(POSITION& pos) { CNode* n = (CNode*)pos; pos = (POSITION)n->pPrev; return n->data; }
    const TYPE& GetPrev(POSITION& pos) const { CNode* n = (CNode*)pos; pos = (POSITION)n->pPrev; return n->data; }
    TYPE& GetAt(POSITION pos) { return ((CNode*)pos)->data; }
    const TYPE& GetAt(POSITION pos) const { return ((CNode*)pos)->data; }
    void SetAt(POSITION pos, ARG_TYPE e) { ((CNode*)pos)->data = e; }
    void RemoveAt(POSITION pos) { Unlink((CNode*)pos); }

    POSITION InsertBefore(POSITION pos, ARG_TYPE e)
    {
        // A NULL position means the head, so the new node becomes the first in the list.
        CNode* at = pos ? (CNode*)pos : m_pHead;
        CNode* n = new CNode{at, at ? at->pPrev : NULL, e};
        if (!at) { m_pHead = m_pTail = n; m_nCount++; return (POSITION)n; }
        if (at->pPrev) at->pPrev->pNext = n; else m_pHead = n;
        at->pPrev = n;
        m_nCount++;
        return (POSITION)n;
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE e)
    {
        CNode* at = (CNode*)pos;
        // A NULL position inserts at the head, not at the tail.
        if (!at) return InsertBefore((POSITION)m_pHead, e);
        CNode* n = new CNode{at->pNext, at, e};
        if (at->pNext) at->pNext->pPrev = n; else m_pTail = n;
        at->pNext = n;
        m_nCount++;
        return (POSITION)n;
    }
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = NULL) const
    {
        // The search starts at the node after startAfter, or at the head, and compares values with
        // operator==.
        CNode* n = startAfter ? ((CNode*)startAfter)->pNext : m_pHead;
        for (; n; n = n->pNext)
            if (n->data == searchValue) return (POSITION)n;
        return NULL;
    }
    POSITION FindIndex(INT_PTR nIndex) const
    {
        // An out-of-range index gives NULL; otherwise it follows nIndex links from the head, so
        // the cost grows with the index.
        if (nIndex < 0 || nIndex >= m_nCount) return NULL;
        CNode* n = m_pHead;
        while (nIndex--) n = n->pNext;
        return (POSITION)n;
    }

protected:
    void Unlink(CNode* n)
    {
        // Relinks the neighbours, or moves the head or tail when the node sits at an end, before
        // freeing it.
        if (n->pPrev) n->pPrev->pNext = n->pNext; else m_pHead = n->pNext;
        if (n->pNext) n->pNext->pPrev = n->pPrev; else m_pTail = n->pPrev;
        delete n;
        m_nCount--;
    }
    CNode* m_pHead;
    CNode* m_pTail;
    INT_PTR m_nCount;
};

// Pointer-like keys: the value is folded with itself shifted right by 4, so 0x100 hashes to 0x10 ^
// 0x100 = 0x110.
template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key) { return (UINT)(((UINT_PTR)key) >> 4) ^ (UINT)(UINT_PTR)key; }
template <>
inline UINT HashKey<LPCWSTR>(LPCWSTR key)
{
    // String keys: h becomes h * 33 plus each character in turn, starting from 0; a NULL string
    // hashes to 0.
    UINT h = 0;
    while (key && *key) h = (h << 5) + h + *key++;
    return h;
}
template <>
inline UINT HashKey<const CString&>(const CString& key) { return HashKey<LPCWSTR>((LPCWSTR)key); }

// Hash map. GetNextAssoc moves on before it returns, so the entry it returned may be removed.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
protected:
    struct CAssoc { CAssoc* pNext; UINT nHash; KEY key; VALUE value; };
public:
    // The block size is accepted and not used; the bucket table, 17 entries unless set otherwise,
    // is allocated at the first insertion, not here.
    explicit CMap(INT_PTR nBlockSize = 10) : m_pHash(NULL), m_nHashSize(17), m_nCount(0) { (void)nBlockSize; }
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        CAssoc* a = Find(key);
        if (!a) return FALSE;
        rValue = a->value;
        return TRUE;
    }
    VALUE& operator[](ARG_KEY key)
    {
        CAssoc* a = Find(key);
        if (a) return a->value;
        if (!m_pHash) InitHashTable(m_nHashSize);
        UINT h = HashKey<ARG_KEY>(key);
        // A missing key is added at the head of its bucket with a default-constructed value, and a
        // reference to that value is returned.
        a = new CAssoc{m_pHash[h % m_nHashSize], h, key, VALUE()};
        m_pHash[h % m_nHashSize] = a;
        m_nCount++;
        return a->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key)
    {
        if (!m_pHash) return FALSE;
        UINT h = HashKey<ARG_KEY>(key);
        // Walks the chain through pointers to the links themselves, so removing the first entry of
        // a bucket needs no special case.
        for (CAssoc** pp = &m_pHash[h % m_nHashSize]; *pp; pp = &(*pp)->pNext) {
            if ((*pp)->key == key) {
                CAssoc* dead = *pp;
                *pp = dead->pNext;
                delete dead;
                m_nCount--;
                return TRUE;
            }
        }
        return FALSE;
    }
    // Frees every entry and the bucket table; the next insertion builds a new table with the size
    // last set.
    void RemoveAll()
    {
        if (m_pHash) {
            for (UINT i = 0; i < m_nHashSize; i++)
                for (CAssoc* a = m_pHash[i]; a;) { CAssoc* n = a->pNext; delete a; a = n; }
            delete[] m_pHash;
        }
        m_pHash = NULL;
        m_nCount = 0;
    }
    POSITION GetStartPosition() const { return m_nCount == 0 ? NULL : (POSITION)FirstFrom(0); }
    void GetNextAssoc(POSITION& rNext, KEY& rKey, VALUE& rValue) const
    {
        CAssoc* a = (CAssoc*)rNext;
        rKey = a->key;
        rValue = a->value;
        CAssoc* next = a->pNext;
        // At the end of a bucket's chain the walk continues in the next non-empty bucket, found
        // from the entry's stored hash; after the last entry it yields NULL.
        if (!next) next = FirstFrom(a->nHash % m_nHashSize + 1);
        rNext = (POSITION)next;
    }
    void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE)
    {
        (void)bAllocNow;
        // Has no effect once a table exists, so a size only takes hold before the first insertion;
        // 0 falls back to 17.
        if (m_pHash) return;
        m_nHashSize = nHashSize ? nHashSize : 17;
        m_pHash = new CAssoc*[m_nHashSize];
        memset(m_pHash, 0, sizeof(CAssoc*) * m_nHashSize);
    }
    UINT GetHashTableSize() const { return m_nHashSize; }

protected:
    CAssoc* Find(ARG_KEY key) const
    {
        if (!m_pHash) return NULL;
        UINT h = HashKey<ARG_KEY>(key);
        for (CAssoc* a = m_pHash[h % m_nHashSize]; a; a = a->pNext)
            if (a->key == key) return a;
        return NULL;
    }
    CAssoc* FirstFrom(UINT bucket) const
    {
        if (!m_pHash) return NULL;
        for (UINT i = bucket; i < m_nHashSize; i++)
            if (m_pHash[i]) return m_pHash[i];
        return NULL;
    }
    CAssoc** m_pHash;
    UINT m_nHashSize;
    INT_PTR m_nCount;
};

// The typed collections are plain instantiations; the string ones take LPCWSTR arguments and store
// CString values.
class CPtrArray : public CArray<void*, void*> {};
class CObArray : public CArray<CObject*, CObject*> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CWordArray : public CArray<WORD, WORD> {};
class CByteArray : public CArray<BYTE, BYTE> {};
class CStringArray : public CArray<CString, LPCWSTR> {};
class CPtrList : public CList<void*, void*> {
public:
    CPtrList() {}
    explicit CPtrList(INT_PTR nBlockSize) : CList<void*, void*>(nBlockSize) {}
};
class CObList : public CList<CObject*, CObject*> {};
class CStringList : public CList<CString, LPCWSTR> {};
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {};
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {};
class CMapStringToPtr : public CMap<CString, LPCWSTR, void*, void*> {};
class CMapStringToString : public CMap<CString, LPCWSTR, CString, LPCWSTR> {};
