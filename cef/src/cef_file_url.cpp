// URL to local path: plain paths pass, file URLs are unescaped.
#include "cef_file_url.h"
#include <string>
#include <vector>

namespace {

bool IsAsciiLetter(WCHAR c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

bool IsSchemeChar(WCHAR c)
{
    return IsAsciiLetter(c) || (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.';
}

// Length of the scheme before ':' ("file" in "file:..."), 0 when url has none. A single
// letter before ':' is a drive, not a scheme.
int SchemeLength(LPCWSTR url)
{
    if (!IsAsciiLetter(url[0])) return 0;
    int i = 1;
    while (IsSchemeChar(url[i])) ++i;
    return (url[i] == L':' && i >= 2) ? i : 0;
}

bool StartsWithNoCase(LPCWSTR s, LPCWSTR prefix)
{
    int n = lstrlenW(prefix);
    if (lstrlenW(s) < n) return false;
    return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, s, n, prefix, n) == CSTR_EQUAL;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Puts s (length n) into path with '/' as '\'. False when it is empty or does not fit.
bool Emit(const WCHAR* s, int n, WCHAR* path, int size)
{
    if (n <= 0 || n >= size) return false;
    for (int i = 0; i < n; ++i) path[i] = s[i] == L'/' ? L'\\' : s[i];
    path[n] = 0;
    return true;
}

bool IsDrive(const WCHAR* p, int len)
{
    return len >= 2 && IsAsciiLetter(p[0]) && (p[1] == L':' || p[1] == L'|');
}

// Decodes %XX escapes of s as UTF-8 bytes into out. False for an escaped zero.
bool Unescape(const WCHAR* s, int n, std::vector<WCHAR>& out)
{
    out.clear();
    if (n <= 0) return true;
    int u8 = WideCharToMultiByte(CP_UTF8, 0, s, n, NULL, 0, NULL, NULL);
    std::string bytes(u8 > 0 ? u8 : 0, '\0');
    if (u8 > 0) WideCharToMultiByte(CP_UTF8, 0, s, n, &bytes[0], u8, NULL, NULL);
    std::string raw;
    for (size_t i = 0; i < bytes.size(); ++i) {
        int hi = -1, lo = -1;
        if (bytes[i] == '%' && i + 2 < bytes.size() && (hi = HexValue(bytes[i + 1])) >= 0 &&
            (lo = HexValue(bytes[i + 2])) >= 0) {
            if (hi == 0 && lo == 0) return false;
            raw += char(hi * 16 + lo);
            i += 2;
        } else {
            raw += bytes[i];
        }
    }
    int wn = raw.empty() ? 0 : MultiByteToWideChar(CP_UTF8, 0, raw.data(), (int)raw.size(), NULL, 0);
    if (wn > 0) {
        out.resize(wn);
        MultiByteToWideChar(CP_UTF8, 0, raw.data(), (int)raw.size(), out.data(), wn);
    }
    return true;
}

bool IsSlash(WCHAR c) { return c == L'/' || c == L'\\'; }

// The path of a file URL, from after "file:".
bool FileUrlPath(LPCWSTR rest, WCHAR* path, int size)
{
    int end = 0;
    while (rest[end] && rest[end] != L'?' && rest[end] != L'#') ++end;

    // "//host/..." names a server; "///..." and "//localhost/..." the local machine;
    // "//C:/..." is a drive.
    int pos = 0;
    std::vector<WCHAR> p;
    if (end >= 2 && rest[0] == L'/' && rest[1] == L'/') {
        int hostLen = 0;
        while (2 + hostLen < end && !IsSlash(rest[2 + hostLen])) ++hostLen;
        const WCHAR* host = rest + 2;
        if (hostLen == 2 && IsDrive(host, 2)) {
            pos = 2;
        } else {
            pos = 2 + hostLen;
            if (hostLen && !(hostLen == 9 && StartsWithNoCase(host, L"localhost"))) {
                p.assign({L'\\', L'\\'});
                p.insert(p.end(), host, host + hostLen);
            }
        }
    }
    std::vector<WCHAR> tail;
    if (!Unescape(rest + pos, end - pos, tail)) return false;
    if (!p.empty()) {
        p.insert(p.end(), tail.begin(), tail.end());
        return Emit(p.data(), (int)p.size(), path, size);
    }
    // "/C:/..." and "/C|/..." are drive paths; "/dir/..." is on the current drive.
    WCHAR* t = tail.data();
    int len = (int)tail.size();
    if (len >= 3 && IsSlash(t[0]) && IsDrive(t + 1, 2)) {
        ++t;
        --len;
    }
    if (IsDrive(t, len)) t[1] = L':';
    return Emit(t, len, path, size);
}

} // namespace

bool CefUrlToFilePath(LPCWSTR url, WCHAR* path, int size)
{
    if (!path || size <= 0) return false;
    path[0] = 0;
    if (!url || !url[0]) return false;
    int scheme = SchemeLength(url);
    if (scheme == 0) return Emit(url, lstrlenW(url), path, size);
    if (scheme != 4 || !StartsWithNoCase(url, L"file")) return false;
    return FileUrlPath(url + 5, path, size);
}
