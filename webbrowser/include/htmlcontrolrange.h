// IHTMLControlRange, the control selection of an HTML document (missing from Wine's
// headers): its method order is the interface's documented one.
#pragma once
#include <mshtml.h>

#ifndef __IHTMLControlRange_INTERFACE_DEFINED__
#define __IHTMLControlRange_INTERFACE_DEFINED__

// Declared only, so any use needs a definition in a linked unit; the guard above skips every
// declaration here when another header already defines the interface.
EXTERN_C const IID IID_IHTMLControlRange;

#if defined(__cplusplus) && !defined(CINTERFACE)
// The slots after IDispatch's seven follow this declaration order, and an implementing object is
// called by slot position. Adding, removing or reordering a method here makes calls land on the
// wrong method.
struct IHTMLControlRange : public IDispatch {
    // The first slot after Invoke.
    virtual HRESULT STDMETHODCALLTYPE select() = 0;
    virtual HRESULT STDMETHODCALLTYPE add(IHTMLControlElement* item) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove(LONG index) = 0;
    // pdisp is an out pointer that receives the element for index.
    virtual HRESULT STDMETHODCALLTYPE item(LONG index, IHTMLElement** pdisp) = 0;
    virtual HRESULT STDMETHODCALLTYPE scrollIntoView(VARIANT varargStart) = 0;
    virtual HRESULT STDMETHODCALLTYPE queryCommandSupported(BSTR cmdID, VARIANT_BOOL* pfRet) = 0;
    virtual HRESULT STDMETHODCALLTYPE queryCommandEnabled(BSTR cmdID, VARIANT_BOOL* pfRet) = 0;
    virtual HRESULT STDMETHODCALLTYPE queryCommandState(BSTR cmdID, VARIANT_BOOL* pfRet) = 0;
    virtual HRESULT STDMETHODCALLTYPE queryCommandIndeterm(BSTR cmdID, VARIANT_BOOL* pfRet) = 0;
    virtual HRESULT STDMETHODCALLTYPE queryCommandText(BSTR cmdID, BSTR* pcmdText) = 0;
    virtual HRESULT STDMETHODCALLTYPE queryCommandValue(BSTR cmdID, VARIANT* pcmdValue) = 0;
    // value is passed as a whole VARIANT, not by pointer, which fixes this slot's argument layout.
    virtual HRESULT STDMETHODCALLTYPE execCommand(BSTR cmdID, VARIANT_BOOL showUI, VARIANT value, VARIANT_BOOL* pfRet) = 0;
    virtual HRESULT STDMETHODCALLTYPE execCommandShowHelp(BSTR cmdID, VARIANT_BOOL* pfRet) = 0;
    virtual HRESULT STDMETHODCALLTYPE commonParentElement(IHTMLElement** parent) = 0;
    // The last slot, a property read in the get_ naming of automation properties.
    virtual HRESULT STDMETHODCALLTYPE get_length(LONG* p) = 0;
};
#else
// In the C form the object is a struct holding only its table pointer, and a call goes through
// This->lpVtbl->method(This, ...).
typedef struct IHTMLControlRange IHTMLControlRange;
// The table lists IUnknown's three entries and IDispatch's four first, then the same methods in
// the same order as the C++ form. The two lists must change together.
typedef struct IHTMLControlRangeVtbl {
    HRESULT(STDMETHODCALLTYPE* QueryInterface)(IHTMLControlRange* This, REFIID riid, void** ppvObject);
    ULONG(STDMETHODCALLTYPE* AddRef)(IHTMLControlRange* This);
    ULONG(STDMETHODCALLTYPE* Release)(IHTMLControlRange* This);
    HRESULT(STDMETHODCALLTYPE* GetTypeInfoCount)(IHTMLControlRange* This, UINT* pctinfo);
    HRESULT(STDMETHODCALLTYPE* GetTypeInfo)(IHTMLControlRange* This, UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo);
    HRESULT(STDMETHODCALLTYPE* GetIDsOfNames)(IHTMLControlRange* This, REFIID riid, LPOLESTR* rgszNames, UINT cNames,
                                              LCID lcid, DISPID* rgDispId);
    HRESULT(STDMETHODCALLTYPE* Invoke)(IHTMLControlRange* This, DISPID dispIdMember, REFIID riid, LCID lcid,
                                       WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                       EXCEPINFO* pExcepInfo, UINT* puArgErr);
    // Matches select in the C++ form; every entry takes the object as its first argument.
    HRESULT(STDMETHODCALLTYPE* select)(IHTMLControlRange* This);
    HRESULT(STDMETHODCALLTYPE* add)(IHTMLControlRange* This, IHTMLControlElement* item);
    HRESULT(STDMETHODCALLTYPE* remove)(IHTMLControlRange* This, LONG index);
    HRESULT(STDMETHODCALLTYPE* item)(IHTMLControlRange* This, LONG index, IHTMLElement** pdisp);
    HRESULT(STDMETHODCALLTYPE* scrollIntoView)(IHTMLControlRange* This, VARIANT varargStart);
    HRESULT(STDMETHODCALLTYPE* queryCommandSupported)(IHTMLControlRange* This, BSTR cmdID, VARIANT_BOOL* pfRet);
    HRESULT(STDMETHODCALLTYPE* queryCommandEnabled)(IHTMLControlRange* This, BSTR cmdID, VARIANT_BOOL* pfRet);
    HRESULT(STDMETHODCALLTYPE* queryCommandState)(IHTMLControlRange* This, BSTR cmdID, VARIANT_BOOL* pfRet);
    HRESULT(STDMETHODCALLTYPE* queryCommandIndeterm)(IHTMLControlRange* This, BSTR cmdID, VARIANT_BOOL* pfRet);
    HRESULT(STDMETHODCALLTYPE* queryCommandText)(IHTMLControlRange* This, BSTR cmdID, BSTR* pcmdText);
    HRESULT(STDMETHODCALLTYPE* queryCommandValue)(IHTMLControlRange* This, BSTR cmdID, VARIANT* pcmdValue);
    HRESULT(STDMETHODCALLTYPE* execCommand)(IHTMLControlRange* This, BSTR cmdID, VARIANT_BOOL showUI, VARIANT value,
                                            VARIANT_BOOL* pfRet);
    HRESULT(STDMETHODCALLTYPE* execCommandShowHelp)(IHTMLControlRange* This, BSTR cmdID, VARIANT_BOOL* pfRet);
    HRESULT(STDMETHODCALLTYPE* commonParentElement)(IHTMLControlRange* This, IHTMLElement** parent);
    HRESULT(STDMETHODCALLTYPE* get_length)(IHTMLControlRange* This, LONG* p);
} IHTMLControlRangeVtbl;
// lpVtbl is the only member, so the object's address is the address of its table pointer.
struct IHTMLControlRange {
    const IHTMLControlRangeVtbl* lpVtbl;
};
#endif

#endif
