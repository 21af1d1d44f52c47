// Browser client: the handlers the library asks for.
#pragma once
#include "cef_base.h"
#include "cef_browser.h"
#include "cef_life_span_handler.h"

class CefClient : public virtual CefBaseRefCounted
{
public:
    // Asked on the browser thread each time a life-span callback is due; none by default.
    virtual CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() { return NULL; }
};
