// The editor over frames the test makes, with a recording window that is never shown.
#pragma once
#include "win_gtest.h"
#include <afxwin.h>
#include "AddTextDlg.h"
#include "TovrelDlg.h"
#include "XListView.h"

// The editor with its drawing and handlers open to the tests.
class CProbeEditor : public CAddTextDlg {
public:
    CProbeEditor() : CAddTextDlg(NULL, 0) {}
    using CAddTextDlg::OnTimer;
    using CAddTextDlg::PreTranslateMessage;
    using CAddTextDlg::m_nModalResult;
};

// A white memory bitmap of w x h selected into a DC, for the editor's drawing.
struct WhiteDC {
    CDC dc;
    CBitmap bmp;
    CBitmap* old;
    WhiteDC(int w, int h);
    ~WhiteDC() { dc.SelectObject(old); }
};

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A w x h frame in one colour; flags is its include mark.
    CxFrame* AddFrame(int w = 80, int h = 60, DWORD flags = 1, COLORREF colour = RGB(200, 40, 40));
    // The editor as a modeless window (the tests drive it directly).
    void Open();
    CRect ChildRect(int nID);

    CTovrelDlg* m_pMain = nullptr;
    CProbeEditor* m_pEditor = nullptr;
    CxFrameArray& Frames() { return m_pMain->m_gifThread.m_frames; }
};
