// The bottom panel's seconds: what the frames play, after the editor and after "keep the last
// 10 seconds" alike; the recording's running figure while it records.
#include "recording_fixture.h"
#include "BorderPanels.h"
#include "DialogAnswerer.h"
#include "AddTextDlg.h"
#include "XListView.h"

namespace {

// The seconds text of the panel (the frames pair is shown at 640 pixels in every state).
std::string Seconds(CTovrelDlg* dlg)
{
    CBottomDialog::Text t[4];
    const int n = dlg->m_pBottomDlg->GetTexts(t, 640, 40);
    for (int i = 0; i < n; i++) {
        const std::string s = U8(t[i].text);
        if (s.find("Secs") != std::string::npos) return s;
    }
    return "";
}

// Inside the editor's modal loop: frames 2 and 3 deleted as its Delete button does (each
// confirmed), frame 1 re-timed to 47, the editor moved clear of the bottom panel, then closed.
HWND g_hPanel;
bool g_bEdited;
BOOL CALLBACK FindEditor(HWND h, LPARAM out)
{
    CWnd* w = CWnd::FromHandlePermanent(h);
    if (w && w->IsKindOf(RUNTIME_CLASS(CAddTextDlg)) && ::IsWindowVisible(h)) {
        *(CAddTextDlg**)out = static_cast<CAddTextDlg*>(w);
        return FALSE;
    }
    return TRUE;
}
void CALLBACK EditFrames(HWND, UINT, UINT_PTR id, DWORD)
{
    CAddTextDlg* editor = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindEditor, (LPARAM)&editor);
    if (!editor || !editor->m_pFrameStrip) return;  // not open yet: the next tick
    ::KillTimer(NULL, id);
    XListView* strip = editor->m_pFrameStrip;
    {
        CDialogAnswerer confirm(IDOK);
        for (int frame : {3, 2}) {
            strip->SetFrameDelay(frame, frame * 10);  // selects it alone, its delay kept
            strip->DeleteSelectedFrames();
        }
    }
    strip->SetFrameDelay(1, 47);
    CRect panel, rc;
    ::GetWindowRect(g_hPanel, &panel);
    editor->GetWindowRect(&rc);
    editor->MoveWindow(rc.left, panel.bottom + 10, rc.Width(), rc.Height());
    ::UpdateWindow(g_hPanel);
    g_bEdited = true;
    editor->PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

}  // namespace

// Frames the editor deleted and re-timed: the panel shows what is left, and is redrawn as soon
// as the editor closes.
TEST_F(RecordingWindowTest, PanelSecondsFollowTheEditorsChanges)
{
    Open();
    SeedFrames({10, 20, 30, 40});
    EXPECT_EQ("1.0 Secs ", Seconds(m_dlg));
    g_hPanel = m_dlg->m_pBottomDlg->m_hWnd;
    g_bEdited = false;
    m_dlg->m_pBottomDlg->UpdateWindow();
    const UINT_PTR timer = ::SetTimer(NULL, 0, 50, EditFrames);
    m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_EDIT, BN_CLICKED), 0);  // returns once the editor closed
    ::KillTimer(NULL, timer);
    ASSERT_TRUE(g_bEdited);
    EXPECT_TRUE(::GetUpdateRect(g_hPanel, NULL, FALSE)) << "the panel waits for a redraw";
    ASSERT_EQ(2, m_dlg->m_gifThread.GetFrameCount());
    EXPECT_EQ("0.9 Secs ", Seconds(m_dlg));  // 47 + 40
    EXPECT_EQ(87, m_dlg->m_gifThread.PlayLength());
}

// A clock of the test's own for the capture thread: time moves only when it sleeps.
LONGLONG g_nFakeMs;
LONGLONG FakeNow()
{
    LARGE_INTEGER freq;
    ::QueryPerformanceFrequency(&freq);
    return g_nFakeMs * freq.QuadPart / 1000;
}
void FakeSleep(DWORD ms) { g_nFakeMs += ms; }

// With "keep the last 10 seconds" a 15-second recording counts 15 seconds while it runs; once
// stopped the panel shows the 10 seconds the frames kept play.
TEST_F(RecordingWindowTest, PanelSecondsAfterKeepingTheLastTenSeconds)
{
    Ini(L"Param", L"Rate1", L"20");
    Ini(L"Param", L"Last10", L"1");
    Open();
    g_nFakeMs = 0;
    m_dlg->m_gifThread.m_pfnNow = FakeNow;
    m_dlg->m_gifThread.m_pfnSleep = FakeSleep;
    m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nFrameCount >= 300; }, 60000));
    EXPECT_EQ(1, m_dlg->m_nState);
    const std::string running = Seconds(m_dlg);
    EXPECT_GE(atof(running.c_str()), 14.9) << running;
    m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nState == 2; }, 10000));
    EXPECT_EQ(200, m_dlg->m_gifThread.GetFrameCount());
    EXPECT_EQ("10.0 Secs ", Seconds(m_dlg));
    EXPECT_GT(m_dlg->m_nFramesLength, 1000);  // the recording itself was longer
}
