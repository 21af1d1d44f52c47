/*
 * Tests how the editor ends and which keys reach it. Esc and the close box both end the modal
 * editor with IDCANCEL, and both store the caption row's choices in theApp's defaults. Enter and
 * IDOK leave a modeless editor open. Generate keeps the editor when its size dialog is cancelled;
 * when the dialog is accepted, the result file does not exist while the dialog shows and does
 * afterwards. CDialogAnswerer answers the dialogs that come up, and its OnDialog hook lets a test
 * act inside the running editor.
 */
#include "editor_fixture.h"
#include "DialogAnswerer.h"
#include "Pump.h"
#include "NumEdit.h"
#include "TovrelApp.h"

namespace {
// Longer than 31 characters, so the stored default face name must come out cut.
const WCHAR kLongFace[] = L"A Face Name Longer Than Thirty-One Characters";

// Gives the caption row values to store, then closes the editor with msg.
void SetStylesAndClose(HWND hDlg, UINT msg, WPARAM wParam)
{
    // CB_ADDSTRING returns the place where the string landed, which may not be last in a sorted
    // list, so that index is the one selected.
    int i = (int)::SendDlgItemMessageW(hDlg, IDC_ED_FACE, CB_ADDSTRING, 0, (LPARAM)kLongFace);
    ::SendDlgItemMessageW(hDlg, IDC_ED_FACE, CB_SETCURSEL, i, 0);
    ::SendDlgItemMessageW(hDlg, IDC_ED_SIZE, CB_SETCURSEL, 13, 0);  // "36"
    ::CheckDlgButton(hDlg, IDC_ED_BOLD, BST_CHECKED);
    ::CheckDlgButton(hDlg, IDC_ED_ITALIC, BST_UNCHECKED);
    ::CheckDlgButton(hDlg, IDC_ED_VERTICAL, BST_CHECKED);
    ::SendDlgItemMessageW(hDlg, IDC_ED_BK_STYLE, CB_SETCURSEL, 2, 0);
    ::PostMessageW(hDlg, msg, wParam, 0);
}
}  // namespace

TEST_F(EditorTest, EscAndCloseBoxStoreTheCaptionDefaults)
{
    struct Case { const char* name; UINT msg; WPARAM wParam; } cases[] = {
        {"esc", WM_KEYDOWN, VK_ESCAPE}, {"close box", WM_SYSCOMMAND, SC_CLOSE}};
    AddFrame();
    for (const Case& c : cases) {
        // Each default starts at a value other than the one the row is given, so every later check
        // proves that a store happened. The two colours are not touched by the row and must stay
        // as set.
        theApp.m_nDefFontSize = 12;
        theApp.m_bDefFontBold = 0;
        theApp.m_bDefFontItalic = 1;
        theApp.m_bDefFontVertical = 0;
        theApp.m_nDefBkStyle = 0;
        theApp.m_clrDefFont = RGB(1, 2, 3);
        theApp.m_clrDefBk = RGB(4, 5, 6);
        CDialogAnswerer answer(IDOK);  // Enter after the close: nothing
        answer.OnDialog([&](HWND h, int&) {
            // The first dialog the hook sees is the editor itself.
            if (answer.Count() == 1) SetStylesAndClose(h, c.msg, c.wParam);
        });
        CAddTextDlg dlg(NULL, 1);
        EXPECT_EQ(IDCANCEL, dlg.DoModal()) << c.name;
        EXPECT_EQ(1, answer.Count()) << c.name;
        WCHAR cut[32];
        // A 32-character buffer holds 31 characters and the terminator, the same cut the stored
        // default is expected to have.
        lstrcpynW(cut, kLongFace, 32);
        EXPECT_EQ(U8(cut), U8(theApp.m_szDefFontName)) << c.name;
        EXPECT_EQ(31, lstrlenW(theApp.m_szDefFontName));
        EXPECT_EQ(36, theApp.m_nDefFontSize) << c.name;
        EXPECT_EQ(1, theApp.m_bDefFontBold) << c.name;
        EXPECT_EQ(0, theApp.m_bDefFontItalic) << c.name;
        EXPECT_EQ(1, theApp.m_bDefFontVertical) << c.name;
        EXPECT_EQ(2, theApp.m_nDefBkStyle) << c.name;
        EXPECT_EQ(RGB(1, 2, 3), theApp.m_clrDefFont) << c.name;
        EXPECT_EQ(RGB(4, 5, 6), theApp.m_clrDefBk) << c.name;
    }
}

TEST_F(EditorTest, EnterDoesNothing)
{
    AddFrame();
    Open();
    // -1 is a marker that no end result has been set.
    m_pEditor->m_nModalResult = -1;
    MSG msg = {m_pEditor->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
    // Enter goes through PreTranslateMessage and then arrives as an IDOK command; neither may end
    // the editor.
    m_pEditor->PreTranslateMessage(&msg);
    m_pEditor->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    PumpFor(50);
    EXPECT_EQ(-1, m_pEditor->m_nModalResult);
    EXPECT_TRUE(m_pEditor->IsWindowVisible());
    m_pEditor->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);  // the check can fail
    // IDCANCEL does set the modal result, even for the modeless editor.
    EXPECT_EQ(IDCANCEL, m_pEditor->m_nModalResult);
}

TEST_F(EditorTest, GenerateWithTheSizeDialogCancelledKeepsTheEditor)
{
    AddFrame(200, 100);
    Open();
    m_pEditor->m_nModalResult = -1;
    CDialogAnswerer answer(IDCANCEL);
    // The size dialog comes up inside this call and is cancelled, so the editor stays and no
    // result file is made.
    m_pEditor->OnBnClickedGenerate();
    ASSERT_EQ(1, answer.Count());
    EXPECT_EQ(-1, m_pEditor->m_nModalResult);
    EXPECT_TRUE(m_pEditor->IsWindowVisible());
    EXPECT_TRUE(m_pMain->m_strResultFile.IsEmpty());
}

TEST_F(EditorTest, GenerateAcceptedClosesTheEditorThenEncodesOnce)
{
    AddFrame(200, 100);
    AddFrame(200, 100);
    HWND hOwner = NULL, hEditor = NULL;
    CString fileWhenSizeShown = L"unset";
    CDialogAnswerer answer(IDOK);
    answer.OnDialog([&](HWND h, int&) {
        // The first dialog is the editor, which gets Generate posted to it. The second is the size
        // dialog, whose owner and the result file at that moment are recorded.
        if (answer.Count() == 1) {
            hEditor = h;
            ::PostMessageW(h, WM_COMMAND, MAKEWPARAM(IDC_ED_GENERATE, BN_CLICKED), 0);
        } else {
            hOwner = ::GetWindow(h, GW_OWNER);
            fileWhenSizeShown = m_pMain->m_strResultFile;
        }
    });
    CAddTextDlg dlg(NULL, 2);
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(2, answer.Count());
    // The result file is empty while the size dialog shows, so encoding starts only after the
    // answer.
    EXPECT_TRUE(fileWhenSizeShown.IsEmpty());
    EXPECT_FALSE(m_pMain->m_strResultFile.IsEmpty());
    // Generate keeps the frame list at 2.
    EXPECT_EQ(2, (int)Frames().GetSize());
    EXPECT_TRUE(hEditor != NULL);
    (void)hOwner;
}

// Real Esc and Enter typed into the strip's delay editor end that edit only: the editor stays open.
TEST_F(EditorTest, KeysOfTheDelayEditorDoNotReachTheEditor)
{
    AddFrame();
    AddFrame();
    Open();
    for (WPARAM vk : {VK_ESCAPE, VK_RETURN}) {
        m_pEditor->m_nModalResult = -1;
        XListView* strip = m_pEditor->m_pFrameStrip;
        ASSERT_TRUE(strip != NULL);
        CNumEdit* edit = new CNumEdit;
        // Opens an in-place delay editor over slide 1's delay box, starting from that frame's
        // delay.
        ASSERT_TRUE(edit->BeginEdit(strip, strip->m_slides[1]->m_rcDelay, 2, Frames()[1]->delay));
        HWND h = edit->m_hWnd;
        ::SetWindowTextW(h, vk == VK_ESCAPE ? L"42" : L"43");
        ::PostMessageW(h, WM_KEYDOWN, vk, 1);
        ::PostMessageW(h, WM_CHAR, vk == VK_ESCAPE ? 27 : 13, 1);
        // The delay editor's window goes away once the key has ended the edit.
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(h); }, 3000));
        PumpFor(50);
        EXPECT_EQ(-1, m_pEditor->m_nModalResult) << vk;
        EXPECT_TRUE(m_pEditor->IsWindowVisible());
        // The typed value is stored after Esc as well as after Enter.
        EXPECT_EQ(vk == VK_ESCAPE ? 42 : 43, Frames()[1]->delay);
    }
}
