// Reduction of a true-colour image to 8 bits on a palette.
#include "ximacodec.h"
#include <algorithm>
#include <new>
#include <string.h>
#include <vector>

namespace {

// Nearest palette entry of a colour (squared RGB distance, lowest index on ties), with a cache
// of recent colours: a search walks outwards from the colour's green in green-sorted entries.
class CNearestColor {
public:
    explicit CNearestColor(const RGBQUAD* pal, int n) : m_cache(1 << 16, 0)
    {
        for (int i = 0; i < n; i++) m_entries.push_back(Entry{pal[i].rgbGreen, pal[i].rgbRed, pal[i].rgbBlue, i});
        std::sort(m_entries.begin(), m_entries.end(),
                  [](const Entry& a, const Entry& b) { return a.g != b.g ? a.g < b.g : a.index < b.index; });
        m_cacheIndex.assign(m_cache.size(), 0);
    }
    BYTE Find(int r, int g, int b)
    {
        const uint32_t key = 0x1000000u | ((uint32_t)r << 16) | ((uint32_t)g << 8) | (uint32_t)b;
        const size_t slot = ((key * 2654435761u) >> 16) & 0xFFFF;
        if (m_cache[slot] == key) return m_cacheIndex[slot];
        const BYTE idx = Search(r, g, b);
        m_cache[slot] = key;
        m_cacheIndex[slot] = idx;
        return idx;
    }

private:
    struct Entry {
        int g, r, b, index;
    };
    BYTE Search(int r, int g, int b) const
    {
        const int n = (int)m_entries.size();
        int best = 0x7fffffff, bestIndex = 0;
        auto lower = std::lower_bound(m_entries.begin(), m_entries.end(), g,
                                      [](const Entry& e, int v) { return e.g < v; });
        int up = (int)(lower - m_entries.begin()), down = up - 1;
        auto consider = [&](const Entry& e) {
            const int d = (e.r - r) * (e.r - r) + (e.g - g) * (e.g - g) + (e.b - b) * (e.b - b);
            if (d < best || (d == best && e.index < bestIndex)) {
                best = d;
                bestIndex = e.index;
            }
        };
        while (up < n || down >= 0) {
            if (up < n) {
                const int dg = m_entries[(size_t)up].g - g;
                if (dg * dg > best) up = n;
                else consider(m_entries[(size_t)up++]);
            }
            if (down >= 0) {
                const int dg = g - m_entries[(size_t)down].g;
                if (dg * dg > best) down = -1;
                else consider(m_entries[(size_t)down--]);
            }
        }
        return (BYTE)bestIndex;
    }
    std::vector<Entry> m_entries;
    std::vector<uint32_t> m_cache;
    std::vector<BYTE> m_cacheIndex;
};

int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

}  // namespace

bool CxImage::DecreaseBpp(DWORD nbit, bool errordiffusion, RGBQUAD* ppal, DWORD clrimportant)
{
    (void)clrimportant;
    if (!IsValid()) {
        SetError("no image to reduce");
        return false;
    }
    if (nbit != 8) {
        SetError("unsupported bit depth %u", (unsigned)nbit);
        return false;
    }
    if (GetBpp() == 8 && !ppal) return true;
    try {
        CxImage rgb;
        const CxImage* src = this;
        if (GetBpp() == 8) {
            if (!ConvertTo24(rgb)) {
                SetError("%s", rgb.GetLastError());
                return false;
            }
            src = &rgb;
        }
        std::vector<RGBQUAD> pal(256, RGBQUAD{0, 0, 0, 0});
        if (ppal) {
            memcpy(pal.data(), ppal, 256 * sizeof(RGBQUAD));
        } else {
            std::vector<RGBQUAD> own;
            std::vector<BYTE> unused;
            if (!QuantizeImage(*src, 256, own, unused)) {
                SetError("cannot make a palette");
                return false;
            }
            std::copy(own.begin(), own.end(), pal.begin());
        }
        const long w = (long)GetWidth(), h = (long)GetHeight();
        CxImage out;
        if (!out.Create((DWORD)w, (DWORD)h, 8, info.dwType)) {
            SetError("%s", out.GetLastError());
            return false;
        }
        out.SetPalette(pal.data(), 256);
        CNearestColor nearest(pal.data(), 256);
        const int bytes = src->GetBpp() / 8;
        // Floyd-Steinberg from the top row down: errors of this row and the next, per channel,
        // with one spare cell at each end. Each neighbour's share is cut to a whole value on its
        // own, so an error too small to matter spreads no noise over flat areas.
        std::vector<int> cur, next;
        if (errordiffusion) {
            cur.assign((size_t)(w + 2) * 3, 0);
            next.assign((size_t)(w + 2) * 3, 0);
        }
        for (long row = h - 1; row >= 0; row--) {
            const BYTE* in = src->GetBits((DWORD)row);
            BYTE* o = out.GetBits((DWORD)row);
            if (!errordiffusion) {
                for (long x = 0; x < w; x++, in += bytes) o[x] = nearest.Find(in[2], in[1], in[0]);
                continue;
            }
            std::fill(next.begin(), next.end(), 0);
            for (long x = 0; x < w; x++, in += bytes) {
                int* e = &cur[(size_t)(x + 1) * 3];
                const int r = Clamp255(in[2] + e[0]), g = Clamp255(in[1] + e[1]), b = Clamp255(in[0] + e[2]);
                const BYTE k = nearest.Find(r, g, b);
                o[x] = k;
                const int err[3] = {r - pal[k].rgbRed, g - pal[k].rgbGreen, b - pal[k].rgbBlue};
                int* right = e + 3;
                int* below = &next[(size_t)(x + 1) * 3];
                for (int c = 0; c < 3; c++) {
                    right[c] += err[c] * 7 / 16;
                    below[c - 3] += err[c] * 3 / 16;
                    below[c] += err[c] * 5 / 16;
                    below[c + 3] += err[c] / 16;
                }
            }
            cur.swap(next);
        }
        const DWORD eff = out.info.dwEffWidth;
        BYTE* bits = out.info.pImage;
        out.info = info;
        out.info.dwEffWidth = eff;
        out.info.pImage = bits;
        out.pAlpha = pAlpha;  // same size: the plane moves over
        pAlpha = NULL;
        Transfer(out);
        return true;
    } catch (const std::bad_alloc&) {
        SetError("out of memory");
        return false;
    }
}
