/*
 * Paints a static control's text itself. The setters only store the face, size, colours, style and
 * alignment, and they invalidate the window if one exists. Each WM_PAINT fills the client area and
 * builds a fresh font from the stored values. It then draws the text word-wrapped with that font.
 */
#include "FontStatic.h"
#include "UIScale.h"

BEGIN_MESSAGE_MAP(CFontStatic, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CFontStatic::CFontStatic()
    : m_bBold(false), m_bItalic(false), m_bUnderline(false), m_bStrikeOut(false), m_bAntialias(false),
      m_bBackground(false), m_bCenter(false), m_bLeft(true), m_bRight(false), m_strFace(L"Verdana"),
      m_crText(RGB(0, 0, 0)), m_crBackground(RGB(255, 255, 255)), m_nSize(14)
{
}

CFontStatic::~CFontStatic() {}

void CFontStatic::PreSubclassWindow() { CStatic::PreSubclassWindow(); }

void CFontStatic::SetFontStyle(DWORD dwStyle)
{
    // Each style bit can only turn its flag on, so a style set once stays set; only the alignment
    // is replaced on every call.
    if (dwStyle & FS_BOLD) m_bBold = true;
    if (dwStyle & FS_ITALIC) m_bItalic = true;
    if (dwStyle & FS_UNDERLINE) m_bUnderline = true;
    if (dwStyle & FS_STRIKEOUT) m_bStrikeOut = true;
    if (dwStyle & FS_ANTIALIAS) m_bAntialias = true;
    // FS_CENTER outranks FS_RIGHT: 0x20|0x80 gives centred, 0x80 alone gives right, and neither
    // bit gives left.
    m_bCenter = (dwStyle & FS_CENTER) != 0;
    m_bRight = !m_bCenter && (dwStyle & FS_RIGHT) != 0;
    m_bLeft = !m_bCenter && !m_bRight;
    // Before the window exists, the values just wait for the first paint.
    if (m_hWnd) Invalidate();
}

CFontStatic* CFontStatic::SetBackground(COLORREF clr)
{
    m_crBackground = clr;
    m_bBackground = true;
    if (m_hWnd) Invalidate();
    return this;
}

void CFontStatic::SetTextFont(CString strFace, int nSize, COLORREF crText, DWORD dwStyle)
{
    m_strFace = strFace;
    m_nSize = nSize;
    m_crText = crText;
    SetFontStyle(dwStyle);
}

void CFontStatic::OnPaint()
{
    CPaintDC dc(this);
    CString text;
    GetWindowText(text);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, m_bBackground ? m_crBackground : ::GetSysColor(COLOR_BTNFACE));
    dc.SetTextColor(m_crText);
    dc.SetBkMode(TRANSPARENT);
    CFont font;
    // The height is scaled by theUIScale and truncated, so size 14 at 1.5 gives 21. Bold uses
    // weight 900. If the font cannot be made, the background is already filled and no text is
    // drawn.
    if (!font.CreateFont((int)(m_nSize * theUIScale), 0, 0, 0, m_bBold ? 900 : 400, m_bItalic, m_bUnderline,
                         m_bStrikeOut, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS,
                         m_bAntialias ? ANTIALIASED_QUALITY : DEFAULT_QUALITY, DEFAULT_PITCH, m_strFace))
        return;
    CFont* old = dc.SelectObject(&font);
    UINT align = m_bCenter ? DT_CENTER : m_bRight ? DT_RIGHT : DT_LEFT;
    dc.DrawText(text, &rc, DT_WORDBREAK | DT_NOPREFIX | align);
    // The previous font goes back into the DC before the temporary CFont is destroyed at the end
    // of the scope.
    dc.SelectObject(old);
}
