// The table file search, the cube mapping and the shipped tables.
#include "win_gtest.h"
#include <afxwin.h>
#include <stdlib.h>
#include <vector>
#include "FilterTable.h"
#include "TempDir.h"

namespace {
// Z:\ path of a Unix folder given at build time.
CString DosPath(const char* unixPath)
{
    // Each byte is widened on its own, so the folder is read as single-byte text; "/a/b" becomes
    // "Z:\a\b".
    CString s(L"Z:");
    for (const char* p = unixPath; *p; p++) s.AppendChar(*p == '/' ? L'\\' : (WCHAR)*p);
    return s;
}
// Fixture files sit directly in the FILTER_FIXTURES folder, so Fixture(L"one.png") is that folder
// followed by "\one.png".
CString Fixture(LPCWSTR name) { return DosPath(FILTER_FIXTURES) + L"\\" + name; }

// Pixel (x, yTop) counted from the top-left corner.
RGBQUAD Top(const CxImage& img, long x, long yTop)
{
    // CxImage stores rows bottom-up, so top row 0 of a 512-high image is stored row 511.
    return img.GetPixelColor(x, (long)img.GetHeight() - 1 - yTop, true);
}
void SetTop(CxImage& img, long x, long yTop, BYTE r, BYTE g, BYTE b)
{
    // RGBQUAD lists blue, green, red, so the arguments are stored in reverse order with the fourth
    // byte zero.
    RGBQUAD c = {b, g, r, 0};
    img.SetPixelColor(x, (long)img.GetHeight() - 1 - yTop, c, false);
}

// A table whose pixels name their own place: R = x mod 256, G = y mod 256, B = x / 256 + 2 * (y / 256).
CxImage CoordTable(DWORD bpp)
{
    // Pixel (300, 10) gets R 44, G 10 and B 1: the low bit of B carries the high bit of x, and the
    // next bit carries the high bit of y.
    CxImage t;
    t.Create(512, 512, bpp);
    for (long y = 0; y < 512; y++)
        for (long x = 0; x < 512; x++) SetTop(t, x, y, (BYTE)(x & 255), (BYTE)(y & 255), (BYTE)(x / 256 + 2 * (y / 256)));
    return t;
}
POINT Decode(RGBQUAD c)
{
    // Undoes CoordTable: B 3, R 44 and G 10 give x = 44 + 256 = 300 and y = 10 + 256 = 266.
    POINT p = {c.rgbRed + 256 * (c.rgbBlue & 1), c.rgbGreen + 256 * (c.rgbBlue >> 1)};
    return p;
}
// Each cube entry holds its own level times 4: colours come out with their two low bits cleared.
CxImage IdentityTable()
{
    CxImage t;
    t.Create(512, 512, 24);
    for (long y = 0; y < 512; y++)
        for (long x = 0; x < 512; x++) {
            // The blue level picks one of 8 x 8 tiles of 64 pixels, row by row, and red and green
            // give the place inside it. At (100, 200) this is tile column 1 and tile row 3, so
            // blue level 25, red level 36 and green level 8, stored as R 144, G 32 and B 100.
            const int b = (y / 64) * 8 + x / 64, r = x % 64, g = y % 64;
            SetTop(t, x, y, (BYTE)(r * 4), (BYTE)(g * 4), (BYTE)(b * 4));
        }
    return t;
}
CxImage Gradient(DWORD bpp)
{
    CxImage img;
    img.Create(256, 64, bpp);
    for (long y = 0; y < 64; y++)
        for (long x = 0; x < 256; x++) {
            // In RGBQUAD order, blue varies with x and y, green is y * 4 + 1, red is x and the
            // fourth byte is x XOR y, so 32-bit images carry a varied alpha.
            RGBQUAD c = {(BYTE)((x * 7 + y * 13) & 255), (BYTE)(y * 4 + 1), (BYTE)x, (BYTE)(x ^ y)};
            img.SetPixelColor(x, y, c, true);
        }
    return img;
}

// Sets APPDATA for one test and puts the old value back.
struct AppDataScope {
    // 32768 wide characters holds the longest value an environment variable can have.
    std::vector<WCHAR> old;
    bool had;
    explicit AppDataScope(LPCWSTR value) : old(32768), had(false)
    {
        // A zero return is taken as unset, and the destructor then removes APPDATA again by
        // passing NULL.
        had = ::GetEnvironmentVariableW(L"APPDATA", &old[0], (DWORD)old.size()) > 0;
        ::SetEnvironmentVariableW(L"APPDATA", value);
    }
    ~AppDataScope() { ::SetEnvironmentVariableW(L"APPDATA", had ? &old[0] : NULL); }
};
}  // namespace

TEST(FilterTable, CornersAndQuantisation)
{
    // The expected mapping is x = (b/4 mod 8) * 64 + r/4 and y = (b/4 div 8) * 64 + g/4. For (100,
    // 200, 36) the levels are 25, 50 and 9, so x = 64 + 25 = 89 and y = 64 + 50 = 114. Red 4 and
    // red 7 both fall on level 1.
    struct Case { BYTE r, g, b; long x, y; } cases[] = {
        {0, 0, 0, 0, 0},       {255, 255, 255, 511, 511}, {255, 0, 0, 63, 0},   {0, 255, 0, 0, 63},
        {0, 0, 255, 448, 448}, {4, 0, 0, 1, 0},           {7, 0, 0, 1, 0},      {8, 0, 0, 2, 0},
        {0, 0, 4, 64, 0},      {0, 0, 32, 0, 64},         {100, 200, 36, 89, 114},
    };
    for (const Case& c : cases) {
        const POINT p = FilterTablePoint(c.r, c.g, c.b);
        EXPECT_EQ(c.x, p.x) << (int)c.r << "," << (int)c.g << "," << (int)c.b;
        EXPECT_EQ(c.y, p.y) << (int)c.r << "," << (int)c.g << "," << (int)c.b;
    }
}

// Tiles, rows and the bottom-up storage all show in which table pixel a colour lands.
TEST(FilterTable, EveryColourReadsItsOwnTablePixel)
{
    for (DWORD tableBpp : {24u, 32u}) {
        const CxImage table = CoordTable(tableBpp);
        for (DWORD bpp : {24u, 32u}) {
            CxImage img = Gradient(bpp);
            const CxImage before(img);
            ApplyFilterTable(&img, &table);
            int bad = 0;
            for (long y = 0; y < 64; y++)
                for (long x = 0; x < 256; x++) {
                    const RGBQUAD in = before.GetPixelColor(x, y, true), out = img.GetPixelColor(x, y, true);
                    // The output pixel must decode to the table place the input colour should
                    // read, so a mix-up of tile, row or the bottom-up flip shows as a mismatch.
                    const POINT want = FilterTablePoint(in.rgbRed, in.rgbGreen, in.rgbBlue), got = Decode(out);
                    if (want.x != got.x || want.y != got.y) bad++;
                    // The fourth byte of a 32-bit image must come through the filter untouched.
                    if (bpp == 32 && in.rgbReserved != out.rgbReserved) bad++;
                }
            EXPECT_EQ(0, bad) << "table " << tableBpp << " bits, image " << bpp << " bits";
        }
    }
}

TEST(FilterTable, IdentityTableClearsTheTwoLowBits)
{
    const CxImage table = IdentityTable();
    // An 8-bit image is checked too; a channel of 0x7F, for instance, must come back as 0x7C.
    for (DWORD bpp : {24u, 32u, 8u}) {
        CxImage img = Gradient(bpp);
        const CxImage before(img);
        ApplyFilterTable(&img, &table);
        int bad = 0;
        for (long y = 0; y < 64; y++)
            for (long x = 0; x < 256; x++) {
                const RGBQUAD in = before.GetPixelColor(x, y), out = img.GetPixelColor(x, y);
                if (out.rgbRed != (in.rgbRed & 0xFC) || out.rgbGreen != (in.rgbGreen & 0xFC) ||
                    out.rgbBlue != (in.rgbBlue & 0xFC))
                    bad++;
            }
        EXPECT_EQ(0, bad) << bpp << " bits";
    }
}

TEST(FilterTable, UnusableTablesChangeNothing)
{
    CxImage tiny;
    tiny.Create(64, 64, 24);
    CxImage empty;
    // No table, a 64 x 64 table and a never-created image must all be refused.
    for (const CxImage* table : {(const CxImage*)NULL, (const CxImage*)&tiny, (const CxImage*)&empty}) {
        CxImage img = Gradient(24);
        const CxImage before(img);
        ApplyFilterTable(&img, table);
        EXPECT_EQ(0, memcmp(before.GetBits(0), img.GetBits(0), before.GetEffWidth() * before.GetHeight()));
    }
    const CxImage table = IdentityTable();
    ApplyFilterTable(NULL, &table);  // no image: nothing happens
}

TEST(FilterTable, ProgramFolderFirstThenAppData)
{
    CTempDir prog(L"filter_prog"), app(L"filter_app");
    ::CreateDirectoryW(app.File(L"zelmo"), NULL);
    const CString progFile = prog.File(L"3.fff"), appFile = app.Path() + L"\\zelmo\\3.fff";
    // The app-data place under a zelmo folder is returned even when no file exists there.
    EXPECT_EQ(0, lstrcmpW(appFile, FilterTablePathIn(3, prog.Path(), app.Path())));  // neither exists
    ASSERT_TRUE(::CopyFileW(Fixture(L"solid512.png"), appFile, FALSE));
    EXPECT_EQ(0, lstrcmpW(appFile, FilterTablePathIn(3, prog.Path(), app.Path())));
    // With no app-data folder, the program folder's path is returned even though nothing exists
    // there.
    EXPECT_EQ(0, lstrcmpW(progFile, FilterTablePathIn(3, prog.Path(), NULL)));
    ASSERT_TRUE(::CopyFileW(Fixture(L"other512.png"), progFile, FALSE));
    EXPECT_EQ(0, lstrcmpW(progFile, FilterTablePathIn(3, prog.Path(), app.Path())));
    ::DeleteFileW(appFile);
    ::RemoveDirectoryW(app.File(L"zelmo"));
}

TEST(FilterTable, LoadsOnlyValid512PngTables)
{
    CTempDir app(L"filter_load");
    const CString zelmo = app.File(L"zelmo");
    ::CreateDirectoryW(zelmo, NULL);
    // LoadFilterTable looks under APPDATA\zelmo, so APPDATA points at the temporary folder for
    // this test.
    AppDataScope scope(app.Path());
    struct Case { LPCWSTR fixture; BOOL ok; } cases[] = {
        {NULL, FALSE},               // missing
        {L"solid512.jpg", FALSE},    // not a PNG
        {L"one.png", FALSE},         // 1 x 1
        {L"small64.png", FALSE},     // 64 x 64
        {L"solid512.png", TRUE},
        {L"alpha512.png", TRUE},
    };
    int n = 1;
    for (const Case& c : cases) {
        CString path;
        path.Format(L"%s\\%d.fff", (LPCWSTR)zelmo, n);
        if (c.fixture) {
            ASSERT_TRUE(::CopyFileW(Fixture(c.fixture), path, FALSE));
        }
        CxImage* table = new CxImage;  // a table held before is freed
        // Success must be reported, and the pointer left set, only for the two 512 x 512 PNG
        // files.
        EXPECT_EQ(c.ok, LoadFilterTable(n, &table)) << n;
        EXPECT_EQ(c.ok, table != NULL) << n;
        // For the missing file the table is NULL, so its NULL name never reaches lstrcmpW.
        if (table && lstrcmpW(c.fixture, L"solid512.png") == 0) {
            EXPECT_EQ(512u, table->GetWidth());
            // The solid fixture's colour must arrive unchanged at (10, 10).
            const RGBQUAD px = table->GetPixelColor(10, 10);
            EXPECT_EQ(0x20, px.rgbRed);
            EXPECT_EQ(0x40, px.rgbGreen);
            EXPECT_EQ(0x60, px.rgbBlue);
        }
        delete table;
        ::DeleteFileW(path);
        n++;
    }
    // A text file named like a table.
    CString path;
    path.Format(L"%s\\%d.fff", (LPCWSTR)zelmo, 9);
    HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    // The 36 bytes are the whole text, with no terminator.
    DWORD w = 0;
    ::WriteFile(h, "not a picture at all, just some text", 36, &w, NULL);
    ::CloseHandle(h);
    CxImage* table = NULL;
    EXPECT_FALSE(LoadFilterTable(9, &table));
    EXPECT_TRUE(table == NULL);
    ::DeleteFileW(path);
    ::RemoveDirectoryW(zelmo);
}

TEST(FilterTable, IndexZeroUnloads)
{
    CxImage* table = new CxImage(IdentityTable());
    // Index 0 is not a file number: it counts as success and clears the pointer, and no image is
    // given for it either.
    EXPECT_TRUE(LoadFilterTable(0, &table));
    EXPECT_TRUE(table == NULL);
    EXPECT_TRUE(LoadFilterTableImage(0) == NULL);
}

// An APPDATA too long for its buffer is not used, and nothing overflows.
TEST(FilterTable, OverLongAppDataIsNotUsed)
{
    CString longDir(L"C:\\");
    while (longDir.GetLength() < 300) longDir += L"abcdefghij";
    AppDataScope scope(longDir);
    const CString path = FilterTablePath(5);
    // The path must fall back to a place without the long folder yet keep the "\5.fff" name, and
    // no table loads from it.
    EXPECT_EQ(-1, path.Find(L"abcdefghij")) << U8(path);
    EXPECT_NE(-1, path.Find(L"\\5.fff")) << U8(path);
    CxImage* table = NULL;
    EXPECT_FALSE(LoadFilterTable(5, &table));
}

TEST(ShippedTables, FifteenDistinctGrades)
{
    const CString dir = DosPath(SHIPPED_TABLES);
    const CxImage identity = IdentityTable();
    std::vector<CxImage*> tables;
    for (int n = 1; n <= FILTER_TABLE_COUNT; n++) {
        CString path;
        path.Format(L"%s\\%d.fff", (LPCWSTR)dir, n);
        CxImage* t = new CxImage;
        // Each shipped table is read as a PNG from the SHIPPED_TABLES folder and must pass
        // IsFilterTable.
        EXPECT_TRUE(t->Load(path, CXIMAGE_FORMAT_PNG)) << U8(path);
        EXPECT_TRUE(IsFilterTable(t)) << n;
        tables.push_back(t);
    }
    // Mean channel difference over the whole cube, in levels of 255.
    auto distance = [](const CxImage& a, const CxImage& b) {
        double sum = 0;
        for (DWORD y = 0; y < 512; y++) {
            const BYTE* pa = a.GetBits(y);
            const BYTE* pb = b.GetBits(y);
            // Rows are compared as 1536 bytes, three per pixel over 512 pixels. A result of 8
            // means the channels differ by 8 of 255 levels on average.
            for (DWORD i = 0; i < 512 * 3; i++) sum += abs((int)pa[i] - (int)pb[i]);
        }
        return sum / (512.0 * 512 * 3);
    };
    for (int i = 0; i < FILTER_TABLE_COUNT; i++) {
        // Tables that failed the check were already reported, so they are skipped and distance
        // only reads tables IsFilterTable accepted.
        if (!IsFilterTable(tables[i])) continue;
        // Each table must differ by more than 8 levels from the identity cube and from every later
        // table.
        EXPECT_GT(distance(*tables[i], identity), 8.0) << "table " << i + 1 << " against the identity";
        for (int j = i + 1; j < FILTER_TABLE_COUNT; j++)
            if (IsFilterTable(tables[j])) {
                EXPECT_GT(distance(*tables[i], *tables[j]), 8.0) << "tables " << i + 1 << " and " << j + 1;
            }
    }
    for (CxImage* t : tables) delete t;
}
