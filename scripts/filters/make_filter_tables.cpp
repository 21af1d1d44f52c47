// Writes the program's fifteen colour lookup tables 1.fff ... 15.fff (512 x 512 PNG) into the
// folder given as the only argument. Each table is a 64-level colour cube in 8 x 8 tiles of
// 64 x 64: tile b = blue / 4 (column b % 8, row b / 8 from the top); inside it red / 4 is the
// column and green / 4 the row. A host program, run by the build.
#include <png.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Rgb {
    double r, g, b;
};

double Clamp(double x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }
double Luma(const Rgb& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }
Rgb Map(const Rgb& c, double (*f)(double, double), double k) { return {f(c.r, k), f(c.g, k), f(c.b, k)}; }

// Saturation around the luma: 0 grey, 1 unchanged, above 1 more vivid.
Rgb Saturate(const Rgb& c, double s)
{
    const double l = Luma(c);
    return {l + (c.r - l) * s, l + (c.g - l) * s, l + (c.b - l) * s};
}
// S-curve: k > 0 adds contrast (smoothstep blend), k < 0 softens it.
double SCurve(double x, double k)
{
    x = Clamp(x);
    const double s = x * x * (3 - 2 * x);
    return x + k * (s - x);
}
// Output levels: black goes to lo, white to hi (a fade when lo > 0 or hi < 1).
double Levels(double x, double lo, double hi) { return lo + Clamp(x) * (hi - lo); }
// Gamma above 1 brightens the midtones.
double Gamma(double x, double g) { return std::pow(Clamp(x), 1.0 / g); }
// Input black point: everything below t becomes black.
double Crush(double x, double t) { return Clamp((x - t) / (1 - t)); }
// Adds a tint to the shadows and another to the highlights, weighted by the luma.
Rgb SplitTone(const Rgb& c, const Rgb& shadow, const Rgb& high)
{
    const double l = Clamp(Luma(c));
    const double ws = (1 - l) * (1 - l), wh = l * l;
    return {c.r + shadow.r * ws + high.r * wh, c.g + shadow.g * ws + high.g * wh,
            c.b + shadow.b * ws + high.b * wh};
}
Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// Luma through a three-point colour ramp (dark, middle, light).
Rgb Ramp(double l, const Rgb& dark, const Rgb& mid, const Rgb& light)
{
    l = Clamp(l);
    return l < 0.5 ? Mix(dark, mid, l * 2) : Mix(mid, light, (l - 0.5) * 2);
}

Rgb Grade(int n, Rgb c)
{
    switch (n) {
    case 1:  // 阿宝色
        c = Saturate(c, 0.65);
        c = {Levels(c.r, 0.14, 0.98), Levels(c.g, 0.16, 0.98), Levels(c.b, 0.18, 0.96)};
        c = Map(c, Gamma, 1.15);
        c = SplitTone(c, {-0.04, 0.05, 0.06}, {0.05, -0.01, 0.02});
        break;
    case 2:  // 哥特风
        c = Saturate(c, 0.2);
        c = Map(c, SCurve, 1.0);
        c = Map(c, SCurve, 0.3);
        c = {c.r * 0.96, c.g * 0.98, c.b * 1.02 + 0.02};
        break;
    case 3:  // 复古lomo: cross-processed, crushed blacks
        c = {SCurve(c.r, 0.9), SCurve(c.g, 0.45), Levels(c.b, 0.2, 0.78)};
        c = {Crush(c.r, 0.08), Crush(c.g, 0.06), Crush(c.b, 0.1)};
        c = Saturate(c, 1.25);
        c.g += 0.03;
        break;
    case 4:  // 复古: faded and warm
        c = Saturate(c, 0.7);
        c = Mix(c, Ramp(Luma(c), {0.1, 0.06, 0.02}, {0.6, 0.5, 0.38}, {1, 0.95, 0.82}), 0.3);
        c = {Levels(c.r, 0.12, 0.95), Levels(c.g, 0.1, 0.9), Levels(c.b, 0.08, 0.8)};
        break;
    case 5:  // 古铜: bronze monotone
        c = Ramp(SCurve(Luma(c), 0.3), {0.1, 0.05, 0.02}, {0.62, 0.4, 0.18}, {1.0, 0.9, 0.7});
        break;
    case 6:  // 粉红佳人: pink tint
        c = Saturate(c, 0.85);
        c = Map(c, Gamma, 1.1);
        c = {c.r * 0.9 + 0.12, c.g * 0.88 + 0.02, c.b * 0.88 + 0.09};
        break;
    case 7:  // 淡雅: soft, low contrast, muted
        c = Saturate(c, 0.55);
        c = Map(c, SCurve, -0.6);
        c = {Levels(c.r, 0.15, 0.92), Levels(c.g, 0.16, 0.93), Levels(c.b, 0.18, 0.94)};
        break;
    case 8:  // 暖化: warm white balance
        c = {c.r * 1.12 + 0.02, c.g * 1.02, c.b * 0.8};
        break;
    case 9:  // 青阶: cyan shadows
        c = Map(c, SCurve, 0.3);
        c = SplitTone(c, {-0.16, 0.12, 0.18}, {0.04, 0.01, -0.03});
        c = Saturate(c, 0.9);
        break;
    case 10:  // 艳丽: vivid
        c = Saturate(c, 1.8);
        c = Map(c, SCurve, 0.35);
        break;
    case 11:  // 金黄: golden
        c = Saturate(c, 1.1);
        c = {c.r * 1.05 + 0.06, c.g * 0.95 + 0.05, c.b * 0.55};
        c = SplitTone(c, {0.03, 0.01, -0.02}, {0.04, 0.02, -0.1});
        break;
    case 12:  // 蓝调: blue tone
        c = Saturate(c, 0.8);
        c = Map(c, SCurve, 0.2);
        c = {c.r * 0.78, c.g * 0.92 + 0.02, c.b * 0.9 + 0.16};
        break;
    case 13:  // 日系: bright and airy, cool shadows
        c = Map(c, Gamma, 1.6);
        c = Saturate(c, 0.8);
        c = {Levels(c.r, 0.06, 0.98), Levels(c.g, 0.1, 1.0), Levels(c.b, 0.16, 1.0)};
        c = SplitTone(c, {-0.05, 0.04, 0.12}, {-0.02, 0.01, 0.03});
        break;
    case 14:  // 新日系: bright with teal shadows and orange highlights
        c = Map(c, Gamma, 1.25);
        c = SplitTone(c, {-0.1, 0.04, 0.1}, {0.08, 0.02, -0.09});
        c = Saturate(c, 1.1);
        break;
    case 15:  // 经典影楼: classic portrait, warm and soft
        c = Map(c, SCurve, -0.25);
        c = {c.r * 1.04 + 0.05, c.g * 0.98 + 0.03, c.b * 0.88 + 0.02};
        c = {c.r + 0.12 * c.r * (1 - c.r), c.g + 0.12 * c.g * (1 - c.g), c.b + 0.08 * c.b * (1 - c.b)};
        c = Saturate(c, 0.88);
        break;
    }
    return c;
}

unsigned char Byte(double x) { return (unsigned char)std::lround(Clamp(x) * 255); }

bool WriteTable(const std::string& path, int n)
{
    const int side = 512;
    std::vector<unsigned char> pixels((size_t)side * side * 3);
    for (int y = 0; y < side; y++)
        for (int x = 0; x < side; x++) {
            const int b = (y / 64) * 8 + x / 64, r = x % 64, g = y % 64;
            const Rgb out = Grade(n, {r / 63.0, g / 63.0, b / 63.0});
            unsigned char* p = &pixels[((size_t)y * side + x) * 3];
            p[0] = Byte(out.r);
            p[1] = Byte(out.g);
            p[2] = Byte(out.b);
        }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png ? png_create_info_struct(png) : NULL;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < side; y++) png_write_row(png, &pixels[(size_t)y * side * 3]);
    png_write_end(png, NULL);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    for (int n = 1; n <= 15; n++) {
        const std::string path = std::string(argv[1]) + "/" + std::to_string(n) + ".fff";
        if (!WriteTable(path, n)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
