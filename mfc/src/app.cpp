/*
 * Implements the application and thread objects. It also provides a process-wide pointer to the
 * first CWinApp constructed, the message loop, INI profile helpers, message boxes and window-class
 * registration. AfxWinMain drives startup: AfxInit fills in instance data, then InitApplication
 * and InitInstance run, followed by either Run or ExitInstance, and temporary objects are deleted
 * last. Run alternates idle processing with PumpMessage until GetMessageW retrieves WM_QUIT, whose
 * wParam becomes the exit code through ExitInstance.
 */
#include "afximpl.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

static CWinApp* g_pApp = NULL;

CWinThread::CWinThread() : m_pMainWnd(NULL), m_hThread(NULL), m_nThreadID(0)
{
    // Zeroing m_msgCur makes ExitInstance return 0 when it runs before any message was pumped, as
    // when InitInstance fails.
    ZeroMemory(&m_msgCur, sizeof(m_msgCur));
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) { return AfxPreTranslateMessage(pMsg); }

BOOL CWinThread::OnIdle(LONG) { AfxDeleteTempObjects(); return FALSE; }

BOOL CWinThread::PumpMessage()
{
    // Zero means WM_QUIT was retrieved into m_msgCur, so its wParam is what ExitInstance later
    // returns.
    if (!::GetMessageW(&m_msgCur, NULL, 0, 0)) return FALSE;
    // A TRUE result means the message was consumed during pre-translation, so it is neither
    // translated nor dispatched.
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

int CWinThread::Run()
{
    LONG idle = 0;
    for (;;) {
        MSG peek;
        // While the queue is empty, OnIdle is called with a rising count (0, 1, 2…) until it
        // returns FALSE. The base OnIdle deletes temporary objects and returns FALSE, so it runs
        // once per empty queue before PumpMessage blocks.
        while (!::PeekMessageW(&peek, NULL, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idle++)) break;
        }
        if (!PumpMessage()) return ExitInstance();
        // Resetting the count makes the next idle phase start again at 0.
        idle = 0;
    }
}

int CWinThread::ExitInstance() { return (int)m_msgCur.wParam; }

CWinApp::CWinApp(LPCWSTR lpszAppName)
    : m_hInstance(::GetModuleHandleW(NULL)), m_lpCmdLine(NULL), m_nCmdShow(SW_SHOWNORMAL),
      m_pszAppName(lpszAppName), m_pszExeName(NULL), m_pszProfileName(NULL), m_pszRegistryKey(NULL)
{
    if (!g_pApp) g_pApp = this;  // the first application object is the process's one
    // The constructing thread's ID is recorded as the application's thread.
    m_nThreadID = ::GetCurrentThreadId();
}

CWinApp::~CWinApp()
{
    // Clearing the global keeps AfxGetApp from returning a destroyed object.
    if (g_pApp == this) g_pApp = NULL;
}

int CWinApp::ExitInstance() { return (int)m_msgCur.wParam; }

void CWinApp::AfxInit(HINSTANCE hInstance, LPWSTR lpCmdLine, int nCmdShow)
{
    m_hInstance = hInstance;
    m_lpCmdLine = lpCmdLine;
    m_nCmdShow = nCmdShow;
    WCHAR path[MAX_PATH];
    // For a module path such as C:\Apps\demo.exe, the steps below yield "demo". With no backslash,
    // ReverseFind gives -1 and Mid(0) keeps the whole name.
    DWORD n = ::GetModuleFileNameW(hInstance, path, MAX_PATH);
    CString full(path, (int)n);
    CString base = full.Mid(full.ReverseFind('\\') + 1);
    int dot = base.ReverseFind('.');
    // dot > 0 keeps names like ".hidden" whole instead of reducing them to an empty string.
    if (dot > 0) base = base.Left(dot);
    m_strExeName = base;
    // The pointer refers to m_strExeName's buffer and stays valid only while that member is not
    // modified.
    m_pszExeName = m_strExeName;
    if (!m_pszAppName) {
        // The title comes from the AFX_IDS_APP_TITLE string resource, or falls back to the
        // executable's base name.
        if (!m_strAppName.LoadString(AFX_IDS_APP_TITLE)) m_strAppName = m_strExeName;
        m_pszAppName = m_strAppName;
    }
    if (!m_pszProfileName) {
        // With exe name "demo" the profile becomes "demo.INI".
        m_strProfileName = m_strExeName + L".INI";
        m_pszProfileName = m_strProfileName;
    }
}

CString CWinApp::GetProfilePath() const
{
    CString name(m_pszProfileName ? m_pszProfileName : L"");
    // A name containing either slash is taken as a path and returned unchanged; otherwise it is
    // joined to the Windows directory, e.g. "<windir>\demo.INI".
    if (name.Find('\\') >= 0 || name.Find('/') >= 0) return name;
    WCHAR dir[MAX_PATH];
    UINT n = ::GetWindowsDirectoryW(dir, MAX_PATH);
    CString path(dir, (int)n);
    return path + L"\\" + name;
}

UINT CWinApp::GetProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nDefault)
{
    return ::GetPrivateProfileIntW(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nValue)
{
    CString s;
    s.Format(L"%d", nValue);
    return ::WritePrivateProfileStringW(lpszSection, lpszEntry, s, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault)
{
    WCHAR buf[4096];
    // buf[0] is set beforehand so the result is empty even if the call writes nothing. Values
    // longer than 4095 characters come back truncated.
    buf[0] = 0;
    ::GetPrivateProfileStringW(lpszSection, lpszEntry, lpszDefault ? lpszDefault : L"", buf, _countof(buf), m_pszProfileName);
    return CString(buf);
}

BOOL CWinApp::WriteProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue)
{
    return ::WritePrivateProfileStringW(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

void CWinApp::DoWaitCursor(int nCode)
{
    ::SetCursor(::LoadCursorW(NULL, (LPCWSTR)(nCode > 0 ? IDC_WAIT : IDC_ARROW)));
}

CWinApp* AFXAPI AfxGetApp() { return g_pApp; }
CWnd* AFXAPI AfxGetMainWnd() { return g_pApp ? g_pApp->GetMainWnd() : NULL; }
// Before any application object exists, the executable's module handle is used.
HINSTANCE AFXAPI AfxGetInstanceHandle() { return g_pApp ? g_pApp->m_hInstance : ::GetModuleHandleW(NULL); }
HINSTANCE AFXAPI AfxGetResourceHandle() { return AfxGetInstanceHandle(); }
LPCWSTR AFXAPI AfxGetAppName() { return g_pApp && g_pApp->m_pszAppName ? g_pApp->m_pszAppName : L""; }
void AFXAPI AfxEnableControlContainer(void*) {}
void AFXAPI AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

int AFXAPI AfxMessageBox(LPCWSTR lpszText, UINT nType, UINT)
{
    // The box is owned by AfxGetSafeOwner's window and captioned with the application name; the
    // help ID is ignored.
    HWND hOwner = AfxGetSafeOwner(NULL);
    return ::MessageBoxW(hOwner, lpszText, AfxGetAppName(), nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString s;
    s.LoadString(nIDPrompt);
    // A help ID of -1 is replaced by the prompt ID before being passed on.
    return AfxMessageBox(s, nType, nIDHelp == (UINT)-1 ? nIDPrompt : nIDHelp);
}

BOOL AFXAPI AfxRegisterClass(WNDCLASSW* lpWndClass)
{
    WNDCLASSW existing;
    // A class already registered for this instance counts as success. Losing a registration race
    // is also accepted, through ERROR_CLASS_ALREADY_EXISTS.
    if (::GetClassInfoW(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing)) return TRUE;
    return ::RegisterClassW(lpWndClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

LPCWSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // One class per distinct set of attributes; the names are kept for the life of the process.
    static CMapStringToString* names = new CMapStringToString;
    CString name;
    // The name encodes the instance, style, cursor, brush and icon, so identical arguments always
    // map to the same class.
    name.Format(L"Afx:%p:%x:%p:%p:%p", (void*)AfxGetInstanceHandle(), nClassStyle, (void*)hCursor,
                (void*)hbrBackground, (void*)hIcon);
    // operator[] inserts an empty entry the first time a name is seen. An empty value means not
    // yet registered, so a failed registration is retried on the next call.
    CString& stored = (*names)[name];
    if (stored.IsEmpty()) {
        WNDCLASSW wc;
        ZeroMemory(&wc, sizeof(wc));
        wc.style = nClassStyle;
        // Windows of these classes start with DefWindowProcW as their procedure.
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.hIcon = hIcon;
        wc.lpszClassName = name;
        if (!AfxRegisterClass(&wc)) return NULL;
        stored = name;
    }
    return stored;
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int nCmdShow)
{
    CWinApp* pApp = AfxGetApp();
    // Without an application object there is nothing to run, and the exit code is -1.
    if (!pApp) return -1;
    pApp->AfxInit(hInstance, lpCmdLine, nCmdShow);
    int nReturnCode;
    if (!pApp->InitApplication()) {
        nReturnCode = -1;
    } else if (!pApp->InitInstance()) {
        // When InitInstance fails after creating the main window, that window is destroyed before
        // ExitInstance runs.
        if (pApp->m_pMainWnd && pApp->m_pMainWnd->m_hWnd) pApp->m_pMainWnd->DestroyWindow();
        nReturnCode = pApp->ExitInstance();
    } else {
        nReturnCode = pApp->Run();
    }
    // Temporary objects are deleted on every path that reaches here.
    AfxDeleteTempObjects();
    return nReturnCode;
}
