// Octree colour quantizer: a palette of at most N colours for one or more images.
#pragma once
#include <windows.h>
#include <stdint.h>

struct QuantizerNode {
    BOOL bIsLeaf;
    uint64_t nPixelCount;  // 64-bit: a long recording holds far more than 2^32 / 255 pixels
    uint64_t nRedSum, nGreenSum, nBlueSum, nAlphaSum;
    QuantizerNode* pChild[8];
    QuantizerNode* pNext;  // next reducible node of the same level
};

class CQuantizer {
public:
    CQuantizer(UINT nMaxColors, UINT nColorBits);
    virtual ~CQuantizer();

    // Adds the pixels of a packed DIB (header, colour table, bits; 1, 4, 8 or 24 bits, BI_RGB).
    // FALSE, with nothing added, for other images.
    BOOL AddImage(const void* pDib);
    // Writes the colours found (at most the palette size) into pTable from index 0.
    void FillPalette(RGBQUAD* pTable);
    UINT GetLeafCount() const { return m_nLeafCount; }

protected:
    void InsertColor(QuantizerNode** ppNode, BYTE r, BYTE g, BYTE b, BYTE a, UINT nLevel);
    QuantizerNode* NewNode(UINT nLevel);
    void MergeDeepestNode();
    void FreeTree(QuantizerNode** ppNode);
    void CollectLeaves(QuantizerNode* pNode, RGBQUAD* pTable, UINT& nIndex, UINT nMax, uint64_t* pCounts);
    static BYTE ReadPixelIndex(long x, long y, int nBpp, long nStride, const BYTE* pBits);
    // Adds n pixels of one colour, as n single pixels each followed by the reduction back to
    // the leaf limit would.
    void AddPixels(BYTE r, BYTE g, BYTE b, BYTE a, uint64_t n);

    QuantizerNode* m_pRoot;
    UINT m_nLeafCount;
    QuantizerNode* m_pReducible[9];
    UINT m_nLeafLimit;
    UINT m_nPaletteSize;
    UINT m_nColorBits;

private:
    // A colour's walk ends where it ended before as long as no merge has freed nodes since:
    // nodes are only ever added in empty slots, and a leaf stays a leaf. Each merge starts a new
    // epoch, and what was found in an earlier one is not used.
    enum { KNOWN_SLOTS = 1 << 12, JUMP_LEVEL = 3 };
    struct KnownLeaf {
        uint32_t colour;
        UINT epoch;
        QuantizerNode* leaf;
    };
    struct Jump {
        QuantizerNode** slot;
        UINT level;
        UINT epoch;
    };
    // The leaf the colour went to in this epoch, or NULL.
    QuantizerNode* FindKnownLeaf(uint32_t colour) const;
    // Where the colour's walk goes on below the levels that all colours of its top JUMP_LEVEL
    // bits share: the slot of its node at level nLevel, or the root's slot at level 0.
    QuantizerNode** FindSlot(BYTE r, BYTE g, BYTE b, UINT& nLevel);

    // The leaf the last pixel went to, while no merge has freed it: runs of one colour skip the walk.
    QuantizerNode* m_pLastLeaf;
    uint32_t m_nLastColor;
    BOOL m_bOutOfMemory;
    UINT m_nEpoch;
    KnownLeaf* m_pKnown;  // KNOWN_SLOTS leaves by a hash of the colour; NULL when not allocated
    Jump* m_pJump;        // by the top JUMP_LEVEL bits of red, green and blue; NULL likewise
};
