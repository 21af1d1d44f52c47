/*
 * Helpers shared by the browser control tests: fixture paths and URLs, a modeless host dialog
 * whose event sink map counts the control's load events, a pixel capture of a window, and a
 * property read through IDispatch. Open registers the control's window class before creating
 * dialog 100, because the template's control 1000 can only be made once that class exists.
 */
#include "win_gtest.h"
#include "wb_fixture.h"
#include "webbrowser.h"

// MFC's dialog and event sink code need one application object in the process.
CWinApp theTestApp;

CString WbTestFile(LPCWSTR name)
{
    // Example: a data directory of /src/data and the name a.gif give Z:\src\data\a.gif.
    CString dir(WB_TEST_DATA);
    dir.Replace(L'/', L'\\');
    return L"Z:" + dir + L"\\" + name;
}

CString WbTestUrl(LPCWSTR name)
{
    CString u = L"file:///" + WbTestFile(name);
    u.Replace(L'\\', L'/');
    return u;
}

// 252 and 259 are the NavigateComplete2 and DocumentComplete ids fired by child 1000, with the
// pDisp and by-reference URL arguments the control sends.
BEGIN_EVENTSINK_MAP(CWbHost, CDialog)
    ON_EVENT(CWbHost, 1000, 252, OnNavigateComplete2, VTS_DISPATCH VTS_PVARIANT)
    ON_EVENT(CWbHost, 1000, 259, OnDocumentComplete, VTS_DISPATCH VTS_PVARIANT)
END_EVENTSINK_MAP()

BOOL CWbHost::Open()
{
    WebBrowserRegisterClass();
    if (!Create(100, NULL)) return FALSE;
    ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

void CWbHost::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 1000, m_browser);
}

void CWbHost::OnNavigateComplete2(LPDISPATCH, VARIANT*) { m_nNavigateComplete++; }

void CWbHost::OnDocumentComplete(LPDISPATCH pDisp, VARIANT* URL)
{
    m_nDocumentComplete++;
    // Only a string URL is recorded.
    if (pDisp && URL && V_VT(URL) == VT_BSTR) m_strLastUrl = V_BSTR(URL);
}

WbShot WbCapture(HWND hWnd)
{
    WbShot s;
    RECT rc;
    GetClientRect(hWnd, &rc);
    s.w = rc.right;
    s.h = rc.bottom;
    if (s.w <= 0 || s.h <= 0) return s;
    HDC screen = GetDC(NULL);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = s.w;
    // A negative height makes the section top-down, so px gets the top row first; 32-bit rows
    // carry no padding.
    bmi.bmiHeader.biHeight = -s.h;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = NULL;
    HBITMAP bmp = CreateDIBSection(screen, &bmi, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    SendMessageW(hWnd, WM_PRINTCLIENT, (WPARAM)mem, PRF_CLIENT);
    // Pending drawing is flushed before the bits are read.
    GdiFlush();
    s.px.assign((DWORD*)bits, (DWORD*)bits + size_t(s.w) * s.h);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(NULL, screen);
    return s;
}

VARIANT WbGet(IDispatch* pDisp, DISPID id)
{
    VARIANT r;
    VariantInit(&r);
    DISPPARAMS none = {NULL, NULL, 0, 0};
    // On failure the result is reset to VT_EMPTY; the caller still clears any value it gets back.
    if (FAILED(pDisp->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &r, NULL, NULL))) VariantInit(&r);
    return r;
}
