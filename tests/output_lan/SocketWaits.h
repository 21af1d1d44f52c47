// Records every socket wait this program makes through Winsock (select and WSAPoll), by taking
// their places in the program's import table while it lives: the program's own calls, unchanged.
#pragma once
#ifndef NOMINMAX
#define NOMINMAX  // Winsock's headers pull in the min/max macros
#endif
#include <winsock2.h>
#include <windows.h>

class CSocketWaits {
public:
    CSocketWaits();
    ~CSocketWaits();
    // FALSE when neither call could be taken over (then nothing is recorded).
    bool Watching() const { return m_nSlots > 0; }
    int Count() const { return (int)m_nWaits; }
    // Waits that named one socket more than once (in two sets of a select, or two poll entries).
    int Repeated() const { return (int)m_nRepeated; }

private:
    static int WINAPI Select(int n, fd_set* r, fd_set* w, fd_set* e, const timeval* t);
    static int WINAPI Poll(WSAPOLLFD* fds, ULONG count, int timeout);
    static void Note(const SOCKET* sockets, int count);
    struct Slot {
        void** where;
        void* was;
    } m_slots[2];
    int m_nSlots;
    static volatile LONG m_nWaits, m_nRepeated;
};
