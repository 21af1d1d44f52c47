// Imports an animated WebP into the frame store through CTovrelDlg::ImportWebp and through a bare
// loop over libwebp's animation decoder that copies each canvas into a 24-bit buffer; prints the
// time and the peak heap of each against the frames' own bytes (and the file, which both hold). Then turns 300 frames of
// 1280 x 720 a quarter left with CxImage::RotateLeft and with a plain transpose loop. Both in
// alternating rounds, with the ratio of each round, its median and range.
//   import_bench.exe --frames WINDOWS_FOLDER   writes the frames f000.png ... (for run.sh)
//   import_bench.exe FILE.webp [--rounds N]    the import benchmark on that file
//   import_bench.exe --rotate [--rounds N]     the rotation benchmark (N >= 5, default 5)
#include "TovrelApp.h"
#include "TovrelDlg.h"
#include "ProgressWnd.h"
#include "bench_measure.h"
#include "ximamemory.h"
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <vector>
#include <webp/demux.h>

CTovrelApp theApp;

namespace {

int g_rounds = 5;

std::vector<BYTE> ReadAll(LPCWSTR path)
{
    std::vector<BYTE> out;
    HANDLE h = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return out;
    LARGE_INTEGER n;
    ::GetFileSizeEx(h, &n);
    out.resize((size_t)n.QuadPart);
    DWORD got = 0;
    if (!::ReadFile(h, out.data(), (DWORD)out.size(), &got, NULL) || got != out.size()) out.clear();
    ::CloseHandle(h);
    return out;
}

// The floor: the file read, every canvas decoded and copied row by row into a 24-bit buffer.
bool BareLoop(LPCWSTR path, std::vector<BYTE*>& frames, UINT& w, UINT& h)
{
    std::vector<BYTE> file = ReadAll(path);
    WebPData data = {file.data(), file.size()};
    WebPAnimDecoderOptions opt;
    WebPAnimDecoderOptionsInit(&opt);
    opt.color_mode = MODE_BGRA;
    opt.use_threads = 0;
    WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &opt);
    WebPAnimInfo info;
    if (!dec || !WebPAnimDecoderGetInfo(dec, &info)) return false;
    w = info.canvas_width;
    h = info.canvas_height;
    const size_t stride = ((size_t)w * 3 + 3) & ~(size_t)3;
    while (WebPAnimDecoderHasMoreFrames(dec)) {
        uint8_t* canvas;
        int ts;
        if (!WebPAnimDecoderGetNext(dec, &canvas, &ts)) break;
        BYTE* out = (BYTE*)malloc(stride * h);
        for (UINT j = 0; j < h; j++) {
            const BYTE* s = canvas + (size_t)j * w * 4;
            BYTE* d = out + (size_t)(h - 1 - j) * stride;
            for (UINT k = 0; k < w; k++, s += 4, d += 3) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
        }
        frames.push_back(out);
    }
    WebPAnimDecoderDelete(dec);
    return frames.size() == info.frame_count;
}

// A progress window as the importers open one: modal, "Loading...", nUpper steps.
void OpenLoading(CProgressWnd& wnd, int nUpper)
{
    wnd.Create(AfxGetMainWnd(), L"Progress", FALSE);
    wnd.GoModal(L"Progress", FALSE);
    wnd.SetRange(0, nUpper, 1);
    wnd.SetText(L"Loading...");
}

CxImage* MakeFrame(int w, int h, int k)
{
    CxImage* img = new CxImage;
    img->Create(w, h, 24, CXIMAGE_FORMAT_BMP);
    for (int y = 0; y < h; y++) {
        BYTE* row = img->GetBits(h - 1 - y);
        for (int x = 0; x < w; x++) {
            const bool box = x >= (k * 6) % (w - 300) && x < (k * 6) % (w - 300) + 300 && y >= 200 && y < 440;
            row[x * 3] = box ? 240 : (BYTE)(x / 5);
            row[x * 3 + 1] = box ? 240 : (BYTE)(y / 3);
            row[x * 3 + 2] = box ? 30 : (BYTE)((x + y + k * 4) / 8);
        }
    }
    img->SetFlags(1, false);
    return img;
}

int WriteFrames(LPCWSTR dir)
{
    for (int k = 0; k < 200; k++) {
        CxImage* img = MakeFrame(1280, 720, k);
        WCHAR path[MAX_PATH];
        wsprintfW(path, L"%s\\f%03d.png", dir, k);
        if (!img->Save(path, CXIMAGE_FORMAT_PNG)) return 1;
        delete img;
    }
    return 0;
}

int ImportBench(LPCWSTR path)
{
    WCHAR tmp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, tmp);
    ::SetEnvironmentVariableW(L"APPDATA", tmp);
    CTovrelDlg* dlg = new CTovrelDlg;
    theApp.m_pMainWnd = dlg;
    if (!dlg->Create(CTovrelDlg::IDD, NULL)) return 1;
    std::vector<double> bareMs, oursMs, bareCpu, oursCpu, stepsMs;
    long long bareHeap = 0, oursHeap = 0, frameBytes = 0, canvas = 0, storeBytes = 0;
    int n = 0, imported = 0;
    bool ok = true;
    auto bare = [&] {
        std::vector<BYTE*> frames;
        UINT w = 0, h = 0;
        CHeapSampler peak(HeapInUse());
        const double t0 = NowMs(), c0 = ThreadCpuMs();
        ok = ok && BareLoop(path, frames, w, h);
        bareCpu.push_back(ThreadCpuMs() - c0);
        bareMs.push_back(NowMs() - t0);
        bareHeap = peak.Stop();
        n = (int)frames.size();
        frameBytes = (long long)n * (((long long)w * 3 + 3) & ~3LL) * h;
        canvas = (long long)w * h * 4;
        for (BYTE* f : frames) free(f);
    };
    auto ours = [&] {
        dlg->m_gifThread.ClearFrames();
        const long long mapped = (long long)CxMappedBytes();
        CHeapSampler peak(HeapInUse());
        const double t0 = NowMs(), c0 = ThreadCpuMs();
        ok = ok && dlg->ImportWebp(path);
        oursCpu.push_back(ThreadCpuMs() - c0);
        oursMs.push_back(NowMs() - t0);
        oursHeap = peak.Stop();
        storeBytes = (long long)CxMappedBytes() - mapped;  // the imported frames' blocks
        imported = dlg->m_gifThread.GetFrameCount();
        dlg->m_gifThread.ClearFrames();
    };
    // The import's progress windows alone: opened and stepped as ImportWebp does, no frames.
    auto steps = [&] {
        const double t0 = NowMs();
        CProgressWnd reading, frames;
        OpenLoading(reading, 1);
        PumpProgress(&reading);
        OpenLoading(frames, n + 1);
        for (int i = 0; i <= n; i++) PumpProgress(&frames);
        frames.DestroyWindow();
        reading.DestroyWindow();
        stepsMs.push_back(NowMs() - t0);
    };
    for (int round = 0; round < g_rounds && ok; round++) {
        Alternate(round, bare, ours);
        steps();
        printf("round %d: bare %6.0f ms (CPU %6.0f)   ours %6.0f ms (CPU %6.0f)   progress steps alone %5.0f ms\n",
               round + 1, bareMs.back(), bareCpu.back(), oursMs.back(), oursCpu.back(), stepsMs.back());
        fflush(stdout);
    }
    if (!ok || imported != n) return 1;
    printf("WebP import of %d frames: bare decode loop %.0f ms, CTovrelDlg::ImportWebp %.0f ms (medians of %d)\n", n,
           Median(bareMs), Median(oursMs), g_rounds);
    std::vector<double> oursLessSteps;
    for (size_t i = 0; i < oursMs.size(); i++) oursLessSteps.push_back(oursMs[i] - stepsMs[i]);
    char why[200];
    snprintf(why, sizeof(why), "(of ours, the %d progress steps alone: median %.0f ms; without them %.3f)", n + 2,
             Median(stepsMs), Ratios(oursLessSteps, bareMs).median);
    PrintRatioTarget("  ratio time ours / bare", oursMs, bareMs, true, 1.2, why);
    PrintRatio("  ratio CPU ours / bare", oursCpu, bareCpu);
    const long long file = FileSize(path);
    printf("  peak heap: frames' own bytes %lld KB, bare %lld KB, ours %lld KB; the file (%lld KB), which the decoder "
           "reads to its last frame, is held on the heap by both while they decode\n",
           frameBytes / 1024, bareHeap / 1024, oursHeap / 1024, file / 1024);
    const double bound = (double)(frameBytes + 2 * canvas + file);
    const bool met = oursHeap <= bound;
    printf("  ours / (frames + two canvases + the file): %.4f (target <= 1.0: %s)", oursHeap / bound,
           met ? "met" : "MISSED");
    if (!met)
        printf(" (the frame store's blocks are %.4f of the frames' own bytes: each frame's header puts its block one "
               "page past its pixels; without that ours is %.4f, the rest each frame's image object and record, "
               "%.4f, and the decoder's working memory; bare / (frames + two canvases + the file) %.4f, of which the "
               "file %.4f)",
               (double)storeBytes / frameBytes, (oursHeap - (storeBytes - frameBytes)) / bound,
               n * (double)(sizeof(CxImage) + sizeof(CxFrame)) / bound, bareHeap / bound, file / bound);
    printf("; ours / frames %.3f\n", (double)oursHeap / frameBytes);
    dlg->m_nState = 0;
    dlg->DestroyWindow();
    dlg->m_gifThread.Stop();
    theApp.m_pMainWnd = NULL;
    delete dlg;
    return 0;
}

// The floor of a quarter turn left: a new buffer filled pixel by pixel, source order.
BYTE* PlainTurnLeft(const CxImage& src)
{
    const DWORD w = src.GetWidth(), h = src.GetHeight();
    const size_t dstride = ((size_t)h * 3 + 3) & ~(size_t)3;
    BYTE* out = (BYTE*)malloc(dstride * w);
    for (DWORD r = 0; r < h; r++) {
        const BYTE* s = src.GetBits(r);
        for (DWORD x = 0; x < w; x++, s += 3) {
            BYTE* d = out + (size_t)x * dstride + (size_t)(h - 1 - r) * 3;
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
    return out;
}

int RotateBench()
{
    const int N = 300;
    std::vector<CxImage*> frames;
    for (int k = 0; k < N; k++) frames.push_back(MakeFrame(1280, 720, k));
    std::vector<double> plain, ours;
    for (int round = 0; round < g_rounds; round++) {
        auto one = [&] {
            const double t0 = NowMs();
            for (CxImage* f : frames) f->RotateLeft();
            ours.push_back(NowMs() - t0);
        };
        auto two = [&] {
            const double t0 = NowMs();
            for (CxImage* f : frames) free(PlainTurnLeft(*f));
            plain.push_back(NowMs() - t0);
        };
        Alternate(round, two, one);
        printf("round %d: plain %6.0f ms   ours %6.0f ms\n", round + 1, plain.back(), ours.back());
        fflush(stdout);
    }
    printf("Quarter turn of %d frames of 1280x720: plain transpose loop %.0f ms, CxImage::RotateLeft %.0f ms "
           "(medians of %d)\n", N, Median(plain), Median(ours), g_rounds);
    PrintRatioTarget("  ratio time ours / plain", ours, plain, true, 1.5);
    for (CxImage* f : frames) delete f;
    return 0;
}

int Number(LPCWSTR s)
{
    int n = 0;
    for (; *s >= L'0' && *s <= L'9' && n < 100000; s++) n = n * 10 + (*s - L'0');
    return n;
}

}  // namespace

int main()
{
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    for (int i = 1; i + 1 < argc; i++)
        if (lstrcmpW(argv[i], L"--rounds") == 0) g_rounds = std::max(5, Number(argv[i + 1]));
    if (argc >= 3 && lstrcmpW(argv[1], L"--frames") == 0) return WriteFrames(argv[2]);
    if (argc >= 2 && lstrcmpW(argv[1], L"--rotate") == 0) return RotateBench();
    if (argc >= 2) return ImportBench(argv[1]);
    fprintf(stderr, "usage: import_bench.exe FILE.webp [--rounds N] | --frames FOLDER | --rotate [--rounds N]\n");
    return 2;
}
