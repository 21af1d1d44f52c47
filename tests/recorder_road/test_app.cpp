#include "TovrelApp.h"

// The application object of the test program (the program's own lives in TheApp.cpp).
CTovrelApp theApp;
