/*
 * Builds what a copied picture leaves on the clipboard: the file URL of its path, "HTML Format"
 * text around an image tag for that URL, and a DROPFILES list naming the file. Each block is made
 * in a movable global handle before the clipboard is opened. Ownership passes to the clipboard
 * only when SetClipboardData accepts a handle; every handle not accepted is freed here.
 */
#include "wb_clipboard.h"
#include <shlobj.h>
#include <stdio.h>

namespace {

bool KeptInUrl(unsigned char c)
{
    // Bytes are taken as unsigned, so every byte of a multi-byte UTF-8 sequence falls outside
    // these ranges and is escaped, e.g. é becomes %C3%A9.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/' || c == ':';
}

HGLOBAL GlobalCopy(const void* data, size_t size)
{
    // Clipboard data must live in movable global memory.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    void* p = h ? GlobalLock(h) : NULL;
    if (!p) {
        if (h) GlobalFree(h);
        return NULL;
    }
    memcpy(p, data, size);
    GlobalUnlock(h);
    return h;
}

// One file in a DROPFILES list, wide, ended by two zeros.
HGLOBAL FileList(LPCWSTR path)
{
    const size_t chars = (size_t)lstrlenW(path);
    // The zero-filled tail supplies both the path's terminator and the list's. For example, "C:\a"
    // takes 6 characters, 12 bytes after the header.
    std::vector<BYTE> block(sizeof(DROPFILES) + (chars + 2) * sizeof(WCHAR), 0);
    DROPFILES* d = (DROPFILES*)block.data();
    // pFiles is the list's offset from the start of the block.
    d->pFiles = sizeof(DROPFILES);
    d->fWide = TRUE;
    memcpy(d + 1, path, chars * sizeof(WCHAR));
    return GlobalCopy(block.data(), block.size());
}

bool Put(UINT format, HGLOBAL h)
{
    if (!h) return false;
    if (SetClipboardData(format, h)) return true;
    // A handle the clipboard refused is still owned here and must be freed.
    GlobalFree(h);
    return false;
}

}  // namespace

std::string WbFileUrl(LPCWSTR path)
{
    std::vector<WCHAR> p(path, path + lstrlenW(path));
    for (WCHAR& c : p)
        if (c == L'\\') c = L'/';
    std::string u8;
    const int n = p.empty() ? 0 : WideCharToMultiByte(CP_UTF8, 0, p.data(), (int)p.size(), NULL, 0, NULL, NULL);
    if (n > 0) {
        u8.resize(n);
        WideCharToMultiByte(CP_UTF8, 0, p.data(), (int)p.size(), &u8[0], n, NULL, NULL);
    }
    // "//server/share/..." keeps its server as the URL's host; a drive path gets an empty one.
    std::string url = u8.compare(0, 2, "//") == 0 ? "file:" : "file:///";
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : u8) {
        if (KeptInUrl(c)) {
            url += (char)c;
        } else {
            url += '%';
            // The high nibble comes first, then the low one: a space, 0x20, becomes %20.
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

std::string WbHtmlClip(const std::string& url)
{
    static const char kHeader[] =
        "Version:0.9\r\nStartHTML:%010u\r\nEndHTML:%010u\r\nStartFragment:%010u\r\nEndFragment:%010u\r\n";
    const std::string source = "SourceURL:" + url + "\r\n";
    const std::string before = "<html><body>\r\n<!--StartFragment-->";
    const std::string fragment = "<img src=\"" + url + "\">";
    const std::string after = "<!--EndFragment-->\r\n</body></html>";
    char header[256];
    // The header is first formatted with zeros to learn its length. Each %010u field is exactly
    // ten digits for any unsigned value, so the real formatting has the same length, 105 bytes.
    const unsigned headerLen = (unsigned)snprintf(header, sizeof(header), kHeader, 0u, 0u, 0u, 0u);
    // The SourceURL line sits before StartHTML. With a 16-byte url it takes 28 bytes, so StartHTML
    // is 133.
    const unsigned startHtml = headerLen + (unsigned)source.size();
    const unsigned startFragment = startHtml + (unsigned)before.size();
    const unsigned endFragment = startFragment + (unsigned)fragment.size();
    const unsigned endHtml = endFragment + (unsigned)after.size();
    snprintf(header, sizeof(header), kHeader, startHtml, endHtml, startFragment, endFragment);
    return header + source + before + fragment + after;
}

bool WbCopyPicture(const WbPicture& pic, COLORREF background)
{
    HGLOBAL dib = pic.MakeDib(0, background);
    HGLOBAL html = NULL, files = NULL;
    // A picture without a path gets only the DIB.
    if (pic.Path()[0]) {
        const std::string clip = WbHtmlClip(WbFileUrl(pic.Path()));
        html = GlobalCopy(clip.c_str(), clip.size() + 1);
        files = FileList(pic.Path());
    }
    const UINT htmlFormat = RegisterClipboardFormatW(L"HTML Format");
    if (!OpenClipboard(NULL)) {
        for (HGLOBAL h : {dib, html, files})
            if (h) GlobalFree(h);
        return false;
    }
    EmptyClipboard();
    bool put = Put(CF_DIB, dib);
    // Put comes first in each "or", so a later format is still put after an earlier one succeeded.
    if (htmlFormat) put = Put(htmlFormat, html) || put;
    else if (html) GlobalFree(html);
    put = Put(CF_HDROP, files) || put;
    CloseClipboard();
    return put;
}
