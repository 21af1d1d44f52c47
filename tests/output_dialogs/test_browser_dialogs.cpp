#include "win_gtest.h"
#include "dialog_script.h"
#include "Gifexplorer.h"
#include "UpdateDlg.h"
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
    } dlg;
    CDialogScript script([&](HWND hDlg) {
        dlg.bound = dlg.m_browser.m_hWnd == ::GetDlgItem(hDlg, IDC_UPDATE_BROWSER);
        dlg.cls = ClassOf(dlg.m_browser.m_hWnd);
        dlg.version = ItemText(hDlg, IDC_UPDATE_VERSION);
        LPDISPATCH doc = dlg.m_browser.GetDocument();
        dlg.hasDocument = doc != NULL;
        if (doc) doc->Release();
        PostKey(dlg.m_browser.m_hWnd, VK_RETURN);
        WaitFor([] { return false; }, 200);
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
}

// The GIF preview's template with its control, bound by dialog data exchange, shows a GIF.
TEST(PreviewGifTemplate, CreatesTheControlThatPlaysAGif)
{
    struct CHost : CDialog {
        CHost() : CDialog(IDD_PREVIEW_GIF) {}
        CGifexplorer m_browser;
        void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_PREVIEWGIF_BROWSER, m_browser); }
    } host;
    ASSERT_TRUE(host.Create(IDD_PREVIEW_GIF, NULL));
    host.SetWindowPos(&CWnd::wndTopMost, 30, 30, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ASSERT_TRUE(host.m_browser.m_hWnd);
    EXPECT_TRUE(ClassOf(host.m_browser.m_hWnd) == kWebBrowserClassName);
    EXPECT_TRUE(host.GetDlgItem(IDC_PREVIEWGIF_TAG) && !host.GetDlgItem(IDC_PREVIEWGIF_TAG)->IsWindowVisible());

    CString dir(DLG_TEST_DATA);
    dir.Replace(L'/', L'\\');
    host.m_browser.Navigate(L"Z:" + dir + L"\\anim3.gif", NULL, NULL, NULL, NULL);
    CRect rc;
    host.m_browser.GetClientRect(&rc);
    HWND b = host.m_browser.m_hWnd;
    auto centre = [&] {
        ::RedrawWindow(b, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        return ScreenPixel(b, rc.Width() / 2, rc.Height() / 2);
    };
    EXPECT_EQ(RGB(255, 0, 0), centre());
    EXPECT_TRUE(WaitFor([&] { return centre() == RGB(0, 255, 0); }, 3000));
    EXPECT_TRUE(WaitFor([&] { return centre() == RGB(0, 0, 255); }, 3000));
    LPDISPATCH doc = host.m_browser.GetDocument();
    EXPECT_TRUE(doc);
    if (doc) doc->Release();
    host.DestroyWindow();
}

}  // namespace
