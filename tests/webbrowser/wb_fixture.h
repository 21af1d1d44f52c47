// Shared pieces of the browser control tests: fixture paths, a host dialog and pixel reads.
#pragma once
#include <afxwin.h>
#include <vector>

// Z:\...\data\name
CString WbTestFile(LPCWSTR name);
// file:/// URL of a fixture.
CString WbTestUrl(LPCWSTR name);

// The test dialog 100 with the browser control 1000, modeless; counts the events its sink
// map receives.
class CWbHost : public CDialog {
public:
    CWbHost() : CDialog(100) {}
    BOOL Open();
    int m_nNavigateComplete = 0;
    int m_nDocumentComplete = 0;
    CString m_strLastUrl;
    CWnd m_browser;
protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnNavigateComplete2(LPDISPATCH pDisp, VARIANT* URL);
    void OnDocumentComplete(LPDISPATCH pDisp, VARIANT* URL);
    DECLARE_EVENTSINK_MAP()
};

// The control's client area as painted now (WM_PRINTCLIENT), 32-bit pixels, top row first.
struct WbShot {
    int w = 0, h = 0;
    std::vector<DWORD> px;
    COLORREF At(int x, int y) const
    {
        DWORD v = px[size_t(y) * w + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
};
WbShot WbCapture(HWND hWnd);
// IDispatch::Invoke of a property get on pDisp; VT_EMPTY on failure.
VARIANT WbGet(IDispatch* pDisp, DISPID id);
