/*
 * Builds an octree colour quantizer. AddImage feeds each pixel of an uncompressed DIB to
 * AddPixels, which sums it into a leaf at depth m_nColorBits whose path takes one bit of red,
 * green and blue per level. Whenever the leaves outnumber m_nLeafLimit, MergeDeepestNode folds the
 * newest reducible node at the deepest level into one leaf. Three lookups spare the walk from the
 * root: the last leaf, a hash of colours to leaves and a table of slots at JUMP_LEVEL. Each merge
 * advances m_nEpoch so that entries from before it no longer match, and FillPalette writes each
 * leaf's mean colour.
 */
#include "Quantizer.h"
#include <stdlib.h>
#include <string.h>

// The tree keeps at least 16 leaves even for a smaller palette, which FillPalette then merges
// down. Depth is capped at 8 bits, and the epoch starts at 1 so the zeroed cache entries never
// match.
CQuantizer::CQuantizer(UINT nMaxColors, UINT nColorBits)
    : m_pRoot(NULL), m_nLeafCount(0), m_nLeafLimit(nMaxColors < 16 ? 16 : nMaxColors), m_nPaletteSize(nMaxColors),
      m_nColorBits(nColorBits < 8 ? nColorBits : 8), m_pLastLeaf(NULL), m_nLastColor(0), m_bOutOfMemory(FALSE),
      m_nEpoch(1), m_pKnown((KnownLeaf*)calloc(KNOWN_SLOTS, sizeof(KnownLeaf))),
      m_pJump((Jump*)calloc((size_t)1 << (3 * JUMP_LEVEL), sizeof(Jump)))
{
    for (int i = 0; i < 9; i++) m_pReducible[i] = NULL;
}

CQuantizer::~CQuantizer()
{
    FreeTree(&m_pRoot);
    free(m_pKnown);
    free(m_pJump);
}

// Clears the last-leaf shortcut too, since it may point into the freed subtree.
void CQuantizer::FreeTree(QuantizerNode** ppNode)
{
    QuantizerNode* node = *ppNode;
    if (!node) return;
    for (int i = 0; i < 8; i++) FreeTree(&node->pChild[i]);
    free(node);
    *ppNode = NULL;
    m_pLastLeaf = NULL;
}

QuantizerNode* CQuantizer::NewNode(UINT nLevel)
{
    QuantizerNode* node = (QuantizerNode*)calloc(1, sizeof(QuantizerNode));
    if (!node) {
        m_bOutOfMemory = TRUE;
        return NULL;
    }
    // Only nodes at depth m_nColorBits count as leaves; inner nodes are pushed onto their level's
    // reducible list, newest first.
    if (nLevel == m_nColorBits) {
        node->bIsLeaf = TRUE;
        m_nLeafCount++;
    } else {
        node->pNext = m_pReducible[nLevel];
        m_pReducible[nLevel] = node;
    }
    return node;
}

void CQuantizer::InsertColor(QuantizerNode** ppNode, BYTE r, BYTE g, BYTE b, BYTE a, UINT nLevel)
{
    for (;;) {
        if (!*ppNode && !(*ppNode = NewNode(nLevel))) return;
        QuantizerNode* node = *ppNode;
        if (node->bIsLeaf) {
            node->nPixelCount++;
            node->nRedSum += r;
            node->nGreenSum += g;
            node->nBlueSum += b;
            node->nAlphaSum += a;
            m_pLastLeaf = node;
            return;
        }
        // One bit per channel chooses the child: at level 0, r=200, g=100 and b=130 give bits 1, 0
        // and 1, so the index is 5.
        const UINT shift = 7 - nLevel;
        const BYTE mask = (BYTE)(0x80 >> nLevel);
        const int index = (((r & mask) >> shift) << 2) | (((g & mask) >> shift) << 1) | ((b & mask) >> shift);
        ppNode = &node->pChild[index];
        nLevel++;
    }
}

void CQuantizer::MergeDeepestNode()
{
    // The search stops at level 0 even when that list is empty, and then nothing is merged.
    int level = (int)m_nColorBits - 1;
    while (level > 0 && !m_pReducible[level]) level--;
    QuantizerNode* node = level >= 0 ? m_pReducible[level] : NULL;
    if (!node) return;
    m_pReducible[level] = node->pNext;
    node->pNext = NULL;
    uint64_t n = 0, r = 0, g = 0, b = 0, a = 0;
    UINT children = 0;
    // Each child's sums fold into the node and the child's subtree is freed; three children become
    // one leaf, so the count drops by two.
    for (int i = 0; i < 8; i++) {
        QuantizerNode* c = node->pChild[i];
        if (!c) continue;
        n += c->nPixelCount;
        r += c->nRedSum;
        g += c->nGreenSum;
        b += c->nBlueSum;
        a += c->nAlphaSum;
        FreeTree(&node->pChild[i]);
        children++;
    }
    node->bIsLeaf = TRUE;
    node->nPixelCount = n;
    node->nRedSum = r;
    node->nGreenSum = g;
    node->nBlueSum = b;
    node->nAlphaSum = a;
    m_nLeafCount -= children - 1;
    m_pLastLeaf = NULL;
    // A merge frees leaves and shortens paths, so the new epoch makes every cached leaf and jump
    // slot stale.
    if (++m_nEpoch == 0) {  // wrapped: whatever was found before is forgotten
        if (m_pKnown) memset(m_pKnown, 0, sizeof(KnownLeaf) * KNOWN_SLOTS);
        if (m_pJump) memset(m_pJump, 0, sizeof(Jump) << (3 * JUMP_LEVEL));
        m_nEpoch = 1;
    }
}

static size_t KnownSlot(uint32_t colour) { return (colour * 2654435761u) >> 20; }  // 12 bits

QuantizerNode* CQuantizer::FindKnownLeaf(uint32_t colour) const
{
    if (!m_pKnown) return NULL;
    const KnownLeaf& k = m_pKnown[KnownSlot(colour)];
    return k.colour == colour && k.epoch == m_nEpoch ? k.leaf : NULL;
}

QuantizerNode** CQuantizer::FindSlot(BYTE r, BYTE g, BYTE b, UINT& nLevel)
{
    nLevel = 0;
    // The jump table is indexed by the top JUMP_LEVEL bits of each channel and is used only when
    // the tree is at least that deep.
    if (!m_pJump || m_nColorBits < JUMP_LEVEL) return &m_pRoot;
    const int top = 8 - JUMP_LEVEL;
    Jump& j = m_pJump[((r >> top) << (2 * JUMP_LEVEL)) | ((g >> top) << JUMP_LEVEL) | (b >> top)];
    if (j.epoch == m_nEpoch) {
        nLevel = j.level;
        return j.slot;
    }
    // Down through the nodes there are, as InsertColor goes.
    QuantizerNode** slot = &m_pRoot;
    // The walk stops at JUMP_LEVEL, at a leaf or at a missing node; the level reached tells
    // InsertColor where to continue.
    while (nLevel < JUMP_LEVEL && *slot && !(*slot)->bIsLeaf) {
        const UINT shift = 7 - nLevel;
        const BYTE mask = (BYTE)(0x80 >> nLevel);
        slot = &(*slot)->pChild[(((r & mask) >> shift) << 2) | (((g & mask) >> shift) << 1) | ((b & mask) >> shift)];
        nLevel++;
    }
    // A cached slot address stays valid until the next merge, the only step that frees nodes, and
    // each merge starts a new epoch.
    if (*slot) j = Jump{slot, nLevel, m_nEpoch};
    return slot;
}

void CQuantizer::AddPixels(BYTE r, BYTE g, BYTE b, BYTE a, uint64_t n)
{
    const uint32_t colour = ((uint32_t)a << 24) | ((uint32_t)r << 16) | ((uint32_t)g << 8) | b;
    if (!m_pLastLeaf || colour != m_nLastColor) {
        m_nLastColor = colour;
        m_pLastLeaf = FindKnownLeaf(colour);
    }
    if (!m_pLastLeaf) {
        // The first pixel may grow the tree and have it reduced.
        UINT level = 0;
        QuantizerNode** slot = FindSlot(r, g, b, level);
        InsertColor(slot, r, g, b, a, level);
        while (m_nLeafCount > m_nLeafLimit) MergeDeepestNode();
        if (m_bOutOfMemory) return;
        n--;
        if (n > 0 && !m_pLastLeaf) {
            // Its leaf was merged: the next goes to the leaf that holds the colour now, with no
            // node made and so no reduction.
            slot = FindSlot(r, g, b, level);
            InsertColor(slot, r, g, b, a, level);
            n--;
        }
        if (!m_pLastLeaf) return;
        // Colours that share a hash slot overwrite each other; a miss only costs a walk.
        if (m_pKnown) m_pKnown[KnownSlot(colour)] = KnownLeaf{colour, m_nEpoch, m_pLastLeaf};
    }
    QuantizerNode* leaf = m_pLastLeaf;
    // The rest of the run goes in at once: a run of 10 is one insert, then 9 more added to the
    // leaf, with red summed as r*9.
    leaf->nPixelCount += n;
    leaf->nRedSum += (uint64_t)r * n;
    leaf->nGreenSum += (uint64_t)g * n;
    leaf->nBlueSum += (uint64_t)b * n;
    leaf->nAlphaSum += (uint64_t)a * n;
}

BYTE CQuantizer::ReadPixelIndex(long x, long y, int nBpp, long nStride, const BYTE* pBits)
{
    const BYTE* row = pBits + (size_t)y * nStride;
    switch (nBpp) {
    case 8: return row[x];
    // Packed indices start at the high bits: at 4 bpp an even x is the high nibble, and at 1 bpp
    // x=10 is bit 5 of byte 1.
    case 4: return (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
    case 1: return (row[x / 8] >> (7 - (x % 8))) & 1;
    default: return 0;
    }
}

BOOL CQuantizer::AddImage(const void* pDib)
{
    if (!pDib) return FALSE;
    const BITMAPINFOHEADER* bih = (const BITMAPINFOHEADER*)pDib;
    const int bpp = bih->biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) return FALSE;
    if (bih->biCompression != BI_RGB || bih->biSize < sizeof(BITMAPINFOHEADER) || bih->biWidth < 0) return FALSE;
    const long w = bih->biWidth, h = bih->biHeight < 0 ? -(long)bih->biHeight : bih->biHeight;
    // No count in the header means the whole table of 2^bpp colours.
    DWORD colours = bih->biClrUsed;
    if (bpp <= 8 && (colours == 0 || colours > (1u << bpp))) colours = 1u << bpp;
    const RGBQUAD* table = (const RGBQUAD*)((const BYTE*)pDib + bih->biSize);
    // Pixels follow the colour table; a 24-bit DIB may still carry biClrUsed entries, and these
    // are skipped.
    const BYTE* bits = (const BYTE*)pDib + bih->biSize + (size_t)(bpp <= 8 ? colours : bih->biClrUsed) * 4;
    // Rows are padded to 4 bytes: at 24 bpp a width of 5 is 15 bytes, rounded up to 16.
    const long stride = ((bpp * w + 31) / 32) * 4;
    for (long y = 0; y < h && !m_bOutOfMemory; y++) {
        if (bpp == 24) {
            // A run of one colour goes in at once.
            const BYTE* p = bits + (size_t)y * stride;
            for (long x = 0; x < w;) {
                long n = 1;
                while (x + n < w && p[3 * n] == p[0] && p[3 * n + 1] == p[1] && p[3 * n + 2] == p[2]) n++;
                // 24-bit pixels are stored blue, green, red and get alpha 0.
                AddPixels(p[2], p[1], p[0], 0, (uint64_t)n);
                x += n;
                p += 3 * n;
            }
        } else {
            for (long x = 0; x < w; x++) {
                DWORD i = ReadPixelIndex(x, y, bpp, stride, bits);
                // An index past the table is clamped to its last entry.
                if (i >= colours) i = colours - 1;
                const RGBQUAD& c = table[i];
                AddPixels(c.rgbRed, c.rgbGreen, c.rgbBlue, c.rgbReserved, 1);
            }
        }
    }
    return !m_bOutOfMemory;
}

void CQuantizer::CollectLeaves(QuantizerNode* pNode, RGBQUAD* pTable, UINT& nIndex, UINT nMax, uint64_t* pCounts)
{
    if (!pNode) return;
    if (pNode->bIsLeaf) {
        // Leaves are read depth-first in child order; empty ones are skipped and collection stops
        // at nMax.
        if (nIndex >= nMax || !pNode->nPixelCount) return;
        const uint64_t n = pNode->nPixelCount;
        RGBQUAD& e = pTable[nIndex];
        e.rgbRed = (BYTE)(pNode->nRedSum / n);
        e.rgbGreen = (BYTE)(pNode->nGreenSum / n);
        e.rgbBlue = (BYTE)(pNode->nBlueSum / n);
        e.rgbReserved = (BYTE)(pNode->nAlphaSum / n);
        if (pCounts) pCounts[nIndex] = n;
        nIndex++;
        return;
    }
    for (int i = 0; i < 8; i++) CollectLeaves(pNode->pChild[i], pTable, nIndex, nMax, pCounts);
}

void CQuantizer::FillPalette(RGBQUAD* pTable)
{
    if (!pTable) return;
    UINT n = 0;
    // At 16 or more entries the leaf limit equals the palette size, so the leaves fill the table
    // directly.
    if (m_nPaletteSize >= 16) {
        CollectLeaves(m_pRoot, pTable, n, m_nPaletteSize, NULL);
        return;
    }
    RGBQUAD scratch[16];
    uint64_t counts[16];
    memset(scratch, 0, sizeof(scratch));
    memset(counts, 0, sizeof(counts));
    CollectLeaves(m_pRoot, scratch, n, 16, counts);
    if (n <= m_nPaletteSize) {
        memcpy(pTable, scratch, n * sizeof(RGBQUAD));
        return;
    }
    // More leaves than entries: each entry is the count-weighted mean of a run of leaves.
    for (UINT j = 0; j < m_nPaletteSize; j++) {
        // Adjacent leaves in tree order are grouped: 10 leaves into 4 entries take runs 0-2, 2-5,
        // 5-7 and 7-10.
        const UINT from = j * n / m_nPaletteSize, to = (j + 1) * n / m_nPaletteSize;
        uint64_t sum = 0, r = 0, g = 0, b = 0, a = 0;
        for (UINT k = from; k < to; k++) {
            sum += counts[k];
            r += scratch[k].rgbRed * counts[k];
            g += scratch[k].rgbGreen * counts[k];
            b += scratch[k].rgbBlue * counts[k];
            a += scratch[k].rgbReserved * counts[k];
        }
        // A run with no pixels leaves its entry as it was.
        if (!sum) continue;
        pTable[j].rgbRed = (BYTE)(r / sum);
        pTable[j].rgbGreen = (BYTE)(g / sum);
        pTable[j].rgbBlue = (BYTE)(b / sum);
        pTable[j].rgbReserved = (BYTE)(a / sum);
    }
}
