// The captions follow the picture when the frames change shape: a crop, a turn, a flip, a mirror.
#include "AddTextDlg.h"
#include <algorithm>

namespace {
// v / 2 rounded down, for negative v too.
long long FloorHalf(long long v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }
}  // namespace

void CAddTextDlg::MoveCaptions(CSize frame, const std::function<void(long long&, long long&, CSize)>& move)
{
    for (POSITION pos = theCaptionList.GetHeadPosition(); pos;) {
        CAPTION* c = (CAPTION*)theCaptionList.GetNext(pos);
        // Measured now: the size of the last drawing is stale for a caption edited while its
        // frames were not shown, and 0 for one never drawn.
        const CSize size = c->MeasureText(NULL);
        c->cx = size.cx;
        c->cy = size.cy;
        long long left = c->x, top = (long long)c->y - c->cy;
        move(left, top, size);
        // On the picture: the box inside the frame where it fits, else its top-left corner on
        // the frame's, so the text's start shows.
        left = std::max(0LL, std::min(left, (long long)frame.cx - c->cx));
        top = std::max(0LL, std::min(top, (long long)frame.cy - c->cy));
        c->x = (int)left;
        c->y = (int)(top + c->cy);
        ShowCaptionPlace(c);
    }
}

void CAddTextDlg::CropCaptions(const CRect& rcCrop, CSize frame)
{
    MoveCaptions(frame, [&](long long& left, long long& top, CSize) {
        left -= rcCrop.left;
        top -= rcCrop.top;
    });
}

void CAddTextDlg::TurnCaptions(UINT nCmd, CSize before)
{
    const long long W = before.cx, H = before.cy;
    const BOOL bTurn = nCmd == ID_FRAMES_ROTATE_LEFT || nCmd == ID_FRAMES_ROTATE_RIGHT;
    MoveCaptions(bTurn ? CSize(before.cy, before.cx) : before, [&](long long& left, long long& top, CSize box) {
        // The box's centre, doubled so that it stays whole, goes where the picture takes that
        // point; the box keeps its size, as the text keeps its direction.
        const long long X = 2 * left + box.cx, Y = 2 * top + box.cy;
        switch (nCmd) {
        case ID_FRAMES_ROTATE_RIGHT:  // (x, y) to (H - y, x)
            left = FloorHalf(2 * H - Y - box.cx);
            top = FloorHalf(X - box.cy);
            break;
        case ID_FRAMES_ROTATE_LEFT:  // (x, y) to (y, W - x); a half rounded up, so it undoes a right turn
            left = -FloorHalf(box.cx - Y);
            top = FloorHalf(2 * W - X - box.cy);
            break;
        case ID_FRAMES_FLIP:
            top = H - top - box.cy;
            break;
        case ID_FRAMES_MIRROR:
            left = W - left - box.cx;
            break;
        default:
            break;
        }
    });
}
