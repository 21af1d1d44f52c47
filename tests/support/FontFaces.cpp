/*
 * Enumerates TrueType faces through EnumFontFamiliesW on the screen DC. TrueTypeFamilies then
 * sorts and deduplicates those faces without regard to case. ComboItems reads a combo box's
 * strings so a face list can be compared with them.
 */
#include "FontFaces.h"
#include <algorithm>

namespace {
int CALLBACK Collect(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM lParam)
{
    // Faces starting with '@' are the vertical variants and are skipped. Returning 1 keeps the
    // enumeration going.
    if (type == TRUETYPE_FONTTYPE && lf->lfFaceName[0] != L'@') ((std::vector<CString>*)lParam)->push_back(lf->lfFaceName);
    return 1;
}
}  // namespace

std::vector<CString> EnumeratedTrueTypeFaces()
{
    std::vector<CString> faces;
    HDC dc = ::GetDC(NULL);
    ::EnumFontFamiliesW(dc, NULL, (FONTENUMPROCW)Collect, (LPARAM)&faces);
    ::ReleaseDC(NULL, dc);
    return faces;
}

std::vector<CString> TrueTypeFamilies()
{
    std::vector<CString> faces = EnumeratedTrueTypeFaces();
    auto less = [](const CString& a, const CString& b) { return lstrcmpiW(a, b) < 0; };
    // Sort and unique use the same case-insensitive comparison, so names that differ only in case
    // end up adjacent. Only one of each such run survives, so "Arial" and "arial" leave a single
    // entry.
    std::sort(faces.begin(), faces.end(), less);
    faces.erase(std::unique(faces.begin(), faces.end(),
                            [](const CString& a, const CString& b) { return lstrcmpiW(a, b) == 0; }),
                faces.end());
    return faces;
}

std::vector<CString> ComboItems(HWND hCombo)
{
    std::vector<CString> items;
    const int n = (int)::SendMessageW(hCombo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        const int len = (int)::SendMessageW(hCombo, CB_GETLBTEXTLEN, i, 0);
        CString s;
        // An empty item is still pushed as an empty string, so positions match the combo's
        // indices.
        if (len > 0) {
            ::SendMessageW(hCombo, CB_GETLBTEXT, i, (LPARAM)s.GetBuffer(len + 1));
            s.ReleaseBuffer(len);
        }
        items.push_back(s);
    }
    return items;
}
