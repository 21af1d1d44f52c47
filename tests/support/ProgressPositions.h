// The positions the progress bars of this thread are set to while one of these lives.
#pragma once
#include <stddef.h>
#include <vector>

class CProgressPositions {
public:
    CProgressPositions();
    ~CProgressPositions();
    const std::vector<int>& Positions() const { return m_positions; }
    // At least nAtLeast positions, none lower than the one before.
    bool MovedForward(size_t nAtLeast) const;

private:
    std::vector<int> m_positions;
    void* m_hook;
};
