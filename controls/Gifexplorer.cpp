/*
 * Wraps the web-browser ActiveX control as a CWnd. Create ignores the class name and context and
 * creates the control from its CLSID. GetDocument and Navigate reach the control's dispatch
 * interface through InvokeHelper with fixed dispatch ids.
 */
#include "Gifexplorer.h"
#include "webbrowser.h"

namespace {
// The control's window class exists before any dialog template asks for it.
const BOOL s_bRegistered = WebBrowserRegisterClass();
// {8856F961-340A-11D0-A96B-00C04FD705A2}
const CLSID kClsidWebBrowser = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
}

IMPLEMENT_DYNCREATE(CGifexplorer, CWnd)

CGifexplorer::CGifexplorer() { (void)s_bRegistered; }

CGifexplorer::~CGifexplorer() {}

CLSID CGifexplorer::GetClsid() { return kClsidWebBrowser; }

BOOL CGifexplorer::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CWnd* pParentWnd, UINT nID, void* pContext)
{
    (void)lpszClassName;
    (void)pContext;
    // Registration is repeated on each Create, so the class exists even if this runs before this
    // file's static initialisation.
    WebBrowserRegisterClass();
    return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

LPDISPATCH CGifexplorer::GetDocument()
{
    LPDISPATCH result = NULL;
    // Dispatch id 0xcb is read as a property of type VT_DISPATCH into result.
    InvokeHelper(0xcb, DISPATCH_PROPERTYGET, VT_DISPATCH, (void*)&result, NULL);
    return result;
}

void CGifexplorer::Navigate(LPCTSTR URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData, VARIANT* Headers)
{
    // The parameter types follow Navigate's arguments in order: the URL as a BSTR, then the four
    // variant pointers passed through.
    static const BYTE parms[] = VTS_BSTR VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT;
    InvokeHelper(0x68, DISPATCH_METHOD, VT_EMPTY, NULL, parms, URL, Flags, TargetFrameName, PostData, Headers);
}
