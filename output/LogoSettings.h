// The watermark settings of the application object that one watermark dialog edits, taken when
// the dialog opens and put back when it is left with Esc.
#pragma once
#include <windows.h>

struct CImageLogoSettings {
    BYTE bOn;
    int nCorner, nWidth;
    WCHAR szFile[260];
    void Take() { Exchange(FALSE); }
    void Restore() { Exchange(TRUE); }
    // Copies between these fields and the application object, in the direction given.
    void Exchange(BOOL bToApp);
};

struct CTextLogoSettings {
    BYTE bOn, bBk, bBold, bItalic;
    int nCorner, nFontSize;
    COLORREF clrText, clrBk;
    WCHAR szText[32], szFontName[32];
    void Take() { Exchange(FALSE); }
    void Restore() { Exchange(TRUE); }
    void Exchange(BOOL bToApp);
};
