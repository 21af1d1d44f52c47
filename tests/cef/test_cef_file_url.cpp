/*
 * Checks CefUrlToFilePath against a table of inputs: plain paths, file URLs in the spellings it
 * accepts, and addresses that are not local files. Plain paths only have '/' turned into '\' and
 * are never unescaped. File URLs lose their scheme, a localhost host, the query and the fragment,
 * and have %XX escapes decoded as UTF-8. On refusal, including a result too long for the buffer,
 * the output must be an empty string.
 */
#include "win_gtest.h"
#include "src/cef_file_url.h"

namespace {

struct UrlCase
{
    const WCHAR* url;
    const WCHAR* path;  // NULL: not a local file
};

const UrlCase kUrlCases[] = {
    // plain paths pass as they are, '/' turned into '\'
    {L"Z:\\tmp\\a.webp", L"Z:\\tmp\\a.webp"},
    {L"C:/Users/me/a.webp", L"C:\\Users\\me\\a.webp"},
    {L"c:\\a b\\预览.webp", L"c:\\a b\\预览.webp"},
    {L"C:\\dir%20x\\a.webp", L"C:\\dir%20x\\a.webp"},  // no unescaping in a path
    {L"\\\\server\\share\\a.webp", L"\\\\server\\share\\a.webp"},
    {L"\\tmp\\a.webp", L"\\tmp\\a.webp"},
    {L"a.webp", L"a.webp"},
    // file URLs
    {L"file:///Z:/tmp/a.webp", L"Z:\\tmp\\a.webp"},
    {L"file:///C:/Program%20Files/a.webp", L"C:\\Program Files\\a.webp"},
    {L"FILE:///c:/a.webp", L"c:\\a.webp"},
    {L"file:/C:/a.webp", L"C:\\a.webp"},
    {L"file://localhost/C:/a.webp", L"C:\\a.webp"},
    {L"file://LOCALHOST/C:/a.webp", L"C:\\a.webp"},
    {L"file://C:/a.webp", L"C:\\a.webp"},
    {L"file:///C|/a.webp", L"C:\\a.webp"},
    {L"file:///C:\\dir\\a.webp", L"C:\\dir\\a.webp"},
    {L"file:///Z:/tmp/%E9%A2%84%E8%A7%88.webp", L"Z:\\tmp\\预览.webp"},
    {L"file:///Z:/tmp/%e9%a2%84%e8%a7%88.webp", L"Z:\\tmp\\预览.webp"},
    {L"file:///Z:/tmp/预览 1.webp", L"Z:\\tmp\\预览 1.webp"},
    {L"file:///Z:/a%25b.webp", L"Z:\\a%b.webp"},
    {L"file:///Z:/a%2.webp", L"Z:\\a%2.webp"},    // not an escape
    {L"file:///Z:/a%zz.webp", L"Z:\\a%zz.webp"},
    {L"file:///Z:/a.webp%", L"Z:\\a.webp%"},
    {L"file:///Z:/a.webp?x=1", L"Z:\\a.webp"},
    {L"file:///Z:/a.webp#top", L"Z:\\a.webp"},
    {L"file:///Z:/a%23b.webp", L"Z:\\a#b.webp"},
    {L"file:///tmp/a.webp", L"\\tmp\\a.webp"},
    {L"file://server/share/a.webp", L"\\\\server\\share\\a.webp"},
    {L"file:////server/share/a.webp", L"\\\\server\\share\\a.webp"},
    // not a local file
    {L"", NULL},
    {L"about:blank", NULL},
    {L"http://example.com/a.webp", NULL},
    {L"https://example.com/C:/a.webp", NULL},
    {L"data:image/webp;base64,UklGRg==", NULL},
    {L"files:///C:/a.webp", NULL},
    {L"file:///Z:/a%00b.webp", NULL},  // an escaped zero would cut the path
    {L"file://", NULL},
    {L"file:///Z:/a.webp?%00", L"Z:\\a.webp"},  // the query is dropped before unescaping
    {L"file:///", L"\\"},
};

TEST(CefFileUrl, Table)
{
    for (const UrlCase& c : kUrlCases) {
        WCHAR path[MAX_PATH];
        bool ok = CefUrlToFilePath(c.url, path, MAX_PATH);
        // The message prints path on any mismatch, so the function must leave it terminated in
        // every outcome.
        EXPECT_EQ(c.path != NULL, ok) << "url: " << U8(c.url) << " gave " << U8(path);
        if (c.path && ok) {
            EXPECT_EQ(U8(c.path), U8(path)) << "url: " << U8(c.url);
        }
        if (!ok) {
            EXPECT_EQ(0, path[0]) << "url: " << U8(c.url);
        }
    }
}

TEST(CefFileUrl, PathThatDoesNotFitIsRefused)
{
    WCHAR path[8];
    EXPECT_FALSE(CefUrlToFilePath(L"C:\\abcdefg", path, 8));  // 10 characters and the zero
    EXPECT_EQ(0, path[0]);
    // "C:\abcd" is 7 characters plus the zero, which exactly fills 8.
    EXPECT_TRUE(CefUrlToFilePath(L"C:\\abcd", path, 8));
    // The URL form decodes to the same too-long path and is refused in the same way.
    EXPECT_FALSE(CefUrlToFilePath(L"file:///C:/abcdefg", path, 8));
    EXPECT_FALSE(CefUrlToFilePath(NULL, path, 8));
    // A NULL input or a NULL output buffer gives false.
    EXPECT_FALSE(CefUrlToFilePath(L"C:\\a", NULL, 8));
}

} // namespace
