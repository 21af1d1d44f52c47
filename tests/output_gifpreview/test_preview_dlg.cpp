#include "win_gtest.h"
#include "PreviewDlg.h"
#include "AddTextDlg.h"
#include "TovrelApp.h"
#include "TovrelDlg.h"
#include "TovrelUtil.h"
#include "DialogAnswerer.h"
#include "MemoryBudget.h"
#include "MenuKeys.h"
#include "Pump.h"
#include "TempDir.h"
#include "XClicks.h"
#include <shellapi.h>
#include <atomic>
#include <string>
#include <vector>

CTovrelApp theApp;

namespace {

CString FileIn(const char* folder, LPCWSTR name)
{
    CString dir(folder);
    dir.Replace(L'/', L'\\');
    return L"Z:" + dir + L"\\" + name;
}

CString DataFile(LPCWSTR name) { return FileIn(GIFPREVIEW_TEST_DATA, name); }

bool WriteSize(LPCWSTR path, DWORD n)
{
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return false;
    std::vector<char> buf(n, 'g');
    DWORD w = 0;
    BOOL ok = n == 0 || WriteFile(h, buf.data(), n, &w, NULL);
    CloseHandle(h);
    return ok && w == n;
}

int AtLeast(int a, int b) { return a > b ? a : b; }

// The work area of the monitor nearest to a point, as the system reports it.
CRect WorkAreaAt(CPoint p)
{
    MONITORINFO mi = {sizeof(mi)};
    ::GetMonitorInfoW(::MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), &mi);
    return mi.rcWork;
}

// Where a window of size s asked for at p ends up: moved in where it would leave the work area.
CPoint KeptInside(CPoint p, CSize s)
{
    const CRect work = WorkAreaAt(p);
    return CPoint(p.x + s.cx > work.right ? work.right - s.cx : p.x, p.y + s.cy > work.bottom ? work.bottom - s.cy : p.y);
}

// The program's folder, where the preview looks for the upload tool.
CString ProgramFolder()
{
    WCHAR exe[MAX_PATH];
    GetModuleFileNameW(NULL, exe, MAX_PATH);
    CString s(exe);
    return s.Left(s.ReverseFind(L'\\'));
}

// The colour shown on screen at a client point of a window.
COLORREF ScreenPixel(HWND h, int x, int y)
{
    HDC dc = ::GetDC(h);
    COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(h, dc);
    return c;
}

// The preview with the recording window's place given by the test and the actions that
// leave the program recorded (and, when asked, carried out).
class CTestPreview : public CPreviewDlg {
public:
    CRect m_rcRec{100, 50, 500, 90};
    int m_nCapture = 0;
    BOOL m_bIconic = FALSE;
    BOOL m_bRealShell = FALSE;
    BOOL m_bRealEditor = FALSE;
    struct Shell {
        CString file, params;
        int show;
    };
    std::vector<Shell> m_shell;
    CString m_strSaveTo;
    int m_nEditor = 0, m_nQr = 0, m_nChoose = 0;

protected:
    void GetRecordingPlace(CRect& rc, int& cap, BOOL& iconic) override
    {
        rc = m_rcRec;
        cap = m_nCapture;
        iconic = m_bIconic;
    }
    void OpenShell(LPCWSTR file, LPCWSTR params, int show) override
    {
        m_shell.push_back({file, params, show});
        if (m_bRealShell) CPreviewDlg::OpenShell(file, params, show);
    }
    BOOL ChooseSavePath(CString& path) override
    {
        m_nChoose++;
        path = m_strSaveTo;
        return !path.IsEmpty();
    }
    void RunEditor() override
    {
        if (m_bRealEditor) CPreviewDlg::RunEditor();
        m_nEditor++;
    }
    void RunQrCode() override { m_nQr++; }
};

class PreviewDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pMain = new CTovrelDlg;
        m_result = m_dir.File(L"result.gif");
        ASSERT_TRUE(CopyFileW(DataFile(L"two.gif"), m_result, FALSE));
        m_pMain->m_strResultFile = m_result;
        theApp.m_pMainWnd = m_pMain;
        ASSERT_TRUE(m_dlg.Create(CPreviewDlg::IDD, NULL));
    }
    void TearDown() override
    {
        if (m_dlg.m_hWnd) m_dlg.DestroyWindow();
        theApp.m_pMainWnd = NULL;
        delete m_pMain;
    }
    CRect WindowRect()
    {
        CRect rc;
        m_dlg.GetWindowRect(&rc);
        return rc;
    }
    CTempDir m_dir{L"gifpreview"};
    CString m_result;
    CTovrelDlg* m_pMain = nullptr;
    CTestPreview m_dlg;
};

TEST_F(PreviewDlgTest, ShowResultSizesAndPlacesTheDialog)
{
    const int cyc = GetSystemMetrics(SM_CYCAPTION);
    struct Case {
        CRect rec;
        int capture, w, h;
        CSize size;
        CPoint pos;
    } cases[] = {
        // 260 is raised to 300, and the height to at least 150
        {CRect(100, 50, 500, 90), 0, 200, 100, CSize(300, AtLeast(150, 100 + 4 * cyc)), CPoint(500, 50)},
        {CRect(100, 50, 500, 90), 0, 400, 300, CSize(460, 300 + 4 * cyc), CPoint(500, 50)},
        // at least three times the recording window plus its capture area
        {CRect(10, 20, 300, 120), 200, 100, 100, CSize(300, 500), CPoint(300, 20)},
        // right edge at 1200, left of the screen, too low: (100, 100)
        {CRect(900, 50, 1200, 90), 0, 200, 100, CSize(300, AtLeast(150, 100 + 4 * cyc)), CPoint(100, 100)},
        {CRect(-300, 50, -10, 90), 0, 200, 100, CSize(300, AtLeast(150, 100 + 4 * cyc)), CPoint(100, 100)},
        {CRect(100, -5, 500, 35), 0, 200, 100, CSize(300, AtLeast(150, 100 + 4 * cyc)), CPoint(100, 100)},
        {CRect(100, 701, 500, 740), 0, 200, 100, CSize(300, AtLeast(150, 100 + 4 * cyc)), CPoint(100, 100)},
        // the edges themselves still count (a window reaching past the work area is moved in)
        {CRect(600, 700, 1000, 740), 0, 200, 100, CSize(300, AtLeast(150, 100 + 4 * cyc)),
         KeptInside(CPoint(1000, 700), CSize(300, AtLeast(150, 100 + 4 * cyc)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rec.left << "," << c.rec.top << "," << c.rec.right);
        m_dlg.ShowWindow(SW_HIDE);
        m_dlg.m_rcRec = c.rec;
        m_dlg.m_nCapture = c.capture;
        m_dlg.ShowResult(c.w, c.h, 12.34f);
        EXPECT_EQ(c.size, WindowRect().Size());
        EXPECT_EQ(c.pos, WindowRect().TopLeft());
        EXPECT_TRUE(m_dlg.IsWindowVisible());
    }
    CString text;
    m_dlg.m_stSize.GetWindowText(text);
    EXPECT_EQ("12.3K", U8(text));
    EXPECT_TRUE(m_dlg.m_stSize.m_bBold);
}

// Dark pixels of the size text as the screen shows it.
int InkOf(CWnd& w)
{
    w.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CRect rc;
    w.GetClientRect(&rc);
    HDC dc = ::GetDC(w.m_hWnd);
    int n = 0;
    for (int y = 0; y < rc.Height(); y++)
        for (int x = 0; x < rc.Width(); x++) {
            COLORREF c = ::GetPixel(dc, x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) n++;
        }
    ::ReleaseDC(w.m_hWnd, dc);
    return n;
}

TEST_F(PreviewDlgTest, TheSizeTextShowsBold)
{
    m_dlg.ShowResult(200, 100, 1234.5f);
    m_dlg.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    int bold = InkOf(m_dlg.m_stSize);
    m_dlg.m_stSize.m_bBold = false;
    int plain = InkOf(m_dlg.m_stSize);
    EXPECT_GT(plain, 10);
    EXPECT_GT(bold, plain + plain / 4) << bold << " vs " << plain;
}

TEST_F(PreviewDlgTest, AVisibleDialogKeepsItsPlaceAndAMinimisedOwnerLeavesItHidden)
{
    m_dlg.m_bIconic = TRUE;
    m_dlg.ShowResult(200, 100, 1.0f);
    EXPECT_FALSE(m_dlg.IsWindowVisible());
    EXPECT_EQ(300, WindowRect().Width());
    EXPECT_EQ(CPoint(500, 50), WindowRect().TopLeft());
    m_dlg.m_bIconic = FALSE;
    m_dlg.ShowResult(200, 100, 1.0f);
    ASSERT_TRUE(m_dlg.IsWindowVisible());
    m_dlg.ShowResult(800, 600, 5.0f);  // visible: only the text changes
    EXPECT_EQ(300, WindowRect().Width());
    CString text;
    m_dlg.m_stSize.GetWindowText(text);
    EXPECT_EQ("5.0K", U8(text));
}

TEST_F(PreviewDlgTest, LayoutPutsTheButtonsInARowUnderTheSizeText)
{
    m_dlg.ShowResult(400, 300, 1.0f);
    for (CSize size : {CSize(460, 400), CSize(200, 150), CSize(700, 500)}) {
        m_dlg.SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        CRect client, browser, text, edit, save, help;
        m_dlg.GetClientRect(&client);
        auto place = [&](CWnd& w, CRect& r) {
            w.GetWindowRect(&r);
            m_dlg.ScreenToClient(&r);
        };
        place(m_dlg.m_browser, browser);
        place(m_dlg.m_stSize, text);
        place(m_dlg.m_btnEdit, edit);
        place(m_dlg.m_btnSave, save);
        place(m_dlg.m_btnHelp, help);
        int b = edit.Height() + 1;
        EXPECT_EQ(CRect(0, 0, client.Width(), client.Height() - 2 * b), browser);
        EXPECT_EQ(CRect(5, client.Height() - 2 * b, 5 + client.Width(), client.Height() - b), text);
        EXPECT_EQ(client.Height() - b, edit.top);
        EXPECT_EQ(1, edit.left);
        EXPECT_EQ(edit.Width() + 2, save.left);
        EXPECT_EQ(edit.Width() + save.Width() + 3, help.left);
        EXPECT_EQ(edit.top, save.top);
        EXPECT_EQ(edit.top, help.top);
    }
    // the smallest size the frame can be dragged to
    MINMAXINFO mmi = {};
    m_dlg.SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
    EXPECT_EQ(200, mmi.ptMinTrackSize.x);
    EXPECT_EQ(150, mmi.ptMinTrackSize.y);
}

TEST_F(PreviewDlgTest, ClosingKeepsTheResultFileAndDeletesOnlyItsOwnTemporaryFile)
{
    // at the start the dialog shows the recording window's result
    EXPECT_TRUE(m_dlg.m_strPath == m_result);
    EXPECT_FALSE(m_dlg.OwnsFile());
    m_dlg.ShowResult(40, 30, 1.0f);
    m_dlg.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box
    EXPECT_TRUE(PumpUntil([&] { return !m_dlg.IsWindowVisible(); }, 5000));
    EXPECT_TRUE(FileExists(m_result));  // the WebP preview may still show it

    m_dlg.NewTempName();
    CString first = m_dlg.m_strPath;
    WCHAR tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    EXPECT_EQ(0, first.Find(tmp));
    EXPECT_TRUE(first.Right(4) == L".gif");
    EXPECT_EQ(5, first.Mid(lstrlenW(tmp)).Remove(L'-'));  // hour-minute-second-month-day-random
    ASSERT_TRUE(WriteSize(first, 10));
    m_dlg.NewTempName();  // the previous temporary file goes (in the same second its name may be made new)
    EXPECT_TRUE(!FileExists(first) || (first == m_dlg.m_strPath && ReadFileBytes(first).empty()));
    ASSERT_TRUE(WriteSize(m_dlg.m_strPath, 10));
    CString second = m_dlg.m_strPath;
    m_dlg.ShowResult(40, 30, 1.0f);
    m_dlg.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(PumpUntil([&] { return !m_dlg.IsWindowVisible(); }, 5000));
    EXPECT_FALSE(FileExists(second));
    EXPECT_TRUE(::IsWindow(m_dlg.m_hWnd));  // hidden, ready for the next GIF
    EXPECT_TRUE(FileExists(m_result));

    // a path given by someone else is never deleted, neither by the next name nor by closing
    CString other = m_dir.File(L"kept.gif");
    ASSERT_TRUE(WriteSize(other, 10));
    m_dlg.m_strPath = other;
    m_dlg.SendMessage(WM_CLOSE);
    m_dlg.NewTempName();
    EXPECT_TRUE(FileExists(other));

    // the window's end takes its temporary file with it
    ASSERT_TRUE(WriteSize(m_dlg.m_strPath, 10));
    CString third = m_dlg.m_strPath;
    m_dlg.DestroyWindow();
    EXPECT_FALSE(FileExists(third));
    EXPECT_TRUE(FileExists(m_result));
}

TEST_F(PreviewDlgTest, ShowGifPlaysTheFileWithItsSize)
{
    m_dlg.NewTempName();
    ASSERT_TRUE(CopyFileW(DataFile(L"two.gif"), m_dlg.m_strPath, FALSE));
    m_dlg.ShowGif(40, 30);
    m_dlg.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_TRUE(m_dlg.IsWindowVisible());
    CString text, want;
    m_dlg.m_stSize.GetWindowText(text);
    want.Format(L"%.1fK", GetFileSizeKB(m_dlg.m_strPath));
    EXPECT_TRUE(want == text) << U8(text);
    CRect rc;
    m_dlg.m_browser.GetClientRect(&rc);
    HWND b = m_dlg.m_browser.m_hWnd;
    auto centre = [&] {
        ::RedrawWindow(b, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        return ScreenPixel(b, rc.Width() / 2, rc.Height() / 2);
    };
    // the red frame, then the blue one: it plays
    EXPECT_TRUE(PumpUntil([&] { return centre() == RGB(255, 0, 0); }, 3000));
    EXPECT_TRUE(PumpUntil([&] { return centre() == RGB(0, 0, 255); }, 3000));
}

// A GIF larger than the screen: the preview opens inside the work area of its monitor, the
// picture scaled down whole, the close box and the three buttons on the screen where a click
// finds them; a real click on "编辑" reaches it.
TEST_F(PreviewDlgTest, AGifLargerThanTheScreenOpensInsideTheWorkAreaWithEveryButtonOnIt)
{
    struct Case {
        LPCWSTR file;
        int w, h;
        CRect rec;    // the recording window
        bool across;  // red left half, blue right half; else red top half, blue bottom half
    } cases[] = {
        {L"wide.gif", 4000, 3000, CRect(100, 50, 500, 90), true},
        {L"wide.gif", 4000, 3000, CRect(600, 700, 1000, 740), true},  // opens near the bottom right
        {L"tall.gif", 200, 3000, CRect(100, 50, 500, 90), false},
    };
    int clicks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << U8(c.file) << " " << c.rec.right << "," << c.rec.top);
        m_dlg.ShowWindow(SW_HIDE);
        m_dlg.m_rcRec = c.rec;
        m_dlg.NewTempName();
        ASSERT_TRUE(CopyFileW(DataFile(c.file), m_dlg.m_strPath, FALSE));
        m_dlg.ShowGif(c.w, c.h);
        ASSERT_TRUE(m_dlg.IsWindowVisible());
        m_dlg.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        PumpFor(100);
        const CRect win = WindowRect(), work = WorkAreaAt(win.CenterPoint());
        ASSERT_GT(c.h, work.Height());
        CRect inside;
        inside.IntersectRect(&win, &work);
        EXPECT_EQ(win, inside);
        // The close box, at the right end of the caption.
        const CPoint close(win.right - GetSystemMetrics(SM_CXSIZEFRAME) - GetSystemMetrics(SM_CXSIZE) / 2,
                           win.top + GetSystemMetrics(SM_CYSIZEFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2);
        EXPECT_EQ(HTCLOSE, m_dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(close.x, close.y)));
        CRect client;
        m_dlg.GetClientRect(&client);
        m_dlg.ClientToScreen(&client);
        CWnd* buttons[] = {&m_dlg.m_btnEdit, &m_dlg.m_btnSave, &m_dlg.m_btnHelp};
        for (CWnd* b : buttons) {
            CRect r;
            b->GetWindowRect(&r);
            EXPECT_TRUE(b->IsWindowVisible());
            inside.IntersectRect(&r, &client);
            EXPECT_EQ(r, inside);
            inside.IntersectRect(&r, &work);
            EXPECT_EQ(r, inside);
            EXPECT_EQ(b->m_hWnd, ::WindowFromPoint(r.CenterPoint()));
        }
        // The whole picture, scaled down: both halves show.
        CRect br;
        m_dlg.m_browser.GetClientRect(&br);
        HWND hb = m_dlg.m_browser.m_hWnd;
        ::RedrawWindow(hb, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        const CPoint first = c.across ? CPoint(br.Width() / 4, br.Height() / 2) : CPoint(br.Width() / 2, br.Height() / 4);
        const CPoint second = c.across ? CPoint(br.Width() * 3 / 4, br.Height() / 2)
                                       : CPoint(br.Width() / 2, br.Height() * 3 / 4);
        EXPECT_EQ(RGB(255, 0, 0), ScreenPixel(hb, first.x, first.y));
        EXPECT_EQ(RGB(0, 0, 255), ScreenPixel(hb, second.x, second.y));
        // A user's click on "编辑".
        CRect edit;
        m_dlg.m_btnEdit.GetWindowRect(&edit);
        ASSERT_TRUE(XClickAt(edit.CenterPoint().x, edit.CenterPoint().y)) << "no XTest on the display";
        EXPECT_TRUE(PumpUntil([&] { return m_dlg.m_nEditor == clicks + 1; }, 5000));
        clicks = m_dlg.m_nEditor;
        EXPECT_FALSE(m_dlg.IsWindowVisible());
    }
}

// The frame timer's ticks of one window.
int g_ticks = 0;
HWND g_ticking = NULL;

LRESULT CALLBACK CountTicks(int code, WPARAM w, LPARAM l)
{
    const MSG* m = (const MSG*)l;
    if (code == HC_ACTION && w == PM_REMOVE && m->message == WM_TIMER && m->hwnd == g_ticking) g_ticks++;
    return ::CallNextHookEx(NULL, code, w, l);
}

TEST_F(PreviewDlgTest, PlayingHoldsACanvasNotTheFramesAndClosingGivesItBack)
{
    // Shown and closed once first, so that what the window itself costs is not counted.
    m_dlg.ShowGif(40, 30);
    m_dlg.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(PumpUntil([&] { return !m_dlg.IsWindowVisible(); }, 5000));
    const uint64_t MB = 1 << 20, canvas = 640 * 480 * 4;
    const uint64_t mapped = CxMappedBytes(), resident = ResidentMemory();
    ResetPeakMemory();
    CxResetMappedPeak();
    // 60 frames of 640 x 480 in 8 KB: 70 MB as pictures of 32 bits.
    m_dlg.NewTempName();
    ASSERT_TRUE(CopyFileW(FileIn(WB_FIXTURES, L"moving.gif"), m_dlg.m_strPath, FALSE));
    m_dlg.ShowGif(640, 480);
    HWND b = m_dlg.m_browser.m_hWnd;
    g_ticks = 0;
    g_ticking = b;
    HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, CountTicks, NULL, ::GetCurrentThreadId());
    ASSERT_TRUE(hook);
    // Played through more than once, every frame painted as it comes.
    const bool played = PumpUntil(
        [&] {
            ::RedrawWindow(b, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
            return g_ticks >= 70;
        },
        60000);
    ::UnhookWindowsHookEx(hook);
    ASSERT_TRUE(played) << g_ticks << " frames";
    const uint64_t peak = PeakMemory();
    printf("[ figures  ] playing 60 frames of 640 x 480: peak +%llu KB, picture blocks +%llu KB\n",
           (unsigned long long)((peak - resident) / 1024), (unsigned long long)((CxMappedPeak() - mapped) / 1024));
    EXPECT_LT(peak - resident, 24 * MB);  // the frames held would be 70 MB
    EXPECT_LE(CxMappedPeak() - mapped, 2 * canvas + 8192);  // the canvas and its copy over the page
    m_dlg.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(PumpUntil([&] { return !m_dlg.IsWindowVisible(); }, 5000));
    EXPECT_EQ(mapped, CxMappedBytes()) << "the canvases are given back";
    EXPECT_LT((int64_t)ResidentMemory() - (int64_t)resident, (int64_t)(8 * MB));
}

TEST_F(PreviewDlgTest, CopyPutsTheFirstFrameOnTheClipboard)
{
    m_dlg.ShowGif(40, 30);  // the result file, red then blue
    m_dlg.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    CRect rc;
    m_dlg.m_browser.GetClientRect(&rc);
    HWND b = m_dlg.m_browser.m_hWnd;
    // copied while the second frame shows
    EXPECT_TRUE(PumpUntil(
        [&] {
            ::RedrawWindow(b, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
            return ScreenPixel(b, rc.Width() / 2, rc.Height() / 2) == RGB(0, 0, 255);
        },
        3000));
    ASSERT_TRUE(OpenClipboard(NULL));
    EmptyClipboard();
    CloseClipboard();
    m_dlg.RunSaveCommand(ID_PREVIEWGIF_CLIPBOARD);
    ASSERT_TRUE(OpenClipboard(NULL));
    HANDLE h = GetClipboardData(CF_DIB);
    ASSERT_TRUE(h);
    BITMAPINFOHEADER* bi = (BITMAPINFOHEADER*)GlobalLock(h);
    ASSERT_TRUE(bi);
    EXPECT_EQ(40, bi->biWidth);
    EXPECT_EQ(30, abs(bi->biHeight));
    ASSERT_EQ(24, bi->biBitCount);
    const BYTE* px = (const BYTE*)bi + bi->biSize;
    const int stride = (40 * 3 + 3) & ~3;
    for (int y : {0, 15, 29})
        for (int x : {0, 20, 39}) {
            const BYTE* p = px + y * stride + x * 3;
            EXPECT_EQ(0, p[0]) << x << "," << y;  // blue
            EXPECT_EQ(0, p[1]) << x << "," << y;  // green
            EXPECT_EQ(255, p[2]) << x << "," << y;  // red: the first frame
        }
    GlobalUnlock(h);
    CloseClipboard();
}

TEST_F(PreviewDlgTest, CopyWithNothingLoadedChangesNothingAndSaysNothing)
{
    ASSERT_TRUE(OpenClipboard(NULL));
    EmptyClipboard();
    CloseClipboard();
    CDialogAnswerer answer(IDOK);
    m_dlg.CopyToClipboard();
    EXPECT_EQ(0, answer.Count());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
}

TEST_F(PreviewDlgTest, UploadTakesUpTo2048KBAsOneQuotedArgument)
{
    struct Case {
        DWORD bytes;
        bool started;
    } cases[] = {
        {2048 * 1024, true},         // exactly 2048 KB
        {2048 * 1024 + 103, false},  // 2048.1 KB
        {10, true},
    };
    CString spaced = m_dir.File(L"my anim file.gif");
    m_dlg.m_strPath = spaced;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        ASSERT_TRUE(WriteSize(spaced, c.bytes));
        m_dlg.m_shell.clear();
        CDialogAnswerer answer(IDOK);
        m_dlg.Upload();
        ASSERT_EQ(c.started ? 1u : 0u, m_dlg.m_shell.size());
        if (!c.started) {
            ASSERT_EQ(1, answer.Count());
            CString msg;
            msg.LoadString(IDS_PREVIEWGIF_TOO_BIG);
            EXPECT_EQ(U8(msg), answer.Dialogs()[0].text);
            EXPECT_NE(std::string::npos, answer.Dialogs()[0].text.find("2MB"));
            continue;
        }
        EXPECT_EQ(0, answer.Count());
        EXPECT_TRUE(m_dlg.m_shell[0].file == ProgramFolder() + L"\\Gantrelo.exe") << U8(m_dlg.m_shell[0].file);
        EXPECT_EQ(SW_SHOWNORMAL, m_dlg.m_shell[0].show);
        int argc = 0;
        LPWSTR* argv = CommandLineToArgvW(L"Gantrelo.exe " + m_dlg.m_shell[0].params, &argc);
        ASSERT_EQ(2, argc);
        EXPECT_TRUE(spaced == argv[1]) << U8(argv[1]);
        LocalFree(argv);
    }
}

// The real tool is started: a stand-in beside the test program writes down its arguments.
TEST_F(PreviewDlgTest, TheUploadToolGetsAPathWithSpacesAsOneArgument)
{
    CString args = ProgramFolder() + L"\\Gantrelo.args";
    DeleteFileW(args);
    ASSERT_TRUE(CreateDirectoryW(m_dir.File(L"my gifs"), NULL));
    CString spaced = m_dir.File(L"my gifs\\a b  c.gif");
    ASSERT_TRUE(WriteSize(spaced, 100));
    m_dlg.m_strPath = spaced;
    m_dlg.m_bRealShell = TRUE;
    m_dlg.Upload();
    ASSERT_TRUE(PumpUntil([&] { return FileExists(args) != FALSE; }, 60000));
    std::string got = ReadFileBytes(args);
    EXPECT_EQ(U8(spaced) + "\n", got);
    DeleteFileW(args);
    DeleteFileW(spaced);
    RemoveDirectoryW(m_dir.File(L"my gifs"));
}

TEST_F(PreviewDlgTest, SaveCopyCopiesAndReportsAFailure)
{
    m_dlg.m_strSaveTo = m_dir.File(L"saved.gif");
    m_dlg.RunSaveCommand(ID_PREVIEWGIF_SAVECOPY);
    EXPECT_EQ(ReadFileBytes(m_result), ReadFileBytes(m_dlg.m_strSaveTo));

    // cancelled: nothing happens
    m_dlg.m_strSaveTo.Empty();
    {
        CDialogAnswerer answer(IDOK);
        m_dlg.RunSaveCommand(ID_PREVIEWGIF_SAVECOPY);
        EXPECT_EQ(0, answer.Count());
    }
    // a folder that is not there, or a source that is gone: the error named, no partial copy
    struct Case {
        CString src, dst;
        const char* code;
    } cases[] = {
        {m_result, m_dir.File(L"no such folder\\saved.gif"), "（错误代码 3）"},
        {m_dir.File(L"gone.gif"), m_dir.File(L"from-gone.gif"), "（错误代码 2）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.dst));
        m_dlg.m_strPath = c.src;
        m_dlg.m_strSaveTo = c.dst;
        CDialogAnswerer answer(IDOK);
        m_dlg.RunSaveCommand(ID_PREVIEWGIF_SAVECOPY);
        ASSERT_EQ(1, answer.Count());
        EXPECT_EQ(0, answer.Dialogs()[0].text.find("文件没有保存：")) << answer.Dialogs()[0].text;
        EXPECT_NE(std::string::npos, answer.Dialogs()[0].text.find(c.code)) << answer.Dialogs()[0].text;
        EXPECT_FALSE(FileExists(c.dst));
    }
    EXPECT_TRUE(FileExists(m_result));
}

TEST_F(PreviewDlgTest, MenusOpenTheirPagesAndDialogs)
{
    m_dlg.RunSaveCommand(ID_PREVIEWGIF_FACE);
    m_dlg.RunHelpCommand(ID_PREVIEWGIF_WHYBLANK);
    m_dlg.RunHelpCommand(ID_PREVIEWGIF_REDUCE);
    m_dlg.RunHelpCommand(ID_PREVIEWGIF_SPEED);
    m_dlg.RunHelpCommand(0);  // the menu was dismissed
    m_dlg.RunSaveCommand(0);
    ASSERT_EQ(4u, m_dlg.m_shell.size());
    const char* pages[] = {"/pn_face.htm", "/pn_whyblank.htm", "/pn_reduce.htm", "/pn_speed.htm"};
    for (int i = 0; i < 4; i++) {
        EXPECT_NE(-1, m_dlg.m_shell[i].file.Find(CString(pages[i]))) << U8(m_dlg.m_shell[i].file);
        EXPECT_EQ(0, m_dlg.m_shell[i].file.Find(L"https://")) << U8(m_dlg.m_shell[i].file);
        EXPECT_EQ(SW_SHOWMAXIMIZED, m_dlg.m_shell[i].show);
    }
    m_dlg.RunSaveCommand(ID_PREVIEWGIF_PHONE);
    EXPECT_EQ(1, m_dlg.m_nQr);
    m_dlg.ShowResult(200, 100, 1.0f);
    m_dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_PREVIEWGIF_EDIT, BN_CLICKED), (LPARAM)m_dlg.m_btnEdit.m_hWnd);
    EXPECT_TRUE(PumpUntil([&] { return m_dlg.m_nEditor == 1; }, 5000));
    EXPECT_FALSE(m_dlg.IsWindowVisible());
}

// "编辑" goes back to the editor that is open (the GIF came from it), else opens one.
TEST_F(PreviewDlgTest, EditReturnsToTheOpenEditorElseOpensOne)
{
    CxFrame* f = new CxFrame;
    f->image = new CxImage;
    f->image->Create(80, 60, 24);
    f->image->SetFlags(1, false);
    f->delay = 10;
    m_pMain->m_gifThread.m_frames.Add(f);
    m_dlg.m_bRealEditor = TRUE;
    auto clickEdit = [&] {
        m_dlg.ShowResult(200, 100, 1.0f);
        m_dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_PREVIEWGIF_EDIT, BN_CLICKED), (LPARAM)m_dlg.m_btnEdit.m_hWnd);
    };
    {
        CDialogAnswerer answer(IDCANCEL);  // closes the editor that opens
        clickEdit();
        EXPECT_TRUE(PumpUntil([&] { return m_dlg.m_nEditor == 1; }, 10000));
        ASSERT_EQ(1, answer.Count());
        EXPECT_FALSE(m_dlg.IsWindowVisible());
    }
    CAddTextDlg editor(NULL, 1);
    ASSERT_TRUE(editor.Create(CAddTextDlg::IDD, NULL));
    editor.ShowWindow(SW_SHOW);
    PumpFor(50);
    {
        CDialogAnswerer answer(IDCANCEL);
        clickEdit();
        EXPECT_TRUE(PumpUntil([&] { return m_dlg.m_nEditor == 2; }, 10000));
        EXPECT_EQ(0, answer.Count());  // no second editor
        EXPECT_FALSE(m_dlg.IsWindowVisible());
        EXPECT_EQ(editor.m_hWnd, ::GetForegroundWindow());
    }
    editor.DestroyWindow();
}

// The Save button's menu opens upward from the button; keys posted to it choose "保存到电脑...".
TEST_F(PreviewDlgTest, TheSaveMenuWithPostedKeys)
{
    m_dlg.ShowResult(200, 100, 1.0f);
    m_dlg.m_strSaveTo = m_dir.File(L"by-menu.gif");
    std::atomic<bool> done(false);
    RECT menu = {0, 0, 0, 0};
    std::vector<CString> items;
    auto keys = PressMenuKeys({VK_UP, VK_RETURN}, m_dlg.m_hWnd, done, &menu, &items);
    m_dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_PREVIEWGIF_SAVE, BN_CLICKED), (LPARAM)m_dlg.m_btnSave.m_hWnd);
    PumpUntil([&] { return done.load(); }, 10000);
    keys->Join();
    PumpFor(50);
    EXPECT_EQ(1, m_dlg.m_nChoose);
    EXPECT_EQ(ReadFileBytes(m_result), ReadFileBytes(m_dlg.m_strSaveTo));
    CRect btn;
    m_dlg.m_btnSave.GetWindowRect(&btn);
    EXPECT_NEAR(btn.top, menu.bottom, 2);
    EXPECT_NEAR(btn.left, menu.left, 2);
    std::vector<std::string> texts;
    for (const CString& s : items) texts.push_back(U8(s));
    std::vector<std::string> want = {"发布为微信动画表情（教程）", "复制到QQ/微信电脑版聊天窗口,剪贴板", "",
                                     "发送到本软件的手机版...", "保存到电脑..."};
    EXPECT_EQ(want, texts);
}

TEST_F(PreviewDlgTest, EnterDoesNothingAndEscHides)
{
    m_dlg.NewTempName();
    ASSERT_TRUE(WriteSize(m_dlg.m_strPath, 10));
    m_dlg.ShowResult(200, 100, 1.0f);
    m_dlg.m_browser.SetFocus();
    m_dlg.m_browser.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
    m_dlg.m_browser.PostMessage(WM_KEYUP, VK_RETURN, 0xC0000001);
    PumpFor(100);
    EXPECT_TRUE(m_dlg.IsWindowVisible());
    EXPECT_TRUE(FileExists(m_dlg.m_strPath));
    // Esc only hides: the file stays until the next name or the window's end
    m_dlg.m_browser.PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(PumpUntil([&] { return !m_dlg.IsWindowVisible(); }, 5000));
    EXPECT_TRUE(FileExists(m_dlg.m_strPath));
}

}  // namespace
