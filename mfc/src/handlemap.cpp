// Handle maps: permanent HWND -> CWnd objects, and per-thread temporary wrappers.
#include "afximpl.h"
#include "afxctrl.h"
#include <unordered_map>

namespace {

// One map shared by all threads, so every access goes through cs.
struct PermanentMap {
    CRITICAL_SECTION cs;
    std::unordered_map<HWND, CWnd*> map;
    PermanentMap() { InitializeCriticalSection(&cs); }
};

PermanentMap& Permanent()
{
    static PermanentMap* p = new PermanentMap;  // never destroyed: windows may outlive static destruction
    return *p;
}

template <class H, class T>
struct TempMap {
    std::unordered_map<H, T*> map;
};

// Each thread gets its own state, created on first use by AfxGetThreadState.
thread_local AFX_THREAD_STATE* t_state = nullptr;

}  // namespace

AFX_THREAD_STATE* AfxGetThreadState()
{
    if (!t_state) {
        // The state is allocated once per thread and is not freed here.
        t_state = new AFX_THREAD_STATE();
        ZeroMemory(&t_state->m_lastSentMsg, sizeof(MSG));
    }
    return t_state;
}

void AfxMapWindow(HWND hWnd, CWnd* pWnd)
{
    PermanentMap& m = Permanent();
    EnterCriticalSection(&m.cs);
    // Mapping an HWND again replaces the earlier object.
    m.map[hWnd] = pWnd;
    LeaveCriticalSection(&m.cs);
}

void AfxUnmapWindow(HWND hWnd)
{
    PermanentMap& m = Permanent();
    EnterCriticalSection(&m.cs);
    m.map.erase(hWnd);
    LeaveCriticalSection(&m.cs);
}

CWnd* AfxLookupPermanent(HWND hWnd)
{
    if (!hWnd) return NULL;
    PermanentMap& m = Permanent();
    EnterCriticalSection(&m.cs);
    auto it = m.map.find(hWnd);
    // The pointer is read while the lock is held. The object itself is not protected after
    // LeaveCriticalSection.
    CWnd* p = it == m.map.end() ? NULL : it->second;
    LeaveCriticalSection(&m.cs);
    return p;
}

typedef TempMap<HWND, CWnd> TempWndMap;
typedef TempMap<HDC, CDC> TempDCMap;
typedef TempMap<HGDIOBJ, CGdiObject> TempGdiMap;

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) { return AfxLookupPermanent(hWnd); }

CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd) return NULL;
    // A window with a permanent object always resolves to that object. Temporary wrappers exist
    // only for windows without one.
    if (CWnd* p = AfxLookupPermanent(hWnd)) return p;
    AFX_THREAD_STATE* st = AfxGetThreadState();
    if (!st->m_pTempWnd) st->m_pTempWnd = new TempWndMap;
    TempWndMap* tm = (TempWndMap*)st->m_pTempWnd;
    // operator[] inserts a null slot for a new handle, so the wrapper is made once. Later calls on
    // the same thread return the same object until AfxDeleteTempObjects runs.
    CWnd*& slot = tm->map[hWnd];
    if (!slot) {
        slot = new CWnd;
        slot->m_hWnd = hWnd;  // not in the permanent map: no messages are routed to it
    }
    return slot;
}

CDC* PASCAL CDC::FromHandle(HDC hDC)
{
    // DCs have no permanent map, so every non-NULL HDC gets a temporary wrapper.
    if (!hDC) return NULL;
    AFX_THREAD_STATE* st = AfxGetThreadState();
    if (!st->m_pTempDC) st->m_pTempDC = new TempDCMap;
    TempDCMap* tm = (TempDCMap*)st->m_pTempDC;
    CDC*& slot = tm->map[hDC];
    if (!slot) {
        slot = new CDC;
        slot->m_hDC = slot->m_hAttribDC = hDC;
    }
    return slot;
}

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ h)
{
    if (!h) return NULL;
    AFX_THREAD_STATE* st = AfxGetThreadState();
    if (!st->m_pTempGdi) st->m_pTempGdi = new TempGdiMap;
    TempGdiMap* tm = (TempGdiMap*)st->m_pTempGdi;
    CGdiObject*& slot = tm->map[h];
    if (!slot) {
        slot = new CGdiObject;
        slot->m_hObject = h;
    }
    return slot;
}

typedef TempMap<HMENU, CMenu> TempMenuMap;

// Unlike the FromHandle functions, this one does not reject a NULL handle.
void* AfxTempMenu(HMENU hMenu)
{
    AFX_THREAD_STATE* st = AfxGetThreadState();
    if (!st->m_pTempMenu) st->m_pTempMenu = new TempMenuMap;
    TempMenuMap* tm = (TempMenuMap*)st->m_pTempMenu;
    CMenu*& slot = tm->map[hMenu];
    if (!slot) {
        slot = new CMenu;
        slot->m_hMenu = hMenu;
    }
    return slot;
}

// Frees every temporary wrapper of the calling thread, so pointers returned by FromHandle or
// AfxTempMenu must not be kept past this call. Each handle is cleared before delete, so the
// destructor sees no handle to act on. The maps are emptied but kept for reuse.
void AfxDeleteTempObjects()
{
    AFX_THREAD_STATE* st = AfxGetThreadState();
    if (TempWndMap* tm = (TempWndMap*)st->m_pTempWnd) {
        for (auto& kv : tm->map) { kv.second->m_hWnd = NULL; delete kv.second; }
        tm->map.clear();
    }
    if (TempDCMap* tm = (TempDCMap*)st->m_pTempDC) {
        for (auto& kv : tm->map) { kv.second->m_hDC = kv.second->m_hAttribDC = NULL; delete kv.second; }
        tm->map.clear();
    }
    if (TempMenuMap* tm = (TempMenuMap*)st->m_pTempMenu) {
        for (auto& kv : tm->map) { kv.second->m_hMenu = NULL; delete kv.second; }
        tm->map.clear();
    }
    if (TempGdiMap* tm = (TempGdiMap*)st->m_pTempGdi) {
        for (auto& kv : tm->map) { kv.second->m_hObject = NULL; delete kv.second; }
        tm->map.clear();
    }
}
