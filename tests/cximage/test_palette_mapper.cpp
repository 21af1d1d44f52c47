// The palette mapper behind DecreaseBpp and the GIF writer: the entry a full search finds.
#include "cximage_test_util.h"
#include "ximapalmap.h"
#include <string>
#include <vector>

namespace {

// The nearest entry by a search of all 256, the first of equals.
BYTE FullSearch(const std::vector<RGBQUAD>& pal, int r, int g, int b)
{
    int best = 0, bestDistance = -1;
    for (int i = 0; i < 256; i++) {
        const int dr = pal[i].rgbRed - r, dg = pal[i].rgbGreen - g, db = pal[i].rgbBlue - b;
        const int d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return (BYTE)best;
}

std::vector<RGBQUAD> Filled(RGBQUAD c) { return std::vector<RGBQUAD>(256, c); }

}  // namespace

TEST(CxPaletteMapper, GivesTheEntryAFullSearchGives)
{
    struct Case {
        std::string what;
        std::vector<RGBQUAD> pal;
    };
    std::vector<Case> cases;
    // (7, 7, 7) is as near to (14, 14, 14) as to (0, 0, 0), each at the far corner of its cube
    // of 8 from the other: entry 0 must win there.
    cases.push_back({"a tie across a cube's corner", Filled(Rgb(255, 255, 255))});
    cases.back().pal[0] = Rgb(14, 14, 14);
    cases.back().pal[1] = Rgb(0, 0, 0);
    cases.push_back({"one colour in every entry", Filled(Rgb(60, 60, 60))});
    cases.push_back({"three colours, the rest black", Filled(Rgb(0, 0, 0))});
    cases.back().pal[5] = Rgb(200, 10, 10);
    cases.back().pal[6] = Rgb(10, 200, 10);
    cases.back().pal[200] = Rgb(250, 250, 250);
    cases.push_back({"a grey ramp", Filled(Rgb(0, 0, 0))});
    for (int i = 0; i < 256; i++) cases.back().pal[i] = Rgb(i, i, i);
    cases.push_back({"scattered entries, some repeated", Filled(Rgb(0, 0, 0))});
    uint32_t seed = 12345;
    for (int i = 0; i < 256; i++) {
        seed = seed * 1103515245u + 12345u;
        const RGBQUAD c = Rgb((seed >> 8) & 255, (seed >> 16) & 255, (seed >> 24) & 255);
        cases.back().pal[i] = i % 7 == 6 ? cases.back().pal[i / 2] : c;
    }
    // Both sides of every cube edge, blue also one above the lower (the last colour must differ
    // from the next), and each colour twice (the second answer from the cache).
    std::vector<int> side, blues;
    for (int v = 0; v < 256; v += 8) {
        side.insert(side.end(), {v, v + 7});
        blues.insert(blues.end(), {v, v + 1, v + 7});
    }
    const long n = (long)side.size(), w = (long)blues.size();
    std::vector<BYTE> row((size_t)w * 3), got((size_t)w), want((size_t)(n * n * w));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CxPaletteMapper mapper(c.pal.data(), w, false);
        for (long i = 0; i < n * n * w; i++)
            want[(size_t)i] =
                FullSearch(c.pal, side[(size_t)(i / (n * w))], side[(size_t)(i / w % n)], blues[(size_t)(i % w)]);
        int wrong = 0;
        for (int pass = 0; pass < 2; pass++)
            for (long ri = 0; ri < n; ri++)
                for (long gi = 0; gi < n; gi++) {
                    const int r = side[(size_t)ri], g = side[(size_t)gi];
                    for (long x = 0; x < w; x++) {
                        row[(size_t)x * 3] = (BYTE)blues[(size_t)x];
                        row[(size_t)x * 3 + 1] = (BYTE)g;
                        row[(size_t)x * 3 + 2] = (BYTE)r;
                    }
                    mapper.MapRow(row.data(), 3, got.data());
                    for (long x = 0; x < w; x++)
                        if (got[(size_t)x] != want[(size_t)((ri * n + gi) * w + x)] && wrong++ < 3)
                            ADD_FAILURE() << "colour " << r << "," << g << "," << blues[(size_t)x] << " gave "
                                          << (int)got[(size_t)x];
                }
        EXPECT_EQ(0, wrong);
    }
}
