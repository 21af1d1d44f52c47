// The still part of a cinemagraph: the pixels a mask left white, kept as runs per row, copied
// from the still frame into the other frames.
#pragma once
#include <vector>
#include "ximage.h"

class CStillMask {
public:
    CStillMask() : m_width(0), m_height(0) {}
    // Collects the runs of white pixels (red, green and blue all 255) of every row; rows are
    // counted from the bottom, as the kit counts them. FALSE without a valid mask.
    BOOL Collect(const CxImage& mask);
    // Copies the still frame's pixels at the collected places into pFrame, at the same x and
    // bottom-counted y; places outside either image are left out, the frame's alpha is kept.
    void Apply(const CxImage& still, CxImage& frame) const;
    // Number of still pixels collected.
    long long GetPixelCount() const;
    DWORD GetWidth() const { return m_width; }
    DWORD GetHeight() const { return m_height; }

private:
    struct Run {
        DWORD row;     // counted from the bottom
        DWORD x0, x1;  // columns x0 .. x1 - 1
    };
    std::vector<Run> m_runs;
    DWORD m_width, m_height;
};
