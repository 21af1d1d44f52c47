// However the delay editor ends, it commits once, deletes itself once and touches nothing after.
// Its objects live on guard pages: deleting one makes its memory inaccessible, so a later read,
// write or second delete faults at once instead of passing unnoticed.
#include "strip_fixture.h"
#include "NumEdit.h"
#include <functional>
#include <stdio.h>
#include <string.h>
#include <utility>
#include <vector>

namespace {

// Freed probe blocks; a fault inside one is reported before the program goes down.
std::vector<std::pair<BYTE*, size_t>> g_freed;

// Only access violations at an address inside a freed block are reported. The record's second
// field is the address, and a nonzero first field means a write. Any other fault goes on to the
// next handler.
LONG CALLBACK ReportUseAfterDelete(EXCEPTION_POINTERS* ep)
{
    if (ep->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION) return EXCEPTION_CONTINUE_SEARCH;
    BYTE* at = (BYTE*)ep->ExceptionRecord->ExceptionInformation[1];
    for (const auto& b : g_freed) {
        if (at >= b.first && at < b.first + b.second) {
            // stdout is flushed first so that test output appears before the report.
            fflush(stdout);
            fprintf(stderr, "\nFATAL: a deleted CNumEdit was %s (offset %d)\n",
                    ep->ExceptionRecord->ExceptionInformation[0] ? "written" : "read", (int)(at - b.first));
            fflush(stderr);
            ::TerminateProcess(::GetCurrentProcess(), 3);
        }
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

class CProbeNumEdit : public CNumEdit {
public:
    static int s_nMade, s_nDeleted, s_nCommits, s_nLastDelay;
    static void Reset() { s_nMade = s_nDeleted = s_nCommits = 0, s_nLastDelay = 0; }

    static void* operator new(size_t n)
    {
        // Each object gets its own whole-page region, so its protection can be changed later
        // without touching anything else.
        void* p = ::VirtualAlloc(NULL, n, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!p) throw std::bad_alloc();
        s_nMade++;
        return p;
    }
    static void operator delete(void* p, size_t n)
    {
        s_nDeleted++;
        // The handler is installed once, at the first delete, and placed first in the handler
        // chain.
        static PVOID handler = ::AddVectoredExceptionHandler(1, ReportUseAfterDelete);
        (void)handler;
        g_freed.push_back(std::make_pair((BYTE*)p, n));
        // The block is filled while it is still writable, then closed to all access.
        memset(p, 0xDD, n);
        DWORD old;
        ::VirtualProtect(p, n, PAGE_NOACCESS, &old);  // never given back: stays a trap
    }
    HFONT Font() const { return (HFONT)m_pFont->GetSafeHandle(); }

protected:
    void CommitDelay(int nDelay) override
    {
        s_nCommits++;
        s_nLastDelay = nDelay;
        // The base call still runs, so the strip receives the delay.
        CNumEdit::CommitDelay(nDelay);
    }
};
// Static storage starts at zero, and Reset clears the counts before each run.
int CProbeNumEdit::s_nMade, CProbeNumEdit::s_nDeleted, CProbeNumEdit::s_nCommits, CProbeNumEdit::s_nLastDelay;

struct EndCase {
    const char* name;
    std::function<void(StripTest*, HWND hEdit, XListView* pStrip, CWnd* pHost)> end;
    int commits;  // how many the path gives; -1: none or one, as the system moves the focus or not
};

// Lets the test framework print a case by its name.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class NumEditEnd : public StripTest, public ::testing::WithParamInterface<EndCase> {
public:
    static void Post(HWND h, UINT msg, WPARAM w)
    {
        ::PostMessageW(h, msg, w, 1);
        Pump();
    }
    // Clears the pointer after a case destroyed the strip, so that TearDown and the final check
    // leave the strip alone.
    void ForgetStrip() { m_pStrip = nullptr; }
};

TEST_P(NumEditEnd, CommitsOnceAndGoesOnce)
{
    AddFrames(3);
    CreateStrip();
    CProbeNumEdit::Reset();
    CProbeNumEdit* pEdit = new CProbeNumEdit;
    ASSERT_TRUE(pEdit->BeginEdit(m_pStrip, m_pStrip->m_slides[1]->m_rcDelay, 2, Frames()[1]->delay));
    HWND h = pEdit->m_hWnd;
    HFONT hFont = pEdit->Font();
    ASSERT_EQ((DWORD)OBJ_FONT, ::GetObjectType(hFont));
    // The editor must own the focus, or the focus-loss paths would end nothing.
    ASSERT_EQ(h, ::GetFocus());
    ::SetWindowTextW(h, L"42");

    GetParam().end(this, h, m_pStrip, &m_host);
    // Pumping afterwards runs whatever the end left queued before the counts are read.
    Pump();

    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(1, CProbeNumEdit::s_nMade);
    EXPECT_EQ(1, CProbeNumEdit::s_nDeleted);
    if (GetParam().commits >= 0) {
        EXPECT_EQ(GetParam().commits, CProbeNumEdit::s_nCommits);
    } else {
        EXPECT_LE(CProbeNumEdit::s_nCommits, 1);
    }
    if (CProbeNumEdit::s_nCommits) {
        EXPECT_EQ(42, CProbeNumEdit::s_nLastDelay);
    }
    MEMORY_BASIC_INFORMATION mbi = {};
    // PAGE_NOACCESS here shows that this very object went through the probe delete.
    ASSERT_TRUE(::VirtualQuery(pEdit, &mbi, sizeof(mbi)));
    EXPECT_EQ((DWORD)PAGE_NOACCESS, mbi.Protect);  // the guard is armed: any touch would have faulted
    EXPECT_EQ(0u, (DWORD)::GetObjectType(hFont));  // the font went in WM_DESTROY
    // Frame 2's delay is checked only while the strip survives and a commit took place.
    if (m_pStrip && CProbeNumEdit::s_nCommits) {
        EXPECT_EQ(42, Frames()[1]->delay);
    }
}

// Cases are named path0, path1 and so on by their place in this list.
INSTANTIATE_TEST_SUITE_P(
    Paths, NumEditEnd,
    ::testing::Values(
        EndCase{"Enter", [](StripTest*, HWND h, XListView*, CWnd*) { NumEditEnd::Post(h, WM_KEYDOWN, VK_RETURN); }, 1},
        EndCase{"Esc", [](StripTest*, HWND h, XListView*, CWnd*) { NumEditEnd::Post(h, WM_KEYDOWN, VK_ESCAPE); }, 1},
        EndCase{"carriage return typed",
                [](StripTest*, HWND h, XListView*, CWnd*) { ::SendMessageW(h, WM_CHAR, 13, 1); }, 1},
        EndCase{"Enter through the keyboard loop",
                [](StripTest*, HWND h, XListView*, CWnd*) {
                    // without pre-translation the key becomes a carriage-return character
                    ::PostMessageW(h, WM_KEYDOWN, VK_RETURN, 1);
                    // This loop skips AfxPreTranslateMessage, so TranslateMessage turns the Enter
                    // key into a WM_CHAR of 13.
                    MSG msg;
                    while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
                        ::TranslateMessage(&msg);
                        ::DispatchMessageW(&msg);
                    }
                },
                1},
        EndCase{"focus to the editor", [](StripTest*, HWND, XListView*, CWnd* host) { host->SetFocus(); }, 1},
        EndCase{"click on the strip",
                [](StripTest*, HWND, XListView* strip, CWnd*) {
                    strip->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(60, 40));
                },
                1},
        EndCase{"Enter twice",
                [](StripTest*, HWND h, XListView*, CWnd*) {
                    ::PostMessageW(h, WM_KEYDOWN, VK_RETURN, 1);
                    ::PostMessageW(h, WM_KEYDOWN, VK_RETURN, 1);
                    ::PostMessageW(h, WM_CHAR, 13, 1);
                    // All four queued messages run in one pump, yet the edit must commit and
                    // delete only once.
                    NumEditEnd::Post(h, WM_KILLFOCUS, 0);
                },
                1},
        EndCase{"edit window destroyed",
                [](StripTest*, HWND h, XListView*, CWnd*) { ::DestroyWindow(h); }, 1},
        EndCase{"strip window destroyed",
                [](StripTest* t, HWND, XListView* strip, CWnd*) {
                    // Slides are emptied before the window goes, as TearDown does.
                    strip->DeleteAllSlides();
                    strip->DestroyWindow();  // deletes the strip too
                    static_cast<NumEditEnd*>(t)->ForgetStrip();
                },
                -1}),
    [](const ::testing::TestParamInfo<EndCase>& i) { return "path" + std::to_string(i.index); });

}  // namespace
