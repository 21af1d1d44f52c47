// Reads one animated GIF into frames of 320 x 240, fitted and centred, in alternating rounds:
// through CPictureEx (Load + ExtractFrames) and through a bare loop of giflib decoding with the
// GIF's disposals and the kit's resample. Prints the time of each (medians) and the ratio of
// each round with its median and range.
//   gif_bench.exe WINDOWS_PATH_OF_GIF [--rounds N]
//   gif_bench.exe --serve   reads "ours PATH" lines (see ServeTimed), for run.sh's ImageMagick rounds
#include "PictureEx.h"
#include "bench_measure.h"
#include "TovrelApp.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>
#include "native_begin.h"
#include <gif_lib.h>
#include "ximagifmem.h"
#include "native_end.h"

// The application object the program's classes are built against.
CTovrelApp theApp;

namespace {

// Both paths produce frames of this size.
const int W = 320, H = 240;

// Empty when the file cannot be opened; reads 64 KB at a time until ReadFile fails or returns
// nothing.
std::string ReadAll(LPCWSTR path)
{
    std::string out;
    HANDLE h = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return out;
    char buf[1 << 16];
    DWORD got = 0;
    while (::ReadFile(h, buf, sizeof(buf), &got, NULL) && got) out.append(buf, got);
    ::CloseHandle(h);
    return out;
}

// giflib's decode, the frames played onto a 24-bit screen, each resampled to W x H.
int BareLoop(const std::string& bytes, std::vector<CxImage*>& out)
{
    // The string's bytes and size, last field 0.
    CxGifMemory m = {(const unsigned char*)bytes.data(), bytes.size(), 0};
    int err = 0;
    GifFileType* gf = CxOpenGifMemory(&m, &err);
    // DGifSlurp reads every image into SavedImages; on failure the file is closed and no frames
    // are returned.
    if (!gf || DGifSlurp(gf) != GIF_OK) {
        if (gf) DGifCloseFile(gf, &err);
        return 0;
    }
    const int sw = gf->SWidth, sh = gf->SHeight;
    CxImage screen;
    screen.Create(sw, sh, 24);
    std::vector<BYTE> saved;
    for (int i = 0; i < gf->ImageCount; i++) {
        const SavedImage& si = gf->SavedImages[i];
        GraphicsControlBlock gcb;
        // Preset so a frame without a graphics control block is drawn opaque and left in place.
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gf, i, &gcb);
        const GifImageDesc& d = si.ImageDesc;
        // The frame's own colour map, else the global one; with neither, its pixels are skipped.
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gf->SColorMap;
        // The screen is copied before drawing so it can be put back after this frame is taken.
        if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
            saved.assign((BYTE*)screen.GetBits(0), (BYTE*)screen.GetBits(0) + screen.GetEffWidth() * sh);
        }
        for (int y = 0; y < d.Height; y++) {
            const int sy = d.Top + y;
            if (sy < 0 || sy >= sh) continue;
            // CxImage rows run bottom-up: with sh = 240, screen row 0 is stored row 239.
            BYTE* row = screen.GetBits(sh - 1 - sy);
            for (int x = 0; x < d.Width; x++) {
                const int sx = d.Left + x;
                const int idx = si.RasterBits[(size_t)y * d.Width + x];
                // Pixels outside the screen, with the transparent index, or past the map are
                // skipped, leaving what earlier frames drew.
                if (sx < 0 || sx >= sw || idx == gcb.TransparentColor || !map || idx >= map->ColorCount) continue;
                row[sx * 3] = map->Colors[idx].Blue;
                row[sx * 3 + 1] = map->Colors[idx].Green;
                row[sx * 3 + 2] = map->Colors[idx].Red;
            }
        }
        CxImage* frame = new CxImage;
        // The whole screen is resampled into a new image; the screen itself is kept for the next
        // frame.
        screen.Resample2(W, H, CxImage::IM_BICUBIC2, CxImage::OM_REPEAT, frame);
        out.push_back(frame);
        // After the frame is taken, its rectangle, clipped to the screen, is cleared to 0: Left =
        // -10, Width = 50 clears columns 0 to 39, 120 bytes per row.
        if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = std::max(0, d.Top); y < std::min(sh, d.Top + d.Height); y++)
                memset(screen.GetBits(sh - 1 - y) + (size_t)std::max(0, d.Left) * 3, 0,
                       (size_t)(std::min(sw, d.Left + d.Width) - std::max(0, d.Left)) * 3);
        } else if (gcb.DisposalMode == DISPOSE_PREVIOUS && !saved.empty()) {
            memcpy(screen.GetBits(0), saved.data(), saved.size());
        }
    }
    DGifCloseFile(gf, &err);
    return (int)out.size();
}

// Set only when Load succeeds, so a failed call leaves the previous value.
double g_loadMs = 0;  // of the last Ours call

// Only Load is timed into g_loadMs; returns ExtractFrames' count, or 0 when Load fails.
int Ours(LPCWSTR path, CxFrameArray& out)
{
    CPictureEx pic;
    const double t0 = NowMs();
    if (!pic.Load(path)) return 0;
    g_loadMs = NowMs() - t0;
    return pic.ExtractFrames(W, H, &out, NULL);
}

// Each frame owns its image, so both are deleted before the array is emptied.
void FreeFrames(CxFrameArray& frames)
{
    for (INT_PTR i = 0; i < frames.GetSize(); i++) {
        delete frames[i]->image;
        delete frames[i];
    }
    frames.RemoveAll();
}

}  // namespace

int main(int argc, char** argv)
{
    // Serve mode: each "ours PATH" line runs Ours and frees its frames; any other command counts
    // as failed.
    if (argc >= 2 && !strcmp(argv[1], "--serve")) {
        return ServeTimed("", [](const char* cmd, const char* arg) {
            WCHAR p[MAX_PATH * 2];
            ::MultiByteToWideChar(CP_ACP, 0, arg, -1, p, MAX_PATH * 2);
            CxFrameArray frames;
            const bool ok = !strcmp(cmd, "ours") && Ours(p, frames) > 0;
            FreeFrames(frames);
            return ok;
        });
    }
    if (argc < 2) {
        fprintf(stderr, "usage: gif_bench.exe GIF [--rounds N]\n");
        return 2;
    }
    WCHAR path[MAX_PATH * 2];
    ::MultiByteToWideChar(CP_ACP, 0, argv[1], -1, path, MAX_PATH * 2);
    // Default 5 rounds, never fewer; options are read from the second argument on.
    int rounds = 5;
    for (int i = 2; i + 1 < argc; i++)
        if (!strcmp(argv[i], "--rounds")) rounds = std::max(5, atoi(argv[i + 1]));
    // Index 0 is CPictureEx, index 1 the bare loop; each frames entry keeps its last round's
    // count.
    std::vector<double> times[2];
    int frames[2] = {0, 0};
    for (int r = 0; r < rounds; r++) {
        // Each round reads the file afresh, as a user's insert does, and in the other order.
        for (int k = 0; k < 2; k++) {
            const double t0 = NowMs();
            // Round 0 runs ours first, round 1 the bare loop first, and so on.
            if ((r + k) % 2 == 0) {
                CxFrameArray ours;
                frames[0] = Ours(path, ours);
                times[0].push_back(NowMs() - t0);
                FreeFrames(ours);
            } else {
                // The file read is inside the bare loop's clock, as Load's read is inside ours.
                std::string bytes = ReadAll(path);
                std::vector<CxImage*> bare;
                frames[1] = BareLoop(bytes, bare);
                times[1].push_back(NowMs() - t0);
                for (CxImage* p : bare) delete p;
            }
        }
    }
    printf("CPictureEx Load + ExtractFrames(%d, %d): %d frames, %.0f ms (median of %d)\n", W, H, frames[0],
           Median(times[0]), rounds);
    printf("  of which Load (walk and decoding of the one-image GIFs): %.0f ms in the last round\n", g_loadMs);
    printf("bare giflib decode + the same resample:   %d frames, %.0f ms\n", frames[1], Median(times[1]));
    PrintRatio("ratio ours / bare loop", times[0], times[1]);
    // Exit 0 only when ours produced frames and both counts agree.
    return frames[0] > 0 && frames[0] == frames[1] ? 0 : 1;
}
