/*
 * Wrappers over list-view messages that pack their arguments into a zeroed LVITEMW, LVCOLUMNW or
 * LVHITTESTINFO. They pass that structure to the pointer-taking overload or to SendMessage.
 * Zeroing means any field not named in the mask or set here reaches the control as zero.
 * GetItemText grows its buffer until the text fits. GetNextSelectedItem stores item index plus one
 * in a POSITION, so NULL means no more items.
 */
#include "afximpl.h"
#include "afxcmn.h"

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCWSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam)
{
    LVITEMW item;
    ZeroMemory(&item, sizeof(item));
    item.mask = nMask;
    item.iItem = nItem;
    // The control only reads the text here, although LVITEMW declares it non-const.
    item.pszText = (LPWSTR)lpszItem;
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCWSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    LVITEMW item;
    ZeroMemory(&item, sizeof(item));
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = (LPWSTR)lpszItem;
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return SetItem(&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // LVM_GETITEMTEXT gives no length: grow the buffer until the text fits.
    for (int n = 256;; n *= 2) {
        WCHAR* buf = new WCHAR[n];
        buf[0] = 0;
        int got = GetItemText(nItem, nSubItem, buf, n);
        // A result shorter than n-1 proves the text fit. Growth stops at 1<<20 characters, where
        // the text may come back truncated. For example, 255 characters in a 256 buffer triggers a
        // retry with 512.
        if (got < n - 1 || n >= (1 << 20)) {
            // The length is clamped to the range 0 to n-1, so a negative or oversized result still
            // gives a valid string.
            CString s(buf, got < 0 ? 0 : (got < n ? got : n - 1));
            delete[] buf;
            return s;
        }
        delete[] buf;
    }
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPWSTR lpszText, int nLen) const
{
    LVITEMW item;
    ZeroMemory(&item, sizeof(item));
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    // The item index goes in wParam, and the result is the number of characters copied.
    return (int)SendMessage(LVM_GETITEMTEXTW, nItem, (LPARAM)&item);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCWSTR lpszText)
{
    LVITEMW item;
    ZeroMemory(&item, sizeof(item));
    item.iSubItem = nSubItem;
    item.pszText = (LPWSTR)lpszText;
    return (BOOL)SendMessage(LVM_SETITEMTEXTW, nItem, (LPARAM)&item);
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEMW item;
    ZeroMemory(&item, sizeof(item));
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // A failed lookup returns 0, the same as an item whose data is 0.
    if (!GetItem(&item)) return 0;
    return (DWORD_PTR)item.lParam;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    // Only LVIF_PARAM is in the mask, so the text, image and state arguments are ignored.
    return SetItem(nItem, 0, LVIF_PARAM, NULL, 0, 0, 0, (LPARAM)dwData);
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEMW item;
    ZeroMemory(&item, sizeof(item));
    item.state = nState;
    item.stateMask = nMask;
    // The control applies only the state bits selected by stateMask.
    return (BOOL)SendMessage(LVM_SETITEMSTATE, nItem, (LPARAM)&item);
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    // pos must not be NULL. For example, pos 3 returns item 2. If the next selected item after 2
    // is 5, pos becomes 6. If there is none, GetNextItem returns -1 and pos becomes 0, which is
    // NULL.
    int n = (int)(INT_PTR)pos - 1;
    pos = (POSITION)(INT_PTR)(1 + GetNextItem(n, LVNI_SELECTED));
    return n;
}

int CListCtrl::InsertColumn(int nCol, LPCWSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMNW col;
    ZeroMemory(&col, sizeof(col));
    col.mask = LVCF_TEXT | LVCF_FMT;
    col.pszText = (LPWSTR)lpszColumnHeading;
    col.fmt = nFormat;
    // -1 means the width field is left out of the mask.
    if (nWidth != -1) {
        col.mask |= LVCF_WIDTH;
        col.cx = nWidth;
    }
    if (nSubItem != -1) {
        col.mask |= LVCF_SUBITEM;
        col.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &col);
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    // LVM_GETITEMRECT reads which part of the item to measure (the LVIR_ code) from left on input.
    lpRect->left = (LONG)nCode;
    return (BOOL)SendMessage(LVM_GETITEMRECT, nItem, (LPARAM)lpRect);
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const
{
    // LVM_GETSUBITEMRECT takes the subitem index from top and the area from left on input.
    ref.top = iSubItem;
    ref.left = nArea;
    return (BOOL)SendMessage(LVM_GETSUBITEMRECT, iItem, (LPARAM)(RECT*)&ref);
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO info;
    ZeroMemory(&info, sizeof(info));
    info.pt = pt;
    int n = HitTest(&info);
    // The flags output is optional.
    if (pFlags) *pFlags = info.flags;
    return n;
}
