/*
 * Tests the octree colour quantizer, which takes whole images through AddImage and is read
 * afterwards through GetLeafCount and FillPalette, so each test adds every image before it asks
 * for the palette. The cases cover exact colours when no merge is needed, sums too wide for 32
 * bits, the leaf limit and its floor of 16, palettes smaller than the leaf count, paletted DIB
 * input and refused input. CPlainOctree adds one pixel at a time and merges after each pixel, and
 * the last test requires the quantizer to end with the same leaves in the same palette order.
 */
#include "win_gtest.h"
#include "Quantizer.h"
#include "ximage.h"
#include <set>
#include <vector>

namespace {

// A 24-bit image whose pixel i (in stored order) has colour colours[i % n].
CxImage ColourImage(long w, long h, const std::vector<RGBQUAD>& colours)
{
    CxImage img;
    img.Create((DWORD)w, (DWORD)h, 24);
    size_t i = 0;
    for (long y = 0; y < h; y++)
        for (long x = 0; x < w; x++) img.SetPixelColor(x, y, colours[i++ % colours.size()]);
    return img;
}

// Packs red, green and blue into one 24-bit value so colours can sit in a std::set; the reserved
// byte is left out.
DWORD Key(const RGBQUAD& c) { return ((DWORD)c.rgbRed << 16) | ((DWORD)c.rgbGreen << 8) | c.rgbBlue; }

}  // namespace

TEST(Quantizer, FewColoursKeepTheirExactValues)
{
    std::vector<RGBQUAD> colours;
    std::set<DWORD> want;
    for (int i = 0; i < 256; i++) {
        RGBQUAD c = {(BYTE)(i * 37), (BYTE)(i * 11 + 3), (BYTE)(255 - i), 0};
        // Colours that repeat are skipped, and the assert below confirms that all 256 turned out
        // distinct, so each one needs its own leaf.
        if (want.insert(Key(c)).second) colours.push_back(c);
    }
    ASSERT_EQ(256u, colours.size());
    CxImage img = ColourImage(64, 40, colours);
    // With 256 distinct colours and a limit of 256, no merge happens, so every palette entry must
    // be an input colour exactly.
    CQuantizer q(256, 8);
    ASSERT_TRUE(q.AddImage(img.GetDIB()));
    EXPECT_EQ(256u, q.GetLeafCount());
    RGBQUAD table[256] = {};
    q.FillPalette(table);
    std::set<DWORD> got;
    for (const RGBQUAD& c : table) got.insert(Key(c));
    EXPECT_EQ(want, got);
}

TEST(Quantizer, ManyWhitePixelsStayWhite)
{
    // 17 images of 1024 x 1024 white: 255 x 17.8 M overflows a 32-bit sum.
    std::vector<RGBQUAD> white(1, RGBQUAD{255, 255, 255, 0});
    CxImage img = ColourImage(1024, 1024, white);
    CQuantizer q(256, 8);
    // 17 images of 1024 x 1024 pixels give about 17.8 million pixels, and 255 times that is about
    // 4.5e9, above 2^32.
    for (int i = 0; i < 17; i++) ASSERT_TRUE(q.AddImage(img.GetDIB()));
    RGBQUAD table[256] = {};
    q.FillPalette(table);
    EXPECT_EQ(1u, q.GetLeafCount());
    EXPECT_EQ(255, table[0].rgbRed);
    EXPECT_EQ(255, table[0].rgbGreen);
    EXPECT_EQ(255, table[0].rgbBlue);
}

TEST(Quantizer, TreeStaysWithinTheLeafLimit)
{
    std::vector<RGBQUAD> colours;
    for (int i = 0; i < 4096; i++) colours.push_back(RGBQUAD{(BYTE)(i * 7), (BYTE)(i >> 4), (BYTE)(i * 13), 0});
    CxImage img = ColourImage(128, 64, colours);
    for (UINT limit : {16u, 64u, 256u}) {
        CQuantizer q(limit, 8);
        ASSERT_TRUE(q.AddImage(img.GetDIB()));
        EXPECT_LE(q.GetLeafCount(), limit);
        // A merge turns at most eight leaves into one, so the count cannot fall far below the
        // limit; for a limit of 16 it stays at 10 or above, which is more than 8.
        EXPECT_GT(q.GetLeafCount(), limit / 2);
    }
    // Below 16 colours the tree still keeps up to 16 leaves.
    CQuantizer few(8, 4);
    ASSERT_TRUE(few.AddImage(img.GetDIB()));
    EXPECT_LE(few.GetLeafCount(), 16u);
    EXPECT_GT(few.GetLeafCount(), 8u);
}

TEST(Quantizer, SmallPaletteAveragesPairsOfLeavesByCount)
{
    // Greys 0, 16, ... 240: 16 leaves at 4 colour bits, in that order; grey k*16 has k+1 pixels.
    std::vector<RGBQUAD> colours;
    for (int k = 0; k < 16; k++)
        for (int n = 0; n <= k; n++) colours.push_back(RGBQUAD{(BYTE)(k * 16), (BYTE)(k * 16), (BYTE)(k * 16), 0});
    CxImage img = ColourImage((long)colours.size(), 1, colours);
    CQuantizer q(8, 4);
    ASSERT_TRUE(q.AddImage(img.GetDIB()));
    ASSERT_EQ(16u, q.GetLeafCount());
    RGBQUAD table[8] = {};
    q.FillPalette(table);
    for (int j = 0; j < 8; j++) {
        const int a = 2 * j, b = 2 * j + 1;
        // Leaves 2j and 2j+1 are averaged by pixel count; for j = 0 the greys 0 and 16 have 1 and
        // 2 pixels, giving (0 + 32) / 3 = 10.
        const int want = (a * 16 * (a + 1) + b * 16 * (b + 1)) / (a + b + 2);
        EXPECT_EQ(want, table[j].rgbRed) << j;
        EXPECT_EQ(want, table[j].rgbBlue) << j;
    }
}

TEST(Quantizer, PalettedImagesUseTheirTable)
{
    // A 4-bit DIB with biClrUsed 0 (16 colours) and a 1-bit DIB whose table holds 1 entry.
    struct Dib {
        BITMAPINFOHEADER h;
        RGBQUAD pal[16];
        BYTE bits[4];
    };
    // The header, the table and the bits sit next to each other as in a packed DIB, and bits holds
    // one row padded to four bytes.
    Dib d4 = {};
    d4.h.biSize = sizeof(BITMAPINFOHEADER);
    d4.h.biWidth = 2;
    d4.h.biHeight = 1;
    d4.h.biPlanes = 1;
    d4.h.biBitCount = 4;
    d4.pal[15] = RGBQUAD{1, 2, 3, 0};
    d4.pal[4] = RGBQUAD{40, 50, 60, 0};
    d4.bits[0] = 0xF4;  // pixels 15, 4
    CQuantizer q4(256, 8);
    ASSERT_TRUE(q4.AddImage(&d4));
    ASSERT_EQ(2u, q4.GetLeafCount());
    RGBQUAD t4[256] = {};
    q4.FillPalette(t4);
    std::set<DWORD> got = {Key(t4[0]), Key(t4[1])};
    EXPECT_EQ((std::set<DWORD>{Key(RGBQUAD{1, 2, 3, 0}), Key(RGBQUAD{40, 50, 60, 0})}), got);

    // Index 1 names no entry of a one-colour table: it reads as the last entry.
    struct Dib1 {
        BITMAPINFOHEADER h;
        RGBQUAD pal[1];
        BYTE bits[4];
    } d1 = {};
    d1.h = d4.h;
    d1.h.biBitCount = 1;
    d1.h.biClrUsed = 1;
    d1.pal[0] = RGBQUAD{9, 8, 7, 0};
    // At one bit per pixel the highest bit comes first, so 0x40 gives 0 and then 1; both read as
    // the single entry, which makes one leaf.
    d1.bits[0] = 0x40;  // pixels 0, 1
    CQuantizer q1(256, 8);
    ASSERT_TRUE(q1.AddImage(&d1));
    EXPECT_EQ(1u, q1.GetLeafCount());
}

TEST(Quantizer, RefusesOtherDepths)
{
    CxImage img;
    ASSERT_NE(nullptr, img.Create(4, 4, 32));
    CQuantizer q(256, 8);
    // A 32-bit image and a null pointer are both refused, and the check below confirms that
    // neither left a leaf behind.
    EXPECT_FALSE(q.AddImage(img.GetDIB()));
    EXPECT_FALSE(q.AddImage(NULL));
    EXPECT_EQ(0u, q.GetLeafCount());
}

namespace {

// The octree as the quantizer is described: every pixel walks down from the root, and after it
// the most recent reducible node of the deepest level is merged while there are too many leaves.
class CPlainOctree {
public:
    // Limits below 16 are raised to 16, matching the few(8, 4) case above.
    CPlainOctree(UINT limit, UINT bits) : m_limit(limit < 16 ? 16 : limit), m_bits(bits) {}
    ~CPlainOctree() { Free(m_root); }
    void Add(BYTE r, BYTE g, BYTE b)
    {
        Node** slot = &m_root;
        for (UINT level = 0;; level++) {
            if (!*slot) {
                *slot = new Node();
                // Nodes at depth m_bits are leaves; shallower ones go on the front of their
                // level's list, so the newest one is merged first.
                if (level == m_bits) {
                    (*slot)->leaf = true;
                    m_leaves++;
                } else {
                    (*slot)->next = m_reducible[level];
                    m_reducible[level] = *slot;
                }
            }
            Node* n = *slot;
            // A leaf can also be a merged node above depth m_bits; pixels that reach it stop there
            // and add to its sums.
            if (n->leaf) {
                n->count++;
                n->r += r;
                n->g += g;
                n->b += b;
                break;
            }
            const int s = 7 - (int)level;
            // Bit 7 - level of red, green and blue picks the child; at level 0, r = 200, g = 10
            // and b = 130 give 4 | 0 | 1 = 5.
            slot = &n->child[(((r >> s) & 1) << 2) | (((g >> s) & 1) << 1) | ((b >> s) & 1)];
        }
        while (m_leaves > m_limit) Merge();
    }
    UINT Leaves() const { return m_leaves; }
    void Fill(RGBQUAD* table) const
    {
        UINT i = 0;
        Collect(m_root, table, i);
    }

private:
    struct Node {
        bool leaf = false;
        uint64_t count = 0, r = 0, g = 0, b = 0;
        Node* child[8] = {};
        Node* next = nullptr;
    };
    void Merge()
    {
        // Starts at the deepest level that can hold inner nodes and climbs until a list is
        // non-empty; the root at level 0 is the last resort.
        int level = (int)m_bits - 1;
        while (level > 0 && !m_reducible[level]) level--;
        Node* n = m_reducible[level];
        m_reducible[level] = n->next;
        // No deeper level has unmerged inner nodes, so each child here is a leaf, and each one
        // folded in lowers the count by one before the node itself adds one.
        for (Node*& c : n->child) {
            if (!c) continue;
            n->count += c->count;
            n->r += c->r;
            n->g += c->g;
            n->b += c->b;
            Free(c);
            c = nullptr;
            m_leaves--;
        }
        n->leaf = true;
        m_leaves++;
    }
    static void Free(Node* n)
    {
        if (!n) return;
        for (Node* c : n->child) Free(c);
        delete n;
    }
    void Collect(const Node* n, RGBQUAD* table, UINT& i) const
    {
        if (!n) return;
        if (n->leaf) {
            // Entries come out depth first in child order, which fixes the palette order the last
            // test compares; RGBQUAD stores blue first.
            table[i++] = RGBQUAD{(BYTE)(n->b / n->count), (BYTE)(n->g / n->count), (BYTE)(n->r / n->count), 0};
            return;
        }
        for (const Node* c : n->child) Collect(c, table, i);
    }
    Node* m_root = nullptr;
    // One list per level; index m_bits is never filled, because nodes at that depth are leaves.
    Node* m_reducible[9] = {};
    UINT m_leaves = 0, m_limit, m_bits;
};

}  // namespace

// Runs of one colour, colours met again after merges and rows seen before all leave the tree a
// pixel-by-pixel walk leaves, over several images.
TEST(Quantizer, GivesTheTreeOfAWalkPerPixel)
{
    uint32_t seed = 99;
    // The seed is shared, so each noise call continues the sequence; the cases list calls them
    // left to right, which keeps every run deterministic.
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    auto noise = [&](int maxRun) {
        std::vector<RGBQUAD> c;
        while (c.size() < 96 * 40) {
            const uint32_t v = next();
            const RGBQUAD q = {(BYTE)(v >> 8), (BYTE)(v >> 16), (BYTE)(v >> 24), 0};
            // The colour comes from the upper three bytes and the run length, from 1 to maxRun,
            // comes from the bits starting at bit 4.
            for (int k = 1 + (int)((v >> 4) % (uint32_t)maxRun); k > 0; k--) c.push_back(q);
        }
        return c;
    };
    // A few flat colours with a long run of the first broken up by new colours.
    std::vector<RGBQUAD> screen;
    for (int i = 0; i < 96 * 40; i++) {
        const int x = i % 96, y = i / 96;
        if (x < 50) screen.push_back(RGBQUAD{200, 200, 200, 0});
        else if (x % 9 == 0) screen.push_back(RGBQUAD{(BYTE)(x * 2), (BYTE)(y * 6), (BYTE)(x + y), 0});
        else screen.push_back(RGBQUAD{(BYTE)(y * 3), 40, 90, 0});
    }
    // Neighbours one apart in one channel only: rows of red, green and blue ramps.
    std::vector<RGBQUAD> ramps;
    for (int i = 0; i < 96 * 40; i++) {
        const BYTE x = (BYTE)(i % 96 / 2), y = (BYTE)(i / 96);
        // Each value of x repeats for two pixels, and the channel that ramps changes from row to
        // row.
        ramps.push_back(y % 3 == 0   ? RGBQUAD{60, 60, x, 0}
                        : y % 3 == 1 ? RGBQUAD{60, x, 60, 0}
                                     : RGBQUAD{x, 60, 60, 0});
    }
    const struct {
        const char* what;
        std::vector<std::vector<RGBQUAD>> images;
        UINT limit, bits;
    } cases[] = {
        {"noise, no runs", {noise(1), noise(1)}, 256, 8},
        {"noise in runs", {noise(6), noise(6), noise(3)}, 256, 8},
        {"flat colours and new ones, the same picture again", {screen, noise(4), screen, screen}, 256, 8},
        {"a small tree", {noise(3), screen}, 16, 5},
        {"few leaves", {screen, noise(2)}, 64, 8},
        {"ramps in each channel", {ramps, noise(2), ramps}, 256, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CQuantizer q(c.limit, c.bits);
        CPlainOctree plain(c.limit, c.bits);
        for (const auto& colours : c.images) {
            CxImage img = ColourImage(96, 40, colours);
            ASSERT_TRUE(q.AddImage(img.GetDIB()));
            for (const RGBQUAD& p : colours) plain.Add(p.rgbRed, p.rgbGreen, p.rgbBlue);
        }
        // Equal leaf counts alone could hide a different merge order, so the entries below are
        // also compared one by one, in order.
        ASSERT_EQ(plain.Leaves(), q.GetLeafCount());
        RGBQUAD got[256] = {}, want[256] = {};
        q.FillPalette(got);
        plain.Fill(want);
        for (UINT i = 0; i < plain.Leaves(); i++)
            EXPECT_EQ(Key(want[i]), Key(got[i])) << "entry " << i;
    }
}
