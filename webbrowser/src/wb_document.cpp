// The document behind the browser's Document property: just the objects that copying the
// shown picture goes through. Written against the interfaces' C layout (CINTERFACE) so that
// every slot of a vtable can be named; the slots we do not serve share one stub answering
// E_NOTIMPL, which is sound under the x64 calling convention, where the caller pops the
// arguments.
#define CINTERFACE
#define COBJMACROS
#include "wb_document.h"
#include "wb_clipboard.h"
#include <mshtml.h>
#include "htmlcontrolrange.h"
#include <stddef.h>
#include <initializer_list>
// Defines the one identifier Wine's uuid library lacks.
#include <initguid.h>

DEFINE_GUID(IID_IHTMLControlRange, 0x3050f29c, 0x98b5, 0x11cf, 0xbb, 0x82, 0x00, 0xaa, 0x00, 0xbd, 0xce, 0x0b);

namespace {

// The background handed to WbCopyPicture for the copied picture: white, like a page behind it.
const COLORREF kPageColor = RGB(255, 255, 255);

// It takes only This. Every slot that FillWithStubs fills points here, whatever that slot's own
// parameters are.
HRESULT STDMETHODCALLTYPE NotImplemented(void*) { return E_NOTIMPL; }

template <class Vtbl> void FillWithStubs(Vtbl& vt)
{
    // This treats the vtable struct as an array of function pointers. A Vtbl of N pointers gives N
    // slots, and each is set to NotImplemented before the served slots are overwritten by the
    // caller. It relies on Vtbl holding nothing but pointers.
    void** slot = (void**)&vt;
    for (size_t i = 0; i < sizeof(Vtbl) / sizeof(void*); i++) slot[i] = (void*)&NotImplemented;
}

// Reference counting shared by the objects below.
struct RefCounted {
    // Each object starts with one reference, the one its creator hands out. The factories below
    // therefore return new objects without calling Add.
    LONG ref = 1;
    virtual ~RefCounted() {}
    ULONG Add() { return (ULONG)InterlockedIncrement(&ref); }
    ULONG Drop()
    {
        // n is a local, so the return after delete does not touch the freed object. Deletion goes
        // through the virtual destructor, so the shared_ptr members of the derived objects are
        // released.
        LONG n = InterlockedDecrement(&ref);
        if (n == 0) delete this;
        return (ULONG)n;
    }
};

// This recovers the containing object from an interface member embedded in it, where offset is
// that member's offsetof. For example, Element::Of(IHTMLElement2*) subtracts offsetof(Element,
// el2). It is valid only for pointers that really point into such an object.
template <class Obj, class Itf> Obj* Outer(Itf* p, size_t offset) { return (Obj*)((char*)p - offset); }

// QueryInterface of an object with one interface (itf) besides IUnknown and IDispatch.
HRESULT QueryOne(void* self, RefCounted* obj, REFIID riid, void** ppv, std::initializer_list<const IID*> iids)
{
    if (!ppv) return E_POINTER;
    *ppv = NULL;
    // IUnknown and IDispatch always match. So does any IID in the list. A match hands back self
    // with one Add, and no match leaves *ppv NULL.
    bool known = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch);
    for (const IID* iid : iids) known = known || IsEqualIID(riid, *iid);
    if (!known) return E_NOINTERFACE;
    *ppv = self;
    obj->Add();
    return S_OK;
}

// An element: the page's body, or its one picture (an <img>).
struct Element : RefCounted {
    // Three interfaces, each with its own vtable, live in the one object. Of maps each back to the
    // Element, so all three share one reference count.
    IHTMLElement el;
    IHTMLElement2 el2;
    IHTMLControlElement ctl;
    std::shared_ptr<WbPicture> pic;  // set for the picture
    bool body = false;
    Element();
    static Element* Of(IHTMLElement* p) { return Outer<Element>(p, offsetof(Element, el)); }
    static Element* Of(IHTMLElement2* p) { return Outer<Element>(p, offsetof(Element, el2)); }
    static Element* Of(IHTMLControlElement* p) { return Outer<Element>(p, offsetof(Element, ctl)); }
    HRESULT Query(REFIID riid, void** ppv)
    {
        if (!ppv) return E_POINTER;
        *ppv = NULL;
        // IUnknown and IDispatch answer with &el. The IUnknown pointer obtained from any of the
        // three interfaces is therefore the same address. IHTMLElement2 is served only by the
        // body, and IHTMLControlElement only by a picture element.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IHTMLElement))
            *ppv = &el;
        else if (body && IsEqualIID(riid, IID_IHTMLElement2))
            *ppv = &el2;
        else if (pic && IsEqualIID(riid, IID_IHTMLControlElement))
            *ppv = &ctl;
        else
            return E_NOINTERFACE;
        Add();
        return S_OK;
    }
};

// The control selection: the pictures added to it, which "Copy" puts on the clipboard.
struct ControlRange : RefCounted {
    IHTMLControlRange range;
    std::shared_ptr<WbPicture> pic;  // the one control element added
    ControlRange();
    static ControlRange* Of(IHTMLControlRange* p) { return Outer<ControlRange>(p, offsetof(ControlRange, range)); }
};

struct Collection : RefCounted {
    IHTMLElementCollection coll;
    std::shared_ptr<WbPicture> pic;  // the collection of images holds at most this one
    Collection();
    static Collection* Of(IHTMLElementCollection* p) { return Outer<Collection>(p, offsetof(Collection, coll)); }
};

struct Document : RefCounted {
    IHTMLDocument2 doc;
    std::shared_ptr<WbPicture> pic;
    Document();
    static Document* Of(IHTMLDocument2* p) { return Outer<Document>(p, offsetof(Document, doc)); }
};

// --- elements

template <class Itf> HRESULT STDMETHODCALLTYPE ElemQuery(Itf* This, REFIID riid, void** ppv) { return Element::Of(This)->Query(riid, ppv); }
// These are instantiated once per interface type so that each vtable gets a function of its own
// pointer type, all reaching the same Element.
template <class Itf> ULONG STDMETHODCALLTYPE ElemAddRef(Itf* This) { return Element::Of(This)->Add(); }
template <class Itf> ULONG STDMETHODCALLTYPE ElemRelease(Itf* This) { return Element::Of(This)->Drop(); }

HRESULT STDMETHODCALLTYPE BodyCreateControlRange(IHTMLElement2* This, IDispatch** range)
{
    if (!range) return E_POINTER;
    *range = NULL;
    // Only the body element makes a control range. Other elements get the same E_NOTIMPL as the
    // stubbed methods.
    if (!Element::Of(This)->body) return E_NOTIMPL;
    // The range starts empty (no pic), and its one reference is the caller's.
    ControlRange* r = new ControlRange;
    *range = (IDispatch*)&r->range;
    return S_OK;
}

const IHTMLElementVtbl* ElementVtbl()
{
    // The static is initialised once, on the first call, and every Element shares the table. The
    // same holds for the other *Vtbl functions below.
    static IHTMLElementVtbl vt = [] {
        IHTMLElementVtbl v;
        FillWithStubs(v);
        v.QueryInterface = ElemQuery<IHTMLElement>;
        v.AddRef = ElemAddRef<IHTMLElement>;
        v.Release = ElemRelease<IHTMLElement>;
        return v;
    }();
    return &vt;
}

const IHTMLElement2Vtbl* Element2Vtbl()
{
    static IHTMLElement2Vtbl vt = [] {
        IHTMLElement2Vtbl v;
        FillWithStubs(v);
        v.QueryInterface = ElemQuery<IHTMLElement2>;
        v.AddRef = ElemAddRef<IHTMLElement2>;
        v.Release = ElemRelease<IHTMLElement2>;
        v.createControlRange = BodyCreateControlRange;
        return v;
    }();
    return &vt;
}

const IHTMLControlElementVtbl* ControlElementVtbl()
{
    static IHTMLControlElementVtbl vt = [] {
        IHTMLControlElementVtbl v;
        FillWithStubs(v);
        v.QueryInterface = ElemQuery<IHTMLControlElement>;
        v.AddRef = ElemAddRef<IHTMLControlElement>;
        v.Release = ElemRelease<IHTMLControlElement>;
        return v;
    }();
    return &vt;
}

Element::Element()
{
    // The const_cast only fits lpVtbl's non-const type. The tables are written only inside their
    // initialising lambdas.
    el.lpVtbl = const_cast<IHTMLElementVtbl*>(ElementVtbl());
    el2.lpVtbl = const_cast<IHTMLElement2Vtbl*>(Element2Vtbl());
    ctl.lpVtbl = const_cast<IHTMLControlElementVtbl*>(ControlElementVtbl());
}

// --- control range

HRESULT STDMETHODCALLTYPE RangeQuery(IHTMLControlRange* This, REFIID riid, void** ppv)
{
    return QueryOne(This, ControlRange::Of(This), riid, ppv, {&IID_IHTMLControlRange});
}
ULONG STDMETHODCALLTYPE RangeAddRef(IHTMLControlRange* This) { return ControlRange::Of(This)->Add(); }
ULONG STDMETHODCALLTYPE RangeRelease(IHTMLControlRange* This) { return ControlRange::Of(This)->Drop(); }

HRESULT STDMETHODCALLTYPE RangeAdd(IHTMLControlRange* This, IHTMLControlElement* item)
{
    // Only our own pictures can be selected.
    if (!item || item->lpVtbl != ControlElementVtbl()) return E_INVALIDARG;
    // The vtable check above ensures item is the ctl member of an Element, so Element::Of is valid
    // here.
    Element* e = Element::Of(item);
    if (!e->pic) return E_INVALIDARG;
    // A second add replaces the picture rather than adding to it, which is why RangeLength reports
    // only 0 or 1.
    ControlRange::Of(This)->pic = e->pic;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE RangeLength(IHTMLControlRange* This, LONG* p)
{
    if (!p) return E_POINTER;
    *p = ControlRange::Of(This)->pic ? 1 : 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE RangeExecCommand(IHTMLControlRange* This, BSTR cmd, VARIANT_BOOL, VARIANT, VARIANT_BOOL* pfRet)
{
    if (pfRet) *pfRet = VARIANT_FALSE;
    // The comparison is case-insensitive, so "copy" works too. Any other command gives E_NOTIMPL
    // with *pfRet left FALSE.
    if (!cmd || lstrcmpiW(cmd, L"Copy") != 0) return E_NOTIMPL;
    ControlRange* r = ControlRange::Of(This);
    // An empty range, with nothing added, fails instead of copying nothing.
    if (!r->pic) return E_FAIL;
    if (!WbCopyPicture(*r->pic, kPageColor)) return E_FAIL;
    // *pfRet becomes TRUE only after WbCopyPicture has succeeded.
    if (pfRet) *pfRet = VARIANT_TRUE;
    return S_OK;
}

const IHTMLControlRangeVtbl* RangeVtbl()
{
    static IHTMLControlRangeVtbl vt = [] {
        IHTMLControlRangeVtbl v;
        FillWithStubs(v);
        v.QueryInterface = RangeQuery;
        v.AddRef = RangeAddRef;
        v.Release = RangeRelease;
        v.add = RangeAdd;
        v.execCommand = RangeExecCommand;
        v.get_length = RangeLength;
        return v;
    }();
    return &vt;
}

ControlRange::ControlRange() { range.lpVtbl = RangeVtbl(); }

// --- the images collection

HRESULT STDMETHODCALLTYPE CollQuery(IHTMLElementCollection* This, REFIID riid, void** ppv)
{
    return QueryOne(This, Collection::Of(This), riid, ppv, {&IID_IHTMLElementCollection});
}
ULONG STDMETHODCALLTYPE CollAddRef(IHTMLElementCollection* This) { return Collection::Of(This)->Add(); }
ULONG STDMETHODCALLTYPE CollRelease(IHTMLElementCollection* This) { return Collection::Of(This)->Drop(); }

HRESULT STDMETHODCALLTYPE CollLength(IHTMLElementCollection* This, LONG* p)
{
    if (!p) return E_POINTER;
    *p = Collection::Of(This)->pic ? 1 : 0;
    return S_OK;
}

// item(n): the element at index n; there is one picture at most, at 0.
HRESULT STDMETHODCALLTYPE CollItem(IHTMLElementCollection* This, VARIANT name, VARIANT, IDispatch** pdisp)
{
    if (!pdisp) return E_POINTER;
    *pdisp = NULL;
    VARIANT n;
    VariantInit(&n);
    // name is converted to VT_I4, so item(0), item("0") and item(0.0) all pick the picture. A
    // string that is not a number fails.
    if (FAILED(VariantChangeType(&n, &name, 0, VT_I4))) return E_INVALIDARG;
    Collection* c = Collection::Of(This);
    // Any index other than 0, or a page without a picture, gives E_INVALIDARG.
    if (V_I4(&n) != 0 || !c->pic) return E_INVALIDARG;
    // Each call makes a new Element. Two item(0) calls give different objects that share the one
    // picture, and each object serves IHTMLControlElement because pic is set.
    Element* e = new Element;
    e->pic = c->pic;
    *pdisp = (IDispatch*)&e->el;
    return S_OK;
}

const IHTMLElementCollectionVtbl* CollVtbl()
{
    static IHTMLElementCollectionVtbl vt = [] {
        IHTMLElementCollectionVtbl v;
        FillWithStubs(v);
        v.QueryInterface = CollQuery;
        v.AddRef = CollAddRef;
        v.Release = CollRelease;
        v.get_length = CollLength;
        v.item = CollItem;
        return v;
    }();
    return &vt;
}

Collection::Collection() { coll.lpVtbl = const_cast<IHTMLElementCollectionVtbl*>(CollVtbl()); }

// --- the document

HRESULT STDMETHODCALLTYPE DocQuery(IHTMLDocument2* This, REFIID riid, void** ppv)
{
    return QueryOne(This, Document::Of(This), riid, ppv, {&IID_IHTMLDocument, &IID_IHTMLDocument2});
}
ULONG STDMETHODCALLTYPE DocAddRef(IHTMLDocument2* This) { return Document::Of(This)->Add(); }
ULONG STDMETHODCALLTYPE DocRelease(IHTMLDocument2* This) { return Document::Of(This)->Drop(); }

HRESULT STDMETHODCALLTYPE DocImages(IHTMLDocument2* This, IHTMLElementCollection** p)
{
    if (!p) return E_POINTER;
    // Each get_images call makes a new collection holding the document's pic, which is NULL for a
    // page without pictures.
    Collection* c = new Collection;
    c->pic = Document::Of(This)->pic;
    *p = &c->coll;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DocBody(IHTMLDocument2* This, IHTMLElement** p)
{
    if (!p) return E_POINTER;
    (void)This;
    // A new body element is made on each call. It has no pic, so it serves IHTMLElement2 but not
    // IHTMLControlElement.
    Element* e = new Element;
    e->body = true;
    *p = &e->el;
    return S_OK;
}

const IHTMLDocument2Vtbl* DocVtbl()
{
    static IHTMLDocument2Vtbl vt = [] {
        IHTMLDocument2Vtbl v;
        FillWithStubs(v);
        v.QueryInterface = DocQuery;
        v.AddRef = DocAddRef;
        v.Release = DocRelease;
        v.get_images = DocImages;
        v.get_body = DocBody;
        return v;
    }();
    return &vt;
}

Document::Document() { doc.lpVtbl = const_cast<IHTMLDocument2Vtbl*>(DocVtbl()); }

}  // namespace

IDispatch* WbCreateDocument(const std::shared_ptr<WbPicture>& pic)
{
    // The new document's one reference goes to the caller. pic may be NULL.
    Document* d = new Document;
    d->pic = pic;
    return (IDispatch*)&d->doc;
}
