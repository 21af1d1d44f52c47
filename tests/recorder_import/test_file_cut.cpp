// A WebP that another program shortens while it is imported (`truncate -s 1000`): the program
// lives, and the user gets either the frames of the file as it was read or message 151 with the
// recording kept. The fixture's frames lie past 64 KB of an unknown chunk, so a reader that went
// back to the file for them would find them gone.
#include "import_fixture.h"
#include "FileCut.h"
#include "WebpStream.h"
#include <vector>

namespace {

const COLORREF kRed = RGB(255, 0, 0), kLime = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

// Cuts the file to 1000 bytes as the nth progress window of this thread is made.
class CCutAtProgressWindow {
public:
    CCutAtProgressWindow(const CString& path, int nth) : m_path(path), m_nth(nth)
    {
        s_self = this;
        m_hook = ::SetWindowsHookExW(WH_CBT, Hook, NULL, ::GetCurrentThreadId());
    }
    ~CCutAtProgressWindow()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_self = nullptr;
    }
    bool Cut() const { return m_cut; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM w, LPARAM l)
    {
        if (code == HCBT_CREATEWND && s_self) {
            const CREATESTRUCTW* cs = ((const CBT_CREATEWNDW*)l)->lpcs;
            if (!(cs->style & WS_CHILD) && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) &&
                lstrcmpW(cs->lpszName, L"Progress") == 0 && ++s_self->m_seen == s_self->m_nth)
                s_self->m_cut = CutFileTo(s_self->m_path, 1000);
        }
        return ::CallNextHookEx(NULL, code, w, l);
    }
    static CCutAtProgressWindow* s_self;
    CString m_path;
    int m_nth, m_seen = 0;
    bool m_cut = false;
    HHOOK m_hook;
};
CCutAtProgressWindow* CCutAtProgressWindow::s_self = nullptr;

}  // namespace

// Through the stream the importer decodes with: cut after the open, every frame still comes as
// the whole file has it.
TEST_F(ImportTest, WebpStreamCutAfterItsOpenDecodesTheFileAsItWasRead)
{
    const CString path = TempCopy(L"farframes.webp", L"far.webp");
    std::vector<std::vector<BYTE>> want;
    std::vector<int> wantMs;
    {
        CWebpFrameStream whole;
        ASSERT_TRUE(whole.Open(path));
        const BYTE* pixels = NULL;
        int ms = 0;
        while (whole.Next(&pixels, &ms)) {
            want.emplace_back(pixels, pixels + (size_t)whole.Width() * whole.Height() * 4);
            wantMs.push_back(ms);
        }
    }
    ASSERT_EQ(3u, want.size());
    CWebpFrameStream stream;
    ASSERT_TRUE(stream.Open(path));
    ASSERT_TRUE(CutFileTo(path, 1000));
    ASSERT_EQ(1000u, ReadFileBytes(path).size());
    for (size_t i = 0; i < want.size(); i++) {
        const BYTE* pixels = NULL;
        int ms = 0;
        ASSERT_TRUE(stream.Next(&pixels, &ms)) << i;
        EXPECT_EQ(0, memcmp(want[i].data(), pixels, want[i].size())) << i;
        EXPECT_EQ(wantMs[i], ms) << i;
    }
    const BYTE* pixels = NULL;
    int ms = 0;
    EXPECT_FALSE(stream.Next(&pixels, &ms));
}

// Through the importer, the file cut as the progress shows: before the file is read (the first
// progress window), message 151 and the recording as it was; once it has been read (the frames'
// window, before the first frame decodes), the three frames whole.
TEST_F(ImportTest, WebpCutDuringTheImportGivesItsFramesOr151AndKeepsTheRecording)
{
    const struct {
        int window;
        BOOL imports;
    } cases[] = {{1, FALSE}, {2, TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cut at progress window " << c.window);
        const CString path = TempCopy(L"farframes.webp", L"far.webp");
        SeedRecording();
        CDialogAnswerer answer(IDOK);
        BOOL imported;
        {
            CCutAtProgressWindow cut(path, c.window);
            imported = m_dlg->ImportWebp(path);
            EXPECT_TRUE(cut.Cut());
        }
        EXPECT_EQ(1000u, ReadFileBytes(path).size());
        EXPECT_EQ(c.imports, imported);
        if (!c.imports) {
            ASSERT_EQ(1, answer.Count());
            EXPECT_EQ(0u, answer.Dialogs()[0].text.find("该文件不完整")) << answer.Dialogs()[0].text;
            ExpectSeedIntact();
        } else {
            EXPECT_EQ(0, answer.Count());
            CGifThread& t = m_dlg->m_gifThread;
            ASSERT_EQ(3, t.GetFrameCount());
            const int delays[3] = {25, 5, 1};
            const COLORREF colours[3] = {kRed, kLime, kBlue};
            for (int i = 1; i <= 3; i++) {
                EXPECT_EQ(delays[i - 1], t.GetFrame(i)->delay) << i;
                EXPECT_EQ(colours[i - 1], PixelAt(t.GetFrameImage(i), 4, 2)) << i;
            }
            EXPECT_EQ(CRect(0, 0, 5, 3), CRect(t.m_rcCapture));
            EXPECT_EQ(0, (int)theCaptionList.GetCount());
        }
        m_dlg->m_gifThread.ClearFrames();
        EmptyCaptionList();
    }
}
