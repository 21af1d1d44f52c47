// Where a window stands on the X display, for windows Wine draws there.
#pragma once

// Place of the X window in the root's stacking order, 0 for the topmost child of the root;
// -1 without a display or when the window is not a child of the root.
int XStackPlace(unsigned long xWindow);
