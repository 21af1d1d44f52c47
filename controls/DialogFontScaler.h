// Re-lays a live dialog out from its resource template with the template's font made at
// another pixel density, and puts the previous font back on Restore.
#pragma once
#include <windows.h>

class CDialogFontScaler {
public:
    struct TemplateFont {
        int nPointSize;
        BOOL bMenu;
        int nWeight;
        int nItalic;
        LPCWSTR pszFace;
    };

    CDialogFontScaler();
    ~CDialogFontScaler();

    void Scale(HINSTANCE hInstance, HWND hDlg, int nTemplateId, double dPixelsPerInch);
    void Restore();

    static void GetBaseUnits(HDC hDC, HFONT hFont, int& x, int& y);
    static void GetTemplateFont(const BYTE* pTemplate, TemplateFont& font);
    static BOOL IsExtendedTemplate(const BYTE* pTemplate);
    static int GetItemCount(const BYTE* pTemplate);
    static const BYTE* GetFirstItem(const BYTE* pTemplate);
    static const BYTE* GetNextItem(const BYTE* pItem, BOOL bExtended);

    int m_nTemplateId;
    HINSTANCE m_hInstance;
    HWND m_hDlg;
    HFONT m_hScaledFont;
    HFONT m_hPrevFont;

protected:
    // The locked template, or NULL when the module has none of that id.
    const BYTE* LoadTemplate(HGLOBAL& hRes) const;
    // Calls fn for each template item with its control (the walk stops at a missing control).
    template <class Fn> void WalkItems(const BYTE* pTemplate, Fn fn) const;
};
