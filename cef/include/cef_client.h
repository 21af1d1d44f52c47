// Browser client interfaces (CefClient, CefLifeSpanHandler): not built yet.
#pragma once
#include "cef_base.h"
#include "cef_browser.h"

class CefClient;
class CefLifeSpanHandler;
