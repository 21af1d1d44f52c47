// Encodes the same 100 frames (640 x 480, moving content, 25 frames per second) into an animated
// WebP, through CGifThread::EncodeWebP and through a bare loop over libwebp's animation encoder
// on the same pixels and settings, in alternating rounds, and prints time, peak memory and file
// size of each and the ratio of each round with its median and range.
//   encode_bench.exe [--lossless] [--rounds N] [--frames WINDOWS_FOLDER]
// --frames also writes the frames there as f000.png ... f099.png (for img2webp, see run.sh).
//   encode_bench.exe --serve WINDOWS_FOLDER [--lossless]
// reads commands, one per line: "ours PATH" decodes those PNG files with the imaging kit into the
// frame store and encodes it with EncodeWebP into PATH, printing "ms WALL cpu CPU"; "quit".
#include "GifThread.h"
#include "TovrelApp.h"
#include "bench_measure.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>
#include <webp/encode.h>
#include <webp/mux.h>

CTovrelApp theApp;

namespace {

const int W = 640, H = 480, FRAMES = 100, DELAY = 4;

// A screen-like picture: a fixed desktop of bands and "text" lines, a window moving across it
// and a panel whose colours change every frame.
CxImage* MakeFrame(int k)
{
    CxImage* img = new CxImage;
    if (!img->Create(W, H, 24, CXIMAGE_FORMAT_BMP)) {
        delete img;
        return NULL;
    }
    const int wx = (k * 5) % (W - 200), wy = 60 + (k * 3) % (H - 220);
    for (int y = 0; y < H; y++) {
        BYTE* row = img->GetBits(H - 1 - y);
        for (int x = 0; x < W; x++) {
            BYTE r, g, b;
            if (x >= wx && x < wx + 200 && y >= wy && y < wy + 150) {
                bool text = (y - wy) % 12 < 8 && ((x - wx) / 6 + (y - wy) / 12 + k / 10) % 5 != 0 && (x - wx) % 6 < 4;
                r = g = b = text ? 30 : 245;
                if (y - wy < 18) { r = 40; g = 90; b = 200; }
            } else if (x >= 440 && y >= 300) {
                r = (BYTE)(x + k * 3);
                g = (BYTE)(y * 2 - k);
                b = (BYTE)((x ^ y) + k * 7);
            } else {
                bool text = y % 16 < 9 && (x / 7 + y / 16) % 9 != 0 && x % 7 < 5 && x < 400;
                r = text ? 20 : (BYTE)(60 + y / 8);
                g = text ? 20 : (BYTE)(100 + x / 10);
                b = text ? 20 : 140;
            }
            row[x * 3] = b;
            row[x * 3 + 1] = g;
            row[x * 3 + 2] = r;
        }
    }
    img->SetFlags(1, false);
    return img;
}

std::string FileBytes(LPCWSTR path)
{
    std::string out;
    HANDLE h = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return out;
    char buf[65536];
    DWORD n = 0;
    while (::ReadFile(h, buf, sizeof(buf), &n, NULL) && n > 0) out.append(buf, n);
    ::CloseHandle(h);
    return out;
}

// The floor: every included frame imported straight from the store (bottom-up rows read with a
// negative stride), added, flushed, assembled and written.
bool PlainLoop(const CGifThread& t, LPCWSTR path, bool lossless)
{
    WebPAnimEncoderOptions options;
    WebPConfig config;
    WebPPicture pic;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config) || !WebPPictureInit(&pic)) return false;
    options.allow_mixed = lossless ? 0 : 1;
    config.lossless = lossless ? 1 : 0;
    config.thread_level = 0;
    WebPAnimEncoder* enc = WebPAnimEncoderNew(W, H, &options);
    if (!enc) return false;
    bool ok = true;
    int ts = 0;
    for (int i = 1; ok && i <= t.GetFrameCount(); i++) {
        CxFrame* f = t.GetFrame(i);
        if (!f->image->GetFlags()) continue;
        pic.use_argb = 1;
        pic.width = W;
        pic.height = H;
        ok = WebPPictureImportBGR(&pic, f->image->GetBits(H - 1), -(int)f->image->GetEffWidth()) &&
             WebPAnimEncoderAdd(enc, &pic, ts, &config);
        WebPPictureFree(&pic);
        ts += f->delay * 10;
    }
    WebPData out;
    WebPDataInit(&out);
    ok = ok && WebPAnimEncoderAdd(enc, NULL, ts, NULL) && WebPAnimEncoderAssemble(enc, &out);
    WebPAnimEncoderDelete(enc);
    if (ok) {
        HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD n = 0;
        ok = h != INVALID_HANDLE_VALUE && ::WriteFile(h, out.bytes, (DWORD)out.size, &n, NULL) && n == out.size;
        if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    }
    WebPDataClear(&out);
    return ok;
}

struct Run {
    double ms;
    double cpuMs;
    long rssKb;         // peak resident memory above the resident memory before the run
    long long heapKb;   // peak C heap in use above what was in use before the run
};

template <class F>
Run Measure(F f)
{
    ResetPeak();
    long base = StatusKb("VmRSS");
    CHeapSampler sampler(HeapInUse());
    double c0 = ThreadCpuMs(), t0 = NowMs();
    bool ok = f();
    double t1 = NowMs(), c1 = ThreadCpuMs();
    long long heap = sampler.Stop();
    if (!ok) {
        fprintf(stderr, "encode failed\n");
        exit(1);
    }
    return Run{t1 - t0, c1 - c0, StatusKb("VmHWM") - base, heap / 1024};
}

// The PNG files decoded by the kit into the store, as recorded frames, and encoded.
bool DecodeAndEncode(const CString& dir, LPCWSTR path, bool lossless)
{
    CGifThread t;
    bool ok = true;
    for (int k = 0; k < FRAMES && ok; k++) {
        CString name;
        name.Format(L"%s\\f%03d.png", (LPCWSTR)dir, k);
        CxFrame* f = new CxFrame;
        f->image = new CxImage;
        f->delay = DELAY;
        t.m_frames.Add(f);
        ok = f->image->Load(name, CXIMAGE_FORMAT_PNG) && f->image->GetBpp() == 24;
        f->image->SetFlags(1, false);
    }
    if (ok) {
        t.SetCaptureRect(0, 0, (int)t.GetFrameImage(1)->GetWidth(), (int)t.GetFrameImage(1)->GetHeight(), 0);
        t.SetOutput(1.0f, path, 0, 0);
        ok = t.EncodeWebP(path, lossless ? 1 : 0) == 1;
    }
    t.ClearFrames();
    return ok;
}

int Serve(const CString& dir, bool lossless)
{
    return ServeTimed("", [&](const char* cmd, const char* path) {
        return !strcmp(cmd, "ours") && DecodeAndEncode(dir, CString(path), lossless);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    bool lossless = false;
    int rounds = 21;  // the two roads run the same calls: under load a median needs many rounds
    CString framesDir, serveDir;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--lossless")) lossless = true;
        else if (!strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--frames") && i + 1 < argc) framesDir = CString(argv[++i]);
        else if (!strcmp(argv[i], "--serve") && i + 1 < argc) serveDir = CString(argv[++i]);
    }
    if (!serveDir.IsEmpty()) return Serve(serveDir, lossless);
    if (rounds < 5) rounds = 5;

    CGifThread thread;
    thread.SetCaptureRect(0, 0, W, H, 0);
    for (int k = 0; k < FRAMES; k++) {
        CxFrame* f = new CxFrame;
        f->image = MakeFrame(k);
        f->delay = DELAY;
        if (!f->image) return 1;
        thread.m_frames.Add(f);
    }
    if (!framesDir.IsEmpty()) {
        for (int k = 0; k < FRAMES; k++) {
            CString name;
            name.Format(L"%s\\f%03d.png", (LPCWSTR)framesDir, k);
            if (!thread.GetFrameImage(k + 1)->Save(name, CXIMAGE_FORMAT_PNG)) {
                fprintf(stderr, "cannot write %s\n", (const char*)CW2A(name));
                return 1;
            }
        }
    }
    WCHAR tmp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, tmp);
    CString dir = framesDir.IsEmpty() ? CString(tmp) : framesDir + L"\\";
    CString oursPath = dir + L"bench_ours.webp", floorPath = dir + L"bench_floor.webp";
    thread.SetOutput(1.0f, oursPath, 0, 0);

    const long long frameBytes = (long long)thread.GetFrameImage(1)->GetSize() * FRAMES;
    const long long preparedBytes = (long long)W * H * 3;
    printf("%d frames %dx%d, %s, quality 75, delay %d0 ms; frames hold %.1f MB, one prepared frame %.2f MB\n",
           FRAMES, W, H, lossless ? "lossless" : "lossy (mixed)", DELAY, frameBytes / 1048576.0,
           preparedBytes / 1048576.0);
    if (!ResetPeak()) printf("(cannot reset the peak memory mark: peaks are not per run)\n");

    HWND sink = ::CreateWindowExW(0, L"STATIC", L"sink", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    thread.SetNotifyWnd(sink);
    std::vector<double> oursMs, floorMs, oursCpu, floorCpu;
    long oursRss = 0, floorRss = 0;
    long long oursHeap = 0, floorHeap = 0;
    // Alternating rounds, each in the other order, so both see the same machine load.
    for (int r = 0; r < rounds; r++) {
        auto ours = [&] { return thread.EncodeWebP(oursPath, lossless ? 1 : 0) == 1; };
        auto plain = [&] { return PlainLoop(thread, floorPath, lossless); };
        Run a, b;
        Alternate(r, [&] { a = Measure(ours); }, [&] { b = Measure(plain); });
        MSG msg;
        while (::PeekMessageW(&msg, sink, 0, 0, PM_REMOVE)) {}
        oursMs.push_back(a.ms);
        floorMs.push_back(b.ms);
        oursCpu.push_back(a.cpuMs);
        floorCpu.push_back(b.cpuMs);
        oursRss = std::max(oursRss, a.rssKb);
        floorRss = std::max(floorRss, b.rssKb);
        oursHeap = std::max(oursHeap, a.heapKb);
        floorHeap = std::max(floorHeap, b.heapKb);
        printf("round %d: ours %5.0f ms (cpu %5.0f, heap +%lld KB, resident +%ld KB)   plain libwebp %5.0f ms (cpu %5.0f, "
               "heap +%lld KB, resident +%ld KB)\n",
               r + 1, a.ms, a.cpuMs, a.heapKb, a.rssKb, b.ms, b.cpuMs, b.heapKb, b.rssKb);
    }
    // What ours does beside the plain loop, measured alone: the prepared copies and their import.
    std::vector<double> prepMs;
    for (int r = 0; r < rounds; r++) {
        double t0 = NowMs();
        for (int i = 1; i <= thread.GetFrameCount(); i++) {
            CxImage* img = thread.PrepareFrame(thread.GetFrame(i));
            if (!img) return 1;
            delete img;
        }
        prepMs.push_back(NowMs() - t0);
    }
    double om = Median(oursMs), fm = Median(floorMs), oc = Median(oursCpu), fc = Median(floorCpu);
    long long os = FileSize(oursPath), fs = FileSize(floorPath);
    bool same = FileBytes(oursPath) == FileBytes(floorPath);
    printf("\n%-24s %10s %10s %14s %16s %12s\n", "(medians; peaks largest)", "time (ms)", "cpu (ms)", "peak heap",
           "peak resident", "file (bytes)");
    printf("%-24s %10.0f %10.0f %11lld KB %13ld KB %12lld\n", "CGifThread::EncodeWebP", om, oc, oursHeap, oursRss, os);
    printf("%-24s %10.0f %10.0f %11lld KB %13ld KB %12lld\n", "plain libwebp loop", fm, fc, floorHeap, floorRss, fs);
    printf("PrepareFrame alone for all frames: %.1f ms (median), %.2f%% of the plain loop\n", Median(prepMs),
           Median(prepMs) * 100 / fm);
    printf("ours - plain: peak heap %+lld KB (one prepared frame is %lld KB); files %s\n", oursHeap - floorHeap,
           preparedBytes / 1024, same ? "identical" : "differ");
    PrintRatio("ratio time ours / plain libwebp", oursMs, floorMs, "(target <= 1.05)");
    PrintRatio("ratio CPU ours / plain libwebp", oursCpu, floorCpu);
    printf("resident with the frames held: %ld KB (frames %lld KB)\n", StatusKb("VmRSS"), frameBytes / 1024);
    ::DestroyWindow(sink);
    thread.ClearFrames();
    return 0;
}
