// Where windows stand on the X display, for windows Wine draws there, and a window of another
// X client to cover them.
#pragma once
#include <windows.h>
#include <string>

// Place of the X window in the root's stacking order, 0 for the topmost child of the root;
// -1 without a display or when the window is not a child of the root.
int XStackPlace(unsigned long xWindow);

// The X window Wine made for a top-level window, 0 when it has none.
inline unsigned long XWindowOf(HWND hWnd)
{
    return (unsigned long)(ULONG_PTR)::GetPropW(hWnd, L"__wine_x11_whole_window");
}

// The X window that has the input focus on the display, 0 without a display.
unsigned long XInputFocus();

// Pumps until hWnd (NULL: whichever window) is this thread's active window and the display's
// input focus is not on another of this thread's windows, then a little longer, so that the
// focus events of that change are handled before the next input. Without it, a focus event that
// arrives late under load can hand the activation back to the window that had it. FALSE when
// that did not happen within timeoutMs.
bool SettleActivation(HWND hWnd, DWORD timeoutMs = 10000);
// Which of the windows is active and where the display's focus is, for a failure message.
std::string ActivationState(HWND hFirst, const char* first, HWND hSecond, const char* second);

// The windows that stand over hWnd inside the screen rectangle rc, for a failure message: each
// visible top-level window above it (title, class, process) and each mapped X window stacked
// above its own (name); "nothing" when there are none.
std::string WindowsOver(HWND hWnd, const RECT& rc);

// A plain X window of a client of its own (no Wine window), mapped on top of the display over
// the rectangle x, y, w x h; gone with the object.
class CForeignXWindow {
public:
    CForeignXWindow(int x, int y, int w, int h);
    ~CForeignXWindow();
    unsigned long Window() const { return m_window; }
private:
    void* m_display = nullptr;
    unsigned long m_window = 0;
};
