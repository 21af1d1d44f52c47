// A static text that paints itself in its own font face, size, colour, style and alignment.
#pragma once
#include <afxwin.h>

class CFontStatic : public CStatic {
public:
    // Style flags of SetFontStyle and SetTextFont.
    enum {
        FS_BOLD = 0x01,
        FS_ITALIC = 0x02,
        FS_UNDERLINE = 0x04,
        FS_STRIKEOUT = 0x08,
        FS_ANTIALIAS = 0x10,
        FS_CENTER = 0x20,
        FS_RIGHT = 0x80,  // when FS_CENTER is clear
    };

    CFontStatic();
    ~CFontStatic() override;

    // Turns on the styles whose bits are set (a clear bit changes nothing) and always sets
    // the alignment: centred, else right, else left.
    void SetFontStyle(DWORD dwStyle);
    // Fills the background with clr from now on.
    CFontStatic* SetBackground(COLORREF clr);
    void SetTextFont(CString strFace, int nSize, COLORREF crText, DWORD dwStyle);

    bool m_bBold;
    bool m_bItalic;
    bool m_bUnderline;
    bool m_bStrikeOut;
    bool m_bAntialias;
    bool m_bBackground;
    bool m_bCenter;
    bool m_bLeft;
    bool m_bRight;
    CString m_strFace;
    COLORREF m_crText;
    COLORREF m_crBackground;
    int m_nSize;  // cell height in pixels before the interface scale

protected:
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
