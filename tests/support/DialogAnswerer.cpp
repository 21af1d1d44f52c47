/*
 * Answers dialogs through a CBT hook installed on the constructing thread. The constructor makes
 * itself the thread's current answerer and remembers the previous one, so answerers stack. CbtProc
 * records each window as it is created and answers a "#32770" window at its first activation. The
 * destructor unhooks and restores the previous answerer, so answerers must end in reverse order of
 * creation.
 */
#include "DialogAnswerer.h"

namespace {
thread_local CDialogAnswerer* t_current = nullptr;

std::string Utf8(const WCHAR* s)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, s, -1, NULL, 0, NULL, NULL);
    // n counts the terminating null, so the string gets n - 1 characters; a failed conversion (n
    // == 0) gives an empty string.
    std::string r(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, s, -1, &r[0], n, NULL, NULL);
    return r;
}
}  // namespace

CDialogAnswerer::CDialogAnswerer(int nButton) : m_hHook(NULL), m_nButton(nButton), m_pPrev(t_current)
{
    t_current = this;
    m_hHook = ::SetWindowsHookExW(WH_CBT, CbtProc, NULL, ::GetCurrentThreadId());
}

CDialogAnswerer::~CDialogAnswerer()
{
    if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
    t_current = m_pPrev;
}

LRESULT CALLBACK CDialogAnswerer::CbtProc(int code, WPARAM wParam, LPARAM lParam)
{
    CDialogAnswerer* self = t_current;
    // Only windows created while hooked are recorded. Because erase succeeds only once, each
    // dialog is answered at most once and older windows never are.
    if (self && code == HCBT_CREATEWND) self->m_created.insert((HWND)wParam);
    if (self && code == HCBT_ACTIVATE && self->m_created.erase((HWND)wParam)) {
        HWND h = (HWND)wParam;
        WCHAR cls[32] = {0};
        ::GetClassNameW(h, cls, 32);
        if (lstrcmpW(cls, L"#32770") == 0) self->Answer(h);
    }
    return ::CallNextHookEx(self ? self->m_hHook : NULL, code, wParam, lParam);
}

void CDialogAnswerer::Answer(HWND hDlg)
{
    Seen s;
    WCHAR buf[1024] = {0};
    ::GetWindowTextW(hDlg, buf, 1024);
    s.title = Utf8(buf);
    buf[0] = 0;
    // 0xFFFF is the id of a message box's static text. A dialog without it yields empty text,
    // because buf was reset just above.
    if (HWND text = ::GetDlgItem(hDlg, 0xFFFF)) ::GetWindowTextW(text, buf, 1024);
    s.text = Utf8(buf);
    m_seen.push_back(s);
    int button = m_nButton;
    // The callback gets the button by reference and may replace it before the press.
    if (m_fn) m_fn(hDlg, button);
    // Posted: the dialog is still being activated now.
    ::PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)::GetDlgItem(hDlg, button));
}
