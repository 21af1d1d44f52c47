// Saving a copy of a result file where the user chose.
#pragma once
#include <afxwin.h>

// Copies src to dst: through the system, else byte by byte with every read, write and close
// checked (a partial copy is removed). After a failure: message 168 and FALSE. A copy onto
// the file itself changes nothing.
BOOL SaveFileCopy(LPCWSTR pszSrc, LPCWSTR pszDst);
