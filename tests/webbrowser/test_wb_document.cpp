/*
 * Tests the document object the browser control hands out, mostly its copy road. Navigate and
 * Document call members 104 and 203. MarkClipboard puts a known text on the clipboard.
 * CopyFirstImage walks images, body, control range and execCommand. ReadCopy gathers every
 * clipboard format, the dropped file names, the HTML text and the DIB width. SplitHtml checks the
 * offsets in the "HTML Format" header and cuts out the page, fragment and source. The tests
 * compare what a copy leaves against the picture, its file and its file URL, and check that other
 * commands and members are refused.
 */
#include "win_gtest.h"
#include "wb_fixture.h"
#include "webbrowser.h"
#include "htmlcontrolrange.h"
#include "TempDir.h"
#include "wb_clipboard.h"
#include "src/cef_file_url.h"
#include <shellapi.h>
#include <algorithm>

namespace {

HRESULT Navigate(CWnd& w, LPCWSTR url)
{
    static const BYTE parms[] = VTS_BSTR VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT;
    return w.InvokeHelper(104, DISPATCH_METHOD, VT_EMPTY, NULL, parms, url, NULL, NULL, NULL, NULL);
}

IDispatch* Document(CWnd& w)
{
    IDispatch* d = NULL;
    // A NULL result means the property could not be read; a non-null document must be released by
    // the caller.
    w.InvokeHelper(203, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, NULL);
    return d;
}

// Puts a marker text on the clipboard, so a later check sees whether it was replaced.
void MarkClipboard()
{
    // EmptyClipboard removes every earlier format, so any DIB, HTML or file list seen later came
    // from the copy under test.
    ASSERT_TRUE(OpenClipboard(NULL));
    EmptyClipboard();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
    lstrcpyW((LPWSTR)GlobalLock(h), L"mark");
    GlobalUnlock(h);
    SetClipboardData(CF_UNICODETEXT, h);
    CloseClipboard();
}

// The copy road: images -> item(0) -> control element; body -> IHTMLElement2 ->
// createControlRange -> IHTMLControlRange -> add -> execCommand "Copy". S_OK when each step did.
HRESULT CopyFirstImage(IDispatch* disp, LPCWSTR command = L"Copy")
{
    IHTMLDocument2* doc = NULL;
    // Each later step runs only while hr still holds success, so hr ends as the first failure
    // along the chain.
    HRESULT hr = disp->QueryInterface(IID_IHTMLDocument2, (void**)&doc);
    if (FAILED(hr)) return hr;
    IHTMLElementCollection* images = NULL;
    hr = doc->get_images(&images);
    IDispatch* image = NULL;
    if (SUCCEEDED(hr)) {
        VARIANT name, index;
        VariantInit(&name);
        // The first image is chosen by index 0 passed as VT_I4, with the second variant left
        // empty.
        V_VT(&name) = VT_I4;
        V_I4(&name) = 0;
        VariantInit(&index);
        hr = images->item(name, index, &image);
        images->Release();
    }
    IHTMLElement* body = NULL;
    if (SUCCEEDED(hr)) hr = doc->get_body(&body);
    IHTMLElement2* body2 = NULL;
    if (SUCCEEDED(hr)) hr = body->QueryInterface(IID_IHTMLElement2, (void**)&body2);
    IDispatch* rangeDisp = NULL;
    if (SUCCEEDED(hr)) hr = body2->createControlRange(&rangeDisp);
    IHTMLControlRange* range = NULL;
    if (SUCCEEDED(hr)) hr = rangeDisp->QueryInterface(IID_IHTMLControlRange, (void**)&range);
    IHTMLControlElement* ctl = NULL;
    if (SUCCEEDED(hr)) hr = image->QueryInterface(IID_IHTMLControlElement, (void**)&ctl);
    if (SUCCEEDED(hr)) hr = range->add(ctl);
    if (SUCCEEDED(hr)) {
        VARIANT value;
        VariantInit(&value);
        VARIANT_BOOL done = VARIANT_FALSE;
        BSTR cmd = SysAllocString(command);
        hr = range->execCommand(cmd, VARIANT_FALSE, value, &done);
        SysFreeString(cmd);
        // A command that returns success but reports it was not done is still turned into E_FAIL.
        if (SUCCEEDED(hr) && done != VARIANT_TRUE) hr = E_FAIL;
    }
    // Every pointer that was obtained is released whichever step failed; those still NULL are
    // skipped.
    for (IUnknown* p : {(IUnknown*)ctl, (IUnknown*)range, (IUnknown*)rangeDisp, (IUnknown*)body2, (IUnknown*)body,
                        (IUnknown*)image, (IUnknown*)doc})
        if (p) p->Release();
    return hr;
}

class WbDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_host.Open()); }
    void TearDown() override { m_host.DestroyWindow(); }
    CWbHost m_host;
};

TEST_F(WbDocumentTest, CopyPutsTheFirstFrameOnTheClipboard)
{
    ASSERT_EQ(S_OK, Navigate(m_host.m_browser, WbTestUrl(L"anim3.gif")));
    IDispatch* doc = Document(m_host.m_browser);
    ASSERT_TRUE(doc);
    MarkClipboard();
    ASSERT_EQ(S_OK, CopyFirstImage(doc));
    doc->Release();

    ASSERT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    ASSERT_TRUE(OpenClipboard(NULL));
    HGLOBAL h = (HGLOBAL)GetClipboardData(CF_DIB);
    ASSERT_TRUE(h);
    const BITMAPINFOHEADER* bih = (const BITMAPINFOHEADER*)GlobalLock(h);
    // The first frame is 40 x 30 at 24 bits. Each row is 40 x 3 = 120 bytes, already a multiple of
    // 4, so row 15 and column 20 give the middle pixel. The bytes are stored blue, green, red.
    EXPECT_EQ(40, bih->biWidth);
    EXPECT_EQ(30, abs(bih->biHeight));
    ASSERT_EQ(24, bih->biBitCount);
    const BYTE* px = (const BYTE*)(bih + 1) + 15 * 120 + 20 * 3;
    EXPECT_EQ(RGB(255, 0, 0), RGB(px[2], px[1], px[0]));  // the red first frame
    GlobalUnlock(h);
    CloseClipboard();
}

// The clipboard's "HTML Format" split by its header: the page, the fragment and the source.
struct HtmlClip {
    bool ok = false;
    std::string version, page, fragment, source;
};

HtmlClip SplitHtml(const std::string& clip)
{
    HtmlClip h;
    auto field = [&](const char* name) -> std::string {
        // Prefixing "\r\n" matches a name only at the start of a line; the value then runs to the
        // next line break.
        const std::string key = std::string("\r\n") + name;
        const size_t at = clip.find(key);
        if (at == std::string::npos) return "";
        const size_t from = at + key.size(), end = clip.find("\r\n", from);
        return clip.substr(from, end == std::string::npos ? std::string::npos : end - from);
    };
    // Version sits at offset 0 with no line break before it, so it is read here rather than
    // through field.
    if (clip.compare(0, 8, "Version:") != 0) return h;
    h.version = clip.substr(8, clip.find("\r\n") - 8);
    // atol gives 0 for a missing field, and the sh > 0 test below then rejects the clip.
    const long sh = atol(field("StartHTML:").c_str()), eh = atol(field("EndHTML:").c_str());
    const long sf = atol(field("StartFragment:").c_str()), ef = atol(field("EndFragment:").c_str());
    // The offsets must rise in the order StartHTML, StartFragment, EndFragment, EndHTML, and
    // EndHTML must equal the size. For example, 100, 140, 160, 200 for a 200-byte clip.
    if (!(sh > 0 && sh <= sf && sf <= ef && ef <= eh && eh == (long)clip.size())) return h;
    h.page = clip.substr(sh, eh - sh);
    h.fragment = clip.substr(sf, ef - sf);
    h.source = field("SourceURL:");
    // The fragment lies between the markers the format names.
    h.ok = clip.compare(sf - 20, 20, "<!--StartFragment-->") == 0 && clip.compare(ef, 18, "<!--EndFragment-->") == 0;
    return h;
}

struct Copied {
    std::vector<CString> files;
    std::string html;
    int width = 0;
    std::vector<UINT> formats;
};

Copied ReadCopy()
{
    Copied c;
    if (!OpenClipboard(NULL)) return c;
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) c.formats.push_back(f);
    if (HDROP drop = (HDROP)GetClipboardData(CF_HDROP)) {
        // Passing 0xFFFFFFFF as the index asks for the number of files in the drop.
        const UINT n = DragQueryFileW(drop, 0xFFFFFFFF, NULL, 0);
        for (UINT i = 0; i < n; i++) {
            WCHAR name[MAX_PATH * 2];
            if (DragQueryFileW(drop, i, name, MAX_PATH * 2)) c.files.push_back(name);
        }
    }
    if (HGLOBAL h = GetClipboardData(RegisterClipboardFormatW(L"HTML Format"))) {
        const char* p = (const char*)GlobalLock(h);
        // strnlen is bounded by the block size, because the global block may be larger than the
        // text or may lack a terminator.
        if (p) c.html.assign(p, strnlen(p, GlobalSize(h)));
        GlobalUnlock(h);
    }
    if (HGLOBAL h = GetClipboardData(CF_DIB)) {
        const BITMAPINFOHEADER* bih = (const BITMAPINFOHEADER*)GlobalLock(h);
        if (bih) c.width = bih->biWidth;
        GlobalUnlock(h);
    }
    CloseClipboard();
    return c;
}

// What the platform's browser puts for a picture of a local file: the picture, HTML showing
// it from the file's URL, and the file itself; whether the page was asked for by its path or
// its URL, in a folder whose name needs escaping.
TEST_F(WbDocumentTest, CopyPutsThePictureItsHtmlAndItsFile)
{
    // The folder name mixes CJK characters, a space, '#' and '%', so the file URLs must escape
    // them.
    CTempDir dir(L"wb copy 动图 #1%");
    const CString gif = dir.File(L"a b.gif"), png = dir.File(L"静.png");
    ASSERT_TRUE(CopyFileW(WbTestFile(L"anim3.gif"), gif, FALSE));
    ASSERT_TRUE(CopyFileW(WbTestFile(L"still.png"), png, FALSE));
    const CString gifUrl(WbFileUrl(gif).c_str());
    const struct {
        const char* name;
        CString navigate, file;
        int width;
    } cases[] = {
        {"GIF by its path", gif, gif, 40},
        {"GIF by a file URL", gifUrl, gif, 40},
        {"PNG by its path", png, png, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(S_OK, Navigate(m_host.m_browser, c.navigate));
        IDispatch* doc = Document(m_host.m_browser);
        ASSERT_TRUE(doc);
        MarkClipboard();
        ASSERT_EQ(S_OK, CopyFirstImage(doc));
        doc->Release();
        const Copied got = ReadCopy();
        ASSERT_EQ(1u, got.files.size());
        EXPECT_EQ(U8(c.file), U8(got.files[0]));
        if (c.width) EXPECT_EQ(c.width, got.width);
        EXPECT_NE(0, got.width);
        const UINT html = RegisterClipboardFormatW(L"HTML Format");
        for (UINT f : {(UINT)CF_DIB, html, (UINT)CF_HDROP})
            EXPECT_NE(got.formats.end(), std::find(got.formats.begin(), got.formats.end(), f)) << f;
        // No plain text is offered alongside the picture, its HTML and its file.
        EXPECT_EQ(got.formats.end(), std::find(got.formats.begin(), got.formats.end(), (UINT)CF_UNICODETEXT));

        const HtmlClip h = SplitHtml(got.html);
        ASSERT_TRUE(h.ok) << got.html;
        EXPECT_EQ("0.9", h.version);
        EXPECT_EQ(0u, h.page.find("<html>")) << h.page;
        const std::string url = WbFileUrl(c.file);
        EXPECT_EQ("<img src=\"" + url + "\">", h.fragment);
        EXPECT_EQ(url, h.source);
        // An address any reader takes: ASCII, and the file's path again.
        EXPECT_EQ(std::string::npos, url.find_first_of(" #\"<>&")) << url;
        for (unsigned char ch : url) EXPECT_LT(ch, 0x80) << url;
        WCHAR back[MAX_PATH * 2];
        ASSERT_TRUE(CefUrlToFilePath(CString(url.c_str()), back, MAX_PATH * 2)) << url;
        EXPECT_EQ(U8(c.file), U8(back));
    }
}

TEST(WbFileUrl, DrivesAndServersWithEscapes)
{
    const struct {
        LPCWSTR path;
        const char* url;
    } cases[] = {
        {L"C:\\users\\me\\Temp\\23-59-58-12-31-41.gif", "file:///C:/users/me/Temp/23-59-58-12-31-41.gif"},
        {L"Z:\\tmp\\a b\\100%#1.gif", "file:///Z:/tmp/a%20b/100%25%231.gif"},
        {L"C:\\动图\\x.gif", "file:///C:/%E5%8A%A8%E5%9B%BE/x.gif"},
        {L"\\\\server\\share\\x.gif", "file://server/share/x.gif"},
        {L"C:\\a&b\"<'>.gif", "file:///C:/a%26b%22%3C%27%3E.gif"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.url, WbFileUrl(c.path)) << U8(c.path);
        WCHAR back[MAX_PATH];
        ASSERT_TRUE(CefUrlToFilePath(CString(c.url), back, MAX_PATH)) << c.url;
        EXPECT_EQ(U8(c.path), U8(back));
    }
}

TEST_F(WbDocumentTest, APageWithoutPicturesCopiesNothing)
{
    // This address shows the page that names it, which has no images, so the copy chain fails and
    // the marker text stays on the clipboard.
    ASSERT_EQ(S_OK, Navigate(m_host.m_browser, L"http://example.invalid/"));
    IDispatch* doc = Document(m_host.m_browser);
    ASSERT_TRUE(doc);
    MarkClipboard();
    EXPECT_TRUE(FAILED(CopyFirstImage(doc)));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    doc->Release();
}

TEST_F(WbDocumentTest, OnlyCopyIsServed)
{
    ASSERT_EQ(S_OK, Navigate(m_host.m_browser, WbTestUrl(L"still.png")));
    IDispatch* doc = Document(m_host.m_browser);
    ASSERT_TRUE(doc);
    MarkClipboard();
    // execCommand refuses every command other than Copy, and nothing reaches the clipboard.
    EXPECT_EQ(E_NOTIMPL, CopyFirstImage(doc, L"Paste"));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    // Any other member of the document.
    IHTMLDocument2* doc2 = NULL;
    ASSERT_EQ(S_OK, doc->QueryInterface(IID_IHTMLDocument2, (void**)&doc2));
    BSTR title = NULL;
    // Document members outside the copy road are refused as well.
    EXPECT_EQ(E_NOTIMPL, doc2->get_title(&title));
    doc2->Release();
    doc->Release();
}

// A document taken before another navigation keeps its own picture.
TEST_F(WbDocumentTest, AnEarlierDocumentStaysUsable)
{
    ASSERT_EQ(S_OK, Navigate(m_host.m_browser, WbTestUrl(L"anim3.gif")));
    IDispatch* doc = Document(m_host.m_browser);
    ASSERT_TRUE(doc);
    ASSERT_EQ(S_OK, Navigate(m_host.m_browser, WbTestUrl(L"still.png")));
    // The host window is destroyed before the copy; the earlier document still copies the GIF's
    // 40-pixel-wide frame.
    m_host.DestroyWindow();
    ASSERT_EQ(S_OK, CopyFirstImage(doc));
    doc->Release();
    ASSERT_TRUE(OpenClipboard(NULL));
    const BITMAPINFOHEADER* bih = (const BITMAPINFOHEADER*)GlobalLock(GetClipboardData(CF_DIB));
    ASSERT_TRUE(bih);
    EXPECT_EQ(40, bih->biWidth);
    // GetClipboardData is called again to unlock the same handle that was locked above.
    GlobalUnlock(GetClipboardData(CF_DIB));
    CloseClipboard();
}

}  // namespace
