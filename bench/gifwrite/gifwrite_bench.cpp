// 100 frames of a recording-like scene (gradients, a moving window, scrolling antialiased text,
// two captions) are composited at 640 x 480 and written as an animated GIF with
// CGifThread::WriteGif; the composited frames also go out as PNG files for ffmpeg and gifsicle
// (run.sh). Then the second WebP encoder (WriteWebPFrames on the composited frames) runs against
// the first (EncodeWebP on a store holding the same pictures) in interleaved rounds; wall and
// thread CPU time, since both encode on the calling thread.
//   gifwrite_bench.exe --frames WINDOWS_FOLDER [--rounds N]
#include "GifThread.h"
#include "Caption.h"
#include "TovrelApp.h"
#include "bench_measure.h"
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <vector>

CTovrelApp theApp;

namespace {

const int W = 640, H = 480, FRAMES = 100, DELAY = 4;

// Frame k of the scene, drawn with GDI like a screen: a gradient desktop, a window sliding
// across with lines of text scrolling in it, a colour panel whose gradient shifts, a ticker.
CxImage* MakeFrame(HDC dc, HBITMAP bmp, HFONT text, HFONT big, int k)
{
    HGDIOBJ old = ::SelectObject(dc, bmp);
    for (int y = 0; y < H; y++) {
        HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(30 + y * 60 / H, 60 + y * 100 / H, 140 + y * 80 / H));
        HGDIOBJ op = ::SelectObject(dc, pen);
        ::MoveToEx(dc, 0, y, NULL);
        ::LineTo(dc, W, y);
        ::SelectObject(dc, op);
        ::DeleteObject(pen);
    }
    // The colour panel: a diagonal gradient that moves a little every frame.
    for (int x = 0; x < 200; x += 2) {
        HBRUSH b = ::CreateSolidBrush(RGB((x + k * 3) % 256, (x * 2 + 40) % 256, (255 - x + k) % 256));
        RECT r = {430 + x, 20, 432 + x, 180};
        ::FillRect(dc, &r, b);
        ::DeleteObject(b);
    }
    const int wx = 40 + (k * 3) % 200, wy = 120 + (k % 50);
    RECT win = {wx, wy, wx + 360, wy + 260};
    HBRUSH face = ::CreateSolidBrush(RGB(250, 250, 248));
    ::FillRect(dc, &win, face);
    ::DeleteObject(face);
    RECT title = {wx, wy, wx + 360, wy + 24};
    HBRUSH bar = ::CreateSolidBrush(RGB(40, 90, 200));
    ::FillRect(dc, &title, bar);
    ::DeleteObject(bar);
    ::SetBkMode(dc, TRANSPARENT);
    HGDIOBJ of = ::SelectObject(dc, text);
    ::SetTextColor(dc, RGB(255, 255, 255));
    ::TextOutW(dc, wx + 8, wy + 4, L"Notes - Editor", 14);
    ::SetTextColor(dc, RGB(20, 20, 20));
    RECT body = {wx + 8, wy + 30, wx + 352, wy + 256};
    ::IntersectClipRect(dc, body.left, body.top, body.right, body.bottom);
    for (int line = 0; line < 16; line++) {
        WCHAR s[96];
        wsprintfW(s, L"%d. The quick brown fox jumps over the lazy dog %d", line + k / 4, (line * 37 + k) % 1000);
        ::TextOutW(dc, body.left, body.top + line * 18 - (k * 2) % 18, s, lstrlenW(s));
    }
    ::SelectClipRgn(dc, NULL);
    ::SelectObject(dc, big);
    ::SetTextColor(dc, RGB(255, 230, 120));
    WCHAR tick[64];
    wsprintfW(tick, L"Frame %03d  recording", k);
    ::TextOutW(dc, 460 - k * 4, 420, tick, lstrlenW(tick));
    ::SelectObject(dc, of);
    ::SelectObject(dc, old);
    CxImage* img = new CxImage;
    if (!img->CreateFromHBITMAP(bmp)) {
        delete img;
        return NULL;
    }
    img->SetFlags(1, false);
    return img;
}

CAPTION* NewCaption(LPCWSTR text, int x, int y, int style, COLORREF fg, COLORREF bg)
{
    CAPTION* c = new CAPTION;
    c->SetFont(L"DejaVu Sans", -22, TRUE, FALSE);
    c->SetText(text);
    c->x = x;
    c->y = y;
    c->nStartFrame = 1;
    c->nEndFrame = FRAMES;
    c->SetBkStyle(style);
    c->textInfo.fcolor = fg;
    c->textInfo.bcolor = bg;
    return c;
}

struct Peak {
    double ms;
    double cpuMs;
    long rssKb;  // peak resident memory above the resident memory before the run
};

template <class F>
Peak Measure(F f)
{
    ResetPeak();
    const long base = StatusKb("VmRSS");
    const double t0 = NowMs(), c0 = ThreadCpuMs();
    if (!f()) {
        fprintf(stderr, "run failed\n");
        exit(1);
    }
    const double c1 = ThreadCpuMs();
    return Peak{NowMs() - t0, c1 - c0, StatusKb("VmHWM") - base};
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 5;
    CString dir;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--frames") && i + 1 < argc) dir = CString(argv[++i]);
    }
    if (rounds < 1) rounds = 1;
    if (dir.IsEmpty()) {
        fprintf(stderr, "usage: gifwrite_bench.exe --frames WINDOWS_FOLDER [--rounds N]\n");
        return 2;
    }

    CGifThread thread;
    HWND sink = ::CreateWindowExW(0, L"STATIC", L"sink", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    thread.SetNotifyWnd(sink);
    thread.SetCaptureRect(0, 0, W, H, 0);
    thread.SetOutput(1.0f, L"", 0, 0);
    {
        HDC screen = ::GetDC(NULL);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP bmp = ::CreateCompatibleBitmap(screen, W, H);
        HFONT text = ::CreateFontW(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, L"DejaVu Sans");
        HFONT big = ::CreateFontW(-28, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, L"DejaVu Sans");
        for (int k = 0; k < FRAMES; k++) {
            CxFrame* f = new CxFrame;
            f->image = MakeFrame(dc, bmp, text, big, k);
            f->delay = DELAY;
            if (!f->image) return 1;
            thread.m_frames.Add(f);
        }
        ::DeleteObject(text);
        ::DeleteObject(big);
        ::DeleteObject(bmp);
        ::DeleteDC(dc);
        ::ReleaseDC(NULL, screen);
    }
    AddCaption(NewCaption(L"Mirelant demo", 20, 60, 3, RGB(255, 255, 255), RGB(0, 0, 0)));
    AddCaption(NewCaption(L"plain caption", 20, 460, 0, RGB(255, 255, 0), RGB(0, 0, 0)));

    Peak comp = Measure([&] {
        thread.CompositeFrames();
        return thread.m_outFrames.GetSize() == FRAMES;
    });
    // The composited frames upright as PNG, the reference of every PSNR.
    for (int k = 0; k < FRAMES; k++) {
        CxImage up(*thread.m_outFrames[k]->image);
        CString name;
        name.Format(L"%s\\f%03d.png", (LPCWSTR)dir, k);
        if (!up.Flip(false, true) || !up.Save(name, CXIMAGE_FORMAT_PNG)) {
            fprintf(stderr, "cannot write %s\n", (const char*)CW2A(name));
            return 1;
        }
    }
    MSG msg;
    while (::PeekMessageW(&msg, sink, 0, 0, PM_REMOVE)) {}
    printf("%d frames %dx%d composited (two captions) in %.0f ms, resident +%ld KB\n", FRAMES, W, H, comp.ms,
           comp.rssKb);

    // The first encoder gets the same pictures: the composited frames turned back to the
    // store's bottom-up rows, captured at the output size (so its resample keeps them as they are).
    CGifThread first;
    first.SetNotifyWnd(sink);
    first.SetCaptureRect(0, 0, W, H, 0);
    first.SetOutput(1.0f, L"", 0, 0);
    for (int k = 0; k < FRAMES; k++) {
        CxFrame* f = new CxFrame;
        f->image = new CxImage(*thread.m_outFrames[k]->image);
        f->delay = thread.m_outFrames[k]->delay;
        if (!f->image->Flip(false, true)) return 1;
        f->image->SetFlags(1, false);
        first.m_frames.Add(f);
    }

    const CString gifPath = dir + L"\\ours.gif", gifFsPath = dir + L"\\ours_fs.gif";
    const CString webp1 = dir + L"\\first.webp", webp2 = dir + L"\\second.webp";
    std::vector<double> gifMs, fsMs, w1Ms, w2Ms, w1Cpu, w2Cpu;
    long gifRss = 0, fsRss = 0;
    for (int r = 0; r < rounds; r++) {
        Peak g = Measure([&] {
            return thread.WriteGif(gifPath, thread.m_outFrames.GetData(), (UINT)thread.m_outFrames.GetSize(), 0, 0) == 1;
        });
        Peak fs = Measure([&] {
            return thread.WriteGif(gifFsPath, thread.m_outFrames.GetData(), (UINT)thread.m_outFrames.GetSize(), 1, 0) == 1;
        });
        auto firstWebp = [&] { return first.EncodeWebP(webp1, 0) == 1; };
        auto secondWebp = [&] {
            return thread.WriteWebPFrames(webp2, thread.m_outFrames.GetData(), (UINT)thread.m_outFrames.GetSize()) == 1;
        };
        // Alternate which goes first, so neither always runs on a warmer cache.
        Peak a, b;
        if (r % 2) {
            b = Measure(secondWebp);
            a = Measure(firstWebp);
        } else {
            a = Measure(firstWebp);
            b = Measure(secondWebp);
        }
        while (::PeekMessageW(&msg, sink, 0, 0, PM_REMOVE)) {}
        gifMs.push_back(g.ms);
        fsMs.push_back(fs.ms);
        w1Ms.push_back(a.ms);
        w2Ms.push_back(b.ms);
        w1Cpu.push_back(a.cpuMs);
        w2Cpu.push_back(b.cpuMs);
        gifRss = std::max(gifRss, g.rssKb);
        fsRss = std::max(fsRss, fs.rssKb);
        printf("round %d: GIF %5.0f ms, GIF diffused %5.0f ms, first WebP %5.0f ms, second WebP %5.0f ms\n", r + 1, g.ms,
               fs.ms, a.ms, b.ms);
    }
    const double gm = Median(gifMs), fm = Median(fsMs), a = Median(w1Ms), b = Median(w2Ms);
    printf("\nWriteGif: %.0f ms (median), resident +%ld KB above the held frames, %lld bytes\n", gm, gifRss,
           FileSize(gifPath));
    printf("WriteGif with error diffusion: %.0f ms, resident +%ld KB, %lld bytes\n", fm, fsRss, FileSize(gifFsPath));
    const double ac = Median(w1Cpu), bc = Median(w2Cpu);
    printf("second WebP / first WebP (same pictures): time %.3f (%.0f / %.0f ms), cpu %.3f (%.0f / %.0f ms), "
           "files %lld / %lld bytes\n", b / a, b, a, bc / ac, bc, ac, FileSize(webp2), FileSize(webp1));
    printf("RESULT gif_ms=%.0f gif_rss_kb=%ld gif_fs_ms=%.0f gif_fs_rss_kb=%ld\n", gm, gifRss, fm, fsRss);
    thread.ClearOutFrames();
    thread.ClearFrames();
    first.ClearFrames();
    ::DestroyWindow(sink);
    return 0;
}
