// Helpers of the list, hook and progress window tests: a host window and message pumps.
#pragma once
#include "win_gtest.h"
#include <afxwin.h>
#include <vector>

class CMsgHook;

// Dispatches every waiting message as the program's loops do (PreTranslateMessage first).
// Returns the key-downs that nobody took in PreTranslateMessage, as (window, key) pairs.
std::vector<std::pair<HWND, WPARAM>> PumpMessages();
// The same, then frees the temporary wrappers as an idle message loop does.
void PumpAndIdle();

// A top-level window (a popup) that records what reaches it.
class CTestHost : public CWnd {
public:
    BOOL CreateHost(LPCWSTR title, int x, int y, int w, int h, HWND hOwner = NULL, BOOL bVisible = TRUE);
    // Forgets what was recorded and enables the window.
    void Reset();
    std::vector<WPARAM> m_endEdits;     // wParam of every UM_HOOK_ENDEDIT
    std::vector<UINT> m_notifyCodes;    // WM_NOTIFY codes that no child took by reflection
    std::vector<CMsgHook*> m_detachOnEnd;  // hooks detached when an end message arrives
protected:
    LRESULT OnEndEdit(WPARAM wParam, LPARAM lParam);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()
};

// Visible hosts shared by all tests (0: the main one, 1: another window beside it). Made once:
// under a display without a window manager, Wine waits two seconds whenever a visible
// top-level window goes away.
CTestHost& Host(int n);

// Holds Shift (as the thread's key state) for its lifetime.
class CShiftDown {
public:
    CShiftDown();
    ~CShiftDown();
private:
    BYTE m_old[256];
};
