// The memory budget on the import road, the recording and the output roads: what does not fit is
// refused at once with what it needs and what is free, and nothing is lost.
#include "import_fixture.h"
#include "MemoryBudget.h"
#include "ProgressPositions.h"
#include "TestThread.h"
#include "UnpacedProgress.h"
#include "WebpReader.h"
#include "gif_bytes.h"
#include <stdio.h>
#include <set>
#include <string>
#include <vector>

namespace {

CString LongFile(LPCWSTR name)
{
    CString dir(IMPORT_LONG_DATA);
    dir.Replace(L'/', L'\\');
    return L"Z:" + dir + L"\\" + name;
}

std::string ReadAll(const CString& path)
{
    std::string bytes;
    HANDLE h = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    char buf[65536];
    DWORD got = 0;
    while (::ReadFile(h, buf, sizeof(buf), &got, NULL) && got) bytes.append(buf, got);
    ::CloseHandle(h);
    return bytes;
}

void WriteAll(const CString& path, const std::string& bytes)
{
    HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD put = 0;
    ::WriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, NULL);
    ::CloseHandle(h);
}

std::string Text(UINT ids)
{
    CString s;
    s.LoadString(ids);
    return U8(s);
}

// The memory message of string ids up to its first number ("该文件需要约").
std::string MemoryPrefix(UINT ids)
{
    const std::string s = Text(ids);
    return s.substr(0, s.find("%u"));
}

const uint64_t MB = 1ull << 20;

// The message for a picture of w x h that no frame can hold.
std::string TooLargeText(DWORD w, DWORD h)
{
    CString format;
    format.LoadString(IDS_PICTURE_TOO_LARGE);
    WCHAR text[512];
    ::wsprintfW(text, format, (unsigned)w, (unsigned)h, 16383u);
    return U8(CString(text));
}

// The clipboard holds the file as the shell puts it there, or some text when file is empty.
void ClipboardHolds(const CString& file)
{
    ASSERT_TRUE(::OpenClipboard(NULL));
    ::EmptyClipboard();
    if (file.IsEmpty()) {
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, 64);
        lstrcpyW((LPWSTR)::GlobalLock(h), L"some text");
        ::GlobalUnlock(h);
        ::SetClipboardData(CF_UNICODETEXT, h);
    } else {
        ::SetClipboardData(CF_HDROP, MakeDrop({file}));
    }
    ::CloseClipboard();
}

// Another thread posts messages to a window and asks it to paint while an import runs (and, when
// bClose, posts it one close); this thread notes the bar's position each time it takes one.
class CAnswerWatch {
public:
    CAnswerWatch(HWND hWnd, const CProgressPositions& progress, bool bClose)
        : m_hWnd(hWnd), m_progress(progress), m_stop(0), m_answered(0), m_bClose(bClose),
          m_hook(::SetWindowsHookExW(WH_GETMESSAGE, Note, NULL, ::GetCurrentThreadId())),
          m_thread([this] { Ask(); })
    {
        s_watch = this;
    }
    ~CAnswerWatch()
    {
        ::InterlockedExchange(&m_stop, 1);
        m_thread.Join();
        ::UnhookWindowsHookEx(m_hook);
        s_watch = nullptr;
    }
    // The bar positions at which a posted message, and a paint, were taken.
    const std::set<int>& PostedAt() const { return m_posted; }
    const std::set<int>& PaintedAt() const { return m_painted; }

private:
    void Ask()
    {
        bool closed = !m_bClose;
        while (!::InterlockedCompareExchange(&m_stop, 0, 0)) {
            ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
            ::InvalidateRect(m_hWnd, NULL, FALSE);
            // The close comes once the window answers during the decode (a few positions in).
            if (!closed && ::InterlockedCompareExchange(&m_answered, 0, 0) >= 3) {
                ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
                closed = true;
            }
            ::Sleep(50);
        }
    }
    static LRESULT CALLBACK Note(int code, WPARAM w, LPARAM l)
    {
        const MSG* m = (const MSG*)l;
        CAnswerWatch* self = s_watch;
        if (code == HC_ACTION && w == PM_REMOVE && self && m->hwnd == self->m_hWnd &&
            (m->message == WM_NULL || m->message == WM_PAINT)) {
            const int at = self->m_progress.Positions().empty() ? -1 : self->m_progress.Positions().back();
            (m->message == WM_NULL ? self->m_posted : self->m_painted).insert(at);
            ::InterlockedExchange(&self->m_answered, (LONG)self->m_posted.size());
        }
        return ::CallNextHookEx(NULL, code, w, l);
    }
    static CAnswerWatch* s_watch;
    HWND m_hWnd;
    const CProgressPositions& m_progress;
    volatile LONG m_stop, m_answered;
    const bool m_bClose;
    std::set<int> m_posted, m_painted;
    HHOOK m_hook;
    CTestThread m_thread;
};
CAnswerWatch* CAnswerWatch::s_watch = nullptr;

}  // namespace

// A valid 16-second 720p clip (400 frames, 1.1 GB of frames) over a lowered budget gets the
// memory message and leaves the recording; under it, it imports whole.
TEST_F(ImportTest, LongClipIsRefusedOverTheBudgetAndImportsWholeUnderIt)
{
    const struct {
        LPCWSTR file;
        BOOL (CTovrelDlg::*import)(LPCTSTR);
    } clips[] = {{L"long400.gif", &CTovrelDlg::ImportGif}, {L"long400.webp", &CTovrelDlg::ImportWebp}};
    for (const auto& c : clips) {
        SCOPED_TRACE(U8(c.file));
        {
            CBudgetCap cap(512 * MB);
            SeedRecording();
            CDialogAnswerer answer(IDOK);
            const uint64_t held = CxMappedBytes();
            CxResetMappedPeak();
            EXPECT_FALSE((m_dlg->*c.import)(LongFile(c.file)));
            ASSERT_EQ(1, answer.Count());
            const std::string& text = answer.Dialogs()[0].text;
            EXPECT_EQ(0u, text.find(MemoryPrefix(IDS_NO_MEMORY_IMPORT))) << text;
            EXPECT_NE(std::string::npos, text.find("只有约512MB")) << text;
            // Refused before the frames are read: not one frame's picture was made.
            EXPECT_EQ(held, CxMappedPeak()) << CxMappedPeak() - held << " bytes of pictures made";
            ExpectSeedIntact();
            m_dlg->m_gifThread.ClearFrames();
            EmptyCaptionList();
        }
        {
            CBudgetCap cap(3072 * MB);
            SeedRecording();
            CDialogAnswerer answer(IDOK);
            ASSERT_TRUE((m_dlg->*c.import)(LongFile(c.file)));
            EXPECT_EQ(0, answer.Count());
            CGifThread& t = m_dlg->m_gifThread;
            ASSERT_EQ(400, t.GetFrameCount());
            EXPECT_EQ(400, m_dlg->m_nFrameCount);
            int total = 0;
            for (int i = 1; i <= 400; i++) total += t.GetFrame(i)->delay;
            EXPECT_EQ(1600, total);  // 16 s
            EXPECT_EQ(1280u, t.GetFrameImage(400)->GetWidth());
            EXPECT_EQ(720u, t.GetFrameImage(400)->GetHeight());
            EXPECT_EQ(CRect(0, 0, 1280, 720), CRect(t.m_rcCapture));
            t.ClearFrames();
        }
    }
}

// Tiny files that announce huge pictures are answered at once, before anything of that size is
// allocated: refused as incomplete, for their size, or for the memory they need; a GIF whose
// screen is huge but whose frames are tiny is imported at its fitted size, with the progress
// moving. A WebP frame
// on a huge canvas, with the memory for it, decodes for seconds in one call of libwebp: the bar
// moves and the window answers all along, and a close waits until the import is done.
TEST_F(ImportTest, TinyFilesAnnouncingHugePicturesAreAnsweredAtOnce)
{
    // 499 bytes: a 16000 x 16000 screen with twenty 1 x 1 frames.
    GifBytes bomb(16000, 16000, kPalette);
    for (int i = 0; i < 20; i++) bomb.Control(0, 5).Image(i, i, 1, 1, {(uint8_t)(1 + i % 3)});
    const CString bombGif = m_dir.File(L"screen_bomb.gif");
    WriteAll(bombGif, bomb.Trailer().Data());
    // 85 bytes: a 16384 x 16383 screen with two 1 x 1 frames.
    GifBytes g(16384, 16383, kPalette);
    g.Control(0, 5).Image(0, 0, 1, 1, {1}).Control(0, 5).Image(0, 0, 1, 1, {2}).Trailer();
    const CString wideGif = m_dir.File(L"wide_bomb.gif");
    WriteAll(wideGif, g.Data());
    // 206 bytes: an animated WebP of three frames whose canvas says 16383 x 16383.
    std::string webp = ReadAll(DataFile(L"anim.webp"));
    ASSERT_GT(webp.size(), 30u);
    for (int k = 0; k < 2; k++) {
        webp[24 + 3 * k] = (char)0xFE;  // canvas - 1 = 16382, three bytes little-endian
        webp[25 + 3 * k] = (char)0x3F;
        webp[26 + 3 * k] = 0;
    }
    const CString webpPath = m_dir.File(L"canvas_bomb.webp");
    WriteAll(webpPath, webp);
    // A progressive JPEG whose frame header says 16000 x 16000, and a 275-byte one that says
    // 16384 x 16384 and ends just after its scan header.
    std::string jpg = ReadAll(DataFile(L"progressive.jpg"));
    const size_t sof = jpg.find("\xFF\xC2");
    ASSERT_NE(std::string::npos, sof);
    jpg[sof + 5] = jpg[sof + 7] = (char)(16000 >> 8);
    jpg[sof + 6] = jpg[sof + 8] = (char)(16000 & 0xFF);
    const CString jpgPath = m_dir.File(L"progressive_bomb.jpg");
    WriteAll(jpgPath, jpg);
    jpg = ReadAll(DataFile(L"cutscan.jpg"));
    ASSERT_EQ(275u, jpg.size());
    jpg[sof + 5] = jpg[sof + 7] = (char)(16384 >> 8);
    jpg[sof + 6] = jpg[sof + 8] = (char)(16384 & 0xFF);
    const CString cutJpgPath = m_dir.File(L"cut_bomb.jpg");
    WriteAll(cutJpgPath, jpg);

    const uint64_t budget = 1024 * MB;
    const struct {
        const char* what;
        CString path;
        BOOL (CTovrelDlg::*import)(LPCTSTR);
        uint64_t cap;
        UINT ids;  // the message; 0: imported
        DWORD w, h;  // the size the message names, or of the imported frames
        int frames;  // imported
        bool answers;  // the window answers while one frame decodes
    } cases[] = {
        {"a 16000 x 16000 screen of twenty 1 x 1 frames", bombGif, &CTovrelDlg::ImportGif, 2 * budget, 0, 4096, 4096,
         20},
        {"one WebP frame on a 16383 x 16383 canvas, with memory for it", DataFile(L"bigcanvas1.webp"),
         &CTovrelDlg::ImportWebp, 6 * budget, 0, 16383, 16383, 1, true},
        {"a 16384 x 16383 screen", wideGif, &CTovrelDlg::ImportGif, 0, IDS_PICTURE_TOO_LARGE, 16384, 16383},
        {"one WebP frame on a 16383 x 16383 canvas", DataFile(L"bigcanvas1.webp"), &CTovrelDlg::ImportWebp, budget,
         IDS_NO_MEMORY_IMPORT, 0, 0},
        {"three WebP frames on a 16383 x 16383 canvas", webpPath, &CTovrelDlg::ImportWebp, budget,
         IDS_NO_MEMORY_IMPORT, 0, 0},
        // Data far too short for the picture its header states is incomplete, whatever the
        // memory or the size; the size and the memory are judged for data that is whole.
        {"a 16000 x 16000 progressive JPEG", jpgPath, &CTovrelDlg::ImportStill, budget, IDS_FILE_INCOMPLETE, 0, 0},
        {"a 16384 x 16384 JPEG cut after its scan header", cutJpgPath, &CTovrelDlg::ImportStill, 0,
         IDS_FILE_INCOMPLETE, 0, 0},
        {"a whole 16384 x 16384 run-length BMP", DataFile(L"whole16384rle.bmp"), &CTovrelDlg::ImportStill, 0,
         IDS_PICTURE_TOO_LARGE, 16384, 16384},
        {"a whole 16383 x 16383 run-length BMP", DataFile(L"whole16383rle.bmp"), &CTovrelDlg::ImportStill, budget / 2,
         IDS_NO_MEMORY_IMPORT, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CBudgetCap cap(c.cap);
        SeedRecording();
        CDialogAnswerer answer(IDOK);
        CUnpacedProgress unpaced;
        CProgressPositions* progress = new CProgressPositions;
        ResetPeakMemory();
        const uint64_t before = ResidentMemory();
        CAnswerWatch* watch = new CAnswerWatch(m_dlg->m_hWnd, *progress, c.answers);
        const uint64_t held = CxMappedBytes();
        CxResetMappedPeak();
        const DWORD t0 = ::GetTickCount();
        const BOOL imported = (m_dlg->*c.import)(c.path);
        const DWORD ms = ::GetTickCount() - t0;
        const uint64_t made = CxMappedPeak() - held;  // the pictures' blocks at their most
        const std::set<int> posted = watch->PostedAt(), painted = watch->PaintedAt();
        delete watch;
        const std::vector<int> positions = progress->Positions();
        const bool forward = progress->MovedForward(c.answers ? 8 : 20);
        delete progress;
        const uint64_t grew = PeakMemory() > before ? PeakMemory() - before : 0;
        printf("[ figures  ] %s: %lu ms, peak +%llu MB, pictures %llu MB, %llu bytes, %u bar positions, "
               "answered at %u\n",
               c.what, (unsigned long)ms, (unsigned long long)(grew / MB), (unsigned long long)(made / MB),
               (unsigned long long)ReadAll(c.path).size(), (unsigned)positions.size(), (unsigned)posted.size());
        EXPECT_LT(grew, c.cap ? c.cap : budget);
        if (c.ids) {
            EXPECT_FALSE(imported);
            EXPECT_EQ(0u, made) << "answered before any picture was made";
            EXPECT_LT(grew, 64 * MB) << "nor a decoder's buffers";
            ASSERT_EQ(1, answer.Count());
            if (c.ids == IDS_PICTURE_TOO_LARGE) {
                EXPECT_EQ(TooLargeText(c.w, c.h), answer.Dialogs()[0].text);
            } else {
                EXPECT_EQ(0u, answer.Dialogs()[0].text.find(MemoryPrefix(c.ids))) << answer.Dialogs()[0].text;
            }
            ExpectSeedIntact();
        } else {
            ASSERT_TRUE(imported);
            // The frames it keeps and at most one more picture of their size (the GIF's canvas),
            // each in pages of its own: each frame cost its own area, none the whole screen's.
            EXPECT_LE(made, (c.frames + 1) * (CGifThread::FrameStoreBytes(c.w, c.h) + 4096));
            EXPECT_EQ(0, answer.Count());
            CGifThread& t = m_dlg->m_gifThread;
            ASSERT_EQ(c.frames, t.GetFrameCount());
            EXPECT_EQ(c.w, t.GetFrameImage(c.frames)->GetWidth());
            EXPECT_EQ(c.h, t.GetFrameImage(c.frames)->GetHeight());
            EXPECT_EQ(CRect(0, 0, (int)c.w, (int)c.h), CRect(t.m_rcCapture));
            // The bar moved while the frames were read: at least once a frame, never back.
            EXPECT_TRUE(forward) << positions.size() << " positions";
            if (c.answers) {
                // Answered at many positions of the bar, not only between the frame steps (a
                // window waiting for the decode answers at three at most), and not closed.
                EXPECT_GE(posted.size(), 6u);
                EXPECT_GE(painted.size(), 6u);
                EXPECT_TRUE(m_dlg->IsWindowVisible());
            }
        }
        m_dlg->m_gifThread.ClearFrames();
        EmptyCaptionList();
    }
}

// A generate whose road needs more than the budget says so before it starts; the frames and
// the last result stay.
TEST_F(ImportTest, GenerateOverTheBudgetIsRefusedWithTheFramesKept)
{
    SeedRecording();
    const CString last = m_dir.File(L"last.webp");
    WriteAll(last, "RIFF");
    m_dlg->m_strResultFile = last;
    CBudgetCap cap(1);
    // As after the size dialog: each road refuses before it starts.
    for (void (CTovrelDlg::*generate)() : {&CTovrelDlg::GenerateGif, &CTovrelDlg::GenerateWebP}) {
        CDialogAnswerer answer(IDOK);
        (m_dlg->*generate)();
        ASSERT_EQ(1, answer.Count());
        EXPECT_EQ(0u, answer.Dialogs()[0].text.find(MemoryPrefix(IDS_NO_MEMORY_GENERATE))) << answer.Dialogs()[0].text;
        EXPECT_EQ(2, m_dlg->m_nState);
    }
    PumpFor(200);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(last));
    EXPECT_FLOAT_EQ(0.5f, theApp.m_fOutputScale);
    theApp.m_fOutputScale = 0.5f;
    ExpectSeedIntact();
}

// A recording that reaches the budget stops as if Stop was pressed, keeps every frame and says
// why.
TEST_F(ImportTest, RecordingStopsAtTheBudgetWithItsFrames)
{
    const CRect rc = m_dlg->GetThreadCaptureRect();
    const uint64_t frame = CGifThread::FrameStoreBytes(rc.Width(), rc.Height());
    m_dlg->m_gifThread.SetCaptureRect(rc.left, rc.top, rc.right, rc.bottom, 0);
    const uint64_t keep = m_dlg->m_gifThread.StopKeepsBytes(theApp.m_fOutputScale, 6);
    // room for 6 frames, with what a stop leaves free
    CBudgetCap cap(frame * 6 + (uint64_t)rc.Width() * rc.Height() * 4 + frame / 2 + keep);
    CDialogAnswerer answer(IDOK);
    m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return answer.Count() == 1; }, 20000));
    EXPECT_EQ(2, m_dlg->m_nState);
    EXPECT_EQ(6, m_dlg->m_gifThread.GetFrameCount());
    for (int i = 1; i <= 6; i++) ASSERT_TRUE(m_dlg->m_gifThread.GetFrameImage(i)) << i;
    EXPECT_NE(std::string::npos, answer.Dialogs()[0].text.find("6帧")) << answer.Dialogs()[0].text;
    CString label;
    m_dlg->GetDlgItem(IDC_BTN_START)->GetWindowText(label);
    EXPECT_EQ(Text(IDS_START), U8(label));
    // The capture thread has stopped: nothing more arrives.
    PumpFor(300);
    EXPECT_EQ(6, m_dlg->m_gifThread.GetFrameCount());
    EXPECT_EQ(1, answer.Count());
}

// What each kind of wrong input is told.
TEST_F(ImportTest, MessagesSayWhatHappened)
{
    const CString text = m_dir.File(L"notes.gif"), textPng = m_dir.File(L"notes.png");
    WriteAll(text, "shopping list: milk, eggs");
    WriteAll(textPng, "shopping list: milk, eggs");
    const CString pngAsGif = TempCopy(L"still.png", L"picture.gif");
    const std::string png = ReadAll(DataFile(L"still.png"));
    const CString cutPng = m_dir.File(L"cut.png");
    WriteAll(cutPng, png.substr(0, png.size() / 2));
    const struct {
        const char* what;
        CString clipboardFile;  // through "来自剪贴板"; empty: text on the clipboard
        CString still;          // else through the still import
        UINT ids;               // the message; 0: imported without one
        int frames;             // imported: the frames, 6 pixels wide, the last blue at (0, 3)
    } cases[] = {
        {"text on the clipboard", L"", L"", IDS_CLIPBOARD_NO_FILE},
        {"a text file named .gif", text, L"", IDS_NOT_A_PICTURE},
        {"a PNG named .gif", pngAsGif, L"", IDS_IMPORT_NOT_GIF},
        {"a cut GIF", DataFile(L"broken.gif"), L"", IDS_FILE_INCOMPLETE},
        {"a GIF cut inside its last frame", DataFile(L"cut3.gif"), L"", IDS_FILE_INCOMPLETE},
        {"an 8-frame GIF cut in the middle", DataFile(L"cut8.gif"), L"", IDS_FILE_INCOMPLETE},
        {"a GIF of whole frames without its trailer", DataFile(L"notrailer.gif"), L"", 0, 3},
        {"a PNG named .jpg", L"", TempCopy(L"still.png", L"picture.jpg"), 0, 1},
        {"a text file named .png", L"", textPng, IDS_NOT_A_PICTURE},
        {"a cut PNG", L"", cutPng, IDS_FILE_INCOMPLETE},
        {"a JPEG cut after its scan header", L"", DataFile(L"cutscan.jpg"), IDS_FILE_INCOMPLETE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SeedRecording();
        CDialogAnswerer answer(IDOK);
        if (c.still.IsEmpty()) {
            ClipboardHolds(c.clipboardFile);
            m_dlg->OnMoreCommand(ID_GIF_FROM_CLIPBOARD);
        } else {
            m_dlg->ImportStill(c.still);
        }
        if (c.ids) {
            EXPECT_EQ(1, answer.Count());
            if (answer.Count() == 1) EXPECT_EQ(Text(c.ids), answer.Dialogs()[0].text);
            ExpectSeedIntact();
        } else {
            EXPECT_EQ(0, answer.Count());
            ASSERT_EQ(c.frames, m_dlg->m_gifThread.GetFrameCount());
            EXPECT_EQ(6u, m_dlg->m_gifThread.GetFrameImage(c.frames)->GetWidth());
            EXPECT_EQ(RGB(0, 0, 255), PixelAt(m_dlg->m_gifThread.GetFrameImage(c.frames), 0, 3));
        }
        m_dlg->m_nEditorRuns = 0;  // a GIF taken from the clipboard opens it
        m_dlg->m_gifThread.ClearFrames();
        EmptyCaptionList();
    }
}

// The WebP importer holds the file's bytes while it decodes: they count against the budget with
// the frames (here 64 KB of an unknown chunk beside three frames of 5 x 3).
TEST_F(ImportTest, WebpFileBytesCountAgainstTheBudget)
{
    const CString path = DataFile(L"farframes.webp");
    const uint64_t file = ReadAll(path).size();
    const uint64_t frames = WebpDecodeNeed(5, 3, 3, 16 * 3);  // rows of 5 pixels padded to 16 bytes
    ASSERT_EQ(65732u, file);
    const struct {
        const char* what;
        uint64_t cap;
        bool imports;
    } cases[] = {
        {"the file alone does not fit", file / 2, false},
        {"the frames fit, not with the file", frames + file / 2, false},
        {"the file and the frames fit", frames + file + 4096, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CBudgetCap cap(c.cap);
        SeedRecording();
        CDialogAnswerer answer(IDOK);
        const uint64_t held = CxMappedBytes();
        CxResetMappedPeak();
        EXPECT_EQ(c.imports, !!m_dlg->ImportWebp(path));
        if (c.imports) {
            EXPECT_EQ(0, answer.Count());
            EXPECT_EQ(3, m_dlg->m_gifThread.GetFrameCount());
        } else {
            ASSERT_EQ(1, answer.Count());
            EXPECT_EQ(0u, answer.Dialogs()[0].text.find(MemoryPrefix(IDS_NO_MEMORY_IMPORT))) << answer.Dialogs()[0].text;
            EXPECT_EQ(held, CxMappedPeak()) << "refused before any frame was made";
            ExpectSeedIntact();
        }
        m_dlg->m_gifThread.ClearFrames();
        EmptyCaptionList();
    }
}

// A WebP announcing a canvas wider or taller than WebP allows (libwebp's demuxer takes it) is
// refused for its size, not for what memory it would need; 16383 is the largest side there is.
TEST_F(ImportTest, WebpCanvasBeyondWebpLimitsIsTooLarge)
{
    const std::string webp = ReadAll(DataFile(L"anim.webp"));
    ASSERT_GT(webp.size(), 30u);
    const struct {
        uint32_t w, h;
        bool imports;
    } canvases[] = {{20000, 100, false}, {100, 20000, false}, {16385, 3, false}, {16384, 3, false}, {5, 16384, false},
                    {16383, 3, true}};
    for (const auto& c : canvases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        std::string bytes = webp;
        for (int k = 0; k < 3; k++) {  // canvas - 1, three bytes little-endian each
            bytes[24 + k] = (char)(((c.w - 1) >> (8 * k)) & 0xFF);
            bytes[27 + k] = (char)(((c.h - 1) >> (8 * k)) & 0xFF);
        }
        const CString path = m_dir.File(L"wide_canvas.webp");
        WriteAll(path, bytes);
        SeedRecording();
        CDialogAnswerer answer(IDOK);
        EXPECT_EQ(c.imports, !!m_dlg->ImportWebp(path));
        if (c.imports) {
            EXPECT_EQ(0, answer.Count());
            ASSERT_EQ(3, m_dlg->m_gifThread.GetFrameCount());
            EXPECT_EQ(c.w, m_dlg->m_gifThread.GetFrameImage(1)->GetWidth());
        } else {
            EXPECT_EQ(CTovrelDlg::IMPORT_REPORTED, m_dlg->m_nImportFault);
            ASSERT_EQ(1, answer.Count());
            EXPECT_EQ(TooLargeText(c.w, c.h), answer.Dialogs()[0].text);
            ExpectSeedIntact();
        }
        m_dlg->m_gifThread.ClearFrames();
        EmptyCaptionList();
    }
}

// A large PNG or JPEG named .gif is not decoded to find it is no GIF: it is told so at once, also
// when its pixels would not fit the memory.
TEST_F(ImportTest, LargeStillNamedGifIsNotAGifAtOnce)
{
    const CString gif = m_dir.File(L"large.gif");
    for (LPCWSTR name : {L"large.png", L"large.jpg"}) {
        for (uint64_t budget : {32 * MB, (uint64_t)0}) {  // below its 57 MB of pixels; the machine's
            SCOPED_TRACE(U8(name) + " cap " + std::to_string(budget / MB));
            ASSERT_TRUE(::CopyFileW(LongFile(name), gif, FALSE));
            CBudgetCap cap(budget);
            SeedRecording();
            CDialogAnswerer answer(IDOK);
            ClipboardHolds(gif);
            ResetPeakMemory();
            const uint64_t before = ResidentMemory(), held = CxMappedBytes();
            CxResetMappedPeak();
            const DWORD t0 = ::GetTickCount();
            m_dlg->OnMoreCommand(ID_GIF_FROM_CLIPBOARD);
            const DWORD ms = ::GetTickCount() - t0;
            const uint64_t grew = PeakMemory() > before ? PeakMemory() - before : 0;
            printf("[ figures  ] %s as .gif: %lu ms, peak +%llu MB\n", U8(name).c_str(), (unsigned long)ms,
                   (unsigned long long)(grew / MB));
            ASSERT_EQ(1, answer.Count());
            EXPECT_EQ(Text(IDS_IMPORT_NOT_GIF), answer.Dialogs()[0].text);
            EXPECT_EQ(held, CxMappedPeak()) << "not decoded: no picture was made";
            EXPECT_LT(grew, 30 * MB);  // its pixels were never made
            ExpectSeedIntact();
            m_dlg->m_gifThread.ClearFrames();
            EmptyCaptionList();
        }
    }
}

// An allocation that fails while a file is read is told as memory, not as a damaged file.
TEST_F(ImportTest, FailedAllocationGetsTheMemoryMessage)
{
    const struct {
        LPCWSTR file;
        BOOL (CTovrelDlg::*import)(LPCTSTR);
    } cases[] = {{L"still.png", &CTovrelDlg::ImportStill},
                 {L"progressive.jpg", &CTovrelDlg::ImportStill},
                 {L"anim3.gif", &CTovrelDlg::ImportGif},
                 {L"anim.webp", &CTovrelDlg::ImportWebp}};
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(c.file));
        SeedRecording();
        CDialogAnswerer answer(IDOK);
        {
            CAllocationLimit limit(64);  // below any of their frames
            EXPECT_FALSE((m_dlg->*c.import)(DataFile(c.file)));
        }
        ASSERT_EQ(1, answer.Count());
        const std::string& text = answer.Dialogs()[0].text;
        EXPECT_EQ(0u, text.find(MemoryPrefix(IDS_NO_MEMORY_IMPORT) + "1MB")) << text;
        ExpectSeedIntact();
        m_dlg->m_gifThread.ClearFrames();
        EmptyCaptionList();
    }
}
