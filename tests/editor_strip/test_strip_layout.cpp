// Item geometry, scroll sizes, painting.
#include "strip_fixture.h"

namespace {

struct GeometryCase {
    float scale;
    int width;
    int itemHeight;
    RECT thumb, number, delay;
};

class SlideGeometry : public ::testing::TestWithParam<GeometryCase> {
protected:
    void TearDown() override { theUIScale = 1.0f; }
};

TEST_P(SlideGeometry, LaysOutTheItem)
{
    const GeometryCase& c = GetParam();
    theUIScale = c.scale;
    CSlide s;
    EXPECT_EQ(c.itemHeight, s.Layout(c.width, 0));
    EXPECT_EQ(CRect(0, 0, c.width, c.itemHeight), s.m_rcItem);
    EXPECT_EQ(CRect(c.thumb), s.m_rcThumb);
    EXPECT_EQ(CRect(c.number), s.m_rcNumber);
    EXPECT_EQ(CRect(c.delay), s.m_rcDelay);

    // an offset moves all four rectangles
    CSlide t;
    EXPECT_EQ(c.itemHeight, t.Layout(c.width, 300));
    CRect r = s.m_rcDelay;
    r.OffsetRect(0, 300);
    EXPECT_EQ(r, t.m_rcDelay);
    r = s.m_rcNumber;
    r.OffsetRect(0, 300);
    EXPECT_EQ(r, t.m_rcNumber);
    EXPECT_EQ(300, t.m_rcItem.top);
    EXPECT_EQ(305, t.m_rcThumb.top);
}

INSTANTIATE_TEST_SUITE_P(Scales, SlideGeometry,
                         ::testing::Values(
                             // thumbnail height (150 - 27) * 3 / 4 = 92
                             GeometryCase{1.0f, 150, 121, {22, 5, 145, 97}, {5, 15, 17, 27}, {22, 99, 145, 114}},
                             GeometryCase{2.0f, 150, 143, {22, 5, 145, 97}, {5, 30, 17, 42}, {22, 99, 145, 129}},
                             // (200 - 27) * 3 / 4 = 129; 22 * 1.5 = 33, 15 * 1.5 = 22.5 truncated
                             GeometryCase{1.5f, 200, 169, {22, 5, 195, 134}, {5, 22, 17, 34}, {22, 136, 195, 158}}));

TEST(Slide, StartsEmptyAndCopiesRectangles)
{
    CSlide s;
    EXPECT_TRUE(s.m_rcItem.IsRectNull() && s.m_rcThumb.IsRectNull() && s.m_rcNumber.IsRectNull() &&
                s.m_rcDelay.IsRectNull());
    EXPECT_FALSE(s.m_bSelected);
    EXPECT_EQ(nullptr, s.m_pFrame);
    CSlide t;
    t.Layout(150, 121);
    s.CopyRects(t);
    EXPECT_EQ(t.m_rcItem, s.m_rcItem);
    EXPECT_EQ(t.m_rcThumb, s.m_rcThumb);
    EXPECT_EQ(t.m_rcNumber, s.m_rcNumber);
    EXPECT_EQ(t.m_rcDelay, s.m_rcDelay);
    s.Offset(-121);
    EXPECT_EQ(CRect(22, 99, 145, 114), s.m_rcDelay);
}

TEST(StripClass, IsMadeFromItsRuntimeClass)
{
    CRuntimeClass* rc = RUNTIME_CLASS(XListView);
    EXPECT_STREQ("XListView", rc->m_lpszClassName);
    EXPECT_TRUE(rc->IsDerivedFrom(RUNTIME_CLASS(CScrollView)));
    CObject* p = rc->CreateObject();
    ASSERT_NE(nullptr, p);
    ASSERT_TRUE(p->IsKindOf(RUNTIME_CLASS(XListView)));
    XListView* strip = (XListView*)p;
    EXPECT_EQ(0, strip->m_nCurFrame);
    EXPECT_EQ(1000, strip->GetItemHeight());
    delete strip;  // never had a window
}

class StripLayout : public StripTest {};

TEST_F(StripLayout, ItemHeightFollowsTheScale)
{
    theUIScale = 2.0f;
    AddFrames(3);
    CreateStrip(150, 700);
    EXPECT_EQ(143, m_pStrip->GetItemHeight());
    CRect rc;
    m_pStrip->GetClientRect(&rc);
    EXPECT_EQ(150, rc.Width());  // the bar took its room, as the layout expected
}

TEST_F(StripLayout, AllFramesFitKeepsADisabledBar)
{
    AddFrames(3);
    CreateStrip(150, 700);
    EXPECT_EQ(CSize(1, 2000), m_pStrip->GetTotalSize());
    EXPECT_TRUE(m_pStrip->GetStyle() & WS_VSCROLL);
    EXPECT_FALSE(m_pStrip->GetStyle() & WS_HSCROLL);
    SCROLLBARINFO sbi = {sizeof(sbi)};
    ASSERT_TRUE(::GetScrollBarInfo(m_pStrip->m_hWnd, OBJID_VSCROLL, &sbi));
    EXPECT_FALSE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE);
    // both arrows disabled
    EXPECT_TRUE(sbi.rgstate[1] & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_TRUE(sbi.rgstate[5] & STATE_SYSTEM_UNAVAILABLE);
    // the wheel does nothing while everything fits
    m_pStrip->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(-WHEEL_DELTA)), 0);
    EXPECT_EQ(0, m_pStrip->GetScrollPosition().y);
}

TEST_F(StripLayout, TooManyFramesScrollInWholeItems)
{
    AddFrames(20);
    CreateStrip(150, 700);
    const int h = m_pStrip->GetItemHeight();
    ASSERT_EQ(121, h);
    CRect rc;
    m_pStrip->GetClientRect(&rc);
    ASSERT_EQ(700, rc.Height());
    EXPECT_EQ(CSize(1, 20 * 121 + 700 % 121), m_pStrip->GetTotalSize());
    SCROLLBARINFO sbi = {sizeof(sbi)};
    ASSERT_TRUE(::GetScrollBarInfo(m_pStrip->m_hWnd, OBJID_VSCROLL, &sbi));
    EXPECT_FALSE(sbi.rgstate[0] & (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE));
    EXPECT_FALSE(sbi.rgstate[1] & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_FALSE(sbi.rgstate[5] & STATE_SYSTEM_UNAVAILABLE);
    // the last position shows the last frame whole at the bottom, and is a whole number of items
    const int limit = m_pStrip->GetScrollLimit(SB_VERT);
    EXPECT_EQ(0, limit % h);
    EXPECT_EQ((20 - 700 / 121) * 121, limit);
}

TEST_F(StripLayout, RecalcLayoutAfterResizing)
{
    AddFrames(20);
    CreateStrip(150, 700);
    // the editor moves the strip, then recalculates
    CRect wr;
    m_pStrip->GetWindowRect(&wr);
    m_pStrip->MoveWindow(0, 0, wr.Width() + 50, 300);
    m_pStrip->RecalcLayout();
    CRect rc;
    m_pStrip->GetClientRect(&rc);
    CSlide s;
    const int h = s.Layout(rc.Width(), 0);
    EXPECT_EQ(h, m_pStrip->GetItemHeight());
    EXPECT_EQ(CSize(1, 20 * h + rc.Height() % h), m_pStrip->GetTotalSize());
}

// A strip so narrow that an item would have no height: nothing may divide by it.
TEST_F(StripLayout, NarrowStripNeverHasAZeroItemHeight)
{
    AddFrames(4);
    // Initialize lays out for the client width minus the bar: 4 - bar width gives -12 at scale 1,
    // whose item height is 0
    const int bar = ::GetSystemMetrics(SM_CXVSCROLL);
    m_pStrip = new CProbeStrip;
    ASSERT_TRUE(m_pStrip->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, bar - 12, 300), &m_host, 1000));
    CSlide probe;
    ASSERT_EQ(0, probe.Layout(-12, 0));
    for (INT_PTR i = 0; i < Frames().GetSize(); i++) m_pStrip->AddSlide(Frames()[i]);
    m_pStrip->Initialize();
    EXPECT_GE(m_pStrip->GetItemHeight(), 1);
    Paint();
    EXPECT_GE(m_pStrip->GetItemHeight(), 1);
    m_pStrip->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(1, 1));
    m_pStrip->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(1, 1));
    m_pStrip->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(-WHEEL_DELTA)), 0);
    m_pStrip->SendMessage(WM_VSCROLL, SB_ENDSCROLL, 0);
    m_pStrip->SelectNext();
    m_pStrip->RecalcLayout();
    EXPECT_GE(m_pStrip->GetItemHeight(), 1);
    EXPECT_GE(m_pStrip->GetTopIndex(), 0);
}

// Paints the strip into a memory bitmap of its client size through the view's own preparation.
class StripPaint : public StripTest {
protected:
    void Render()
    {
        CRect rc;
        m_pStrip->GetClientRect(&rc);
        CClientDC screen(m_pStrip);
        m_dc.DeleteDC();
        m_bmp.DeleteObject();
        ASSERT_TRUE(m_dc.CreateCompatibleDC(&screen));
        ASSERT_TRUE(m_bmp.CreateCompatibleBitmap(&screen, rc.Width(), rc.Height()));
        m_dc.SelectObject(&m_bmp);
        m_dc.FillSolidRect(0, 0, rc.Width(), rc.Height(), RGB(1, 2, 3));
        m_pStrip->OnPrepareDC(&m_dc);
        m_pStrip->OnDraw(&m_dc);
        m_dc.SetViewportOrg(0, 0);
    }
    COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }
    int CountIn(CRect r, COLORREF c)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++) n += At(x, y) == c;
        return n;
    }
    CDC m_dc;
    CBitmap m_bmp;
};

TEST_F(StripPaint, SmallImageIsCentredAtItsOwnSize)
{
    AddFrame(20, 10, 5, 1, RGB(255, 0, 0));
    CreateStrip(150, 700);
    Render();
    // image box (24, 7)-(143, 95), centre (83, 51): the image covers (73, 46)-(93, 56)
    EXPECT_EQ(RGB(255, 0, 0), At(73, 46));
    EXPECT_EQ(RGB(255, 0, 0), At(92, 55));
    EXPECT_NE(RGB(255, 0, 0), At(72, 50));
    EXPECT_NE(RGB(255, 0, 0), At(93, 50));
    EXPECT_NE(RGB(255, 0, 0), At(80, 45));
    EXPECT_NE(RGB(255, 0, 0), At(80, 56));
    // below the slides the window colour, not what the bitmap held before
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), At(75, 650));
}

TEST_F(StripPaint, WideImageFitsTheBoxWidth)
{
    AddFrame(400, 100, 5, 1, RGB(0, 0, 255));
    CreateStrip(150, 700);
    Render();
    // rw = 400 / 119 > rh: full box width, height (int)(100 / rw) = 29, from y = (int)(51 - 14.875) = 36
    EXPECT_EQ(RGB(0, 0, 255), At(24, 50));
    EXPECT_EQ(RGB(0, 0, 255), At(142, 50));
    EXPECT_EQ(RGB(0, 0, 255), At(80, 36));
    EXPECT_EQ(RGB(0, 0, 255), At(80, 64));
    EXPECT_NE(RGB(0, 0, 255), At(80, 35));
    EXPECT_NE(RGB(0, 0, 255), At(80, 65));
}

// A picture scaled below one pixel across (a 16383 x 8 still, and one as high) keeps a line of
// one pixel through the box's centre.
TEST_F(StripPaint, ExtremeAspectPicturesKeepOnePixelAcross)
{
    const COLORREF blue = RGB(0, 0, 255);
    struct Case {
        int w, h;
        CPoint along[3];  // on the line: its two ends and its middle
        CPoint beside[2];  // the pixels either side of the middle
    } cases[] = {
        // rw = 16383 / 119: box width, height 1 at y = (int)(51 - 8 / (2 * rw)) = 50
        {16383, 8, {{24, 50}, {83, 50}, {142, 50}}, {{83, 49}, {83, 51}}},
        // rh = 16383 / 88: box height, width 1 at x = (int)(83 - 8 / (2 * rh)) = 82
        {8, 16383, {{82, 7}, {82, 51}, {82, 94}}, {{81, 51}, {83, 51}}},
    };
    for (const Case& c : cases) AddFrame(c.w, c.h, 5, 1, blue);
    CreateStrip(150, 700);
    Render();
    const int h = m_pStrip->GetItemHeight();  // the second slide lies one item lower
    for (int i = 0; i < 2; i++) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        for (const CPoint& p : c.along) EXPECT_EQ(blue, At(p.x, p.y + i * h)) << p.x << "," << p.y;
        for (const CPoint& p : c.beside) EXPECT_NE(blue, At(p.x, p.y + i * h)) << p.x << "," << p.y;
    }
}

TEST_F(StripPaint, SelectionFrameAndIncludeTick)
{
    AddFrame(20, 10, 5, 1);  // included
    AddFrame(20, 10, 7, 0);  // excluded
    CreateStrip(150, 700);
    Select({1});
    Render();
    const int h = m_pStrip->GetItemHeight();
    const COLORREF hi = ::GetSysColor(COLOR_HIGHLIGHT);
    // 3-pixel frame around the thumbnail inflated by 3 on the selected slide only
    EXPECT_EQ(hi, At(19, 50));
    EXPECT_NE(hi, At(19, h + 50));
    // the tick inside the include box of the included frame only
    CRect box1(6, 16, 16, 26), box2(6, h + 16, 16, h + 26);
    EXPECT_GT(CountIn(box1, RGB(0, 0, 0)), 3);
    EXPECT_EQ(0, CountIn(box2, RGB(0, 0, 0)));
    // the box outline on both
    EXPECT_EQ(RGB(0, 0, 0), At(5, 20));
    EXPECT_EQ(RGB(0, 0, 0), At(5, h + 20));
}

TEST_F(StripPaint, DrawsFromTheTopVisibleSlideAndErasesNothing)
{
    AddFrames(20);
    CreateStrip(150, 700);
    const int h = m_pStrip->GetItemHeight();
    m_pStrip->ScrollToPosition(CPoint(0, 5 * h));
    Render();
    // slide 6 is laid out at the client's top edge, the ones before keep older rectangles
    EXPECT_EQ(0, m_pStrip->m_slides[5]->m_rcItem.top);
    EXPECT_EQ(h, m_pStrip->m_slides[6]->m_rcItem.top);
    // one partly visible slide more than fit whole, no further
    const int n = 700 / h + 1;
    EXPECT_EQ((n - 1) * h, m_pStrip->m_slides[5 + n - 1]->m_rcItem.top);
    EXPECT_TRUE(m_pStrip->m_slides[5 + n]->m_rcItem.IsRectNull());
    // the background is left alone
    m_dc.FillSolidRect(0, 0, 10, 10, RGB(9, 8, 7));
    EXPECT_EQ(TRUE, (BOOL)m_pStrip->SendMessage(WM_ERASEBKGND, (WPARAM)m_dc.GetSafeHdc()));
    EXPECT_EQ(RGB(9, 8, 7), At(5, 5));
}

}  // namespace

// The delay line of a narrow strip shows a three- and a four-digit delay whole: the pixels its text
// changes are those of the same text drawn without any bound.
TEST_F(StripPaint, LongDelaysAreNotCutAtTheRightEdge)
{
    const int delays[] = {5, 100, 1000};
    for (int d : delays) AddFrame(20, 10, d, 1);
    CreateStrip(90, 400);
    Render();
    CRect client;
    m_pStrip->GetClientRect(&client);
    const int h = m_pStrip->GetItemHeight(), th = (client.Width() - 27) * 3 / 4;
    const COLORREF ink = ::GetSysColor(COLOR_WINDOWTEXT), paper = ::GetSysColor(COLOR_WINDOW);

    CClientDC screen(m_pStrip);
    CDC dc;
    CBitmap wide;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    ASSERT_TRUE(wide.CreateCompatibleBitmap(&screen, 300, 40));
    dc.SelectObject(&wide);
    CFont font;
    font.CreateFont((int)(12 * theUIScale), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, L"Verdana");
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(ink);
    for (int i = 0; i < 3; i++) {
        const CRect line(0, i * h + 5 + th + 1, client.Width(), (i + 1) * h);
        CString text;
        text.Format(L"%dX0.01 sec", delays[i]);
        dc.FillSolidRect(0, 0, 300, 40, paper);
        dc.TextOut(10, 10, text);
        int whole = 0;
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 300; x++) whole += dc.GetPixel(x, y) != paper;
        EXPECT_EQ(whole, line.Width() * line.Height() - CountIn(line, paper)) << "delay " << delays[i];
    }
}
