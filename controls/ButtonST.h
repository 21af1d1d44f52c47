// Owner-drawn push button: coloured or transparent background, flat or 3-D border, an icon or a
// bitmap beside the text, hover look, check-box mode, tooltip, cursor, popup menu and URL.
#pragma once
#include <afxwin.h>
#include <afxcmn.h>

// Out image that SetIcon / SetBitmaps build from the in image.
#define BTNST_AUTO_GRAY ((HICON)(INT_PTR)-2)
#define BTNST_AUTO_DARKER ((HICON)(INT_PTR)-3)

class CButtonST : public CButton {
public:
    CButtonST();
    ~CButtonST() override;

    enum {
        ST_ALIGN_HORIZ = 0,        // image left of the text
        ST_ALIGN_VERT = 1,         // image above the text
        ST_ALIGN_HORIZ_RIGHT = 2,  // image right of the text
        ST_ALIGN_OVERLAP = 3       // image and text at the same place
    };
    enum {
        BTNST_COLOR_BK_IN = 0,     // background, hovered or pressed
        BTNST_COLOR_FG_IN = 1,     // text, hovered or pressed
        BTNST_COLOR_BK_OUT = 2,    // background otherwise
        BTNST_COLOR_FG_OUT = 3,    // text otherwise
        BTNST_COLOR_BK_FOCUS = 4,  // background, focused
        BTNST_COLOR_FG_FOCUS = 5,  // text, focused
        BTNST_MAX_COLORS = 6
    };
    enum { BTNST_PRESSED_LEFTRIGHT = 0, BTNST_PRESSED_TOPBOTTOM = 1 };
    // Results of the setters.
    enum {
        BTNST_OK = 0,
        BTNST_INVALIDRESOURCE = 1,
        BTNST_FAILEDMASK = 2,
        BTNST_INVALIDINDEX = 3,
        BTNST_INVALIDALIGN = 4,
        BTNST_BADPARAM = 5,
        BTNST_INVALIDPRESSEDSTYLE = 6
    };

    // Images. Out id 0 = none, (UINT)-2 = grey copy of the in image, (UINT)-3 = darker copy.
    // Sizes 0 take the resource's own size. The button owns every image it is given.
    DWORD SetIcon(UINT nIconIn, UINT nIconOut = 0);
    DWORD SetIcon(UINT nIconIn, int cxIn, int cyIn, UINT nIconOut = 0, int cxOut = 0, int cyOut = 0);
    DWORD SetIcon(HICON hIconIn, HICON hIconOut = NULL);
    DWORD SetBitmaps(UINT nBitmapIn, COLORREF crTransIn, UINT nBitmapOut = 0, COLORREF crTransOut = 0);
    DWORD SetBitmaps(HBITMAP hBitmapIn, COLORREF crTransIn, HBITMAP hBitmapOut = NULL, COLORREF crTransOut = 0);
    void SizeToContent();

    // Look
    DWORD SetFlat(BOOL bFlat = TRUE, BOOL bRepaint = TRUE);
    DWORD SetAlign(BYTE byAlign, BOOL bRepaint = TRUE);
    DWORD SetPressedStyle(BYTE byStyle, BOOL bRepaint = TRUE);
    DWORD DrawBorder(BOOL bDrawBorder = TRUE, BOOL bRepaint = TRUE);
    DWORD DrawFlatFocus(BOOL bDrawFlatFocus, BOOL bRepaint = TRUE);
    DWORD SetDefaultColors(BOOL bRepaint = TRUE);
    DWORD SetColor(BYTE byColorIndex, COLORREF crColor, BOOL bRepaint = TRUE);
    DWORD GetColor(BYTE byColorIndex, COLORREF* crpColor);
    // Adds the same amount to red, green and blue, no more than any channel can take.
    DWORD OffsetColor(BYTE byColorIndex, short shOffset, BOOL bRepaint = TRUE);
    // Draw over a copy of the parent's background; the copy is taken again at the next draw.
    void DrawTransparent(BOOL bRepaint = FALSE);
    // Takes the background copy from pDC, at the button's place in its parent's client area.
    DWORD SetBkFromDC(CDC* pDC);

    // Check-box mode
    DWORD SetCheck(int nCheck, BOOL bRepaint = TRUE);
    int GetCheck();

    // Behaviour
    DWORD SetAlwaysTrack(BOOL bAlwaysTrack = TRUE);
    DWORD SetBtnCursor(UINT nCursorId = 0, BOOL bRepaint = TRUE);
    void SetTooltipText(UINT nText, BOOL bActivate = TRUE);
    void SetTooltipText(LPCWSTR lpszText, BOOL bActivate = TRUE);
    void ActivateTooltip(BOOL bActivate = TRUE);
    DWORD EnableBalloonTooltip();
    BOOL GetDefault();
    DWORD SetURL(LPCWSTR lpszURL = NULL);
    DWORD SetMenu(UINT nMenu, HWND hParentWnd, BOOL bRepaint = TRUE);
    // hWnd gets (nMessage, submenu handle, lParam) right before the popup menu opens.
    DWORD SetMenuCallback(HWND hWnd, UINT nMessage, LPARAM lParam = 0);

    // Pixel helpers of the automatic out images.
    static COLORREF DarkenColor(COLORREF crColor, double dFactor);
    static BYTE GrayLevel(COLORREF crColor);

    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

protected:
    virtual DWORD OnDrawBackground(CDC* pDC, CRect* pRect);
    virtual DWORD OnDrawBorder(CDC* pDC, CRect* pRect);
    virtual void DrawButtonIcon(CDC* pDC, BOOL bHasTitle, RECT* rpItem, CRect* rpCaption, BOOL bIsPressed, BOOL bIsDisabled);
    virtual void DrawButtonBitmap(CDC* pDC, BOOL bHasTitle, RECT* rpItem, CRect* rpCaption, BOOL bIsPressed, BOOL bIsDisabled);
    virtual void DrawButtonText(CDC* pDC, LPCWSTR lpszText, RECT* rpItem, CRect* rpCaption, BOOL bIsPressed, BOOL bIsDisabled);

    // Where an image of w x h goes in the item rectangle; moves the text rectangle aside.
    void PlaceImage(BOOL bHasTitle, const RECT* rpItem, CRect* rpTitle, BOOL bIsPressed, DWORD dwWidth, DWORD dwHeight,
                    CRect* rpImage);
    void PaintBk(CDC* pDC);
    void CancelHover();
    void InitToolTip();
    void FreeImages();
    // Background copy: taken from pSrc at the button's place in the parent, or dropped.
    void CaptureBackground(CDC* pSrc);
    void DropBackground();
    // Slot shown now: 0 the in image, 1 the out image when it is set.
    int ImageSlot(BOOL bIsPressed, BOOL bHasOut) const;

    static HBITMAP BuildBitmapMask(HBITMAP hSourceBitmap, DWORD dwWidth, DWORD dwHeight, COLORREF crTransColor);
    static HBITMAP BuildDarkerBitmap(HBITMAP hBitmap, DWORD dwWidth, DWORD dwHeight, COLORREF crTrans);
    static HBITMAP BuildGrayBitmap(HBITMAP hBitmap, DWORD dwWidth, DWORD dwHeight, COLORREF crTrans);
    static HICON BuildDarkerIcon(HICON hIcon);
    static HICON BuildGrayIcon(HICON hIcon);

    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnSysColorChange();
    afx_msg BOOL OnClicked();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnCancelMode();
    afx_msg UINT OnGetDlgCode();
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);

    struct STRUCT_ICONS {
        HICON hIcon;
        DWORD dwWidth;
        DWORD dwHeight;
    };
    struct STRUCT_BITMAPS {
        HBITMAP hBitmap;
        DWORD dwWidth;
        DWORD dwHeight;
        HBITMAP hMask;
        COLORREF crTransparent;
    };
    struct STRUCT_CALLBACK {
        HWND hWnd;
        UINT nMessage;
        LPARAM lParam;
    };

    POINT m_ptImageMargin;   // image distance from the edge, and text inset of alignment 2
    POINT m_ptPressedShift;  // offset of image and text while pressed
    BOOL m_bFlat;
    BOOL m_bHover;
    BOOL m_bTransparent;
    BOOL m_bPressed;  // state of the draw in progress
    BOOL m_bFocused;
    BOOL m_bDisabled;
    BOOL m_bDefault;
    BOOL m_bCheckBoxMode;
    BYTE m_nAlign;
    BOOL m_bBorder;
    BOOL m_bFlatFocus;
    COLORREF m_clrColors[BTNST_MAX_COLORS];
    HWND m_hMenuOwner;
    BOOL m_bMenuShown;
    HMENU m_hMenu;
    HCURSOR m_hBtnCursor;
    CToolTipCtrl m_tooltip;
    CDC m_dcBackground;
    CBitmap m_bmpBackground;
    HBITMAP m_hOldBackgroundBmp;  // what m_dcBackground held before m_bmpBackground
    BOOL m_bTrackWhenInactive;
    int m_nCheck;
    DWORD m_dwTooltipStyle;
    WCHAR m_szURL[MAX_PATH];
    STRUCT_ICONS m_icons[2];
    STRUCT_BITMAPS m_bitmaps[2];
    STRUCT_CALLBACK m_menuCallback;

    DECLARE_MESSAGE_MAP()
};
