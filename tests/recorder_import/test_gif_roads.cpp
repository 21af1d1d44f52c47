// A damaged GIF gets one answer on every road it comes in by: the More menu (from a file and from
// the clipboard), the frame reader's importer and the editor's insert. Either each refuses it with
// the same message and changes nothing, or each gives the same frames at the same size.
#include "import_fixture.h"
#include "MemoryBudget.h"
#include "StillJudgement.h"
#include "WatermarkImage.h"
#include "XListView.h"
#include "resource.h"

namespace {

CString GifFixture(LPCWSTR name)
{
    CString dir(GIF_TEST_DATA);
    dir.Replace(L'/', L'\\');
    return L"Z:" + dir + L"\\" + name;
}

std::string Text(UINT id)
{
    CString s;
    s.LoadString(id);
    return U8(s);
}

// What a road made of a file: the message it showed (empty for none), and the frames it took.
struct Answer {
    std::string message;
    int frames = 0;
    int width = 0, height = 0;  // of every frame; -1 when the frames differ in size
    std::vector<int> delays;
    std::vector<const CxImage*> images;  // owned by the frame store while the road's answer is looked at

    std::string Describe() const
    {
        if (!message.empty()) return "refused: " + message;
        return "accepted: " + std::to_string(frames) + " frames of " + std::to_string(width) + " x " +
               std::to_string(height);
    }
};

// The largest difference of any colour channel between two images of one size.
int ImageDiff(const CxImage& a, const CxImage& b)
{
    int most = 0;
    for (long y = 0; y < (long)a.GetHeight(); y++)
        for (long x = 0; x < (long)a.GetWidth(); x++) {
            const RGBQUAD p = a.GetPixelColor(x, y, false), q = b.GetPixelColor(x, y, false);
            for (int d : {p.rgbRed - q.rgbRed, p.rgbGreen - q.rgbGreen, p.rgbBlue - q.rgbBlue})
                if (abs(d) > most) most = abs(d);
        }
    return most;
}

struct Row {
    LPCWSTR file;
    UINT message;  // 0: accepted
    int frames, width, height;  // of the frames accepted, or the size the message names
    uint64_t cap;  // the memory budget the roads are given (0: as the machine has it)
};

const uint64_t MB = 1ull << 20;

// The message a row's file gets, as far as the row can know it: a memory message up to its figures.
std::string Expected(const Row& row)
{
    if (row.message == IDS_PICTURE_TOO_LARGE) {
        CString format;
        format.LoadString(IDS_PICTURE_TOO_LARGE);
        WCHAR text[512];
        ::wsprintfW(text, format, (unsigned)row.width, (unsigned)row.height, 16383u);
        return U8(CString(text));
    }
    const std::string text = Text(row.message);
    return row.message == IDS_NO_MEMORY_IMPORT ? text.substr(0, text.find("%u")) : text;
}

// Files ImageMagick and gifsicle wrote, patched by tests/recorder_gif/data/make_fixtures.sh.
const Row kRows[] = {
    {L"dmg_tall_frame.gif", IDS_FILE_INCOMPLETE},  // frame 2 says 200 high on a 30-high screen
    {L"dmg_data_short.gif", IDS_FILE_INCOMPLETE},  // frame 3's pixel data stops early
    {L"dmg_garbled.gif", IDS_FILE_INCOMPLETE},     // frame 3's first codes are no LZW
    {L"dmg_code_size.gif", IDS_FILE_INCOMPLETE},   // frame 2's code size is 12
    {L"dmg_no_colour.gif", IDS_FILE_INCOMPLETE},   // frame 2 uses a third colour of its table of two
    {L"dmg_zero_width.gif", IDS_FILE_INCOMPLETE},  // frame 2 is 0 wide
    {L"dmg_cut_after_control.gif", IDS_FILE_INCOMPLETE},  // the file ends after frame 2's control
    {L"dmg_version.gif", IDS_NOT_A_PICTURE},       // "GIF88a"
    {L"dmg_screen_h0.gif", 0, 4, 40, 30},          // the screen grows to hold the first frame
    {L"dmg_screen_w1.gif", 0, 3, 48, 36},
    {L"dmg_first_taller.gif", 0, 4, 40, 30},       // a screen of 40 x 20
    {L"dmg_past_screen.gif", 0, 4, 70, 50},        // the first 40 x 30 frame at (30, 20)
    {L"dmg_later_outside.gif", 0, 3, 40, 30},      // frame 2 crosses the screen's corner: cut there
    {L"dmg_unknown_ext.gif", 0, 4, 40, 30},        // an extension of label 0x99 is passed over
    {L"dmg_plain_text.gif", 0, 4, 40, 30},         // a plain-text block is no frame
    {L"dmg_no_trailer.gif", 0, 4, 40, 30},
    {L"dmg_junk_end.gif", 0, 4, 40, 30},           // bytes of no block in place of the trailer
    // Judged in one order on every road: the frame data whole, the size, the frame count, the memory.
    {L"dmg_first_empty.gif", IDS_FILE_INCOMPLETE},   // one frame found, with no data: not "one frame"
    {L"dmg_single_empty.gif", IDS_FILE_INCOMPLETE},  // the same of a one-frame GIF
    {L"dmg_huge_frame.gif", IDS_FILE_INCOMPLETE, 0, 0, 0, 512 * MB},  // frame 2 says 16000 x 16000
    {L"dmg_wide_screen.gif", IDS_PICTURE_TOO_LARGE, 0, 20000, 16},    // one frame on a 20000-wide screen
    {L"dmg_screen_16383.gif", 0, 3, 4096, 4096},     // fitted to the most a screen is played at
    {L"dmg_control_255.gif", 0, 5, 64, 48},          // frame 3 takes frame 2's control fields
    // The memory is counted alike: the frames, what reading them takes, one frame decoded.
    {L"anim30.gif", 0, 30, 200, 150, 4 * MB},
    {L"anim30.gif", IDS_NO_MEMORY_IMPORT, 0, 0, 0, 2 * MB},
};

class GifRoadsTest : public ImportTest {
protected:
    void TearDown() override
    {
        if (m_pStrip) m_pStrip->DeleteAllSlides();
        if (m_host.m_hWnd) m_host.DestroyWindow();  // the strip goes with it
        m_pStrip = nullptr;
        ImportTest::TearDown();
    }

    // The seeded recording alone in the frame store.
    void Seed()
    {
        m_dlg->m_gifThread.ClearFrames();
        EmptyCaptionList();
        SeedRecording();
    }

    // Runs the road with its boxes answered (the file dialog given path); what it made.
    Answer Take(const std::function<void()>& road, LPCWSTR path, bool seeded)
    {
        CDialogAnswerer answer(IDOK);
        answer.OnDialog([&](HWND hDlg, int&) { TypeFileName(hDlg, path); });
        m_dlg->m_nEditorRuns = 0;
        road();
        PumpFor(20);
        Answer a;
        for (const CDialogAnswerer::Seen& s : answer.Dialogs())
            if (!s.text.empty()) a.message = s.text;
        if (!a.message.empty()) {
            if (seeded) ExpectSeedIntact();
            return a;
        }
        CGifThread& t = m_dlg->m_gifThread;
        a.frames = t.GetFrameCount();
        for (int i = 1; i <= a.frames; i++) {
            const CxImage* img = t.GetFrameImage(i);
            const int w = (int)img->GetWidth(), h = (int)img->GetHeight();
            if (i == 1) {
                a.width = w;
                a.height = h;
            } else if (w != a.width || h != a.height) {
                a.width = a.height = -1;
            }
            a.delays.push_back(t.GetFrame(i)->delay);
            a.images.push_back(img);
        }
        return a;
    }

    // The frames kept from an answer for the comparison with the next road's.
    std::vector<CxImage> Keep(const Answer& a)
    {
        std::vector<CxImage> kept;
        for (const CxImage* img : a.images) kept.emplace_back(*img);
        return kept;
    }

    Answer FromFile(LPCWSTR path)
    {
        Seed();
        return Take([&] { m_dlg->OnMoreCommand(ID_GIF_FROM_FILE); }, path, true);
    }

    // "静态图片（PNG/JPG/BMP）转WebP": a GIF read by what the file holds, as one frame.
    Answer AsStill(LPCWSTR path)
    {
        Seed();
        return Take([&] { m_dlg->OnMoreCommand(ID_IMPORT_STILL); }, path, true);
    }

    Answer FromClipboard(LPCWSTR path)
    {
        Seed();
        PutFilesOnClipboard({path});
        return Take([&] { m_dlg->OnMoreCommand(ID_GIF_FROM_CLIPBOARD); }, path, true);
    }

    Answer ThroughFrameReader(LPCWSTR path)
    {
        Seed();
        return Take([&] { m_dlg->ImportGifPictureEx(path); }, path, true);
    }

    // "添加帧" into an empty strip of the editor: the frames come at the size the GIF is played at.
    Answer Inserted(LPCWSTR path)
    {
        m_dlg->m_gifThread.ClearFrames();
        m_dlg->m_gifThread.SetCaptureRect(10, 20, 18, 24, 2);
        if (!m_pStrip) {
            EXPECT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), L"strip host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                                        300, 500, NULL, NULL));
            m_pStrip = new XListView;
            CCreateContext ctx;
            EXPECT_TRUE(m_pStrip->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 400), &m_host, 1000, &ctx));
            m_pStrip->Initialize();
        }
        m_pStrip->DeleteAllSlides();
        Answer a = Take([&] { m_pStrip->InsertImages(0); }, path, false);
        EXPECT_EQ(a.frames, (int)m_pStrip->m_slides.GetSize());
        const CRect capture(m_dlg->m_gifThread.m_rcCapture);
        if (a.message.empty()) EXPECT_EQ(CRect(0, 0, a.width, a.height), capture);
        else EXPECT_EQ(CRect(10, 20, 18, 24), capture) << "a refused insert changes nothing";
        return a;
    }

    CWnd m_host;
    XListView* m_pStrip = nullptr;
};

TEST_F(GifRoadsTest, EveryRoadGivesADamagedGifOneAnswer)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(U8(row.file));
        const CString path = GifFixture(row.file);
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(path)) << "run make_fixtures.sh";
        CBudgetCap cap(row.cap);
        Answer expected;
        if (row.message) {
            expected.message = Expected(row);
        } else {
            expected.frames = row.frames;
            expected.width = row.width;
            expected.height = row.height;
        }
        const Answer file = FromFile(path);
        if (row.message == IDS_NO_MEMORY_IMPORT) {
            // Every road names the same figures.
            EXPECT_EQ(0u, file.message.find(expected.message)) << file.Describe();
            expected.message = file.message;
        }
        EXPECT_EQ(expected.Describe(), file.Describe()) << "More menu, 来自我的电脑";
        const std::vector<CxImage> frames = Keep(file);
        const std::vector<int> delays = file.delays;
        const struct {
            const char* road;
            std::function<Answer()> take;
        } roads[] = {
            {"More menu, 来自剪贴板", [&] { return FromClipboard(path); }},
            {"the frame reader's importer", [&] { return ThroughFrameReader(path); }},
            {"添加帧 into an empty strip", [&] { return Inserted(path); }},
        };
        for (const auto& r : roads) {
            const Answer a = r.take();
            EXPECT_EQ(expected.Describe(), a.Describe()) << r.road;
            if (!a.message.empty() || a.frames != (int)frames.size() || a.width != row.width) continue;
            EXPECT_EQ(delays, a.delays) << r.road;
            for (size_t i = 0; i < frames.size(); i++)
                EXPECT_EQ(0, ImageDiff(frames[i], *a.images[i])) << r.road << ", frame " << i + 1;
        }
    }
}

// The roads that read a picture as one still (the still import and the watermark picture) refuse
// a damaged or too large GIF as the GIF roads do, with the same message.
TEST_F(GifRoadsTest, StillRoadsRefuseAGifAsTheGifRoadsDo)
{
    for (const Row& row : kRows) {
        if (row.message != IDS_FILE_INCOMPLETE && row.message != IDS_PICTURE_TOO_LARGE) continue;
        SCOPED_TRACE(U8(row.file));
        const CString path = GifFixture(row.file);
        CBudgetCap cap(row.cap);
        Answer expected;
        expected.message = Expected(row);
        EXPECT_EQ(expected.Describe(), AsStill(path).Describe()) << "静态图片转WebP";
        StillVerdict verdict;
        EXPECT_EQ(NULL, LoadWatermarkImage(path, &verdict));
        CDialogAnswerer answer(IDOK);
        ShowStillVerdict(verdict);
        Answer shown;
        for (const CDialogAnswerer::Seen& s : answer.Dialogs())
            if (!s.text.empty()) shown.message = s.text;
        EXPECT_EQ(expected.Describe(), shown.Describe()) << "the watermark picture";
    }
}

}  // namespace
