// Running a watermark dialog under a script, and reading what its preview draws.
#pragma once
#include <afxwin.h>
#include <functional>
#include <memory>
#include <vector>
#include "DialogAnswerer.h"
#include "GlyphPixels.h"

CString LogoDataFile(LPCWSTR name);

// Runs dialog class T modally; the script acts once the dialog is up and ends it (or the
// harness ends it with IDABORT).
template <class T>
class CScripted : public T {
public:
    std::function<void(CScripted&)> m_script;
    bool Ended() const { return !(this->m_nFlags & WF_CONTINUEMODAL); }
    void Command(int id, int code)
    {
        this->SendMessage(WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)::GetDlgItem(this->m_hWnd, id));
    }
    void Select(int id, int index)
    {
        this->SendDlgItemMessage(id, CB_SETCURSEL, index);
        Command(id, CBN_SELCHANGE);
    }
    // A real click, posted, on a check box or button.
    void Click(int id)
    {
        HWND h = ::GetDlgItem(this->m_hWnd, id);
        ::PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        ::PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    }
    void PostKey(HWND h, UINT vk)
    {
        ::PostMessageW(h, WM_KEYDOWN, vk, 1);
        ::PostMessageW(h, WM_KEYUP, vk, 0xC0000001);
    }
    bool Enabled(int id) { return ::IsWindowEnabled(::GetDlgItem(this->m_hWnd, id)) != 0; }
    INT_PTR Run()
    {
        m_bPosted = false;
        return this->DoModal();
    }

protected:
    BOOL OnInitDialog() override
    {
        BOOL r = T::OnInitDialog();
        this->PostMessage(WM_APP + 7);
        return r;
    }
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_APP + 7) {
            if (m_script) m_script(*this);
            if (!Ended()) this->EndDialog(IDABORT);
            return 0;
        }
        return T::WindowProc(msg, w, l);
    }
    bool m_bPosted = false;
};

// Paints draw(dc, W, H) over white into a W x H bitmap and gives the bounding box of the
// pixels of colour clr (empty when none).
CRect PaintedBox(int W, int H, COLORREF clr, const std::function<void(CDC*, int, int)>& draw);

// Answers message boxes from the moment Start is called.
class CLateAnswerer {
public:
    void Start() { m_p.reset(new CDialogAnswerer(IDOK)); }
    int Count() const { return m_p ? m_p->Count() : 0; }
    const std::vector<CDialogAnswerer::Seen>& Dialogs() const { return m_p->Dialogs(); }
private:
    std::unique_ptr<CDialogAnswerer> m_p;
};
