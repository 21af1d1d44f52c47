/*
 * Builds the editor fixture. SetUp makes a main dialog and installs it as theApp's main window
 * with unit scales and filter 0. A test fills that dialog's frame array, then Open creates the
 * editor as a shown modeless window. TearDown destroys the editor before deleting the main dialog,
 * which owns the frames.
 */
#include "editor_fixture.h"
#include "Caption.h"
#include "Pump.h"
#include "TovrelApp.h"

WhiteDC::WhiteDC(int w, int h)
{
    CClientDC screen(NULL);
    dc.CreateCompatibleDC(&screen);
    bmp.CreateCompatibleBitmap(&screen, w, h);
    old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
}

void EditorTest::SetUp()
{
    theUIScale = 1.0f;
    m_pMain = new CTovrelDlg;
    theApp.m_pMainWnd = m_pMain;
    theApp.m_fOutputScale = 1.0f;
    theApp.m_nFilterIndex = 0;
}

void EditorTest::TearDown()
{
    // The editor goes first because it works on frames that the main dialog still holds.
    if (m_pEditor) {
        if (m_pEditor->m_hWnd) m_pEditor->DestroyWindow();
        delete m_pEditor;
        m_pEditor = nullptr;
    }
    // Lets the editor's destruction messages be handled before the caption list is emptied.
    PumpFor(20);
    EmptyCaptionList();
    theApp.m_pMainWnd = NULL;
    // A Generate the test accepted made its result file (no window closes to delete it).
    if (!m_pMain->m_strResultFile.IsEmpty()) ::DeleteFileW(m_pMain->m_strResultFile);
    delete m_pMain;  // frees the frames
}

CxFrame* EditorTest::AddFrame(int w, int h, DWORD flags, COLORREF colour)
{
    CxFrame* f = new CxFrame;
    f->image = new CxImage;
    f->image->Create(w, h, 24);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) f->image->SetPixelColor(x, y, colour);
    // The flags are stored as the frame's include mark; tests use 0 for an excluded frame.
    f->image->SetFlags(flags, false);
    f->delay = 10;
    Frames().Add(f);
    return f;
}

void EditorTest::Open()
{
    m_pEditor = new CProbeEditor;
    ASSERT_TRUE(m_pEditor->Create(CAddTextDlg::IDD, NULL));
    m_pEditor->ShowWindow(SW_SHOW);
    PumpFor(50);
}

CRect EditorTest::ChildRect(int nID)
{
    CRect rc;
    // nID must name an existing child of the editor, because the result of GetDlgItem is used
    // without a check.
    m_pEditor->GetDlgItem(nID)->GetWindowRect(&rc);
    m_pEditor->ScreenToClient(&rc);
    return rc;
}
