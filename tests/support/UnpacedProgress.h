// Every percentage a progress pump step reaches is shown while one of these lives (no pace), so
// what a test sees of a progress bar does not depend on the machine's speed.
#pragma once
#include "ProgressWnd.h"

class CUnpacedProgress {
public:
    CUnpacedProgress() : m_old(CProgressWnd::s_nPaceMs) { CProgressWnd::s_nPaceMs = 0; }
    ~CUnpacedProgress() { CProgressWnd::s_nPaceMs = m_old; }

private:
    DWORD m_old;
};
