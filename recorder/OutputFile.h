// Writing a result file in one go.
#pragma once
#include <windows.h>
#include <stddef.h>

// Creates (or replaces) the file and writes the whole block. FALSE when the file cannot be
// created or written completely; then no file is left at the path.
BOOL WriteNewFile(LPCWSTR pszPath, const void* pData, size_t nSize);
