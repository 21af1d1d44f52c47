// Helpers shared by the imaging-kit tests: paths, byte files and colour checks.
#pragma once
#include "win_gtest.h"
#include "ximage.h"
#include <vector>

// A Windows path held in a fixed buffer.
struct WPath {
    WCHAR s[MAX_PATH * 2];
    operator const WCHAR*() const { return s; }
};

// Z:\... path of an ImageMagick fixture.
WPath Fixture(const char* name);
// Z:\... path of a committed file under tests/cximage/data.
WPath DataFile(const char* name);

// A file in the Wine temp folder, deleted when it goes out of scope.
struct TempFile {
    explicit TempFile(const char* name);
    ~TempFile();
    WPath path;
};

std::vector<BYTE> ReadBytes(const WCHAR* path);
bool WriteBytes(const WCHAR* path, const std::vector<BYTE>& bytes);
bool FileExists(const WCHAR* path);

RGBQUAD Rgb(BYTE r, BYTE g, BYTE b);
// Largest channel difference between two colours (alpha ignored).
int ColorDiff(RGBQUAD a, RGBQUAD b);
std::string ColorText(RGBQUAD c);

// Colour at column x, row yTop (counted from the top) of the 32x16 ImageMagick "quad"
// fixture: red | lime over blue | white.
RGBQUAD QuadColor(long x, long yTop);

// Pixel at column x, row yTop counted from the top.
RGBQUAD PixelTop(const CxImage& img, long x, long yTop);

// Every pixel of img against the quad pattern; `margin` skips pixels that close to a block edge.
::testing::AssertionResult MatchesQuad(const CxImage& img, int tolerance, int margin = 0);

// A 24-bit image whose pixel (x, yTop) is R = x * 20, G = yTop * 20, B = 99.
CxImage MakeCoordImage(long w, long h);
