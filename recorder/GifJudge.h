// The one judgement of a GIF that every road it comes in by gives it (the More menu from a file
// or the clipboard, the editor's insert, and the frame reader itself), before any frame is
// decoded, in this order: its frame data whole, its size, its frame count where an animation is
// asked for, then the memory the import holds, counted alike for every reader.
#pragma once
#include <afxwin.h>
#include "ximagifblocks.h"

enum GifAnswer {
    GIFANSWER_TAKEN = 0,
    GIFANSWER_NOT_GIF,    // no GIF signature: another kind of file, or none
    GIFANSWER_DAMAGED,    // a block or a frame's data cut short or not decodable whole, no frame
    GIFANSWER_TOO_LARGE,  // the screen the frames are played on is larger than a frame can be
    GIFANSWER_ONE_FRAME,  // one frame where an animation is asked for
    GIFANSWER_NO_MEMORY   // the frames and what reading them takes do not fit the memory budget
};

struct GifJudgement {
    GifAnswer answer;
    GifLayout layout;          // as the walk found it (its screen: the one the frames play on)
    SIZE frame;                // the size the frames are taken at
    unsigned long long need;   // bytes the import holds at its most
};

// bAnimation: one frame is refused. nWidth x nHeight: the size the frames are taken at, or 0 x 0
// for the size the screen is played at (CPictureEx::FrameSizeFor).
GifJudgement JudgeGif(const BYTE* pData, DWORD nSize, BOOL bAnimation, int nWidth = 0, int nHeight = 0);
// The same for a file, read whole; a file that cannot be read is damaged.
GifJudgement JudgeGifFile(LPCTSTR pszPath, BOOL bAnimation, int nWidth = 0, int nHeight = 0);
