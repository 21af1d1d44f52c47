/*
 * Runs a script against the first top-level dialog created on this thread once its modal loop
 * runs. The constructor installs a thread CBT hook and publishes the object through s_current,
 * which the static callbacks read. CbtProc arms a short start timer and a guard timer on that
 * dialog. OnTimer runs the script on the first and ends the dialog with IDABORT on the second.
 */
#include "dialog_script.h"
#include "Pump.h"

namespace {
CDialogScript* s_current = NULL;
const UINT_PTR kStartTimer = 0x5C01, kGuardTimer = 0x5C02;
}

CDialogScript::CDialogScript(std::function<void(HWND)> script, DWORD timeoutMs)
    : m_script(script), m_timeout(timeoutMs)
{
    // The hook and timer callbacks are static, so they reach this object only through s_current;
    // one instance is current at a time.
    s_current = this;
    m_hHook = ::SetWindowsHookExW(WH_CBT, CbtProc, NULL, ::GetCurrentThreadId());
}

CDialogScript::~CDialogScript()
{
    if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
    s_current = NULL;
}

LRESULT CALLBACK CDialogScript::CbtProc(int code, WPARAM wParam, LPARAM lParam)
{
    CDialogScript* self = s_current;
    if (self && code == HCBT_CREATEWND && !self->m_hDlg) {
        WCHAR cls[16];
        ::GetClassNameW((HWND)wParam, cls, 16);
        const CREATESTRUCTW* cs = ((CBT_CREATEWNDW*)lParam)->lpcs;
        // #32770 is the system dialog class; windows with WS_CHILD are skipped so only a top-level
        // dialog is taken.
        if (lstrcmpW(cls, L"#32770") == 0 && !(cs->style & WS_CHILD)) {
            self->m_hDlg = (HWND)wParam;
            ::SetTimer(self->m_hDlg, kStartTimer, 30, OnTimer);
            ::SetTimer(self->m_hDlg, kGuardTimer, self->m_timeout, OnTimer);
        }
    }
    // Called even with no current script, so other hooks on the chain still run.
    return ::CallNextHookEx(self ? self->m_hHook : NULL, code, wParam, lParam);
}

void CALLBACK CDialogScript::OnTimer(HWND hWnd, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(hWnd, id);
    CDialogScript* self = s_current;
    if (!self) return;
    if (id == kStartTimer && !self->m_bRan) {
        self->m_bRan = true;
        self->m_script(hWnd);
    } else if (id == kGuardTimer) {
        self->m_bTimedOut = true;
        if (CDialog* d = (CDialog*)CWnd::FromHandlePermanent(hWnd)) d->EndDialog(IDABORT);
    }
}

void PostKey(HWND hWnd, UINT vk)
{
    UINT scan = ::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    ::PostMessageW(hWnd, WM_KEYDOWN, vk, 1 | (scan << 16));
    ::PostMessageW(hWnd, WM_KEYUP, vk, 1 | (scan << 16) | (3u << 30));
}

bool WaitFor(const std::function<bool()>& pred, DWORD ms) { return PumpUntil(pred, ms); }

CString ItemText(HWND hDlg, int id)
{
    WCHAR buf[512];
    ::GetDlgItemTextW(hDlg, id, buf, 512);
    return CString(buf);
}

std::string Utf8(const CString& s)
{
    // The first call sizes the UTF-8 output and the second fills it; an empty string gives an
    // empty result.
    int n = ::WideCharToMultiByte(CP_UTF8, 0, s, s.GetLength(), NULL, 0, NULL, NULL);
    std::string out(n, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, s, s.GetLength(), &out[0], n, NULL, NULL);
    return out;
}
