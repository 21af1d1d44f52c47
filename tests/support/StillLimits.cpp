/*
 * Builds the table of small stills whose headers announce huge pictures, together with the message
 * each one must produce, and measures the memory a test step takes. LyingStills supplies the
 * cases. StillFixture turns a case's file name into a path. StillMessage and IsStillMessage turn a
 * case's string id into the text a test compares against. CStepMemory takes a baseline at Restart,
 * and Grew and PicturesMade then report only what came on top of that baseline.
 */
#include "StillLimits.h"
#include "MemoryBudget.h"
#include "resource.h"
#include "win_gtest.h"

namespace {
const uint64_t MB = 1ull << 20;
}

std::vector<LyingStill> LyingStills()
{
    // Only the too-large cases carry a width and height, because only that message names a size;
    // every cap is 0 here and is set in the loop below.
    const LyingStill files[] = {
        {"a 598-byte JPEG announcing 16383 x 16383", L"lie16383.jpg", IDS_FILE_INCOMPLETE, 0, 0, 0},
        {"a progressive one", L"lie16383p.jpg", IDS_FILE_INCOMPLETE, 0, 0, 0},
        {"a PNG announcing 16383 x 16383", L"lie16383.png", IDS_FILE_INCOMPLETE, 0, 0, 0},
        {"a BMP announcing 16383 x 16383", L"lie16383.bmp", IDS_FILE_INCOMPLETE, 0, 0, 0},
        {"a run-length BMP announcing 16383 x 16383, cut", L"lie16383rle.bmp", IDS_FILE_INCOMPLETE, 0, 0, 0},
        {"a GIF frame on a 16384 x 16384 screen", L"lie16384.gif", IDS_PICTURE_TOO_LARGE, 16384, 16384, 0},
        {"a whole 16384 x 16384 run-length BMP", L"whole16384rle.bmp", IDS_PICTURE_TOO_LARGE, 16384, 16384, 0},
    };
    std::vector<LyingStill> cases;
    // Each file is pushed twice, first under the machine's budget and then with cap set to 256 MB.
    // The seven files therefore give fourteen cases, and the memory case below makes fifteen.
    for (const LyingStill& f : files) {
        cases.push_back(f);
        cases.push_back(f);
        cases.back().cap = 256 * MB;
    }
    // This case appears once and is read only under a 512 MB cap.
    cases.push_back({"a whole 16383 x 16383 run-length BMP over 512 MB", L"whole16383rle.bmp", IDS_NO_MEMORY_IMPORT, 0,
                     0, 512 * MB});
    return cases;
}

CString StillFixture(LPCWSTR name)
{
    // The build-time folder has its slashes turned into backslashes and is given the Z: prefix, so
    // the Unix-style path becomes a Windows one.
    CString dir(STILL_TEST_DATA);
    dir.Replace(L'/', L'\\');
    return L"Z:" + dir + L"\\" + name;
}

std::string StillMessage(const LyingStill& c)
{
    CString format;
    format.LoadString(c.ids);
    if (c.ids == IDS_PICTURE_TOO_LARGE) {
        // The width and height fill the first two %u and 16383 fills the third as the largest
        // side. For example, a 16384 x 16384 case names 16384, 16384 and 16383.
        WCHAR text[512];
        ::wsprintfW(text, format, (unsigned)c.width, (unsigned)c.height, 16383u);
        return U8(text);
    }
    const std::string s = U8(format);
    // A memory message is cut just before its first "%u", leaving only its fixed start. If the
    // string has no "%u", find returns npos and the whole text is kept.
    return c.ids == IDS_NO_MEMORY_IMPORT ? s.substr(0, s.find("%u")) : s;
}

bool IsStillMessage(const LyingStill& c, const std::string& text)
{
    const std::string want = StillMessage(c);
    // A memory message is matched by prefix, because the real text goes on with numbers the case
    // cannot know; every other message must match exactly.
    return c.ids == IDS_NO_MEMORY_IMPORT ? text.compare(0, want.size(), want) == 0 : text == want;
}

CStepMemory::CStepMemory() { Restart(); }

void CStepMemory::Restart()
{
    // Kept blocks are given back before the baselines are read, so they are not counted in the
    // starting figures.
    CxReleaseKept();
    ResetPeakMemory();
    m_resident = ResidentMemory();
    m_held = CxMappedBytes();
    CxResetMappedPeak();
}

uint64_t CStepMemory::Grew() const
{
    const uint64_t peak = PeakMemory();
    // The result is clamped to 0 when the peak never rose above the start, which keeps the
    // unsigned subtraction from wrapping.
    return peak > m_resident ? peak - m_resident : 0;
}

uint64_t CStepMemory::PicturesMade() const
{
    const uint64_t peak = CxMappedPeak();
    return peak > m_held ? peak - m_held : 0;
}
