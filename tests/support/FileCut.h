// Shortens a file from outside the program, as another program does (`truncate -s`): through
// the system's truncate on the file's Unix path, past whatever Win32 would refuse.
#pragma once
#include <afxwin.h>

bool CutFileTo(LPCWSTR pszWindowsPath, long long nBytes);
