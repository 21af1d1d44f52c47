/*
 * Tests the font static by painting it inside a topmost popup host and reading its pixels back.
 * Shot sets the text, forces a synchronous repaint and pumps briefly. It then copies the client
 * area into a memory bitmap and fills an Ink with every pixel and the bounds of the dark ones.
 * theUIScale is reset to 1 around each test because one test changes it.
 */
#include "win_gtest.h"
#include "dialog_script.h"
#include "FontStatic.h"
#include "TovrelDlg.h"
#include <vector>

namespace {

// The static as the screen shows it, and the extent of its dark (text) pixels.
struct Ink {
    int w = 0, h = 0;
    std::vector<COLORREF> px;
    int count = 0, left = -1, right = -1, top = -1, bottom = -1;
    // Pixels are stored row by row, so (x, y) sits at y * w + x.
    COLORREF At(int x, int y) const { return px[size_t(y) * w + x]; }
};

// The channel sum must be under 300: (90, 100, 100) is dark, (100, 100, 100) is not.
bool Dark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100; }

class FontStaticTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Topmost, so other windows do not cover the screen pixels that Shot copies.
        m_host.CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 40, 40, 420, 160, NULL, NULL);
        ASSERT_TRUE(m_host.m_hWnd);
        HWND h = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 400, 140, m_host.m_hWnd,
                                   (HMENU)1005, NULL, NULL);
        ASSERT_TRUE(m_static.SubclassWindow(h));
        theUIScale = 1.0f;
    }
    void TearDown() override
    {
        m_static.DestroyWindow();
        m_host.DestroyWindow();
        theUIScale = 1.0f;
    }
    Ink Shot(LPCWSTR text)
    {
        m_static.SetWindowText(text);
        m_static.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        WaitFor([] { return false; }, 30);
        Ink k;
        CRect rc;
        m_static.GetClientRect(&rc);
        k.w = rc.Width();
        k.h = rc.Height();
        HDC dc = ::GetDC(m_static.m_hWnd);
        HDC mem = ::CreateCompatibleDC(dc);
        HBITMAP bmp = ::CreateCompatibleBitmap(dc, k.w, k.h);
        HGDIOBJ old = ::SelectObject(mem, bmp);
        ::BitBlt(mem, 0, 0, k.w, k.h, dc, 0, 0, SRCCOPY);
        for (int y = 0; y < k.h; y++)
            for (int x = 0; x < k.w; x++) {
                COLORREF c = ::GetPixel(mem, x, y);
                k.px.push_back(c);
                if (!Dark(c)) continue;
                k.count++;
                if (k.left < 0 || x < k.left) k.left = x;
                if (x > k.right) k.right = x;
                // Rows are scanned top down, so the first dark pixel fixes top and each later one
                // moves bottom. Left needs a minimum because every row restarts at x = 0.
                if (k.top < 0) k.top = y;
                k.bottom = y;
            }
        ::SelectObject(mem, old);
        ::DeleteObject(bmp);
        ::DeleteDC(mem);
        ::ReleaseDC(m_static.m_hWnd, dc);
        return k;
    }
    CWnd m_host;
    CFontStatic m_static;
};

TEST_F(FontStaticTest, StylesAddUpAndAlignmentIsAlwaysSet)
{
    // Style bits are expected to accumulate: 0x02 then 0x01 leave both m_bBold and m_bItalic set.
    m_static.SetFontStyle(0x02);
    m_static.SetFontStyle(0x01);
    EXPECT_TRUE(m_static.m_bBold && m_static.m_bItalic);
    m_static.SetFontStyle(0x21);
    EXPECT_TRUE(m_static.m_bCenter);
    // A style of 0 is expected to keep bold from the earlier calls and fall back to left
    // alignment.
    m_static.SetFontStyle(0);
    EXPECT_TRUE(m_static.m_bBold && m_static.m_bLeft && !m_static.m_bCenter && !m_static.m_bRight);
    // 0xA0 carries both the 0x20 and 0x80 bits, and centre is expected to win over right.
    m_static.SetFontStyle(0xA0);
    EXPECT_TRUE(m_static.m_bCenter && !m_static.m_bRight && !m_static.m_bLeft);
    m_static.SetFontStyle(0x80);
    EXPECT_TRUE(m_static.m_bRight && !m_static.m_bCenter);
}

TEST_F(FontStaticTest, BoldPaintsHeavierAndAlignmentMovesTheText)
{
    Ink plain = Shot(L"Mirelant 12.3K");
    ASSERT_GT(plain.count, 20);
    EXPECT_LT(plain.left, 10);  // left-aligned
    m_static.SetFontStyle(0x01);
    Ink bold = Shot(L"Mirelant 12.3K");
    // Weight 900 draws wider strokes: the same text runs longer.
    EXPECT_GT(bold.right, plain.right + 4);
    m_static.SetFontStyle(0x20);
    Ink centred = Shot(L"Mirelant 12.3K");
    // The middle of the ink should lie within 6 pixels of the client's middle.
    EXPECT_NEAR((centred.left + centred.right) / 2, centred.w / 2, 6);
    m_static.SetFontStyle(0x80);
    Ink right = Shot(L"Mirelant 12.3K");
    EXPECT_GT(right.right, right.w - 8);
}

TEST_F(FontStaticTest, SizeFollowsTheInterfaceScale)
{
    Ink one = Shot(L"HHHH");
    theUIScale = 2.0f;
    Ink two = Shot(L"HHHH");
    int h1 = one.bottom - one.top + 1, h2 = two.bottom - two.top + 1;
    // Doubling the scale should double the ink height of the capitals, within 3 pixels.
    EXPECT_NEAR(h2, 2 * h1, 3);
}

TEST_F(FontStaticTest, BackgroundColourTextColourWrapAndAmpersand)
{
    Ink normal = Shot(L"A B");
    // The bottom-right client pixel is background, since the short text leaves that corner blank.
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), normal.At(normal.w - 1, normal.h - 1));
    m_static.SetBackground(RGB(200, 230, 255));
    m_static.m_crText = RGB(10, 20, 30);
    Ink k = Shot(L"A&B");
    EXPECT_EQ(RGB(200, 230, 255), k.At(k.w - 1, k.h - 1));
    Ink noAmp = Shot(L"AB");
    EXPECT_GT(k.right - k.left, noAmp.right - noAmp.left + 4);  // the ampersand is drawn
    Ink one = Shot(L"word");
    Ink many = Shot(L"word word word word word word word word word word word word word word word word word word");
    EXPECT_GT(many.bottom - many.top, 2 * (one.bottom - one.top));  // wrapped onto lines
    EXPECT_LT(many.right, many.w);
}

}  // namespace
