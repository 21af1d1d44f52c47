/*
 * Implements RoadTest. SetUp points APPDATA at a temp directory, creates the main recording dialog
 * and resets the app's output settings; TearDown waits for a running encode to end, deletes the
 * result and restores APPDATA. Helpers fill the dialog's capture thread with made-up frames and
 * set the dialog to state 2, the state the generate drivers wait to return to. The drivers post
 * clicks, menu keys and commands, answer dialogs through CDialogAnswerer, pump messages until the
 * dialog reaches a state, and read the file that results. FromWebP and FromGif bring both formats
 * into one Decoded shape of top-down canvases and per-frame durations in milliseconds.
 */
#include "road_fixture.h"
#include "AddTextDlg.h"
#include "Caption.h"
#include "DialogAnswerer.h"
#include "Pump.h"
#include "TovrelApp.h"
#include "LogoPreview.h"
#include "MenuKeys.h"
#include "TestThread.h"
#include <atomic>
#include <memory>
#include "PreviewDlg.h"

namespace {
// "生成GIF动图" chosen in the More menu with posted keys (录制频率, GIF动图转WebP, 静态图片,
// 导入WebP动图, separator, 生成GIF动图); TRUE once a dialog was answered and the window is in nState.
bool ChooseMoreMenuGif(CTovrelDlg* dlg, const CDialogAnswerer& answer, int nState)
{
    std::atomic<bool> keysDone(false);
    // The keys are pressed from another thread, because once the pumped click opens the menu, its
    // modal loop holds this thread.
    auto keys = PressMenuKeys({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, dlg->m_hWnd, keysDone);
    dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_MORE, BN_CLICKED), 0);
    // Three things are waited for: all keys sent, at least one dialog answered, and the dialog in
    // nState. The wait gives up after 30 s.
    const bool reached =
        PumpUntil([&] { return keysDone.load() && answer.Count() >= 1 && dlg->m_nState == nState; }, 30000);
    // The key thread refers to keysDone on this stack, so it is joined even when the wait timed
    // out.
    keys->Join();
    return reached;
}
}  // namespace

void RoadTest::SetUp()
{
    // At most 1024 characters are saved; a length of 0 means APPDATA was unset, and TearDown then
    // removes it again with NULL.
    m_oldLen = ::GetEnvironmentVariableW(L"APPDATA", m_old, 1024);
    ::SetEnvironmentVariableW(L"APPDATA", m_dir.Path());
    ::WritePrivateProfileStringW(L"Param", L"TopWnd", L"0", m_dir.File(L"brislowe.ini"));
    theUIScale = 1.0f;
    m_dlg = new CTovrelDlg;
    theApp.m_pMainWnd = m_dlg;
    ASSERT_TRUE(m_dlg->Create(CTovrelDlg::IDD, NULL));
    m_dlg->ShowWindow(SW_SHOW);
    PumpFor(100);
    // These are set after the dialog exists, so they are the values every test starts from.
    theApp.m_fOutputScale = 1.0f;
    theApp.m_nFilterIndex = 0;
    theApp.m_bImgLogo = 0;
    theApp.m_bTxtLogo = 0;
    theApp.m_bLossless = 0;
    theApp.m_bWhiteBk = 0;
    EmptyCaptionList();
}

void RoadTest::TearDown()
{
    EmptyCaptionList();
    if (m_dlg) {
        if (m_dlg->m_hWnd) {
            // A running encode (state 3) is given up to 20 s to finish before its file is deleted
            // and the window destroyed.
            PumpUntil([&] { return m_dlg->m_nState != 3; }, 20000);
            if (!m_dlg->m_strResultFile.IsEmpty()) ::DeleteFileW(m_dlg->m_strResultFile);
            m_dlg->DestroyWindow();
        }
        delete m_dlg;
        m_dlg = nullptr;
    }
    theApp.m_pMainWnd = NULL;
    theApp.m_nFilterIndex = 0;
    theApp.m_bImgLogo = 0;
    theApp.m_bTxtLogo = 0;
    ::SetEnvironmentVariableW(L"APPDATA", m_oldLen ? m_old : NULL);
}

void RoadTest::AddFrames(int n, int w, int h, const std::vector<COLORREF>& colours)
{
    for (int i = 0; i < n; i++) {
        // Colours repeat cyclically: n = 4 with three colours gives frame 3 the first colour
        // again, and the delays are 10, 11, 12 and 13.
        const COLORREF c = colours[i % colours.size()];
        AddFrame(m_dlg->m_gifThread, MakeImage(w, h, [c](int, int) { return c; }), 10 + i);
    }
    // The capture rectangle matches the frames, and the frame count and state are set directly, as
    // if the recording had just ended.
    m_dlg->m_gifThread.SetCaptureRect(0, 0, w, h, 0);
    m_dlg->m_nFrameCount = n;
    m_dlg->m_nState = 2;
}

void RoadTest::AddCaption(int first, int last, int x, int y, LPCWSTR text)
{
    CAPTION* c = new CAPTION;
    c->x = x;
    c->y = y;
    c->nStartFrame = first;
    c->nEndFrame = last;
    c->SetFont(L"WenQuanYi Micro Hei", -24, TRUE, FALSE);
    c->textInfo.fcolor = RGB(255, 255, 255);
    c->textInfo.bcolor = RGB(0, 0, 0);
    c->SetText(text);
    c->SetBkStyle(1);
    ::AddCaption(c);
}

void RoadTest::SetTextWatermark(int nCorner, LPCWSTR text)
{
    theApp.m_bTxtLogo = 1;
    theApp.m_nTxtLogoPos = nCorner;
    // A count of 31 copies at most 30 characters plus the terminator.
    lstrcpynW(theApp.m_szLogoText, text, 31);
    lstrcpynW(theApp.m_szLogoFontName, L"WenQuanYi Micro Hei", 32);
    theApp.m_nLogoFontSize = 12;
    theApp.m_bLogoBold = 1;
    theApp.m_bLogoItalic = 0;
    theApp.m_clrLogo = RGB(255, 255, 255);
    theApp.m_bLogoBk = 1;
    theApp.m_clrLogoBk = RGB(200, 0, 0);
}

CSize RoadTest::TextWatermarkSize(LPCWSTR text)
{
    HDC screen = ::GetDC(NULL);
    HDC dc = ::CreateCompatibleDC(screen);
    LOGFONTW lf;
    memset(&lf, 0, sizeof(lf));
    // Points are turned into pixels with a negative character height: 12 pt at 96 dpi gives
    // -MulDiv(12, 96, 72) = -16.
    lf.lfHeight = -::MulDiv(theApp.m_nLogoFontSize, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    lf.lfWeight = theApp.m_bLogoBold ? 700 : 400;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, theApp.m_szLogoFontName, LF_FACESIZE);
    HFONT font = ::CreateFontIndirectW(&lf);
    HGDIOBJ old = ::SelectObject(dc, font);
    // DT_CALCRECT draws nothing; it only widens or narrows right and bottom to the text's extent,
    // measured from this 1000x1000 start.
    RECT rc = {0, 0, 1000, 1000};
    ::DrawTextW(dc, text, -1, &rc, DT_CALCRECT | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::DeleteDC(dc);
    ::ReleaseDC(NULL, screen);
    return CSize(rc.right - rc.left, rc.bottom - rc.top);
}

void RoadTest::AddBusyFrames(int n, int w, int h)
{
    // Every pixel depends on i, so each frame differs from the one before and none can be merged
    // away; the delay is 4.
    for (int i = 0; i < n; i++)
        AddFrame(m_dlg->m_gifThread,
                 MakeImage(w, h, [i](int x, int y) { return RGB((x + 9 * i) & 255, (y + 5 * i) & 255, ((x ^ y) + i) & 255); }),
                 4);
    m_dlg->m_gifThread.SetCaptureRect(0, 0, w, h, 0);
    m_dlg->m_nFrameCount = n;
    m_dlg->m_nState = 2;
}

void RoadTest::ClickButton(HWND button)
{
    // The pointer stands on the button, as a user's would: a window that appears meanwhile
    // sends the button the pointer's real place.
    RECT rc;
    ::GetWindowRect(button, &rc);
    ::SetCursorPos((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    // The cursor move is pumped before the click is posted.
    PumpFor(20);
    // Mouse messages take coordinates inside the button, so this is its centre measured from its
    // own top-left corner.
    const LPARAM at = MAKELPARAM((rc.right - rc.left) / 2, (rc.bottom - rc.top) / 2);
    ::PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(button, WM_LBUTTONUP, 0, at);
}

std::string RoadTest::GenerateWebPFromToolbar()
{
    CDialogAnswerer answer(IDOK);
    ClickButton(::GetDlgItem(m_dlg->m_hWnd, IDC_BTN_GENERATE));
    // Done means the size dialog was answered and the dialog is back in state 2, with a limit of
    // 30 s.
    const bool done = PumpUntil([&] { return answer.Count() >= 1 && m_dlg->m_nState == 2; }, 30000);
    EXPECT_TRUE(done);
    EXPECT_EQ(1, answer.Count());  // the size dialog, nothing else
    ::ReleaseCapture();
    return done ? ReadFileBytes(m_dlg->m_strResultFile) : std::string();
}

bool RoadTest::StartWebPFromToolbar()
{
    CDialogAnswerer answer(IDOK);
    ClickButton(::GetDlgItem(m_dlg->m_hWnd, IDC_BTN_GENERATE));
    const bool started = PumpUntil([&] { return answer.Count() >= 1 && m_dlg->m_nState == 3; }, 30000);
    ::ReleaseCapture();
    // Besides state 3, exactly one dialog must have been answered.
    return started && answer.Count() == 1;
}

bool RoadTest::StartGifFromMoreMenu()
{
    CDialogAnswerer answer(IDOK);
    return ChooseMoreMenuGif(m_dlg, answer, 3) && answer.Count() == 1;
}

std::string RoadTest::GenerateFromEditor(int nButton, const std::vector<WPARAM>& reverseKeys)
{
    CDialogAnswerer answer(IDOK);
    std::atomic<bool> walked(false);
    std::unique_ptr<CTestThread> keys, then;
    // The editor is the first dialog: its button is pressed (after the reverse menu's walk, once
    // the menu has gone); the size dialog is confirmed.
    answer.OnDialog([&](HWND hDlg, int& button) {
        // Only the first dialog, the editor, is changed here; the size dialog that follows keeps
        // IDOK.
        if (answer.Count() != 1) return;
        button = nButton;
        if (reverseKeys.empty()) return;
        button = IDC_ED_REVERSE;
        keys = PressMenuKeys(reverseKeys, hDlg, walked);
        // This thread waits up to 60 s (6000 sleeps of 10 ms) for the menu walk to end, then posts
        // the chosen button's click to the editor.
        then = std::make_unique<CTestThread>([&walked, hDlg, nButton] {
            for (int i = 0; i < 6000 && !walked.load(); i++) ::Sleep(10);
            ::PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED), (LPARAM)::GetDlgItem(hDlg, nButton));
        });
    });
    m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_EDIT, BN_CLICKED), 0);
    // Two dialogs are expected, the editor and then the size dialog, with a limit of 60 s.
    const bool done = PumpUntil([&] { return answer.Count() >= 2 && m_dlg->m_nState == 2; }, 60000);
    // Both threads capture locals by reference, so they are joined before this function returns.
    if (keys) keys->Join();
    if (then) then->Join();
    EXPECT_TRUE(done);
    if (!done) return std::string();
    EXPECT_EQ("编辑", answer.Dialogs()[0].title);
    EXPECT_EQ("调整输出尺寸（建议800x800以内）", answer.Dialogs()[1].title);
    // A GIF result is the file the GIF preview shows; any other result is m_strResultFile.
    return ReadFileBytes(nButton == IDC_ED_GENERATE_GIF ? GifFile() : m_dlg->m_strResultFile);
}

std::string RoadTest::GenerateGifFromMoreMenu()
{
    CDialogAnswerer answer(IDOK);
    const bool done = ChooseMoreMenuGif(m_dlg, answer, 2);
    EXPECT_TRUE(done);
    if (!done) return std::string();
    EXPECT_EQ("调整输出尺寸（建议800x800以内）", answer.Dialogs()[0].title);
    return ReadFileBytes(GifFile());
}

// This is empty while no GIF preview dialog exists.
CString RoadTest::GifFile() const { return m_dlg->m_pGifPreviewDlg ? m_dlg->m_pGifPreviewDlg->m_strPath : CString(); }

int CountOff(const std::vector<COLORREF>& canvas, int width, const RECT& r, COLORREF c, int tol)
{
    int n = 0;
    // The rectangle is half-open: right and bottom are excluded. The canvas is stored row by row,
    // width pixels to a row.
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++)
            if (!Near(canvas[(size_t)y * width + x], c, tol)) n++;
    return n;
}

std::vector<std::vector<COLORREF>> Canvases(const DecodedAnim& anim)
{
    std::vector<std::vector<COLORREF>> out;
    for (size_t k = 0; k < anim.frames.size(); k++) {
        std::vector<COLORREF> rows((size_t)anim.width * anim.height);
        for (int y = 0; y < anim.height; y++)
            for (int x = 0; x < anim.width; x++) rows[(size_t)y * anim.width + x] = anim.Pixel(k, x, y);
        out.push_back(rows);
    }
    return out;
}

bool Near(COLORREF a, COLORREF b, int tol)
{
    return abs(GetRValue(a) - GetRValue(b)) <= tol && abs(GetGValue(a) - GetGValue(b)) <= tol &&
           abs(GetBValue(a) - GetBValue(b)) <= tol;
}

Decoded FromWebP(const std::string& bytes)
{
    Decoded d;
    const DecodedAnim anim = DecodeAnim(bytes);
    d.ok = anim.ok;
    d.width = anim.width;
    d.height = anim.height;
    d.canvases = Canvases(anim);
    for (size_t i = 0; i < anim.timestamps.size(); i++)
        d.durations.push_back(anim.timestamps[i] - (i ? anim.timestamps[i - 1] : 0));
    return d;
}

Decoded FromGif(const std::string& bytes)
{
    Decoded d;
    const DecodedGif gif = DecodeGifFile(bytes);
    // A GIF that does not loop for ever counts as a failed decode.
    d.ok = gif.ok && gif.loopCount == 0;  // plays for ever
    d.width = gif.width;
    d.height = gif.height;
    d.canvases = gif.canvases;
    // GIF delays are in hundredths of a second, so 10 becomes 100 ms.
    for (int delay : gif.delays) d.durations.push_back(delay * 10);
    return d;
}
