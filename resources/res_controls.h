// Resource ids: controls.
#pragma once

#define IDI_KNOB 194
