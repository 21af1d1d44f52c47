/*
 * Holds the storage for the process-wide interface scale declared in the header.
 */
#include "UIScale.h"

float theUIScale = 1.0f;
