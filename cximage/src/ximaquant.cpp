// Median-cut colour quantiser over a 6-bit-per-channel histogram.
#include "ximacodec.h"
#include <algorithm>
#include <vector>

namespace {

const int kBits = 6;
const int kShift = 8 - kBits;
const int kSide = 1 << kBits;

// Each bin keeps the sums of the full 8-bit values as well as its count, so palette means are not
// rounded to the 6-bit grid.
struct Bin {
    uint32_t n = 0;
    uint64_t r = 0, g = 0, b = 0;  // sums of the real pixel values
};

// Packs red into the high bits, green into the middle and blue into the low bits, read from BGR
// order. Example: b=255, g=0, r=4 gives (1<<12)|0|63 = 4159.
int BinIndex(const BYTE* bgr) { return ((bgr[2] >> kShift) << (2 * kBits)) | ((bgr[1] >> kShift) << kBits) | (bgr[0] >> kShift); }
int BinAxis(int bin, int axis) { return (bin >> (kBits * (2 - axis))) & (kSide - 1); }  // 0 red, 1 green, 2 blue

struct Box {
    size_t begin, end;  // range of the occupied-bin list
    uint64_t n = 0;
    double sse = 0;     // count-weighted squared spread, summed over the axes
    int axis = 0;       // axis with the largest spread
};

// For each axis the spread is Σn·v² − (Σn·v)²/N, which is N times the variance in bin units. The
// axis with the largest spread wins, and a tie keeps the lower axis. An empty box gets spread 0
// and axis 0.
void Measure(Box& box, const std::vector<int>& occupied, const std::vector<Bin>& bins)
{
    double sum[3] = {0, 0, 0}, sq[3] = {0, 0, 0};
    box.n = 0;
    for (size_t i = box.begin; i < box.end; i++) {
        const int bin = occupied[i];
        const double n = bins[bin].n;
        box.n += bins[bin].n;
        for (int a = 0; a < 3; a++) {
            const double v = BinAxis(bin, a);
            sum[a] += n * v;
            sq[a] += n * v * v;
        }
    }
    box.sse = 0;
    double best = -1;
    for (int a = 0; a < 3; a++) {
        const double spread = box.n ? sq[a] - sum[a] * sum[a] / (double)box.n : 0;
        box.sse += spread;
        if (spread > best) {
            best = spread;
            box.axis = a;
        }
    }
}

}  // namespace

// Returns false unless the image is 24 bpp and maxColors is in 1..256. The palette can end up
// smaller than maxColors, and indices holds w*h entries.
bool QuantizeImage(const CxImage& img, int maxColors, std::vector<RGBQUAD>& palette, std::vector<BYTE>& indices)
{
    if (img.GetBpp() != 24 || maxColors < 1 || maxColors > 256) return false;
    const DWORD w = img.GetWidth(), h = img.GetHeight();
    std::vector<Bin> bins((size_t)1 << (3 * kBits));
    for (DWORD y = 0; y < h; y++) {
        const BYTE* p = img.GetBits(y);
        for (DWORD x = 0; x < w; x++, p += 3) {
            Bin& b = bins[BinIndex(p)];
            b.n++;
            b.b += p[0];
            b.g += p[1];
            b.r += p[2];
        }
    }
    std::vector<int> occupied;
    for (size_t i = 0; i < bins.size(); i++)
        if (bins[i].n) occupied.push_back((int)i);

    std::vector<Box> boxes(1);
    boxes[0].begin = 0;
    boxes[0].end = occupied.size();
    Measure(boxes[0], occupied, bins);
    while ((int)boxes.size() < maxColors) {
        // Split the box holding the most error along its widest axis, at the pixel median.
        size_t pick = boxes.size();
        // Only boxes spanning at least two bins can be split, and on equal error the earliest box
        // is kept.
        for (size_t i = 0; i < boxes.size(); i++)
            if (boxes[i].end - boxes[i].begin > 1 && (pick == boxes.size() || boxes[i].sse > boxes[pick].sse)) pick = i;
        // Every box is down to a single bin, so no further colour can be gained.
        if (pick == boxes.size()) break;
        Box box = boxes[pick];
        const int axis = box.axis;
        std::sort(occupied.begin() + box.begin, occupied.begin() + box.end,
                  [axis](int a, int b) { return BinAxis(a, axis) < BinAxis(b, axis); });
        uint64_t half = box.n / 2, run = 0;
        size_t cut = box.begin;
        while (cut < box.end - 1 && run + bins[occupied[cut]].n <= half) run += bins[occupied[cut++]].n;
        // That case forces a low side of one bin, so the example splits into {10} and {1,1}.
        if (cut == box.begin) cut++;
        Box lo = box, hi = box;
        lo.end = cut;
        hi.begin = cut;
        Measure(lo, occupied, bins);
        Measure(hi, occupied, bins);
        // The low half takes the picked box's slot and the high half is appended, so earlier
        // palette positions stay put.
        boxes[pick] = lo;
        boxes.push_back(hi);
    }

    // Each box's colour is the mean of its pixels; every bin maps to its box.
    std::vector<BYTE> binColor(bins.size(), 0);
    palette.assign(boxes.size(), RGBQUAD{0, 0, 0, 0});
    for (size_t k = 0; k < boxes.size(); k++) {
        uint64_t n = 0, r = 0, g = 0, b = 0;
        for (size_t i = boxes[k].begin; i < boxes[k].end; i++) {
            const Bin& bin = bins[occupied[i]];
            n += bin.n;
            r += bin.r;
            g += bin.g;
            b += bin.b;
            binColor[occupied[i]] = (BYTE)k;
        }
        // Rounded mean of the real values; n is zero only when the image has no pixels, and then
        // the entry stays black.
        if (n) palette[k] = RGBQUAD{(BYTE)((b + n / 2) / n), (BYTE)((g + n / 2) / n), (BYTE)((r + n / 2) / n), 0};
    }
    indices.resize((size_t)w * h);
    for (DWORD y = 0; y < h; y++) {
        // Output row y reads stored row h-1-y, so indices runs in the reverse row order of
        // GetBits.
        const BYTE* p = img.GetBits(h - 1 - y);
        BYTE* out = &indices[(size_t)y * w];
        for (DWORD x = 0; x < w; x++, p += 3) out[x] = binColor[BinIndex(p)];
    }
    return true;
}
