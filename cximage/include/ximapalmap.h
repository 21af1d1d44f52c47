// True-colour rows mapped onto a palette of 256 entries: each pixel the nearest entry (squared
// RGB distance, the lowest index among equals), with Floyd-Steinberg error diffusion from the
// top row down when asked for.
#pragma once
#include "ximadef.h"
#include <vector>

class CxPaletteMapper {
public:
    // pal: 256 entries; width: pixels a row. Throws std::bad_alloc.
    CxPaletteMapper(const RGBQUAD* pal, long width, bool errordiffusion);
    // The next row (rows come top first): width pixels of bytesPerPixel bytes (blue, green, red
    // first) into width indices.
    void MapRow(const BYTE* in, int bytesPerPixel, BYTE* out);
    // The next row is a new picture's top row (no error carried over).
    void Restart();
    // The nearest entry of one colour.
    BYTE Nearest(int r, int g, int b);

private:
    // The colour space in cubes of 8 x 8 x 8; each cube's candidates, found when first needed,
    // are the entries that can be nearest to one of its colours.
    enum { CELL_SHIFT = 3, CELLS_PER_SIDE = 256 >> CELL_SHIFT };
    struct Cell {
        int first;   // into m_candidates; -1 while not yet found
        int count;
    };
    const Cell& FindCell(int r, int g, int b);
    BYTE Search(int r, int g, int b);

    RGBQUAD m_pal[256];
    long m_width;
    bool m_diffusion;
    std::vector<Cell> m_cells;
    std::vector<BYTE> m_candidates;  // entry indices, ascending within a cell
    std::vector<uint32_t> m_cache;   // colours recently mapped (0: none) and their entries
    std::vector<BYTE> m_cacheIndex;
    uint32_t m_lastKey;
    BYTE m_lastIndex;
    std::vector<int> m_cur, m_next;  // errors of this row and the next, a spare cell at each end
};
