/*
 * Tests the wide string type. It keeps its own copy of its input and treats null, empty and
 * default alike, with a non-null c_str. Copies get separate storage, a move empties its source,
 * and self-assignment keeps the text. It also converts from UTF-8 and can take a length-limited
 * prefix.
 */
#include "win_gtest.h"
#include "cef_browser.h"

namespace {

TEST(CefString, KeepsItsOwnCopy)
{
    WCHAR buf[] = L"Z:\\tmp\\预览.webp";
    CefString s(buf);
    // Changing the source buffer after construction must not show through s.
    buf[0] = L'C';
    EXPECT_EQ(U8(L"Z:\\tmp\\预览.webp"), U8(s.c_str()));
    EXPECT_EQ((size_t)lstrlenW(L"Z:\\tmp\\预览.webp"), s.length());
    EXPECT_EQ(std::string(U8(L"Z:\\tmp\\预览.webp")), s.ToString());
}

TEST(CefString, EmptyAndNullGiveAnEmptyString)
{
    const WCHAR* none = NULL;
    CefString fromNull(none), fromEmpty(L""), byDefault;
    for (const CefString* s : {&fromNull, &fromEmpty, &byDefault}) {
        EXPECT_TRUE(s->empty());
        ASSERT_NE(nullptr, s->c_str());
        EXPECT_EQ(0, s->c_str()[0]);
        EXPECT_EQ("", s->ToString());
    }
    EXPECT_TRUE(fromNull == byDefault);
}

TEST(CefString, CopiesMovesAndCompares)
{
    CefString a(L"file:///C:/a.webp");
    CefString b(a);
    EXPECT_TRUE(a == b);
    EXPECT_NE(a.c_str(), b.c_str());  // separate storage
    CefString c(std::move(b));
    // The moved-from string is left empty, not sharing c's text.
    EXPECT_TRUE(b.empty());
    EXPECT_TRUE(c == a);
    c = c;  // self-assignment keeps the text
    EXPECT_EQ("file:///C:/a.webp", c.ToString());
    b = a;
    a.clear();
    EXPECT_EQ("file:///C:/a.webp", b.ToString());
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(CefString(L"abc") == CefString(L"abd"));
    EXPECT_FALSE(CefString(L"abc") == CefString(L"ab"));
}

TEST(CefString, FromUtf8AndWithLength)
{
    CefString s("生成的WebP");
    EXPECT_EQ(U8(L"生成的WebP"), U8(s.c_str()));
    // The length is counted in UTF-16 units: three CJK characters plus four letters make 7.
    EXPECT_EQ(7u, s.length());
    CefString cut(L"abcdef", 3);
    EXPECT_EQ("abc", cut.ToString());
}

} // namespace
