// Writing a result file in one go.
#pragma once
#include <windows.h>
#include <stddef.h>

// Creates (or replaces) the file and writes the whole block. FALSE when the file cannot be
// created or written completely; then a file it created is deleted, and one that was there
// (a name made to hold the result) is left empty for its owner to delete.
BOOL WriteNewFile(LPCWSTR pszPath, const void* pData, size_t nSize);
