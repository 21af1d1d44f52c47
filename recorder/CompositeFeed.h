// The second output road's frames: the included frames composited one at a time as a writer
// reads them.
#pragma once
#include "GifThread.h"

// Each copy is dropped when the next is asked for, so a road holds one finished frame, not all
// of them. The compositor's progress (0-59, every frame counted, included or not) is posted on
// the first reading when asked for.
class CCompositeFeed : public CFrameFeed {
public:
    CCompositeFeed(CGifThread& thread, bool bProgress);
    ~CCompositeFeed() override;
    UINT Count() const override { return m_nCount; }
    void Rewind() override;
    BOOL Next(const CxFrame** ppFrame) override;

private:
    void Drop();
    CGifThread& m_thread;
    bool m_bProgress;
    int m_nPass;
    INT_PTR m_i;
    int m_w, m_h;
    UINT m_nCount;
    CxFrame m_frame;
};
