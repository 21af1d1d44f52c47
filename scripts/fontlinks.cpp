// Maps and links the prefix's fonts to one CJK font, as a Chinese Windows does:
//   fontlinks CJK-FACE CJK-FILE [ALIAS...]
// Every ALIAS (a face the dialogs name, "宋体", "MS Shell Dlg" ...) is replaced by CJK-FACE
// (HKCU\Software\Wine\Fonts\Replacements). Every other face of the families a face list
// offers (the TrueType ones but the vertical "@" ones), each style, gets CJK-FILE,CJK-FACE
// appended to its font link (HKLM\...\FontLink\SystemLink), so glyphs it lacks are drawn from
// the CJK font. Wine reads both when a process starts. Prints the number of faces linked.
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <vector>

namespace {

const WCHAR kReplacements[] = L"Software\\Wine\\Fonts\\Replacements";
const WCHAR kSystemLink[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink";

struct Faces {
    std::vector<std::vector<WCHAR>> names;
    bool Has(const WCHAR* face) const
    {
        for (const auto& n : names)
            if (lstrcmpiW(n.data(), face) == 0) return true;
        return false;
    }
    void Add(const WCHAR* face)
    {
        if (!Has(face)) names.emplace_back(face, face + lstrlenW(face) + 1);
    }
};

// A face name for a message (the C library's wide text is not Windows').
const char* U8(const WCHAR* s)
{
    static char text[256];
    WideCharToMultiByte(CP_UTF8, 0, s, -1, text, sizeof(text), NULL, NULL);
    return text;
}

int CALLBACK CollectFamily(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM lParam)
{
    if (type == TRUETYPE_FONTTYPE && lf->lfFaceName[0] != L'@') ((Faces*)lParam)->Add(lf->lfFaceName);
    return 1;
}

int CALLBACK CollectFace(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM lParam)
{
    if (type == TRUETYPE_FONTTYPE) ((Faces*)lParam)->Add(((const ENUMLOGFONTEXW*)lf)->elfFullName);
    return 1;
}

// Appends entry to the face's REG_MULTI_SZ link list unless it is there already (compared
// without case); the entries the prefix has keep their place in front.
bool AddLink(HKEY key, const WCHAR* face, const WCHAR* entry)
{
    std::vector<WCHAR> list;
    DWORD type = 0, bytes = 0;
    if (RegQueryValueExW(key, face, NULL, &type, NULL, &bytes) == ERROR_SUCCESS && type == REG_MULTI_SZ && bytes) {
        list.resize(bytes / sizeof(WCHAR) + 2, 0);
        if (RegQueryValueExW(key, face, NULL, &type, (BYTE*)list.data(), &bytes) != ERROR_SUCCESS) list.clear();
    }
    // The entries, each ending in its zero, without the list's closing zero.
    std::vector<WCHAR> entries;
    for (size_t i = 0; i < list.size() && list[i];) {
        const WCHAR* s = &list[i];
        const int n = lstrlenW(s);
        if (lstrcmpiW(s, entry) == 0) return true;
        entries.insert(entries.end(), s, s + n + 1);
        i += n + 1;
    }
    entries.insert(entries.end(), entry, entry + lstrlenW(entry) + 1);
    entries.push_back(0);
    return RegSetValueExW(key, face, 0, REG_MULTI_SZ, (const BYTE*)entries.data(), (DWORD)(entries.size() * sizeof(WCHAR))) ==
           ERROR_SUCCESS;
}

}  // namespace

int main()
{
    int argc = 0;
    WCHAR** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3) {
        fprintf(stderr, "usage: fontlinks CJK-FACE CJK-FILE [ALIAS...]\n");
        return 2;
    }
    const WCHAR* cjkFace = argv[1];
    const WCHAR* cjkFile = argv[2];
    Faces aliases;
    aliases.Add(cjkFace);
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kReplacements, 0, NULL, 0, KEY_SET_VALUE, NULL, &key, NULL) != ERROR_SUCCESS) {
        fprintf(stderr, "fontlinks: cannot open the font replacements\n");
        return 1;
    }
    for (int i = 3; i < argc; i++) {
        aliases.Add(argv[i]);
        RegSetValueExW(key, argv[i], 0, REG_SZ, (const BYTE*)cjkFace, (DWORD)((lstrlenW(cjkFace) + 1) * sizeof(WCHAR)));
    }
    RegCloseKey(key);

    // Wine looks a font's link up by the full name of the face it draws with ("DejaVu Sans
    // Bold", "Noto Sans Mono Regular"), which is the family's name only for some regular faces.
    // A memory DC: no window, so Wine starts no desktop (which would take the display this runs on).
    Faces families, faces;
    HDC dc = CreateCompatibleDC(NULL);
    EnumFontFamiliesW(dc, NULL, (FONTENUMPROCW)CollectFamily, (LPARAM)&families);
    for (const auto& f : families.names) {
        faces.Add(f.data());
        LOGFONTW lf;
        ZeroMemory(&lf, sizeof(lf));
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(lf.lfFaceName, f.data(), LF_FACESIZE);
        EnumFontFamiliesExW(dc, &lf, (FONTENUMPROCW)CollectFace, (LPARAM)&faces, 0);
    }
    DeleteDC(dc);
    if (!families.Has(cjkFace)) {
        fprintf(stderr, "fontlinks: the prefix has no font \"%s\"\n", U8(cjkFace));
        return 1;
    }
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSystemLink, 0, NULL, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, NULL, &key, NULL) !=
        ERROR_SUCCESS) {
        fprintf(stderr, "fontlinks: cannot open the font links\n");
        return 1;
    }
    std::vector<WCHAR> entry(cjkFile, cjkFile + lstrlenW(cjkFile));
    entry.push_back(L',');
    entry.insert(entry.end(), cjkFace, cjkFace + lstrlenW(cjkFace) + 1);
    int linked = 0;
    for (const auto& f : faces.names) {
        if (aliases.Has(f.data())) continue;  // the CJK font itself, or drawn by it
        if (!AddLink(key, f.data(), entry.data())) {
            fprintf(stderr, "fontlinks: cannot link \"%s\"\n", U8(f.data()));
            RegCloseKey(key);
            return 1;
        }
        linked++;
    }
    RegCloseKey(key);
    printf("%d\n", linked);
    return 0;
}
