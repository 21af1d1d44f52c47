// Helpers of the controls tests: a pixel canvas, test pictures, a parent window and pumping.
#pragma once
#include "win_gtest.h"
#include <afxwin.h>
#include <functional>
#include "ButtonST.h"
#include "MyBitmapButton.h"

// A 32-bit top-down DIB section selected into a memory DC.
class CCanvas {
public:
    CCanvas(int w, int h, COLORREF fill = RGB(0x11, 0x22, 0x33));
    ~CCanvas();
    HDC Dc() const { return m_hdc; }
    COLORREF Pixel(int x, int y) const;
    void Fill(COLORREF c);
    // Number of pixels of colour c inside [x0, x1) x [y0, y1).
    int Count(COLORREF c, int x0, int y0, int x1, int y1) const;
    const int w, h;
private:
    HDC m_hdc;
    HBITMAP m_hbm;
    HGDIOBJ m_hOld;
    DWORD* m_bits;
};

// A screen-compatible bitmap whose pixel (x, y), y from the top, is px(x, y).
HBITMAP MakeDeviceBitmap(int w, int h, const std::function<COLORREF(int, int)>& px);
// The pixels of a bitmap (not selected into a DC), y from the top.
COLORREF BitmapPixel(HBITMAP hbm, int x, int y);
// A size x size 32-bit icon of one opaque colour.
HICON MakeSolidIcon(int size, COLORREF c);

// A top-level window that records what its children tell it.
class CTestParent : public CWnd {
public:
    BOOL CreateParent(BOOL bVisible = FALSE, int cx = 300, int cy = 200);
    int m_nClicks = 0;
    UINT m_nLastClickId = 0;
    int m_nCheckSeen = -1;    // BM_GETCHECK of the clicked child when the parent heard of the click
    UINT m_nMenuCommand = 0;  // menu commands (ids 9101, 9102)
    int m_nMenuCommands = 0;
    WPARAM m_callbackW = 0;   // the menu callback message
    LPARAM m_callbackL = 0;
    int m_nCallbacks = 0;
    BOOL m_bMenuShownAtCallback = FALSE;
    std::function<void()> m_onCallback;
    static const UINT WM_TEST_MENU_CALLBACK = WM_APP + 5;
protected:
    void OnChildClicked(UINT nID);
    void OnMenuCommand(UINT nID);
    LRESULT OnMenuCallback(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// A child BUTTON of the parent with the given style, subclassed into btn.
HWND CreateChildButton(CWnd& parent, CWnd& btn, UINT nID, DWORD dwStyle, LPCWSTR text, int x, int y, int cx, int cy);
// The button's WM_DRAWITEM as its parent would send it, drawn into the canvas.
void DrawButtonInto(CButton& btn, UINT nState, CCanvas& canvas);
// Dispatches every waiting message through the framework's pre-translation.
void PumpMessages();
// Pumps messages until pred() holds; FALSE when it never did within the allowed waits.
bool PumpUntil(const std::function<bool()>& pred, int nMaxWaits = 200);

// CButtonST with its state open to the tests.
class CProbeButtonST : public CButtonST {
public:
    using CButtonST::PlaceImage;
    using CButtonST::m_bHover;
    using CButtonST::m_bFlat;
    using CButtonST::m_bCheckBoxMode;
    using CButtonST::m_bDefault;
    using CButtonST::m_bMenuShown;
    using CButtonST::m_bTransparent;
    using CButtonST::m_clrColors;
    using CButtonST::m_icons;
    using CButtonST::m_bitmaps;
    using CButtonST::m_ptImageMargin;
    using CButtonST::m_ptPressedShift;
    using CButtonST::m_szURL;
    using CButtonST::m_hBtnCursor;
    using CButtonST::m_hMenu;
    using CButtonST::m_tooltip;
    using CButtonST::m_dcBackground;
    using CButtonST::m_dwTooltipStyle;
    BOOL HasMenu() const { return m_hMenu != NULL; }
};

// CMyBitmapButton with its state open to the tests.
class CProbeBitmapButton : public CMyBitmapButton {
public:
    using CMyBitmapButton::m_bChecked;
    using CMyBitmapButton::m_bHover;
    using CMyBitmapButton::m_bMouseDown;
    using CMyBitmapButton::m_bmpNormal;
    using CMyBitmapButton::m_bmpDisabled;
    using CMyBitmapButton::m_bmpChecked;
    using CMyBitmapButton::m_bmpHover;
    using CMyBitmapButton::m_bmpCheckedHover;
    using CMyBitmapButton::m_bmpMouseDown;
};

// The colours as text, for failure messages.
std::string ColorText(COLORREF c);
#define EXPECT_COLOR(expected, actual) EXPECT_EQ(ColorText(expected), ColorText(actual))
