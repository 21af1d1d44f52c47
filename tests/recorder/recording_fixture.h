// A recording window on screen for the recorder tests, with the settings file in a fresh
// APPDATA folder.
#pragma once
#include "win_gtest.h"
#include "Pump.h"
#include "TempDir.h"
#include "TovrelApp.h"
#include "TovrelDlg.h"
#include <vector>

// Exposes the recording window's protected parts to the tests.
class CTestTovrelDlg : public CTovrelDlg {
public:
    using CTovrelDlg::OnCancel;
    using CTovrelDlg::m_bGeneratePending;
};

// A recording window on screen, with the settings file in a fresh APPDATA folder.
class RecordingWindowTest : public ::testing::Test {
protected:
    RecordingWindowTest() : m_dir(L"tovrel") {}
    void SetUp() override
    {
        m_oldLen = ::GetEnvironmentVariableW(L"APPDATA", m_old, 1024);
        ::SetEnvironmentVariableW(L"APPDATA", m_dir.Path());
        Ini(L"POS", L"WndPosLeft", L"200");
        Ini(L"POS", L"WndPosTop", L"100");
        Ini(L"Param", L"TopWnd", L"0");
    }
    void TearDown() override
    {
        Close();
        ::SetEnvironmentVariableW(L"APPDATA", m_oldLen ? m_old : NULL);
    }
    void Ini(LPCWSTR section, LPCWSTR key, LPCWSTR value)
    {
        ::WritePrivateProfileStringW(section, key, value, m_dir.File(L"brislowe.ini"));
    }
    CString IniValue(LPCWSTR section, LPCWSTR key)
    {
        WCHAR buf[64] = {0};
        ::GetPrivateProfileStringW(section, key, L"", buf, 64, m_dir.File(L"brislowe.ini"));
        return buf;
    }
    void Open()
    {
        m_dlg = new CTestTovrelDlg;
        theApp.m_pMainWnd = m_dlg;
        ASSERT_TRUE(m_dlg->Create(CTovrelDlg::IDD, NULL));
        PumpFor(200);  // the posted size and layout messages
    }
    void Close()
    {
        if (!m_dlg) return;
        if (m_dlg->m_hWnd) {
            m_dlg->m_nState = m_dlg->m_nState == 3 ? 2 : m_dlg->m_nState;
            m_dlg->OnCancel();
            m_dlg->DestroyWindow();
        }
        delete m_dlg;
        m_dlg = NULL;
        theApp.m_pMainWnd = NULL;
    }
    CRect Rect(CWnd* w) { CRect r; w->GetWindowRect(&r); return r; }
    // The capture width of the default 310 as restored: wider where the toolbar's buttons need it
    // (the dialog font's metrics decide).
    int DefaultWidth() const { return m_dlg->ToolbarWidth() - 10 > 310 ? m_dlg->ToolbarWidth() - 10 : 310; }
    CRect ClientRectIn(CWnd& child, CWnd& parent)
    {
        CRect r;
        child.GetWindowRect(&r);
        parent.ScreenToClient(&r);
        return r;
    }
    // Frames of w x h in the store as a finished recording leaves them, one a delay (hundredths).
    void SeedFrames(const std::vector<int>& delays, int w = 40, int h = 30)
    {
        for (int d : delays) {
            CxFrame* f = new CxFrame;
            f->image = new CxImage;
            f->image->Create(w, h, 24, CXIMAGE_FORMAT_BMP);
            f->image->SetFlags(1, false);
            f->delay = d;
            m_dlg->m_gifThread.m_frames.Add(f);
        }
        m_dlg->m_gifThread.SetCaptureRect(0, 0, w, h, 0);
        m_dlg->m_nFrameCount = m_dlg->m_gifThread.GetFrameCount();
        m_dlg->m_nState = 2;
    }
    // A drag on a window: press at a client point, move the pointer to a screen point, release.
    void Drag(CWnd* w, CPoint pressClient, CPoint toScreen)
    {
        CPoint s = pressClient;
        w->ClientToScreen(&s);
        ::SetCursorPos(s.x, s.y);
        w->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pressClient.x, pressClient.y));
        ::SetCursorPos(toScreen.x, toScreen.y);
        CPoint c = toScreen;
        w->ScreenToClient(&c);
        w->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.x, c.y));
        w->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
    }
    CTempDir m_dir;
    WCHAR m_old[1024];
    DWORD m_oldLen = 0;
    CTestTovrelDlg* m_dlg = nullptr;
};
