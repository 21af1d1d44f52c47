// A recording window on screen for the import tests, with the settings file in a fresh folder
// and the editor replaced by a counter unless a test asks for the real one.
#pragma once
#include "win_gtest.h"
#include "Caption.h"
#include "DialogAnswerer.h"
#include "Pump.h"
#include "TempDir.h"
#include "TovrelApp.h"
#include "TovrelDlg.h"
#include <functional>

class CImportTestDlg : public CTovrelDlg {
public:
    using CTovrelDlg::CanImport;
    using CTovrelDlg::OnCancel;
    int m_nEditorRuns = 0;
    int m_nFramesAtEditor = -1;
    BOOL m_bRealEditor = FALSE;
    std::function<void()> m_onEditor;  // runs in place of the editor (or before the real one)

protected:
    void RunEditor() override
    {
        m_nEditorRuns++;
        m_nFramesAtEditor = m_gifThread.GetFrameCount();
        if (m_onEditor) m_onEditor();
        if (m_bRealEditor) CTovrelDlg::RunEditor();
    }
};

// Windows path of a file in the fixture folder.
CString DataFile(LPCWSTR name);
// A 24-bit image of w x h in one colour, include mark set.
CxImage* SolidImage(int w, int h, COLORREF colour);
// Colour of pixel (x, y), y counted from the top.
COLORREF PixelAt(const CxImage* img, int x, int y);
// An HDROP naming the files, as the shell hands one to a window.
HGLOBAL MakeDrop(const std::vector<CString>& files);
// The clipboard holds the files as a file list (none: an empty clipboard).
void PutFilesOnClipboard(const std::vector<CString>& files);
// The path typed into a file dialog's name field; FALSE when hDlg has none.
BOOL TypeFileName(HWND hDlg, const CString& path);

class ImportTest : public ::testing::Test {
protected:
    ImportTest() : m_dir(L"import") {}
    void SetUp() override;
    void TearDown() override;
    void Open();
    void Close();
    // Two recorded frames of 8 x 4 (red, blue), a caption, output scale 0.5 and filter 3.
    void SeedRecording();
    // The seeded state is all still there, and the editor ran nEditorRuns times.
    void ExpectSeedIntact(int nEditorRuns = 0);
    CString TempCopy(LPCWSTR fixture, LPCWSTR name);

    CTempDir m_dir;
    WCHAR m_old[1024];
    DWORD m_oldLen = 0;
    CImportTestDlg* m_dlg = nullptr;
    CxImage* m_seed[2] = {nullptr, nullptr};
};
