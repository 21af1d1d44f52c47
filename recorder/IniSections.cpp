#include "IniSections.h"
#include "FileCopy.h"
#include <algorithm>
#include <vector>

namespace {

enum Encoding { ANSI, UTF8, UTF16LE, UTF16BE };

const BYTE kBomUtf8[] = {0xEF, 0xBB, 0xBF};
const BYTE kBomUtf16LE[] = {0xFF, 0xFE};

// The whole file; empty for a missing file. 0 or the error code when it is there but unreadable.
DWORD ReadWholeFile(LPCWSTR path, std::vector<BYTE>& out)
{
    HANDLE h = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (h == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : ::GetLastError();
    LARGE_INTEGER size;
    DWORD err = 0, got = 0;
    if (!::GetFileSizeEx(h, &size) || size.QuadPart >= 0x40000000) err = ERROR_FILE_TOO_LARGE;
    if (!err) {
        out.resize((size_t)size.QuadPart);
        if (!out.empty() && (!::ReadFile(h, out.data(), (DWORD)out.size(), &got, NULL) || got != out.size()))
            err = ::GetLastError() ? ::GetLastError() : ERROR_READ_FAULT;
    }
    ::CloseHandle(h);
    return err;
}

// The file's text in its own encoding, as the profile functions read it (by its byte-order mark,
// else in the ANSI code page), walked in code units without converting the whole of it.
class CIniText {
public:
    explicit CIniText(const std::vector<BYTE>& b) : m_p(b.data()), m_nBytes(b.size())
    {
        if (m_nBytes >= 3 && memcmp(m_p, kBomUtf8, 3) == 0) {
            m_enc = UTF8;
            m_nStart = 3;
        } else if (m_nBytes >= 2 && ((m_p[0] == 0xFF && m_p[1] == 0xFE) || (m_p[0] == 0xFE && m_p[1] == 0xFF))) {
            m_enc = m_p[0] == 0xFF ? UTF16LE : UTF16BE;
            m_nStart = 2;
        } else {
            m_enc = m_nBytes ? ANSI : UTF16LE;  // a new file is written as UTF-16
        }
        m_nUnit = m_enc == UTF16LE || m_enc == UTF16BE ? 2 : 1;
        m_nUnits = (int)((m_nBytes - m_nStart) / m_nUnit);
    }
    Encoding GetEncoding() const { return m_enc; }
    int Units() const { return m_nUnits; }
    // Byte offset of unit i.
    size_t Byte(int i) const { return m_nStart + (size_t)i * m_nUnit; }
    // Unit i: a character for UTF-16, a byte otherwise (line breaks, brackets, '=' and blanks are
    // single bytes in the ANSI code pages and UTF-8).
    WCHAR At(int i) const
    {
        const BYTE* q = m_p + Byte(i);
        if (m_nUnit == 1) return *q;
        return m_enc == UTF16LE ? (WCHAR)(q[0] | q[1] << 8) : (WCHAR)(q[1] | q[0] << 8);
    }
    // Units [a, b) as text.
    CString Slice(int a, int b) const
    {
        CString s;
        if (b <= a) return s;
        const BYTE* q = m_p + Byte(a);
        if (m_nUnit == 2) {
            LPWSTR w = s.GetBufferSetLength(b - a);
            for (int i = 0; i < b - a; i++, q += 2) w[i] = m_enc == UTF16LE ? (WCHAR)(q[0] | q[1] << 8) : (WCHAR)(q[1] | q[0] << 8);
            return s;
        }
        const UINT cp = m_enc == UTF8 ? CP_UTF8 : CP_ACP;
        int n = ::MultiByteToWideChar(cp, 0, (LPCSTR)q, b - a, NULL, 0);
        ::MultiByteToWideChar(cp, 0, (LPCSTR)q, b - a, s.GetBufferSetLength(n), n);
        return s;
    }
    const BYTE* Data() const { return m_p; }

private:
    const BYTE* m_p;
    size_t m_nBytes, m_nStart = 0;
    Encoding m_enc;
    int m_nUnit, m_nUnits;
};

// Text in an encoding; FALSE when the ANSI code page cannot hold it.
BOOL EncodeText(const CString& s, Encoding enc, std::vector<BYTE>& out)
{
    const int n = s.GetLength();
    if (enc == ANSI || enc == UTF8) {
        const UINT cp = enc == ANSI ? CP_ACP : CP_UTF8;
        // Without best fit a character the code page lacks counts as lost (Ł is not written as L).
        const DWORD flags = enc == ANSI ? WC_NO_BEST_FIT_CHARS : 0;
        BOOL lost = FALSE;
        int len = ::WideCharToMultiByte(cp, flags, s, n, NULL, 0, NULL, enc == ANSI ? &lost : NULL);
        if (lost) return FALSE;
        out.resize(len);
        ::WideCharToMultiByte(cp, flags, s, n, (LPSTR)out.data(), len, NULL, NULL);
        return TRUE;
    }
    out.resize(2 * (size_t)n);
    LPCWSTR p = s;
    for (int i = 0; i < n; i++) {
        BYTE lo = (BYTE)(p[i] & 0xFF), hi = (BYTE)(p[i] >> 8);
        out[2 * i] = enc == UTF16LE ? lo : hi;
        out[2 * i + 1] = enc == UTF16LE ? hi : lo;
    }
    return TRUE;
}

bool IsBlank(WCHAR c) { return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f' || c == 0x1A; }
bool IsBreak(WCHAR c) { return c == L'\r' || c == L'\n'; }

// New text in place of units [from, to).
struct Edit {
    int from, to;
    CString text;
};

CString KeyLine(const CIniKey& k)
{
    CString v = k.value;
    v.Replace(L'\r', L' ');
    v.Replace(L'\n', L' ');
    return CString(k.name) + L"=" + v;
}

// The section name of a line as the profile reader takes it: between '[' and the last ']'.
BOOL SectionName(const CString& line, CString& name)
{
    if (line.IsEmpty() || line[0] != L'[') return FALSE;
    int close = line.ReverseFind(L']');
    if (close <= 0) return FALSE;
    name = line.Mid(1, close - 1);
    return TRUE;
}

// Where the keys go: edits for the lines of the first section of each name, and new sections.
std::vector<Edit> PlanEdits(const CIniText& t, const CIniSection* pSections, int nSections)
{
    std::vector<Edit> edits;
    std::vector<bool> seenSection(nSections, false);
    std::vector<std::vector<bool>> seenKey(nSections);
    for (int s = 0; s < nSections; s++) seenKey[s].assign(pSections[s].count, false);
    int current = -1;  // the section being read, when it is one of ours
    int lastEnd = -1;  // end of its last line
    auto closeSection = [&]() {
        if (current < 0) return;
        CString add;
        for (int k = 0; k < pSections[current].count; k++)
            if (!seenKey[current][k]) add += L"\r\n" + KeyLine(pSections[current].keys[k]);
        if (!add.IsEmpty()) edits.push_back(Edit{lastEnd, lastEnd, add});
        current = -1;
    };
    // Lines as the profile reader splits them: runs of line breaks end a line, blanks around it
    // do not count, "[name]" starts a section.
    const int n = t.Units();
    for (int i = 0; i < n;) {
        int a = i;
        while (i < n && !IsBreak(t.At(i))) i++;
        int b = i;
        while (i < n && IsBreak(t.At(i))) i++;
        while (a < b && IsBlank(t.At(a))) a++;
        while (b > a && IsBlank(t.At(b - 1))) b--;
        if (a == b) continue;
        CString name;
        if (t.At(a) == L'[' && SectionName(t.Slice(a, b), name)) {
            closeSection();
            for (int s = 0; s < nSections; s++)
                if (!seenSection[s] && name.CompareNoCase(pSections[s].name) == 0) {
                    seenSection[s] = true;
                    current = s;
                    lastEnd = b;
                    break;
                }
            continue;
        }
        if (current < 0) continue;
        lastEnd = b;
        int nameEnd = a;
        while (nameEnd < b && t.At(nameEnd) != L'=') nameEnd++;
        while (nameEnd > a && IsBlank(t.At(nameEnd - 1))) nameEnd--;
        const CString key = t.Slice(a, nameEnd);
        const CIniSection& sec = pSections[current];
        for (int k = 0; k < sec.count; k++)
            if (!seenKey[current][k] && key.CompareNoCase(sec.keys[k].name) == 0) {
                seenKey[current][k] = true;
                edits.push_back(Edit{a, b, KeyLine(sec.keys[k])});
                break;
            }
    }
    closeSection();
    CString tail;
    for (int s = 0; s < nSections; s++) {
        if (seenSection[s]) continue;
        tail += CString(L"[") + pSections[s].name + L"]\r\n";
        for (int k = 0; k < pSections[s].count; k++) tail += KeyLine(pSections[s].keys[k]) + L"\r\n";
    }
    if (!tail.IsEmpty()) {
        if (n > 0 && !IsBreak(t.At(n - 1))) tail = L"\r\n" + tail;
        edits.push_back(Edit{n, n, tail});
    }
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& x, const Edit& y) { return x.from < y.from; });
    return edits;
}

}  // namespace

DWORD WriteIniSections(LPCWSTR pszPath, const CIniSection* pSections, int nSections)
{
    std::vector<BYTE> bytes;
    if (DWORD err = ReadWholeFile(pszPath, bytes)) return err;
    const CIniText t(bytes);
    const std::vector<Edit> edits = PlanEdits(t, pSections, nSections);

    // The new text goes straight into the new file: the lines between the edits as they were,
    // the edits in the file's encoding. A new file, or an ANSI one that cannot hold a value,
    // becomes UTF-16 with its byte-order mark.
    Encoding enc = t.GetEncoding();
    std::vector<std::vector<BYTE>> encoded(edits.size());
    bool whole = bytes.empty();
    for (size_t e = 0; e < edits.size(); e++)
        if (!EncodeText(edits[e].text, enc, encoded[e])) whole = true;
    if (whole) {
        enc = UTF16LE;
        for (size_t e = 0; e < edits.size(); e++) EncodeText(edits[e].text, enc, encoded[e]);
    }
    const bool convert = whole;  // (a UTF-16 file never needs it; an empty one has nothing to convert)
    return WriteFileInPlace(pszPath, [&](HANDLE h) -> DWORD {
        std::vector<BYTE> piece;
        // units [a, b) of the old text, as they are or in UTF-16
        auto copy = [&](int a, int b) -> DWORD {
            if (b <= a) return 0;
            if (!convert) return WriteAllBytes(h, t.Data() + t.Byte(a), (DWORD)(t.Byte(b) - t.Byte(a)));
            EncodeText(t.Slice(a, b), UTF16LE, piece);
            return WriteAllBytes(h, piece.data(), (DWORD)piece.size());
        };
        DWORD err = 0;
        if (whole) err = WriteAllBytes(h, kBomUtf16LE, sizeof(kBomUtf16LE));
        else err = WriteAllBytes(h, t.Data(), (DWORD)t.Byte(0));  // the byte-order mark as it was
        int at = 0;
        for (size_t e = 0; e < edits.size() && !err; e++) {
            err = copy(at, edits[e].from);
            if (!err && !encoded[e].empty()) err = WriteAllBytes(h, encoded[e].data(), (DWORD)encoded[e].size());
            at = edits[e].to;
        }
        return err ? err : copy(at, t.Units());
    });
}
