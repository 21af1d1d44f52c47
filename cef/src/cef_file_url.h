// Local file named by a URL the browser is asked to load.
#pragma once
#include <windows.h>

// Writes the Windows path of the file url names into path (size characters with the
// terminating zero) and returns true for:
//   a path: "C:\a.webp", "C:/a.webp", "\\server\share\a.webp", "\a.webp", "a.webp";
//   a file URL: "file:///C:/a%20b.webp" (also "file:/C:/..", "file://localhost/C:/..",
//   "file:///C|/..", "file:///dir/a.webp" on the current drive, "file://server/share/a.webp"
//   as a UNC path); %XX escapes are UTF-8 bytes, "?query" and "#fragment" are dropped.
// False for an empty url, other schemes (about:, http:, data:...), an escaped zero, an
// empty path, or a path that does not fit.
bool CefUrlToFilePath(LPCWSTR url, WCHAR* path, int size);
