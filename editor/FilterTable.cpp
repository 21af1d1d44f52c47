/*
 * Finds, loads and applies colour lookup tables. A table file is looked for in the program's
 * folder, then under APPDATA. Its PNG header must give 512 x 512 before CxImage decodes it, and
 * the decoded image is checked again. ApplyFilterTable turns the table into top-down row pointers
 * (TableRows, built by MakeRows). It then replaces each pixel's blue, green and red with the table
 * pixel that FilterTablePoint gives for that colour.
 */
#include "FilterTable.h"
#include <shlwapi.h>
#include <string.h>
#include <vector>

namespace {
const DWORD kAppDataChars = 256;  // buffer for APPDATA, terminator included

// TRUE when the file starts like a PNG whose header gives 512 x 512: a table of another size
// is never decoded.
BOOL HasTableHeader(LPCWSTR pszPath)
{
    // Sharing read and write lets the header be read while another handle has the file open; only
    // the first 24 bytes are read.
    HANDLE h = ::CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    BYTE head[24];
    DWORD got = 0;
    const BOOL read = ::ReadFile(h, head, sizeof(head), &got, NULL);
    ::CloseHandle(h);
    // A file shorter than 24 bytes cannot hold the signature plus the IHDR width and height, so it
    // is refused.
    if (!read || got != sizeof(head)) return FALSE;
    static const BYTE sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (memcmp(head, sig, 8) != 0 || memcmp(head + 12, "IHDR", 4) != 0) return FALSE;
    // PNG stores the IHDR width at bytes 16 to 19 and the height at 20 to 23, most significant
    // byte first.
    const DWORD w = (DWORD)head[16] << 24 | (DWORD)head[17] << 16 | (DWORD)head[18] << 8 | head[19];
    const DWORD hgt = (DWORD)head[20] << 24 | (DWORD)head[21] << 16 | (DWORD)head[22] << 8 | head[23];
    return w == FILTER_TABLE_SIDE && hgt == FILTER_TABLE_SIDE;
}

// Table rows from the picture's top, 3 bytes (B, G, R) a pixel.
struct TableRows {
    // row[0] is the table's top row, so a FilterTablePoint y indexes it directly.
    const BYTE* row[FILTER_TABLE_SIDE];
    std::vector<BYTE> copy;  // a 24-bit copy when the table has another depth
    // Bytes from one table pixel to the next: 3 or 4 for rows read in place, 3 for the copy.
    int step;
};

// Rows of 24- and 32-bit tables point into the table's own bits, so the table must outlive t.
// Other depths are converted pixel by pixel into t.copy. GetBits counts rows from the bottom,
// hence FILTER_TABLE_SIDE - 1 - y.
BOOL MakeRows(const CxImage* pTable, TableRows& t)
{
    const WORD bpp = pTable->GetBpp();
    if (bpp == 24 || bpp == 32) {
        t.step = bpp / 8;
        for (DWORD y = 0; y < FILTER_TABLE_SIDE; y++) t.row[y] = pTable->GetBits(FILTER_TABLE_SIDE - 1 - y);
        return TRUE;
    }
    t.step = 3;
    t.copy.resize((size_t)FILTER_TABLE_SIDE * FILTER_TABLE_SIDE * 3);
    for (DWORD y = 0; y < FILTER_TABLE_SIDE; y++) {
        BYTE* out = &t.copy[(size_t)y * FILTER_TABLE_SIDE * 3];
        for (DWORD x = 0; x < FILTER_TABLE_SIDE; x++) {
            const RGBQUAD c = pTable->GetPixelColor((long)x, (long)(FILTER_TABLE_SIDE - 1 - y), false);
            out[x * 3] = c.rgbBlue;
            out[x * 3 + 1] = c.rgbGreen;
            out[x * 3 + 2] = c.rgbRed;
        }
        t.row[y] = out;
    }
    return TRUE;
}

// Example: B 130, G 100, R 200 gives b 32, g 25, r 50, which is tile 0 of tile row 4: x = 50, y =
// 4 * 64 + 25 = 281.
inline const BYTE* Lookup(const TableRows& t, BYTE b, BYTE g, BYTE r)
{
    const POINT p = FilterTablePoint(r, g, b);
    return t.row[p.y] + p.x * t.step;
}
}  // namespace

// Example for table 3: the program folder's 3.fff is returned when it exists. Otherwise
// APPDATA\zelmo\3.fff is returned, unless pszAppData is NULL or empty, which keeps the first path.
// A NULL pszProgramDir is formatted as an empty folder.
CString FilterTablePathIn(int nIndex, LPCWSTR pszProgramDir, LPCWSTR pszAppData)
{
    CString path;
    path.Format(L"%s\\%d.fff", pszProgramDir ? pszProgramDir : L"", nIndex);
    if (::PathFileExistsW(path) || !pszAppData || !*pszAppData) return path;
    CString other;
    other.Format(L"%s\\zelmo\\%d.fff", pszAppData, nIndex);
    return other;
}

CString FilterTablePath(int nIndex)
{
    std::vector<WCHAR> module(32768);
    const DWORD n = ::GetModuleFileNameW(NULL, &module[0], (DWORD)module.size());
    CString dir;
    // n equal to the buffer size means the name was cut short; then, as when the call fails, dir
    // stays empty.
    if (n > 0 && n < module.size()) {
        dir = CString(&module[0]);
        const int slash = dir.ReverseFind(L'\\');
        dir = slash < 0 ? CString() : dir.Left(slash);
    }
    WCHAR appData[kAppDataChars];
    // The call returns the length without the terminator on success and the needed size when the
    // buffer is too small. So both 0 (unset) and 256 or more leave APPDATA out.
    const DWORD len = ::GetEnvironmentVariableW(L"APPDATA", appData, kAppDataChars);
    return FilterTablePathIn(nIndex, dir, len >= 1 && len < kAppDataChars ? appData : NULL);
}

BOOL IsFilterTable(const CxImage* pTable)
{
    return pTable && pTable->IsValid() && pTable->GetWidth() == FILTER_TABLE_SIDE &&
           pTable->GetHeight() == FILTER_TABLE_SIDE;
}

CxImage* LoadFilterTableImage(int nIndex)
{
    // Index 0 is the original picture, which has no table.
    if (nIndex < 1) return NULL;
    const CString path = FilterTablePath(nIndex);
    // The header check keeps a file of another size from being decoded at all; IsFilterTable then
    // checks the decoded result.
    if (!HasTableHeader(path)) return NULL;
    CxImage* pTable = new CxImage;
    if (!pTable->Load(path, CXIMAGE_FORMAT_PNG) || !IsFilterTable(pTable)) {
        delete pTable;
        return NULL;
    }
    return pTable;
}

BOOL LoadFilterTable(int nIndex, CxImage** ppTable)
{
    // Freed first so that a failed load leaves *ppTable NULL, never the previous table.
    delete *ppTable;
    *ppTable = NULL;
    if (nIndex < 1) return TRUE;
    *ppTable = LoadFilterTableImage(nIndex);
    return *ppTable != NULL;
}

void ApplyFilterTable(CxImage* pImage, const CxImage* pTable)
{
    if (!pImage || !pImage->IsValid() || !IsFilterTable(pTable)) return;
    TableRows t;
    MakeRows(pTable, t);
    const DWORD w = pImage->GetWidth(), h = pImage->GetHeight();
    const WORD bpp = pImage->GetBpp();
    // 24- and 32-bit pixels are rewritten in place as blue, green, red; the fourth byte of a
    // 32-bit pixel is not touched.
    if (bpp == 24 || bpp == 32) {
        const int step = bpp / 8;
        for (DWORD y = 0; y < h; y++) {
            BYTE* p = pImage->GetBits(y);
            for (DWORD x = 0; x < w; x++, p += step) {
                const BYTE* q = Lookup(t, p[0], p[1], p[2]);
                p[0] = q[0];
                p[1] = q[1];
                p[2] = q[2];
            }
        }
        return;
    }
    // Other depths go through GetPixelColor and SetPixelColor, whose false argument leaves the
    // alpha as it was.
    for (DWORD x = 0; x < w; x++)
        for (DWORD y = 0; y < h; y++) {
            RGBQUAD c = pImage->GetPixelColor((long)x, (long)y, true);
            const BYTE* q = Lookup(t, c.rgbBlue, c.rgbGreen, c.rgbRed);
            c.rgbBlue = q[0];
            c.rgbGreen = q[1];
            c.rgbRed = q[2];
            pImage->SetPixelColor((long)x, (long)y, c, false);
        }
}
