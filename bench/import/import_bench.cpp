// Imports an animated WebP into the frame store through CTovrelDlg::ImportWebp and through a bare
// loop over libwebp's animation decoder that copies each canvas into a 24-bit buffer; prints the
// time and the peak heap of each against the frames' own bytes (and the file, which both hold). Then turns 300 frames of
// 1280 x 720 a quarter left with CxImage::RotateLeft and with a plain transpose loop. Then the
// user's wait for the WebP and GIF imports through the More menu's commands, against the bare
// decodes and the decodes with a first write of every frame. All in alternating rounds, with the
// ratio of each round, its median and range.
//   import_bench.exe --frames WINDOWS_FOLDER   writes the frames f000.png ... (for run.sh)
//   import_bench.exe FILE.webp [--rounds N]    the import benchmark on that file
//   import_bench.exe --rotate [--rounds N]     the rotation benchmark (N >= 5, default 5)
//   import_bench.exe --road FILE.webp FILE.gif [--rounds N]   the user's wait
#include "TovrelApp.h"
#include "TovrelDlg.h"
#include "ProgressWnd.h"
#include "WebpStream.h"
#include "bench_measure.h"
#include "ximamemory.h"
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <vector>
#include <webp/demux.h>
#include <gif_lib.h>
#include "resource.h"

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

// A canvas (BGRA, rows from the top) as a frame's 24-bit rows, bottom-up, into out.
void CopyRows24(const BYTE* canvas, UINT w, UINT h, BYTE* out)
{
    const size_t stride = ((size_t)w * 3 + 3) & ~(size_t)3;
    for (UINT j = 0; j < h; j++) {
        const BYTE* s = canvas + (size_t)j * w * 4;
        BYTE* d = out + (size_t)(h - 1 - j) * stride;
        for (UINT k = 0; k < w; k++, s += 4, d += 3) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
}

// libwebp's animation decoder on the file's bytes, BGRA and no threads, with its info; NULL when
// it cannot be made.
WebPAnimDecoder* OpenBare(const std::vector<BYTE>& file, WebPAnimInfo* info)
{
    WebPData data = {file.data(), file.size()};
    WebPAnimDecoderOptions opt;
    WebPAnimDecoderOptionsInit(&opt);
    opt.color_mode = MODE_BGRA;
    opt.use_threads = 0;
    WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &opt);
    if (dec && !WebPAnimDecoderGetInfo(dec, info)) {
        WebPAnimDecoderDelete(dec);
        dec = NULL;
    }
    return dec;
}

// The floor: the file read, every canvas decoded and copied row by row into a 24-bit buffer.
bool BareLoop(LPCWSTR path, std::vector<BYTE*>& frames, UINT& w, UINT& h)
{
    std::vector<BYTE> file = ReadAll(path);
    WebPAnimInfo info;
    WebPAnimDecoder* dec = OpenBare(file, &info);
    if (!dec) return false;
    w = info.canvas_width;
    h = info.canvas_height;
    const size_t stride = ((size_t)w * 3 + 3) & ~(size_t)3;
    while (WebPAnimDecoderHasMoreFrames(dec)) {
        uint8_t* canvas;
        int ts;
        if (!WebPAnimDecoderGetNext(dec, &canvas, &ts)) break;
        BYTE* out = (BYTE*)malloc(stride * h);
        CopyRows24(canvas, w, h, out);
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

// The program's recording window, its settings in the temporary folder; NULL when it cannot be made.
CTovrelDlg* OpenRecordingWindow()
{
    WCHAR tmp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, tmp);
    ::SetEnvironmentVariableW(L"APPDATA", tmp);
    CTovrelDlg* dlg = new CTovrelDlg;
    theApp.m_pMainWnd = dlg;
    if (dlg->Create(CTovrelDlg::IDD, NULL)) return dlg;
    theApp.m_pMainWnd = NULL;
    delete dlg;
    return NULL;
}

void CloseRecordingWindow(CTovrelDlg* dlg)
{
    dlg->m_gifThread.ClearFrames();
    dlg->m_nState = 0;
    dlg->DestroyWindow();
    dlg->m_gifThread.Stop();
    theApp.m_pMainWnd = NULL;
    delete dlg;
}

int ImportBench(LPCWSTR path)
{
    CTovrelDlg* dlg = OpenRecordingWindow();
    if (!dlg) return 1;
    std::vector<double> bareMs, oursMs, bareCpu, oursCpu, stepsMs;
    long long bareHeap = 0, oursHeap = 0, frameBytes = 0, canvas = 0, storeBytes = 0;
    UINT frameW = 0, frameH = 0;
    int n = 0, imported = 0;
    bool ok = true;
    auto bare = [&] {
        std::vector<BYTE*> frames;
        UINT w = 0, h = 0;
        CHeapSampler peak(HeapInUse());
        const double t0 = NowMs(), c0 = ProcessCpuMs();
        ok = ok && BareLoop(path, frames, w, h);
        bareCpu.push_back(ProcessCpuMs() - c0);
        bareMs.push_back(NowMs() - t0);
        bareHeap = peak.Stop();
        n = (int)frames.size();
        frameBytes = (long long)n * (((long long)w * 3 + 3) & ~3LL) * h;
        canvas = (long long)w * h * 4;
        frameW = w;
        frameH = h;
        for (BYTE* f : frames) free(f);
    };
    auto ours = [&] {
        dlg->m_gifThread.ClearFrames();
        const long long mapped = (long long)CxMappedBytes();
        CHeapSampler peak(HeapInUse());
        const double t0 = NowMs(), c0 = ProcessCpuMs();
        ok = ok && dlg->ImportWebp(path);
        oursCpu.push_back(ProcessCpuMs() - c0);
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
    PrintRatio("  ratio CPU of the process (ours decodes on workers) ours / bare", oursCpu, bareCpu);
    const long long file = FileSize(path);
    printf("  peak heap: frames' own bytes %lld KB, bare %lld KB, ours %lld KB; the file (%lld KB), which the decoder "
           "reads to its last frame, is held on the heap by both while they decode\n",
           frameBytes / 1024, bareHeap / 1024, oursHeap / 1024, file / 1024);
    // The import decodes ahead into canvases of its own, beside the decoder's two.
    const int ahead = (int)CWebpFrameStream::AheadCanvases(frameW, frameH);
    const double bound = (double)(frameBytes + (2 + ahead) * canvas + file);
    const bool met = oursHeap <= bound;
    printf("  ours / (frames + the decoder's two canvases and the %d ours decodes ahead into + the file): %.4f "
           "(target <= 1.0: %s)",
           ahead, oursHeap / bound, met ? "met" : "MISSED");
    if (!met)
        printf(" (the frame store's blocks are %.4f of the frames' own bytes: each frame's header puts its block one "
               "page past its pixels; without that ours is %.4f, the rest each frame's image object and record, "
               "%.4f, and the decoder's working memory; bare / (frames + those canvases + the file) %.4f, of which the "
               "file %.4f)",
               (double)storeBytes / frameBytes, (oursHeap - (storeBytes - frameBytes)) / bound,
               n * (double)(sizeof(CxImage) + sizeof(CxFrame)) / bound, bareHeap / bound, file / bound);
    printf("; ours / frames %.3f\n", (double)oursHeap / frameBytes);
    CloseRecordingWindow(dlg);
    return 0;
}

// The road as the user waits for it: the More menu's import command, its file dialog answered,
// up to the editor's first paint; beside it the bare decode of the same file and the decode with
// a first write of every frame into new memory (the floor).

// A frame's 24-bit rows from a BGRA canvas, into new memory.
BYTE* FirstWrite(const BYTE* canvas, UINT w, UINT h)
{
    const size_t stride = ((size_t)w * 3 + 3) & ~(size_t)3;
    BYTE* out = (BYTE*)::VirtualAlloc(NULL, stride * h, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (out) CopyRows24(canvas, w, h, out);
    return out;
}

// Every frame of the WebP decoded (bWrite: and written into new memory); the frame count.
int BareWebp(LPCWSTR path, bool bWrite, std::vector<BYTE*>& kept)
{
    std::vector<BYTE> file = ReadAll(path);
    WebPAnimInfo info;
    WebPAnimDecoder* dec = OpenBare(file, &info);
    if (!dec) return 0;
    int n = 0;
    uint8_t* canvas;
    int ts;
    for (; WebPAnimDecoderHasMoreFrames(dec) && WebPAnimDecoderGetNext(dec, &canvas, &ts); n++)
        if (bWrite) kept.push_back(FirstWrite(canvas, info.canvas_width, info.canvas_height));
    WebPAnimDecoderDelete(dec);
    return n;
}

int GifRead(GifFileType* gf, GifByteType* buf, int n)
{
    std::pair<const std::vector<BYTE>*, size_t>* in = (std::pair<const std::vector<BYTE>*, size_t>*)gf->UserData;
    const size_t left = in->first->size() - in->second, k = (size_t)n < left ? (size_t)n : left;
    memcpy(buf, in->first->data() + in->second, k);
    in->second += k;
    return (int)k;
}

// Every frame of the GIF decoded by giflib and drawn onto a BGRA canvas with its transparency and
// disposal (bWrite: each then written into new memory); the frame count.
int BareGif(LPCWSTR path, bool bWrite, std::vector<BYTE*>& kept)
{
    const std::vector<BYTE> file = ReadAll(path);
    std::pair<const std::vector<BYTE>*, size_t> in(&file, 0);
    int err = 0;
    GifFileType* gf = DGifOpen(&in, GifRead, &err);
    if (!gf || DGifSlurp(gf) != GIF_OK) {
        if (gf) DGifCloseFile(gf, &err);
        return 0;
    }
    const UINT w = (UINT)gf->SWidth, h = (UINT)gf->SHeight;
    std::vector<BYTE> canvas((size_t)w * h * 4, 0), previous;
    for (int i = 0; i < gf->ImageCount; i++) {
        const SavedImage& si = gf->SavedImages[i];
        const GifImageDesc& d = si.ImageDesc;
        GraphicsControlBlock gcb = {0, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gf, i, &gcb);
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gf->SColorMap;
        if (gcb.DisposalMode == DISPOSE_PREVIOUS) previous = canvas;
        for (int y = 0; y < d.Height && d.Top + y < (int)h; y++)
            for (int x = 0; x < d.Width && d.Left + x < (int)w; x++) {
                const int c = si.RasterBits[(size_t)y * d.Width + x];
                if (c == gcb.TransparentColor || !map || c >= map->ColorCount) continue;
                BYTE* p = &canvas[((size_t)(d.Top + y) * w + d.Left + x) * 4];
                p[0] = map->Colors[c].Blue;
                p[1] = map->Colors[c].Green;
                p[2] = map->Colors[c].Red;
            }
        if (bWrite) kept.push_back(FirstWrite(canvas.data(), w, h));
        if (gcb.DisposalMode == DISPOSE_BACKGROUND)
            for (int y = 0; y < d.Height && d.Top + y < (int)h; y++)
                memset(&canvas[((size_t)(d.Top + y) * w + d.Left) * 4], 0, (size_t)d.Width * 4);
        else if (gcb.DisposalMode == DISPOSE_PREVIOUS)
            canvas = previous;
    }
    const int n = gf->ImageCount;
    DGifCloseFile(gf, &err);
    return n;
}

// Answers the More command's file dialog with the file, and times the editor up to its first
// paint: from the dialog's OK to the first moment the editor is shown with nothing of it left
// to paint (a thread timer's message comes only when no paint is waiting); then closes it.
struct RoadWatch {
    CString path;
    double t0 = 0, t1 = 0;
    HWND hEditor = NULL;
    HHOOK hHook = NULL;
};
RoadWatch* g_watch = NULL;

BOOL CALLBACK HasUpdate(HWND hWnd, LPARAM lParam)
{
    RECT rc;
    if (::IsWindowVisible(hWnd) && ::GetUpdateRect(hWnd, &rc, FALSE)) *(bool*)lParam = true;
    return TRUE;
}

void CALLBACK EditorPainted(HWND, UINT, UINT_PTR id, DWORD)
{
    RoadWatch* w = g_watch;
    if (!w || !w->hEditor || !::IsWindowVisible(w->hEditor)) return;
    bool pending = false;
    HasUpdate(w->hEditor, (LPARAM)&pending);
    ::EnumChildWindows(w->hEditor, HasUpdate, (LPARAM)&pending);
    if (pending) return;
    w->t1 = NowMs();
    ::KillTimer(NULL, id);
    ::PostMessageW(w->hEditor, WM_COMMAND, IDCANCEL, 0);
}

LRESULT CALLBACK RoadHook(int code, WPARAM wParam, LPARAM lParam)
{
    RoadWatch* w = g_watch;
    if (code == HCBT_ACTIVATE && w) {
        HWND h = (HWND)wParam;
        WCHAR cls[32] = {0}, title[64] = {0};
        ::GetClassNameW(h, cls, 32);
        ::GetWindowTextW(h, title, 64);
        if (lstrcmpW(cls, L"#32770") == 0 && ::GetDlgItem(h, 1148) && !w->t0) {
            // The file dialog: its name typed, then Open pressed (the clock starts).
            HWND hName = ::GetDlgItem(h, 1148);
            WCHAR inner[32] = {0};
            ::GetClassNameW(hName, inner, 32);
            if (lstrcmpiW(inner, L"Edit") != 0)
                if (HWND hEdit = ::FindWindowExW(hName, NULL, L"Edit", NULL)) hName = hEdit;
            ::SetWindowTextW(hName, w->path);
            w->t0 = NowMs();
            ::PostMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(h, IDOK));
        } else if (lstrcmpW(title, L"\u7f16\u8f91") == 0 && !w->hEditor) {  // the editor
            w->hEditor = h;
            ::SetTimer(NULL, 0, 1, EditorPainted);
        }
    }
    return ::CallNextHookEx(w ? w->hHook : NULL, code, wParam, lParam);
}

// The import command as the More menu gives it, its dialog answered; the user's wait in ms, or -1.
double UserRoad(CTovrelDlg* dlg, UINT nCmd, LPCWSTR path)
{
    RoadWatch w;
    w.path = path;
    g_watch = &w;
    w.hHook = ::SetWindowsHookExW(WH_CBT, RoadHook, NULL, ::GetCurrentThreadId());
    dlg->OnMoreCommand(nCmd);
    ::UnhookWindowsHookEx(w.hHook);
    g_watch = NULL;
    return w.t0 && w.t1 ? w.t1 - w.t0 : -1;
}

int RoadBench(LPCWSTR webp, LPCWSTR gif)
{
    CTovrelDlg* dlg = OpenRecordingWindow();
    if (!dlg) return 1;
    dlg->ShowWindow(SW_SHOW);
    int status = 0;
    const struct {
        const char* name;
        const char* command;
        UINT nCmd;
        LPCWSTR path;
        int (*bare)(LPCWSTR, bool, std::vector<BYTE*>&);
    } kinds[] = {{"WebP", "\u5bfc\u5165WebP\u52a8\u56fe...", ID_IMPORT_WEBP, webp, BareWebp},
                 {"GIF", "GIF\u52a8\u56fe\u8f6cWebP, \u6765\u81ea\u6211\u7684\u7535\u8111", ID_GIF_FROM_FILE, gif,
                  BareGif}};
    for (const auto& k : kinds) {
        std::vector<double> oursMs, decodeMs, floorMs;
        int n = 0;
        bool ok = true;
        auto refs = [&] {
            std::vector<BYTE*> kept;
            double t0 = NowMs();
            n = k.bare(k.path, false, kept);
            decodeMs.push_back(NowMs() - t0);
            t0 = NowMs();
            ok = ok && k.bare(k.path, true, kept) == n && n > 0;
            floorMs.push_back(NowMs() - t0);
            for (BYTE* f : kept) ok = ::VirtualFree(f, 0, MEM_RELEASE) && ok;
        };
        auto ours = [&] {
            const double ms = UserRoad(dlg, k.nCmd, k.path);
            ok = ok && ms > 0 && dlg->m_gifThread.GetFrameCount() == n;
            oursMs.push_back(ms);
        };
        for (int round = 0; round < g_rounds && ok; round++) {
            Alternate(round, refs, ours);
            printf("round %d: %s bare decode %5.0f ms, decode + first write %5.0f ms, ours %5.0f ms\n", round + 1,
                   k.name, decodeMs.back(), floorMs.back(), oursMs.back());
            fflush(stdout);
        }
        if (!ok) {
            printf("%s: the import or the references failed\n", k.name);
            status = 1;
            continue;
        }
        printf("%s of %d frames as the user waits, \"%s\" from the file dialog's Open to the editor's first paint: "
               "%.0f ms; bare decode %.0f ms, decode + first write of every frame into new memory %.0f ms "
               "(medians of %d)\n",
               k.name, n, k.command, Median(oursMs), Median(decodeMs), Median(floorMs), g_rounds);
        PrintRatioTarget("  ratio user's wait / (decode + first write)", oursMs, floorMs, true, 1.3);
        PrintRatio("  ratio user's wait / bare decode", oursMs, decodeMs);
    }
    CloseRecordingWindow(dlg);
    return status;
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
    if (argc >= 4 && lstrcmpW(argv[1], L"--road") == 0) return RoadBench(argv[2], argv[3]);
    if (argc >= 2) return ImportBench(argv[1]);
    fprintf(stderr, "usage: import_bench.exe FILE.webp [--rounds N] | --frames FOLDER | --rotate [--rounds N] | "
                    "--road FILE.webp FILE.gif [--rounds N]\n");
    return 2;
}
