/*
 * Resizes a live dialog and its controls for a new font size by reading the dialog's own template
 * resource. Scale loads the template, makes a font from its typeface and point size at the given
 * pixels per inch, and measures that font's base units. It then moves the dialog, and each control
 * it finds for a template item, to the template's dialog-unit rectangles converted with those
 * units. WalkItems pairs items with child windows by control ID in Z-order. Restore puts the
 * previous font back and deletes the scaled one; the destructor calls it.
 */
#include "DialogFontScaler.h"

namespace {

// The extended layout: dlgVer, signature, helpID, exStyle, style, cDlgItems, x, y, cx, cy.
struct ExHeader {
    // Field offsets match the resource layout; the fixed part read here ends after cy at byte 26,
    // where the menu field starts.
    WORD dlgVer, signature;
    DWORD helpID, exStyle, style;
    WORD cDlgItems;
    short x, y, cx, cy;
};
// The extended item: helpID, exStyle, style, x, y, cx, cy, id (32 bits).
struct ExItem {
    // 24 bytes of fixed fields, the amount GetNextItem skips.
    DWORD helpID, exStyle, style;
    short x, y, cx, cy;
    DWORD id;
};
// The plain item: style, exStyle, x, y, cx, cy, id (16 bits).
struct PlainItem {
    // 18 bytes of fixed fields, ending with the 16-bit id.
    DWORD style, exStyle;
    short x, y, cx, cy;
    WORD id;
};

// Little-endian 16-bit read from any byte address.
WORD Word(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }

// Past a menu or class field: 0xFFFF and an ordinal, or a string (0 alone for none).
const BYTE* SkipSzOrOrd(const BYTE* p)
{
    // 0xFFFF and an ordinal take 4 bytes; otherwise a string of 16-bit units runs up to its zero,
    // so a lone 0 takes 2.
    if (Word(p) == 0xFFFF) return p + 4;
    while (Word(p)) p += 2;
    return p + 2;
}

const BYTE* SkipString(const BYTE* p)
{
    while (Word(p)) p += 2;
    return p + 2;
}

// Templates start on a 4-byte boundary, and so does every item.
const BYTE* Align4(const BYTE* p)
{
    // Rounds the address up: an item ending at offset 0x4E continues at 0x50.
    return (const BYTE*)(((UINT_PTR)p + 3) & ~(UINT_PTR)3);
}

int Round(double v) { return (int)(v + 0.5); }

}  // namespace

CDialogFontScaler::CDialogFontScaler()
    : m_nTemplateId(0), m_hInstance(NULL), m_hDlg(NULL), m_hScaledFont(NULL), m_hPrevFont(NULL)
{
}

CDialogFontScaler::~CDialogFontScaler() { Restore(); }

BOOL CDialogFontScaler::IsExtendedTemplate(const BYTE* pTemplate)
{
    // An extended template starts with dlgVer, then 0xFFFF.
    return Word(pTemplate + 2) == 0xFFFF;
}

int CDialogFontScaler::GetItemCount(const BYTE* pTemplate)
{
    // The item count is at offset 16 in the extended header and at 8 in the plain one.
    if (IsExtendedTemplate(pTemplate)) return Word(pTemplate + 16);
    return Word(pTemplate + 8);
}

void CDialogFontScaler::GetTemplateFont(const BYTE* pTemplate, TemplateFont& font)
{
    BOOL bEx = Word(pTemplate) == 1 && Word(pTemplate + 2) == 0xFFFF;
    DWORD style = bEx ? ((const ExHeader*)pTemplate)->style : *(const DWORD*)pTemplate;
    const BYTE* p = pTemplate + (bEx ? 26 : 18);
    // A non-zero first word means the template names a menu, which AdjustWindowRectEx needs.
    font.bMenu = Word(p) != 0;
    p = SkipSzOrOrd(p);  // menu
    p = SkipSzOrOrd(p);  // class
    p = SkipString(p);   // title
    if (style & DS_SETFONT) {
        font.nPointSize = Word(p);
        p += 2;
        if (bEx) {
            font.nWeight = Word(p);
            // The byte after the weight is the italic flag; the charset byte after it is skipped.
            font.nItalic = p[2];
            p += 4;
        } else {
            font.nWeight = 0;
            font.nItalic = 0;
        }
        font.pszFace = (LPCWSTR)p;
    } else {
        font.nPointSize = 8;
        font.nWeight = FW_NORMAL;
        font.nItalic = 0;
        font.pszFace = L"Tahoma";
    }
}

const BYTE* CDialogFontScaler::GetFirstItem(const BYTE* pTemplate)
{
    BOOL bEx = IsExtendedTemplate(pTemplate);
    DWORD style = bEx ? ((const ExHeader*)pTemplate)->style : *(const DWORD*)pTemplate;
    const BYTE* p = pTemplate + (bEx ? 26 : 18);
    p = SkipSzOrOrd(p);
    p = SkipSzOrOrd(p);
    p = SkipString(p);
    if (style & DS_SETFONT) {
        // Point size (2 bytes), or for extended templates also weight, italic and charset (6),
        // then the face name.
        p += bEx ? 6 : 2;
        p = SkipString(p);
    }
    return Align4(p);
}

const BYTE* CDialogFontScaler::GetNextItem(const BYTE* pItem, BOOL bExtended)
{
    const BYTE* p = pItem + (bExtended ? 24 : 18);  // the fixed parts, without padding
    p = SkipSzOrOrd(p);  // class
    p = SkipSzOrOrd(p);  // title
    // extra is the creation-data count that follows the title.
    WORD extra = Word(p);
    // A plain item's count includes its own two bytes.
    p += bExtended ? 2 + extra : (extra ? extra : 2);
    return Align4(p);
}

void CDialogFontScaler::GetBaseUnits(HDC hDC, HFONT hFont, int& x, int& y)
{
    HGDIOBJ old = SelectObject(hDC, hFont);
    TEXTMETRICW tm;
    GetTextMetricsW(hDC, &tm);
    SIZE sz;
    GetTextExtentPoint32W(hDC, L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", 52, &sz);
    y = tm.tmHeight;
    // Half the average width of the 52 letters, rounded: 312 pixels gives (12 + 1) / 2 = 6.
    x = (sz.cx / 26 + 1) / 2;
    SelectObject(hDC, old);
}

const BYTE* CDialogFontScaler::LoadTemplate(HGLOBAL& hRes) const
{
    hRes = NULL;
    // Only the low 16 bits form the resource ID.
    HRSRC hInfo = FindResourceW(m_hInstance, MAKEINTRESOURCEW(m_nTemplateId & 0xFFFF), (LPCWSTR)RT_DIALOG);
    if (!hInfo) return NULL;
    hRes = LoadResource(m_hInstance, hInfo);
    return hRes ? (const BYTE*)LockResource(hRes) : NULL;
}

template <class Fn> void CDialogFontScaler::WalkItems(const BYTE* pTemplate, Fn fn) const
{
    BOOL bEx = IsExtendedTemplate(pTemplate);
    int n = GetItemCount(pTemplate);
    const BYTE* item = GetFirstItem(pTemplate);
    HWND hCtl = NULL;
    for (int i = 0; i < n; i++) {
        short x, y, cx, cy;
        WORD id;
        if (bEx) {
            const ExItem* e = (const ExItem*)item;
            x = e->x, y = e->y, cx = e->cx, cy = e->cy, id = (WORD)e->id;
        } else {
            const PlainItem* e = (const PlainItem*)item;
            x = e->x, y = e->y, cx = e->cx, cy = e->cy, id = e->id;
        }
        // Each search resumes after the previous match, so items must follow the children's
        // Z-order; an ID not found ends the walk.
        hCtl = hCtl ? GetWindow(hCtl, GW_HWNDNEXT) : GetWindow(m_hDlg, GW_CHILD);
        while (hCtl && (WORD)GetDlgCtrlID(hCtl) != id) hCtl = GetWindow(hCtl, GW_HWNDNEXT);
        if (!hCtl) return;
        // The RECT carries x, y, cx, cy, not right and bottom.
        RECT rc = {x, y, cx, cy};
        fn(hCtl, rc);
        item = GetNextItem(item, bEx);
    }
}

void CDialogFontScaler::Scale(HINSTANCE hInstance, HWND hDlg, int nTemplateId, double dPixelsPerInch)
{
    // A dialog that is already scaled is restored first.
    if (m_hDlg) Restore();
    HGLOBAL hRes;
    HINSTANCE hOldInst = m_hInstance;
    int nOldId = m_nTemplateId;
    m_hInstance = hInstance;
    m_nTemplateId = nTemplateId;
    const BYTE* t = hDlg && IsWindow(hDlg) ? LoadTemplate(hRes) : NULL;
    if (!t) {
        // Nothing found: the dialog stays as it is and nothing is stored.
        m_hInstance = hOldInst;
        m_nTemplateId = nOldId;
        return;
    }
    m_hDlg = hDlg;

    TemplateFont tf;
    GetTemplateFont(t, tf);
    // A point size stored as a negative 16-bit value becomes its magnitude: 0xFFF7 gives 9.
    int size = tf.nPointSize > 32767 ? 65536 - tf.nPointSize : tf.nPointSize;
    // 9 points at 96 pixels per inch is 12 pixels, passed as height -12.
    m_hScaledFont = CreateFontW(-(int)(size * dPixelsPerInch / 72 + 0.5), 0, 0, 0, tf.nWeight, tf.nItalic, 0, 0,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0,
                                tf.pszFace);
    // The dialog's previous font is kept for Restore.
    m_hPrevFont = (HFONT)SendMessageW(hDlg, WM_GETFONT, 0, 0);
    SendMessageW(hDlg, WM_SETFONT, (WPARAM)m_hScaledFont, TRUE);

    PAINTSTRUCT ps;
    HDC hDC = BeginPaint(hDlg, &ps);
    int bx = 1, by = 1;
    // The base units stay 1 if no DC is obtained.
    if (hDC) GetBaseUnits(hDC, m_hScaledFont, bx, by);
    EndPaint(hDlg, &ps);

    BOOL bEx = IsExtendedTemplate(t);
    DWORD style, exStyle;
    short cx, cy;
    if (bEx) {
        const ExHeader* h = (const ExHeader*)t;
        style = h->style, exStyle = h->exStyle, cx = h->cx, cy = h->cy;
    } else {
        const DLGTEMPLATE* h = (const DLGTEMPLATE*)t;
        style = h->style, exStyle = h->dwExtendedStyle, cx = h->cx, cy = h->cy;
    }
    RECT rc;
    GetClientRect(hDlg, &rc);
    // Dialog units to pixels: a width of 200 with base unit 6 gives 300 pixels, and a height of
    // 100 with 16 gives 200.
    rc.right = rc.left + Round(cx * bx / 4.0);
    rc.bottom = rc.top + Round(cy * by / 8.0);
    ClientToScreen(hDlg, (POINT*)&rc.left);
    ClientToScreen(hDlg, (POINT*)&rc.right);
    // Grows the client rectangle to the window rectangle for the template's styles and menu.
    AdjustWindowRectEx(&rc, style, tf.bMenu, exStyle);
    // A child dialog is placed in its parent's client coordinates.
    HWND hParent = (GetWindowLongW(hDlg, GWL_STYLE) & WS_CHILD) ? GetParent(hDlg) : NULL;
    if (hParent) MapWindowPoints(NULL, hParent, (POINT*)&rc, 2);
    MoveWindow(hDlg, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);

    HFONT hFont = m_hScaledFont;
    WalkItems(t, [&](HWND hCtl, const RECT& r) {
        MoveWindow(hCtl, Round(r.left * bx / 4.0), Round(r.top * by / 8.0), Round(r.right * bx / 4.0),
                   Round(r.bottom * by / 8.0), TRUE);
        SendMessageW(hCtl, WM_SETFONT, (WPARAM)hFont, TRUE);
    });
    // The template, and the face name read from it, are not used after this.
    FreeResource(hRes);
}

void CDialogFontScaler::Restore()
{
    if (!m_hDlg) return;
    if (IsWindow(m_hDlg)) {
        // The previous font goes back on the dialog, then on each control WalkItems finds.
        SendMessageW(m_hDlg, WM_SETFONT, (WPARAM)m_hPrevFont, TRUE);
        HGLOBAL hRes;
        const BYTE* t = LoadTemplate(hRes);
        if (t) {
            HFONT hPrev = m_hPrevFont;
            WalkItems(t, [&](HWND hCtl, const RECT&) { SendMessageW(hCtl, WM_SETFONT, (WPARAM)hPrev, TRUE); });
            FreeResource(hRes);
        }
    }
    // The scaled font is deleted only after the dialog and controls have switched back to the
    // previous one.
    if (m_hScaledFont) DeleteObject(m_hScaledFont);
    m_hDlg = NULL;
    m_hScaledFont = NULL;
    m_hPrevFont = NULL;
}
