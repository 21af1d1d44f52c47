// Wrappers of the standard controls: buttons, statics, edits, list and combo boxes, menus.
#pragma once
#include "afxwin.h"

// Each wrapper below creates its control by passing a system window class name to CWnd::Create,
// and otherwise just sends the matching control message and casts the result to the member's
// return type.
class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCWSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CWnd::Create(L"BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
    }
    UINT GetState() const { return (UINT)SendMessage(BM_GETSTATE); }
    void SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, bHighlight); }
    // BM_GETCHECK yields BST_UNCHECKED (0), BST_CHECKED (1), or BST_INDETERMINATE (2) for
    // three-state boxes; SetCheck takes the same values.
    int GetCheck() const { return (int)SendMessage(BM_GETCHECK); }
    void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, nCheck); }
    // Button styles (BS_*) sit in the low 16 bits of the window style and WS_* flags in the high
    // bits, so the mask keeps only the button part: a style of 0x50010001 gives 0x0001, which is
    // BS_DEFPUSHBUTTON.
    UINT GetButtonStyle() const { return (UINT)GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
    // The IMAGE_* value in wParam picks which kind of image is set or read; each setter returns
    // the image of that kind set before, or NULL.
    HICON SetIcon(HICON hIcon) { return (HICON)SendMessage(BM_SETIMAGE, IMAGE_ICON, (LPARAM)hIcon); }
    HICON GetIcon() const { return (HICON)SendMessage(BM_GETIMAGE, IMAGE_ICON); }
    HBITMAP SetBitmap(HBITMAP hBitmap) { return (HBITMAP)SendMessage(BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap); }
    HBITMAP GetBitmap() const { return (HBITMAP)SendMessage(BM_GETIMAGE, IMAGE_BITMAP); }
    HCURSOR SetCursor(HCURSOR hCursor) { return (HCURSOR)SendMessage(BM_SETIMAGE, IMAGE_CURSOR, (LPARAM)hCursor); }
    // Owner-drawn buttons draw themselves when their parent reflects WM_DRAWITEM.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) { (void)lpDrawItemStruct; }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    // The default nID 0xFFFF is the identifier given to statics that code never looks up by ID, so
    // several statics may share it.
    BOOL Create(LPCWSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF)
    {
        return CWnd::Create(L"STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
    }
    // STM_SETICON takes the icon in wParam, while STM_SETIMAGE takes the image type in wParam and
    // the image in lParam; both return the previous image.
    HICON SetIcon(HICON hIcon) { return (HICON)SendMessage(STM_SETICON, (WPARAM)hIcon); }
    HICON GetIcon() const { return (HICON)SendMessage(STM_GETICON); }
    HBITMAP SetBitmap(HBITMAP hBitmap) { return (HBITMAP)SendMessage(STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap); }
    HBITMAP GetBitmap() const { return (HBITMAP)SendMessage(STM_GETIMAGE, IMAGE_BITMAP); }
    // Owner-drawn statics get the same drawing hook as owner-drawn buttons.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) { (void)lpDrawItemStruct; }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CWnd::Create(L"EDIT", NULL, dwStyle, rect, pParentWnd, nID);
    }
    // EM_SETSEL takes start and end character positions: (0, -1) selects all text, and a start of
    // -1 removes the selection. Unless bNoScroll is set, EM_SCROLLCARET then scrolls the caret
    // into view. It must come second because it scrolls to where the new selection put the caret.
    void SetSel(int nStart, int nEnd, BOOL bNoScroll = FALSE)
    {
        SendMessage(EM_SETSEL, nStart, nEnd);
        if (!bNoScroll) SendMessage(EM_SCROLLCARET);
    }
    // EM_GETSEL writes, through the two pointers, the start of the selection and the position just
    // after its end, so a caret at 5 with no selection gives 5 and 5.
    void GetSel(int& nStart, int& nEnd) const { SendMessage(EM_GETSEL, (WPARAM)&nStart, (LPARAM)&nEnd); }
    // bCanUndo goes in wParam; when it is TRUE, the replacement can be undone.
    void ReplaceSel(LPCWSTR s, BOOL bCanUndo = FALSE) { SendMessage(EM_REPLACESEL, bCanUndo, (LPARAM)s); }
    // Both setters send EM_LIMITTEXT; a limit of 0 lifts it to the control's maximum.
    void SetLimitText(UINT nMax) { SendMessage(EM_LIMITTEXT, nMax); }
    void LimitText(int nChars = 0) { SendMessage(EM_LIMITTEXT, nChars); }
    UINT GetLimitText() const { return (UINT)SendMessage(EM_GETLIMITTEXT); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, bReadOnly); }
    int GetLineCount() const { return (int)SendMessage(EM_GETLINECOUNT); }
    // MAKELONG packs the left margin into the low word and the right margin into the high word, so
    // each is cut to 16 bits; passing both EC_ flags makes the control apply both.
    void SetMargins(UINT nLeft, UINT nRight) { SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight)); }
    // The control sets the modify flag when the user changes the text; SetModify(FALSE), for
    // example after saving, clears it.
    BOOL GetModify() const { return (BOOL)SendMessage(EM_GETMODIFY); }
    void SetModify(BOOL b = TRUE) { SendMessage(EM_SETMODIFY, b); }
    // These four act on the current selection and the clipboard: WM_CLEAR deletes without copying,
    // and WM_CUT copies and then deletes.
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
};

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CWnd::Create(L"LISTBOX", NULL, dwStyle, rect, pParentWnd, nID);
    }
    // Indexes are zero-based; GetCurSel yields LB_ERR (-1) when nothing is selected, and
    // SetCurSel(-1) clears the selection.
    int GetCount() const { return (int)SendMessage(LB_GETCOUNT); }
    int GetCurSel() const { return (int)SendMessage(LB_GETCURSEL); }
    int SetCurSel(int n) { return (int)SendMessage(LB_SETCURSEL, n); }
    // In a sorted list box the string lands where sorting puts it, and the returned index says
    // where; LB_ERR or LB_ERRSPACE mean it was not added.
    int AddString(LPCWSTR s) { return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)s); }
    // InsertString never sorts; an n of -1 appends at the end.
    int InsertString(int n, LPCWSTR s) { return (int)SendMessage(LB_INSERTSTRING, n, (LPARAM)s); }
    // Returns the count of strings left, or LB_ERR for an index out of range.
    int DeleteString(UINT n) { return (int)SendMessage(LB_DELETESTRING, n); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetText(int n, CString& s) const;
    int GetTextLen(int n) const { return (int)SendMessage(LB_GETTEXTLEN, n); }
    // Item data is one pointer-sized value per item, stored by the control next to the string.
    DWORD_PTR GetItemData(int n) const { return (DWORD_PTR)SendMessage(LB_GETITEMDATA, n); }
    int SetItemData(int n, DWORD_PTR d) { return (int)SendMessage(LB_SETITEMDATA, n, (LPARAM)d); }
    // Looks for a case-insensitive prefix match starting after nStartAfter and wrapping round to
    // the top; -1 searches the whole list. SelectString runs the same search and selects the
    // match.
    int FindString(int nStartAfter, LPCWSTR s) const { return (int)SendMessage(LB_FINDSTRING, nStartAfter, (LPARAM)s); }
    int SelectString(int nStartAfter, LPCWSTR s) { return (int)SendMessage(LB_SELECTSTRING, nStartAfter, (LPARAM)s); }
};

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CWnd::Create(L"COMBOBOX", NULL, dwStyle, rect, pParentWnd, nID);
    }
    // The same index rules as CListBox apply: indexes are zero-based, and CB_ERR (-1) means no
    // selection or failure.
    int GetCount() const { return (int)SendMessage(CB_GETCOUNT); }
    int GetCurSel() const { return (int)SendMessage(CB_GETCURSEL); }
    int SetCurSel(int n) { return (int)SendMessage(CB_SETCURSEL, n); }
    int AddString(LPCWSTR s) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)s); }
    int InsertString(int n, LPCWSTR s) { return (int)SendMessage(CB_INSERTSTRING, n, (LPARAM)s); }
    int DeleteString(UINT n) { return (int)SendMessage(CB_DELETESTRING, n); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    // The raw-buffer form needs room for GetLBTextLen(n) + 1 characters, the extra one for the
    // terminating null.
    int GetLBText(int n, LPWSTR s) const { return (int)SendMessage(CB_GETLBTEXT, n, (LPARAM)s); }
    void GetLBText(int n, CString& s) const;
    int GetLBTextLen(int n) const { return (int)SendMessage(CB_GETLBTEXTLEN, n); }
    DWORD_PTR GetItemData(int n) const { return (DWORD_PTR)SendMessage(CB_GETITEMDATA, n); }
    int SetItemData(int n, DWORD_PTR d) { return (int)SendMessage(CB_SETITEMDATA, n, (LPARAM)d); }
    int FindString(int nStartAfter, LPCWSTR s) const { return (int)SendMessage(CB_FINDSTRING, nStartAfter, (LPARAM)s); }
    // Matches the whole string, case-insensitively, instead of a prefix.
    int FindStringExact(int nStartAfter, LPCWSTR s) const { return (int)SendMessage(CB_FINDSTRINGEXACT, nStartAfter, (LPARAM)s); }
    int SelectString(int nStartAfter, LPCWSTR s) { return (int)SendMessage(CB_SELECTSTRING, nStartAfter, (LPARAM)s); }
    // Caps how much the edit part of the combo box accepts; 0 lets it take the maximum.
    BOOL LimitText(int nMaxChars) { return (BOOL)SendMessage(CB_LIMITTEXT, nMaxChars); }
    // Only the drop-down styles have a list to show or hide.
    void ShowDropDown(BOOL bShow = TRUE) { SendMessage(CB_SHOWDROPDOWN, bShow); }
    BOOL GetDroppedState() const { return (BOOL)SendMessage(CB_GETDROPPEDSTATE); }
    // The start comes back in the low word and the end in the high word, the same packing
    // SetEditSel uses: (2, 5) is sent as 0x00050002.
    DWORD GetEditSel() const { return (DWORD)SendMessage(CB_GETEDITSEL); }
    BOOL SetEditSel(int nStart, int nEnd) { return (BOOL)SendMessage(CB_SETEDITSEL, 0, MAKELONG(nStart, nEnd)); }
    // An n of -1 sets the height of the selection field rather than of the list items.
    int SetItemHeight(int n, UINT cy) { return (int)SendMessage(CB_SETITEMHEIGHT, n, cy); }
    int GetItemHeight(int n) const { return (int)SendMessage(CB_GETITEMHEIGHT, n); }
    // Sets the minimum width of the drop-down list and returns the new width, or CB_ERR.
    int SetDroppedWidth(UINT w) { return (int)SendMessage(CB_SETDROPPEDWIDTH, w); }
};

// The destructor destroys whatever menu m_hMenu holds, and Detach hands the handle out and clears
// it so the destructor leaves that menu alone.
class CMenu : public CObject {
public:
    CMenu() : m_hMenu(NULL) {}
    ~CMenu() override { DestroyMenu(); }
    HMENU m_hMenu;
    operator HMENU() const { return this ? m_hMenu : NULL; }
    HMENU GetSafeHmenu() const { return this ? m_hMenu : NULL; }
    static CMenu* PASCAL FromHandle(HMENU hMenu);
    // A NULL handle is refused and leaves m_hMenu as it was; this is how the Create and Load
    // members below pass on a failed system call as FALSE.
    BOOL Attach(HMENU hMenu) { if (!hMenu) return FALSE; m_hMenu = hMenu; return TRUE; }
    HMENU Detach() { HMENU h = m_hMenu; m_hMenu = NULL; return h; }
    BOOL CreateMenu() { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    // Both overloads look up the menu resource in the module that AfxGetResourceHandle returns.
    BOOL LoadMenu(UINT nIDResource) { return Attach(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource))); }
    BOOL LoadMenu(LPCWSTR lpszResourceName) { return Attach(::LoadMenuW(AfxGetResourceHandle(), lpszResourceName)); }
    // m_hMenu is cleared even if ::DestroyMenu fails, so the destructor never tries the same
    // handle twice; with nothing attached it returns FALSE without a call.
    BOOL DestroyMenu() { if (!m_hMenu) return FALSE; BOOL ok = ::DestroyMenu(m_hMenu); m_hMenu = NULL; return ok; }
    // nPos is a zero-based position; an item that opens no submenu gives FromHandle a NULL handle.
    CMenu* GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
    // nFlags says whether nIDNewItem is a command ID or, with MF_POPUP, a submenu handle. It also
    // says whether nPosition in the members below is an ID (MF_BYCOMMAND) or a zero-based position
    // (MF_BYPOSITION).
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCWSTR lpszNewItem = NULL) { return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem); }
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCWSTR lpszNewItem = NULL) { return ::InsertMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem); }
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCWSTR lpszNewItem = NULL) { return ::ModifyMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem); }
    BOOL RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
    // DeleteMenu also destroys a submenu it removes, while RemoveMenu leaves that submenu alive
    // for reuse.
    BOOL DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
    // Both return the item's previous state, or (UINT)-1 when the item does not exist.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return (UINT)::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable) { return (UINT)::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable); }
    // Gives nIDItem a radio mark and clears the marks on the rest of the nIDFirst..nIDLast range.
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) { return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags); }
    UINT GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
    // A failure of ::GetMenuItemCount returns -1, which the cast turns into 0xFFFFFFFF.
    UINT GetMenuItemCount() const { return (UINT)::GetMenuItemCount(m_hMenu); }
    UINT GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    // pWnd's window receives the command message of the chosen item; with TPM_RETURNCMD in nFlags,
    // the item's ID is returned instead. The 0 fills the reserved argument.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = NULL)
    {
        return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
    }
};
