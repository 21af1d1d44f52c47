// A top-level window for controls under test: it records the WM_COMMAND, WM_HSCROLL and
// WM_MOUSEWHEEL messages its children send, post or pass on, and helpers to run the message loop and the mouse.
#pragma once
#include <afxwin.h>
#include <vector>

class CControlHost : public CWnd {
public:
    struct Note {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    BOOL CreateHost(int x, int y, int cx, int cy)
    {
        LPCWSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(NULL, (LPCWSTR)IDC_ARROW),
                                          (HBRUSH)::GetStockObject(WHITE_BRUSH));
        return CreateEx(0, cls, L"host", WS_POPUP | WS_VISIBLE, x, y, cx, cy, NULL, NULL);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND || message == WM_HSCROLL || message == WM_MOUSEWHEEL) m_notes.push_back(Note{message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Notes of one message (and, when nCode >= 0, one code in the low word of wParam).
    std::vector<Note> Notes(UINT message, int nCode = -1) const
    {
        std::vector<Note> r;
        for (const Note& n : m_notes)
            if (n.message == message && (nCode < 0 || LOWORD(n.wParam) == nCode)) r.push_back(n);
        return r;
    }
    std::vector<Note> m_notes;
};

// Runs the message loop until nothing is waiting (input the server still delivers included).
inline void Pump()
{
    MSG msg;
    for (int round = 0; round < 3; round++) {
        while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
    }
    AfxDeleteTempObjects();
}

// Runs the message loop until pred() holds; false when it still does not after a long while.
template <class Pred>
bool PumpUntil(Pred pred)
{
    for (int i = 0; i < 200 && !pred(); i++) Pump();
    return pred();
}

inline void MouseTo(POINT pt)
{
    ::SetCursorPos(pt.x, pt.y);
    Pump();
}

inline void MouseButton(DWORD dwFlags)
{
    INPUT in;
    ZeroMemory(&in, sizeof(in));
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = dwFlags;
    ::SendInput(1, &in, sizeof(in));
    Pump();
}

// A click where the pointer is: the press and the release each run the loop.
inline void Click()
{
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
}
