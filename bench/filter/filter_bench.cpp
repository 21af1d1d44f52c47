// ApplyFilterTable on a 1920 x 1080 frame against a bare loop over a precomputed 64^3 lookup
// (the output must be byte-identical), in alternating rounds: the ratio of each round with its
// median and range. Then the time to open the filter panel on 1280 x 720.
//   filter_bench.exe [--rounds N]
#include "AddTextDlg.h"
#include "bench_measure.h"
#include "FilterDialog.h"
#include "FilterTable.h"
#include "TovrelApp.h"
#include "TovrelDlg.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <vector>

// The application object the program's dialogs are built against; its m_pMainWnd is set to the
// benchmark's main dialog before the panel is timed, and cleared before that dialog is deleted.
CTovrelApp theApp;

namespace {

// Prefixes "Z:" and turns every '/' into '\', widening each byte on its own, so "/a/b" becomes
// "Z:\a\b"; non-ASCII bytes are not converted as text.
CString DosPath(const char* unixPath)
{
    CString s(L"Z:");
    for (const char* p = unixPath; *p; p++) s.AppendChar(*p == '/' ? L'\\' : (WCHAR)*p);
    return s;
}

// A photo-like frame: smooth gradients with some noise, every channel value in use.
CxImage* MakeFrame(int w, int h)
{
    CxImage* img = new CxImage;
    img->Create(w, h, 24);
    // A fixed seed, so every run builds the same frame and the two filters always see the same
    // pixels.
    unsigned seed = 12345;
    for (int y = 0; y < h; y++) {
        BYTE* row = img->GetBits(y);
        for (int x = 0; x < w; x++) {
            seed = seed * 1103515245u + 12345u;
            // Bits 16 to 20 of the generator, minus 16: noise from -16 to 15.
            const int n = (int)((seed >> 16) & 31) - 16;
            // Clamped to 0..255; the first byte climbs across the row, e.g. x = 960 of 1920 gives
            // 127 plus noise.
            row[x * 3] = (BYTE)std::max(0, std::min(255, x * 255 / w + n));
            row[x * 3 + 1] = (BYTE)std::max(0, std::min(255, y * 255 / h + n));
            row[x * 3 + 2] = (BYTE)std::max(0, std::min(255, ((x + y) * 255 / (w + h)) ^ (n & 0x1F)));
        }
    }
    img->SetFlags(1, false);
    return img;
}

// The reference: cube entry (r, g, b) / 4 as 3 bytes, then one lookup per pixel through row pointers.
void BuildCube(const CxImage& table, std::vector<BYTE>& cube)
{
    // 64 levels per channel, 3 bytes each: 786432 bytes.
    cube.resize(64 * 64 * 64 * 3);
    for (int r = 0; r < 64; r++)
        for (int g = 0; g < 64; g++)
            for (int b = 0; b < 64; b++) {
                // Entry i samples channel value 4i, so the cube covers 0, 4, ..., 252.
                const POINT p = FilterTablePoint((BYTE)(r * 4), (BYTE)(g * 4), (BYTE)(b * 4));
                // The point's y is mirrored through 511 before CxImage's lookup.
                const RGBQUAD c = table.GetPixelColor(p.x, 511 - p.y, false);
                // Index r<<12 | g<<6 | b, e.g. (1, 2, 3) gives 4227, bytes from 12681.
                BYTE* q = &cube[((r << 12) | (g << 6) | b) * 3];
                // Stored blue, green, red, the byte order of the frame's 24-bit pixels, so
                // ApplyCube copies them straight in.
                q[0] = c.rgbBlue;
                q[1] = c.rgbGreen;
                q[2] = c.rgbRed;
            }
}
void ApplyCube(CxImage& img, const std::vector<BYTE>& cube)
{
    const DWORD w = img.GetWidth(), h = img.GetHeight();
    for (DWORD y = 0; y < h; y++) {
        BYTE* p = img.GetBits(y);
        for (DWORD x = 0; x < w; x++, p += 3) {
            // The top 6 bits of each channel, red from p[2]: B=200, G=100, R=50 gives
            // (12<<12)|(25<<6)|50 = 50802.
            const BYTE* q = &cube[(((p[2] >> 2) << 12) | ((p[1] >> 2) << 6) | (p[0] >> 2)) * 3];
            p[0] = q[0];
            p[1] = q[1];
            p[2] = q[2];
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 10;
    // "--rounds" counts only when a value follows; below 5, or not a number, gives 5.
    for (int i = 1; i + 1 < argc; i++)
        if (strcmp(argv[i], "--rounds") == 0) rounds = std::max(5, atoi(argv[i + 1]));

    const CString dir = DosPath(SHIPPED_TABLES);
    CxImage table;
    // Table 8 is read as PNG whatever its extension, and must pass IsFilterTable; otherwise the
    // run ends with 1.
    if (!table.Load(dir + L"\\8.fff", CXIMAGE_FORMAT_PNG) || !IsFilterTable(&table)) {
        fprintf(stderr, "cannot read table 8 in %s\n", SHIPPED_TABLES);
        return 1;
    }
    CxImage* frame = MakeFrame(1920, 1080);
    std::vector<BYTE> cube;
    BuildCube(table, cube);
    std::vector<double> ours, ref;
    bool same = true;
    for (int k = 0; k < rounds; k++) {
        // Fresh copies each round, so both filters start from the unfiltered frame.
        CxImage a(*frame), b(*frame);
        auto one = [&] {
            const double t0 = NowMs();
            ApplyFilterTable(&a, &table);
            ours.push_back(NowMs() - t0);
        };
        auto two = [&] {
            const double t0 = NowMs();
            ApplyCube(b, cube);
            ref.push_back(NowMs() - t0);
        };
        // The order of the two within a round is left to Alternate, given the round number.
        Alternate(k, one, two);
        // Compares the whole buffer from row 0; once a round differs, same stays false.
        same = same && memcmp(a.GetBits(0), b.GetBits(0), a.GetEffWidth() * a.GetHeight()) == 0;
    }
    printf("ApplyFilterTable 1920x1080: %.2f ms; precomputed 64^3 loop %.2f ms (medians of %d rounds); output %s\n",
           Median(ours), Median(ref), rounds, same ? "identical" : "DIFFERENT");
    PrintRatio("ratio ApplyFilterTable / precomputed loop", ours, ref);
    delete frame;

    // The panel: its tables come from a private APPDATA\zelmo.
    WCHAR tmp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, tmp);
    CString app;
    // The process id keeps concurrent runs' folders apart.
    app.Format(L"%sfilter_bench_%u", tmp, (unsigned)::GetCurrentProcessId());
    ::CreateDirectoryW(app, NULL);
    ::CreateDirectoryW(app + L"\\zelmo", NULL);
    // Tables 1 to FILTER_TABLE_COUNT are copied into the private zelmo folder that the APPDATA
    // variable points to below.
    for (int n = 1; n <= FILTER_TABLE_COUNT; n++) {
        CString from, to;
        from.Format(L"%s\\%d.fff", (LPCWSTR)dir, n);
        to.Format(L"%s\\zelmo\\%d.fff", (LPCWSTR)app, n);
        ::CopyFileW(from, to, FALSE);
    }
    ::SetEnvironmentVariableW(L"APPDATA", app);
    CTovrelDlg* main = new CTovrelDlg;
    theApp.m_pMainWnd = main;
    CxFrame* f = new CxFrame;
    f->image = MakeFrame(1280, 720);
    f->delay = 10;
    // The main dialog's only frame, a 1280 x 720 picture, is what the panel works on.
    main->m_gifThread.m_frames.Add(f);
    std::vector<double> open;
    // Half the rounds, at least 5: 10 rounds give 5, 30 give 15.
    const int panelRounds = std::max(5, rounds / 2);
    for (int k = 0; k < panelRounds; k++) {
        CFilterDialog* panel = new CFilterDialog(NULL, NULL, 1, 0, 0);
        double t0 = NowMs();
        // Only creation is timed; destroying and deleting the panel stay outside the clock.
        panel->Create(CFilterDialog::IDD, NULL);
        open.push_back(NowMs() - t0);
        panel->DestroyWindow();
        delete panel;
    }
    printf("filter panel on 1280x720: %.1f ms per open (median of %d, range %.1f - %.1f; 16 pictures, 15 table loads "
           "and mappings)\n",
           Median(open), panelRounds, Best(open), Worst(open));
    theApp.m_pMainWnd = NULL;
    delete main;
    // The copied tables go first, since a folder is removed only when empty.
    for (int n = 1; n <= FILTER_TABLE_COUNT; n++) {
        CString to;
        to.Format(L"%s\\zelmo\\%d.fff", (LPCWSTR)app, n);
        ::DeleteFileW(to);
    }
    ::RemoveDirectoryW(app + L"\\zelmo");
    ::RemoveDirectoryW(app);
    // Exit 1 when any round's output differed.
    return same ? 0 : 1;
}
