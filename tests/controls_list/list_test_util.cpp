/*
 * Runs waiting messages the way the program's loop does, and gives tests popup host windows that
 * record end-edit messages and any notifications their children leave unhandled. Host hands out
 * two shared hosts and clears their records on every call. CShiftDown sets the thread's key state
 * so Shift reads as down until the object goes away.
 */
#include "list_test_util.h"
#include "MsgHook.h"

std::vector<std::pair<HWND, WPARAM>> PumpMessages()
{
    std::vector<std::pair<HWND, WPARAM>> keys;
    MSG msg;
    while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ADD_FAILURE() << "unexpected WM_QUIT";
            // A WM_QUIT would end a real loop; here it fails the test and the rest of the queue is
            // still drained.
            continue;
        }
        // Messages taken in PreTranslateMessage are neither dispatched nor reported as key-downs.
        if (AfxPreTranslateMessage(&msg)) continue;
        if (msg.message == WM_KEYDOWN) keys.push_back(std::make_pair(msg.hwnd, msg.wParam));
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return keys;
}

void PumpAndIdle()
{
    PumpMessages();
    AfxDeleteTempObjects();
}

BEGIN_MESSAGE_MAP(CTestHost, CWnd)
    ON_MESSAGE(UM_HOOK_ENDEDIT, OnEndEdit)
END_MESSAGE_MAP()

BOOL CTestHost::CreateHost(LPCWSTR title, int x, int y, int w, int h, HWND hOwner, BOOL bVisible)
{
    // CS_DBLCLKS lets the host and its children receive double-click messages.
    LPCWSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(NULL, (LPCWSTR)IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
    DWORD style = WS_POPUP | WS_BORDER | WS_CLIPCHILDREN | (bVisible ? WS_VISIBLE : 0);
    return CreateEx(0, cls, title, style, x, y, w, h, hOwner, NULL);
}

void CTestHost::Reset()
{
    m_endEdits.clear();
    m_notifyCodes.clear();
    m_detachOnEnd.clear();
    EnableWindow(TRUE);
}

CTestHost& Host(int n)
{
    // Only indexes 0 and 1 are valid.
    static CTestHost* hosts[2] = {NULL, NULL};
    if (!hosts[n]) {
        hosts[n] = new CTestHost;  // lives as long as the process
        if (n == 0) hosts[n]->CreateHost(L"host", 20, 20, 500, 320);
        else hosts[n]->CreateHost(L"other", 600, 20, 250, 150);
    }
    // Reset runs on every call, so records from an earlier test never reach the next one.
    hosts[n]->Reset();
    return *hosts[n];
}

LRESULT CTestHost::OnEndEdit(WPARAM wParam, LPARAM)
{
    m_endEdits.push_back(wParam);
    // Lets a test detach hooks in the middle of ending an edit.
    for (CMsgHook* p : m_detachOnEnd) p->Detach();
    return 0;
}

BOOL CTestHost::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Returns nonzero when a child took the notification by reflection, and then the code is not
    // recorded.
    BOOL r = CWnd::OnNotify(wParam, lParam, pResult);
    if (!r) m_notifyCodes.push_back(((NMHDR*)lParam)->code);
    return r;
}

CShiftDown::CShiftDown()
{
    ::GetKeyboardState(m_old);
    BYTE keys[256];
    memcpy(keys, m_old, sizeof(keys));
    // The high bit marks a key as down, so GetKeyState for VK_SHIFT reads negative.
    keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
    ::SetKeyboardState(keys);
}

// Puts back the whole saved state, including any keys changed while Shift was held.
CShiftDown::~CShiftDown() { ::SetKeyboardState(m_old); }
