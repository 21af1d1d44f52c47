// Real pointer and key input on the X display (the XTest extension), as a user's mouse gives it: the X
// server delivers it to whatever X window lies under the pointer.
#pragma once

// Moves the pointer to x, y of the root window; FALSE without a display or XTest.
bool XMovePointer(int x, int y);
// Presses (or releases) the left button where the pointer is; FALSE without a display or XTest.
bool XLeftButton(bool down);
// A move to x, y and a press and release there.
bool XClickAt(int x, int y);
// Presses (or releases) the key of an X keysym (XK_Escape, XK_F4, ... of <X11/keysym.h>); the
// X server sends it to the window with the input focus. FALSE without a display, XTest or a key
// for the keysym.
bool XKey(unsigned long keysym, bool down);
// A press and release of the key.
bool XTapKey(unsigned long keysym);
