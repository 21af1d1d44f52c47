// Answers the dialogs and message boxes this thread opens, so no test waits for a person.
// While an answerer lives, every dialog window (class "#32770") created and then activated on
// this thread is recorded and answered once by "pressing" the button with the given id.
#pragma once
#include <afxwin.h>
#include <functional>
#include <string>
#include <set>
#include <vector>

class CDialogAnswerer {
public:
    struct Seen {
        std::string title;  // window title, UTF-8
        std::string text;   // message box text (static 0xFFFF), UTF-8
    };
    // nButton: IDOK, IDCANCEL, IDYES, ... pressed in each dialog.
    explicit CDialogAnswerer(int nButton = IDOK);
    ~CDialogAnswerer();
    // Runs before the button is pressed; may work on the dialog (fill fields, change the button).
    void OnDialog(std::function<void(HWND hDlg, int& nButton)> fn) { m_fn = fn; }
    const std::vector<Seen>& Dialogs() const { return m_seen; }
    int Count() const { return (int)m_seen.size(); }

private:
    static LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam);
    void Answer(HWND hDlg);
    HHOOK m_hHook;
    int m_nButton;
    std::function<void(HWND, int&)> m_fn;
    std::vector<Seen> m_seen;
    std::set<HWND> m_created;  // windows made while we listen, not yet answered
    CDialogAnswerer* m_pPrev;
};
