/*
 * Puts a frame strip on screen as the child of a host window that records what the strip sends it.
 * SetUp makes the main dialog the application's main window, so Frames() reaches its frame list,
 * then opens the host. Tests add frames, and CreateStrip then builds the strip with one slide per
 * frame, paints it and drops the gotos it posted. Clicks are placed from item height and scroll
 * position, and Pump runs queued messages through the application's pre-translation. TearDown
 * empties and destroys the strip before the frames go with the main dialog.
 */
#include "strip_fixture.h"
#include "TovrelApp.h"

BEGIN_MESSAGE_MAP(CStripHost, CWnd)
    ON_MESSAGE(UM_GOTO_FRAME, OnGotoFrame)
END_MESSAGE_MAP()

LRESULT CStripHost::OnGotoFrame(WPARAM, LPARAM lParam)
{
    m_gotos.push_back((int)lParam);
    return 0;
}

BOOL CStripHost::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A zero lParam marks a menu or accelerator command, so control notifications are not
    // recorded; every command still reaches the base class.
    if (!lParam) m_commands.push_back(LOWORD(wParam));
    return CWnd::OnCommand(wParam, lParam);
}

void SetKeyDown(int vk, bool down)
{
    BYTE keys[256];
    ::GetKeyboardState(keys);
    // The high bit marks a key as down for GetKeyState in this thread.
    keys[vk] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

void StripTest::SetUp()
{
    theUIScale = 1.0f;
    m_pMain = new CTovrelDlg;
    theApp.m_pMainWnd = m_pMain;
    ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(NULL, (LPCWSTR)IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1)),
                                L"strip host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 400, 900,
                                NULL, NULL));
    ::SetForegroundWindow(m_host.m_hWnd);
    Pump();
}

void StripTest::TearDown()
{
    if (m_pStrip) m_pStrip->DeleteAllSlides();
    m_host.DestroyWindow();  // the strip goes with it and deletes itself
    m_pStrip = nullptr;
    Pump();
    SetKeyDown(VK_CONTROL, false);
    SetKeyDown(VK_SHIFT, false);
    theApp.m_pMainWnd = NULL;
    delete m_pMain;  // frees the frames
    theUIScale = 1.0f;
}

CxFrame* StripTest::AddFrame(int w, int h, int delay, DWORD flags, COLORREF colour)
{
    CxFrame* f = new CxFrame;
    f->image = new CxImage;
    f->image->Create(w, h, 24);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) f->image->SetPixelColor(x, y, colour);
    f->image->SetFlags(flags, false);
    f->delay = delay;
    Frames().Add(f);
    return f;
}

void StripTest::AddFrames(int n)
{
    // Delays run 5, 6, 7 and on, so frame n has delay n + 4.
    for (int i = 0; i < n; i++) AddFrame(80, 60, 5 + i);
}

void StripTest::CreateStrip(int clientWidth, int clientHeight)
{
    // The border edges and the vertical bar are added so that the client area comes out as asked.
    const int edge = 2 * ::GetSystemMetrics(SM_CXEDGE);
    CRect rc(0, 0, clientWidth + ::GetSystemMetrics(SM_CXVSCROLL) + edge, clientHeight + edge);
    m_pStrip = new CProbeStrip;
    CCreateContext ctx;
    ASSERT_TRUE(m_pStrip->Create(NULL, NULL, WS_CHILD | WS_VISIBLE | WS_BORDER, rc, &m_host, 1000, &ctx));
    for (INT_PTR i = 0; i < Frames().GetSize(); i++) m_pStrip->AddSlide(Frames()[i]);
    m_pStrip->Initialize();
    Paint();
    // Gotos the strip posted while it set itself up are dropped.
    TakeGotos();
}

void StripTest::Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        // A message that pre-translation handles is not dispatched.
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

std::vector<int> StripTest::Selection() const
{
    std::vector<int> sel;
    for (INT_PTR i = 0; i < m_pStrip->m_slides.GetSize(); i++)
        if (m_pStrip->m_slides[i]->m_bSelected) sel.push_back((int)i + 1);
    return sel;
}

void StripTest::Select(std::initializer_list<int> frames)
{
    for (INT_PTR i = 0; i < m_pStrip->m_slides.GetSize(); i++) m_pStrip->m_slides[i]->m_bSelected = FALSE;
    for (int n : frames) m_pStrip->m_slides[n - 1]->m_bSelected = TRUE;
}

CPoint StripTest::PointIn(int n, int dx, int dy) const
{
    // With an item height of 100 and no scroll, slide 2 at offset 5 lies at y 105.
    return CPoint(dx, (n - 1) * m_pStrip->GetItemHeight() - m_pStrip->GetScrollPosition().y + dy);
}

void StripTest::Paint()
{
    m_pStrip->InvalidateRect(NULL, FALSE);
    m_pStrip->UpdateWindow();
}

void StripTest::Click(UINT msg, int n, int dx, int dy, UINT flags)
{
    CPoint pt = PointIn(n, dx, dy);
    m_pStrip->SendMessage(msg, flags, MAKELPARAM(pt.x, pt.y));
    Paint();
}

std::vector<int> StripTest::TakeGotos()
{
    Pump();
    std::vector<int> g;
    g.swap(m_host.m_gotos);
    return g;
}
