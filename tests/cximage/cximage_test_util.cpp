/*
 * Turns build-time folder names into Wine Z: drive paths, creates per-process temp files, reads
 * and writes whole files, and checks decoded images against the 32x16 quad pattern. TempFile
 * deletes its file both when it is made and when it is destroyed. MatchesQuad reads pixels through
 * PixelTop, so callers count rows from the top while CxImage stores them from the bottom.
 * QuadColor gives the expected colour and ColorDiff the largest channel gap. MakeCoordImage writes
 * the same top-based coordinates, so a test can predict every pixel.
 */
#include "cximage_test_util.h"
#include <stdio.h>
#include <stdlib.h>

static void Utf8ToWide(const char* s, WCHAR* out, int cap)
{
    // MultiByteToWideChar returns 0 on invalid UTF-8 or a too-small buffer; the output is then cut
    // to an empty string so no partial text is used.
    if (!MultiByteToWideChar(CP_UTF8, 0, s, -1, out, cap)) out[0] = 0;
}

static WPath DosPath(const char* dir, const char* name)
{
    char unix_path[MAX_PATH * 2];
    // Example: dir "/src/fix" and name "quad.png" give "Z:/src/fix/quad.png", then
    // "Z:\src\fix\quad.png" after the slash swap. Wine maps Z: to the Unix root by default.
    // snprintf truncates paths that are too long.
    snprintf(unix_path, sizeof(unix_path), "Z:%s/%s", dir, name);
    for (char* p = unix_path; *p; p++)
        if (*p == '/') *p = '\\';
    WPath r;
    // The cap equals the size of WPath::s, so conversion cannot overrun it.
    Utf8ToWide(unix_path, r.s, MAX_PATH * 2);
    return r;
}

WPath Fixture(const char* name) { return DosPath(CXIMAGE_FIXTURES, name); }

WPath DataFile(const char* name) { return DosPath(CXIMAGE_DATA, name); }

TempFile::TempFile(const char* name)
{
    WCHAR dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    WCHAR file[MAX_PATH];
    char n[MAX_PATH];
    // The process id keeps parallel test processes apart; pid 42 and "bad.img" give
    // "cximage_42_bad.img".
    snprintf(n, sizeof(n), "cximage_%lu_%s", (unsigned long)GetCurrentProcessId(), name);
    Utf8ToWide(n, file, MAX_PATH);
    lstrcpynW(path.s, dir, MAX_PATH);
    // GetTempPathW returns the folder with a trailing backslash, so plain concatenation forms a
    // valid path.
    lstrcatW(path.s, file);
    // Removes any leftover from an earlier run so that FileExists checks start from a missing
    // file.
    DeleteFileW(path.s);
}

TempFile::~TempFile() { DeleteFileW(path.s); }

std::vector<BYTE> ReadBytes(const WCHAR* path)
{
    std::vector<BYTE> r;
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return r;
    // A missing file, an empty file and a short read all return an empty vector, so callers cannot
    // tell them apart.
    DWORD size = GetFileSize(h, NULL), got = 0;
    r.resize(size);
    if (size && (!ReadFile(h, r.data(), size, &got, NULL) || got != size)) r.clear();
    CloseHandle(h);
    return r;
}

bool WriteBytes(const WCHAR* path, const std::vector<BYTE>& bytes)
{
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    // CREATE_ALWAYS truncates an existing file. An empty vector still yields a zero-length file
    // and true, which the empty-file cases rely on.
    bool ok = bytes.empty() || (WriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, NULL) && put == bytes.size());
    CloseHandle(h);
    return ok;
}

bool FileExists(const WCHAR* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

RGBQUAD Rgb(BYTE r, BYTE g, BYTE b)
{
    // RGBQUAD stores blue, green, red, reserved in that order; alpha is set to 0.
    RGBQUAD c = {b, g, r, 0};
    return c;
}

int ColorDiff(RGBQUAD a, RGBQUAD b)
{
    // Example: (10,20,30) against (13,15,30) gives gaps of 3, 5 and 0, so the result is 5.
    int d = abs(a.rgbRed - b.rgbRed);
    if (abs(a.rgbGreen - b.rgbGreen) > d) d = abs(a.rgbGreen - b.rgbGreen);
    if (abs(a.rgbBlue - b.rgbBlue) > d) d = abs(a.rgbBlue - b.rgbBlue);
    return d;
}

std::string ColorText(RGBQUAD c)
{
    char s[64];
    snprintf(s, sizeof(s), "rgb(%d,%d,%d)", c.rgbRed, c.rgbGreen, c.rgbBlue);
    return s;
}

RGBQUAD QuadColor(long x, long yTop)
{
    // x < 16 is the left half and yTop < 8 the top half; (20,3) is therefore lime.
    if (yTop < 8) return x < 16 ? Rgb(255, 0, 0) : Rgb(0, 255, 0);
    return x < 16 ? Rgb(0, 0, 255) : Rgb(255, 255, 255);
}

RGBQUAD PixelTop(const CxImage& img, long x, long yTop)
{
    // CxImage row 0 is the bottom row, so in a 16-row image yTop 0 reads row 15.
    return img.GetPixelColor(x, (long)img.GetHeight() - 1 - yTop);
}

::testing::AssertionResult MatchesQuad(const CxImage& img, int tolerance, int margin)
{
    if (!img.IsValid()) return ::testing::AssertionFailure() << "invalid image: " << img.GetLastError();
    // The size is checked first so the loops never read outside the image.
    if (img.GetWidth() != 32 || img.GetHeight() != 16)
        return ::testing::AssertionFailure() << "size " << img.GetWidth() << "x" << img.GetHeight();
    for (long y = 0; y < 16; y++) {
        for (long x = 0; x < 32; x++) {
            // ex and ey are the position inside the 16x8 block. With margin 2, only ex 2..13 and
            // ey 2..5 are compared. The function stops at the first mismatch.
            long ex = x < 16 ? x : x - 16, ey = y < 8 ? y : y - 8;
            if (ex < margin || ex >= 16 - margin || ey < margin || ey >= 8 - margin) continue;
            RGBQUAD got = PixelTop(img, x, y), want = QuadColor(x, y);
            if (ColorDiff(got, want) > tolerance)
                return ::testing::AssertionFailure() << "pixel (" << x << "," << y << " from top) is " << ColorText(got)
                                                     << ", expected " << ColorText(want);
        }
    }
    return ::testing::AssertionSuccess();
}

CxImage MakeCoordImage(long w, long h)
{
    CxImage img;
    img.Create((DWORD)w, (DWORD)h, 24);
    for (long y = 0; y < h; y++)
        for (long x = 0; x < w; x++) img.SetPixelColor(x, h - 1 - y, Rgb((BYTE)(x * 20), (BYTE)(y * 20), 99));
    return img;
}
