/*
 * Tests how the editor draws its preview and how it behaves during playback and resizing. Covered
 * are the fitting and centring of frames, the hatch alone for excluded frames, timer-driven slow
 * playback that skips excluded frames, the minimum size WM_SIZING enforces, control distances
 * after a resize, and what the window actually shows on screen before and after maximise and
 * restore. Some tests set m_rcPreview and m_nCurFrame directly and call DrawFrame into a memory
 * DC. Others make the editor topmost, pump messages, read screen pixels and end by clearing
 * topmost.
 */
#include "editor_fixture.h"
#include "TovrelApp.h"
#include "Pump.h"
#include <vector>

TEST_F(EditorTest, FramesAreFittedAndCentredInThePreview)
{
    // The preview is 400×300. The scale is the larger of width / 400 and height / 300, never below
    // 1. For example, 200×100 stays at scale 1 and is centred. 800×300 gives scale 2, an image
    // 400×150 with a top of 75. 1000×1000 gives 300×300 with a left of 50.
    struct Case { int w, h; float scale; CRect image; } cases[] = {
        {200, 100, 1.0f, CRect(100, 100, 300, 200)},
        {800, 300, 2.0f, CRect(0, 75, 400, 225)},
        {1000, 1000, 1000.0f / 300, CRect(50, 0, 350, 300)},
        // Scaled below one pixel across: shown one pixel across, not left out.
        {16383, 8, 16383.0f / 400, CRect(0, 150, 400, 151)},
        {8, 16383, 16383.0f / 300, CRect(200, 0, 201, 300)},
    };
    for (const Case& c : cases) AddFrame(c.w, c.h);
    Open();
    // Set after Open, so DrawFrame uses this rectangle whatever size the window has.
    m_pEditor->m_rcPreview.SetRect(0, 0, 400, 300);
    for (int i = 0; i < (int)ARRAYSIZE(cases); i++) {
        const Case& c = cases[i];
        EXPECT_FLOAT_EQ(c.scale, CAddTextDlg::FitScale(c.w, c.h, 400, 300)) << i;
        WhiteDC mem(400, 300);
        // Frame numbers start at 1.
        m_pEditor->m_nCurFrame = i + 1;
        m_pEditor->DrawFrame(&mem.dc);
        EXPECT_FLOAT_EQ(c.scale, m_pEditor->m_fScale) << i;
        EXPECT_EQ(c.image, m_pEditor->m_rcImage) << i;
        const CPoint mid = c.image.CenterPoint();
        // The centre of the image shows the frame's own colour.
        EXPECT_EQ(RGB(200, 40, 40), mem.dc.GetPixel(mid.x, mid.y)) << i;
        if (c.image.left > 0) {
            // Two pixels outside the image is still white paper; this is checked only when there
            // is a margin to the left.
            EXPECT_EQ(RGB(255, 255, 255), mem.dc.GetPixel(c.image.left - 2, mid.y)) << i;
        }
    }
}

TEST_F(EditorTest, AnExcludedFrameShowsOnlyTheHatch)
{
    // The third argument marks the frame as included (1) or excluded (0).
    AddFrame(200, 100, 1);
    AddFrame(200, 100, 0);
    Open();
    m_pEditor->m_rcPreview.SetRect(10, 20, 410, 320);
    m_pEditor->m_nCurFrame = 1;
    {
        WhiteDC mem(400, 300);
        m_pEditor->DrawFrame(&mem.dc);
    }
    const CRect shown = m_pEditor->m_rcImage;
    // A 200×100 frame is centred in the 400×300 preview at offset (10, 20).
    EXPECT_EQ(CRect(110, 120, 310, 220), shown);
    // The scale is changed by hand to show that drawing an excluded frame leaves m_fScale and
    // m_rcImage as they were.
    m_pEditor->m_fScale = 3.0f;
    m_pEditor->m_nCurFrame = 2;
    WhiteDC mem(400, 300);
    m_pEditor->DrawFrame(&mem.dc);
    // The frame's colour is not drawn at the centre of the preview.
    EXPECT_EQ(RGB(255, 255, 255), mem.dc.GetPixel(200, 150));
    EXPECT_EQ(shown, m_pEditor->m_rcImage);
    EXPECT_FLOAT_EQ(3.0f, m_pEditor->m_fScale);
}

TEST_F(EditorTest, PlaybackSkipsExcludedFramesAndWraps)
{
    // Only frames 1, 3 and 6 are included.
    const DWORD marks[] = {1, 0, 1, 0, 0, 1};
    for (DWORD m : marks) AddFrame(60, 40, m);
    Open();
    m_pEditor->m_btnSlowPlay.SetCheck(1, TRUE);
    // Playback is started as the checked button's handler starts it, at frame 1.
    m_pEditor->OnBnClickedSlowPlay();
    ASSERT_EQ(1, m_pEditor->m_bPlaying);
    EXPECT_EQ(1, m_pEditor->m_nCurFrame);
    EXPECT_FALSE(m_pEditor->GetDlgItem(IDC_ED_GENERATE)->IsWindowEnabled());
    EXPECT_TRUE(m_pEditor->GetDlgItem(IDC_ED_SLOW_PLAY)->IsWindowEnabled());
    // Each tick moves to the next included frame: 1 goes to 3, then 6, wraps to 1, then goes to 3.
    const int expected[] = {3, 6, 1, 3};
    for (int want : expected) {
        m_pEditor->OnTimer(1);
        EXPECT_EQ(want, m_pEditor->m_nCurFrame);
        for (int k = 0; k < 6; k++)
            EXPECT_EQ(k + 1 == want, m_pEditor->m_pFrameStrip->m_slides[k]->m_bSelected != 0) << want << k;
    }
    // a frame chosen in the strip stops playback
    m_pEditor->SendMessage(UM_GOTO_FRAME, 0, 5);
    EXPECT_EQ(0, m_pEditor->m_bPlaying);
    EXPECT_EQ(5, m_pEditor->m_nCurFrame);
    EXPECT_EQ(0, m_pEditor->m_btnSlowPlay.GetCheck());
    EXPECT_TRUE(m_pEditor->GetDlgItem(IDC_ED_GENERATE)->IsWindowEnabled());
}

TEST_F(EditorTest, PlaybackStopsWhenNoFrameIsIncluded)
{
    // All frames excluded: the first tick finds nothing to show, so playback stops, the button is
    // unchecked and the tools are enabled again.
    for (int i = 0; i < 3; i++) AddFrame(60, 40, 0);
    Open();
    m_pEditor->m_btnSlowPlay.SetCheck(1, TRUE);
    m_pEditor->OnBnClickedSlowPlay();
    ASSERT_EQ(1, m_pEditor->m_bPlaying);
    m_pEditor->OnTimer(1);
    EXPECT_EQ(0, m_pEditor->m_bPlaying);
    EXPECT_EQ(0, m_pEditor->m_btnSlowPlay.GetCheck());
    EXPECT_TRUE(m_pEditor->GetDlgItem(IDC_ED_DELETE_FRAMES)->IsWindowEnabled());
}

TEST_F(EditorTest, SizingKeepsTheMinimumAnchoredOppositeTheDraggedEdge)
{
    // A 400×200 drag is widened to 900 and made 602 tall. The edge being dragged moves, and the
    // opposite edge stays put: a left drag keeps the right edge at 500, a top drag keeps the
    // bottom at 300.
    struct Case { UINT edge; CRect out; } cases[] = {
        {WMSZ_LEFT, CRect(-400, 100, 500, 702)},     {WMSZ_RIGHT, CRect(100, 100, 1000, 702)},
        {WMSZ_TOP, CRect(100, -302, 1000, 300)},     {WMSZ_TOPLEFT, CRect(-400, -302, 500, 300)},
        {WMSZ_TOPRIGHT, CRect(100, -302, 1000, 300)}, {WMSZ_BOTTOMLEFT, CRect(-400, 100, 500, 702)},
        {WMSZ_BOTTOM, CRect(100, 100, 1000, 702)},  {WMSZ_BOTTOMRIGHT, CRect(100, 100, 1000, 702)},
    };
    AddFrame();
    Open();
    for (const Case& c : cases) {
        CRect rc(100, 100, 500, 300);
        m_pEditor->SendMessage(WM_SIZING, c.edge, (LPARAM)&rc);
        EXPECT_EQ(c.out, rc) << c.edge;
    }
    // A rectangle already larger than the minimum both ways passes through unchanged.
    CRect big(0, 0, 950, 610);
    m_pEditor->SendMessage(WM_SIZING, WMSZ_LEFT, (LPARAM)&big);
    EXPECT_EQ(CRect(0, 0, 950, 610), big);
}

TEST_F(EditorTest, ResizingKeepsTheToolRowAndTheCaptionRowDistances)
{
    AddFrame();
    Open();
    CRect client;
    m_pEditor->GetClientRect(&client);
    const CRect b8 = ChildRect(IDC_ED_INSERT_FRAMES), b5 = ChildRect(IDC_ED_ADD_CAPTION);
    const CRect list = ChildRect(IDC_ED_CAPTIONS);
    CRect win;
    m_pEditor->GetWindowRect(&win);
    // Grows the window by 120 × 80.
    m_pEditor->MoveWindow(win.left, win.top, win.Width() + 120, win.Height() + 80);
    CRect client2;
    m_pEditor->GetClientRect(&client2);
    ASSERT_EQ(client.Width() + 120, client2.Width());
    // The tool row keeps its place from the top left.
    EXPECT_EQ(b8, ChildRect(IDC_ED_INSERT_FRAMES));
    CRect b5b = ChildRect(IDC_ED_ADD_CAPTION);
    EXPECT_EQ(b5.left, b5b.left);
    EXPECT_EQ(b5.Size(), b5b.Size());
    // The caption row keeps its distance from the bottom and its size.
    EXPECT_EQ(client.bottom - b5.bottom, client2.bottom - b5b.bottom);
    CRect listb = ChildRect(IDC_ED_CAPTIONS);
    EXPECT_EQ(list.left, listb.left);
    // The caption list takes all of the added width.
    EXPECT_EQ(list.Width() + 120, listb.Width());
    EXPECT_EQ(client.bottom - list.bottom, client2.bottom - listb.bottom);
    CRect strip;
    m_pEditor->m_pFrameStrip->GetWindowRect(&strip);
    EXPECT_EQ(client2.Height(), strip.Height());
    EXPECT_EQ(b5b.top - 2, m_pEditor->m_rcPreview.bottom);
    EXPECT_EQ(client2.right, m_pEditor->m_rcPreview.right);
}

// What the window shows: the frame over the hatch, copied into the preview area of the client.
TEST_F(EditorTest, PreviewPaintsTheFrameOverTheHatchOnTheWindow)
{
    AddFrame(80, 60, 1, RGB(200, 40, 40));
    Open();
    // Topmost, so the pixels read through CClientDC are the editor's and not those of a window
    // over it.
    m_pEditor->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    m_pEditor->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Lets the paint messages run before any pixel is read.
    PumpFor(100);
    const CRect preview = m_pEditor->m_rcPreview, image = m_pEditor->m_rcImage;
    ASSERT_FALSE(image.IsRectEmpty());
    ASSERT_TRUE(preview.PtInRect(image.TopLeft()));
    CClientDC dc(m_pEditor);
    const CPoint mid = image.CenterPoint();
    EXPECT_EQ(RGB(200, 40, 40), dc.GetPixel(mid.x, mid.y));
    EXPECT_EQ(RGB(200, 40, 40), dc.GetPixel(image.left, image.top));
    EXPECT_EQ(RGB(200, 40, 40), dc.GetPixel(image.right - 1, image.bottom - 1));
    // the hatch: grey lines on white around the frame, nothing of the frame's colour
    int grey = 0, white = 0, other = 0;
    // A 24×24 patch six pixels in from the preview's top-left corner, well away from the centred
    // 80×60 frame.
    for (int y = preview.top + 6; y < preview.top + 30; y++)
        for (int x = preview.left + 6; x < preview.left + 30; x++) {
            COLORREF p = dc.GetPixel(x, y);
            if (p == RGB(0xBF, 0xBF, 0xBF)) grey++;
            else if (p == RGB(255, 255, 255)) white++;
            else other++;
        }
    // More than 24 grey and more than 288 white pixels, and nothing of any other colour, the
    // frame's included.
    EXPECT_GT(grey, 24);
    EXPECT_GT(white, 24 * 12);
    EXPECT_EQ(0, other);
    m_pEditor->SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {
// What the screen shows in r (screen coordinates), one COLORREF a pixel.
std::vector<COLORREF> ScreenPixels(const CRect& r)
{
    // A compatible DC is made from the screen DC, with a DIB section to copy the screen into.
    HDC screen = ::GetDC(NULL);
    HDC mem = ::CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = r.Width();
    // A negative height makes the DIB top-down, so row y starts at index y × width.
    bi.bmiHeader.biHeight = -r.Height();
    bi.bmiHeader.biPlanes = 1;
    // 32 bits per pixel, so each pixel reads as one DWORD.
    bi.bmiHeader.biBitCount = 32;
    void* bits = NULL;
    HBITMAP bmp = ::CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, r.Width(), r.Height(), screen, r.left, r.top, SRCCOPY);
    ::GdiFlush();
    std::vector<COLORREF> px((const DWORD*)bits, (const DWORD*)bits + r.Width() * r.Height());
    // The top byte is cleared, so only the colour bytes take part in comparisons between captures.
    for (COLORREF& p : px) p &= 0xFFFFFF;
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(NULL, screen);
    return px;
}
}  // namespace

// After maximising and after restoring, the screen shows every control of the caption row as a
// full repaint of the editor draws it.
TEST_F(EditorTest, MaximiseAndRestoreRepaintTheCaptionRow)
{
    // Every control of the caption row, separators and the list included.
    const int ids[] = {IDC_ED_ADD_CAPTION, IDC_ED_DELETE_CAPTION, IDC_ED_SEP1,      IDC_ED_SEP2,
                       IDC_ED_VERTICAL,    IDC_ED_FACE,           IDC_ED_SIZE,      IDC_ED_BOLD,
                       IDC_ED_ITALIC,      IDC_ED_TEXT_COLOR,     IDC_ED_BK_LABEL,  IDC_ED_BK_STYLE,
                       IDC_ED_BACK_COLOR,  IDC_ED_CAPTIONS};
    AddFrame(640, 480, 1, RGB(30, 160, 90));
    Open();
    ::SetCursorPos(1279, 1023);  // no control under the pointer
    m_pEditor->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    PumpFor(200);
    // Maximises first, then restores.
    for (UINT cmd : {SC_MAXIMIZE, SC_RESTORE}) {
        m_pEditor->PostMessage(WM_SYSCOMMAND, cmd, 0);
        // Waits until the zoomed state matches the command that was posted.
        ASSERT_TRUE(PumpUntil([&] { return !!m_pEditor->IsZoomed() == (cmd == SC_MAXIMIZE); }));
        // Gives the windows time to finish the repaint that the size change set off.
        PumpFor(400);
        std::vector<std::vector<COLORREF>> shown;
        std::vector<CRect> where;
        for (int id : ids) {
            CRect rc;
            m_pEditor->GetDlgItem(id)->GetWindowRect(&rc);
            where.push_back(rc);
            // What the screen shows for each control after the size change alone.
            shown.push_back(ScreenPixels(rc));
        }
        // A full repaint of the frame, the client area and all children, done at once, as the
        // reference.
        m_pEditor->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpFor(400);
        for (size_t i = 0; i < where.size(); i++) {
            const std::vector<COLORREF> full = ScreenPixels(where[i]);
            int differ = 0;
            // Any pixel that differs means the size change left part of the control stale or drawn
            // wrongly.
            for (size_t k = 0; k < full.size(); k++) differ += full[k] != shown[i][k];
            EXPECT_EQ(0, differ) << (cmd == SC_MAXIMIZE ? "maximised" : "restored") << ": control " << ids[i]
                                 << " of " << full.size() << " pixels";
        }
    }
    m_pEditor->SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}
