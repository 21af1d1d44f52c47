// Wide string of the browser library. wchar_t is 16-bit here, so it keeps its own UTF-16 storage.
#pragma once
#include <windows.h>
#include <string>

static_assert(sizeof(WCHAR) == 2, "CefString holds UTF-16 text");

class CefString
{
public:
    CefString() : m_str(NULL), m_len(0) {}
    // A NULL pointer gives an empty string.
    CefString(const WCHAR* s);
    CefString(const WCHAR* s, size_t length);
    // From UTF-8 text.
    CefString(const char* utf8);
    CefString(const CefString& r);
    CefString(CefString&& r) noexcept;
    ~CefString();

    CefString& operator=(const CefString& r);
    CefString& operator=(CefString&& r) noexcept;

    // Never NULL: an empty string gives L"".
    const WCHAR* c_str() const { return m_str ? m_str : L""; }
    size_t length() const { return m_len; }
    size_t size() const { return m_len; }
    bool empty() const { return m_len == 0; }
    void clear();

    // UTF-8 copy.
    std::string ToString() const;

    bool operator==(const CefString& r) const;
    bool operator!=(const CefString& r) const { return !(*this == r); }

private:
    void Assign(const WCHAR* s, size_t length);

    WCHAR* m_str;
    size_t m_len;
};
