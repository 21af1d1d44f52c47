// While a recording, an encode or an import has the frames, the GIF preview's "编辑" opens no
// editor and the editor's generate commands start nothing; the running encode's file is whole;
// each encode's progress starts from 0.
#include "road_fixture.h"
#include "AddTextDlg.h"
#include "BorderPanels.h"
#include "DialogAnswerer.h"
#include "PreviewDlg.h"
#include "Pump.h"
#include <functional>

namespace {

const int kW = 96, kH = 64;
const std::vector<COLORREF> kColours = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200)};
// Frames for an encode that takes its time, as a user's long recording does.
const int kBusyFrames = 20, kBusyW = 800, kBusyH = 600;

// Holds the capture thread's reports until Release: the recording window stays in its encoding
// state for as long as the test needs, however fast the worker is.
class CReportRelay {
public:
    CReportRelay()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = ::GetModuleHandleW(NULL);
        wc.lpszClassName = L"RoadReportRelay";
        ::RegisterClassW(&wc);
        m_hWnd = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
        ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, (LONG_PTR)this);
    }
    ~CReportRelay() { ::DestroyWindow(m_hWnd); }
    HWND Hwnd() const { return m_hWnd; }
    // The held reports go to hTarget, and so does every later one. They are handed on at once,
    // not posted again, so that none arrives behind a report the thread posts to hTarget itself
    // once it is told to.
    void Release(HWND hTarget)
    {
        m_hTarget = hTarget;
        std::vector<MSG> held;
        held.swap(m_held);
        for (const MSG& m : held) ::SendMessageW(hTarget, m.message, m.wParam, m.lParam);
    }
    int Held() const { return (int)m_held.size(); }
    bool Holds(UINT message) const
    {
        for (const MSG& m : m_held)
            if (m.message == message) return true;
        return false;
    }

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        CReportRelay* self = (CReportRelay*)::GetWindowLongPtrW(hWnd, GWLP_USERDATA);
        if (!self || msg < UM_FRAME_CAPTURED || msg > UM_ENCODE_DONE) return ::DefWindowProcW(hWnd, msg, wParam, lParam);
        if (self->m_hTarget) ::SendMessageW(self->m_hTarget, msg, wParam, lParam);
        else self->m_held.push_back(MSG{hWnd, msg, wParam, lParam, 0, {0, 0}});
        return 0;
    }
    HWND m_hWnd = NULL;
    HWND m_hTarget = NULL;
    std::vector<MSG> m_held;
};

}  // namespace

TEST_F(RoadTest, GifPreviewEditOpensNothingWhileRecordingOrEncoding)
{
    AddFrames(3, kW, kH, kColours);
    ASSERT_FALSE(GenerateGifFromMoreMenu().empty());
    CPreviewDlg* preview = m_dlg->m_pGifPreviewDlg;
    ASSERT_TRUE(PumpUntil([&] { return preview->IsWindowVisible() != FALSE; }, 5000));

    // A long WebP encode: it hides the WebP preview only, so the GIF preview stays usable.
    m_dlg->m_gifThread.ClearFrames();
    AddBusyFrames(kBusyFrames, kBusyW, kBusyH);
    CReportRelay relay;
    m_dlg->m_gifThread.SetNotifyWnd(relay.Hwnd());
    ASSERT_TRUE(StartWebPFromToolbar());
    const CString result = m_dlg->m_strResultFile;
    ASSERT_TRUE(preview->IsWindowVisible());
    {
        CDialogAnswerer answer(IDCANCEL);
        ClickButton(preview->m_btnEdit.m_hWnd);
        PumpFor(300);
        ::ReleaseCapture();
        EXPECT_EQ(0, answer.Count());  // no editor
        EXPECT_EQ(3, m_dlg->m_nState);
        EXPECT_TRUE(preview->IsWindowVisible());
    }
    relay.Release(m_dlg->m_hWnd);
    m_dlg->m_gifThread.SetNotifyWnd(m_dlg->m_hWnd);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nState == 2; }, 60000));
    const DecodedAnim anim = DecodeAnim(ReadFileBytes(result));
    ASSERT_TRUE(anim.ok);
    EXPECT_EQ((size_t)kBusyFrames, anim.frames.size());
    EXPECT_EQ(kBusyW, anim.width);
    EXPECT_EQ(kBusyH, anim.height);

    // During a recording the command is refused as well (a recording hides the preview).
    m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nState == 1; }, 5000));
    {
        CDialogAnswerer answer(IDCANCEL);
        preview->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_PREVIEWGIF_EDIT, BN_CLICKED), (LPARAM)preview->m_btnEdit.m_hWnd);
        PumpFor(300);
        EXPECT_EQ(0, answer.Count());
        EXPECT_EQ(1, m_dlg->m_nState);
    }
    m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nState == 2; }, 5000));

    // Once nothing runs, "编辑" opens the editor again.
    CDialogAnswerer answer(IDCANCEL);
    preview->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_PREVIEWGIF_EDIT, BN_CLICKED), (LPARAM)preview->m_btnEdit.m_hWnd);
    ASSERT_TRUE(PumpUntil([&] { return answer.Count() == 1; }, 5000));
    EXPECT_EQ("编辑", answer.Dialogs()[0].title);
}

TEST_F(RoadTest, EditorGenerateStartsNothingWhileEncoding)
{
    const struct {
        const char* name;
        std::function<bool(RoadTest&)> start;
        std::function<CString(RoadTest&)> file;
        std::function<size_t(const std::string&)> frames;  // frames of a whole file, 0 otherwise
    } roads[] = {
        {"WebP from the toolbar", [](RoadTest& t) { return t.StartWebPFromToolbar(); },
         [](RoadTest& t) { return t.m_dlg->m_strResultFile; },
         [](const std::string& b) {
             const DecodedAnim a = DecodeAnim(b);
             return a.ok && a.width == kBusyW && a.height == kBusyH ? a.frames.size() : 0;
         }},
        {"GIF from the More menu", [](RoadTest& t) { return t.StartGifFromMoreMenu(); },
         [](RoadTest& t) { return t.GifFile(); },
         [](const std::string& b) {
             const DecodedGif g = DecodeGifFile(b);
             return g.ok && g.width == kBusyW && g.height == kBusyH ? g.canvases.size() : 0;
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        m_dlg->m_gifThread.ClearFrames();
        AddBusyFrames(kBusyFrames, kBusyW, kBusyH);
        CReportRelay relay;
        m_dlg->m_gifThread.SetNotifyWnd(relay.Hwnd());
        ASSERT_TRUE(road.start(*this));
        const CString path = road.file(*this);
        ASSERT_FALSE(path.IsEmpty());
        for (int command : {IDC_ED_GENERATE_GIF, IDC_ED_GENERATE}) {
            SCOPED_TRACE(command);
            // An editor open during the encode: the command is posted to it, then it is closed.
            CDialogAnswerer answer(IDOK);
            answer.OnDialog([&](HWND hDlg, int& button) {
                if (answer.Count() != 1) return;
                ::PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), (LPARAM)::GetDlgItem(hDlg, command));
                button = IDCANCEL;
            });
            CAddTextDlg editor(NULL, m_dlg->m_nFrameCount);
            editor.DoModal();
            EXPECT_EQ(1, answer.Count());  // no size dialog: nothing started
            if (answer.Count() >= 1) EXPECT_EQ("编辑", answer.Dialogs()[0].title);
            EXPECT_EQ(3, m_dlg->m_nState);
            EXPECT_EQ(0, lstrcmpW(path, road.file(*this)));
            EXPECT_EQ(0, lstrcmpW(path, m_dlg->m_gifThread.m_szOutFile));
        }
        relay.Release(m_dlg->m_hWnd);
        m_dlg->m_gifThread.SetNotifyWnd(m_dlg->m_hWnd);
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nState == 2; }, 60000));
        EXPECT_EQ((size_t)kBusyFrames, road.frames(ReadFileBytes(path)));
    }
}

// A new encode's bottom panel starts at "Creating: 0%", not at the 100% the last one ended on:
// the new encode's reports are held until it has ended, so what the panel shows meanwhile is
// what it starts with.
TEST_F(RoadTest, EachEncodeShowsItsProgressFromZero)
{
    const struct {
        const char* name;
        std::function<bool(RoadTest&)> finish, start;
    } roads[] = {
        {"WebP from the toolbar", [](RoadTest& t) { return !t.GenerateWebPFromToolbar().empty(); },
         [](RoadTest& t) { return t.StartWebPFromToolbar(); }},
        {"GIF from the More menu", [](RoadTest& t) { return !t.GenerateGifFromMoreMenu().empty(); },
         [](RoadTest& t) { return t.StartGifFromMoreMenu(); }},
    };
    AddFrames(3, kW, kH, kColours);
    CBottomDialog* panel = m_dlg->m_pBottomDlg;
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(road.finish(*this));
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nState == 2; }, 30000));
        EXPECT_EQ(100, panel->m_nPercent);
        CReportRelay relay;
        m_dlg->m_gifThread.SetNotifyWnd(relay.Hwnd());
        ASSERT_TRUE(road.start(*this));
        EXPECT_EQ(3, m_dlg->m_nState);
        CBottomDialog::Text t[4];
        ASSERT_EQ(1, panel->GetTexts(t, 320, 40));
        EXPECT_EQ("Creating: 0%", U8(t[0].text));
        // Every report held, the last one too, so they reach the window in their order.
        ASSERT_TRUE(PumpUntil([&] { return relay.Holds(UM_ENCODE_DONE); }, 60000));
        EXPECT_EQ(3, m_dlg->m_nState);
        m_dlg->m_gifThread.SetNotifyWnd(m_dlg->m_hWnd);
        relay.Release(m_dlg->m_hWnd);
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nState == 2; }, 30000));
        EXPECT_EQ(100, panel->m_nPercent);
    }
}

TEST_F(RoadTest, GifPreviewEditOpensNothingDuringAnImport)
{
    AddFrames(3, kW, kH, kColours);
    ASSERT_FALSE(GenerateGifFromMoreMenu().empty());
    CPreviewDlg* preview = m_dlg->m_pGifPreviewDlg;
    ASSERT_TRUE(PumpUntil([&] { return preview->IsWindowVisible() != FALSE; }, 5000));
    CString gif(ROAD_FIXTURES);
    gif.Replace(L'/', L'\\');
    gif = L"Z:" + gif + L"\\import.gif";
    // The click waits in the queue; the import's progress pump delivers it.
    CDialogAnswerer answer(IDCANCEL);
    preview->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_PREVIEWGIF_EDIT, BN_CLICKED), (LPARAM)preview->m_btnEdit.m_hWnd);
    EXPECT_TRUE(m_dlg->ImportGif(gif));
    EXPECT_EQ(0, answer.Count());  // no editor on the frames being replaced
    EXPECT_EQ(12, m_dlg->m_gifThread.GetFrameCount());
    // Once the import is done, "编辑" opens the editor on the new frames.
    preview->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_PREVIEWGIF_EDIT, BN_CLICKED), (LPARAM)preview->m_btnEdit.m_hWnd);
    ASSERT_TRUE(PumpUntil([&] { return answer.Count() == 1; }, 5000));
    EXPECT_EQ("编辑", answer.Dialogs()[0].title);
}
