// Display times of recorded frames, taken from the clock.
#pragma once
#include <windows.h>

// Each frame lasts from its capture to the next one's, the last one a period. The hundredths are
// counted on the running total, so rounding never adds up: the frames together play as long as
// the recording took (from the first capture to the last one and a period), to a hundredth.
class CFrameClock {
public:
    // Counter ticks per second and per frame.
    void Start(LONGLONG nFrequency, LONGLONG nPeriod);
    // A frame captured at counter value t: *pPrevious is the delay the frame before it gets now
    // (-1 for the first frame), *pLast the new frame's until the next one comes.
    void Capture(LONGLONG t, int* pPrevious, int* pLast);
    // Hundredths of a second the frames so far play.
    int Length() const { return m_nGiven + m_nLast; }

private:
    int Hundredths(LONGLONG ticks) const;
    LONGLONG m_nFrequency = 1, m_nPeriod = 0, m_nFirst = 0;
    bool m_bFirst = true;
    int m_nGiven = 0;  // hundredths given to the frames before the last one
    int m_nLast = 0;
};
