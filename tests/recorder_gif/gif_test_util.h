// Helpers of the GIF reader tests.
#pragma once
#include "win_gtest.h"
#include <string>
#include "PictureEx.h"

// Windows path of a fixture.
CString DataFile(LPCWSTR name);
std::string ReadData(LPCWSTR name);
// Loads bytes through a movable global block, as the clipboard or a resource would hand them.
BOOL LoadBytes(CPictureEx& pic, const std::string& bytes);
// Pixel (x, y) with y counted from the top, as 0xRRGGBB.
uint32_t Rgb(const CxImage& img, int x, int y);
// Frees the records and empties the array.
void FreeFrames(CxFrameArray& frames);

// The walk's internals open to the tests.
class CProbePicture : public CPictureEx {
public:
    using CPictureEx::BuildFrameGif;
    using CPictureEx::ResetReadPos;
    // Locks bytes as LoadFromMemory would and leaves them locked for the walk.
    void Borrow(const std::string& bytes)
    {
        m_data = m_header = (const BYTE*)bytes.data();
        m_dataSize = (UINT)bytes.size();
        const BYTE packed = bytes.size() > 10 ? (BYTE)bytes[10] : 0;
        m_gctSize = (packed & 0x80) ? 3u << ((packed & 7) + 1) : 0;
        ResetReadPos();
    }
    void Return() { m_data = m_header = NULL; }
};
