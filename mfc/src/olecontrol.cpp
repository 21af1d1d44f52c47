// Hosted controls: creation by CLSID, calls through their IDispatch, and event sink maps.
#include "afximpl.h"
#include <stdarg.h>
#include <vector>

UINT AfxControlUnknownMessage()
{
    // The message ID is registered once, on first use, and reused afterwards.
    static const UINT msg = ::RegisterWindowMessageW(AFX_CONTROL_UNKNOWN_MSG);
    return msg;
}

UINT AfxControlEventMessage()
{
    static const UINT msg = ::RegisterWindowMessageW(AFX_CONTROL_EVENT_MSG);
    return msg;
}

const AFX_EVENTSINKMAP* CCmdTarget::GetThisEventSinkMap()
{
    // A single terminating entry and no base map, so this map ends every chain.
    static const AFX_EVENTSINKMAP_ENTRY entries[] = {{0, 0, nullptr}};
    static const AFX_EVENTSINKMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_EVENTSINKMAP* CCmdTarget::GetEventSinkMap() const { return GetThisEventSinkMap(); }

// Walks the target's event sink maps from the most derived one up to its bases. The first entry
// matching both control ID and DISPID whose handler returns TRUE ends the search. A handler that
// returns FALSE lets the search go on, into base maps as well.
BOOL AfxDispatchControlEvent(CCmdTarget* pTarget, UINT nCtlID, DISPID dispid, DISPPARAMS* pParams)
{
    if (!pTarget) return FALSE;
    DISPPARAMS none = {NULL, NULL, 0, 0};
    // Handlers always get a DISPPARAMS, empty when the caller passed none.
    if (!pParams) pParams = &none;
    for (const AFX_EVENTSINKMAP* map = pTarget->GetEventSinkMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : NULL) {
        for (const AFX_EVENTSINKMAP_ENTRY* e = map->lpEntries; e && e->pfn; e++) {
            if (e->nCtlID == nCtlID && e->dispid == dispid && e->pfn(pTarget, pParams)) return TRUE;
        }
    }
    return FALSE;
}

namespace AfxEventArg {

const VARIANT* Arg(DISPPARAMS* p, UINT i)
{
    static VARIANT missing;  // VT_EMPTY: an argument the control did not pass
    if (!p || i >= p->cArgs || !p->rgvarg) return &missing;
    // i counts from the first argument, but IDispatch stores arguments last to first. With cArgs
    // 3, i=0 reads rgvarg[2].
    return &p->rgvarg[p->cArgs - 1 - i];
}

// The value behind a by-reference variant of a plain type, else the variant itself.
static const VARIANT* Deref(const VARIANT* v)
{
    // Only one level of VT_VARIANT indirection is followed.
    if (V_VT(v) == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(v)) return V_VARIANTREF(v);
    return v;
}

static bool Coerce(const VARIANT* v, VARTYPE vt, VARIANT& out)
{
    VariantInit(&out);
    // Conversion failure leaves the caller with its default, and each numeric Get below then
    // returns zero.
    return SUCCEEDED(VariantChangeType(&out, const_cast<VARIANT*>(Deref(v)), 0, vt));
}

short Get<short>::Of(const VARIANT* v) { VARIANT o; return Coerce(v, VT_I2, o) ? V_I2(&o) : 0; }
long Get<long>::Of(const VARIANT* v) { VARIANT o; return Coerce(v, VT_I4, o) ? V_I4(&o) : 0; }
int Get<int>::Of(const VARIANT* v) { VARIANT o; return Coerce(v, VT_I4, o) ? V_I4(&o) : 0; }
float Get<float>::Of(const VARIANT* v) { VARIANT o; return Coerce(v, VT_R4, o) ? V_R4(&o) : 0.0f; }
double Get<double>::Of(const VARIANT* v) { VARIANT o; return Coerce(v, VT_R8, o) ? V_R8(&o) : 0.0; }
bool Get<bool>::Of(const VARIANT* v) { VARIANT o; return Coerce(v, VT_BOOL, o) && V_BOOL(&o) != VARIANT_FALSE; }

BSTR Get<BSTR>::Of(const VARIANT* v)
{
    v = Deref(v);
    // The BSTR is returned without copying, so it stays owned by the variant and is valid only
    // while the event is dispatched.
    if (V_VT(v) == VT_BSTR) return V_BSTR(v);
    if (V_VT(v) == (VT_BSTR | VT_BYREF) && V_BSTRREF(v)) return *V_BSTRREF(v);
    return NULL;
}

LPCWSTR Get<LPCWSTR>::Of(const VARIANT* v)
{
    BSTR b = Get<BSTR>::Of(v);
    // Never NULL: a missing or non-string argument gives an empty string.
    return b ? b : L"";
}

LPDISPATCH Get<LPDISPATCH>::Of(const VARIANT* v)
{
    v = Deref(v);
    if (V_VT(v) == VT_DISPATCH) return V_DISPATCH(v);
    if (V_VT(v) == (VT_DISPATCH | VT_BYREF) && V_DISPATCHREF(v)) return *V_DISPATCHREF(v);
    return NULL;
}

LPUNKNOWN Get<LPUNKNOWN>::Of(const VARIANT* v)
{
    v = Deref(v);
    // VT_DISPATCH is accepted because an IDispatch pointer is also an IUnknown. No reference is
    // added.
    if (V_VT(v) == VT_UNKNOWN || V_VT(v) == VT_DISPATCH) return V_UNKNOWN(v);
    return NULL;
}

VARIANT* Get<VARIANT*>::Of(const VARIANT* v)
{
    // A by-reference variant yields its referent, so a handler can write results back to the
    // control.
    if (V_VT(v) == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(v)) return V_VARIANTREF(v);
    return const_cast<VARIANT*>(v);
}

VARIANT_BOOL* Get<VARIANT_BOOL*>::Of(const VARIANT* v)
{
    v = Deref(v);
    // A writable flag exists only for VT_BOOL passed by reference. Any other type gives NULL.
    return V_VT(v) == (VT_BOOL | VT_BYREF) ? V_BOOLREF(v) : NULL;
}

BOOL* Get<BOOL*>::Of(const VARIANT* v)
{
    // Controls pass flags as VARIANT_BOOL; a BOOL handler parameter is only safe for VT_I4.
    v = Deref(v);
    return V_VT(v) == (VT_I4 | VT_BYREF) ? (BOOL*)V_I4REF(v) : NULL;
}

}  // namespace AfxEventArg

LPUNKNOWN CWnd::GetControlUnknown()
{
    if (!this || !m_hWnd) return NULL;
    // The control's window answers this registered message with its IUnknown. A window that does
    // not answer gives 0.
    return (LPUNKNOWN)::SendMessageW(m_hWnd, AfxControlUnknownMessage(), 0, 0);
}

BOOL CWnd::CreateControl(REFCLSID clsid, LPCWSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey)
{
    // Persistence, storage and license keys are not supported, and neither is a CWnd that already
    // has a window.
    if (pPersist || bStorage || bstrLicKey || m_hWnd) return FALSE;
    WCHAR cls[40];
    // The braced CLSID string (38 characters plus NUL) serves as the window class name.
    if (!::StringFromGUID2(clsid, cls, ARRAYSIZE(cls))) return FALSE;
    if (!CreateEx(0, cls, pszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID)) return FALSE;
    if (!GetControlUnknown()) {
        // a window of that name that is no control of ours
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

namespace {

// One argument of InvokeHelper turned into a variant; BSTRs made here are freed with it.
struct Args {
    // The destructor clears every variant, which frees BSTRs made by TakeArg and releases the
    // interface references it added.
    std::vector<VARIANT> v;
    ~Args()
    {
        for (VARIANT& x : v) VariantClear(&x);
    }
};

// Reads exactly one variadic argument for each type byte and returns false for a type it cannot
// read.
bool TakeArg(BYTE type, va_list& ap, VARIANT& x)
{
    VariantInit(&x);
    // VT_MFCBYREF marks a pointer argument, which is passed as a by-reference variant of the base
    // type.
    if (type & VT_MFCBYREF) {
        void* p = va_arg(ap, void*);
        BYTE base = type & ~VT_MFCBYREF;
        if (base == VT_VARIANT) {
            // A NULL variant pointer becomes DISP_E_PARAMNOTFOUND, the usual way to mark an
            // optional argument as left out.
            if (!p) {
                // a missing optional argument
                V_VT(&x) = VT_ERROR;
                V_ERROR(&x) = DISP_E_PARAMNOTFOUND;
                return true;
            }
            V_VT(&x) = VT_VARIANT | VT_BYREF;
            V_VARIANTREF(&x) = (VARIANT*)p;
            return true;
        }
        V_VT(&x) = (VARTYPE)(base | VT_BYREF);
        V_BYREF(&x) = p;
        return true;
    }
    switch (type) {
    // Variadic calls promote short to int and float to double, so those are the types read.
    case VT_I2: V_VT(&x) = VT_I2; V_I2(&x) = (short)va_arg(ap, int); return true;
    case VT_I4: V_VT(&x) = VT_I4; V_I4(&x) = va_arg(ap, LONG); return true;
    case VT_R4: V_VT(&x) = VT_R4; V_R4(&x) = (float)va_arg(ap, double); return true;
    case VT_R8: V_VT(&x) = VT_R8; V_R8(&x) = va_arg(ap, double); return true;
    // A C BOOL becomes the VARIANT_BOOL values -1 or 0.
    case VT_BOOL: V_VT(&x) = VT_BOOL; V_BOOL(&x) = va_arg(ap, BOOL) ? VARIANT_TRUE : VARIANT_FALSE; return true;
    case VT_BSTR: {
        LPCWSTR s = va_arg(ap, LPCWSTR);
        V_VT(&x) = VT_BSTR;
        // A NULL string becomes an empty BSTR.
        V_BSTR(&x) = ::SysAllocString(s ? s : L"");
        return true;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
        IUnknown* p = va_arg(ap, IUnknown*);
        V_VT(&x) = type;
        V_UNKNOWN(&x) = p;
        // The AddRef balances the VariantClear in Args, so the caller's reference is left
        // untouched.
        if (p) p->AddRef();
        return true;
    }
    case VT_VARIANT: {
        const VARIANT* p = va_arg(ap, const VARIANT*);
        // A NULL pointer leaves the argument VT_EMPTY.
        return !p || SUCCEEDED(VariantCopy(&x, const_cast<VARIANT*>(p)));
    }
    default: return false;
    }
}

// Resets the output before any failure path, so a failed call leaves a defined value.
void ClearResult(VARTYPE vtRet, void* pvRet)
{
    if (!pvRet) return;
    switch (vtRet) {
    case VT_I2: *(short*)pvRet = 0; break;
    case VT_I4: *(LONG*)pvRet = 0; break;
    case VT_R4: *(float*)pvRet = 0; break;
    case VT_R8: *(double*)pvRet = 0; break;
    // A VT_BOOL result is written to a BOOL and a VT_BSTR result to a CString, not to VARIANT_BOOL
    // or BSTR.
    case VT_BOOL: *(BOOL*)pvRet = FALSE; break;
    case VT_BSTR: ((CString*)pvRet)->Empty(); break;
    case VT_DISPATCH:
    case VT_UNKNOWN: *(IUnknown**)pvRet = NULL; break;
    // The caller's variant must already be initialized, since VariantClear reads it.
    case VT_VARIANT: VariantClear((VARIANT*)pvRet); break;
    default: break;
    }
}

HRESULT StoreResult(VARIANT& r, VARTYPE vtRet, void* pvRet)
{
    if (!pvRet || vtRet == VT_EMPTY) return S_OK;
    if (vtRet == VT_VARIANT) {
        VariantClear((VARIANT*)pvRet);
        *(VARIANT*)pvRet = r;  // ownership moves
        VariantInit(&r);
        return S_OK;
    }
    // Converts in place. For example, a VT_I4 result of 5 requested as VT_BSTR is stored as "5".
    HRESULT hr = VariantChangeType(&r, &r, 0, vtRet);
    if (FAILED(hr)) return hr;
    switch (vtRet) {
    case VT_I2: *(short*)pvRet = V_I2(&r); break;
    case VT_I4: *(LONG*)pvRet = V_I4(&r); break;
    case VT_R4: *(float*)pvRet = V_R4(&r); break;
    case VT_R8: *(double*)pvRet = V_R8(&r); break;
    case VT_BOOL: *(BOOL*)pvRet = V_BOOL(&r) != VARIANT_FALSE; break;
    case VT_BSTR: *(CString*)pvRet = V_BSTR(&r) ? V_BSTR(&r) : L""; break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        *(IUnknown**)pvRet = V_UNKNOWN(&r);
        VariantInit(&r);  // the caller owns the reference now
        break;
    default: return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

}  // namespace

HRESULT CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...)
{
    ClearResult(vtRet, pvRet);
    IUnknown* unk = GetControlUnknown();
    if (!unk) return E_NOINTERFACE;
    IDispatch* disp = NULL;
    HRESULT hr = unk->QueryInterface(IID_IDispatch, (void**)&disp);
    // A success code with no interface is still reported as E_NOINTERFACE.
    if (FAILED(hr) || !disp) return FAILED(hr) ? hr : E_NOINTERFACE;

    Args args;
    va_list ap;
    va_start(ap, pbParamInfo);
    // pbParamInfo is a zero-terminated list of type bytes, one per variadic argument, and NULL
    // means no arguments.
    for (const BYTE* t = pbParamInfo; t && *t; t++) {
        args.v.emplace_back();
        // On failure, the Args destructor clears the arguments already converted.
        if (!TakeArg(*t, ap, args.v.back())) {
            va_end(ap);
            disp->Release();
            return DISP_E_BADVARTYPE;
        }
    }
    va_end(ap);

    // IDispatch takes the arguments last to first.
    std::vector<VARIANT> rev(args.v.rbegin(), args.v.rend());
    DISPPARAMS dp = {rev.empty() ? NULL : rev.data(), NULL, (UINT)rev.size(), 0};
    DISPID put = DISPID_PROPERTYPUT;
    // A property put must name its value argument DISPID_PROPERTYPUT. After the reversal, that
    // value (the last argument) sits at rgvarg[0].
    if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        dp.rgdispidNamedArgs = &put;
        dp.cNamedArgs = 1;
    }
    VARIANT result;
    VariantInit(&result);
    hr = disp->Invoke(dwDispID, IID_NULL, LOCALE_USER_DEFAULT, wFlags, &dp,
                      vtRet == VT_EMPTY ? NULL : &result, NULL, NULL);
    disp->Release();
    if (SUCCEEDED(hr)) hr = StoreResult(result, vtRet, pvRet);
    // Clears whatever StoreResult did not take over.
    VariantClear(&result);
    return hr;
}
