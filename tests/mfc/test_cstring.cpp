/*
 * Checks CString formatting, resource loading and editing, comparing results as UTF-8 through U8.
 * Fmt hands its variable arguments to FormatV, so each EXPECT pairs one format string and its
 * arguments with the expected text.
 */
#include "win_gtest.h"
#include <afxwin.h>
#include "res/test_mfc_res.h"

namespace {

// The va_list is started here and ended right after FormatV has consumed it, before the result is
// converted and returned.
std::string Fmt(LPCWSTR fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    CString s;
    s.FormatV(fmt, ap);
    va_end(ap);
    return U8(s);
}

TEST(CStringFormat, Conversions)
{
    EXPECT_EQ("42|-7|4294967295", Fmt(L"%d|%d|%u", 42, -7, 0xFFFFFFFFu));
    EXPECT_EQ("ff|FF|00ff", Fmt(L"%x|%X|%04x", 255, 255, 255));
    EXPECT_EQ("#FFFF00", Fmt(L"#%02X%02X%02X", 255, 255, 0));
    // 3.46 with %.1f rounds to 3.5.
    EXPECT_EQ("3.5K, 310X250", Fmt(L"%.1fK, %dX%d", 3.46, 310, 250));
    EXPECT_EQ("1.250000", Fmt(L"%f", 1.25));
    EXPECT_EQ("x=A 100%", Fmt(L"x=%c %d%%", L'A', 100));
    EXPECT_EQ("[  ab][ab  ][  7][7  ][007]", Fmt(L"[%4s][%-4s][%3d][%-3d][%03d]", L"ab", L"ab", 7, 7, 7));
    // In a wide format %s takes a wide string and %S a narrow one.
    EXPECT_EQ("中文 narrow", Fmt(L"%s %S", L"中文", "narrow"));
    EXPECT_EQ("abc", Fmt(L"%.3s", L"abcdef"));
    EXPECT_EQ("123456789012", Fmt(L"%I64d", (long long)123456789012LL));
    // A null %s argument prints "(null)" rather than failing.
    EXPECT_EQ("(null)", Fmt(L"%s", (LPCWSTR)NULL));
    EXPECT_EQ("12:05:09:07.webp", Fmt(L"%02d:%02d:%02d:%02d.webp", 12, 5, 9, 7));
}

TEST(CStringFormat, AppendAndResource)
{
    CString s(L"a");
    s.AppendFormat(L"%d", 5);
    EXPECT_EQ("a5", U8(s));
    CString r;
    // Format with a resource id takes the string IDS_TEST_FORMAT as the format, here filled with 3
    // and a wide string.
    r.Format(IDS_TEST_FORMAT, 3, L"好");
    EXPECT_EQ("3 帧 好", U8(r));
    CString t;
    EXPECT_TRUE(t.LoadString(IDS_TEST_FORMAT));
    // A missing id returns FALSE and leaves t empty, though it held the string loaded just before.
    EXPECT_FALSE(t.LoadString(9999));
    EXPECT_TRUE(t.IsEmpty());
}

TEST(CString, Operations)
{
    CString s(L"Hello.World.webp");
    // "Hello.World" is 11 characters, so the last dot sits at index 11.
    EXPECT_EQ(11, s.ReverseFind(L'.'));
    EXPECT_EQ("webp", U8(s.Mid(s.ReverseFind(L'.') + 1)));
    EXPECT_EQ("Hello", U8(s.Left(5)));
    EXPECT_EQ("webp", U8(s.Right(4)));
    // Mid past the end gives an empty string, and Left past the end the whole string.
    EXPECT_EQ("", U8(s.Mid(100)));
    EXPECT_EQ("Hello.World.webp", U8(s.Left(100)));
    EXPECT_EQ(6, s.Find(L"World"));
    EXPECT_EQ(-1, s.Find(L"world"));
    EXPECT_EQ(0, s.CompareNoCase(L"hello.world.WEBP"));
    CString r(s);
    // Replace returns the number of replacements: two dots.
    EXPECT_EQ(2, r.Replace(L".", L"::"));
    EXPECT_EQ("Hello::World::webp", U8(r));
    EXPECT_EQ("Hello.World.webp", U8(s));  // copies are independent
    CString t(L"  x y  ");
    t.Trim();
    EXPECT_EQ("x y", U8(t));
    t.MakeUpper();
    EXPECT_EQ("X Y", U8(t));
    CString u = CString(L"ab") + L"cd" + L'e';
    EXPECT_EQ("abcde", U8(u));
    // Deletes two characters from index 1, "bc".
    u.Delete(1, 2);
    EXPECT_EQ("ade", U8(u));
    u.Insert(1, L"XY");
    EXPECT_EQ("aXYde", U8(u));
    EXPECT_TRUE(u == L"aXYde");
    EXPECT_TRUE(CString(L"a") < CString(L"b"));
}

TEST(CString, BufferAndSelfAppend)
{
    CString s;
    // GetBuffer(10) gives room for "buffer"; ReleaseBuffer with no length takes it from the
    // terminating null, 6.
    LPWSTR p = s.GetBuffer(10);
    lstrcpyW(p, L"buffer");
    s.ReleaseBuffer();
    EXPECT_EQ(6, s.GetLength());
    // Appending a string to itself: the source has to be read before its own buffer grows.
    s += s;
    EXPECT_EQ("bufferbuffer", U8(s));
    s = s.Mid(3);
    EXPECT_EQ("ferbuffer", U8(s));
    CString big;
    for (int i = 0; i < 1000; i++) big += L"0123456789";
    EXPECT_EQ(10000, big.GetLength());
    // A length of 3 for these narrow bytes shows they are read as UTF-8, not one character per
    // byte.
    CString utf8("äö€");
    EXPECT_EQ(3, utf8.GetLength());
    EXPECT_EQ("äö€", U8(utf8));
}

}  // namespace
