#include "TovrelApp.h"

// The one application object of the process.
CTovrelApp theApp;
