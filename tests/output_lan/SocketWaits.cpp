/*
 * Counts the socket waits this program makes by swapping its import-table entries for ws2_32's
 * select and WSAPoll with the static hooks Select and Poll while a CSocketWaits lives. The real
 * addresses are kept in g_select and g_poll, so each hook notes the sockets it was given and then
 * forwards the call with its arguments unchanged. The counters are static, shared by every
 * instance, and each construction sets them back to zero; the destructor writes back the entries
 * it saved.
 */
#include "SocketWaits.h"
#include <vector>

volatile LONG CSocketWaits::m_nWaits = 0;
volatile LONG CSocketWaits::m_nRepeated = 0;

namespace {
typedef int(WINAPI* SelectFn)(int, fd_set*, fd_set*, fd_set*, const timeval*);
typedef int(WINAPI* PollFn)(WSAPOLLFD*, ULONG, int);
SelectFn g_select;
PollFn g_poll;

// The import-table entry through which this program calls dll!name; NULL when it does not.
void** ImportSlot(const char* dll, const char* name)
{
    // Walks the running executable's own PE headers: the DOS header's e_lfanew leads to the NT
    // headers and from there to the import directory.
    BYTE* base = (BYTE*)GetModuleHandleW(NULL);
    IMAGE_NT_HEADERS* nt = (IMAGE_NT_HEADERS*)(base + ((IMAGE_DOS_HEADER*)base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress) return NULL;
    for (IMAGE_IMPORT_DESCRIPTOR* d = (IMAGE_IMPORT_DESCRIPTOR*)(base + dir.VirtualAddress); d->Name; d++) {
        if (lstrcmpiA((const char*)(base + d->Name), dll) != 0) continue;
        DWORD byName = d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk;
        IMAGE_THUNK_DATA* names = (IMAGE_THUNK_DATA*)(base + byName);
        // The name table and the slot table are walked in step, so entry i of one belongs to entry
        // i of the other.
        IMAGE_THUNK_DATA* slots = (IMAGE_THUNK_DATA*)(base + d->FirstThunk);
        for (; names->u1.AddressOfData; names++, slots++) {
            // An import by ordinal carries no name to compare, so it is skipped.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            IMAGE_IMPORT_BY_NAME* n = (IMAGE_IMPORT_BY_NAME*)(base + names->u1.AddressOfData);
            if (lstrcmpA((const char*)n->Name, name) == 0) return (void**)&slots->u1.Function;
        }
    }
    return NULL;
}

void Put(void** where, void* what)
{
    DWORD old = 0;
    // The import table is made writable only for the swap, and its old protection is put back
    // afterwards.
    VirtualProtect(where, sizeof(void*), PAGE_READWRITE, &old);
    InterlockedExchangePointer(where, what);
    VirtualProtect(where, sizeof(void*), old, &old);
}

void AddSet(std::vector<SOCKET>& out, const fd_set* set)
{
    if (set)
        for (u_int i = 0; i < set->fd_count; i++) out.push_back(set->fd_array[i]);
}
}  // namespace

CSocketWaits::CSocketWaits() : m_nSlots(0)
{
    InterlockedExchange(&m_nWaits, 0);
    InterlockedExchange(&m_nRepeated, 0);
    struct {
        const char* name;
        void* mine;
        void** real;
    } calls[] = {{"select", (void*)Select, (void**)&g_select}, {"WSAPoll", (void*)Poll, (void**)&g_poll}};
    for (auto& c : calls) {
        void** where = ImportSlot("ws2_32.dll", c.name);
        // A call the program does not import is left alone, so Watching is FALSE only when neither
        // entry was found.
        if (!where) continue;
        *c.real = *where;
        m_slots[m_nSlots].where = where;
        m_slots[m_nSlots].was = *where;
        m_nSlots++;
        Put(where, c.mine);
    }
}

CSocketWaits::~CSocketWaits()
{
    for (int i = 0; i < m_nSlots; i++) Put(m_slots[i].where, m_slots[i].was);
}

void CSocketWaits::Note(const SOCKET* sockets, int count)
{
    InterlockedIncrement(&m_nWaits);
    // Each wait adds one to m_nRepeated at most: the first repeat returns at once, so {A, B, A}
    // adds one, as does {A, A, A}.
    for (int i = 0; i < count; i++)
        for (int j = 0; j < i; j++)
            if (sockets[i] == sockets[j]) {
                InterlockedIncrement(&m_nRepeated);
                return;
            }
}

int WINAPI CSocketWaits::Select(int n, fd_set* r, fd_set* w, fd_set* e, const timeval* t)
{
    std::vector<SOCKET> named;
    AddSet(named, r);
    AddSet(named, w);
    AddSet(named, e);
    Note(named.data(), (int)named.size());
    // The caller's sets go through untouched, so the program's own results are unchanged.
    return g_select(n, r, w, e, t);
}

int WINAPI CSocketWaits::Poll(WSAPOLLFD* fds, ULONG count, int timeout)
{
    std::vector<SOCKET> named;
    for (ULONG i = 0; i < count; i++) named.push_back(fds[i].fd);
    Note(named.data(), (int)named.size());
    return g_poll(fds, count, timeout);
}
