// Browsers that are open, so that CefShutdown can close them.
#pragma once

class CefBrowserImpl;

// Adds an open browser; false (not added) when the library is not initialised.
bool CefRegisterBrowser(CefBrowserImpl* browser);
void CefUnregisterBrowser(CefBrowserImpl* browser);
// Destroys every open browser's window, which gives each its OnBeforeClose.
void CefCloseAllBrowsers();
// Browser objects alive now, open or not.
int CefLiveBrowserCount();
void CefCountBrowser(int delta);
