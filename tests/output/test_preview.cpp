/*
 * Runs the WebP preview dialog against a live CEF browser. Each test starts CEF, creates the
 * dialog without a parent, and tears both down again. The tests write real WebP files with libwebp
 * and pass them to LoadResult. They then check the window title, the browser's URL and painted
 * pixels, the browser's place below the save link, the Enter and Esc keys, and copying the result
 * through CopyResultTo and the save dialog. The browser is created asynchronously, so most tests
 * pump messages until BrowserWindow returns a handle. Error boxes are answered by CDialogAnswerer,
 * and swapping g_pfnWriteFileBytes simulates a full disk.
 */
#include "win_gtest.h"
#include "Pump.h"
#include "DialogAnswerer.h"
#include "FileCopy.h"
#include "PreviewWebpDlg.h"
#include "TempDir.h"
#include "TovrelApp.h"
#include "cef_app.h"
#include <webp/encode.h>
#include <vector>

namespace {

// A still WebP of w x h written by libwebp itself.
bool WriteWebp(LPCWSTR path, int w, int h)
{
    // Every channel is set to 200, which gives a uniform grey picture. ResultReachesTheBrowser
    // looks for that grey at the browser's centre. The buffer holds w*h*3 bytes, so 400x300 needs
    // 360000.
    std::vector<uint8_t> rgb(w * h * 3, 200);
    uint8_t* out = NULL;
    // Encodes lossy at quality 75 with a row stride of w*3. It returns the encoded byte count, or
    // 0 on failure, and the buffer in out must be released with WebPFree.
    size_t n = WebPEncodeRGB(rgb.data(), w, h, w * 3, 75, &out);
    if (!n) return false;
    HANDLE f = ::CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD done = 0;
    // A short write counts as failure, as do a failed open and a failed write.
    bool ok = f != INVALID_HANDLE_VALUE && ::WriteFile(f, out, (DWORD)n, &done, NULL) && done == n;
    // The handle is closed, and the encoded buffer freed, whether or not the write succeeded.
    if (f != INVALID_HANDLE_VALUE) ::CloseHandle(f);
    WebPFree(out);
    return ok;
}

// The write seam of a full disk.
BOOL WINAPI NoRoomLeft(HANDLE, LPCVOID, DWORD, LPDWORD done, LPOVERLAPPED)
{
    *done = 0;
    ::SetLastError(ERROR_DISK_FULL);
    // Has WriteFile's signature, so it can be assigned to g_pfnWriteFileBytes. It reports zero
    // bytes written and leaves ERROR_DISK_FULL as the last error.
    return FALSE;
}

class PreviewTest : public ::testing::Test {
protected:
    PreviewTest() : m_dir(L"preview") {}
    void SetUp() override
    {
        CefMainArgs args(::GetModuleHandleW(NULL));
        CefSettings settings;
        // With multi_threaded_message_loop CEF runs its own UI thread, so the test thread only has
        // to pump its own Windows messages.
        settings.no_sandbox = 1;
        settings.multi_threaded_message_loop = 1;
        CefInitialize(args, settings, NULL, NULL);
        m_dlg = new CPreviewWebpDlg;
        // An ASSERT failing in SetUp skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_dlg->Create(CPreviewWebpDlg::IDD, NULL));
    }
    void TearDown() override
    {
        // The window is destroyed before CefShutdown, so the browser it hosts goes away while CEF
        // is still running.
        m_dlg->DestroyWindow();
        delete m_dlg;
        CefShutdown();
    }
    CString Title()
    {
        CString s;
        m_dlg->GetWindowText(s);
        return s;
    }
    HWND BrowserWindow()
    {
        // m_client may be null, and GetBrowser may return nothing until creation has been
        // reported. Either way the result is NULL.
        CefRefPtr<CefBrowser> b = m_dlg->m_client ? m_dlg->m_client->GetBrowser() : NULL;
        return b ? b->GetHost()->GetWindowHandle() : NULL;
    }
    CTempDir m_dir;
    CPreviewWebpDlg* m_dlg = nullptr;
};

TEST_F(PreviewTest, TitleFromSizeAndCanvas)
{
    CString path = m_dir.File(L"a.webp");
    ASSERT_TRUE(WriteWebp(path, 400, 300));
    // Waits up to 5000 ms for the browser before handing over a result.
    ASSERT_TRUE(PumpUntil([&] { return BrowserWindow() != NULL; }, 5000));
    m_dlg->LoadResult(path);
    WIN32_FILE_ATTRIBUTE_DATA fa;
    ::GetFileAttributesExW(path, GetFileExInfoStandard, &fa);
    CString expected;
    // The expected title is the file size in KiB with one decimal, then width X height. A
    // 1536-byte file would give "1.5K, 400X300".
    expected.Format(L"%.1fK, 400X300", fa.nFileSizeLow / 1024.0);
    EXPECT_EQ(U8(expected), U8(Title()));
    EXPECT_EQ(U8(path), U8(m_dlg->m_szResultFile));

    // A missing file leaves a title with only the size, 0.0K, and no dimensions.
    m_dlg->LoadResult(m_dir.File(L"missing.webp"));
    EXPECT_EQ("0.0K", U8(Title()));
    CString notWebp = m_dir.File(L"b.webp");
    HANDLE f = ::CreateFileW(notWebp, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    // 2048 bytes, the first 1 and the rest 0, are not a WebP. The title shows only 2048 / 1024 =
    // 2.0K.
    char junk[2048] = {1};
    DWORD n;
    ::WriteFile(f, junk, sizeof(junk), &n, NULL);
    ::CloseHandle(f);
    m_dlg->LoadResult(notWebp);
    EXPECT_EQ("2.0K", U8(Title()));
}

TEST_F(PreviewTest, ResultBeforeTheBrowserExistsSetsOnlyTheTitle)
{
    CString path = m_dir.File(L"early.webp");
    ASSERT_TRUE(WriteWebp(path, 64, 32));
    EXPECT_EQ(NULL, BrowserWindow());  // creation reports later, through the message loop
    m_dlg->LoadResult(path);
    // Even without a browser, the title still carries the picture's dimensions.
    EXPECT_NE(std::string::npos, U8(Title()).find("64X32"));
    // Waiting here lets browser creation finish before TearDown shuts CEF down.
    ASSERT_TRUE(PumpUntil([&] { return BrowserWindow() != NULL; }, 5000));
}

// Once the browser exists, a new result goes to it: its page is the file and shows the picture.
TEST_F(PreviewTest, ResultReachesTheBrowser)
{
    ASSERT_TRUE(PumpUntil([&] { return BrowserWindow() != NULL; }, 5000));
    m_dlg->MoveWindow(60, 60, 400, 300);
    // The dialog must be on screen and topmost, so that GetPixel reads what the browser painted
    // and not a window covering it.
    m_dlg->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    CString path = m_dir.File(L"shown.webp");
    ASSERT_TRUE(WriteWebp(path, 64, 32));
    m_dlg->LoadResult(path);
    CefRefPtr<CefBrowser> b = m_dlg->m_client->GetBrowser();
    // The load is asynchronous. The main frame's URL containing the file name shows that the file
    // itself became the page.
    ASSERT_TRUE(PumpUntil([&] { return U8(CString(b->GetMainFrame()->GetURL().c_str())).find("shown.webp") != std::string::npos; }, 5000));
    CRect rc;
    ::GetClientRect(BrowserWindow(), &rc);
    const CPoint mid = rc.CenterPoint();
    COLORREF p = 0;
    ASSERT_TRUE(PumpUntil([&] {
        HDC hdc = ::GetDC(BrowserWindow());
        p = ::GetPixel(hdc, mid.x, mid.y);
        ::ReleaseDC(BrowserWindow(), hdc);
        // A tolerance of 8 on each channel allows for lossy encoding and scaling of the grey.
        return abs(GetRValue(p) - 200) < 8 && abs(GetGValue(p) - 200) < 8 && abs(GetBValue(p) - 200) < 8;
    }, 5000)) << std::hex << p;
    m_dlg->ShowWindow(SW_HIDE);
}

// A hidden preview lets go of the animation, so its memory is there for the next generate; shown
// again, it plays the same result.
TEST_F(PreviewTest, AHiddenPreviewHoldsNoAnimation)
{
    ASSERT_TRUE(PumpUntil([&] { return BrowserWindow() != NULL; }, 5000));
    m_dlg->MoveWindow(60, 60, 400, 300);
    CString path = m_dir.File(L"again.webp");
    ASSERT_TRUE(WriteWebp(path, 64, 32));
    m_dlg->LoadResult(path);
    CefRefPtr<CefBrowser> b = m_dlg->m_client->GetBrowser();
    auto url = [&] { return U8(CString(b->GetMainFrame()->GetURL().c_str())); };
    // The second round shows that the same result plays again after a close.
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        m_dlg->ShowWindow(SW_SHOWNORMAL);
        ASSERT_TRUE(PumpUntil([&] { return url().find("again.webp") != std::string::npos; }, 5000)) << url();
        m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);  // its close
        // Closing navigates the browser to about:blank, which releases the animation.
        ASSERT_TRUE(PumpUntil([&] { return url() == "about:blank"; }, 5000)) << url();
    }
}

TEST_F(PreviewTest, BrowserFillsTheAreaBelowTheLink)
{
    ASSERT_TRUE(PumpUntil([&] { return BrowserWindow() != NULL; }, 5000));
    m_dlg->MoveWindow(50, 50, 500, 400);
    CRect link, browser, client;
    m_dlg->m_btnSaveAs.GetWindowRect(&link);
    m_dlg->ScreenToClient(&link);
    ::GetWindowRect(BrowserWindow(), &browser);
    m_dlg->ScreenToClient(&browser);
    m_dlg->GetClientRect(&client);
    // The browser starts 6 pixels below the save link and reaches the client area's left, right
    // and bottom edges.
    EXPECT_EQ(link.bottom + 6, browser.top);
    EXPECT_EQ(0, browser.left);
    EXPECT_EQ(client.right, browser.right);
    EXPECT_EQ(client.bottom, browser.bottom);
}

TEST_F(PreviewTest, EnterDoesNothingEscHides)
{
    m_dlg->ShowWindow(SW_SHOWNORMAL);
    // IDOK is what Enter sends. The dialog must stay visible after it.
    m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(m_dlg->IsWindowVisible());
    m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(m_dlg->IsWindowVisible());
    EXPECT_TRUE(::IsWindow(m_dlg->m_hWnd));  // kept for the next result
}

TEST_F(PreviewTest, SaveAsCopies)
{
    CString result = m_dir.File(L"r.webp");
    ASSERT_TRUE(WriteWebp(result, 40, 20));
    m_dlg->LoadResult(result);
    std::string bytes = ReadFileBytes(result);

    // a new file
    EXPECT_TRUE(m_dlg->CopyResultTo(m_dir.File(L"new.webp")));
    EXPECT_EQ(bytes, ReadFileBytes(m_dir.File(L"new.webp")));
    // over an existing file
    ::WritePrivateProfileStringW(L"x", L"y", L"z", m_dir.File(L"old.webp"));
    EXPECT_TRUE(m_dlg->CopyResultTo(m_dir.File(L"old.webp")));
    EXPECT_EQ(bytes, ReadFileBytes(m_dir.File(L"old.webp")));
    // onto itself: the result survives
    EXPECT_TRUE(m_dlg->CopyResultTo(result));
    EXPECT_EQ(bytes, ReadFileBytes(result));
    // The "\.\" names the same file by another path. A copy onto it must not truncate the result.
    CString sameByOtherName = m_dir.Path() + L"\\.\\r.webp";
    EXPECT_TRUE(m_dlg->CopyResultTo(sameByOtherName));
    EXPECT_EQ(bytes, ReadFileBytes(result));
    // a folder that does not exist: the error named, nothing left behind
    {
        // Answers the error box with OK, and records its text for the checks below.
        CDialogAnswerer answer(IDOK);
        EXPECT_FALSE(m_dlg->CopyResultTo(m_dir.File(L"nofolder\\x.webp")));
        ASSERT_EQ(1, answer.Count());
        EXPECT_EQ(0, answer.Dialogs()[0].text.find("文件没有保存：")) << answer.Dialogs()[0].text;
        // Error code 3 is the system's path-not-found code, and it appears in the message.
        EXPECT_NE(std::string::npos, answer.Dialogs()[0].text.find("（错误代码 3）"));
        EXPECT_FALSE(FileExists(m_dir.File(L"nofolder\\x.webp")));
    }
    // a disk that fills up part way: the old file stays as it was
    ::WritePrivateProfileStringW(L"x", L"y", L"kept", m_dir.File(L"keep.webp"));
    const std::string before = ReadFileBytes(m_dir.File(L"keep.webp"));
    // Every write now reports a full disk. The real WriteFile goes back before the assertions
    // below, so a failing ASSERT cannot leave the fake in place.
    g_pfnWriteFileBytes = NoRoomLeft;
    CDialogAnswerer answer(IDOK);
    EXPECT_FALSE(m_dlg->CopyResultTo(m_dir.File(L"keep.webp")));
    g_pfnWriteFileBytes = ::WriteFile;
    ASSERT_EQ(1, answer.Count());
    EXPECT_EQ("磁盘空间不足，文件没有保存。目的位置原有的文件没有改动，请腾出空间或另选位置后再试。", answer.Dialogs()[0].text);
    // The full-disk save leaves the existing target byte for byte as it was.
    EXPECT_EQ(before, ReadFileBytes(m_dir.File(L"keep.webp")));
}

TEST_F(PreviewTest, SaveAsThroughTheFileDialog)
{
    CString result = m_dir.File(L"r2.webp");
    ASSERT_TRUE(WriteWebp(result, 40, 20));
    m_dlg->LoadResult(result);
    CString target = m_dir.File(L"chosen.webp");
    CDialogAnswerer answer(IDOK);
    answer.OnDialog([&](HWND hDlg, int&) {
        // the save dialog's file name field (combo box or edit, whichever the dialog has)
        if (!::SetDlgItemTextW(hDlg, 1148, target)) ::SetDlgItemTextW(hDlg, 1152, target);
    });
    // UM_SAVE_AS opens the save dialog, which the callback fills in. The message returns 0.
    EXPECT_EQ(0, m_dlg->SendMessage(UM_SAVE_AS));
    EXPECT_EQ(ReadFileBytes(result), ReadFileBytes(target));

    // cancelled: nothing happens
    CDialogAnswerer cancel(IDCANCEL);
    ::DeleteFileW(target);
    // The cancel answerer dismisses the dialog, so no copy is made.
    EXPECT_EQ(0, m_dlg->SendMessage(UM_SAVE_AS));
    EXPECT_FALSE(FileExists(target));
}

}  // namespace
