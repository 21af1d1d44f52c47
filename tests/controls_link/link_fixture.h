// Shared pieces of the link tests: access to the controls' state, a host window, painting
// a control into a bitmap, and placing the pointer.
#pragma once
#include "win_gtest.h"
#include "HyperLink.h"
#include "LinkButton.h"
#include <vector>

// The controls with their protected state opened up for the tests.
struct TestHyperLink : CHyperLink {
    using CHyperLink::CtlColor;
    using CHyperLink::m_bOver;
    using CHyperLink::m_fontNormal;
    using CHyperLink::m_fontUnderline;
    using CHyperLink::m_nTimerId;
    using CHyperLink::m_tipCtrl;
};

struct TestLinkButton : CLinkButton {
    using CLinkButton::CtlColor;
    using CLinkButton::m_bOver;
    using CLinkButton::m_fontNormal;
    using CLinkButton::m_fontUnderline;
    using CLinkButton::m_nClickMessage;
    using CLinkButton::m_nTimerId;
};

// A top-level window at a fixed place on the screen that hosts link statics.
class CLinkHost {
public:
    static const int kLeft = 100, kTop = 100, kWidth = 500, kHeight = 240;
    CLinkHost();
    ~CLinkHost();
    // A STATIC child at rc (host client coordinates), subclassed into link as a dialog does.
    HWND AddStatic(CWnd& link, LPCWSTR lpszText, DWORD dwStyle, const RECT& rc, UINT nID = 1001);
    // rc of a child in host client coordinates.
    CRect ChildRect(const CWnd& child) const;
    CWnd m_wnd;
};

// A control painted into a 32-bit bitmap: its background erase, then its own painting.
struct CPainted {
    int w = 0, h = 0;
    std::vector<COLORREF> px;
    COLORREF At(int x, int y) const { return px[(size_t)y * w + x]; }
    int Count(COLORREF c) const;
    // Longest horizontal run of the colour in any row.
    int LongestRun(COLORREF c) const;
};
CPainted PaintControl(HWND hWnd);

// Puts the pointer at a screen point and makes it the place of the last message taken
// from the queue (what GetMessagePos reports). FALSE when the system did not follow.
BOOL PointerTo(HWND hWndQueue, POINT ptScreen);

// The font a window draws with, as a LOGFONT.
LOGFONTW WindowFont(HWND hWnd);

// Replaces GotoURL's ways out for the life of the object and records what they were asked.
class CUrlSeams {
public:
    struct ShellCall {
        std::string url;
        int show;
    };
    struct RunCall {
        std::string program;
        std::string commandLine;
        CString line;  // the command line as given
        int show;
    };
    CUrlSeams(INT_PTR shellResult, UINT runResult);
    ~CUrlSeams();
    static std::vector<ShellCall> s_shell;
    static std::vector<RunCall> s_run;
    static INT_PTR s_shellResult;
    static UINT s_runResult;
private:
    CHyperLink::PFN_SHELLOPEN m_oldShell;
    CHyperLink::PFN_RUNPROGRAM m_oldRun;
};

// An empty HKEY_CLASSES_ROOT of this process for the life of the object (a scratch key of
// the current user stands in for it).
class CTestClassesRoot {
public:
    static const WCHAR kHtmlClass[];  // the class ".htm" names in SetHtmlHandler
    CTestClassesRoot();
    ~CTestClassesRoot();
    BOOL SetValue(LPCWSTR lpszSubKey, DWORD dwType, const void* pData, DWORD cbData);
    BOOL SetText(LPCWSTR lpszSubKey, LPCWSTR lpszValue, DWORD dwType = REG_SZ);
    // ".htm" -> kHtmlClass, whose shell\open\command is the handler.
    BOOL SetHtmlHandler(LPCWSTR lpszHandler, DWORD dwType = REG_SZ);
private:
    HKEY m_hKey;
};

// The arguments of a command line as the C runtime splits them, UTF-8.
std::vector<std::string> SplitCommandLine(LPCWSTR lpszCommandLine);
