// Runs a modal dialog of the program with a script that acts on it once it is up.
#pragma once
#include <afxwin.h>
#include <functional>
#include <string>

// Hooks dialog creation on this thread: the first dialog window created gets its script run
// (through a timer on the dialog) once its modal loop is going. The script must end the dialog
// (directly or by posting input); after timeoutMs the dialog is ended with IDABORT.
class CDialogScript {
public:
    CDialogScript(std::function<void(HWND hDlg)> script, DWORD timeoutMs = 8000);
    ~CDialogScript();
    bool Ran() const { return m_bRan; }
    bool TimedOut() const { return m_bTimedOut; }
private:
    static LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK OnTimer(HWND hWnd, UINT, UINT_PTR id, DWORD);
    std::function<void(HWND)> m_script;
    DWORD m_timeout;
    HHOOK m_hHook;
    HWND m_hDlg = NULL;
    bool m_bRan = false, m_bTimedOut = false;
};

// Posts a key press (down and up) to the window, as the keyboard would deliver it.
void PostKey(HWND hWnd, UINT vk);
// Pumps this thread's messages until pred holds or ms pass.
bool WaitFor(const std::function<bool()>& pred, DWORD ms = 3000);
// Text of a dialog item.
CString ItemText(HWND hDlg, int id);
// UTF-8 of a text, for comparing in assertions.
std::string Utf8(const CString& s);
