#include "ximapalmap.h"
#include <algorithm>
#include <string.h>

namespace {

int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Squared distances from v to the nearest and the farthest value of lo..hi.
inline int NearSq(int v, int lo, int hi)
{
    const int d = v < lo ? lo - v : (v > hi ? v - hi : 0);
    return d * d;
}
inline int FarSq(int v, int lo, int hi)
{
    const int d = std::max(v - lo, hi - v);
    return d * d;
}

const size_t kCacheSlots = 1 << 16;

}  // namespace

CxPaletteMapper::CxPaletteMapper(const RGBQUAD* pal, long width, bool errordiffusion)
    : m_width(width), m_diffusion(errordiffusion),
      m_cells((size_t)CELLS_PER_SIDE * CELLS_PER_SIDE * CELLS_PER_SIDE, Cell{-1, 0}), m_cache(kCacheSlots, 0),
      m_cacheIndex(kCacheSlots, 0), m_lastKey(0), m_lastIndex(0)
{
    memcpy(m_pal, pal, sizeof(m_pal));
    if (m_diffusion) {
        m_cur.assign((size_t)(width + 2) * 3, 0);
        m_next.assign((size_t)(width + 2) * 3, 0);
    }
}

// The last colour, then a cache of recent colours, in front of the search.
BYTE CxPaletteMapper::Nearest(int r, int g, int b)
{
    const uint32_t key = 0x1000000u | ((uint32_t)r << 16) | ((uint32_t)g << 8) | (uint32_t)b;
    if (key == m_lastKey) return m_lastIndex;
    const size_t slot = ((key * 2654435761u) >> 16) & (kCacheSlots - 1);
    BYTE idx;
    if (m_cache[slot] == key) {
        idx = m_cacheIndex[slot];
    } else {
        idx = Search(r, g, b);
        m_cache[slot] = key;
        m_cacheIndex[slot] = idx;
    }
    m_lastKey = key;
    m_lastIndex = idx;
    return idx;
}

// The candidates of a cube: every entry whose nearest possible distance to the cube is at most
// the smallest farthest distance any entry has to it. An entry nearest to (or as near as the
// nearest to) a colour of the cube is never farther than that, so none is left out.
const CxPaletteMapper::Cell& CxPaletteMapper::FindCell(int r, int g, int b)
{
    const int cr = r >> CELL_SHIFT, cg = g >> CELL_SHIFT, cb = b >> CELL_SHIFT;
    Cell& cell = m_cells[((size_t)cr * CELLS_PER_SIDE + cg) * CELLS_PER_SIDE + cb];
    if (cell.first >= 0) return cell;
    const int side = (1 << CELL_SHIFT) - 1;
    const int r0 = cr << CELL_SHIFT, g0 = cg << CELL_SHIFT, b0 = cb << CELL_SHIFT;
    int nearSq[256], bound = 0x7fffffff;
    for (int i = 0; i < 256; i++) {
        const RGBQUAD& e = m_pal[i];
        nearSq[i] =
            NearSq(e.rgbRed, r0, r0 + side) + NearSq(e.rgbGreen, g0, g0 + side) + NearSq(e.rgbBlue, b0, b0 + side);
        const int farSq =
            FarSq(e.rgbRed, r0, r0 + side) + FarSq(e.rgbGreen, g0, g0 + side) + FarSq(e.rgbBlue, b0, b0 + side);
        bound = std::min(bound, farSq);
    }
    cell.first = (int)m_candidates.size();
    for (int i = 0; i < 256; i++)
        if (nearSq[i] <= bound) m_candidates.push_back((BYTE)i);
    cell.count = (int)m_candidates.size() - cell.first;
    return cell;
}

BYTE CxPaletteMapper::Search(int r, int g, int b)
{
    const Cell& cell = FindCell(r, g, b);
    const BYTE* c = &m_candidates[(size_t)cell.first];
    int best = 0x7fffffff, bestIndex = 0;
    for (int k = 0; k < cell.count; k++) {  // ascending indices: the first of equals stays
        const RGBQUAD& e = m_pal[c[k]];
        const int dr = e.rgbRed - r, dg = e.rgbGreen - g, db = e.rgbBlue - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            bestIndex = c[k];
        }
    }
    return (BYTE)bestIndex;
}

void CxPaletteMapper::Restart() { std::fill(m_cur.begin(), m_cur.end(), 0); }

void CxPaletteMapper::MapRow(const BYTE* in, int bytesPerPixel, BYTE* out)
{
    const long w = m_width;
    if (!m_diffusion) {
        for (long x = 0; x < w; x++, in += bytesPerPixel) out[x] = Nearest(in[2], in[1], in[0]);
        return;
    }
    // Each neighbour's share is cut to a whole value on its own, so an error too small to matter
    // spreads no noise over flat areas.
    std::fill(m_next.begin(), m_next.end(), 0);
    for (long x = 0; x < w; x++, in += bytesPerPixel) {
        int* e = &m_cur[(size_t)(x + 1) * 3];
        const int r = Clamp255(in[2] + e[0]), g = Clamp255(in[1] + e[1]), b = Clamp255(in[0] + e[2]);
        const BYTE k = Nearest(r, g, b);
        out[x] = k;
        const int err[3] = {r - m_pal[k].rgbRed, g - m_pal[k].rgbGreen, b - m_pal[k].rgbBlue};
        int* right = e + 3;
        int* below = &m_next[(size_t)(x + 1) * 3];
        for (int c = 0; c < 3; c++) {
            right[c] += err[c] * 7 / 16;
            below[c - 3] += err[c] * 3 / 16;
            below[c] += err[c] * 5 / 16;
            below[c + 3] += err[c] / 16;
        }
    }
    m_cur.swap(m_next);
}
