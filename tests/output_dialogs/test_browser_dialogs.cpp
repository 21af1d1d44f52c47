/*
 * Tests the version-check dialog and the font scaler held by two dialogs. The update test watches
 * control events so each DocumentComplete from the browser item records its address. Meanwhile a
 * CDialogScript reads the control, its class, the version text and the document, presses Enter and
 * then cancels with Esc. The template helper creates a dialog modeless, scales its template font
 * to 144 pixels per inch, checks the control's font and restores it.
 */
#include "win_gtest.h"
#include "dialog_script.h"
#include "Gifexplorer.h"
#include "PreviewDlg.h"
#include "UpdateDlg.h"
#include <afxdisp.h>
#include <vector>
#include "webbrowser.h"
#include <string>

namespace {

CString ClassOf(HWND h)
{
    WCHAR cls[64] = {0};
    ::GetClassNameW(h, cls, 64);
    return cls;
}

// The window's client area as it shows on screen, at (x, y).
COLORREF ScreenPixel(HWND h, int x, int y)
{
    HDC dc = ::GetDC(h);
    COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(h, dc);
    return c;
}

TEST(UpdateDlg, ShowsTheInstalledVersionAndThePageInTheControl)
{
    struct Probe : CUpdateDlg {
        bool bound = false;
        CString cls, version, pageText;
        bool hasDocument = false, openAfterEnter = false;
        std::vector<CString> loaded;  // addresses of the pages the control reported complete
        LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
        {
            const AFX_CONTROL_EVENT* e = (const AFX_CONTROL_EVENT*)l;
            // Only DocumentComplete from this dialog's browser item with two arguments is
            // recorded; every message still goes on to the dialog.
            if (msg == AfxControlEventMessage() && e && e->dispid == WEBBROWSER_DISPID_DOCUMENTCOMPLETE &&
                e->hWndCtl == ::GetDlgItem(m_hWnd, IDC_UPDATE_BROWSER) && e->pParams && e->pParams->cArgs == 2) {
                const VARIANT& url = e->pParams->rgvarg[0];  // the last argument
                // The argument may come as a reference to a VARIANT and is unwrapped first;
                // anything that is not a non-null string is recorded as "?".
                const VARIANT* v = V_VT(&url) == (VT_VARIANT | VT_BYREF) ? V_VARIANTREF(&url) : &url;
                loaded.push_back(V_VT(v) == VT_BSTR && V_BSTR(v) ? CString(V_BSTR(v)) : CString(L"?"));
            }
            return CUpdateDlg::WindowProc(msg, w, l);
        }
    } dlg;
    CDialogScript script([&](HWND hDlg) {
        dlg.bound = dlg.m_browser.m_hWnd == ::GetDlgItem(hDlg, IDC_UPDATE_BROWSER);
        dlg.cls = ClassOf(dlg.m_browser.m_hWnd);
        dlg.version = ItemText(hDlg, IDC_UPDATE_VERSION);
        LPDISPATCH doc = dlg.m_browser.GetDocument();
        dlg.hasDocument = doc != NULL;
        if (doc) doc->Release();
        PostKey(dlg.m_browser.m_hWnd, VK_RETURN);
        // A predicate that never holds makes WaitFor just pump for 200 ms, so the posted Enter is
        // handled before the check.
        WaitFor([] { return false; }, 200);
        // MFC clears WF_CONTINUEMODAL when the modal loop is ended, so the flag still set means
        // Enter left the dialog open.
        dlg.openAfterEnter = ::IsWindow(hDlg) && (dlg.m_nFlags & WF_CONTINUEMODAL);
        PostKey(dlg.m_browser.m_hWnd, VK_ESCAPE);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(script.TimedOut());
    EXPECT_TRUE(dlg.bound);
    EXPECT_TRUE(dlg.cls == kWebBrowserClassName);
    EXPECT_EQ("1.1.3.0", Utf8(dlg.version));
    EXPECT_TRUE(dlg.m_strVersion == dlg.version);
    EXPECT_TRUE(dlg.hasDocument);
    EXPECT_TRUE(dlg.openAfterEnter);
    CString page;
    page.LoadString(IDS_UPDATE_PAGE);
    EXPECT_NE(-1, page.Find(L"/pn_version_update.htm"));
    // The control was sent that address, once.
    ASSERT_EQ(1u, dlg.loaded.size());
    EXPECT_EQ(Utf8(page), Utf8(dlg.loaded[0]));
}

// The dialogs that hold a font scaler lay out their own template with it (the control nId gets
// the template's font at the new density), and put the font back.
template <class D>
void ExpectScalerOfItsOwnTemplate(const char* name, int nId)
{
    SCOPED_TRACE(name);
    D dlg(NULL);
    ASSERT_TRUE(dlg.Create(D::IDD, NULL));
    HWND item = ::GetDlgItem(dlg.m_hWnd, nId);
    ASSERT_TRUE(item != NULL);
    const HFONT before = (HFONT)::SendMessageW(item, WM_GETFONT, 0, 0);
    // The template is read again by its ID, and the scaled font is applied to the created dialog's
    // controls.
    dlg.m_fontScaler.Scale(AfxGetInstanceHandle(), dlg.m_hWnd, D::IDD, 144.0);
    ASSERT_EQ(dlg.m_hWnd, dlg.m_fontScaler.m_hDlg);
    const HFONT scaled = (HFONT)::SendMessageW(item, WM_GETFONT, 0, 0);
    EXPECT_EQ(dlg.m_fontScaler.m_hScaledFont, scaled);
    LOGFONTW lf = {};
    ASSERT_NE(0, ::GetObjectW(scaled, sizeof(lf), &lf));
    EXPECT_EQ(-18, lf.lfHeight);  // the template's 9 points at 144 pixels per inch
    dlg.m_fontScaler.Restore();
    EXPECT_EQ(before, (HFONT)::SendMessageW(item, WM_GETFONT, 0, 0));
    dlg.DestroyWindow();
}

TEST(FontScaler, PreviewAndVersionPageHoldOne)
{
    ExpectScalerOfItsOwnTemplate<CPreviewDlg>("GIF preview", IDC_PREVIEWGIF_SAVE);
    ExpectScalerOfItsOwnTemplate<CUpdateDlg>("version page", IDC_UPDATE_VERSION);
}

}  // namespace
