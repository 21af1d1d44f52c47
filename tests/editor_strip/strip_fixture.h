// A frame strip on screen inside a stand-in editor window, over frames the test makes.
#pragma once
#include "win_gtest.h"
#include <afxwin.h>
#include <initializer_list>
#include <vector>
#include "TovrelDlg.h"
#include "XListView.h"

// The editor's stand-in: the strip's parent, recording what the strip tells it.
class CStripHost : public CWnd {
public:
    std::vector<int> m_gotos;      // UM_GOTO_FRAME lParams, in order
    std::vector<UINT> m_commands;  // WM_COMMAND ids sent without a control
protected:
    LRESULT OnGotoFrame(WPARAM, LPARAM lParam);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()
};

// The strip with its painting open to the tests.
class CProbeStrip : public XListView {
public:
    using XListView::OnDraw;
};

class StripTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A frame of w x h filled with colour, appended to the frame list.
    CxFrame* AddFrame(int w = 80, int h = 60, int delay = 5, DWORD flags = 1, COLORREF colour = RGB(200, 40, 40));
    void AddFrames(int n);
    // Creates the strip so that its client area is clientWidth x clientHeight once the
    // vertical bar is shown, fills it from the frame list and initialises it like the editor.
    void CreateStrip(int clientWidth = 150, int clientHeight = 700);

    // Runs waiting messages through the program's pre-translation, as its modal loop does.
    static void Pump();
    // 1-based numbers of the selected slides.
    std::vector<int> Selection() const;
    void Select(std::initializer_list<int> frames);
    // A client point in slide n (1-based) at an offset inside its item; the slide must be visible.
    CPoint PointIn(int n, int dx, int dy) const;
    // Paints the strip now, so that the slides' rectangles are those on screen.
    void Paint();
    void Click(UINT msg, int n, int dx, int dy, UINT flags = 0);
    // The gotos posted since the last call (after pumping).
    std::vector<int> TakeGotos();

    CTovrelDlg* m_pMain = nullptr;
    CStripHost m_host;
    CProbeStrip* m_pStrip = nullptr;
    CxFrameArray& Frames() { return m_pMain->m_gifThread.m_frames; }
};

// Key state of the thread as GetKeyState sees it.
void SetKeyDown(int vk, bool down);
