// Wrapper of the web-browser control that dialogs hold in their templates.
#pragma once
#include <afxwin.h>

class CGifexplorer : public CWnd {
    DECLARE_DYNCREATE(CGifexplorer)
public:
    CGifexplorer();
    ~CGifexplorer() override;

    static CLSID GetClsid();
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = NULL) override;

    // The loaded page's document (a reference the caller releases), NULL when there is none.
    LPDISPATCH GetDocument();
    // Loads the address into the control; the four variants may be NULL.
    void Navigate(LPCTSTR URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData, VARIANT* Headers);
};
