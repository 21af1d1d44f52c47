// The small stills of tests/recorder_import/data whose headers announce huge pictures
// (make_lying_headers.sh), the answer every road that reads a still gives each, and the memory a
// step takes measured around it.
#pragma once
#include <afxwin.h>
#include <stdint.h>
#include <string>
#include <vector>

struct LyingStill {
    const char* what;
    const wchar_t* file;  // in the fixture folder
    UINT ids;             // the message: incomplete, too large, or not enough memory
    DWORD width, height;  // the size a too-large message names
    uint64_t cap;         // the memory budget it is read under (0: the machine's)
};

// Each file twice: under the machine's budget and under 256 MB, where a picture of its header's
// size would not fit; the answer is the same. A true 16383 x 16383 picture over 512 MB is refused
// for its memory.
std::vector<LyingStill> LyingStills();
CString StillFixture(LPCWSTR name);
// The text of string ids; of a too-large message, with the size and the largest side filled in;
// of a memory message, up to its first number.
std::string StillMessage(const LyingStill& c);
// True when text is the message c expects.
bool IsStillMessage(const LyingStill& c, const std::string& text);

// What the process takes during a step: resident memory at its peak above where it started (the
// kept picture blocks given back first, so every picture made is new memory), and the largest
// amount of picture blocks held above what was held at the start.
class CStepMemory {
public:
    CStepMemory();
    // Starts again from now (for example once a file dialog has been answered).
    void Restart();
    uint64_t Grew() const;
    uint64_t PicturesMade() const;

private:
    uint64_t m_resident = 0, m_held = 0;
};
