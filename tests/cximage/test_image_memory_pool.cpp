// Freed picture blocks are kept for the next block of the same length, within bounds; the budget
// counts them as available; a mapping the system refuses to take back still gives its pages back.
#include "cximage_test_util.h"
#include "MemoryBudget.h"
#include "ximamemory.h"
#include "native_begin.h"
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include "native_end.h"
#include <string>

namespace {

const size_t kFrame = 1280 * 720 * 3;  // a recorded frame's pixels

// Pages of [p, p + len) in memory now.
size_t ResidentPages(const void* p, size_t len)
{
    const size_t page = (size_t)sysconf(_SC_PAGESIZE);
    const uintptr_t a = (uintptr_t)p & ~(uintptr_t)(page - 1);
    const size_t n = ((uintptr_t)p + len - a + page - 1) / page;
    std::vector<unsigned char> in(n);
    if (mincore((void*)a, n * page, in.data()) != 0) return 0;  // not mapped
    size_t resident = 0;
    for (unsigned char c : in) resident += c & 1;
    return resident;
}

// The mapping of /proc/self/maps that holds p: its start and end; false when none does.
bool MappingOf(const void* p, uintptr_t* start, uintptr_t* end)
{
    FILE* f = fopen("/proc/self/maps", "r");
    if (!f) return false;
    char line[512];
    bool found = false;
    while (!found && fgets(line, sizeof(line), f)) {
        unsigned long long a = 0, b = 0;
        if (sscanf(line, "%llx-%llx", &a, &b) == 2 && (uintptr_t)p >= a && (uintptr_t)p < b) {
            *start = (uintptr_t)a;
            *end = (uintptr_t)b;
            found = true;
        }
    }
    fclose(f);
    return found;
}

// The VmFlags line of /proc/self/smaps for the mapping that holds p; empty when none does.
std::string VmFlagsOf(const void* p)
{
    FILE* f = fopen("/proc/self/smaps", "r");
    if (!f) return "";
    char line[512];
    bool inside = false;
    std::string flags;
    while (flags.empty() && fgets(line, sizeof(line), f)) {
        unsigned long long a = 0, b = 0;
        char c = 0;
        // A mapping's own line starts with its range; the lines about it follow.
        if (sscanf(line, "%llx-%llx %c", &a, &b, &c) == 3 && strchr(line, '-') < strchr(line, ' '))
            inside = (uintptr_t)p >= a && (uintptr_t)p < b;
        else if (inside && strncmp(line, "VmFlags:", 8) == 0)
            flags = line + 8;
    }
    fclose(f);
    while (!flags.empty() && (flags.back() == '\n' || flags.back() == ' ')) flags.pop_back();
    return flags;
}

class CxMemoryPool : public ::testing::Test {
protected:
    void SetUp() override { CxReleaseKept(); }
    void TearDown() override { CxReleaseKept(); }
};

}  // namespace

TEST_F(CxMemoryPool, FreedBlockGoesToTheNextOfItsLengthOnly)
{
    const uint64_t held = CxMappedBytes();
    BYTE* a = (BYTE*)CxMalloc(kFrame);
    ASSERT_TRUE(a != NULL);
    memset(a, 0x5A, kFrame);
    CxFree(a);
    EXPECT_EQ(1u, CxKeptBlocks(kFrame));
    EXPECT_EQ(held, CxMappedBytes()) << "a kept block is not counted as held";

    // Another length makes a mapping of its own and leaves the kept one.
    BYTE* other = (BYTE*)CxMalloc(kFrame + (1u << 20));
    ASSERT_TRUE(other != NULL);
    EXPECT_NE(a, other);
    EXPECT_EQ(1u, CxKeptBlocks(kFrame));

    // The same length takes it, as it was: a block written whole is not cleared first.
    BYTE* b = (BYTE*)CxMalloc(kFrame);
    EXPECT_EQ(a, b);
    EXPECT_EQ(0u, CxKeptBlocks(kFrame));
    EXPECT_EQ(0x5A, b[kFrame / 2]);
    CxFree(b);

    // A cleared block asked for reads zero, kept or not.
    BYTE* c = (BYTE*)CxCalloc(kFrame);
    ASSERT_EQ(a, c);
    size_t nonzero = 0;
    for (size_t i = 0; i < kFrame; i++) nonzero += c[i] != 0;
    EXPECT_EQ(0u, nonzero);
    CxFree(c);
    CxFree(other);
}

TEST_F(CxMemoryPool, PicturesOfOneSizeReuseTheBlockAndAreClearedOnlyWhenAsked)
{
    CxImage first;
    ASSERT_TRUE(first.Create(1280, 720, 24));
    BYTE* bits = first.GetBits(0);
    memset(bits, 0x33, first.GetEffWidth() * 720);
    first.Destroy();

    CxImage unset;
    ASSERT_TRUE(unset.CreateUnset(1280, 720, 24));
    EXPECT_EQ(bits, unset.GetBits(0)) << "the freed picture's block is reused";
    EXPECT_EQ(0x33, unset.GetBits(360)[100]) << "not cleared for a picture that is written whole";
    unset.Destroy();

    CxImage cleared;
    ASSERT_TRUE(cleared.Create(1280, 720, 24));
    EXPECT_EQ(bits, cleared.GetBits(0));
    EXPECT_EQ(0, cleared.GetBits(360)[100]);

    // An odd width: the rows' padding of an unset picture is cleared all the same.
    CxImage odd;
    ASSERT_TRUE(odd.Create(1001, 400, 24));
    memset(odd.GetBits(0), 0x77, odd.GetEffWidth() * 400);
    odd.Destroy();
    ASSERT_TRUE(odd.CreateUnset(1001, 400, 24));
    EXPECT_EQ(0, odd.GetBits(7)[1001 * 3]);
    EXPECT_EQ(0x77, odd.GetBits(7)[0]);
}

TEST_F(CxMemoryPool, KeepsAFewBlocksUpToItsBytesAndGivesTheRestBack)
{
    const struct {
        const char* what;
        size_t bytes;
        int blocks;
    } cases[] = {
        {"many small blocks", 300u << 10, (int)CX_KEEP_BLOCKS + 8},
        {"large blocks", 12u << 20, 8},
        {"one block past the bound", CX_KEEP_BYTES + (4u << 20), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CxReleaseKept();
        std::vector<BYTE*> blocks;
        for (int i = 0; i < c.blocks; i++) {
            blocks.push_back((BYTE*)CxMalloc(c.bytes));
            ASSERT_TRUE(blocks.back() != NULL);
            memset(blocks.back(), 1, c.bytes);
        }
        for (BYTE* b : blocks) CxFree(b);
        EXPECT_LE(CxKeptBlocks(c.bytes), CX_KEEP_BLOCKS);
        EXPECT_LE(CxKeptBytes(), (uint64_t)CX_KEEP_BYTES);
        EXPECT_GE(CxKeptBlocks(c.bytes), c.bytes > CX_KEEP_BYTES ? 0u : 1u);
        // What is not kept is given back: the oldest blocks first.
        size_t resident = 0;
        for (int i = 0; i < c.blocks - (int)CxKeptBlocks(c.bytes); i++) resident += ResidentPages(blocks[i], c.bytes);
        EXPECT_EQ(0u, resident);
    }
    CxReleaseKept();
    EXPECT_EQ(0u, CxKeptBytes());
}

TEST_F(CxMemoryPool, BudgetCountsKeptBlocksAsAvailable)
{
    // Under an address-space limit the budget is what this process alone leaves: 100 MB past
    // the margin kept for the program.
    CAddressSpaceLimit limit(CX_MEMORY_MARGIN + (100u << 20));
    const uint64_t before = CxMemoryBudget();
    ASSERT_GT(before, 60u << 20);
    std::vector<void*> frames;
    for (int i = 0; i < 4; i++) frames.push_back(CxMalloc(8u << 20));
    for (void* f : frames) ASSERT_TRUE(f != NULL);
    const uint64_t holding = CxMemoryBudget();
    EXPECT_LT(holding + (24u << 20), before) << "held blocks are used";
    for (void* f : frames) CxFree(f);
    ASSERT_EQ(32u << 20, CxKeptBytes() & ~(uint64_t)((1u << 20) - 1));
    const uint64_t after = CxMemoryBudget();
    EXPECT_GT(after + (8u << 20), before) << "freed blocks count as available while they are kept";
}

TEST_F(CxMemoryPool, BlocksMadeReadyAheadAreTakenWithTheirPages)
{
    // A pool full of blocks of another length makes room for them, oldest first.
    const size_t other = 300u << 10;
    std::vector<void*> others;
    for (size_t i = 0; i < CX_KEEP_BLOCKS; i++) others.push_back(CxMalloc(other));
    for (void* p : others) CxFree(p);
    ASSERT_EQ(CX_KEEP_BLOCKS, CxKeptBlocks(other));
    ASSERT_EQ(3u, CxPrepareBlocks(kFrame, 3));
    EXPECT_EQ(3u, CxKeptBlocks(kFrame));
    EXPECT_EQ(CX_KEEP_BLOCKS - 3, CxKeptBlocks(other));
    EXPECT_EQ(3u, CxPrepareBlocks(kFrame, 2)) << "never fewer than are kept";
    void* a = CxCalloc(kFrame);
    ASSERT_TRUE(a != NULL);
    EXPECT_EQ(2u, CxKeptBlocks(kFrame));
    const size_t page = (size_t)sysconf(_SC_PAGESIZE);
    const size_t spanned = ((uintptr_t)a + kFrame - ((uintptr_t)a & ~(uintptr_t)(page - 1)) + page - 1) / page;
    EXPECT_EQ(spanned, ResidentPages(a, kFrame)) << "its pages were taken ahead";
    EXPECT_EQ(0, ((BYTE*)a)[kFrame - 1]);
    CxFree(a);
    // No more than the pool holds (each block a page over 8 MB).
    EXPECT_EQ(CX_KEEP_BYTES / (8u << 20) - 1, CxPrepareBlocks(8u << 20, 100));
    EXPECT_LE(CxKeptBytes(), (uint64_t)CX_KEEP_BYTES);
}

// A frame's block takes its pages when made, in the system's usual pages: on a virtual machine
// the first write of a huge page costs several times that of as many small ones.
TEST_F(CxMemoryPool, BlocksTakeTheirPagesWithoutAskingForHugePages)
{
    const size_t bytes = 8u << 20;
    BYTE* block = (BYTE*)CxMalloc(bytes);
    ASSERT_TRUE(block != NULL);
    const std::string flags = VmFlagsOf(block);
    ASSERT_FALSE(flags.empty()) << "no smaps entry for the block";
    EXPECT_EQ(std::string::npos, (" " + flags + " ").find(" hg ")) << "asked for as huge pages: " << flags;
    const size_t page = (size_t)sysconf(_SC_PAGESIZE);
    EXPECT_EQ((bytes + 16 + page - 1) / page, ResidentPages(block - 16, bytes + 16)) << "its pages are not taken";
    CxFree(block);
}

// A full pool whose oldest blocks have the length asked for: the blocks made ready push out
// blocks of other lengths only, so those already kept stay (with their pages), and what is
// said to be kept is what the pool holds.
TEST_F(CxMemoryPool, BlocksMadeReadyNeverPushOutTheirLike)
{
    const size_t other = 300u << 10;
    const unsigned own = 3, more = 2;
    std::vector<void*> mine, others;
    for (unsigned i = 0; i < own; i++) mine.push_back(CxMalloc(kFrame));
    for (size_t i = own; i < CX_KEEP_BLOCKS; i++) others.push_back(CxMalloc(other));
    for (void* p : mine) {
        ASSERT_TRUE(p != NULL);
        memset(p, 7, kFrame);
    }
    for (void* p : mine) CxFree(p);  // the oldest in the pool
    for (void* p : others) CxFree(p);
    ASSERT_EQ(own, CxKeptBlocks(kFrame));
    ASSERT_EQ(CX_KEEP_BLOCKS - own, CxKeptBlocks(other));

    const unsigned made = CxThreadMappings();
    EXPECT_EQ(own + more, CxPrepareBlocks(kFrame, own + more));
    EXPECT_EQ(own + more, CxKeptBlocks(kFrame));
    EXPECT_EQ(CX_KEEP_BLOCKS - own - more, CxKeptBlocks(other));
    EXPECT_EQ(made + more, CxThreadMappings()) << "blocks made ready again in place of their like";
    // The blocks kept first are taken as they were left (new ones are zero).
    std::vector<BYTE*> taken;
    unsigned written = 0;
    for (unsigned i = 0; i < own + more; i++) {
        taken.push_back((BYTE*)CxMalloc(kFrame));
        ASSERT_TRUE(taken.back() != NULL);
        written += taken.back()[kFrame / 2] == 7;
    }
    EXPECT_EQ(own, written) << "a kept block was given back";
    EXPECT_EQ(made + more, CxThreadMappings());
    for (BYTE* p : taken) CxFree(p);
}

// Past the system's map-count limit (vm.max_map_count) a munmap that would split a mapping
// fails: the block's pages go back all the same, its count with them, and its range is reused.
TEST_F(CxMemoryPool, RefusedUnmapStillGivesThePagesBack)
{
    const size_t bytes = CX_KEEP_BYTES + (2u << 20);  // never kept: unmapped when freed
    const size_t page = (size_t)sysconf(_SC_PAGESIZE);
    // A new mapping goes to the top of the highest gap that holds it: the block lands right
    // below a page held above it, free room once given back.
    const size_t len = (bytes + 16 + page - 1) & ~(page - 1);
    char* room = (char*)mmap(NULL, len + page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE((void*)MAP_FAILED, (void*)room);
    munmap(room, len);
    BYTE* block = (BYTE*)CxMalloc(bytes);
    munmap(room + len, page);
    ASSERT_TRUE(block != NULL);
    memset(block, 9, bytes);
    uintptr_t start = 0, end = 0;
    ASSERT_TRUE(MappingOf(block, &start, &end));
    // Neighbours of the same kind on both sides make the block the middle of one mapping, so
    // giving it back needs one mapping more.
    void* before = mmap((void*)(start - page), page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    void* after = mmap((void*)end, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    ASSERT_EQ((void*)(start - page), before) << "the page before the block is taken";
    ASSERT_EQ((void*)end, after) << "the page after the block is taken";
    uintptr_t s2 = 0, e2 = 0;
    ASSERT_TRUE(MappingOf(block, &s2, &e2));
    ASSERT_TRUE(s2 < start && e2 > end) << "the neighbours did not join the block's mapping";

    // Every mapping the system allows taken: one-page mappings that cannot join each other.
    std::vector<void*> fill;
    fill.reserve(1 << 20);
    for (int i = 0;; i++) {
        void* p = mmap(NULL, page, (i & 1) ? PROT_READ : PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) break;
        fill.push_back(p);
    }
    const uint64_t held = CxMappedBytes();
    CxFree(block);
    const size_t resident = ResidentPages(block, bytes);
    const uint64_t heldAfter = CxMappedBytes();
    for (void* p : fill) munmap(p, page);

    EXPECT_EQ(0u, resident) << "the freed block's pages stay in the process";
    EXPECT_EQ(held - len, heldAfter);
    // The range the system kept is reused for the next block of its length.
    BYTE* again = (BYTE*)CxMalloc(bytes);
    EXPECT_EQ(block, again);
    CxFree(again);
    uintptr_t s3 = 0, e3 = 0;
    EXPECT_FALSE(MappingOf(block, &s3, &e3) && s3 < start && e3 > end) << "given back once the system allows it";
    munmap(before, page);
    munmap(after, page);
}
