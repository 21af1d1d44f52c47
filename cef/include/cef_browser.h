// Browser objects of the library (CefBrowser, CefBrowserHost, CefFrame): not built yet.
#pragma once
#include "cef_base.h"
#include "cef_types.h"

class CefBrowser;
class CefBrowserHost;
class CefFrame;
