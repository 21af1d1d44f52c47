/*
 * Implements a wide-character string with a growable heap buffer, its printf-style formatter and
 * UTF-8 and code-page conversion holders. When m_nCap is zero, m_pch points at the shared s_empty
 * and is neither written nor freed. Otherwise it is a malloc'd block of m_nCap characters with
 * m_nLen < m_nCap and m_pch[m_nLen] == 0. Reserve, Assign and Append maintain this for most
 * mutators. The formatter parses each conversion itself, passes numbers to narrow snprintf and
 * copies characters and strings directly.
 */
#include "afxstr.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// s_empty is shared by every empty string, which is why writes are guarded by m_nCap checks.
WCHAR CStringW::s_empty[1] = {0};

static int WideLen(LPCWSTR p) { return p ? lstrlenW(p) : 0; }

CStringW::CStringW() : m_pch(s_empty), m_nLen(0), m_nCap(0) {}
CStringW::CStringW(const CStringW& s) : CStringW() { Assign(s.m_pch, s.m_nLen); }
// The moved-from string is reset to the empty state so its destructor frees nothing.
CStringW::CStringW(CStringW&& s) noexcept : m_pch(s.m_pch), m_nLen(s.m_nLen), m_nCap(s.m_nCap)
{
    s.m_pch = s_empty; s.m_nLen = 0; s.m_nCap = 0;
}
CStringW::CStringW(LPCWSTR psz) : CStringW()
{
    // MFC accepts a resource id in place of a string pointer.
    if (psz && IS_INTRESOURCE(psz)) { LoadString((UINT)(UINT_PTR)psz); return; }
    Assign(psz, WideLen(psz));
}
// A negative length gives an empty string.
CStringW::CStringW(LPCWSTR pch, int n) : CStringW() { Assign(pch, n < 0 ? 0 : n); }
// Narrow text is decoded as UTF-8 through operator=(LPCSTR).
CStringW::CStringW(LPCSTR psz) : CStringW() { *this = psz; }
CStringW::CStringW(WCHAR ch, int nRepeat) : CStringW()
{
    if (nRepeat <= 0) return;
    Reserve(nRepeat);
    for (int i = 0; i < nRepeat; i++) m_pch[i] = ch;
    m_nLen = nRepeat;
    m_pch[m_nLen] = 0;
}
// Only owned buffers are freed; s_empty never is.
CStringW::~CStringW() { if (m_nCap) free(m_pch); }

CStringW& CStringW::operator=(const CStringW& s) { if (this != &s) Assign(s.m_pch, s.m_nLen); return *this; }
CStringW& CStringW::operator=(CStringW&& s) noexcept
{
    if (this != &s) {
        // The current buffer is released before the other's is taken over.
        if (m_nCap) free(m_pch);
        m_pch = s.m_pch; m_nLen = s.m_nLen; m_nCap = s.m_nCap;
        s.m_pch = s_empty; s.m_nLen = 0; s.m_nCap = 0;
    }
    return *this;
}
CStringW& CStringW::operator=(LPCWSTR psz)
{
    if (psz && IS_INTRESOURCE(psz)) { LoadString((UINT)(UINT_PTR)psz); return *this; }
    Assign(psz, WideLen(psz));
    return *this;
}
CStringW& CStringW::operator=(LPCSTR psz)
{
    if (!psz || !*psz) { Empty(); return *this; }
    // The count includes the terminator: "abc" gives 4, so m_nLen ends as 3.
    int n = MultiByteToWideChar(CP_UTF8, 0, psz, -1, NULL, 0);
    if (n <= 0) { Empty(); return *this; }
    Reserve(n);
    MultiByteToWideChar(CP_UTF8, 0, psz, -1, m_pch, n);
    m_nLen = n - 1;
    m_pch[m_nLen] = 0;
    return *this;
}
CStringW& CStringW::operator=(WCHAR ch) { Assign(&ch, 1); return *this; }

void CStringW::Reserve(int n)
{
    // Afterwards capacity always exceeds n, leaving room for the terminator. Starting from the
    // current capacity or 16, it doubles; Reserve(20) on an empty string allocates 32.
    if (n < m_nCap) return;
    int cap = m_nCap ? m_nCap : 16;
    while (cap <= n) cap *= 2;
    WCHAR* p = (WCHAR*)malloc(sizeof(WCHAR) * cap);
    if (!p) abort();
    // The old contents and terminator are copied; for an unallocated string this is just s_empty's
    // terminator.
    memcpy(p, m_pch, sizeof(WCHAR) * (m_nLen + 1));
    if (m_nCap) free(m_pch);
    m_pch = p;
    m_nCap = cap;
}

void CStringW::Assign(LPCWSTR pch, int n)
{
    if (n <= 0 || !pch) { Empty(); return; }
    // When the source lies inside the current contents, it is moved in place, because reallocating
    // would free the source before copying.
    if (pch >= m_pch && pch < m_pch + m_nLen + 1 && m_nCap) {
        // assigning part of ourselves
        memmove(m_pch, pch, sizeof(WCHAR) * n);
    } else {
        // Clearing the length first makes Reserve copy only a terminator instead of the old text.
        m_nLen = 0;
        if (m_nCap) m_pch[0] = 0;
        Reserve(n);
        memcpy(m_pch, pch, sizeof(WCHAR) * n);
    }
    m_nLen = n;
    m_pch[n] = 0;
}

void CStringW::Append(LPCWSTR pch, int n)
{
    if (n <= 0 || !pch) return;
    // Appending from our own buffer goes through a copy, because Reserve may free the memory pch
    // points into.
    if (m_nCap && pch >= m_pch && pch <= m_pch + m_nLen) {
        CStringW copy(pch, n);
        Append(copy.m_pch, n);
        return;
    }
    Reserve(m_nLen + n);
    memcpy(m_pch + m_nLen, pch, sizeof(WCHAR) * n);
    m_nLen += n;
    m_pch[m_nLen] = 0;
}

void CStringW::Empty()
{
    m_nLen = 0;
    if (m_nCap) m_pch[0] = 0;
}

LPWSTR CStringW::GetBuffer(int nMin)
{
    // The buffer never shrinks below the current length. Callers write into it and then call
    // ReleaseBuffer to set the length.
    if (nMin < m_nLen) nMin = m_nLen;
    Reserve(nMin);
    return m_pch;
}

LPWSTR CStringW::GetBufferSetLength(int n)
{
    if (n < 0) n = 0;
    Reserve(n);
    m_nLen = n;
    m_pch[n] = 0;
    return m_pch;
}

void CStringW::ReleaseBuffer(int n)
{
    if (!m_nCap) { m_nLen = 0; return; }
    // A negative n means "measure up to the terminator", capped at m_nCap - 1 when no terminator
    // lies within the buffer.
    if (n < 0) {
        n = 0;
        while (n < m_nCap && m_pch[n]) n++;
        if (n >= m_nCap) n = m_nCap - 1;
    }
    if (n >= m_nCap) n = m_nCap - 1;
    m_nLen = n;
    m_pch[n] = 0;
}

BOOL CStringW::LoadString(UINT nID)
{
    LPCWSTR p = NULL;
    // A buffer size of 0 makes LoadStringW return a read-only pointer to the resource text and its
    // length. That text need not be terminated, so Assign copies n characters and adds one. The
    // executable's module is searched.
    int n = ::LoadStringW(GetModuleHandleW(NULL), nID, (LPWSTR)&p, 0);
    if (n <= 0 || !p) { Empty(); return FALSE; }
    Assign(p, n);
    return TRUE;
}

int CStringW::Compare(LPCWSTR psz) const
{
    LPCWSTR a = m_pch, b = psz ? psz : s_empty;
    while (*a && *a == *b) { a++; b++; }
    // Compares UTF-16 code units as unsigned values and returns their difference, e.g. "ab" vs
    // "ac" gives -1.
    return (int)(unsigned short)*a - (int)(unsigned short)*b;
}

int CStringW::CompareNoCase(LPCWSTR psz) const
{
    // lstrcmpiW does a locale-aware case-insensitive comparison; a null argument compares as
    // empty.
    return lstrcmpiW(m_pch, psz ? psz : s_empty);
}

int CStringW::Find(WCHAR ch, int nStart) const
{
    if (nStart < 0) nStart = 0;
    for (int i = nStart; i < m_nLen; i++)
        if (m_pch[i] == ch) return i;
    return -1;
}

int CStringW::Find(LPCWSTR psz, int nStart) const
{
    int n = WideLen(psz);
    if (nStart < 0) nStart = 0;
    // An empty needle matches at nStart when that index is within the string: on a 5-character
    // string, nStart 3 gives 3 and nStart 6 gives -1.
    if (n == 0) return nStart <= m_nLen ? nStart : -1;
    for (int i = nStart; i + n <= m_nLen; i++)
        if (memcmp(m_pch + i, psz, sizeof(WCHAR) * n) == 0) return i;
    return -1;
}

int CStringW::ReverseFind(WCHAR ch) const
{
    for (int i = m_nLen - 1; i >= 0; i--)
        if (m_pch[i] == ch) return i;
    return -1;
}

int CStringW::FindOneOf(LPCWSTR chars) const
{
    for (int i = 0; i < m_nLen; i++)
        for (LPCWSTR c = chars; c && *c; c++)
            if (m_pch[i] == *c) return i;
    return -1;
}

CStringW CStringW::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0) nFirst = 0;
    if (nFirst > m_nLen) nFirst = m_nLen;
    if (nCount < 0) nCount = 0;
    // Both ends are clamped: "hello".Mid(3, 10) gives "lo", and a start past the end gives "".
    if (nCount > m_nLen - nFirst) nCount = m_nLen - nFirst;
    return CStringW(m_pch + nFirst, nCount);
}

CStringW CStringW::Left(int n) const { return Mid(0, n); }
CStringW CStringW::Right(int n) const
{
    if (n < 0) n = 0;
    if (n > m_nLen) n = m_nLen;
    return CStringW(m_pch + m_nLen - n, n);
}

// Case mapping is done in place by the system's locale-aware routine.
CStringW& CStringW::MakeUpper() { if (m_nLen) CharUpperBuffW(m_pch, m_nLen); return *this; }
CStringW& CStringW::MakeLower() { if (m_nLen) CharLowerBuffW(m_pch, m_nLen); return *this; }
CStringW& CStringW::MakeReverse()
{
    for (int i = 0, j = m_nLen - 1; i < j; i++, j--) { WCHAR t = m_pch[i]; m_pch[i] = m_pch[j]; m_pch[j] = t; }
    return *this;
}

// Only these six ASCII whitespace characters count as space.
static bool IsSpaceW(WCHAR c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

CStringW& CStringW::TrimLeft()
{
    int i = 0;
    while (i < m_nLen && IsSpaceW(m_pch[i])) i++;
    if (i) Delete(0, i);
    return *this;
}
CStringW& CStringW::TrimRight()
{
    int n = m_nLen;
    while (n > 0 && IsSpaceW(m_pch[n - 1])) n--;
    // The length shrinks in place; this can happen only for an owned buffer, since n differs from
    // a nonzero m_nLen.
    if (n != m_nLen) { m_nLen = n; m_pch[n] = 0; }
    return *this;
}
// Trimming the right first leaves fewer characters for TrimLeft's Delete to move.
CStringW& CStringW::Trim() { TrimRight(); return TrimLeft(); }
CStringW& CStringW::TrimLeft(WCHAR ch)
{
    int i = 0;
    while (i < m_nLen && m_pch[i] == ch) i++;
    if (i) Delete(0, i);
    return *this;
}
CStringW& CStringW::TrimRight(WCHAR ch)
{
    int n = m_nLen;
    while (n > 0 && m_pch[n - 1] == ch) n--;
    if (n != m_nLen) { m_nLen = n; m_pch[n] = 0; }
    return *this;
}

int CStringW::Replace(LPCWSTR pszOld, LPCWSTR pszNew)
{
    int nOld = WideLen(pszOld);
    // An empty search string replaces nothing and returns 0.
    if (nOld == 0) return 0;
    CStringW out;
    int count = 0, i = 0;
    while (i < m_nLen) {
        // Matches are taken left to right without overlap: replacing "aa" with "b" in "aaa" gives
        // "ba" and a count of 1.
        if (i + nOld <= m_nLen && memcmp(m_pch + i, pszOld, sizeof(WCHAR) * nOld) == 0) {
            out += pszNew;
            i += nOld;
            count++;
        } else {
            out.AppendChar(m_pch[i++]);
        }
    }
    // The string is left untouched when nothing matched.
    if (count) *this = out;
    return count;
}

int CStringW::Replace(WCHAR chOld, WCHAR chNew)
{
    int count = 0;
    for (int i = 0; i < m_nLen; i++)
        if (m_pch[i] == chOld) { m_pch[i] = chNew; count++; }
    return count;
}

int CStringW::Remove(WCHAR ch)
{
    int j = 0, n = m_nLen;
    for (int i = 0; i < n; i++)
        if (m_pch[i] != ch) m_pch[j++] = m_pch[i];
    // The loop compacts kept characters to the front, and the return value is the number removed.
    // An unallocated string is empty, so nothing runs.
    if (m_nCap) { m_nLen = j; m_pch[j] = 0; }
    return n - j;
}

int CStringW::Insert(int nIndex, LPCWSTR psz)
{
    if (nIndex < 0) nIndex = 0;
    if (nIndex > m_nLen) nIndex = m_nLen;
    // The tail and the inserted text are copied before truncation, so psz may point into this
    // string. For example, "abc".Insert(1, L"X") gives "aXbc" and returns 4.
    CStringW tail = Mid(nIndex);
    CStringW ins(psz);
    GetBufferSetLength(nIndex);
    *this += ins;
    *this += tail;
    return m_nLen;
}

int CStringW::Delete(int nIndex, int nCount)
{
    if (nIndex < 0) nIndex = 0;
    // A non-positive count or a start at or past the end leaves the string unchanged and returns
    // its length.
    if (nCount <= 0 || nIndex >= m_nLen) return m_nLen;
    if (nCount > m_nLen - nIndex) nCount = m_nLen - nIndex;
    // The tail moves down together with its terminator.
    memmove(m_pch + nIndex, m_pch + nIndex + nCount, sizeof(WCHAR) * (m_nLen - nIndex - nCount + 1));
    m_nLen -= nCount;
    return m_nLen;
}

CStringW CStringW::Tokenize(LPCWSTR tokens, int& iStart) const
{
    auto isTok = [tokens](WCHAR c) { for (LPCWSTR t = tokens; t && *t; t++) if (*t == c) return true; return false; };
    // A negative iStart means tokenizing has finished; it stays -1 and an empty string is
    // returned.
    if (iStart < 0) { iStart = -1; return CStringW(); }
    int i = iStart;
    while (i < m_nLen && isTok(m_pch[i])) i++;
    if (i >= m_nLen) { iStart = -1; return CStringW(); }
    int j = i;
    while (j < m_nLen && !isTok(m_pch[j])) j++;
    // iStart skips the delimiter that ended the token. For "a,," + "b" split on ",", the calls
    // return "a" (iStart 2), then "b" (iStart 5), then an empty string with iStart -1.
    iStart = j + 1;
    return Mid(i, j - i);
}

CStringW CStringW::SpanIncluding(LPCWSTR chars) const
{
    int i = 0;
    for (; i < m_nLen; i++) {
        bool in = false;
        for (LPCWSTR c = chars; c && *c; c++) if (*c == m_pch[i]) { in = true; break; }
        if (!in) break;
    }
    // The result is the longest prefix made only of characters from chars; a null set gives "".
    return Left(i);
}

CStringW CStringW::SpanExcluding(LPCWSTR chars) const
{
    int i = FindOneOf(chars);
    // When no character from the set occurs, the whole string is returned.
    return i < 0 ? *this : Left(i);
}

CStringW operator+(const CStringW& a, const CStringW& b) { CStringW r(a); r += b; return r; }
CStringW operator+(const CStringW& a, LPCWSTR b) { CStringW r(a); r += b; return r; }
CStringW operator+(LPCWSTR a, const CStringW& b) { CStringW r(a); r += b; return r; }
CStringW operator+(const CStringW& a, WCHAR b) { CStringW r(a); r += b; return r; }
// A leading character is turned into a string through the repeat constructor with a count of 1.
CStringW operator+(WCHAR a, const CStringW& b) { CStringW r(a, 1); r += b; return r; }

void CStringW::Format(LPCWSTR fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    FormatV(fmt, ap);
    va_end(ap);
}

void CStringW::Format(UINT nFormatID, ...)
{
    CStringW fmt;
    // A missing format resource gives an empty format and so an empty result.
    fmt.LoadString(nFormatID);
    va_list ap;
    va_start(ap, nFormatID);
    FormatV(fmt, ap);
    va_end(ap);
}

void CStringW::AppendFormat(LPCWSTR fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    AppendFormatV(fmt, ap);
    va_end(ap);
}

void CStringW::FormatV(LPCWSTR fmt, va_list args)
{
    // Formatting into a separate string allows arguments to point at this string's own text.
    CStringW out;
    AfxFormatStringV(out, fmt, args);
    *this = static_cast<CStringW&&>(out);
}

void CStringW::AppendFormatV(LPCWSTR fmt, va_list args)
{
    CStringW out;
    AfxFormatStringV(out, fmt, args);
    *this += out;
}

// The format engine. Numbers go through the C library's narrow printf (ASCII output);
// strings and characters are handled here so that 16-bit text is never given to glibc.
static void PadAppend(CStringW& out, LPCWSTR s, int n, int width, bool left, WCHAR pad)
{
    if (!left) for (int i = n; i < width; i++) out.AppendChar(pad);
    out.Append(s, n);
    if (left) for (int i = n; i < width; i++) out.AppendChar(' ');
}

void AfxFormatStringV(CStringW& out, LPCWSTR fmt, va_list args)
{
    va_list ap;
    // Working on a copy lets this function advance through the arguments independently of the
    // caller's va_list.
    va_copy(ap, args);
    if (!fmt) { va_end(ap); return; }
    for (LPCWSTR p = fmt; *p; p++) {
        if (*p != '%') { out.AppendChar(*p); continue; }
        LPCWSTR start = p++;
        // "%%" produces a single '%'.
        if (*p == '%') { out.AppendChar('%'); continue; }
        char flags[8]; int nf = 0;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0') {
            // At most six flags are kept, which leaves room in nfmt; any extra flags are skipped.
            if (nf < 6) flags[nf++] = (char)*p;
            p++;
        }
        flags[nf] = 0;
        int width = -1, prec = -1;
        if (*p == '*') { width = va_arg(ap, int); p++; }
        else if (*p >= '0' && *p <= '9') { width = 0; while (*p >= '0' && *p <= '9') width = width * 10 + (*p++ - '0'); }
        if (*p == '.') {
            p++;
            prec = 0;
            if (*p == '*') { prec = va_arg(ap, int); p++; }
            else while (*p >= '0' && *p <= '9') prec = prec * 10 + (*p++ - '0');
        }
        bool left = false;
        for (int i = 0; i < nf; i++) if (flags[i] == '-') left = true;
        // A '*' width such as -5 turns on left justification with width 5; -1 equals the no-width
        // marker and so stays none.
        if (width < 0 && width != -1) { left = true; width = -width; }
        // size modifiers
        int size = 0;  // 0 int, 1 long (32-bit on Windows), 2 64-bit, -1 short, 3 pointer-size
        bool narrowStr = false, wideStr = false;
        for (;;) {
            // 'h' means short or narrow, 'l' long or wide, "ll" and "I64" 64-bit, "I32" 32-bit,
            // and a lone 'I' or 'z' pointer size. 'L' is consumed and ignored.
            if (*p == 'h') { size = -1; narrowStr = true; p++; }
            else if (*p == 'l') { p++; if (*p == 'l') { size = 2; p++; } else { size = 1; wideStr = true; } }
            else if (*p == 'I' && p[1] == '6' && p[2] == '4') { size = 2; p += 3; }
            else if (*p == 'I' && p[1] == '3' && p[2] == '2') { size = 1; p += 3; }
            else if (*p == 'I' || *p == 'z') { size = 3; p++; }
            else if (*p == 'L') { p++; }
            else break;
        }
        WCHAR conv = *p;
        // When the format ends inside a conversion, the partial text is copied verbatim and
        // formatting stops.
        if (!conv) { out.Append(start, (int)(p - start)); break; }
        char nfmt[32];
        char buf[512];
        switch (conv) {
        case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': {
            long long v;
            unsigned long long uv;
            bool isSigned = (conv == 'd' || conv == 'i');
            // 64-bit and pointer-size values are read as 64-bit; all others are read as 32-bit
            // unsigned and sign-extended for %d and %i.
            if (size == 2 || size == 3) { uv = va_arg(ap, unsigned long long); v = (long long)uv; }
            else { unsigned int t = va_arg(ap, unsigned int); uv = t; v = (int)t; }
            // The 'h' size truncates the value to 16 bits.
            if (size == -1) { v = (short)v; uv = (unsigned short)uv; }
            int k = 0;
            nfmt[k++] = '%';
            for (int i = 0; i < nf; i++) nfmt[k++] = flags[i];
            if (width >= 0) k += snprintf(nfmt + k, sizeof(nfmt) - k, "%d", width);
            if (prec >= 0) k += snprintf(nfmt + k, sizeof(nfmt) - k, ".%d", prec);
            // The length is always "ll" so snprintf reads a long long: "%-5ld" becomes "%-5lld".
            nfmt[k++] = 'l'; nfmt[k++] = 'l'; nfmt[k++] = (char)conv; nfmt[k] = 0;
            if (isSigned) snprintf(buf, sizeof(buf), nfmt, v);
            else if (size == 2 || size == 3) snprintf(buf, sizeof(buf), nfmt, uv);
            else snprintf(buf, sizeof(buf), nfmt, (unsigned long long)(unsigned int)uv);
            // snprintf's ASCII output is widened through the UTF-8 constructor.
            out += CStringW(buf);
            break;
        }
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': {
            double d = va_arg(ap, double);
            int k = 0;
            nfmt[k++] = '%';
            for (int i = 0; i < nf; i++) nfmt[k++] = flags[i];
            if (width >= 0) k += snprintf(nfmt + k, sizeof(nfmt) - k, "%d", width);
            if (prec >= 0) k += snprintf(nfmt + k, sizeof(nfmt) - k, ".%d", prec);
            nfmt[k++] = (char)conv; nfmt[k] = 0;
            snprintf(buf, sizeof(buf), nfmt, d);
            out += CStringW(buf);
            break;
        }
        case 'p': {
            void* v = va_arg(ap, void*);
            // %p always prints 16 uppercase hex digits, ignoring width and flags.
            snprintf(buf, sizeof(buf), "%016llX", (unsigned long long)(UINT_PTR)v);
            out += CStringW(buf);
            break;
        }
        case 'c': case 'C': {
            WCHAR ch = (WCHAR)va_arg(ap, int);
            // With %C or %hc, the argument's low byte becomes the character value.
            if (conv == 'C' || narrowStr) ch = (WCHAR)(unsigned char)ch;
            PadAppend(out, &ch, 1, width, left, ' ');
            break;
        }
        case 's': case 'S': {
            // Narrow text comes from %S without 'l' or from any 'h'; %s and %ls read wide strings.
            // A null pointer prints "(null)".
            bool narrow = (conv == 'S' && !wideStr) || narrowStr;
            if (narrow) {
                const char* s = va_arg(ap, const char*);
                CStringW w(s ? s : "(null)");
                int n = w.GetLength();
                // Precision limits characters of the converted wide text, not bytes of the UTF-8
                // input.
                if (prec >= 0 && prec < n) n = prec;
                PadAppend(out, w, n, width, left, ' ');
            } else {
                LPCWSTR s = va_arg(ap, LPCWSTR);
                static const WCHAR nul[] = {'(', 'n', 'u', 'l', 'l', ')', 0};
                if (!s) s = nul;
                int n = 0;
                while (s[n] && (prec < 0 || n < prec)) n++;
                PadAppend(out, s, n, width, left, ' ');
            }
            break;
        }
        default:
            // An unknown conversion is copied verbatim with its letter, e.g. "%5q", and consumes
            // no argument.
            out.Append(start, (int)(p - start + 1));
            break;
        }
    }
    va_end(ap);
}

CStringW::Utf8::Utf8(LPCWSTR s)
{
    // n includes the terminator. Allocating at least one byte keeps m_p valid and terminated even
    // when conversion fails.
    int n = WideCharToMultiByte(CP_UTF8, 0, s ? s : L"", -1, NULL, 0, NULL, NULL);
    m_p = (char*)malloc(n > 0 ? n : 1);
    if (!m_p) abort();
    m_p[0] = 0;
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, s ? s : L"", -1, m_p, n, NULL, NULL);
}
CStringW::Utf8::~Utf8() { free(m_p); }

CW2A::CW2A(LPCWSTR s, UINT cp)
{
    // cp selects the target code page; the buffer lives until the holder is destroyed.
    int n = WideCharToMultiByte(cp, 0, s ? s : L"", -1, NULL, 0, NULL, NULL);
    m_p = (char*)malloc(n > 0 ? n : 1);
    if (!m_p) abort();
    m_p[0] = 0;
    if (n > 0) WideCharToMultiByte(cp, 0, s ? s : L"", -1, m_p, n, NULL, NULL);
}
CW2A::~CW2A() { free(m_p); }

CA2W::CA2W(LPCSTR s, UINT cp)
{
    // This mirrors CW2A in the other direction, sizing in WCHARs and treating null input as an
    // empty string.
    int n = MultiByteToWideChar(cp, 0, s ? s : "", -1, NULL, 0);
    m_p = (WCHAR*)malloc(sizeof(WCHAR) * (n > 0 ? n : 1));
    if (!m_p) abort();
    m_p[0] = 0;
    if (n > 0) MultiByteToWideChar(cp, 0, s ? s : "", -1, m_p, n);
}
CA2W::~CA2W() { free(m_p); }
