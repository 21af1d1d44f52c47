// The windows the recording window owns stand above its frame: after an encode the WebP or GIF
// preview lies above the top bar and the three panels (and a preview shown before), in the window
// list and on the X display, and shows where it overlaps them; real clicks on the top bar and the
// panels leave it there. With and without "置顶显示".
#include "recording_fixture.h"
#include "BorderPanels.h"
#include "DialogAnswerer.h"
#include "MenuKeys.h"
#include "PreviewDlg.h"
#include "PreviewWebpDlg.h"
#include "XClicks.h"
#include "XStacking.h"
#include <atomic>
#include <string>

namespace {

// TRUE when a stands above b in the window list.
bool AboveInList(HWND a, HWND b)
{
    for (HWND h = ::GetWindow(b, GW_HWNDPREV); h; h = ::GetWindow(h, GW_HWNDPREV))
        if (h == a) return true;
    return false;
}

CPoint CentreOf(const CRect& rc) { return rc.CenterPoint(); }

class OwnedOnTopTest : public RecordingWindowTest {
protected:
    struct Part { CWnd* wnd; const char* name; };
    // The frame's windows, and m_pEarlier when it is set.
    std::vector<Part> FrameParts()
    {
        std::vector<Part> parts = {{m_dlg, "top bar"}, {m_dlg->m_pLeftDlg, "left panel"},
                                   {m_dlg->m_pRightDlg, "right panel"}, {m_dlg->m_pBottomDlg, "bottom panel"}};
        if (m_pEarlier) parts.push_back({m_pEarlier, "preview shown before"});
        return parts;
    }
    // "" when hShown stands above every window of the frame, in the window list and on the
    // display (where Wine's windows are the root's children), and is the window seen at the
    // middle of each part of the frame it overlaps; else what is wrong.
    std::string Covering(HWND hShown)
    {
        std::string wrong;
        CRect shown;
        ::GetWindowRect(hShown, &shown);
        const int shownPlace = XStackPlace(XWindowOf(hShown));
        int overlaps = 0;
        for (const Part& p : FrameParts()) {
            const HWND h = p.wnd->m_hWnd;
            if (!AboveInList(hShown, h)) wrong += std::string(" below the ") + p.name + " in the window list;";
            const int place = XStackPlace(XWindowOf(h));
            if (shownPlace >= 0 && place >= 0 && shownPlace > place)
                wrong += std::string(" below the ") + p.name + " on the display;";
            CRect common, rc;
            ::GetWindowRect(h, &rc);
            if (!common.IntersectRect(&shown, &rc)) continue;
            overlaps++;
            if (::GetAncestor(::WindowFromPoint(CentreOf(common)), GA_ROOT) != hShown)
                wrong += std::string(" where it lies over the ") + p.name + " another window shows;";
        }
        m_nOverlaps = overlaps;
        return wrong;
    }
    // Covering holds once the display is done with what came before, and stays so.
    void ExpectOnTop(HWND hShown, const char* after)
    {
        EXPECT_TRUE(PumpUntil([&] { return Covering(hShown).empty(); }, 5000)) << after << ":" << Covering(hShown)
                                                                             << " windows over it:" << WindowsOver(hShown, Rect(CWnd::FromHandle(hShown)));
        PumpFor(300);
        EXPECT_EQ("", Covering(hShown)) << after;
    }
    // Real clicks on the frame: the top bar's title band, the bottom panel's left end, the left panel.
    void ClickTheFrame(HWND hShown)
    {
        const CRect W = Rect(m_dlg), B = Rect(m_dlg->m_pBottomDlg), L = Rect(m_dlg->m_pLeftDlg);
        const struct { CPoint at; const char* name; } clicks[] = {
            {CPoint(W.left + 40, W.top + 8), "a click on the top bar"},
            {CPoint(B.left + 30, B.top + B.Height() / 2), "a click on the bottom panel"},
            {CPoint(L.left + 2, L.top + L.Height() / 2), "a click on the left panel"},
        };
        for (const auto& c : clicks) {
            ASSERT_TRUE(XClickAt(c.at.x, c.at.y)) << "no XTest on the display";
            ExpectOnTop(hShown, c.name);
        }
    }
    // The window with three frames of w x h, "置顶显示" ticked when top is "1".
    void OpenWithFrames(LPCWSTR top, int w, int h)
    {
        Ini(L"Param", L"TopWnd", top);
        Open();
        SeedFrames({5, 5, 5}, w, h);
    }
    bool OnTheRoot() { return XStackPlace(XWindowOf(m_dlg->m_hWnd)) >= 0; }
    int m_nOverlaps = 0;
    CWnd* m_pEarlier = nullptr;
};

TEST_F(OwnedOnTopTest, WebpPreviewAboveTheFrameAfterGenerateAndClicks)
{
    for (LPCWSTR top : {L"1", L"0"}) {
        SCOPED_TRACE(U8(top));
        OpenWithFrames(top, 80, 60);
        if (!OnTheRoot()) GTEST_SKIP() << "the windows are not children of the root window";
        // Where a user left it: over the frame's bottom right corner.
        const CRect B = Rect(m_dlg->m_pBottomDlg);
        CPreviewWebpDlg* preview = m_dlg->m_pPreviewDlg;
        preview->SetWindowPos(NULL, B.right - 150, B.top - 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        {
            CDialogAnswerer answer(IDOK);
            const CRect gen = Rect(&m_dlg->m_btnGenerate);
            ASSERT_TRUE(XClickAt(gen.CenterPoint().x, gen.CenterPoint().y)) << "no XTest on the display";
            ASSERT_TRUE(PumpUntil([&] { return answer.Count() == 1 && m_dlg->m_nState == 2 && preview->IsWindowVisible(); }, 20000));
        }
        ExpectOnTop(preview->m_hWnd, "the encode");
        EXPECT_GE(m_nOverlaps, 2) << "the preview does not lie over the frame";
        ClickTheFrame(preview->m_hWnd);
        Close();
    }
}

TEST_F(OwnedOnTopTest, GifPreviewAboveTheFrameAfterGenerateAndClicks)
{
    for (LPCWSTR top : {L"1", L"0"}) {
        SCOPED_TRACE(U8(top));
        OpenWithFrames(top, 400, 100);
        if (!OnTheRoot()) GTEST_SKIP() << "the windows are not children of the root window";
        // The preview opens at the frame's right edge (at most 1000), moved left to lie on the
        // screen: over the frame.
        const CRect W = Rect(m_dlg);
        const int right = ::GetSystemMetrics(SM_CXSCREEN) - 100 < 1000 ? ::GetSystemMetrics(SM_CXSCREEN) - 100 : 1000;
        m_dlg->SetWindowPos(NULL, right - W.Width(), W.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_dlg->OnLayoutBorders(0, 0);
        // A WebP result shown where the GIF's preview opens (the toolbar left free): the new
        // window shows over it.
        const CRect F = Rect(m_dlg);
        m_dlg->m_pPreviewDlg->SetWindowPos(NULL, F.right - 60, F.bottom + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_dlg->m_pPreviewDlg->ShowWindow(SW_SHOWNORMAL);
        m_pEarlier = m_dlg->m_pPreviewDlg;
        CPreviewDlg* preview = m_dlg->m_pGifPreviewDlg;
        {
            // "更多" by a real click, then "生成GIF动图" by the menu's keys.
            CDialogAnswerer answer(IDOK);
            std::atomic<bool> done(false);
            std::vector<WPARAM> keys;
            HMENU hMore = CTovrelDlg::LoadMoreMenu();
            for (int i = 0, n = ::GetMenuItemCount(hMore); i < n; i++) {
                if (::GetMenuItemID(hMore, i) == ID_GENERATE_GIF) break;
                if (!(::GetMenuState(hMore, i, MF_BYPOSITION) & MF_SEPARATOR)) keys.push_back(VK_DOWN);
            }
            ::DestroyMenu(hMore);
            keys.push_back(VK_DOWN);
            keys.push_back(VK_RETURN);
            auto user = PressMenuKeys(keys, m_dlg->m_hWnd, done);
            const CRect more = Rect(&m_dlg->m_btnMore);
            ASSERT_TRUE(XClickAt(more.CenterPoint().x, more.CenterPoint().y)) << "no XTest on the display";
            ASSERT_TRUE(PumpUntil([&] { return answer.Count() == 1 && m_dlg->m_nState == 2 && preview->IsWindowVisible(); }, 20000))
                << "over the frame: " << WindowsOver(m_dlg->m_hWnd, more);
            ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
        }
        ExpectOnTop(preview->m_hWnd, "the encode");
        EXPECT_GE(m_nOverlaps, 2) << "the preview does not lie over the frame";
        // A window manager's activation of the new window comes late, and Wine then puts it
        // right over its owner (here as a raise that the frame's topmost band turns into that);
        // the frame restacks on the activation, as it does on any.
        ASSERT_EQ(preview->m_hWnd, ::GetForegroundWindow());
        preview->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        m_dlg->PostMessage(UM_FRAME_ON_TOP);
        ExpectOnTop(preview->m_hWnd, "the activation of the new preview");
        ClickTheFrame(preview->m_hWnd);
        m_pEarlier = nullptr;
        Close();
    }
}

}  // namespace
