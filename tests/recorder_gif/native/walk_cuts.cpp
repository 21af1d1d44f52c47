// Native driver for the GIF block walk and frame decoding under AddressSanitizer
// (scripts/asan-gif-walk.sh): every cut and many byte changes of the fixtures, each in a heap
// block of its exact size.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "ximagifblocks.h"
#include "../gif_bytes.h"

namespace {

unsigned Walk(const std::string& s)
{
    // Empty input still gets a one-byte block, while the walk is told its size is zero.
    uint8_t* p = (uint8_t*)malloc(s.size() ? s.size() : 1);
    memcpy(p, s.data(), s.size());
    const uint32_t n = (uint32_t)s.size();
    unsigned frames = 0;
    GifHeader h;
    if (GifReadHeader(p, n, &h)) {
        // Counts frames until the step gives anything other than a frame, so damage ends the count
        // early.
        for (uint32_t pos = GifFirstBlock(h.gctSize); GifNextFrame(p, n, pos, NULL) == GIFSTEP_FRAME;) frames++;
        GifLayout layout;
        // Full decoding runs only when the layout reads as whole.
        if (GifReadLayout(p, n, &layout) == GIFREAD_WHOLE) GifFramesDecodeWhole(p, n);
        // Includes pos == n to probe the length readers exactly at the end.
        for (uint32_t pos = 0; pos <= n; pos++) {
            GifBlockLength(p, n, pos);
            GifSubBlockLength(p, n, pos);
        }
    }
    free(p);
    return frames;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> inputs;
    // The built-in input has two frames; the second has disposal 2 and covers a 3x3 patch.
    inputs.push_back(GifBytes(8, 6, kPalette)
                         .Netscape()
                         .Control(0, 10)
                         .Comment("c")
                         .Fill(0, 0, 8, 6, 1)
                         .Control(2, 20)
                         .Fill(2, 2, 3, 3, 2)
                         .Trailer()
                         .Data());
    for (int i = 1; i < argc; i++) {
        std::ifstream f(argv[i], std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    unsigned long walks = 0;
    // A fixed seed makes every run change the same bytes.
    srand(7);
    for (const std::string& in : inputs) {
        // Walks every prefix, from empty to the whole input.
        for (size_t n = 0; n <= in.size(); n++, walks++) Walk(in.substr(0, n));
        for (int k = 0; k < 2000 && !in.empty(); k++, walks++) {
            std::string m = in;
            // Three random bytes are overwritten, then the copy is cut at a random length.
            for (int j = 0; j < 3; j++) m[(size_t)rand() % m.size()] = (char)(rand() & 0xFF);
            Walk(m.substr(0, (size_t)rand() % (m.size() + 1)));
        }
    }
    printf("%lu walks over %zu inputs, no fault\n", walks, inputs.size());
    return 0;
}
