// The browser control's window and its automation object.
#include "webbrowser.h"
#include "wb_document.h"
#include "src/cef_file_url.h"
#include "src/cef_page_view.h"
#include <afxdisp.h>

const WCHAR kWebBrowserClassName[] = L"{8856F961-340A-11D0-A96B-00C04FD705A2}";

namespace {

// The single timer id; it advances the animation.
const UINT_PTR kFrameTimer = 1;
const COLORREF kPageColor = RGB(255, 255, 255);

// Lives as long as its references. The window holds the first, taken on WM_NCCREATE and dropped on
// WM_NCDESTROY; QueryInterface, the unknown message's callers and Fire can hold more, which is why
// Detach clears the window before the last release.
class WbControl final : public IDispatch
{
public:
    // A document with no picture is made at once, so the Document property has a value before any
    // navigation.
    explicit WbControl(HWND hWnd) : m_hWnd(hWnd) { m_doc = WbCreateDocument(NULL); }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        *ppv = NULL;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDispatch)) return E_NOINTERFACE;
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return (ULONG)InterlockedIncrement(&m_ref); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        LONG n = InterlockedDecrement(&m_ref);
        if (n == 0) delete this;
        return (ULONG)n;
    }

    // IDispatch: only invocation by id
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override
    {
        if (pctinfo) *pctinfo = 0;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override
    {
        if (ppTInfo) *ppTInfo = NULL;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // DISPPARAMS lists arguments last first, so Navigate's URL, its first argument, is
    // rgvarg[cArgs - 1]; any further arguments are ignored.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* dp, VARIANT* result,
                                     EXCEPINFO*, UINT*) override
    {
        if (id == WEBBROWSER_DISPID_NAVIGATE && (flags & DISPATCH_METHOD)) {
            if (!dp || dp->cArgs < 1 || !dp->rgvarg) return DISP_E_BADPARAMCOUNT;
            VARIANT url;
            VariantInit(&url);
            // Any argument that converts to a string is accepted, such as a BSTR passed by
            // reference.
            HRESULT hr = VariantChangeType(&url, &dp->rgvarg[dp->cArgs - 1], 0, VT_BSTR);
            if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
            // A null BSTR is taken as the empty URL.
            hr = Navigate(V_BSTR(&url) ? V_BSTR(&url) : L"");
            VariantClear(&url);
            if (result) VariantInit(result);
            return hr;
        }
        // The caller gets its own reference to the document and must release it.
        if (id == WEBBROWSER_DISPID_DOCUMENT && (flags & DISPATCH_PROPERTYGET)) {
            if (!result) return E_POINTER;
            VariantInit(result);
            V_VT(result) = VT_DISPATCH;
            V_DISPATCH(result) = m_doc;
            if (m_doc) m_doc->AddRef();
            return S_OK;
        }
        return E_NOTIMPL;
    }

    HRESULT Navigate(LPCWSTR url)
    {
        if (!m_hWnd) return E_FAIL;
        // The old animation's timer is stopped before its picture goes.
        KillTimer(m_hWnd, kFrameTimer);
        SysFreeString(m_url);
        m_url = SysAllocString(url);
        // The page before goes first: its picture and the copy painted from it.
        m_pic.reset();
        m_bits.Free();
        WCHAR path[MAX_PATH * 4];
        // Only a URL that converts to a local file path loads a picture. Any other URL leaves
        // m_pic empty, and Paint then shows the message page.
        if (CefUrlToFilePath(url, path, ARRAYSIZE(path))) m_pic = WbPicture::Load(path);
        m_frame = 0;
        m_played = 0;
        if (m_doc) m_doc->Release();
        // The document is rebuilt around the new picture, or around none.
        m_doc = WbCreateDocument(m_pic);
        m_bNavigated = true;
        // Only pictures of two or more frames animate; DisplayDelay gives milliseconds, ten times
        // the frame's Delay.
        if (m_pic && m_pic->FrameCount() > 1) SetTimer(m_hWnd, kFrameTimer, m_pic->DisplayDelay(0), NULL);
        InvalidateRect(m_hWnd, NULL, FALSE);
        // Both events go out through SendMessage, so their handlers run in this order before
        // Navigate returns.
        Fire(WEBBROWSER_DISPID_NAVIGATECOMPLETE2);
        Fire(WEBBROWSER_DISPID_DOCUMENTCOMPLETE);
        return S_OK;
    }

    void NextFrame()
    {
        // Each tick stops the timer and sets a new one with the next frame's own delay, since
        // frames can differ.
        KillTimer(m_hWnd, kFrameTimer);
        if (!m_pic || m_pic->FrameCount() < 2) return;
        // Example: with three frames and a PlayCount of 2, the frames run 0 1 2 0 1 2. The second
        // wrap makes m_played 2 and leaves frame 2 showing with no timer. A PlayCount of 0 never
        // stops.
        if (++m_frame >= m_pic->FrameCount()) {
            ++m_played;
            if (m_pic->PlayCount() && m_played >= m_pic->PlayCount()) {
                m_frame = m_pic->FrameCount() - 1;  // the last frame stays
                return;
            }
            m_frame = 0;
        }
        SetTimer(m_hWnd, kFrameTimer, m_pic->DisplayDelay(m_frame), NULL);
        InvalidateRect(m_hWnd, NULL, FALSE);
    }

    void Paint(HDC dc)
    {
        RECT rc;
        GetClientRect(m_hWnd, &rc);
        if (m_pic) {
            // The frame is decoded here, when it is shown (none while the window is hidden).
            const bool shown = m_pic->Compose(m_frame, kPageColor, m_bits);
            // When Compose fails, no pixels are passed, only the page colour and the picture size.
            CefPaintPicture(dc, rc.right, rc.bottom, kPageColor, shown ? m_bits.Data() : NULL, m_pic->Width(),
                            m_pic->Height());
            return;
        }
        // Without a picture, the whole client area is filled here, which the skipped WM_ERASEBKGND
        // relies on.
        HBRUSH brush = CreateSolidBrush(kPageColor);
        FillRect(dc, &rc, brush);
        DeleteObject(brush);
        // Before the first Navigate, the control stays a blank page.
        if (!m_bNavigated) return;
        // A page we cannot show: say so, with its address.
        static const WCHAR head[] = L"无法在此显示该网页：\r\n";
        static const WCHAR tail[] = L"\r\n\r\n内置浏览器只显示本机的图片文件，不连接网络。";
        // The text is built as head, URL and tail with an explicit length, so it needs no
        // terminator when handed to DrawTextW.
        std::vector<WCHAR> text(head, head + lstrlenW(head));
        if (m_url) text.insert(text.end(), m_url, m_url + SysStringLen(m_url));
        text.insert(text.end(), tail, tail + lstrlenW(tail));
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(64, 64, 64));
        RECT tr = {rc.left + 12, rc.top + 12, rc.right - 12, rc.bottom - 12};
        // Word breaking wraps a long URL inside the 12-pixel margins, and DT_NOPREFIX keeps an &
        // in the URL as written.
        DrawTextW(dc, text.data(), (int)text.size(), &tr, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
        SelectObject(dc, old);
    }

    // Afterwards m_hWnd is null, so Navigate returns E_FAIL and Fire finds no parent, even while
    // other references keep the object alive.
    void Detach()
    {
        if (m_hWnd) KillTimer(m_hWnd, kFrameTimer);
        m_hWnd = NULL;
    }

private:
    // The destructor is private so that only Release deletes the object.
    ~WbControl()
    {
        if (m_doc) m_doc->Release();
        SysFreeString(m_url);
    }

    // Tells the parent window (its event sink map) that the page has loaded.
    void Fire(DISPID id)
    {
        HWND parent = m_hWnd ? GetParent(m_hWnd) : NULL;
        if (!parent) return;
        VARIANT url;
        VariantInit(&url);
        V_VT(&url) = VT_BSTR;
        // The URL borrows m_url without copying it, so it is not cleared here.
        V_BSTR(&url) = m_url;
        VARIANT args[2];
        VariantInit(&args[0]);
        V_VT(&args[0]) = VT_VARIANT | VT_BYREF;  // URL, the last argument
        V_VARIANTREF(&args[0]) = &url;
        VariantInit(&args[1]);
        V_VT(&args[1]) = VT_DISPATCH;  // pDisp, the first argument
        V_DISPATCH(&args[1]) = this;
        // Two positional arguments and no named ones.
        DISPPARAMS dp = {args, NULL, 2, 0};
        AddRef();  // a handler may destroy the window
        AFX_CONTROL_EVENT e = {m_hWnd, id, &dp};
        SendMessageW(parent, AfxControlEventMessage(), 0, (LPARAM)&e);
        Release();
    }

    // Starts at 1, the window's reference.
    LONG m_ref = 1;
    HWND m_hWnd;
    BSTR m_url = NULL;
    bool m_bNavigated = false;
    std::shared_ptr<WbPicture> m_pic;
    int m_frame = 0;
    // Counts completed passes through all frames; NextFrame compares it with PlayCount.
    UINT m_played = 0;
    IDispatch* m_doc = NULL;
    WbBlock m_bits;  // the shown frame over the page
};

LRESULT CALLBACK WbWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_NCCREATE stores the object, and null again after WM_NCDESTROY.
    WbControl* ctl = (WbControl*)GetWindowLongPtrW(hWnd, GWLP_USERDATA);
    switch (msg) {
    case WM_NCCREATE:
        // WM_NCCREATE goes on to DefWindowProc, whose result lets window creation continue.
        ctl = new WbControl(hWnd);
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, (LONG_PTR)ctl);
        break;
    case WM_NCDESTROY:
        if (ctl) {
            // The pointer is cleared first, so any message arriving during the release finds no
            // object.
            SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
            ctl->Detach();
            ctl->Release();
        }
        break;
    case WM_ERASEBKGND:
        // Nothing is erased, because Paint covers the whole client area itself.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hWnd, &ps);
        if (ctl) ctl->Paint(dc);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        // Paints into the DC passed in wParam; this is how WbCapture reads the control.
        if (ctl) ctl->Paint((HDC)wParam);
        return 0;
    case WM_TIMER:
        // Other timers go on to DefWindowProc.
        if (ctl && wParam == kFrameTimer) {
            ctl->NextFrame();
            return 0;
        }
        break;
    default:
        // The pointer is returned without an added reference.
        if (msg == AfxControlUnknownMessage()) return (LRESULT)(ctl ? static_cast<IUnknown*>(ctl) : NULL);
        break;
    }
    return DefWindowProcW(hWnd, msg, wParam, lParam);
}

}  // namespace

BOOL WebBrowserRegisterClass()
{
    WNDCLASSW wc = {};
    // An existing class counts as registered, so repeated calls are harmless.
    if (GetClassInfoW(GetModuleHandleW(NULL), kWebBrowserClassName, &wc)) return TRUE;
    // CS_GLOBALCLASS lets dialog templates of any module in the process find the class. Horizontal
    // and vertical redraw repaint on resize, since Paint places the picture by the client size.
    wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = WbWndProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.lpszClassName = kWebBrowserClassName;
    // A class registered by another caller between the check and this call also counts as success.
    return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}
