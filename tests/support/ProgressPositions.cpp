/*
 * A WH_CALLWNDPROC hook on the constructing thread logs the wParam of every PBM_SETPOS sent to a
 * progress bar. It writes into the object's vector through a global pointer. That global holds one
 * target, which the newest instance takes and any destructor clears.
 */
#include "ProgressPositions.h"
#include <windows.h>
#include <commctrl.h>

namespace {

std::vector<int>* g_positions = nullptr;

// WM_USER + 2 means other things to other windows: only progress bars count.
LRESULT CALLBACK NoteProgress(int code, WPARAM w, LPARAM l)
{
    const CWPSTRUCT* m = (const CWPSTRUCT*)l;
    WCHAR cls[32] = {0};
    if (code == HC_ACTION && m->message == PBM_SETPOS && g_positions && ::GetClassNameW(m->hwnd, cls, 32) &&
        lstrcmpiW(cls, PROGRESS_CLASSW) == 0)
        g_positions->push_back((int)m->wParam);
    // Every message is passed on, whether or not it was recorded.
    return ::CallNextHookEx(NULL, code, w, l);
}

}  // namespace

CProgressPositions::CProgressPositions()
{
    g_positions = &m_positions;
    m_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, NoteProgress, NULL, ::GetCurrentThreadId());
}

CProgressPositions::~CProgressPositions()
{
    if (m_hook) ::UnhookWindowsHookEx((HHOOK)m_hook);
    g_positions = nullptr;
}

bool CProgressPositions::MovedForward(size_t nAtLeast) const
{
    if (m_positions.size() < nAtLeast) return false;
    // Equal neighbours pass: 10, 20, 20, 30 moves forward, while 10, 5 does not.
    for (size_t i = 1; i < m_positions.size(); i++)
        if (m_positions[i] < m_positions[i - 1]) return false;
    return true;
}
