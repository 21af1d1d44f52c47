// Thread start in the C run-time's style, on top of CreateThread.
#pragma once
#include <windows.h>
#include <stdint.h>
#ifdef __cplusplus
extern "C" {
#endif
uintptr_t _beginthreadex(void* security, unsigned stack_size, unsigned (__stdcall* start_address)(void*),
                         void* arglist, unsigned initflag, unsigned* thrdaddr);
void _endthreadex(unsigned retval);
#ifdef __cplusplus
}
#endif
