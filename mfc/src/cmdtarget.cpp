/*
 * Provides message-map lookup and dispatch for command targets. Each class's map is a static entry
 * array ended by an entry with a null pfn, and pfnGetBaseMap links it to its base class's map.
 * Lookups walk from the most derived map given by GetMessageMap down to the CCmdTarget map, whose
 * entries are only the terminator and whose base link is null. OnCmdMsg unpacks the message and
 * code from nCode and routes them through DispatchEntries.
 */
#include "afximpl.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

static bool EntryMatches(const AFX_MSGMAP_ENTRY* e, UINT nMsg, UINT nCode, UINT nID)
{
    if (e->nMessage != nMsg) return false;
    if (nMsg == 0xC000) return true;  // registered messages: the thunk checks
    // The ID must fall within the entry's inclusive range, e.g. an entry for 100–110 matches 105.
    return e->nCode == nCode && nID >= e->nID && nID <= e->nLastID;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMsg, UINT nCode, UINT nID) const
{
    // Only the first match is returned; no handler is called.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; e++)
            if (EntryMatches(e, nMsg, nCode, nID)) return e;
    return nullptr;
}

// Calls the matching entries, most derived first, until one reports it handled the message.
BOOL CCmdTarget::DispatchEntries(UINT nMsg, UINT nCode, UINT nID, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT dummy = 0;
    // The dummy lets handlers store a result even when the caller passed none.
    if (!pResult) pResult = &dummy;
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; e++)
            if (EntryMatches(e, nMsg, nCode, nID) && e->pfn(this, wParam, lParam, pResult)) return TRUE;
    return FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    (void)pHandlerInfo;
    // nCode packs the message in its high word and the code in its low word. For example,
    // MAKELONG(BN_CLICKED, 0) gives message 0, which becomes WM_COMMAND, with code BN_CLICKED.
    UINT msg = HIWORD((DWORD)nCode);
    UINT code = LOWORD((DWORD)nCode);
    if (msg == 0) msg = WM_COMMAND;
    if (msg == WM_NOTIFY || msg == WM_REFLECT_BASE + WM_NOTIFY) {
        // pExtra: {NMHDR*, LRESULT*}
        void** extra = (void**)pExtra;
        NMHDR* nm = extra ? (NMHDR*)extra[0] : nullptr;
        // With no pExtra, the header and result pointer are null, and DispatchEntries falls back
        // to its dummy result.
        LRESULT* pRes = extra ? (LRESULT*)extra[1] : nullptr;
        // Notification codes are 32-bit (NM_CLICK is negative): take them from the header.
        return DispatchEntries(msg, nm ? nm->code : code, nID, (WPARAM)nID, (LPARAM)nm, pRes);
    }
    // wParam is rebuilt the way WM_COMMAND packs it, with the ID in the low word and the code in
    // the high word, and pExtra travels as lParam.
    return DispatchEntries(msg, code, nID, MAKEWPARAM(nID, code), (LPARAM)pExtra, nullptr);
}
