// Internal state shared by the MFC subset's sources.
#pragma once
#include "afxwin.h"

struct AFX_THREAD_STATE {
    MSG m_lastSentMsg;          // message being dispatched
    CWnd* m_pWndInit;           // window waiting to be attached by the creation hook
    HHOOK m_hHookCbt;
    void* m_pTempWnd;           // temporary wrapper maps (handle -> object)
    void* m_pTempDC;
    void* m_pTempGdi;
    void* m_pTempMenu;
};

AFX_THREAD_STATE* AfxGetThreadState();

// Permanent HWND -> CWnd map, shared by all threads.
void AfxMapWindow(HWND hWnd, CWnd* pWnd);
void AfxUnmapWindow(HWND hWnd);
CWnd* AfxLookupPermanent(HWND hWnd);
// Temporary CMenu wrapper of a menu handle.
void* AfxTempMenu(HMENU hMenu);
