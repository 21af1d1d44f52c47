// The interface scale of the whole process, which the controls size their fonts by.
#pragma once

// ExpandFont / 2 + 0.5 (1, 1.5 or 2 for the three text sizes), set by the recording window; 1
// until then.
extern float theUIScale;
