// Helpers of the GIF writer tests: frames as the compositor leaves them, and decoding with giflib.
#pragma once
#include "webp_test_util.h"
#include "CompositeFeed.h"
#include <string>
#include <vector>

// A 24-bit frame picture whose pixel (x, y), y from the top, is colour(x, y), with its rows
// stored top first (the compositor's order).
CxImage* MakeOutImage(int w, int h, const std::function<COLORREF(int, int)>& colour);

// Frame records owned by the test.
class CFrameList {
public:
    ~CFrameList();
    void Add(CxImage* image, int delay);
    CxFrame* const* Data() const { return m_frames.data(); }
    UINT Count() const { return (UINT)m_frames.size(); }
    CxFrame* operator[](size_t i) const { return m_frames[i]; }
private:
    std::vector<CxFrame*> m_frames;
};

// The frames the output road composites, copied as its feed hands them out: one reading, with
// the compositor's progress posted as on the GIF's first reading.
void CompositeAll(CGifThread& thread, CFrameList& out);

// A GIF decoded by giflib, every frame composited onto the canvas as its disposal says.
struct DecodedGif {
    bool ok = false;
    int width = 0, height = 0;
    int loopCount = -1;  // -1: no loop extension
    bool globalMap = false;
    bool localMaps = false;
    std::vector<int> delays;
    std::vector<COLORREF> palette;  // the global colour map
    bool HasColour(COLORREF c) const;
    std::vector<std::vector<COLORREF>> canvases;  // rows from the top
    COLORREF Pixel(size_t frame, int x, int y) const { return canvases[frame][(size_t)y * width + x]; }
};
DecodedGif DecodeGifFile(const std::string& bytes);
