/*
 * Sends fake pointer motion, left-button and key events to the X display through XTest functions
 * looked up at run time. The library is opened once, on first use. Each call then opens its own
 * display connection, sends its event, syncs and closes the connection.
 */
#include "XClicks.h"
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace {

// libXtst is loaded when first needed: its development header is not required to build.
typedef int (*FakeMotion)(Display*, int, int, int, unsigned long);
typedef int (*FakeButton)(Display*, unsigned int, Bool, unsigned long);
typedef int (*FakeKey)(Display*, unsigned int, Bool, unsigned long);

struct XTest {
    FakeMotion motion = nullptr;
    FakeButton button = nullptr;
    FakeKey key = nullptr;
    XTest()
    {
        // If the library cannot be opened, all three pointers stay null, and every function below
        // returns false.
        void* lib = dlopen("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (!lib) return;
        motion = (FakeMotion)dlsym(lib, "XTestFakeMotionEvent");
        button = (FakeButton)dlsym(lib, "XTestFakeButtonEvent");
        key = (FakeKey)dlsym(lib, "XTestFakeKeyEvent");
    }
};

const XTest& Ext()
{
    // As a function-local static, the library is loaded once, on the first call.
    static XTest ext;
    return ext;
}

template <typename F> bool WithDisplay(F f)
{
    // Only motion and button are required here; XKey checks the key function itself.
    if (!Ext().motion || !Ext().button) return false;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    f(d);
    // XSync makes the server receive the event before the connection closes.
    XSync(d, False);
    XCloseDisplay(d);
    return true;
}

}  // namespace

bool XMovePointer(int x, int y)
{
    return WithDisplay([&](Display* d) { Ext().motion(d, DefaultScreen(d), x, y, 0); });
}

bool XLeftButton(bool down)
{
    return WithDisplay([&](Display* d) { Ext().button(d, 1, down ? True : False, 0); });
}

bool XClickAt(int x, int y) { return XMovePointer(x, y) && XLeftButton(true) && XLeftButton(false); }

bool XKey(unsigned long keysym, bool down)
{
    if (!Ext().key) return false;
    bool known = false;
    const bool sent = WithDisplay([&](Display* d) {
        const KeyCode code = XKeysymToKeycode(d, (KeySym)keysym);
        // A keycode of 0 means no key on this keyboard produces the keysym, so nothing is sent and
        // XKey returns false.
        known = code != 0;
        if (known) Ext().key(d, code, down ? True : False, 0);
    });
    return sent && known;
}

bool XTapKey(unsigned long keysym) { return XKey(keysym, true) && XKey(keysym, false); }
