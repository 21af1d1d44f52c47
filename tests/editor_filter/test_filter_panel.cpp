// The filter panel, its list, and the editor's filter command and preview.
#include "editor_fixture.h"
#include "DialogAnswerer.h"
#include "FilterDialog.h"
#include "FilterListView.h"
#include "FilterTable.h"
#include "Pump.h"
#include "TempDir.h"
#include "TestDib.h"
#include "TovrelApp.h"
#include "XStacking.h"

namespace {
// Turns "/a/b" into "Z:\a\b", one character at a time.
CString DosPath(const char* unixPath)
{
    CString s(L"Z:");
    for (const char* p = unixPath; *p; p++) s.AppendChar(*p == '/' ? L'\\' : (WCHAR)*p);
    return s;
}
}  // namespace

// Tables 1 to 15 but 7 under a private APPDATA; table 8 is the shipped one.
class FilterPanelTest : public EditorTest {
protected:
    // Copies tables 1..15 except 7 into a "zelmo" folder under a temporary directory, then points
    // APPDATA at that directory. The panel's tables then include no 7, while table 8 is the
    // shipped one the thumbnails are checked against.
    void SetUp() override
    {
        EditorTest::SetUp();
        m_dir.reset(new CTempDir(L"filter_panel"));
        m_zelmo = m_dir->File(L"zelmo");
        ::CreateDirectoryW(m_zelmo, NULL);
        for (int n = 1; n <= 15; n++) {
            if (n == 7) continue;
            CString from, to;
            from.Format(L"%s\\%d.fff", (LPCWSTR)DosPath(SHIPPED_TABLES), n);
            to.Format(L"%s\\%d.fff", (LPCWSTR)m_zelmo, n);
            ::CopyFileW(from, to, FALSE);
        }
        WCHAR old[1024];
        // GetEnvironmentVariableW returns 0 when APPDATA is unset; TearDown then removes the
        // variable instead of restoring a value.
        m_hadAppData = ::GetEnvironmentVariableW(L"APPDATA", old, 1024) > 0;
        m_oldAppData = old;
        ::SetEnvironmentVariableW(L"APPDATA", m_dir->Path());
    }
    void TearDown() override
    {
        // The panel is deleted before the base TearDown, since it was created over the fixture's
        // editor.
        delete m_pPanel;
        m_pPanel = nullptr;
        EditorTest::TearDown();
        ::SetEnvironmentVariableW(L"APPDATA", m_hadAppData ? (LPCWSTR)m_oldAppData : NULL);
        // Files go first because RemoveDirectoryW needs an empty folder; the missing 7.fff only
        // makes its DeleteFileW fail.
        for (int n = 1; n <= 15; n++) {
            CString f;
            f.Format(L"%s\\%d.fff", (LPCWSTR)m_zelmo, n);
            ::DeleteFileW(f);
        }
        ::RemoveDirectoryW(m_zelmo);
        m_dir.reset();
    }
    // The panel as a modeless window over frame nFrame.
    void OpenPanel(int nFrame)
    {
        // 100 and 50 are where the panel's window lands, as the entries test checks.
        m_pPanel = new CFilterDialog(NULL, m_pEditor, nFrame, 100, 50);
        ASSERT_TRUE(m_pPanel->Create(CFilterDialog::IDD, NULL));
        m_pPanel->ShowWindow(SW_SHOW);
        PumpFor(30);
        ASSERT_NE(nullptr, m_pPanel->m_pList);
    }
    // A click on entry i (0-based) of the list, scrolled to show it at the top.
    void ClickEntry(int i, bool onApply)
    {
        // Scrolls entry i to the top and repaints, so its slide's m_rcApply and m_rcImage hold
        // where it now shows before the click is aimed.
        FilterListView* list = m_pPanel->m_pList;
        list->ScrollToPosition(CPoint(0, i * list->GetItemHeight()));
        list->RedrawWindow();
        PumpFor(10);
        CFilterSlide* s = list->m_slides[i];
        const CPoint p = onApply ? s->m_rcApply.CenterPoint() : s->m_rcImage.CenterPoint();
        // The entries' rectangles are those of their last painting, in client coordinates.
        ::PostMessageW(list->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        ::PostMessageW(list->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        PumpFor(30);
    }
    CString FilterButtonText()
    {
        CString s;
        m_pEditor->m_btnFilter.GetWindowText(s);
        return s;
    }

    std::unique_ptr<CTempDir> m_dir;
    CString m_zelmo, m_oldAppData;
    bool m_hadAppData = false;
    CFilterDialog* m_pPanel = nullptr;
};

// Sixteen entries: 0 is the frame unchanged and 1..15 are the frame through each table, so a
// missing table leaves a placeholder instead of a gap.
TEST_F(FilterPanelTest, SixteenEntriesEvenWithATableMissing)
{
    AddFrame(160, 120, 1, RGB(180, 120, 60));
    Open();
    OpenPanel(1);
    CRect rc;
    m_pPanel->GetWindowRect(&rc);
    EXPECT_EQ(CRect(100, 50, 260, 690), rc);
    ASSERT_EQ(16, (int)m_pPanel->m_pList->m_slides.GetSize());
    for (int i = 0; i < 16; i++) {
        ASSERT_NE(nullptr, m_pPanel->m_thumbs[i]) << i;
        EXPECT_EQ(m_pPanel->m_thumbs[i], m_pPanel->m_pList->m_slides[i]->m_pImage) << i;
        // Real thumbnails are as wide as the 160-pixel frame; the placeholder is 120.
        EXPECT_EQ(i == 7 ? 120u : 160u, m_pPanel->m_thumbs[i]->GetWidth()) << i;  // 7: the placeholder
    }
    EXPECT_FALSE(m_pPanel->MakeThumbnail(7));
    EXPECT_TRUE(m_pPanel->MakeThumbnail(8));
    // Entry 0 is the frame itself, entry 8 the frame through table 8.
    EXPECT_EQ(RGB(180, 120, 60), RGB(m_pPanel->m_thumbs[0]->GetPixelColor(5, 5).rgbRed,
                                     m_pPanel->m_thumbs[0]->GetPixelColor(5, 5).rgbGreen,
                                     m_pPanel->m_thumbs[0]->GetPixelColor(5, 5).rgbBlue));
    CxImage expect(*m_pMain->m_gifThread.GetFrameImage(1));
    CxImage* table = LoadFilterTableImage(8);
    ASSERT_NE(nullptr, table);
    ApplyFilterTable(&expect, table);
    delete table;
    // GetEffWidth counts each row's padding, so this compares all 120 rows byte for byte.
    EXPECT_EQ(0, memcmp(expect.GetBits(0), m_pPanel->m_thumbs[8]->GetBits(0), expect.GetEffWidth() * 120));
    EXPECT_EQ("滤镜8: 暖化", U8(CFilterSlide::Name(8)));
    EXPECT_EQ("原图", U8(CFilterSlide::Name(0)));
}

// A first click on an unselected entry, even on its apply strip, only selects it; a second click
// on the strip applies that entry's table.
TEST_F(FilterPanelTest, FirstClickSelectsTheApplyStripApplies)
{
    AddFrame(160, 120, 1, RGB(180, 120, 60));
    Open();
    OpenPanel(1);
    ClickEntry(8, true);  // unselected: the strip only selects
    EXPECT_TRUE(m_pPanel->m_pList->m_slides[8]->m_bSelected);
    EXPECT_EQ(0, theApp.m_nFilterIndex);
    EXPECT_EQ(nullptr, m_pEditor->m_pFilterTable);
    ClickEntry(8, true);
    EXPECT_EQ(8, theApp.m_nFilterIndex);
    ASSERT_NE(nullptr, m_pEditor->m_pFilterTable);
    EXPECT_TRUE(IsFilterTable(m_pEditor->m_pFilterTable));
    EXPECT_EQ("滤镜: 8", U8(FilterButtonText()));
    // Entry 7 has no table: choosing it falls back to no filter.
    ClickEntry(7, false);
    ClickEntry(7, true);
    EXPECT_EQ(0, theApp.m_nFilterIndex);
    EXPECT_EQ(nullptr, m_pEditor->m_pFilterTable);
    EXPECT_EQ("滤镜: 无", U8(FilterButtonText()));
    ClickEntry(3, false);
    ClickEntry(3, true);
    EXPECT_EQ(3, theApp.m_nFilterIndex);
    ClickEntry(0, false);
    ClickEntry(0, true);
    EXPECT_EQ(0, theApp.m_nFilterIndex);
    EXPECT_EQ(nullptr, m_pEditor->m_pFilterTable);
    EXPECT_EQ("滤镜: 无", U8(FilterButtonText()));
}

TEST_F(FilterPanelTest, KeysMoveTheSelectionOnly)
{
    AddFrame(160, 120);
    Open();
    OpenPanel(1);
    ClickEntry(2, false);
    FilterListView* list = m_pPanel->m_pList;
    // PreTranslateMessage returns true for each key, consuming it. The three keys end on entry 3,
    // next to the one clicked, and none of them applies a filter.
    for (WPARAM k : {VK_DOWN, VK_NEXT, VK_UP}) {
        MSG msg = {list->m_hWnd, WM_KEYDOWN, k, 1};
        EXPECT_TRUE(list->PreTranslateMessage(&msg));
    }
    EXPECT_TRUE(list->m_slides[3]->m_bSelected);
    EXPECT_FALSE(list->m_slides[2]->m_bSelected);
    EXPECT_EQ(0, theApp.m_nFilterIndex);
}

TEST_F(FilterPanelTest, AMissingFrameGivesPlaceholders)
{
    AddFrame(160, 120);
    Open();
    // Frame 99 does not exist, so all 16 entries are placeholders.
    OpenPanel(99);
    ASSERT_EQ(16, (int)m_pPanel->m_pList->m_slides.GetSize());
    for (int i = 0; i < 16; i++) EXPECT_EQ(120u, m_pPanel->m_thumbs[i]->GetWidth()) << i;
}

TEST_F(FilterPanelTest, WidthStaysAt160)
{
    AddFrame(160, 120);
    Open();
    OpenPanel(1);
    // WM_SIZING keeps the panel 160 wide by holding the left edge at 100 or pulling the right edge
    // to 260; only height changes pass through.
    struct Case { UINT side; CRect proposed, want; } cases[] = {
        {WMSZ_LEFT, CRect(60, 50, 260, 700), CRect(100, 50, 260, 700)},
        {WMSZ_BOTTOMRIGHT, CRect(100, 50, 300, 800), CRect(100, 50, 260, 800)},
        {WMSZ_BOTTOM, CRect(100, 50, 260, 900), CRect(100, 50, 260, 900)},
    };
    for (const Case& c : cases) {
        CRect r = c.proposed;
        m_pPanel->SendMessage(WM_SIZING, c.side, (LPARAM)(LPRECT)r);
        EXPECT_EQ(c.want, r) << c.side;
    }
    m_pPanel->MoveWindow(100, 50, 160, 800);
    CRect list, client;
    m_pPanel->m_pList->GetWindowRect(&list);
    m_pPanel->GetClientRect(&client);
    // The list is 150 wide and as tall as the panel's client area.
    EXPECT_EQ(150, list.Width());
    EXPECT_EQ(client.Height(), list.Height());
}

TEST_F(FilterPanelTest, TheCommandOpensThePanelBesideTheStrip)
{
    AddFrame(160, 120);
    Open();
    m_pEditor->MoveWindow(30, 40, 1000, 700);
    CRect seen;
    // The command runs the panel modally; the answerer records where it appeared and closes it
    // with IDCANCEL.
    CDialogAnswerer answer(IDCANCEL);
    answer.OnDialog([&](HWND h, int&) { ::GetWindowRect(h, &seen); });
    m_pEditor->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ED_FILTER, BN_CLICKED),
                           (LPARAM)m_pEditor->GetDlgItem(IDC_ED_FILTER)->m_hWnd);
    ASSERT_EQ(1, answer.Count());
    EXPECT_EQ("滤镜", answer.Dialogs()[0].title);
    CRect strip;
    m_pEditor->m_pFrameStrip->GetClientRect(&strip);
    // The panel sits just right of the frame strip at the editor's top, 160 wide and 640 tall.
    EXPECT_EQ(CRect(30 + strip.Width(), 40, 30 + strip.Width() + 160, 40 + 640), seen);
}

// The panel the command opens reaches the screen: its caption, its list's white background and the
// first entry's name under its picture, read back from the display while the panel's own loop runs
// (again and again until all three are there, as a busy machine may take a while to paint them).
// Whether the panel is active does not matter: another program on the display may hold the focus.
namespace {
// Counts read from one screen snapshot of the panel's top 200 rows; Seen() is the point at which
// reading stops.
struct ScreenProbe {
    HWND panel = NULL;
    int captionLight = 0, white = 0, name = 0;
    DWORD start = 0;
    std::string over;  // what stood over the panel at the last reading
    bool Seen() const { return captionLight > 20 && white > 2000 && name > 20; }
};
// A global, because a timer procedure for a window-less timer gets no pointer of its own.
ScreenProbe* theProbe = nullptr;
// Runs on the timer inside the panel's modal loop, while SendMessage in the test has not yet
// returned.
void CALLBACK ReadPanelFromScreen(HWND, UINT, UINT_PTR id, DWORD)
{
    ScreenProbe& p = *theProbe;
    p.panel = ::FindWindowW(NULL, L"滤镜");
    // FromHandlePermanent gives an object only for windows MFC itself attached, and dynamic_cast
    // yields null if the window found by title is not a CFilterDialog.
    CFilterDialog* panel = p.panel ? dynamic_cast<CFilterDialog*>(CWnd::FromHandlePermanent(p.panel)) : nullptr;
    if (panel && panel->m_pList && panel->m_pList->m_slides.GetSize() > 0) {
        CRect rc;
        ::GetWindowRect(p.panel, &rc);
        // The first entry's name line, below its picture as last painted, on the screen.
        const CRect image = panel->m_pList->m_slides[0]->m_rcImage;
        // The 20 rows starting 3 pixels below the first entry's picture, converted from list
        // client coordinates to the screen.
        CRect line(image.left, image.bottom + 3, image.right, image.bottom + 23);
        panel->m_pList->ClientToScreen(&line);
        // One snapshot of the panel's rectangle from the screen.
        void* bits = nullptr;
        // The sum lambda reads these bits as 32-bit pixels with the first row at the top,
        // rc.Width() pixels per row.
        HBITMAP shot = NewTestDib(rc.Width(), 200, &bits);
        HDC screen = ::GetDC(NULL), mem = ::CreateCompatibleDC(screen);
        HGDIOBJ old = ::SelectObject(mem, shot);
        ::BitBlt(mem, 0, 0, rc.Width(), 200, screen, rc.left, rc.top, SRCCOPY);
        ::GdiFlush();
        auto sum = [&](int x, int y) {  // of the screen pixel x, y
            const DWORD c = ((const DWORD*)bits)[(y - rc.top) * rc.Width() + (x - rc.left)];
            // Sum of the three colour bytes: 765 is pure white, and under 450 is taken as dark
            // text on the white list.
            return (int)(c & 0xff) + (int)((c >> 8) & 0xff) + (int)((c >> 16) & 0xff);
        };
        ScreenProbe seen;
        for (int y = rc.top; y < rc.top + 200; y++)
            for (int x = rc.left + 2; x < rc.right - 2; x++) {
                if (y < rc.top + 15 && sum(x, y) > 300) seen.captionLight++;
                if (sum(x, y) == 3 * 255) seen.white++;
            }
        // Clipped to the snapshot's 200 rows, so no read falls outside the bits.
        line.IntersectRect(&line, CRect(rc.left, rc.top, rc.right, rc.top + 200));
        for (int y = line.top; y < line.bottom; y++)
            for (int x = line.left; x < line.right; x++)
                if (sum(x, y) < 450) seen.name++;  // text on white
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
        ::ReleaseDC(NULL, screen);
        ::DeleteObject(shot);
        // Each reading replaces the last instead of adding to it.
        p.captionLight = seen.captionLight;
        p.white = seen.white;
        p.name = seen.name;
        rc.bottom = rc.top + 200;
        // Names what covered the panel, for the failure messages.
        p.over = WindowsOver(p.panel, rc);
    }
    // Stops after a full reading or after 60 seconds. Posting IDCANCEL ends the panel's modal loop
    // so the test's SendMessage returns.
    if (p.Seen() || ::GetTickCount() - p.start > 60000) {
        ::KillTimer(NULL, id);
        if (p.panel) ::PostMessageW(p.panel, WM_COMMAND, IDCANCEL, 0);
    }
}
}  // namespace

TEST_F(FilterPanelTest, ThePanelPaintsOnTheScreen)
{
    AddFrame(160, 120, 1, RGB(100, 150, 200));
    Open();
    m_pEditor->MoveWindow(30, 40, 1000, 700);
    ScreenProbe probe;
    probe.start = ::GetTickCount();
    theProbe = &probe;
    ::SetTimer(NULL, 0, 300, ReadPanelFromScreen);
    m_pEditor->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ED_FILTER, BN_CLICKED),
                           (LPARAM)m_pEditor->GetDlgItem(IDC_ED_FILTER)->m_hWnd);
    // Cleared so the callback's pointer does not outlive the local probe.
    theProbe = nullptr;
    ASSERT_TRUE(probe.panel != NULL);
    EXPECT_GT(probe.captionLight, 20) << "caption; over the panel: " << probe.over;
    EXPECT_GT(probe.white, 2000) << "list background; over the panel: " << probe.over;
    EXPECT_GT(probe.name, 20) << "entry name; over the panel: " << probe.over;
}

TEST_F(FilterPanelTest, ThePreviewShowsTheFrameThroughTheTable)
{
    AddFrame(200, 100, 1, RGB(100, 150, 200));
    Open();
    theApp.m_nFilterIndex = 8;
    // Loading table 8 also sets the filter button's text.
    ASSERT_TRUE(m_pEditor->LoadFilterTable(8));
    EXPECT_EQ("滤镜: 8", U8(FilterButtonText()));
    m_pEditor->m_rcPreview.SetRect(0, 0, 400, 300);
    CClientDC screen(NULL);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, 400, 300);
    CBitmap* old = mem.SelectObject(&bmp);
    m_pEditor->m_nCurFrame = 1;
    m_pEditor->DrawFrame(&mem);
    // The frame is one colour, so the pixel read is the filtered colour wherever the frame is
    // drawn under it.
    const COLORREF shown = mem.GetPixel(200, 150);
    mem.SelectObject(old);
    CxImage px;
    px.Create(1, 1, 24);
    px.SetPixelColor(0, 0, RGB(100, 150, 200));
    // The same colour through the same table on a 1 x 1 image gives the expected value.
    m_pEditor->ApplyFilterTable(&px);
    const RGBQUAD want = px.GetPixelColor(0, 0);
    EXPECT_EQ(RGB(want.rgbRed, want.rgbGreen, want.rgbBlue), shown);
    // The table does change this colour, so the comparison above proves something.
    EXPECT_NE(RGB(100, 150, 200), shown);
    // The frame itself is not changed.
    const RGBQUAD frame = m_pMain->m_gifThread.GetFrameImage(1)->GetPixelColor(3, 3);
    EXPECT_EQ(100, frame.rgbRed);
    // A missing table: no filter, and the selection falls back to none.
    theApp.m_nFilterIndex = 7;
    // Table 7 is absent from the private APPDATA, so loading fails and resets the index, the table
    // and the button text to no filter.
    EXPECT_FALSE(m_pEditor->LoadFilterTable(7));
    EXPECT_EQ(0, theApp.m_nFilterIndex);
    EXPECT_EQ(nullptr, m_pEditor->m_pFilterTable);
    EXPECT_EQ("滤镜: 无", U8(FilterButtonText()));
}
