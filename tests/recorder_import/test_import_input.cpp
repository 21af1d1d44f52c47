// How imports are asked for: the file dialogs, the clipboard, the "O" button and drops; and the
// window's state and editor afterwards.
#include "import_fixture.h"
#include "TestThread.h"

namespace {

// Answers an open dialog with a path typed into its name field; other dialogs with IDOK.
void TypePathInto(CDialogAnswerer& answer, const CString& path)
{
    // Every dialog gets the path typed in and IDOK. On a dialog with no name field TypeFileName
    // does nothing, so that dialog simply gets IDOK.
    answer.OnDialog([path](HWND hDlg, int& button) {
        TypeFileName(hDlg, path);
        button = IDOK;
    });
}

}  // namespace

TEST_F(ImportTest, GifFromTheFileDialogOpensTheEditor)
{
    SeedRecording();
    CDialogAnswerer answer;
    TypePathInto(answer, DataFile(L"anim3.gif"));
    m_dlg->OnMoreCommand(ID_GIF_FROM_FILE);
    // Only the file dialog showed; no message followed.
    EXPECT_EQ(1, answer.Count());
    EXPECT_EQ(1, m_dlg->m_nEditorRuns);
    // The editor saw the 3 frames of anim3.gif, not the 2 seeded ones.
    EXPECT_EQ(3, m_dlg->m_nFramesAtEditor);
    EXPECT_EQ(2, m_dlg->m_nState);
    // After the import the recording window is not left topmost.
    EXPECT_FALSE(m_dlg->GetExStyle() & WS_EX_TOPMOST);
}

TEST_F(ImportTest, BrokenWebpFromTheOpenButtonLeavesAnEmptyWindowEmpty)
{
    CDialogAnswerer answer;
    TypePathInto(answer, DataFile(L"broken.webp"));
    m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_OPEN, BN_CLICKED), 0);
    EXPECT_EQ(2, answer.Count());  // the file dialog, then message 151
    // Nothing was seeded, so the window stays at state 0 with no frames and no editor run.
    EXPECT_EQ(0, m_dlg->m_nState);
    EXPECT_EQ(0, m_dlg->m_gifThread.GetFrameCount());
    EXPECT_EQ(0, m_dlg->m_nEditorRuns);
}

// A file picked in the GIF or WebP dialog that the importer does not take is named in a message,
// and the recording stays.
TEST_F(ImportTest, RefusedFileFromTheDialogsIsReported)
{
    const struct {
        UINT cmd;
        LPCWSTR file;
        UINT ids;
    } cases[] = {
        {ID_GIF_FROM_FILE, L"one.gif", IDS_IMPORT_NOT_GIF},
        {ID_GIF_FROM_FILE, L"anim.webp", IDS_IMPORT_NOT_GIF},
        {ID_IMPORT_WEBP, L"anim3.gif", IDS_IMPORT_NOT_WEBP},
        {IDC_BTN_OPEN, L"still.png", IDS_IMPORT_NOT_WEBP},
    };
    for (const auto& c : cases) {
        SeedRecording();
        CDialogAnswerer answer;
        TypePathInto(answer, DataFile(c.file));
        // The open button is reached through WM_COMMAND, the menu items through OnMoreCommand.
        if (c.cmd == IDC_BTN_OPEN)
            m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_OPEN, BN_CLICKED), 0);
        else
            m_dlg->OnMoreCommand(c.cmd);
        ASSERT_EQ(2, answer.Count()) << U8(c.file);  // the file dialog, then the message
        CString expected;
        ASSERT_TRUE(expected.LoadString(c.ids));
        // Dialogs()[1] is the message that follows the file dialog at index 0.
        EXPECT_EQ(U8(expected), answer.Dialogs()[1].text) << U8(c.file);
        EXPECT_EQ(0, m_dlg->m_nEditorRuns);
        EXPECT_EQ(2, m_dlg->m_nState);
        ExpectSeedIntact();
        // SeedRecording appends to the frame store, so without this clear the next case would hold
        // 4 frames and fail ExpectSeedIntact's count of 2.
        m_dlg->m_gifThread.ClearFrames();
        EmptyCaptionList();
    }
}

TEST_F(ImportTest, StillImageFromTheMenuAndCancelledDialogs)
{
    {
        CDialogAnswerer cancel(IDCANCEL);
        for (UINT cmd : {ID_IMPORT_STILL, ID_IMPORT_WEBP, ID_GIF_FROM_FILE}) m_dlg->OnMoreCommand(cmd);
        // Each of the three commands showed its file dialog, and every cancel left the window at
        // state 0 with no editor run.
        EXPECT_EQ(3, cancel.Count());
        EXPECT_EQ(0, m_dlg->m_nEditorRuns);
        EXPECT_EQ(0, m_dlg->m_nState);
    }
    CDialogAnswerer answer;
    TypePathInto(answer, DataFile(L"still.png"));
    m_dlg->OnMoreCommand(ID_IMPORT_STILL);
    EXPECT_EQ(1, m_dlg->m_nEditorRuns);
    EXPECT_EQ(2, m_dlg->m_nState);
    // A still picture imports as a single frame.
    EXPECT_EQ(1, m_dlg->m_nFrameCount);
}

TEST_F(ImportTest, ImportsAreRefusedWhileRecordingOrEncoding)
{
    // States 1 and 3 are the recording and encoding states named by the test.
    for (int state : {1, 3}) {
        m_dlg->m_nState = state;
        CDialogAnswerer answer(IDCANCEL);
        for (UINT cmd : {ID_IMPORT_STILL, ID_IMPORT_WEBP, ID_GIF_FROM_FILE, ID_GIF_FROM_CLIPBOARD})
            m_dlg->OnMoreCommand(cmd);
        m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_OPEN, BN_CLICKED), 0);
        // Sent rather than posted, so the drop is handled before the counts below are read.
        m_dlg->SendMessage(WM_DROPFILES, (WPARAM)MakeDrop({DataFile(L"anim.webp")}), 0);
        // No file dialog or message appeared on any road.
        EXPECT_EQ(0, answer.Count()) << state;
        EXPECT_EQ(state, m_dlg->m_nState);
        EXPECT_EQ(0, m_dlg->m_gifThread.GetFrameCount());
    }
    m_dlg->m_nState = 0;
}

TEST_F(ImportTest, DropOfOneWebpImportsIt)
{
    // Posted, so the drop runs inside PumpUntil, which waits up to 5000 ms for the editor.
    m_dlg->PostMessage(WM_DROPFILES, (WPARAM)MakeDrop({DataFile(L"anim.webp")}), 0);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nEditorRuns == 1; }, 5000));
    EXPECT_EQ(3, m_dlg->m_nFramesAtEditor);
    EXPECT_EQ(2, m_dlg->m_nState);
}

TEST_F(ImportTest, DropOfTwoFilesOrOfAnotherTypeDoesNothing)
{
    SeedRecording();
    CDialogAnswerer answer(IDOK);
    // A drop of two files, a GIF drop and a PNG drop are all ignored without any dialog. PumpFor
    // lets all three be handled.
    m_dlg->PostMessage(WM_DROPFILES, (WPARAM)MakeDrop({DataFile(L"anim.webp"), DataFile(L"anim.webp")}), 0);
    m_dlg->PostMessage(WM_DROPFILES, (WPARAM)MakeDrop({DataFile(L"anim3.gif")}), 0);
    m_dlg->PostMessage(WM_DROPFILES, (WPARAM)MakeDrop({DataFile(L"still.png")}), 0);
    PumpFor(300);
    EXPECT_EQ(0, answer.Count());
    ExpectSeedIntact();
}

TEST_F(ImportTest, OneFrameGifFromTheClipboardShowsTheMessage)
{
    SeedRecording();
    PutFilesOnClipboard({DataFile(L"one.gif")});
    CDialogAnswerer answer(IDOK);
    m_dlg->OnMoreCommand(ID_GIF_FROM_CLIPBOARD);
    ASSERT_EQ(1, answer.Count());
    CString expected;
    ASSERT_TRUE(expected.LoadString(IDS_IMPORT_NOT_GIF));  // not a damaged file: one frame
    EXPECT_EQ(U8(expected), answer.Dialogs()[0].text);
    ExpectSeedIntact();
}

TEST_F(ImportTest, ClipboardWithoutFilesOrWithABrokenGifShowsTheMessageOnce)
{
    SeedRecording();
    // First an empty clipboard, then a broken GIF. Each case shows exactly one message and leaves
    // the seed whole.
    for (const std::vector<CString>& files : {std::vector<CString>{}, std::vector<CString>{DataFile(L"broken.gif")}}) {
        PutFilesOnClipboard(files);
        CDialogAnswerer answer(IDOK);
        m_dlg->OnMoreCommand(ID_GIF_FROM_CLIPBOARD);
        EXPECT_EQ(1, answer.Count()) << files.size();
        ExpectSeedIntact();
    }
}

// The real editor runs after the import; meanwhile another program can use the clipboard.
TEST_F(ImportTest, ClipboardIsFreeWhileTheEditorRuns)
{
    PutFilesOnClipboard({DataFile(L"anim3.gif")});
    m_dlg->m_bRealEditor = TRUE;
    BOOL opened = FALSE;
    std::string editorTitle;
    CDialogAnswerer answer(IDCANCEL);
    // Runs while the editor dialog is open. A second thread tries to open the clipboard, and Join
    // waits for its result before the editor is cancelled.
    answer.OnDialog([&](HWND hDlg, int& button) {
        WCHAR title[64] = {0};
        ::GetWindowTextW(hDlg, title, 64);
        editorTitle = U8(title);
        CTestThread other([&] {
            // OpenClipboard fails while another window keeps the clipboard open, so success shows
            // the import released it before the editor ran.
            opened = ::OpenClipboard(NULL);
            if (opened) ::CloseClipboard();
        });
        other.Join();
        button = IDCANCEL;
    });
    m_dlg->OnMoreCommand(ID_GIF_FROM_CLIPBOARD);
    EXPECT_EQ(1, m_dlg->m_nEditorRuns);
    ASSERT_EQ(1, answer.Count());
    EXPECT_EQ("编辑", editorTitle);
    EXPECT_TRUE(opened);
    // Cancelling the real editor keeps the 3 imported frames.
    EXPECT_EQ(3, m_dlg->m_gifThread.GetFrameCount());
}
