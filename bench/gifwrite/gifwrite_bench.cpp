// The GIF road on a clip of screen content (bench/common/screen_clip), driven by run.sh:
//   gifwrite_bench.exe --clip FOLDER [--frames N]
//       draws the clip and writes it as FOLDER\clip.bgr (raw 24-bit BGR frames, top row first)
//   Every mode takes --size WxH, the clip's size (800x600 unless given; the same in every mode).
//   gifwrite_bench.exe --serve FOLDER
//       holds the clip's frames in the frame store, prints "ready N frames diffusion D" (D the
//       GIF command's setting) and answers one command per line of input with "ms WALL cpu CPU":
//         road PATH    the GIF command's road (CGifThread::RunOutputRoad: compositor and writer)
//         other PATH   the same road with the writer's error diffusion the other way
//         memory PATH  the road once more, first printing "memory FRAMES BEFORE PEAK AFTER": the
//                      frames' bytes, then the process's resident bytes before, at its peak
//                      during and after the road
//         preview PATH the GIF preview's picture of the GIF at PATH shown frame by frame, once
//                      through, first printing "preview FRAMES PICTURES BEFORE PEAK AFTER": the
//                      frames' bytes, the GIF's frames as 32-bit pictures, then the process's
//                      resident bytes before, at its peak while it plays and after it is gone
//         quit
//   gifwrite_bench.exe --palettes FOLDER
//       PSNR over the clip of the writer's nearest-colour mapping (no diffusion) with the octree
//       palette the GIF command's writer builds (from the composited frames) and with the palette
//       in FOLDER\palette.bgr (256 BGR entries), printed as "palettes OCTREE OTHER"
//   gifwrite_bench.exe --trade FOLDER [--rounds N] [--scale S]
//       the GIF command's road at output scale S (each frame composited for the palette, then
//       again for the file) against compositing each frame once and keeping the results, in
//       alternating rounds: the time and the process's peak above what it held of each, last
//       "trade S RATIO ONCE_PEAK TWICE_PEAK" (the median time once / twice, the median peaks in
//       units of the frames' size)
//   gifwrite_bench.exe --webp FOLDER [--rounds N]
//       the second WebP encoder's road (compositor and WriteWebPFrames) against the first (EncodeWebP)
//       on the clip, in alternating rounds.
#include "CompositeFeed.h"
#include "TovrelApp.h"
#include "bench_measure.h"
#include "screen_clip.h"
#include "wb_picture.h"
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

CTovrelApp theApp;

namespace {

int W = 800, H = 600;  // --size
const int FPS = 20;

CString ClipPath(const CString& dir) { return dir + L"\\clip.bgr"; }

int WriteClip(const CString& dir, int frames)
{
    CScreenClip clip(W, H, FPS);
    if (!clip.IsValid()) return 1;
    HANDLE h = ::CreateFileW(ClipPath(dir), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return 1;
    std::vector<BYTE> frame((size_t)W * H * 3);
    bool ok = true;
    for (int k = 0; k < frames && ok; k++) {
        clip.Draw(k);
        clip.CopyBgr24(frame.data(), W * 3, false);
        DWORD n = 0;
        ok = ::WriteFile(h, frame.data(), (DWORD)frame.size(), &n, NULL) && n == frame.size();
    }
    ::CloseHandle(h);
    if (!ok) return 1;
    printf("clip %d %d %d %d\n", W, H, frames, FPS);
    return 0;
}

// The clip as recorded frames: 24-bit, rows bottom-up, included, 5 hundredths each.
bool LoadClip(const CString& dir, CGifThread& t)
{
    HANDLE h = ::CreateFileW(ClipPath(dir), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return false;
    std::vector<BYTE> frame((size_t)W * H * 3);
    DWORD n = 0;
    while (::ReadFile(h, frame.data(), (DWORD)frame.size(), &n, NULL) && n == frame.size()) {
        CxFrame* f = new CxFrame;
        f->image = new CxImage;
        f->delay = 100 / FPS;
        if (!f->image->Create(W, H, 24)) return false;
        for (int y = 0; y < H; y++) memcpy(f->image->GetBits(H - 1 - y), &frame[(size_t)y * W * 3], W * 3);
        f->image->SetFlags(1, false);
        t.m_frames.Add(f);
    }
    ::CloseHandle(h);
    t.SetCaptureRect(0, 0, W, H, 0);
    return t.GetFrameCount() > 0;
}

template <class F>
void Timed(F f, double& ms, double& cpu)
{
    const double t0 = NowMs(), c0 = ThreadCpuMs();
    f();
    cpu = ThreadCpuMs() - c0;
    ms = NowMs() - t0;
}

int Serve(const CString& dir)
{
    CGifThread t;
    if (!LoadClip(dir, t)) {
        fprintf(stderr, "cannot read %s\n", (const char*)CW2A(ClipPath(dir)));
        return 1;
    }
    char ready[64];
    snprintf(ready, sizeof(ready), "%d frames diffusion %d", t.GetFrameCount(), (int)GIF_ERROR_DIFFUSION);
    ServeTimed(ready, [&](const char* cmd, const char* path) {
        const CString out(path);
        t.SetOutput(1.0f, out, 0, 0);
        if (!strcmp(cmd, "road")) return t.RunOutputRoad(0, OUTPUT_GIF) == 1;
        if (!strcmp(cmd, "memory")) {
            const long long before = StatusKb("VmRSS");
            if (!ResetPeak()) return false;
            const bool ok = t.RunOutputRoad(0, OUTPUT_GIF) == 1;
            const long long peak = StatusKb("VmHWM"), after = StatusKb("VmRSS");
            printf("memory %llu %lld %lld %lld\n", CGifThread::FrameStoreBytes(W, H) * t.GetFrameCount(), before * 1024,
                   peak * 1024, after * 1024);
            return ok;
        }
        if (!strcmp(cmd, "preview")) {
            const long long before = StatusKb("VmRSS");
            if (!ResetPeak()) return false;
            bool ok = false;
            unsigned long long pictures = 0;
            {
                std::shared_ptr<WbPicture> pic = WbPicture::Load(out);
                WbBlock shown;
                ok = pic != NULL;
                for (int i = 0; ok && i < pic->FrameCount(); i++) ok = pic->Compose(i, RGB(255, 255, 255), shown);
                if (pic) pictures = 4ull * pic->Width() * pic->Height() * pic->FrameCount();
            }
            const long long peak = StatusKb("VmHWM"), after = StatusKb("VmRSS");
            printf("preview %llu %llu %lld %lld %lld\n", CGifThread::FrameStoreBytes(W, H) * t.GetFrameCount(),
                   pictures, before * 1024, peak * 1024, after * 1024);
            return ok;
        }
        if (strcmp(cmd, "other") != 0) return false;
        t.LoadFilterTable(0);
        CCompositeFeed feed(t, true);
        return t.WriteGif(out, feed, GIF_ERROR_DIFFUSION ? 0 : 1, 0) == 1;
    });
    t.ClearFrames();
    return 0;
}

// PSNR of the frames mapped onto the table by the kit's nearest-colour search.
double MappedPsnr(CFrameFeed& frames, RGBQUAD* table)
{
    double se = 0, n = 0;
    const CxFrame* f = NULL;
    frames.Rewind();
    while (frames.Next(&f)) {
        if (!f) return 0;
        const CxImage* src = f->image;
        CxImage mapped(*src);
        if (!mapped.DecreaseBpp(8, false, table, 0)) return 0;
        for (int y = 0; y < H; y++) {
            const BYTE* s = src->GetBits(y);
            const BYTE* i = mapped.GetBits(y);
            for (int x = 0; x < W; x++, s += 3) {
                const RGBQUAD& q = table[i[x]];
                const double b = s[0] - q.rgbBlue, g = s[1] - q.rgbGreen, r = s[2] - q.rgbRed;
                se += b * b + g * g + r * r;
                n += 3;
            }
        }
    }
    return se > 0 ? 10 * log10(255.0 * 255.0 * n / se) : 99;
}

// The palette the GIF command's writer builds: from the frames as the road composites them
// (rows top first, in that order), not from the frame store.
int Palettes(const CString& dir)
{
    CGifThread t;
    if (!LoadClip(dir, t)) return 1;
    t.SetOutput(1.0f, L"", 0, 0);
    t.LoadFilterTable(0);
    CCompositeFeed out(t, false);
    RGBQUAD octree[256] = {}, other[256] = {};
    int width = 0, height = 0;
    if (!t.MakeGifPalette(out, octree, &width, &height)) return 1;
    BYTE bgr[768];
    DWORD n = 0;
    HANDLE h = ::CreateFileW(dir + L"\\palette.bgr", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    const bool ok = h != INVALID_HANDLE_VALUE && ::ReadFile(h, bgr, sizeof(bgr), &n, NULL) && n == sizeof(bgr);
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    if (!ok) return 1;
    for (int i = 0; i < 256; i++) other[i] = RGBQUAD{bgr[i * 3], bgr[i * 3 + 1], bgr[i * 3 + 2], 0};
    const double withOctree = MappedPsnr(out, octree), withOther = MappedPsnr(out, other);
    printf("palettes %.2f %.2f\n", withOctree, withOther);
    return 0;
}

// The GIF road as it could be: every frame composited once and kept for both readings (the
// palette, then the file).
bool KeptRoad(CGifThread& t)
{
    t.LoadFilterTable(0);
    int w = 0, h = 0;
    t.BeginComposite(w, h);
    std::vector<CxFrame*> kept;
    bool ok = true;
    for (INT_PTR i = 0; ok && i < t.m_frames.GetSize(); i++) {
        CxImage* img = t.CompositeFrame(i, w, h);
        ok = img != NULL;
        if (ok) kept.push_back(new CxFrame{img, t.m_frames[i]->delay});
    }
    t.EndComposite();
    ok = ok && t.WriteGif(t.m_szOutFile, kept.data(), (UINT)kept.size(), GIF_ERROR_DIFFUSION, 0) == 1;
    for (CxFrame* f : kept) {
        delete f->image;
        delete f;
    }
    return ok;
}

// The road's trade of time for memory at output scale fScale: it composites each frame for
// each reading; against compositing once and keeping the results, in alternating rounds, each
// with its time and the process's peak above what it held before.
int Trade(const CString& dir, int rounds, float fScale)
{
    CGifThread t;
    if (!LoadClip(dir, t)) return 1;
    t.SetOutput(fScale, dir + L"\\trade.gif", 0, 0);
    std::vector<double> ms[2], peak[2];
    bool ok = true;
    auto run = [&](int once) {
        const long before = StatusKb("VmRSS");
        ok = ResetPeak() && ok;
        const double t0 = NowMs();
        ok = (once ? KeptRoad(t) : t.RunOutputRoad(0, OUTPUT_GIF) == 1) && ok;
        ms[once].push_back(NowMs() - t0);
        peak[once].push_back((double)(StatusKb("VmHWM") - before) * 1024);
    };
    for (int r = 0; r < rounds && ok; r++) {
        Alternate(r, [&] { run(0); }, [&] { run(1); });
        printf("scale %g, round %d: composited twice %5.0f ms (peak +%.0f MB), once and kept %5.0f ms (peak +%.0f MB)\n",
               fScale, r + 1, ms[0].back(), peak[0].back() / 1048576, ms[1].back(), peak[1].back() / 1048576);
    }
    if (!ok) {
        printf("the trade was not measured (a road failed, or the peak could not be reset)\n");
        return 1;
    }
    const double frames = (double)CGifThread::FrameStoreBytes(W, H) * t.GetFrameCount();
    const RatioStats r = Ratios(ms[1], ms[0]);
    printf("GIF road at scale %g, composited once and kept / twice: time median %.3f (range %.3f - %.3f, %zu rounds); "
           "peak +%.0f MB (%.2fx the frames) / +%.0f MB (%.2fx)\n",
           fScale, r.median, r.low, r.high, r.rounds, Median(peak[1]) / 1048576, Median(peak[1]) / frames,
           Median(peak[0]) / 1048576, Median(peak[0]) / frames);
    printf("trade %g %.3f %.2f %.2f\n", fScale, r.median, Median(peak[1]) / frames, Median(peak[0]) / frames);
    return 0;
}

int WebP(const CString& dir, int rounds)
{
    CGifThread second, first;
    if (!LoadClip(dir, second) || !LoadClip(dir, first)) return 1;
    const CString w1 = dir + L"\\first.webp", w2 = dir + L"\\second.webp";
    second.SetOutput(1.0f, w2, 0, 0);
    first.SetOutput(1.0f, L"", 0, 0);
    std::vector<double> firstMs, secondMs;
    for (int r = 0; r < rounds; r++) {
        double a = 0, b = 0, cpu = 0;
        auto one = [&] { Timed([&] { first.EncodeWebP(w1, 0); }, a, cpu); };
        auto two = [&] { Timed([&] { second.RunOutputRoad(0, OUTPUT_WEBP); }, b, cpu); };
        Alternate(r, one, two);
        firstMs.push_back(a);
        secondMs.push_back(b);
        printf("round %d: first WebP encoder %5.0f ms, compositor + second encoder %5.0f ms\n", r + 1, a, b);
    }
    printf("%d frames %dx%d: first %.0f ms, second %.0f ms (medians); files %lld / %lld bytes\n", first.GetFrameCount(),
           W, H, Median(firstMs), Median(secondMs), FileSize(w2), FileSize(w1));
    PrintRatio("ratio second road / first encoder (time)", secondMs, firstMs);
    first.ClearFrames();
    second.ClearFrames();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 5, frames = 200;
    float scale = 1.0f;
    CString dir, mode;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--frames") && i + 1 < argc) frames = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--scale") && i + 1 < argc) scale = (float)atof(argv[++i]);
        else if (!strcmp(argv[i], "--size") && i + 1 < argc && sscanf(argv[++i], "%dx%d", &W, &H) != 2) W = 0;
        else if ((!strcmp(argv[i], "--clip") || !strcmp(argv[i], "--serve") || !strcmp(argv[i], "--webp") ||
                  !strcmp(argv[i], "--palettes") || !strcmp(argv[i], "--trade")) &&
                 i + 1 < argc) {
            mode = CString(argv[i] + 2);
            dir = CString(argv[++i]);
        }
    }
    if (rounds < 1) rounds = 1;
    if (W < 16 || H < 16 || W > 4096 || H > 4096) {
        fprintf(stderr, "--size wants WxH, each side 16 to 4096\n");
        return 2;
    }
    if (mode == L"clip") return WriteClip(dir, frames > 0 ? frames : 200);
    if (mode == L"serve") return Serve(dir);
    if (mode == L"webp") return WebP(dir, rounds);
    if (mode == L"palettes") return Palettes(dir);
    if (mode == L"trade") return Trade(dir, rounds, scale > 0 ? scale : 1.0f);
    fprintf(stderr, "usage: gifwrite_bench.exe --clip FOLDER [--frames N] | --serve FOLDER | --palettes FOLDER | "
                    "--trade FOLDER [--rounds N] [--scale S] | --webp FOLDER [--rounds N]; each with [--size WxH]\n");
    return 2;
}
