/*
 * Maps the Windows path to its Unix name and truncates the file there. It returns false when no
 * Unix name exists or truncate fails.
 */
#include "FileCut.h"
#include "native_begin.h"
#include <unistd.h>
#include "native_end.h"

bool CutFileTo(LPCWSTR pszWindowsPath, long long nBytes)
{
    char* unixPath = wine_get_unix_file_name(pszWindowsPath);
    if (!unixPath) return false;
    const bool ok = truncate(unixPath, (off_t)nBytes) == 0;
    ::HeapFree(::GetProcessHeap(), 0, unixPath);
    return ok;
}
