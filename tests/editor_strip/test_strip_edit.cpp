// The strip's editing commands: include marks, speed, delete and insert, with the strip and
// the frame store kept aligned.
#include "strip_fixture.h"
#include "DialogAnswerer.h"
#include "TempDir.h"
#include "MemoryBudget.h"
#include "ProgressPositions.h"
#include "UnpacedProgress.h"
#include "gif_bytes.h"
#include "PictureEx.h"
#include "resource.h"

namespace {

typedef std::vector<int> Frames_;

int g_freed = 0;

// An image that counts its destruction.
class CountedImage : public CxImage {
public:
    ~CountedImage() override { g_freed++; }
};

CString Fixture(LPCWSTR name)
{
    CString dir(STRIP_TEST_DATA);
    dir.Replace(L'/', L'\\');
    return L"Z:" + dir + L"\\" + name;
}

// Pixel (x, y), y from the top, as 0xRRGGBB.
uint32_t Rgb(const CxImage* img, int x, int y)
{
    RGBQUAD c = img->GetPixelColor(x, (long)img->GetHeight() - 1 - y, false);
    return ((uint32_t)c.rgbRed << 16) | ((uint32_t)c.rgbGreen << 8) | c.rgbBlue;
}

class StripEdit : public StripTest {
protected:
    void SetUp() override
    {
        StripTest::SetUp();
        g_freed = 0;
    }
    CxFrame* AddCounted(int w, int h, int delay, COLORREF colour)
    {
        CxFrame* f = new CxFrame;
        CountedImage* img = new CountedImage;
        img->Create(w, h, 24);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) img->SetPixelColor(x, y, colour);
        img->SetFlags(1, false);
        f->image = img;
        f->delay = delay;
        Frames().Add(f);
        return f;
    }
    // Slide i shows record i, and there are as many slides as records.
    void ExpectAligned()
    {
        ASSERT_EQ(Frames().GetSize(), m_pStrip->m_slides.GetSize());
        for (INT_PTR i = 0; i < Frames().GetSize(); i++) {
            EXPECT_EQ(Frames()[i], m_pStrip->m_slides[i]->m_pFrame) << i;
            EXPECT_NE((CxFrame*)NULL, Frames()[i]) << i;
        }
    }
    std::vector<int> Delays()
    {
        std::vector<int> d;
        for (INT_PTR i = 0; i < Frames().GetSize(); i++) d.push_back(Frames()[i]->delay);
        return d;
    }
    // Runs InsertImages(nIndex) with the file dialog answered by typing path; nDialogs boxes
    // are shown in all (the file dialog, then any message). Returns the last one's text.
    std::string Insert(int nIndex, LPCWSTR path, int nButton = IDOK, int nDialogs = 1)
    {
        CDialogAnswerer answer(nButton);
        answer.OnDialog([&](HWND hDlg, int&) {
            HWND h = ::GetDlgItem(hDlg, 1148);
            if (!h) h = ::GetDlgItem(hDlg, 1152);
            if (h) ::SetWindowTextW(h, path);
        });
        m_pStrip->InsertImages(nIndex);
        EXPECT_EQ(nDialogs, answer.Count());
        Paint();
        return answer.Count() ? answer.Dialogs()[answer.Count() - 1].text : std::string();
    }
};

TEST_F(StripEdit, ToggleFollowsTheFirstSelectedFrame)
{
    AddFrames(5);
    Frames()[2]->image->SetFlags(0, false);
    CreateStrip();
    Select({2, 3, 5});
    m_pStrip->ToggleIncludeSelected();  // frame 2 is included: all three are excluded
    EXPECT_EQ(0u, Frames()[1]->image->GetFlags());
    EXPECT_EQ(0u, Frames()[2]->image->GetFlags());
    EXPECT_EQ(0u, Frames()[4]->image->GetFlags());
    EXPECT_EQ(1u, Frames()[0]->image->GetFlags());
    Select({3, 4});
    m_pStrip->ToggleIncludeSelected();  // frame 3 is excluded: both are included
    EXPECT_EQ(1u, Frames()[2]->image->GetFlags());
    EXPECT_EQ(1u, Frames()[3]->image->GetFlags());
    Select({});
    m_pStrip->ToggleIncludeSelected();
    EXPECT_EQ(0u, Frames()[1]->image->GetFlags());
    EXPECT_TRUE(TakeGotos().empty());
}

TEST_F(StripEdit, SpeedMovesEveryDelayUntilItsBound)
{
    for (int d : {1, 2, 500, 998, 999}) AddFrame(80, 60, d);
    CreateStrip();
    Select({3});
    m_pStrip->DecreaseAllDelays();
    EXPECT_EQ((Frames_{1, 1, 499, 997, 998}), Delays());
    m_pStrip->IncreaseAllDelays();
    m_pStrip->IncreaseAllDelays();
    EXPECT_EQ((Frames_{3, 3, 501, 999, 999}), Delays());
    for (int i = 0; i < 1000; i++) m_pStrip->IncreaseAllDelays();
    EXPECT_EQ((Frames_{999, 999, 999, 999, 999}), Delays());
    for (int i = 0; i < 1000; i++) m_pStrip->DecreaseAllDelays();
    EXPECT_EQ((Frames_{1, 1, 1, 1, 1}), Delays());
}

TEST_F(StripEdit, DeleteRemovesTheSelectedFramesForGood)
{
    for (int i = 0; i < 6; i++) AddCounted(80, 60, 10 + i, RGB(i, 0, 0));
    CreateStrip(150, 300);  // fewer items fit than there are: the strip scrolls
    m_pStrip->ScrollToPosition(CPoint(0, 2 * m_pStrip->GetItemHeight()));
    m_pStrip->m_nCurFrame = 5;
    Select({2, 4, 5});
    CDialogAnswerer answer(IDOK);
    m_pStrip->DeleteSelectedFrames();
    ASSERT_EQ(1, answer.Count());
    CString text;
    text.LoadString(IDS_DELETE_FRAMES_CONFIRM);
    EXPECT_EQ(U8(text), answer.Dialogs()[0].text);
    EXPECT_EQ((Frames_{10, 12, 15}), Delays());
    ExpectAligned();
    EXPECT_EQ(3, g_freed);
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(1, m_pStrip->m_nCurFrame);
    EXPECT_EQ(0, m_pStrip->GetScrollPosition().y);
    EXPECT_EQ((Frames_{1}), TakeGotos());
    m_pMain->m_gifThread.ClearFrames();
    EXPECT_EQ(6, g_freed);  // every image once
    m_pStrip->DeleteAllSlides();
}

TEST_F(StripEdit, DeleteRefusesAllOrNothingAndCancel)
{
    for (int i = 0; i < 3; i++) AddCounted(80, 60, 10 + i, RGB(0, i, 0));
    CreateStrip();
    struct Case {
        const char* name;
        std::initializer_list<int> sel;
        int button;
    } cases[] = {{"cancel", {1}, IDCANCEL}, {"none", {}, IDOK}, {"all", {1, 2, 3}, IDOK}};
    for (const Case& c : cases) {
        Select(c.sel);
        CDialogAnswerer answer(c.button);
        m_pStrip->DeleteSelectedFrames();
        EXPECT_EQ(1, answer.Count()) << c.name;  // the confirmation and nothing more
        EXPECT_EQ((Frames_{10, 11, 12}), Delays()) << c.name;
        EXPECT_EQ(0, g_freed) << c.name;
        EXPECT_TRUE(TakeGotos().empty()) << c.name;
    }
    ExpectAligned();
}

TEST_F(StripEdit, InsertFrameAtClampsItsPlace)
{
    AddFrames(2);
    CreateStrip();
    auto make = [](int delay) {
        CxFrame* f = new CxFrame;
        f->image = new CxImage;
        f->image->Create(80, 60, 24);
        f->delay = delay;
        return f;
    };
    m_pStrip->InsertFrameAt(-3, make(100));
    m_pStrip->InsertFrameAt(99, make(200));
    m_pStrip->InsertFrameAt(1, make(300));
    m_pStrip->InsertFrameAt(0, NULL);
    EXPECT_EQ((Frames_{100, 300, 5, 6, 200}), Delays());
    ExpectAligned();
    EXPECT_EQ((Frames_{1, 2, 5}), Selection());
}

struct StillCase {
    const wchar_t* file;
    int left, top, right, bottom;  // where the picture lands in the 400 x 300 frame
};

class StripInsertStill : public StripEdit, public ::testing::WithParamInterface<StillCase> {};

TEST_P(StripInsertStill, IsFittedAndCentredOnBlack)
{
    const StillCase& c = GetParam();
    AddFrame(400, 300, 5);
    AddFrame(400, 300, 6);
    CreateStrip();
    m_pMain->m_gifThread.SetCaptureRect(5, 5, 405, 305, 1);
    Insert(1, Fixture(c.file));
    ASSERT_EQ(3, (int)Frames().GetSize());
    ExpectAligned();
    const CxImage* img = Frames()[1]->image;
    EXPECT_EQ(400u, img->GetWidth());
    EXPECT_EQ(300u, img->GetHeight());
    EXPECT_EQ(100, Frames()[1]->delay);
    EXPECT_EQ(1u, img->GetFlags());
    EXPECT_NE(0u, Rgb(img, c.left, c.top));
    EXPECT_NE(0u, Rgb(img, c.right - 1, c.bottom - 1));
    if (c.left > 0) {
        EXPECT_EQ(0u, Rgb(img, c.left - 1, c.top));
    }
    if (c.top > 0) {
        EXPECT_EQ(0u, Rgb(img, c.left, c.top - 1));
    }
    if (c.bottom < 300) {
        EXPECT_EQ(0u, Rgb(img, c.left, c.bottom));
    }
    EXPECT_EQ((Frames_{2}), Selection());
    EXPECT_EQ(2, m_pStrip->m_nCurFrame);
    EXPECT_EQ((Frames_{2}), TakeGotos());
    EXPECT_EQ(5, m_pMain->m_gifThread.m_rcCapture.left);  // the list had frames: unchanged
}

INSTANTIATE_TEST_SUITE_P(Table, StripInsertStill,
                         ::testing::Values(StillCase{L"still_100x50.png", 150, 125, 250, 175},
                                           StillCase{L"still_800x600.jpg", 0, 0, 400, 300},
                                           StillCase{L"still_5000x10.png", 0, 150, 400, 151}));

TEST_F(StripEdit, StillIntoAnEmptyListSetsTheFrameSize)
{
    CreateStrip();
    m_pMain->m_gifThread.SetCaptureRect(10, 20, 300, 400, 2);
    Insert(0, Fixture(L"still_100x50.png"));
    ASSERT_EQ(1, (int)Frames().GetSize());
    ExpectAligned();
    EXPECT_EQ(100u, Frames()[0]->image->GetWidth());
    EXPECT_EQ(50u, Frames()[0]->image->GetHeight());
    EXPECT_EQ(0x4080C0u, Rgb(Frames()[0]->image, 50, 25));
    const RECT& rc = m_pMain->m_gifThread.m_rcCapture;
    EXPECT_EQ(0, rc.left);
    EXPECT_EQ(0, rc.top);
    EXPECT_EQ(100, rc.right);
    EXPECT_EQ(50, rc.bottom);
    EXPECT_EQ(0, m_pMain->m_gifThread.m_nCursorMode);
    EXPECT_EQ(1, m_pStrip->m_nCurFrame);
}

TEST_F(StripEdit, AnimatedGifKeepsItsOrderAndDelays)
{
    AddFrames(3);  // 80 x 60
    CreateStrip();
    Select({1});
    Insert(1, Fixture(L"im_anim3.gif"));
    ASSERT_EQ(6, (int)Frames().GetSize());
    ExpectAligned();
    EXPECT_EQ((Frames_{5, 10, 20, 30, 6, 7}), Delays());
    const uint32_t want[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (int i = 0; i < 3; i++) {
        const CxImage* img = Frames()[1 + i]->image;
        EXPECT_EQ(80u, img->GetWidth());
        EXPECT_EQ(60u, img->GetHeight());
        EXPECT_EQ(want[i], Rgb(img, 40, 30)) << i;  // 40 x 30, not enlarged, centred
        EXPECT_EQ(want[i], Rgb(img, 20, 15)) << i;
        EXPECT_EQ(0u, Rgb(img, 19, 15)) << i;
        EXPECT_EQ(0u, Rgb(img, 60, 45)) << i;
        EXPECT_EQ(1u, img->GetFlags());
    }
    EXPECT_EQ((Frames_{2, 3, 4}), Selection());
    EXPECT_EQ(2, m_pStrip->m_nCurFrame);
    EXPECT_EQ((Frames_{2}), TakeGotos());
}

TEST_F(StripEdit, InsertAfterTheLastOrPastTheEndAppends)
{
    AddFrames(2);
    CreateStrip();
    Insert(2, Fixture(L"still_100x50.png"));
    Insert(40, Fixture(L"im_anim3.gif"));
    EXPECT_EQ((Frames_{5, 6, 100, 10, 20, 30}), Delays());
    ExpectAligned();
    EXPECT_EQ(4, m_pStrip->m_nCurFrame);
    Insert(0, Fixture(L"still_100x50.png"));
    EXPECT_EQ(100, Frames()[0]->delay);
    EXPECT_EQ(1, m_pStrip->m_nCurFrame);
    ExpectAligned();
}

TEST_F(StripEdit, CancelledOrUnreadableInsertChangesNothing)
{
    AddFrames(2);
    CreateStrip();
    Select({2});
    CTempDir dir(L"strip_insert");
    CString bad = dir.File(L"not_really.png");
    HANDLE h = ::CreateFileW(bad, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD put = 0;
    ::WriteFile(h, "hello", 5, &put, NULL);
    ::CloseHandle(h);
    Insert(0, Fixture(L"still_100x50.png"), IDCANCEL);
    Insert(0, bad, IDOK, 2);                           // the file dialog, then what is wrong
    Insert(0, dir.File(L"missing.gif"), IDOK, 2);
    EXPECT_EQ((Frames_{5, 6}), Delays());
    EXPECT_EQ((Frames_{2}), Selection());
    EXPECT_TRUE(TakeGotos().empty());
}

std::string Text(UINT nID)
{
    CString s;
    s.LoadString(nID);
    return U8(s);
}

void WriteFileBytes(LPCWSTR path, const std::string& bytes)
{
    HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD put = 0;
    ::WriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, NULL);
    ::CloseHandle(h);
}

// Three frames whose blocks are whole but whose pixel data no decoder takes.
std::string GarbledGif()
{
    GifBytes g(40, 30, kPalette);
    g.Netscape();
    for (int i = 0; i < 3; i++) {
        g.Control(0, 10);
        // image descriptor 40 x 30, no local table; code size 2; one sub-block of noise
        g.Raw(std::string("\x2C\0\0\0\0\x28\0\x1E\0\0\x02\x08", 12) + std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8) +
              std::string(1, '\0'));
    }
    return g.Trailer().Data();
}

// A GIF of two tiny frames on a 4000 x 4000 screen: the frames fit a strip of 80 x 60, the
// screen it is played on does not fit a small memory budget.
std::string BigScreenGif()
{
    GifBytes g(4000, 4000, kPalette);
    for (int i = 0; i < 2; i++) g.Control(0, 5).Image(i, i, 1, 1, {(uint8_t)(1 + i)});
    return g.Trailer().Data();
}

// Two tiny frames on a 16384 x 16383 screen: a side longer than any frame can have.
std::string WideScreenGif()
{
    GifBytes g(16384, 16383, kPalette);
    for (int i = 0; i < 2; i++) g.Control(0, 5).Image(i, i, 1, 1, {(uint8_t)(1 + i)});
    return g.Trailer().Data();
}

// Inserts that cannot be read: the message the import gives for each, and the frames, the
// selection and the capture rectangle as they were.
class StripRefusedInsert : public StripEdit {
protected:
    void InsertEachAt(int nIndex)
    {
        CTempDir dir(L"strip_refused");
        const std::string png = ReadFileBytes(Fixture(L"still_100x50.png"));
        const std::string gif = ReadFileBytes(Fixture(L"im_anim3.gif"));
        ASSERT_GT(png.size(), 100u);
        ASSERT_GT(gif.size(), 100u);
        const struct {
            const char* what;
            LPCWSTR name;
            std::string bytes;
            UINT message;
            uint64_t cap;  // memory budget for the insert; 0: the machine's own
        } cases[] = {
            {"a text file named .png", L"notes.png", "shopping list: milk, eggs", IDS_NOT_A_PICTURE, 0},
            {"a cut PNG", L"cut.png", png.substr(0, png.size() / 2), IDS_FILE_INCOMPLETE, 0},
            {"a GIF cut in its first frame", L"cut.gif", gif.substr(0, 40), IDS_FILE_INCOMPLETE, 0},
            {"a GIF cut inside its last frame", L"cut3.gif", gif.substr(0, gif.size() - 4), IDS_FILE_INCOMPLETE, 0},
            {"a GIF screen wider than a frame can be", L"wide.gif", WideScreenGif(), IDS_PICTURE_TOO_LARGE, 0},
            {"a GIF of garbled frames", L"garbled.gif", GarbledGif(), IDS_FILE_INCOMPLETE, 0},
            {"a GIF whose screen does not fit", L"bigscreen.gif", BigScreenGif(), IDS_NO_MEMORY_IMPORT, 16u << 20},
        };
        m_pMain->m_gifThread.SetCaptureRect(10, 20, 300, 400, 2);
        const std::vector<int> delays = Delays(), selection = Selection();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const CString path = dir.File(c.name);
            WriteFileBytes(path, c.bytes);
            CBudgetCap cap(c.cap ? c.cap : CxGetMemoryBudgetCap());
            const std::string msg = Insert(nIndex, path, IDOK, 2);
            if (c.message == IDS_NO_MEMORY_IMPORT) {
                const std::string format = Text(c.message);
                EXPECT_EQ(0u, msg.find(format.substr(0, format.find("%u")))) << msg;
            } else if (c.message == IDS_PICTURE_TOO_LARGE) {
                CString format;
                format.LoadString(c.message);
                WCHAR text[512];
                ::wsprintfW(text, format, 16384u, 16383u, 16383u);
                EXPECT_EQ(U8(CString(text)), msg);
            } else {
                EXPECT_EQ(Text(c.message), msg);
            }
            EXPECT_EQ(delays, Delays());
            ExpectAligned();
            EXPECT_EQ(selection, Selection());
            EXPECT_EQ(CRect(10, 20, 300, 400), CRect(m_pMain->m_gifThread.m_rcCapture));
            EXPECT_EQ(2, m_pMain->m_gifThread.m_nCursorMode);
            EXPECT_TRUE(TakeGotos().empty());
        }
    }
};

TEST_F(StripRefusedInsert, IntoAnEmptyStrip)
{
    CreateStrip();
    InsertEachAt(0);
}

TEST_F(StripRefusedInsert, IntoAFilledStrip)
{
    AddFrames(3);
    CreateStrip();
    Select({1, 3});
    InsertEachAt(1);
}

// A GIF whose logical screen is huge and whose frames are tiny answers at once: inserted at the
// strip's size, with the progress moving, when its frames fit the budget, refused with the memory
// message when they do not. Each tiny frame costs its own area, not the whole screen's.
TEST_F(StripEdit, ScreenBombGifAnswersAtOnce)
{
    const struct {
        const char* what;
        int w, h, frames;
    } files[] = {{"16000 x 16000, twenty 1 x 1 frames", 16000, 16000, 20},
                 {"4096 x 4095, two hundred 1 x 1 frames", 4096, 4095, 200}};
    CTempDir dir(L"strip_bomb");
    AddFrames(2);
    CreateStrip();
    for (const auto& f : files) {
        GifBytes g(f.w, f.h, kPalette);
        for (int i = 0; i < f.frames; i++) g.Control(0, 5).Image(i % 100, i / 100, 1, 1, {(uint8_t)(1 + i % 3)});
        const CString path = dir.File(L"screen_bomb.gif");
        HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD put = 0;
        ::WriteFile(h, g.Trailer().Data().data(), (DWORD)g.Data().size(), &put, NULL);
        ::CloseHandle(h);
        // Refused first (nothing changes), then inserted with the machine's own budget.
        const struct {
            uint64_t cap;  // 0: the machine's own budget
            bool inserted;
        } rows[] = {{512 * 1024, false}, {0, true}};
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(f.what) + ", cap " + std::to_string(row.cap));
            const int before = (int)Frames().GetSize();
            CBudgetCap cap(row.cap);
            CDialogAnswerer answer(IDOK);
            answer.OnDialog([&](HWND hDlg, int&) {
                if (HWND name = ::GetDlgItem(hDlg, 1148)) ::SetWindowTextW(name, path);
            });
            CUnpacedProgress unpaced;
            CProgressPositions* progress = new CProgressPositions;
            const uint64_t held = CxMappedBytes();
            CxResetMappedPeak();
            const DWORD t0 = ::GetTickCount();
            m_pStrip->InsertImages(1);
            const DWORD ms = ::GetTickCount() - t0;
            const uint64_t made = CxMappedPeak() - held;  // the pictures' blocks at their most
            // Each frame decoded and played moves it, at most once a percent.
            const bool forward = progress->MovedForward(2 * f.frames < 100 ? 2 * f.frames : 100);
            const size_t moves = progress->Positions().size();
            delete progress;
            printf("[ figures  ] insert of %s, cap %llu: %lu ms, pictures %llu KB\n", f.what,
                   (unsigned long long)row.cap, (unsigned long)ms, (unsigned long long)(made >> 10));
            // Played at the strip's size: no picture of the whole screen was made, not even at a
            // byte a pixel (one for each frame froze the program for 86 s and more).
            EXPECT_LT(made, (uint64_t)f.w * f.h);
            ASSERT_EQ(before + (row.inserted ? f.frames : 0), (int)Frames().GetSize());
            if (row.inserted) {
                EXPECT_EQ(1, answer.Count());  // the file dialog only
                for (int i = 1; i <= f.frames; i++) {
                    ASSERT_EQ(80u, Frames()[i]->image->GetWidth()) << i;
                    ASSERT_EQ(60u, Frames()[i]->image->GetHeight()) << i;
                    ASSERT_EQ(5, Frames()[i]->delay) << i;
                }
                // The bar moved as the frames were decoded and played, never back.
                EXPECT_TRUE(forward) << moves << " positions";
            } else {
                ASSERT_EQ(2, answer.Count());  // the file dialog, then what the frames need
                CString format;
                format.LoadString(IDS_NO_MEMORY_IMPORT);
                const std::string prefix = U8(format).substr(0, U8(format).find("%u"));
                EXPECT_EQ(0u, answer.Dialogs()[1].text.find(prefix)) << answer.Dialogs()[1].text;
            }
            ExpectAligned();
        }
    }
}

// The inserted frames and the GIF's decoded ones live at the same time: a budget that holds
// either alone but not both refuses the insert with the memory message, and nothing changes.
TEST_F(StripEdit, AnimatedInsertChecksItsFramesAndTheDecodedOnesTogether)
{
    AddFrames(3);  // 80 x 60
    CreateStrip();
    Select({1});
    const CString path = Fixture(L"im_anim3.gif");
    const uint64_t frames = 3 * CGifThread::FrameStoreBytes(80, 60);
    uint64_t decoded = 0;
    {
        CBudgetCap none(1);
        CPictureEx picture;
        ASSERT_FALSE(picture.Load(path));
        decoded = picture.GetMemoryNeeded();
    }
    ASSERT_GT(decoded, 0u);
    const uint64_t larger = frames > decoded ? frames : decoded, smaller = frames + decoded - larger;
    CBudgetCap cap(larger + smaller / 2);
    CDialogAnswerer answer(IDOK);
    answer.OnDialog([&](HWND hDlg, int&) {
        if (HWND name = ::GetDlgItem(hDlg, 1148)) ::SetWindowTextW(name, path);
    });
    m_pStrip->InsertImages(1);
    ASSERT_EQ(2, answer.Count());  // the file dialog, then what the frames need
    CString format;
    format.LoadString(IDS_NO_MEMORY_IMPORT);
    const std::string prefix = U8(format).substr(0, U8(format).find("%u"));
    EXPECT_EQ(0u, answer.Dialogs()[1].text.find(prefix)) << answer.Dialogs()[1].text;
    EXPECT_EQ((Frames_{5, 6, 7}), Delays());
    EXPECT_EQ((Frames_{1}), Selection());
    ExpectAligned();
}

// While the GIF's frames are read messages run, but the editor's window takes no input.
std::vector<BOOL>* g_enabled = nullptr;
HWND g_hostWnd = NULL;

LRESULT CALLBACK NoteHostState(int code, WPARAM w, LPARAM l)
{
    const CWPSTRUCT* m = (const CWPSTRUCT*)l;
    if (code == HC_ACTION && m->message == PBM_SETPOS) g_enabled->push_back(::IsWindowEnabled(g_hostWnd));
    return ::CallNextHookEx(NULL, code, w, l);
}

TEST_F(StripEdit, EditorWindowIsDisabledWhileAGifIsRead)
{
    AddFrames(1);
    CreateStrip();
    std::vector<BOOL> enabled;
    g_enabled = &enabled;
    g_hostWnd = m_host.m_hWnd;
    // Each time the progress bar moves, the host's state is noted.
    CUnpacedProgress unpaced;
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, NoteHostState, NULL, ::GetCurrentThreadId());
    ASSERT_NE((HHOOK)NULL, hook);
    Insert(1, Fixture(L"im_anim3.gif"));
    ::UnhookWindowsHookEx(hook);
    // The pump runs once before the frames and once after each; the window is made (and its
    // bar set) before it goes modal.
    ASSERT_GE(enabled.size(), 4u);
    for (size_t i = enabled.size() - 4; i < enabled.size(); i++) EXPECT_FALSE(enabled[i]) << i;
    EXPECT_TRUE(::IsWindowEnabled(m_host.m_hWnd));  // enabled again afterwards
    EXPECT_EQ(4, (int)Frames().GetSize());
}

}  // namespace
