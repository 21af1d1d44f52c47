// CefString storage and conversions.
#include "cef_string.h"

// A null pointer leaves the string empty with m_str NULL; Assign also keeps it NULL for a zero
// length, so an empty string never owns a buffer.
CefString::CefString(const WCHAR* s) : m_str(NULL), m_len(0)
{
    if (s) Assign(s, lstrlenW(s));
}

CefString::CefString(const WCHAR* s, size_t length) : m_str(NULL), m_len(0)
{
    if (s) Assign(s, length);
}

CefString::CefString(const char* utf8) : m_str(NULL), m_len(0)
{
    // A null or empty input gives an empty string without calling the converter.
    if (!utf8 || !utf8[0]) return;
    // The count includes the terminator because of the -1 length, so 1 means an empty result and 0
    // means the conversion failed; both leave the string empty.
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, NULL, 0);
    if (n <= 1) return;
    m_str = new WCHAR[n];
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, m_str, n);
    // m_len excludes the terminator, matching what Assign stores.
    m_len = n - 1;
}

CefString::CefString(const CefString& r) : m_str(NULL), m_len(0)
{
    Assign(r.m_str, r.m_len);
}

CefString::CefString(CefString&& r) noexcept : m_str(r.m_str), m_len(r.m_len)
{
    r.m_str = NULL;
    r.m_len = 0;
}

CefString::~CefString()
{
    delete[] m_str;
}

CefString& CefString::operator=(const CefString& r)
{
    if (this != &r) Assign(r.m_str, r.m_len);
    return *this;
}

CefString& CefString::operator=(CefString&& r) noexcept
{
    if (this != &r) {
        delete[] m_str;
        m_str = r.m_str;
        m_len = r.m_len;
        r.m_str = NULL;
        r.m_len = 0;
    }
    return *this;
}

void CefString::clear()
{
    delete[] m_str;
    m_str = NULL;
    m_len = 0;
}

// The copy is made before the old buffer is freed, so assigning from a pointer into this string's
// own buffer still copies valid characters.
void CefString::Assign(const WCHAR* s, size_t length)
{
    WCHAR* copy = NULL;
    if (s && length) {
        copy = new WCHAR[length + 1];
        CopyMemory(copy, s, length * sizeof(WCHAR));
        copy[length] = 0;
    }
    delete[] m_str;
    m_str = copy;
    m_len = copy ? length : 0;
}

std::string CefString::ToString() const
{
    // An empty string gives an empty result without calling the converter.
    if (!m_len) return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, m_str, (int)m_len, NULL, 0, NULL, NULL);
    std::string r(n > 0 ? n : 0, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, m_str, (int)m_len, &r[0], n, NULL, NULL);
    return r;
}

bool CefString::operator==(const CefString& r) const
{
    // Empty strings compare equal without touching either pointer, which may be NULL.
    return m_len == r.m_len && (m_len == 0 || memcmp(m_str, r.m_str, m_len * sizeof(WCHAR)) == 0);
}
