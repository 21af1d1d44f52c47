// While the editor or another modal dialog of the recording window is open, no road from outside
// it imports, replaces or opens the frames: they and the dialog stay as they were.
#include "import_fixture.h"
#include "PreviewDlg.h"

namespace {

// A command no dialog has: the answerer leaves the dialog open with it.
const int kLeaveOpen = 0x7FFE;

std::function<void()> g_tick;
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_tick) g_tick();
}

struct Road {
    const char* name;
    std::function<void(CImportTestDlg*)> take;
    LPCWSTR file;  // typed into a file dialog the road may open
};

// Each road as a user or another program takes it; posted where a window receives it.
std::vector<Road> Roads()
{
    auto post = [](UINT msg, WPARAM w) { return [msg, w](CImportTestDlg* d) { d->PostMessage(msg, w, 0); }; };
    auto command = [post](UINT id) { return post(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED)); };
    auto more = [](UINT cmd) { return [cmd](CImportTestDlg* d) { d->OnMoreCommand(cmd); }; };
    return {
        {"drop", [](CImportTestDlg* d) { d->PostMessage(WM_DROPFILES, (WPARAM)MakeDrop({DataFile(L"anim.webp")}), 0); },
         nullptr},
        {"open button", command(IDC_BTN_OPEN), L"anim.webp"},
        {"More: WebP", more(ID_IMPORT_WEBP), L"anim.webp"},
        {"More: GIF", more(ID_GIF_FROM_FILE), L"anim3.gif"},
        {"More: still", more(ID_IMPORT_STILL), L"still.png"},
        {"More: clipboard", more(ID_GIF_FROM_CLIPBOARD), nullptr},
        {"More: generate GIF", more(ID_GENERATE_GIF), nullptr},
        {"Edit", command(IDC_BTN_EDIT), nullptr},
        {"Generate", command(IDC_BTN_GENERATE), nullptr},
        {"Start", command(IDC_BTN_START), nullptr},
        {"close", post(WM_CLOSE, 0), nullptr},
        {"GIF preview's Edit",
         [](CImportTestDlg* d) {
             d->m_pGifPreviewDlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_PREVIEWGIF_EDIT, BN_CLICKED), 0);
         },
         nullptr},
    };
}

}  // namespace

class DialogRoadsTest : public ImportTest {
protected:
    // Opens a dialog with open(), takes the road once it shows, then checks that the frames,
    // the recording window and the dialog are as they were before closing it.
    void TakeRoadUnder(const char* dialog, const std::function<void()>& open, const Road& road, int nEditorRuns)
    {
        SCOPED_TRACE(std::string(dialog) + " / " + road.name);
        SeedRecording();
        PutFilesOnClipboard({DataFile(L"anim3.gif")});
        m_dlg->m_pGifPreviewDlg->ShowWindow(SW_SHOWNOACTIVATE);
        const BOOL bShown = m_dlg->IsWindowVisible();
        HWND hOpen = NULL;
        CDialogAnswerer answer(IDCANCEL);
        answer.OnDialog([&](HWND hDlg, int& button) {
            if (!hOpen) {
                hOpen = hDlg;
                button = kLeaveOpen;
            } else if (road.file && TypeFileName(hDlg, DataFile(road.file))) {
                button = IDOK;  // what the road would import
            }
        });
        int stage = 0;
        BOOL bOpenAfterRoad = FALSE;
        int ticks = 0;
        g_tick = [&] {
            // A dialog that never shows (or a road that never returns) fails the case, not the run.
            if (++ticks > 2000 && stage < 2) {
                stage = 3;
                if (hOpen) ::PostMessageW(hOpen, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                return;
            }
            if (stage == 0 && hOpen && ::IsWindowVisible(hOpen)) {
                stage = 1;
                // The editor opens with no filter chosen; an import would reset it again.
                theApp.m_nFilterIndex = 3;
                road.take(m_dlg);
            } else if (stage == 1) {
                // The road's messages have been handed out (the timer comes after them), though a
                // road that runs a loop of its own may still be running below this one.
                stage = 2;
                bOpenAfterRoad = ::IsWindow(hOpen) && ::IsWindowVisible(hOpen);
                ::PostMessageW(hOpen, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            }
        };
        const UINT_PTR timer = ::SetTimer(NULL, 0, 30, Tick);
        open();
        ::KillTimer(NULL, timer);
        g_tick = nullptr;
        EXPECT_EQ(2, stage) << "the dialog was open for the road";
        EXPECT_TRUE(bOpenAfterRoad) << "the dialog stays open";
        EXPECT_EQ(1, answer.Count()) << "no other dialog";
        ExpectSeedIntact(nEditorRuns);
        EXPECT_EQ(bShown, m_dlg->IsWindowVisible()) << "the recording window stays";
        EXPECT_TRUE(m_dlg->m_pGifPreviewDlg->IsWindowVisible());
        m_dlg->m_pGifPreviewDlg->ShowWindow(SW_HIDE);
        if (m_dlg->m_nState == 1 && m_dlg->m_gifThread.PostCommand(UM_CAPTURE_STOP))
            PumpUntil([&] { return m_dlg->m_nState != 1; }, 5000);
        m_dlg->m_nState = 2;
        m_dlg->m_gifThread.ClearFrames();
        m_dlg->m_nEditorRuns = 0;
        EmptyCaptionList();
        PumpFor(50);
    }
};

// Dropping a WebP on the recording window's bar with the editor moved off it used to replace the
// frames the editor showed and open a second editor over it.
TEST_F(DialogRoadsTest, NoRoadReachesTheFramesWhileTheEditorIsOpen)
{
    m_dlg->m_bRealEditor = TRUE;
    for (const Road& road : Roads())
        TakeRoadUnder("editor", [&] { m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_EDIT, BN_CLICKED), 0); }, road, 1);
}

// Every other modal dialog of the recording window holds the frames as well.
TEST_F(DialogRoadsTest, ADropWaitsForEveryModalDialog)
{
    const Road drop = Roads()[0];
    TakeRoadUnder("size dialog", [&] { m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_GENERATE, BN_CLICKED), 0); },
                  drop, 0);
    TakeRoadUnder("file dialog", [&] { m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_OPEN, BN_CLICKED), 0); },
                  drop, 0);
    TakeRoadUnder("about box", [&] { m_dlg->OnMoreCommand(ID_ABOUT); }, drop, 0);
    TakeRoadUnder("message box", [&] { AfxMessageBox(L"message", MB_OK); }, drop, 0);
}

// Once the dialog is gone the same drop imports again.
TEST_F(DialogRoadsTest, ADropAfterTheEditorClosedImports)
{
    SeedRecording();
    {
        CDialogAnswerer answer(IDCANCEL);
        m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_EDIT, BN_CLICKED), 0);
        ASSERT_EQ(1, m_dlg->m_nEditorRuns);
    }
    EXPECT_FALSE(m_dlg->ModalOpen());
    m_dlg->PostMessage(WM_DROPFILES, (WPARAM)MakeDrop({DataFile(L"anim.webp")}), 0);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nEditorRuns == 2; }, 5000));
    EXPECT_EQ(3, m_dlg->m_nFramesAtEditor);
}
