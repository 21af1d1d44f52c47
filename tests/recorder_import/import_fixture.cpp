/*
 * Helpers and a gtest fixture for the import tests. The helpers build fixture paths, fill solid
 * test images, read pixels back counting rows from the top, and build HDROP blocks for drops and
 * the clipboard. ImportTest::SetUp points APPDATA at a temporary folder, writes TopWnd=0 into
 * brislowe.ini there, then creates a CImportTestDlg as theApp's main window. TearDown destroys the
 * window, empties the caption list and restores APPDATA. SeedRecording fills the window with a
 * known recording, and ExpectSeedIntact checks every part of it afterwards, so the two are used as
 * a pair.
 */
#include "import_fixture.h"
#include <shlobj.h>

CString DataFile(LPCWSTR name)
{
    CString dir(IMPORT_TEST_DATA);
    dir.Replace(L'/', L'\\');
    // A data folder of "/x/y" gives "Z:\x\y\" followed by the name.
    return L"Z:" + dir + L"\\" + name;
}

CxImage* SolidImage(int w, int h, COLORREF colour)
{
    CxImage* img = new CxImage;
    img->Create(w, h, 24, CXIMAGE_FORMAT_BMP);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) img->SetPixelColor(x, y, colour);
    img->SetFlags(1, false);
    return img;
}

COLORREF PixelAt(const CxImage* img, int x, int y)
{
    // CxImage counts rows from the bottom, so y is flipped: in a 4-high image, y = 2 reads stored
    // row 1.
    RGBQUAD c = img->GetPixelColor(x, (long)img->GetHeight() - 1 - y);
    return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

HGLOBAL MakeDrop(const std::vector<CString>& files)
{
    // Starts at 1 for the extra terminator that ends the list, and each name adds its length plus
    // its own terminator. Two 5-character names give 1 + 6 + 6 = 13 WCHARs.
    size_t chars = 1;
    for (const CString& f : files) chars += f.GetLength() + 1;
    // GMEM_ZEROINIT leaves every terminator already zero, so the copy loop only writes the
    // characters.
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + chars * sizeof(WCHAR));
    DROPFILES* d = (DROPFILES*)::GlobalLock(h);
    // pFiles is the offset from the DROPFILES header to the first name, which here follows the
    // header directly.
    d->pFiles = sizeof(DROPFILES);
    d->fWide = TRUE;
    WCHAR* p = (WCHAR*)(d + 1);
    for (const CString& f : files) {
        lstrcpyW(p, f);
        p += f.GetLength() + 1;
    }
    ::GlobalUnlock(h);
    return h;
}

void PutFilesOnClipboard(const std::vector<CString>& files)
{
    ASSERT_TRUE(::OpenClipboard(NULL));
    ::EmptyClipboard();
    // An empty list leaves the clipboard empty. Otherwise the clipboard takes the HDROP handle.
    if (!files.empty()) ::SetClipboardData(CF_HDROP, MakeDrop(files));
    ::CloseClipboard();
}

BOOL TypeFileName(HWND hDlg, const CString& path)
{
    // Tries control 1148 first, then 1152.
    HWND name = ::GetDlgItem(hDlg, 1148);
    if (!name) name = ::GetDlgItem(hDlg, 1152);
    if (!name) return FALSE;
    ::SetWindowTextW(name, path);
    return TRUE;
}

void ImportTest::SetUp()
{
    // A return of 0 means APPDATA was unset, so TearDown removes the variable instead of restoring
    // a value.
    m_oldLen = ::GetEnvironmentVariableW(L"APPDATA", m_old, 1024);
    ::SetEnvironmentVariableW(L"APPDATA", m_dir.Path());
    ::WritePrivateProfileStringW(L"Param", L"TopWnd", L"0", m_dir.File(L"brislowe.ini"));
    Open();
}

void ImportTest::TearDown()
{
    Close();
    EmptyCaptionList();
    ::SetEnvironmentVariableW(L"APPDATA", m_oldLen ? m_old : NULL);
}

void ImportTest::Open()
{
    m_dlg = new CImportTestDlg;
    // Set before Create so the dialog is the main window from the moment it is created.
    theApp.m_pMainWnd = m_dlg;
    ASSERT_TRUE(m_dlg->Create(CTovrelDlg::IDD, NULL));
    PumpFor(100);
}

void ImportTest::Close()
{
    if (!m_dlg) return;
    // The m_hWnd check skips the cancel when Create failed and no window exists.
    if (m_dlg->m_hWnd) {
        // State 0 is set before OnCancel, whatever state the test left the window in.
        m_dlg->m_nState = 0;
        m_dlg->OnCancel();
        m_dlg->DestroyWindow();
    }
    delete m_dlg;
    m_dlg = nullptr;
    // Cleared so theApp holds no pointer to the deleted dialog.
    theApp.m_pMainWnd = NULL;
}

void ImportTest::SeedRecording()
{
    CGifThread& t = m_dlg->m_gifThread;
    m_seed[0] = SolidImage(8, 4, RGB(255, 0, 0));
    m_seed[1] = SolidImage(8, 4, RGB(0, 0, 255));
    for (CxImage* img : m_seed) {
        CxFrame* f = new CxFrame{img, 7};
        t.m_frames.Add(f);
    }
    // ExpectSeedIntact reads this back as the rectangle (10, 20, 18, 24) and cursor mode 2.
    t.SetCaptureRect(10, 20, 18, 24, 2);
    m_dlg->m_nFrameCount = 2;
    m_dlg->m_nState = 2;
    CAPTION* c = new CAPTION;
    c->SetText(L"kept");
    AddCaption(c);
    theApp.m_fOutputScale = 0.5f;
    theApp.m_nFilterIndex = 3;
}

void ImportTest::ExpectSeedIntact(int nEditorRuns)
{
    CGifThread& t = m_dlg->m_gifThread;
    ASSERT_EQ(2, t.GetFrameCount());
    // Compares pointers: the frame store must still hold these very images.
    EXPECT_EQ(m_seed[0], t.GetFrameImage(1));
    EXPECT_EQ(m_seed[1], t.GetFrameImage(2));
    EXPECT_EQ(RGB(255, 0, 0), PixelAt(t.GetFrameImage(1), 3, 2));
    EXPECT_EQ(RGB(0, 0, 255), PixelAt(t.GetFrameImage(2), 3, 2));
    EXPECT_EQ(7, t.GetFrame(1)->delay);
    EXPECT_EQ(1, (int)theCaptionList.GetCount());
    EXPECT_EQ(2, m_dlg->m_nFrameCount);
    EXPECT_EQ(2, m_dlg->m_nState);
    EXPECT_FLOAT_EQ(0.5f, theApp.m_fOutputScale);
    EXPECT_EQ(3, theApp.m_nFilterIndex);
    EXPECT_EQ(CRect(10, 20, 18, 24), CRect(t.m_rcCapture));
    EXPECT_EQ(2, t.m_nCursorMode);
    EXPECT_EQ(nEditorRuns, m_dlg->m_nEditorRuns);
}

CString ImportTest::TempCopy(LPCWSTR fixture, LPCWSTR name)
{
    // CopyFileW with FALSE overwrites an earlier copy, so each test works on a fresh file it may
    // change.
    CString to = m_dir.File(name);
    ::CopyFileW(DataFile(fixture), to, FALSE);
    return to;
}
