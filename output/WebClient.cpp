/*
 * The client keeps the browser handed to OnAfterCreated and gives out references through
 * GetBrowser. Every access to m_browser happens under m_lock, which lives exactly as long as the
 * object.
 */
#include "WebClient.h"

CWebClient::CWebClient() { ::InitializeCriticalSection(&m_lock); }

CWebClient::~CWebClient()
{
    ::EnterCriticalSection(&m_lock);
    // The browser reference is dropped under the lock before the lock itself is deleted.
    m_browser = NULL;
    ::LeaveCriticalSection(&m_lock);
    ::DeleteCriticalSection(&m_lock);
}

void CWebClient::OnAfterCreated(CefRefPtr<CefBrowser> browser)
{
    ::EnterCriticalSection(&m_lock);
    m_browser = browser;
    ::LeaveCriticalSection(&m_lock);
}

CefRefPtr<CefBrowser> CWebClient::GetBrowser()
{
    ::EnterCriticalSection(&m_lock);
    CefRefPtr<CefBrowser> b = m_browser;
    ::LeaveCriticalSection(&m_lock);
    return b;
}
