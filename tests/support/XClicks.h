// Real pointer input on the X display (the XTest extension), as a user's mouse gives it: the X
// server delivers it to whatever X window lies under the pointer.
#pragma once

// Moves the pointer to x, y of the root window; FALSE without a display or XTest.
bool XMovePointer(int x, int y);
// Presses (or releases) the left button where the pointer is; FALSE without a display or XTest.
bool XLeftButton(bool down);
// A move to x, y and a press and release there.
bool XClickAt(int x, int y);
