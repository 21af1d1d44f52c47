// Automation for hosted controls: parameter type strings for InvokeHelper and event sink maps.
#pragma once
#include <ole2.h>
#include <oleauto.h>
#include <utility>

class CCmdTarget;

// Parameter types of CWnd::InvokeHelper, one byte each, concatenated into one string:
// (const BYTE*)(VTS_BSTR VTS_PVARIANT). VTS_BSTR takes an LPCWSTR, VTS_P* take pointers.
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PBSTR "\x48"
#define VTS_PBOOL "\x4B"
#define VTS_PVARIANT "\x4C"
#define VTS_PDISPATCH "\x49"
// The by-reference bit of the bytes above.
#define VT_MFCBYREF 0x40

// Registered window messages between a container and a control window of ours:
// AFX_CONTROL_UNKNOWN_MSG asks the control for its IUnknown (returned without AddRef, valid
// while the window lives); AFX_CONTROL_EVENT_MSG is sent by the control to its parent with an
// AFX_CONTROL_EVENT in lParam when it fires an event.
#define AFX_CONTROL_UNKNOWN_MSG L"AfxControlUnknown"
#define AFX_CONTROL_EVENT_MSG L"AfxControlEvent"
struct AFX_CONTROL_EVENT {
    HWND hWndCtl;
    DISPID dispid;
    DISPPARAMS* pParams;  // arguments last to first, as IDispatch::Invoke gets them
};
UINT AfxControlUnknownMessage();
UINT AfxControlEventMessage();

// Event sink maps: ON_EVENT(theClass, id, dispid, handler, VTS_...) binds an event of the
// control with the given id to a member function; its parameter types come from the handler
// (short, long, float, double, BOOL, LPCWSTR/BSTR, LPDISPATCH, LPUNKNOWN, VARIANT*, BOOL*).
// A handler returning BOOL may return FALSE to let the base map's entry run too.
typedef BOOL (*AFX_EVENT_THUNK)(CCmdTarget* pTarget, DISPPARAMS* pParams);

struct AFX_EVENTSINKMAP_ENTRY {
    UINT nCtlID;
    DISPID dispid;
    AFX_EVENT_THUNK pfn;
};

struct AFX_EVENTSINKMAP {
    const AFX_EVENTSINKMAP* (*pfnGetBaseMap)();
    const AFX_EVENTSINKMAP_ENTRY* lpEntries;
};

#define DECLARE_EVENTSINK_MAP() \
protected: \
    static const AFX_EVENTSINKMAP* GetThisEventSinkMap(); \
    const AFX_EVENTSINKMAP* GetEventSinkMap() const override;

#define BEGIN_EVENTSINK_MAP(theClass, baseClass) \
    const AFX_EVENTSINKMAP* theClass::GetEventSinkMap() const { return GetThisEventSinkMap(); } \
    const AFX_EVENTSINKMAP* theClass::GetThisEventSinkMap() { \
        typedef theClass ThisClass; \
        typedef baseClass TheBaseClass; \
        static_assert(sizeof(ThisClass) > 0, "complete class"); \
        static const AFX_EVENTSINKMAP_ENTRY _eventEntries[] = {

#define END_EVENTSINK_MAP() \
            { 0, 0, nullptr } }; \
        static const AFX_EVENTSINKMAP eventMap = { &TheBaseClass::GetThisEventSinkMap, &_eventEntries[0] }; \
        return &eventMap; }

#define ON_EVENT(theClass, id, dispid, pfnHandler, vtsParams) \
    { (UINT)(id), (DISPID)(dispid), [](CCmdTarget* _t, DISPPARAMS* _p) -> BOOL { \
        return AfxCallEventHandler(static_cast<theClass*>(_t), &theClass::pfnHandler, _p); } },

// Argument i (first is 0) of an event, converted to the handler's parameter type.
namespace AfxEventArg {
const VARIANT* Arg(DISPPARAMS* p, UINT i);
template <class T> struct Get;
template <> struct Get<short> { static short Of(const VARIANT* v); };
template <> struct Get<long> { static long Of(const VARIANT* v); };
template <> struct Get<int> { static int Of(const VARIANT* v); };
template <> struct Get<float> { static float Of(const VARIANT* v); };
template <> struct Get<double> { static double Of(const VARIANT* v); };
template <> struct Get<LPCWSTR> { static LPCWSTR Of(const VARIANT* v); };
template <> struct Get<BSTR> { static BSTR Of(const VARIANT* v); };
template <> struct Get<LPDISPATCH> { static LPDISPATCH Of(const VARIANT* v); };
template <> struct Get<LPUNKNOWN> { static LPUNKNOWN Of(const VARIANT* v); };
template <> struct Get<VARIANT*> { static VARIANT* Of(const VARIANT* v); };
template <> struct Get<BOOL*> { static BOOL* Of(const VARIANT* v); };
template <> struct Get<VARIANT_BOOL*> { static VARIANT_BOOL* Of(const VARIANT* v); };
template <> struct Get<bool> { static bool Of(const VARIANT* v); };
}

template <class T, class R, class... A, size_t... I>
R AfxCallEventHandlerAt(T* p, R (T::*fn)(A...), DISPPARAMS* dp, std::index_sequence<I...>)
{
    return (p->*fn)(AfxEventArg::Get<A>::Of(AfxEventArg::Arg(dp, (UINT)I))...);
}

template <class T, class... A>
BOOL AfxCallEventHandler(T* p, void (T::*fn)(A...), DISPPARAMS* dp)
{
    AfxCallEventHandlerAt(p, fn, dp, std::index_sequence_for<A...>());
    return TRUE;
}

template <class T, class... A>
BOOL AfxCallEventHandler(T* p, BOOL (T::*fn)(A...), DISPPARAMS* dp)
{
    return AfxCallEventHandlerAt(p, fn, dp, std::index_sequence_for<A...>());
}

// Runs the entry of pTarget's event sink map (or its bases') for the control nCtlID and the
// event dispid; FALSE when there is none or every handler passed it on.
BOOL AfxDispatchControlEvent(CCmdTarget* pTarget, UINT nCtlID, DISPID dispid, DISPPARAMS* pParams);
