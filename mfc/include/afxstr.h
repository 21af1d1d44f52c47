// CString: a 16-bit wide string with value semantics, and narrow/wide converters.
#pragma once
#include <windows.h>
#include <stdarg.h>

// Holds the text in m_pch with its length in m_nLen and its capacity in m_nCap. The inline members
// read m_pch and m_nLen directly, so every other member has to keep the two in step.
class CStringW {
public:
    CStringW();
    CStringW(const CStringW& s);
    CStringW(CStringW&& s) noexcept;
    CStringW(LPCWSTR psz);
    CStringW(LPCWSTR pch, int nLength);
    CStringW(LPCSTR psz);  // UTF-8 / ASCII
    CStringW(WCHAR ch, int nRepeat = 1);
    ~CStringW();

    CStringW& operator=(const CStringW& s);
    CStringW& operator=(CStringW&& s) noexcept;
    CStringW& operator=(LPCWSTR psz);
    CStringW& operator=(LPCSTR psz);
    CStringW& operator=(WCHAR ch);

    // Passes the stored length of s, so no lstrlenW scan of the source is needed.
    CStringW& operator+=(const CStringW& s) { Append(s.m_pch, s.m_nLen); return *this; }
    // A NULL psz counts as zero characters, so nothing is appended.
    CStringW& operator+=(LPCWSTR psz) { Append(psz, psz ? lstrlenW(psz) : 0); return *this; }
    // Hands Append the address of the local ch with a count of 1, so the character needs no
    // terminator.
    CStringW& operator+=(WCHAR ch) { Append(&ch, 1); return *this; }

    operator LPCWSTR() const { return m_pch; }
    LPCWSTR GetString() const { return m_pch; }
    int GetLength() const { return m_nLen; }
    BOOL IsEmpty() const { return m_nLen == 0; }
    void Empty();
    // An index outside 0..m_nLen-1 gives 0 instead of reading past the text; for "abc", GetAt(3)
    // and GetAt(-1) both return 0, and operator[] behaves the same.
    WCHAR GetAt(int i) const { return (i >= 0 && i < m_nLen) ? m_pch[i] : 0; }
    // An index out of range is silently ignored, so SetAt can never lengthen the string.
    void SetAt(int i, WCHAR ch) { if (i >= 0 && i < m_nLen) m_pch[i] = ch; }
    WCHAR operator[](int i) const { return GetAt(i); }

    LPWSTR GetBuffer(int nMinBufLength = 0);
    LPWSTR GetBufferSetLength(int nLength);
    void ReleaseBuffer(int nNewLength = -1);
    // Forwards to the private Reserve, which is the only way a caller can grow the capacity ahead
    // of time.
    void Preallocate(int nLength) { Reserve(nLength); }

    void Append(LPCWSTR pch, int n);
    void AppendChar(WCHAR ch) { Append(&ch, 1); }
    void AppendFormat(LPCWSTR fmt, ...);
    void Format(LPCWSTR fmt, ...);
    void Format(UINT nFormatID, ...);
    void FormatV(LPCWSTR fmt, va_list args);
    void AppendFormatV(LPCWSTR fmt, va_list args);
    BOOL LoadString(UINT nID);

    int Compare(LPCWSTR psz) const;
    int CompareNoCase(LPCWSTR psz) const;
    int Find(WCHAR ch, int nStart = 0) const;
    int Find(LPCWSTR psz, int nStart = 0) const;
    int ReverseFind(WCHAR ch) const;
    int FindOneOf(LPCWSTR chars) const;
    // A count of m_nLen is never smaller than what follows nFirst, so the request covers the whole
    // tail; for "hello", Mid(2) asks for 5 characters starting at 2.
    CStringW Mid(int nFirst) const { return Mid(nFirst, m_nLen); }
    CStringW Mid(int nFirst, int nCount) const;
    CStringW Left(int nCount) const;
    CStringW Right(int nCount) const;
    CStringW& MakeUpper();
    CStringW& MakeLower();
    CStringW& MakeReverse();
    CStringW& Trim();
    CStringW& TrimLeft();
    CStringW& TrimRight();
    // Trims the left side first, then returns whatever TrimRight returns.
    CStringW& Trim(WCHAR ch) { TrimLeft(ch); return TrimRight(ch); }
    CStringW& TrimLeft(WCHAR ch);
    CStringW& TrimRight(WCHAR ch);
    int Replace(LPCWSTR pszOld, LPCWSTR pszNew);
    int Replace(WCHAR chOld, WCHAR chNew);
    int Remove(WCHAR ch);
    int Insert(int nIndex, LPCWSTR psz);
    // Builds a two-character buffer that ends in 0, so the LPCWSTR overload can measure it like
    // any string.
    int Insert(int nIndex, WCHAR ch) { WCHAR s[2] = {ch, 0}; return Insert(nIndex, s); }
    int Delete(int nIndex, int nCount = 1);
    CStringW Tokenize(LPCWSTR pszTokens, int& iStart) const;
    CStringW SpanIncluding(LPCWSTR chars) const;
    CStringW SpanExcluding(LPCWSTR chars) const;

    friend CStringW operator+(const CStringW& a, const CStringW& b);
    friend CStringW operator+(const CStringW& a, LPCWSTR b);
    friend CStringW operator+(LPCWSTR a, const CStringW& b);
    friend CStringW operator+(const CStringW& a, WCHAR b);
    friend CStringW operator+(WCHAR a, const CStringW& b);

    // UTF-8 copy, for logs, tests and narrow APIs.
    class Utf8 {
    public:
        // Owns the narrow buffer in m_p, which the destructor releases; copying is deleted so two
        // objects can never share it.
        explicit Utf8(LPCWSTR s);
        ~Utf8();
        // The pointer lives only as long as this Utf8 object, so s.ToUtf8() should be used within
        // one full expression and not stored.
        operator const char*() const { return m_p; }
        const char* c_str() const { return m_p; }
    private:
        Utf8(const Utf8&) = delete;
        char* m_p;
    };
    // Returns Utf8 by value even though its copy constructor is deleted; this compiles only
    // because C++17 guarantees elision of the returned prvalue.
    Utf8 ToUtf8() const { return Utf8(m_pch); }

private:
    void Reserve(int n);
    void Assign(LPCWSTR pch, int n);
    // One shared character buffer that every empty string points at, so an empty string owns no
    // memory of its own.
    static WCHAR s_empty[1];
    WCHAR* m_pch;
    int m_nLen;
    int m_nCap;  // 0 while m_pch points to s_empty
};

// Makes CString wide everywhere, so code written against CString gets 16-bit characters.
typedef CStringW CString;

// Every comparison tests only the sign of Compare. The overloads with LPCWSTR on the left swap the
// operands, which is correct because equality is symmetric.
inline bool operator==(const CStringW& a, const CStringW& b) { return a.Compare(b) == 0; }
inline bool operator==(const CStringW& a, LPCWSTR b) { return a.Compare(b) == 0; }
inline bool operator==(LPCWSTR a, const CStringW& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CStringW& a, const CStringW& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CStringW& a, LPCWSTR b) { return a.Compare(b) != 0; }
inline bool operator!=(LPCWSTR a, const CStringW& b) { return b.Compare(a) != 0; }
// Only < and > are defined; there is no <= or >= operator.
inline bool operator<(const CStringW& a, const CStringW& b) { return a.Compare(b) < 0; }
inline bool operator>(const CStringW& a, const CStringW& b) { return a.Compare(b) > 0; }

// Narrow <-> wide converters (code page given, UTF-8 by default for CA2W).
class CW2A {
public:
    // Both converters default to CP_ACP, the system ANSI code page, unless a code page such as
    // CP_UTF8 is passed.
    explicit CW2A(LPCWSTR s, UINT cp = CP_ACP);
    ~CW2A();
    // The buffer belongs to the converter, so a call like SomeApiA(CW2A(w)) is fine, but the
    // pointer must not outlive the temporary.
    operator LPSTR() const { return m_p; }
private:
    CW2A(const CW2A&) = delete;
    char* m_p;
};
class CA2W {
public:
    explicit CA2W(LPCSTR s, UINT cp = CP_ACP);
    ~CA2W();
    operator LPWSTR() const { return m_p; }
private:
    CA2W(const CA2W&) = delete;
    WCHAR* m_p;
};
// Because CString is wide, the T forms map straight onto the wide/narrow converters.
typedef CW2A CT2A;
typedef CA2W CA2T;

// Shared wide printf engine: formats into a CString (used by CString::Format and friends).
void AfxFormatStringV(CStringW& out, LPCWSTR fmt, va_list args);
