// Message maps. Each entry holds a small thunk that cracks the message and calls the handler;
// the thunks are lambdas written inside the class's own map function, so they may call
// protected and private handlers.
#pragma once
#include <windows.h>

class CCmdTarget;
class CWnd;
class CDC;

// A reflected message number is this base plus the original one. For example, WM_NOTIFY (0x004E)
// becomes 0xBC4E, which keeps reflected forms apart from the parent's own entries.
#define WM_REFLECT_BASE 0xBC00
#ifndef WM_CTLCOLOR
// 0x0019 is the single control-colour message number. Both ON_WM_CTLCOLOR and the reflected colour
// entry are keyed on it.
#define WM_CTLCOLOR 0x0019
#endif
#define WM_KICKIDLE 0x036A

// A thunk returns TRUE when it handled the message and FALSE when the entry declines. When the
// message has a result, the thunk writes it through pResult.
typedef BOOL (*AFX_MSG_THUNK)(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // window message, WM_COMMAND, WM_NOTIFY, or WM_REFLECT_BASE + one of them
    UINT nCode;     // control notification code
    UINT nID;       // first control id
    UINT nLastID;   // last control id of a range
    // A null pfn marks the end of an entry table.
    AFX_MSG_THUNK pfn;
};

// Entries end at the all-zero terminator written by END_MESSAGE_MAP. pfnGetBaseMap returns the
// base class's map, linking each class's table to its base's.
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Reflected WM_CTLCOLOR* carries this record in lParam.
struct AFX_CTLCOLOR {
    HWND hWnd;
    HDC hDC;
    UINT nCtlType;
};

// The macro ends in protected access, so members declared after it stay protected unless another
// access label follows. The override requires a virtual GetMessageMap in a base class.
#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

// ThisClass and TheBaseClass are typedefs local to GetThisMessageMap. AFX_THUNK and
// END_MESSAGE_MAP rely on them, so entry macros work only between BEGIN_MESSAGE_MAP and
// END_MESSAGE_MAP. The table is a function-local static built on first use.
#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() { \
        typedef theClass ThisClass; \
        typedef baseClass TheBaseClass; \
        static_assert(sizeof(ThisClass) > 0, "complete class"); \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// The terminator has every field zero and a null pfn. messageMap stores the address of the base's
// GetThisMessageMap, not its result, so the base table is reached only when that function is
// called.
#define END_MESSAGE_MAP() \
            { 0, 0, 0, 0, nullptr } }; \
        static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap, &_messageEntries[0] }; \
        return &messageMap; }

// The lambda captures nothing, so it converts to an AFX_MSG_THUNK function pointer. The
// static_cast treats the target as ThisClass, the class whose map holds the entry. The void casts
// keep unused parameters from drawing warnings in bodies that ignore them.
#define AFX_THUNK(...) \
    [](CCmdTarget* _t, WPARAM wParam, LPARAM lParam, LRESULT* pResult) -> BOOL { \
        ThisClass* pThis = static_cast<ThisClass*>(_t); \
        (void)pThis; (void)wParam; (void)lParam; (void)pResult; \
        __VA_ARGS__ }

// Entries sharing a number, such as 0xC000 and WM_CTLCOLOR, read the actual message id from here.
UINT AfxCurrentMessageId();  // message being dispatched on this thread

// Commands and control notifications
#define ON_COMMAND(id, fn) { WM_COMMAND, 0, (UINT)(id), (UINT)(id), AFX_THUNK(pThis->fn(); return TRUE;) },
// The thunk returns the handler's BOOL, so a FALSE from the handler means the entry declined.
#define ON_COMMAND_EX(id, fn) { WM_COMMAND, 0, (UINT)(id), (UINT)(id), AFX_THUNK(return pThis->fn(LOWORD(wParam));) },
// The handler receives the actual command id from LOWORD(wParam). For a range of 100 to 110, a
// command from id 105 passes 105.
#define ON_COMMAND_RANGE(id, idLast, fn) { WM_COMMAND, 0, (UINT)(id), (UINT)(idLast), AFX_THUNK(pThis->fn(LOWORD(wParam)); return TRUE;) },
// ON_CONTROL stores the notification code in nCode. Plain command entries keep 0 there, which
// separates them.
#define ON_CONTROL(code, id, fn) { WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id), AFX_THUNK(pThis->fn(); return TRUE;) },
#define ON_CONTROL_RANGE(code, id, idLast, fn) { WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(idLast), AFX_THUNK(pThis->fn(LOWORD(wParam)); return TRUE;) },
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn) ON_CONTROL(STN_DBLCLK, id, fn)

// The handler gets the NMHDR from lParam along with pResult, so it can set the notification's
// return value.
#define ON_NOTIFY(code, id, fn) { WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id), AFX_THUNK(pThis->fn((NMHDR*)lParam, pResult); return TRUE;) },
// The handler also receives idFrom, so one function can tell apart the controls in the range.
#define ON_NOTIFY_RANGE(code, id, idLast, fn) { WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(idLast), AFX_THUNK(pThis->fn(((NMHDR*)lParam)->idFrom, (NMHDR*)lParam, pResult); return TRUE;) },
#define ON_NOTIFY_EX(code, id, fn) { WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id), AFX_THUNK(return pThis->fn((UINT)((NMHDR*)lParam)->idFrom, (NMHDR*)lParam, pResult);) },
#define ON_NOTIFY_EX_RANGE(code, id, idLast, fn) { WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(idLast), AFX_THUNK(return pThis->fn((UINT)((NMHDR*)lParam)->idFrom, (NMHDR*)lParam, pResult);) },

// Reflected notifications, handled by the control itself. The _EX forms return FALSE to let the parent run too.
#define ON_CONTROL_REFLECT(code, fn) { WM_REFLECT_BASE + WM_COMMAND, (UINT)(code), 0, 0, AFX_THUNK(pThis->fn(); return TRUE;) },
#define ON_CONTROL_REFLECT_EX(code, fn) { WM_REFLECT_BASE + WM_COMMAND, (UINT)(code), 0, 0, AFX_THUNK(return pThis->fn();) },
#define ON_NOTIFY_REFLECT(code, fn) { WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code), 0, 0, AFX_THUNK(pThis->fn((NMHDR*)lParam, pResult); return TRUE;) },
#define ON_NOTIFY_REFLECT_EX(code, fn) { WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code), 0, 0, AFX_THUNK(return pThis->fn((NMHDR*)lParam, pResult);) },
// For a reflected colour message, lParam is an AFX_CTLCOLOR record, not the control handle. A
// non-null brush from CtlColor becomes the result and counts as handled. A NULL brush makes the
// thunk return FALSE.
#define ON_WM_CTLCOLOR_REFLECT() { WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, AFX_THUNK( \
    AFX_CTLCOLOR* c = (AFX_CTLCOLOR*)lParam; \
    *pResult = (LRESULT)pThis->CtlColor(CDC::FromHandle(c->hDC), c->nCtlType); return *pResult != 0;) },
// The result is set to TRUE after drawing, as WM_DRAWITEM expects from a handler that drew the
// item.
#define ON_WM_DRAWITEM_REFLECT() { WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0, AFX_THUNK(pThis->DrawItem((LPDRAWITEMSTRUCT)lParam); *pResult = TRUE; return TRUE;) },
#define ON_WM_MEASUREITEM_REFLECT() { WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0, 0, AFX_THUNK(pThis->MeasureItem((LPMEASUREITEMSTRUCT)lParam); *pResult = TRUE; return TRUE;) },
// The scroll position is the high word of wParam, taken as a signed short.
#define ON_WM_HSCROLL_REFLECT() { WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0, AFX_THUNK(pThis->HScroll(LOWORD(wParam), (short)HIWORD(wParam)); return TRUE;) },
#define ON_WM_VSCROLL_REFLECT() { WM_REFLECT_BASE + WM_VSCROLL, 0, 0, 0, AFX_THUNK(pThis->VScroll(LOWORD(wParam), (short)HIWORD(wParam)); return TRUE;) },

// Plain and registered window messages
#define ON_MESSAGE(msg, fn) { (UINT)(msg), 0, 0, 0, AFX_THUNK(*pResult = pThis->fn(wParam, lParam); return TRUE;) },
// Registered messages: every 0xC000 entry is asked, each checks its own message number.
#define ON_REGISTERED_MESSAGE(var, fn) { 0xC000, 0, 0, 0, AFX_THUNK(if (AfxCurrentMessageId() != (UINT)(var)) return FALSE; *pResult = pThis->fn(wParam, lParam); return TRUE;) },
// The handler's return is discarded, and pResult is left untouched.
#define ON_THREAD_MESSAGE(msg, fn) { (UINT)(msg), 0, 0, 0, AFX_THUNK(pThis->fn(wParam, lParam); return TRUE;) },

// Window messages with their usual cracking
#define ON_WM_CREATE() { WM_CREATE, 0, 0, 0, AFX_THUNK(*pResult = pThis->OnCreate((LPCREATESTRUCT)lParam); return TRUE;) },
#define ON_WM_DESTROY() { WM_DESTROY, 0, 0, 0, AFX_THUNK(pThis->OnDestroy(); return TRUE;) },
#define ON_WM_NCDESTROY() { WM_NCDESTROY, 0, 0, 0, AFX_THUNK(pThis->OnNcDestroy(); return TRUE;) },
#define ON_WM_CLOSE() { WM_CLOSE, 0, 0, 0, AFX_THUNK(pThis->OnClose(); return TRUE;) },
#define ON_WM_PAINT() { WM_PAINT, 0, 0, 0, AFX_THUNK(pThis->OnPaint(); return TRUE;) },
#define ON_WM_NCPAINT() { WM_NCPAINT, 0, 0, 0, AFX_THUNK(pThis->OnNcPaint(); return TRUE;) },
// A nonzero result tells Windows the background has been erased.
#define ON_WM_ERASEBKGND() { WM_ERASEBKGND, 0, 0, 0, AFX_THUNK(*pResult = pThis->OnEraseBkgnd(CDC::FromHandle((HDC)wParam)); return TRUE;) },
// nCtlType is the current message minus WM_CTLCOLORMSGBOX. For example, WM_CTLCOLOREDIT (0x0133)
// minus 0x0132 gives 1, which is CTLCOLOR_EDIT.
#define ON_WM_CTLCOLOR() { WM_CTLCOLOR, 0, 0, 0, AFX_THUNK( \
    *pResult = (LRESULT)pThis->OnCtlColor(CDC::FromHandle((HDC)wParam), CWnd::FromHandle((HWND)lParam), AfxCurrentMessageId() - WM_CTLCOLORMSGBOX); return TRUE;) },
// wParam is the sending control's id, or 0 when a menu sent the message.
#define ON_WM_DRAWITEM() { WM_DRAWITEM, 0, 0, 0, AFX_THUNK(pThis->OnDrawItem((int)wParam, (LPDRAWITEMSTRUCT)lParam); *pResult = TRUE; return TRUE;) },
#define ON_WM_MEASUREITEM() { WM_MEASUREITEM, 0, 0, 0, AFX_THUNK(pThis->OnMeasureItem((int)wParam, (LPMEASUREITEMSTRUCT)lParam); *pResult = TRUE; return TRUE;) },
#define ON_WM_TIMER() { WM_TIMER, 0, 0, 0, AFX_THUNK(pThis->OnTimer((UINT_PTR)wParam); return TRUE;) },
// Width and height come from the low and high words of lParam. The flag in wParam (for example,
// SIZE_MINIMIZED) tells why the size changed.
#define ON_WM_SIZE() { WM_SIZE, 0, 0, 0, AFX_THUNK(pThis->OnSize((UINT)wParam, (short)LOWORD(lParam), (short)HIWORD(lParam)); return TRUE;) },
#define ON_WM_SIZING() { WM_SIZING, 0, 0, 0, AFX_THUNK(pThis->OnSizing((UINT)wParam, (LPRECT)lParam); *pResult = TRUE; return TRUE;) },
#define ON_WM_MOVE() { WM_MOVE, 0, 0, 0, AFX_THUNK(pThis->OnMove((short)LOWORD(lParam), (short)HIWORD(lParam)); return TRUE;) },
#define ON_WM_MOVING() { WM_MOVING, 0, 0, 0, AFX_THUNK(pThis->OnMoving((UINT)wParam, (LPRECT)lParam); *pResult = TRUE; return TRUE;) },
// The handler edits the MINMAXINFO in place; there is no result value.
#define ON_WM_GETMINMAXINFO() { WM_GETMINMAXINFO, 0, 0, 0, AFX_THUNK(pThis->OnGetMinMaxInfo((MINMAXINFO*)lParam); return TRUE;) },
#define ON_WM_WINDOWPOSCHANGING() { WM_WINDOWPOSCHANGING, 0, 0, 0, AFX_THUNK(pThis->OnWindowPosChanging((WINDOWPOS*)lParam); return TRUE;) },
#define ON_WM_WINDOWPOSCHANGED() { WM_WINDOWPOSCHANGED, 0, 0, 0, AFX_THUNK(pThis->OnWindowPosChanged((WINDOWPOS*)lParam); return TRUE;) },
#define ON_WM_SHOWWINDOW() { WM_SHOWWINDOW, 0, 0, 0, AFX_THUNK(pThis->OnShowWindow((BOOL)wParam, (UINT)lParam); return TRUE;) },
// The low word holds the WA_ state, and the high word is nonzero when the window is minimized.
#define ON_WM_ACTIVATE() { WM_ACTIVATE, 0, 0, 0, AFX_THUNK(pThis->OnActivate(LOWORD(wParam), CWnd::FromHandle((HWND)lParam), (BOOL)HIWORD(wParam)); return TRUE;) },
#define ON_WM_ENABLE() { WM_ENABLE, 0, 0, 0, AFX_THUNK(pThis->OnEnable((BOOL)wParam); return TRUE;) },
#define ON_WM_SETFOCUS() { WM_SETFOCUS, 0, 0, 0, AFX_THUNK(pThis->OnSetFocus(CWnd::FromHandle((HWND)wParam)); return TRUE;) },
#define ON_WM_KILLFOCUS() { WM_KILLFOCUS, 0, 0, 0, AFX_THUNK(pThis->OnKillFocus(CWnd::FromHandle((HWND)wParam)); return TRUE;) },
// A TRUE result stops Windows from setting the cursor itself.
#define ON_WM_SETCURSOR() { WM_SETCURSOR, 0, 0, 0, AFX_THUNK(*pResult = pThis->OnSetCursor(CWnd::FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;) },
// lParam holds screen coordinates. Sign extension matters on monitors left of or above the primary
// one.
#define ON_WM_NCHITTEST() { WM_NCHITTEST, 0, 0, 0, AFX_THUNK(*pResult = pThis->OnNcHitTest(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam))); return TRUE;) },
// Client coordinates are sign-extended, so a captured mouse outside the window reports, for
// example, 0xFFF6 as -10.
#define ON_WM_MOUSEMOVE() { WM_MOUSEMOVE, 0, 0, 0, AFX_THUNK(pThis->OnMouseMove((UINT)wParam, CPoint((short)LOWORD(lParam), (short)HIWORD(lParam))); return TRUE;) },
#define ON_WM_LBUTTONDOWN() { WM_LBUTTONDOWN, 0, 0, 0, AFX_THUNK(pThis->OnLButtonDown((UINT)wParam, CPoint((short)LOWORD(lParam), (short)HIWORD(lParam))); return TRUE;) },
#define ON_WM_LBUTTONUP() { WM_LBUTTONUP, 0, 0, 0, AFX_THUNK(pThis->OnLButtonUp((UINT)wParam, CPoint((short)LOWORD(lParam), (short)HIWORD(lParam))); return TRUE;) },
#define ON_WM_LBUTTONDBLCLK() { WM_LBUTTONDBLCLK, 0, 0, 0, AFX_THUNK(pThis->OnLButtonDblClk((UINT)wParam, CPoint((short)LOWORD(lParam), (short)HIWORD(lParam))); return TRUE;) },
#define ON_WM_RBUTTONDOWN() { WM_RBUTTONDOWN, 0, 0, 0, AFX_THUNK(pThis->OnRButtonDown((UINT)wParam, CPoint((short)LOWORD(lParam), (short)HIWORD(lParam))); return TRUE;) },
#define ON_WM_RBUTTONUP() { WM_RBUTTONUP, 0, 0, 0, AFX_THUNK(pThis->OnRButtonUp((UINT)wParam, CPoint((short)LOWORD(lParam), (short)HIWORD(lParam))); return TRUE;) },
#define ON_WM_MBUTTONDOWN() { WM_MBUTTONDOWN, 0, 0, 0, AFX_THUNK(pThis->OnMButtonDown((UINT)wParam, CPoint((short)LOWORD(lParam), (short)HIWORD(lParam))); return TRUE;) },
// The delta is signed: a high word of 0xFF88 gives -120, one notch toward the user.
#define ON_WM_MOUSEWHEEL() { WM_MOUSEWHEEL, 0, 0, 0, AFX_THUNK(*pResult = pThis->OnMouseWheel(LOWORD(wParam), (short)HIWORD(wParam), CPoint((short)LOWORD(lParam), (short)HIWORD(lParam))); return TRUE;) },
#define ON_WM_MOUSELEAVE() { WM_MOUSELEAVE, 0, 0, 0, AFX_THUNK(pThis->OnMouseLeave(); return TRUE;) },
#define ON_WM_MOUSEHOVER() { WM_MOUSEHOVER, 0, 0, 0, AFX_THUNK(pThis->OnMouseHover((UINT)wParam, CPoint((short)LOWORD(lParam), (short)HIWORD(lParam))); return TRUE;) },
#define ON_WM_CAPTURECHANGED() { WM_CAPTURECHANGED, 0, 0, 0, AFX_THUNK(pThis->OnCaptureChanged(CWnd::FromHandle((HWND)lParam)); return TRUE;) },
// A context menu opened from the keyboard sends an lParam of 0xFFFFFFFF, which arrives here as the
// point (-1,-1).
#define ON_WM_CONTEXTMENU() { WM_CONTEXTMENU, 0, 0, 0, AFX_THUNK(pThis->OnContextMenu(CWnd::FromHandle((HWND)wParam), CPoint((short)LOWORD(lParam), (short)HIWORD(lParam))); return TRUE;) },
// The low word of lParam is the repeat count, and the high word holds the scan code and key flags.
#define ON_WM_KEYDOWN() { WM_KEYDOWN, 0, 0, 0, AFX_THUNK(pThis->OnKeyDown((UINT)wParam, LOWORD(lParam), HIWORD(lParam)); return TRUE;) },
#define ON_WM_KEYUP() { WM_KEYUP, 0, 0, 0, AFX_THUNK(pThis->OnKeyUp((UINT)wParam, LOWORD(lParam), HIWORD(lParam)); return TRUE;) },
#define ON_WM_CHAR() { WM_CHAR, 0, 0, 0, AFX_THUNK(pThis->OnChar((UINT)wParam, LOWORD(lParam), HIWORD(lParam)); return TRUE;) },
#define ON_WM_SYSKEYDOWN() { WM_SYSKEYDOWN, 0, 0, 0, AFX_THUNK(pThis->OnSysKeyDown((UINT)wParam, LOWORD(lParam), HIWORD(lParam)); return TRUE;) },
// The handler's DLGC_ bits become the result.
#define ON_WM_GETDLGCODE() { WM_GETDLGCODE, 0, 0, 0, AFX_THUNK(*pResult = pThis->OnGetDlgCode(); return TRUE;) },
// lParam is the scroll-bar control's handle, or NULL when the scroll bar belongs to the window
// itself.
#define ON_WM_HSCROLL() { WM_HSCROLL, 0, 0, 0, AFX_THUNK(pThis->OnHScroll(LOWORD(wParam), (short)HIWORD(wParam), (CScrollBar*)CWnd::FromHandle((HWND)lParam)); return TRUE;) },
#define ON_WM_VSCROLL() { WM_VSCROLL, 0, 0, 0, AFX_THUNK(pThis->OnVScroll(LOWORD(wParam), (short)HIWORD(wParam), (CScrollBar*)CWnd::FromHandle((HWND)lParam)); return TRUE;) },
// Windows uses the low four bits of wParam internally, so handlers compare wParam masked with
// 0xFFF0 against SC_ values.
#define ON_WM_SYSCOMMAND() { WM_SYSCOMMAND, 0, 0, 0, AFX_THUNK(pThis->OnSysCommand((UINT)wParam, lParam); return TRUE;) },
#define ON_WM_QUERYDRAGICON() { WM_QUERYDRAGICON, 0, 0, 0, AFX_THUNK(*pResult = (LRESULT)pThis->OnQueryDragIcon(); return TRUE;) },
#define ON_WM_DROPFILES() { WM_DROPFILES, 0, 0, 0, AFX_THUNK(pThis->OnDropFiles((HDROP)wParam); return TRUE;) },
#define ON_WM_NCLBUTTONDOWN() { WM_NCLBUTTONDOWN, 0, 0, 0, AFX_THUNK(pThis->OnNcLButtonDown((UINT)wParam, CPoint((short)LOWORD(lParam), (short)HIWORD(lParam))); return TRUE;) },
// The BOOL says whether lParam points to NCCALCSIZE_PARAMS rather than a single RECT.
#define ON_WM_NCCALCSIZE() { WM_NCCALCSIZE, 0, 0, 0, AFX_THUNK(pThis->OnNcCalcSize((BOOL)wParam, (NCCALCSIZE_PARAMS*)lParam); return TRUE;) },
#define ON_WM_CANCELMODE() { WM_CANCELMODE, 0, 0, 0, AFX_THUNK(pThis->OnCancelMode(); return TRUE;) },
#define ON_WM_SYSCOLORCHANGE() { WM_SYSCOLORCHANGE, 0, 0, 0, AFX_THUNK(pThis->OnSysColorChange(); return TRUE;) },
#define ON_WM_ACTIVATEAPP() { WM_ACTIVATEAPP, 0, 0, 0, AFX_THUNK(pThis->OnActivateApp((BOOL)wParam, (DWORD)lParam); return TRUE;) },
// The handler's MA_ code decides whether the click activates the window and whether the click is
// kept.
#define ON_WM_MOUSEACTIVATE() { WM_MOUSEACTIVATE, 0, 0, 0, AFX_THUNK(*pResult = pThis->OnMouseActivate(CWnd::FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;) },
#define ON_WM_SETTINGCHANGE() { WM_SETTINGCHANGE, 0, 0, 0, AFX_THUNK(pThis->OnSettingChange((UINT)wParam, (LPCWSTR)lParam); return TRUE;) },
