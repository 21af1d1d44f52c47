/*
 * Provides helpers for the controls tests. CCanvas wraps a 32-bit top-down DIB section selected
 * into a memory DC, and tests read its pixels directly. Other helpers build screen-compatible
 * bitmaps and solid icons, read a bitmap's pixels back, and give a parent window whose message map
 * records child clicks, menu commands and a callback message. The rest create subclassed child
 * buttons, draw a button as WM_DRAWITEM would, and pump messages until a condition holds.
 */
#include "controls_test_util.h"
#include <stdio.h>
#include <vector>

namespace {

BITMAPINFO Info32(int w, int h)
{
    BITMAPINFO bi;
    ZeroMemory(&bi, sizeof(bi));
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // A negative height makes the DIB top-down, so row 0 is the top and index y*w + x is pixel (x,
    // y).
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

// COLORREF keeps red in the low byte and a DIB pixel keeps blue there, so channels swap: RGB(255,
// 0, 0) becomes 0xFFFF0000. Alpha is forced to 255 on write and dropped on read.
DWORD ToPixel(COLORREF c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
COLORREF FromPixel(DWORD p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

}  // namespace

std::string ColorText(COLORREF c)
{
    char buf[32];
    snprintf(buf, sizeof(buf), "RGB(%u, %u, %u)", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}

CCanvas::CCanvas(int cx, int cy, COLORREF fill) : w(cx), h(cy), m_bits(NULL)
{
    BITMAPINFO bi = Info32(w, h);
    m_hdc = ::CreateCompatibleDC(NULL);
    m_hbm = ::CreateDIBSection(m_hdc, &bi, DIB_RGB_COLORS, (void**)&m_bits, NULL, 0);
    // The previous bitmap is kept so the destructor can select it back before deleting, since GDI
    // will not delete a bitmap still selected into a DC.
    m_hOld = ::SelectObject(m_hdc, m_hbm);
    Fill(fill);
}

CCanvas::~CCanvas()
{
    ::SelectObject(m_hdc, m_hOld);
    ::DeleteObject(m_hbm);
    ::DeleteDC(m_hdc);
}

void CCanvas::Fill(COLORREF c)
{
    ::GdiFlush();
    // Pixels are written straight into the section; the GdiFlush before it makes pending GDI
    // drawing land before the fill, not after it.
    for (int i = 0; i < w * h; i++) m_bits[i] = ToPixel(c);
}

COLORREF CCanvas::Pixel(int x, int y) const
{
    ::GdiFlush();
    // Out-of-range points give CLR_INVALID, which has its high byte set, so it never equals an RGB
    // colour and Count never counts it.
    if (x < 0 || y < 0 || x >= w || y >= h) return CLR_INVALID;
    return FromPixel(m_bits[y * w + x]);
}

int CCanvas::Count(COLORREF c, int x0, int y0, int x1, int y1) const
{
    // Both ranges are half-open, and every pixel read flushes GDI again.
    int n = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            if (Pixel(x, y) == c) n++;
    return n;
}

HBITMAP MakeDeviceBitmap(int w, int h, const std::function<COLORREF(int, int)>& px)
{
    // The pixels are built top-down in 32-bit form, then copied with SetDIBits into a bitmap
    // compatible with the screen, so it takes the display's format.
    std::vector<DWORD> bits((size_t)w * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) bits[(size_t)y * w + x] = ToPixel(px(x, y));
    HDC hScreen = ::GetDC(NULL);
    HBITMAP hbm = ::CreateCompatibleBitmap(hScreen, w, h);
    BITMAPINFO bi = Info32(w, h);
    ::SetDIBits(hScreen, hbm, 0, h, bits.data(), &bi, DIB_RGB_COLORS);
    ::ReleaseDC(NULL, hScreen);
    return hbm;
}

COLORREF BitmapPixel(HBITMAP hbm, int x, int y)
{
    BITMAP bm;
    if (!::GetObjectW(hbm, sizeof(bm), &bm)) return CLR_INVALID;
    std::vector<DWORD> bits((size_t)bm.bmWidth * bm.bmHeight);
    BITMAPINFO bi = Info32(bm.bmWidth, bm.bmHeight);
    HDC hScreen = ::GetDC(NULL);
    // GetDIBits converts from the bitmap's own format into the 32-bit top-down layout. A short row
    // count or a point outside the bitmap gives CLR_INVALID.
    int rows = ::GetDIBits(hScreen, hbm, 0, bm.bmHeight, bits.data(), &bi, DIB_RGB_COLORS);
    ::ReleaseDC(NULL, hScreen);
    if (rows != bm.bmHeight || x < 0 || y < 0 || x >= bm.bmWidth || y >= bm.bmHeight) return CLR_INVALID;
    return FromPixel(bits[(size_t)y * bm.bmWidth + x]);
}

HICON MakeSolidIcon(int size, COLORREF c)
{
    HBITMAP hColor = MakeDeviceBitmap(size, size, [c](int, int) { return c; });
    // A monochrome mask cleared to black makes every pixel take the colour bitmap.
    HBITMAP hMask = ::CreateBitmap(size, size, 1, 1, NULL);
    HDC hdc = ::CreateCompatibleDC(NULL);
    HGDIOBJ old = ::SelectObject(hdc, hMask);
    ::PatBlt(hdc, 0, 0, size, size, BLACKNESS);  // 0 = opaque
    ::SelectObject(hdc, old);
    ::DeleteDC(hdc);
    ICONINFO ii;
    ZeroMemory(&ii, sizeof(ii));
    ii.fIcon = TRUE;
    ii.hbmMask = hMask;
    ii.hbmColor = hColor;
    // CreateIconIndirect copies both bitmaps, so they are deleted after it returns.
    HICON hIcon = ::CreateIconIndirect(&ii);
    ::DeleteObject(hColor);
    ::DeleteObject(hMask);
    return hIcon;
}

BEGIN_MESSAGE_MAP(CTestParent, CWnd)
    ON_CONTROL_RANGE(BN_CLICKED, 100, 199, OnChildClicked)
    ON_COMMAND_RANGE(9101, 9102, OnMenuCommand)
    ON_MESSAGE(WM_TEST_MENU_CALLBACK, OnMenuCallback)
END_MESSAGE_MAP()

BOOL CTestParent::CreateParent(BOOL bVisible, int cx, int cy)
{
    DWORD style = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN | (bVisible ? WS_VISIBLE : 0);
    // The window is topmost only when visible; it uses the arrow cursor and button-face background
    // and sits at (100, 100).
    return CreateEx(bVisible ? WS_EX_TOPMOST : 0, AfxRegisterWndClass(0, ::LoadCursorW(NULL, (LPCWSTR)IDC_ARROW),
                    (HBRUSH)(COLOR_BTNFACE + 1)), L"controls test", style, 100, 100, cx, cy, NULL, NULL);
}

void CTestParent::OnChildClicked(UINT nID)
{
    m_nClicks++;
    m_nLastClickId = nID;
    // The check state is read while the notification is being handled, so tests can tell whether
    // the button toggled before it notified.
    m_nCheckSeen = (int)::SendDlgItemMessageW(m_hWnd, nID, BM_GETCHECK, 0, 0);
}

void CTestParent::OnMenuCommand(UINT nID)
{
    m_nMenuCommand = nID;
    m_nMenuCommands++;
}

LRESULT CTestParent::OnMenuCallback(WPARAM wParam, LPARAM lParam)
{
    m_nCallbacks++;
    m_callbackW = wParam;
    m_callbackL = lParam;
    // The optional hook runs inside the handler, so a test can look at button state while the
    // callback is still in progress.
    if (m_onCallback) m_onCallback();
    return 0;
}

HWND CreateChildButton(CWnd& parent, CWnd& btn, UINT nID, DWORD dwStyle, LPCWSTR text, int x, int y, int cx, int cy)
{
    // For a child window the HMENU argument carries the control ID, and the button is only
    // subclassed if creation succeeded.
    HWND h = ::CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | dwStyle, x, y, cx, cy, parent.m_hWnd,
                               (HMENU)(UINT_PTR)nID, ::GetModuleHandleW(NULL), NULL);
    if (h) btn.SubclassWindow(h);
    return h;
}

void DrawButtonInto(CButton& btn, UINT nState, CCanvas& canvas)
{
    DRAWITEMSTRUCT dis;
    ZeroMemory(&dis, sizeof(dis));
    dis.CtlType = ODT_BUTTON;
    // The fields are those a parent's WM_DRAWITEM carries: a full redraw with the given state, the
    // client rectangle and the canvas DC. DrawItem is then called directly, with no message sent.
    dis.CtlID = (UINT)btn.GetDlgCtrlID();
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = nState;
    dis.hwndItem = btn.m_hWnd;
    dis.hDC = canvas.Dc();
    btn.GetClientRect(&dis.rcItem);
    btn.DrawItem(&dis);
    ::GdiFlush();
}

void PumpMessages()
{
    MSG msg;
    while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        // Messages that AfxPreTranslateMessage handles are not dispatched a second time.
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

bool PumpUntil(const std::function<bool()>& pred, int nMaxWaits)
{
    // Each wait lasts up to 50 ms or until input arrives, so the default 200 waits give roughly
    // ten seconds at most. One last pump and check follows the loop.
    for (int i = 0; i < nMaxWaits; i++) {
        PumpMessages();
        if (pred()) return true;
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, 50, QS_ALLINPUT);
    }
    PumpMessages();
    return pred();
}
