// The cinemagraph apply on 100 frames of 1280 x 720 with a half-painted mask: the editor's still
// mask (collected once, copied into every frame) against a floor that finds the runs of unpainted
// pixels of each mask row once and copies those runs into every frame, each on its own copy of the
// frames, in alternating rounds; the outputs must be byte-identical. Prints time and peak memory
// of each and the ratio of each round with its median and range; --literal also runs the
// point-list form (one heap point per still pixel, pixel reads and writes through the kit).
//   cinemagraph_bench.exe [--rounds N] [--literal]
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include "StillMask.h"
#include "TovrelApp.h"
#include "bench_measure.h"
#include <afxtempl.h>

CTovrelApp theApp;

namespace {

const int W = 1280, H = 720, FRAMES = 100, STILL = 1;

// Moving content: bands and a square that shift with k.
CxImage* MakeFrame(int k)
{
    CxImage* img = new CxImage;
    if (!img->Create(W, H, 24)) {
        delete img;
        return NULL;
    }
    for (int y = 0; y < H; y++) {
        BYTE* row = img->GetBits(H - 1 - y);
        for (int x = 0; x < W; x++) {
            bool square = x >= 100 + 9 * k && x < 300 + 9 * k && y >= 200 && y < 400;
            row[x * 3] = square ? 30 : (BYTE)(x + k * 3);
            row[x * 3 + 1] = square ? 200 : (BYTE)(y * 2 - k);
            row[x * 3 + 2] = (BYTE)((x ^ y) + k * 7);
        }
    }
    img->SetFlags(1, false);
    return img;
}

// Half painted: the left half with a wavy edge, and a few painted islands in the still half.
CxImage MakeMask()
{
    CxImage mask;
    mask.Create(W, H, 24);
    for (int y = 0; y < H; y++) {
        BYTE* row = mask.GetBits(y);
        const int edge = W / 2 + (int)(80 * sin(y / 40.0));
        for (int x = 0; x < W; x++) {
            bool island = x > W * 3 / 4 && ((x / 40) + (y / 40)) % 7 == 0 && x % 40 < 20;
            bool painted = x < edge || island;
            row[x * 3] = painted ? 127 : 255;
            row[x * 3 + 1] = painted ? 0 : 255;
            row[x * 3 + 2] = painted ? 228 : 255;
        }
    }
    return mask;
}

typedef CArray<CxImage*, CxImage*> CFrames;

void Apply(const CxImage& mask, CFrames& frames)
{
    CStillMask still;
    still.Collect(mask);
    const CxImage* s = frames[STILL - 1];
    for (INT_PTR i = 0; i < frames.GetSize(); i++) still.Apply(*s, *frames[i]);
}

// The floor: the runs of white mask pixels of each row found once, then each run copied into
// every frame with one memcpy.
void RunCopy(const CxImage& mask, CFrames& frames)
{
    struct Span {
        int y, x0, x1;
    };
    std::vector<Span> runs;
    for (int y = 0; y < H; y++) {
        const BYTE* m = mask.GetBits(y);
        for (int x = 0; x < W;) {
            while (x < W && !(m[x * 3] == 255 && m[x * 3 + 1] == 255 && m[x * 3 + 2] == 255)) x++;
            const int x0 = x;
            while (x < W && m[x * 3] == 255 && m[x * 3 + 1] == 255 && m[x * 3 + 2] == 255) x++;
            if (x > x0) runs.push_back(Span{y, x0, x});
        }
    }
    const CxImage* s = frames[STILL - 1];
    for (INT_PTR i = 0; i < frames.GetSize(); i++)
        for (const Span& r : runs)
            memcpy(frames[i]->GetBits(r.y) + r.x0 * 3, s->GetBits(r.y) + r.x0 * 3, (size_t)(r.x1 - r.x0) * 3);
}

// The literal form: a list of heap points, then pixel reads and writes through the kit.
void PointList(const CxImage& mask, CFrames& frames)
{
    CArray<CPoint*, CPoint*> points;
    for (long x = 0; x < W; x++)
        for (long y = 0; y < H; y++) {
            RGBQUAD c = mask.GetPixelColor(x, y, true);
            if (c.rgbRed == 255 && c.rgbGreen == 255 && c.rgbBlue == 255) points.Add(new CPoint((int)x, (int)y));
        }
    const CxImage* s = frames[STILL - 1];
    for (INT_PTR i = 0; i < frames.GetSize(); i++)
        for (INT_PTR p = 0; p < points.GetSize(); p++)
            frames[i]->SetPixelColor(points[p]->x, points[p]->y, s->GetPixelColor(points[p]->x, points[p]->y, true), false);
    for (INT_PTR p = 0; p < points.GetSize(); p++) delete points[p];
}

struct Run {
    double ms;
    long rssKb;
    long long heapKb;
};

template <class F>
Run Measure(F f)
{
    ResetPeak();
    const long base = StatusKb("VmRSS");
    CHeapSampler sampler(HeapInUse());
    const double t0 = NowMs();
    f();
    const double t1 = NowMs();
    const long long heap = sampler.Stop();
    return Run{t1 - t0, StatusKb("VmHWM") - base, heap / 1024};
}

bool Identical(const CFrames& a, const CFrames& b)
{
    for (INT_PTR i = 0; i < a.GetSize(); i++)
        if (memcmp(a[i]->GetBits(0), b[i]->GetBits(0), (size_t)a[i]->GetEffWidth() * H) != 0) return false;
    return true;
}

void Free(CFrames& frames)
{
    for (INT_PTR i = 0; i < frames.GetSize(); i++) delete frames[i];
    frames.RemoveAll();
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 5;
    bool literal = false;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--literal")) literal = true;
    }
    if (rounds < 5) rounds = 5;
    const CxImage mask = MakeMask();
    CFrames ours, floor, points;
    for (int k = 0; k < FRAMES; k++) {
        ours.Add(MakeFrame(k));
        floor.Add(new CxImage(*ours[k]));
        if (literal) points.Add(new CxImage(*ours[k]));
        if (!ours[k] || !floor[k]->IsValid()) return 1;
    }
    CStillMask probe;
    probe.Collect(mask);
    printf("%d frames %dx%d, still frame %d; %.1f%% of the mask unpainted (%lld still pixels)\n", FRAMES, W, H, STILL,
           probe.GetPixelCount() * 100.0 / ((double)W * H), probe.GetPixelCount());
    if (!ResetPeak()) printf("(cannot reset the peak memory mark: peaks are not per run)\n");

    std::vector<double> oursMs, floorMs;
    long oursRss = 0, floorRss = 0;
    long long oursHeap = 0, floorHeap = 0;
    // Alternating rounds, each in the other order, so both see the same machine load.
    for (int r = 0; r < rounds; r++) {
        Run a, b;
        Alternate(r, [&] { a = Measure([&] { Apply(mask, ours); }); }, [&] { b = Measure([&] { RunCopy(mask, floor); }); });
        oursMs.push_back(a.ms);
        floorMs.push_back(b.ms);
        oursRss = (std::max)(oursRss, a.rssKb);
        floorRss = (std::max)(floorRss, b.rssKb);
        oursHeap = (std::max)(oursHeap, a.heapKb);
        floorHeap = (std::max)(floorHeap, b.heapKb);
        printf("round %d: still mask %6.1f ms (heap +%lld KB, resident +%ld KB)   run copy %6.1f ms (heap +%lld KB, "
               "resident +%ld KB)\n",
               r + 1, a.ms, a.heapKb, a.rssKb, b.ms, b.heapKb, b.rssKb);
    }
    const bool same = Identical(ours, floor);
    const double om = Median(oursMs), fm = Median(floorMs);
    // Peak memory of the process during each run: what it held before (the frames) plus the run's own.
    const double heldKb = (double)HeapInUse() / 1024;
    printf("\n%-20s %10s %10s %14s %16s\n", "(median / largest)", "time (ms)", "best (ms)", "peak heap", "peak resident");
    printf("%-20s %10.1f %10.1f %11lld KB %13ld KB\n", "still mask (ours)", om, Best(oursMs), oursHeap, oursRss);
    printf("%-20s %10.1f %10.1f %11lld KB %13ld KB\n", "run copy (floor)", fm, Best(floorMs), floorHeap, floorRss);
    if (literal) {
        Run c = Measure([&] { PointList(mask, points); });
        printf("%-20s %10.1f %10s %11lld KB %13ld KB   (output %s)\n", "point list (literal)", c.ms, "-", c.heapKb,
               c.rssKb, Identical(ours, points) ? "identical" : "DIFFERS");
    }
    printf("ours / run copy: peak heap %.4f (%.0f KB held before the runs, %+lld KB extra); outputs %s\n",
           (heldKb + oursHeap) / (heldKb + floorHeap), heldKb, oursHeap - floorHeap, same ? "identical" : "DIFFER");
    PrintRatioTarget("ratio time still mask / run copy", oursMs, floorMs, true, 1.5);
    Free(ours);
    Free(floor);
    Free(points);
    return same ? 0 : 1;
}
